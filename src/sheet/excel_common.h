#pragma once

#include "platform/excel/excel_wrappers.h"
#include "sheet/com_calc.h"

#include <QString>

// What the two Excel back-ends do alike.
namespace excel_common {

// The worksheet an operation addresses: main_sheet the first, every other
// value the second; raises when the wrapper is gone.
const TExcelWorksheet &worksheet(const TExcelWorksheet *main, const TExcelWorksheet *second,
                                 com_calc::TUsedSheet used_sheet, const char *unit);
// The range with the corners `from` and `to`.
Automation::Variant range(const TExcelWorksheet &ws, const QString &from, const QString &to);
// A range member by its dispatch id.
void put(const Automation::Variant &range, int dispid, const Automation::Variant &value);

// The application object, raising when the wrapper is gone.
TExcelApplication &application(TExcelApplication *app, const char *unit);

// The screen's pixels per inch; window sizes in points are pixels * 72 / this.
double screen_pixels_per_inch();
// Width in screen pixels of "1" in the font; raises when there is no screen.
int width_of_one(const QString &font_name, int size_points);
int round_half_even(double x);

// What a text write sends: Excel drops a leading apostrophe as the text mark,
// so a text that starts with one gets a second.
QString text_cell_value(const QString &textwert);
// The formula with the neutral argument separator replaced by Excel's ",".
QString english_formula(const QString &formel);

// The function-name discovery on the main worksheet.
void discover_function_names(const TExcelWorksheet &ws);

}  // namespace excel_common
