#pragma once

#include "sheet/com_calc.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

// Excel 2007 and later through COM automation.
namespace excel_2007_com {

// The memo of the step log (com_calc::excelprot); the main window sets it.
extern QPointer<QPlainTextEdit> excelmemo;

bool init_excel_2007(bool warnen_wenn_bereits_offen, bool kleines_fenster, bool erzeuge_leeres_blatt);
bool disconnect_excel_2007();
bool set_sheet_name_excel_2007(const QString &s, com_calc::TUsedSheet used_sheet);
bool set_cell_number_excel_2007(const QString &zelle, double zahlenwert, com_calc::TUsedSheet used_sheet);
bool set_cell_text_excel_2007(const QString &zelle, const QString &textwert, com_calc::TUsedSheet used_sheet);
bool set_cell_formula_excel_2007(const QString &zelle, const QString &formel, com_calc::TUsedSheet used_sheet);

}  // namespace excel_2007_com
