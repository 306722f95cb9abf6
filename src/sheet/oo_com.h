#pragma once

#include "platform/automation/variant.h"
#include "sheet/com_calc.h"

#include <QString>

// The Calc back-end: OpenOffice/LibreOffice through the UNO automation bridge,
// every call late-bound on the variants of com_calc.
namespace Oo_com {

// A new instance of the named service; EOOoError when the office has none.
Automation::Variant CreateUnoService(const QString &serviceName);

bool init_oo(bool warnen_wenn_bereits_offen, bool kleines_fenster, bool erzeuge_leeres_blatt);
bool disconnect_oo();
bool set_sheet_name_oo(const QString &s, com_calc::TUsedSheet used_sheet);
bool set_cell_number_oo(const QString &zelle, double zahlenwert, com_calc::TUsedSheet used_sheet);
bool set_cell_text_oo(const QString &zelle, const QString &textwert, com_calc::TUsedSheet used_sheet);
bool set_cell_formula_oo(const QString &zelle, const QString &formel, com_calc::TUsedSheet used_sheet);
bool screen_update_oo(bool scr_updaten);
bool delete_cells_all_oo(const QString &zellbereich, com_calc::TUsedSheet used_sheet);
QString get_cell_text_oo(const QString &zelle, com_calc::TUsedSheet used_sheet);
void uebersetze_funktionen_oo();

// Every line break as CR LF; lone CRs stay.
QString line_breaks_crlf(const QString &text);

}  // namespace Oo_com
