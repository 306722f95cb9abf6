/*
 * Declares the entry points of the Excel 2000 back-end and the wrapper pointers they share with
 * the rest of the program. init_excel_2000 has to succeed before the writers run, since they reach
 * Excel only through these pointers. Apart from the text writer, the writers return true and let
 * failures escape as exceptions.
 */
#pragma once

#include "platform/excel/excel_wrappers.h"
#include "sheet/com_calc.h"

#include <QString>

#include <memory>

// Excel 2000 to 2003 through COM automation.
namespace excel_2000_com {

// The wrappers of the last connection; the disconnect keeps them.
extern std::unique_ptr<TExcelApplication> ExcelApp_2000;
extern std::unique_ptr<TExcelWorkbook> wkbk_2000;
extern std::unique_ptr<TExcelWorksheet> ws_2000;
extern std::unique_ptr<TExcelWorkbook> wkbk2_2000;
extern std::unique_ptr<TExcelWorksheet> ws2_2000;
extern std::unique_ptr<TExcelWorksheet> ws3_2000;

bool init_excel_2000(bool warnen_wenn_bereits_offen, bool kleines_fenster, bool erzeuge_leeres_blatt);
bool disconnect_excel_2000();
bool set_sheet_name_excel_2000(const QString &s, com_calc::TUsedSheet used_sheet);
bool set_cell_number_excel_2000(const QString &zelle, double zahlenwert, com_calc::TUsedSheet used_sheet);
bool set_cell_text_excel_2000(const QString &zelle, const QString &textwert, com_calc::TUsedSheet used_sheet);
bool set_cell_formula_excel_2000(const QString &zelle, const QString &formel, com_calc::TUsedSheet used_sheet);
bool set_cells_numberformat_excel_2000(const QString &zellbereich, const QString &zahlenformat,
                                       com_calc::TUsedSheet used_sheet);
// Switches Excel's redrawing and records the new state in screen_updaten.
bool screen_update_excel_2000(bool scr_updaten);
void uebersetze_funktionen_excel_2000();

}  // namespace excel_2000_com
