#pragma once

#include "sheet/com_calc.h"

#include <QString>

// Excel 2000 to 2003 through COM automation.
namespace excel_2000_com {

bool init_excel_2000(bool warnen_wenn_bereits_offen, bool kleines_fenster, bool erzeuge_leeres_blatt);
bool disconnect_excel_2000();
bool set_sheet_name_excel_2000(const QString &s, com_calc::TUsedSheet used_sheet);
bool set_cell_number_excel_2000(const QString &zelle, double zahlenwert, com_calc::TUsedSheet used_sheet);
bool set_cell_text_excel_2000(const QString &zelle, const QString &textwert, com_calc::TUsedSheet used_sheet);
bool set_cell_formula_excel_2000(const QString &zelle, const QString &formel, com_calc::TUsedSheet used_sheet);

}  // namespace excel_2000_com
