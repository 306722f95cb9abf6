#pragma once

#include "foundation/feld.h"
#include "platform/system/regional.h"
#include "platform/automation/variant.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

// The one door of the spreadsheet layer: connect, write cells, name the sheet,
// disconnect, handed to Excel 2000, Excel 2007 or Calc; plus the state the
// three back-ends share.
namespace com_calc {

enum TUsedSheet : std::uint8_t { main_sheet, second_sheet, third_sheet };
enum TUsedWorkbook : std::uint8_t { main_workbook, second_workbook };

// A UNO service of the Calc back-end could not be created.
class EOOoError : public std::runtime_error {
public:
    explicit EOOoError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
};

extern bool oo;
extern int excel_version;
extern int lcid;
extern bool screen_updaten;
extern bool funktionen_uebersetzt;
extern int standard_excel_width;
extern int standard_excel_height;
extern QString excel_standardfont_name;
extern int excel_standardfont_size;
extern int excel_standard_zeichenbreite;

// Number formats for the spreadsheet's language.
extern QString red;
extern QString format_full_euro;
extern QString format_euro_2_decimals;
extern QString format_euro_2_decimals_red_0;
extern QString format_euro_4_decimals;
extern QString format_integer;
extern QString format_dm_2_decimals;
extern QString format_2_decimals;
extern QString format_3_decimals;
extern QString format_4_decimals;
extern QString format_5_decimals;
extern QString format_ep_4_decimals;
extern QString format_percent_full;
extern QString format_percent_1_decimal;
extern QString format_percent_2_decimals;
extern QString format_percent_4_decimals;
extern QString format_percent_5_decimals;
extern QString format_percent_6_decimals;
extern QString format_text;
extern QString format_date_local;

// Local spreadsheet function names and argument separator.
extern QString fkt_sum;
extern QString fkt_round;
extern QString fkt_if;
extern QString fkt_subtotal;
extern QString fkt_sumproduct;
extern QString fkt_vlookup;
extern QString fkt_and;
extern QString fkt_date;
extern QString fkt_isblank;
extern QString fkt_today;
extern QString fkt_iserror;
extern QString fkt_find;
extern QString fkt_separator;

extern Feld<QString, 1, 256> spalte;
extern const QString parameter_trennstring;

extern QString warnmeldung_wenn_bereits_offen;
extern QString warnmeldung_wenn_nichts_offen;
extern QString msg_no_excel_connection;
extern QString msg_no_oo_connection;
extern QString msg_no_resize;
extern QString msg_no_excel_worksheet;
extern QString msg_no_oo_worksheet;
extern QString msg_no_excel_objects;
extern QString msg_no_preview;
extern QString msg_no_excel_disconnect;
extern QString msg_standardfont_error;
extern QString msg_export_finished;

// The objects of the Calc connection.
extern Automation::Variant oServiceManager;
extern Automation::Variant oStarDesktop;
extern Automation::Variant odisp;
extern Automation::Variant oIntrospection;
extern Automation::Variant oReflection;
extern Automation::Variant oDocument;
extern Automation::Variant oSheet;
extern Automation::Variant oWindow;
extern Automation::Variant oCell;
extern Automation::Variant oSheet2;
extern Automation::Variant oDocument2;

bool init_calc(bool openoffice, bool warnen_wenn_bereits_offen, bool kleines_fenster,
               bool erzeuge_leeres_blatt);
bool disconnect_calc();
bool set_sheet_name(const QString &s, TUsedSheet used_sheet);
bool set_cell_number(const QString &zelle, double zahlenwert, TUsedSheet used_sheet);
bool set_cell_text(const QString &zelle, const QString &textwert, TUsedSheet used_sheet);
bool set_cell_formula(const QString &zelle, const QString &formel, TUsedSheet used_sheet);

// A message with its cause after it, when there is one.
QString with_cause(const QString &message, const QString &cause);

// Major Excel version from HKEY_CLASSES_ROOT\Excel.Application\CurVer, or -1.
int GetExcelVersion();
// One step-log line into excelmemo while prot_export is on.
void excelprot(const QString &s);

QString zellbereich_von(const QString &zellbereich);
QString zellbereich_bis(const QString &zellbereich);
int spalte_to_nummer(const QString &s);
QString extract_spalte(const QString &zelle);
int extract_zeile(const QString &zelle);

bool isNullEmpty(const Automation::Variant &thisVariant);
Automation::Variant dummyArray();

// Number formats. The seven languages with a red negative section:
bool coloured_language(int lcid);
// The formats of an Excel with user-interface language lcid: coloured with
// `coloured` separators for the seven languages, else plain with `plain` ones.
void set_formats_for_lcid(int lcid, Regional::Separators coloured, Regional::Separators plain);
// Only the first section of each format; `red` stays, the date order is "TMJ/".
void set_plain_formats(Regional::Separators sep);

// Function-name discovery: the name between "=" and the first "(" of a local
// formula, and the argument separator that follows "B8=0".
QString function_name_of(const QString &formel_lokal);
QString separator_after_b8(const QString &formel_lokal);

void init();

}  // namespace com_calc
