#pragma once

#include "platform/excel/excel_wrappers.h"
#include "sheet/com_calc.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <memory>

// Excel 2007 and later through COM automation.
namespace excel_2007_com {

// The memo of the step log (com_calc::excelprot); the main window sets it.
extern QPointer<QPlainTextEdit> excelmemo;

// The wrappers of the last connection; the disconnect frees the first three.
extern std::unique_ptr<TExcelApplication> ExcelApp_2007;
extern std::unique_ptr<TExcelWorkbook> wkbk_2007;
extern std::unique_ptr<TExcelWorksheet> ws_2007;
extern std::unique_ptr<TExcelWorkbook> wkbk2_2007;
extern std::unique_ptr<TExcelWorksheet> ws2_2007;
extern std::unique_ptr<TExcelWorksheet> ws3_2007;

bool init_excel_2007(bool warnen_wenn_bereits_offen, bool kleines_fenster, bool erzeuge_leeres_blatt);
bool disconnect_excel_2007();
bool set_sheet_name_excel_2007(const QString &s, com_calc::TUsedSheet used_sheet);
bool set_cell_number_excel_2007(const QString &zelle, double zahlenwert, com_calc::TUsedSheet used_sheet);
bool set_cell_text_excel_2007(const QString &zelle, const QString &textwert, com_calc::TUsedSheet used_sheet);
bool set_cell_formula_excel_2007(const QString &zelle, const QString &formel, com_calc::TUsedSheet used_sheet);
bool set_cells_numberformat_excel_2007(const QString &zellbereich, const QString &zahlenformat,
                                       com_calc::TUsedSheet used_sheet);
bool screen_update_excel_2007(bool scr_updaten);
void uebersetze_funktionen_excel_2007();

}  // namespace excel_2007_com
