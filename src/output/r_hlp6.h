#pragma once

#include <QString>
#include <cstdint>

// The part of the R_hlp6 helpers that needs the printer; the rest lives with
// the pension values.
namespace R_hlp6 {

// Whether a page kind's settings work on its printer (index for
// Printer().SetPrinterIndex, -1 the default one), margins in cm from the
// sheet's edge. Normal mode: 0 fits, 1 the 78 characters do not fit across,
// 2 the lines do not fit down the page. Reduced mode (four pages a sheet):
// 0 with the size found in schriftgroesse, 3 when no size from 7 to 3 fits.
// Leaves the printer selected, portrait A4, with the font name set.
std::uint8_t drucken_pruef(int druckernr, long double rand_links, long double rand_oben, int zeilen_pro_seite,
                           const QString &druckerschrift, int &schriftgroesse, bool verkleinern);

}  // namespace R_hlp6
