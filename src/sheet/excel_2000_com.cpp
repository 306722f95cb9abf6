/*
 * Connects to Excel through the TExcel* automation wrappers held in six module-wide pointers, then
 * writes sheet names, numbers, text, formulas and number formats into its worksheets.
 * init_excel_2000 creates the wrappers, connects, reads Excel's user-interface language id into
 * lcid, reads the standard font, optionally shrinks the window and optionally adds a one-sheet
 * workbook. Every later call reaches the wrappers through app() and sheet(), which throw when the
 * pointer is empty, so init has to run first. The writers hand a range and a value to
 * excel_common::put, which sets the property chosen by dispatch id, and every application setter
 * is passed lcid.
 */
#include "sheet/excel_2000_com.h"

#include "foundation/meldung.h"
#include "foundation/tools.h"
#include "platform/excel/excel_server.h"
#include "platform/system/regional.h"
#include "sheet/excel_common.h"

#include <QCoreApplication>

// The twin of excel_2007_com for the older Excel wrappers: it logs nothing,
// reads the standard font in one step, writes numbers through Value, never
// fails a text write and keeps its wrappers when it disconnects.
namespace excel_2000_com {

using Automation::Variant;
using namespace com_calc;
using namespace excel_common;
using namespace ExcelServer;

std::unique_ptr<TExcelApplication> ExcelApp_2000;
std::unique_ptr<TExcelWorkbook> wkbk_2000;
std::unique_ptr<TExcelWorksheet> ws_2000;
std::unique_ptr<TExcelWorkbook> wkbk2_2000;
std::unique_ptr<TExcelWorksheet> ws2_2000;
std::unique_ptr<TExcelWorksheet> ws3_2000;

namespace {

// Names this module in the errors that application() and worksheet() raise when a wrapper pointer
// is empty.
constexpr const char *unit = "excel_2000_com";

void message(const QString &text, meldung::TMsgDlgType type) {
    meldung::Meld(text, type, {meldung::mbOK}, 0, 0, nullptr);
}

TExcelApplication &app() { return application(ExcelApp_2000.get(), unit); }

const TExcelWorksheet &sheet(TUsedSheet used_sheet) {
    return worksheet(ws_2000.get(), ws2_2000.get(), used_sheet, unit);
}

// A single cell is the range whose two corners are the same address, e.g. B3 to B3.
Variant cell(const QString &zelle, TUsedSheet used_sheet) { return range(sheet(used_sheet), zelle, zelle); }

// Assigning each pointer destroys any wrapper left from an earlier init, so a second init starts
// from fresh wrappers.
void create_objects() {
    ExcelApp_2000 = std::make_unique<TExcelApplication>();
    wkbk_2000 = std::make_unique<TExcelWorkbook>();
    ws_2000 = std::make_unique<TExcelWorksheet>();
    wkbk2_2000 = std::make_unique<TExcelWorkbook>();
    ws2_2000 = std::make_unique<TExcelWorksheet>();
    ws3_2000 = std::make_unique<TExcelWorksheet>();
}

// Returns false only when the caller asked to be warned and Excel already has a workbook open. In
// that case the connection is dropped again and the user sees the warning but no error.
bool connect_application(bool warnen_wenn_bereits_offen) {
    ExcelApp_2000->Connect();
    if (warnen_wenn_bereits_offen && ExcelApp_2000->Workbooks().get(QStringLiteral("Count")).toInt() > 0) {
        ExcelApp_2000->Disconnect();
        message(warnmeldung_wenn_bereits_offen, meldung::mtWarning);
        return false;
    }
    // lcid has to be read here, before Set_Visible and every later setter that takes it.
    lcid = ExcelApp_2000->LanguageSettings().get(QStringLiteral("LanguageID"), {msoLanguageIDUI}).toInt();
    // The plain formats keep the separators the program started with.
    set_formats_for_lcid(lcid, Regional::system_settings(), Regional::process_settings());
    ExcelApp_2000->Set_Visible(lcid, true);
    return true;
}

void small_window() {
    // Sizes are given to Excel in points, e.g. a width of 960 pixels at 96 pixels per inch gives
    // 960 * 72 / 96 = 720 points.
    const double ppi = screen_pixels_per_inch();
    ExcelApp_2000->Set_WindowState(lcid, xlNormal);
    ExcelApp_2000->Set_Left(lcid, 0);
    ExcelApp_2000->Set_Top(lcid, 0);
    ExcelApp_2000->Set_Width(lcid, standard_excel_width * 72 / ppi);
    ExcelApp_2000->Set_Height(lcid, standard_excel_height * 72 / ppi);
    QCoreApplication::processEvents();
}

// Without erzeuge_leeres_blatt no workbook is added and wkbk_2000 and ws_2000 stay unconnected,
// but screen updating is still switched on.
void new_workbook(bool erzeuge_leeres_blatt) {
    if (erzeuge_leeres_blatt) {
        // xlWBATWorksheet makes a workbook with a single worksheet, which ws_2000 then wraps as
        // item 1 and the discovery writes into.
        wkbk_2000->ConnectTo(ExcelApp_2000->Workbooks().invoke(QStringLiteral("Add"), {xlWBATWorksheet, lcid}));
        ws_2000->ConnectTo(wkbk_2000->Worksheets().get(QStringLiteral("Item"), {1}));
        // Discovery runs with screen updating off and only while funktionen_uebersetzt is unset.
        // The flag is set only after discovery returns, so a throw leaves it unset for the next
        // init and makes this init return false.
        if (!funktionen_uebersetzt) {
            ExcelApp_2000->Set_ScreenUpdating(lcid, false);
            uebersetze_funktionen_excel_2000();
            funktionen_uebersetzt = true;
        }
    }
    ExcelApp_2000->Set_ScreenUpdating(lcid, true);
}

}  // namespace

// Each step has its own try so the user sees the message of the step that failed. Every failure
// except the window resize ends init with false.
bool init_excel_2000(bool warnen_wenn_bereits_offen, bool kleines_fenster, bool erzeuge_leeres_blatt) {
    screen_updaten = true;
    try {
        create_objects();
    } catch (const std::exception &e) {
        qWarning("Excel-Objekte: %s", e.what());
        message(msg_no_excel_objects, meldung::mtError);
        return false;
    }
    try {
        if (!connect_application(warnen_wenn_bereits_offen))
            return false;
    } catch (const std::exception &e) {
        qWarning("Excel-Verbindung: %s", e.what());
        message(with_cause(msg_no_excel_connection, QString::fromUtf8(e.what())), meldung::mtError);
        return false;
    }
    try {
        // A failure reading either the name or the size ends init; no fallback values are set.
        excel_standardfont_name = ExcelApp_2000->Get_StandardFont(lcid);
        excel_standardfont_size = round_half_even(ExcelApp_2000->Get_StandardFontSize(lcid));
    } catch (const std::exception &e) {
        qWarning("Excel-Standardschrift: %s", e.what());
        meldung::melderror(msg_standardfont_error, nullptr);
        return false;
    }
    if (kleines_fenster) {
        try {
            small_window();
        } catch (const std::exception &e) {
            qWarning("Excel-Fenster: %s", e.what());
            message(msg_no_resize, meldung::mtWarning);
        }
    }
    try {
        new_workbook(erzeuge_leeres_blatt);
    } catch (const std::exception &e) {
        qWarning("Excel-Arbeitsmappe: %s", e.what());
        message(msg_no_excel_worksheet, meldung::mtError);
        return false;
    }
    return true;
}

// Both steps go through app(), so a call before any init throws in both: the first throw is only
// logged, the second makes the result false and shows the error. The wrappers are not freed here,
// so the next init replaces them.
bool disconnect_excel_2000() {
    bool result = true;
    try {
        screen_update_excel_2000(true);
    } catch (const std::exception &e) {
        // Redrawing on again is a courtesy; letting go of Excel matters.
        qWarning("Excel-Bildschirmaktualisierung: %s", e.what());
    }
    try {
        app().Disconnect();
    } catch (const std::exception &e) {
        qWarning("Excel-Verbindung trennen: %s", e.what());
        result = false;
    }
    if (!result)
        meldung::melderror(msg_no_excel_disconnect, nullptr);
    return result;
}

// If app() or the setter throws, the exception leaves this function and screen_updaten keeps its
// old value. Otherwise the new state is recorded and the result is true.
bool screen_update_excel_2000(bool scr_updaten) {
    QCoreApplication::processEvents();
    Tools::Delay(50);
    app().Set_ScreenUpdating(lcid, scr_updaten);
    screen_updaten = scr_updaten;
    QCoreApplication::processEvents();
    return true;
}

bool set_sheet_name_excel_2000(const QString &s, TUsedSheet used_sheet) {
    sheet(used_sheet).Set_Name(s);
    return true;
}

// A failure in finding the sheet or writing the value escapes as an exception, so true only means
// the function returned.
bool set_cell_number_excel_2000(const QString &zelle, double zahlenwert, TUsedSheet used_sheet) {
    put(cell(zelle, used_sheet), dispid_value, zahlenwert);
    return true;
}

// Neither step may fail the write: a cell that cannot be formatted or written
// stays as it was and the caller goes on.
bool set_cell_text_excel_2000(const QString &zelle, const QString &textwert, TUsedSheet used_sheet) {
    try {
        // The text format "@" is set before the value, so Excel keeps what is written as text
        // instead of converting it; the format is applied to main_sheet.
        set_cells_numberformat_excel_2000(zelle, QStringLiteral("@"), main_sheet);
    } catch (const std::exception &e) {
        qWarning("Excel-Textformat %s: %s", qUtf8Printable(zelle), e.what());
    }
    const QString text = excel_common::text_cell_value(textwert);
    try {
        put(cell(zelle, used_sheet), dispid_value2, text);
    } catch (const std::exception &e) {
        qWarning("Excel-Text %s: %s", qUtf8Printable(zelle), e.what());
    }
    return true;
}

// Excel's Formula property takes the English syntax, so the program's argument separator is first
// changed to a comma.
bool set_cell_formula_excel_2000(const QString &zelle, const QString &formel, TUsedSheet used_sheet) {
    put(cell(zelle, used_sheet), dispid_formula, excel_common::english_formula(formel));
    return true;
}

bool set_cells_numberformat_excel_2000(const QString &zellbereich, const QString &zahlenformat,
                                       TUsedSheet used_sheet) {
    put(range(sheet(used_sheet), zellbereich_von(zellbereich), zellbereich_bis(zellbereich)),
        dispid_number_format, zahlenformat);
    return true;
}

// Works on ws_2000, so new_workbook must have connected it first.
void uebersetze_funktionen_excel_2000() { discover_function_names(sheet(main_sheet)); }

}  // namespace excel_2000_com
