#include "sheet/excel_2000_com.h"

#include <stdexcept>

namespace excel_2000_com {

namespace {
[[noreturn]] void not_available() {
    throw std::runtime_error("Die Excel-2000-Anbindung ist nicht verfügbar.");
}
}  // namespace

bool init_excel_2000(bool, bool, bool) { not_available(); }
bool disconnect_excel_2000() { not_available(); }
bool set_sheet_name_excel_2000(const QString &, com_calc::TUsedSheet) { not_available(); }
bool set_cell_number_excel_2000(const QString &, double, com_calc::TUsedSheet) { not_available(); }
bool set_cell_text_excel_2000(const QString &, const QString &, com_calc::TUsedSheet) { not_available(); }
bool set_cell_formula_excel_2000(const QString &, const QString &, com_calc::TUsedSheet) { not_available(); }

}  // namespace excel_2000_com
