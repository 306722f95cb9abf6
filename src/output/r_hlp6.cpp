#include "output/r_hlp6.h"

#include "output/printers2.h"

#include <cmath>

namespace R_hlp6 {

namespace {
int runden(long double v) { return static_cast<int>(std::nearbyintl(v)); }

// Width and height of an A4 sheet in inches.
constexpr long double a4_breite_zoll = 8.26771653543307L;
constexpr long double a4_hoehe_zoll = 11.692913385826772L;
}  // namespace

std::uint8_t drucken_pruef(int druckernr, long double rand_links, long double rand_oben, int zeilen_pro_seite,
                           const QString &druckerschrift, int &schriftgroesse, bool verkleinern) {
    using namespace Printers2;
    std::uint8_t result = 0;
    TPrinter &p = Printer();
    p.SetPrinterIndex(druckernr);
    p.SetOrientation(poPortrait);
    p.SetPapersize(ps_A4);
    platform::Canvas &cv = p.Canvas();
    cv.font.name = druckerschrift;

    const int xres = p.GetDeviceCaps(LOGPIXELSX);
    const int yres = p.GetDeviceCaps(LOGPIXELSY);
    const int breite_mm = p.GetDeviceCaps(HORZSIZE);
    const int hoehe_mm = p.GetDeviceCaps(VERTSIZE);
    const int phys_links = p.GetDeviceCaps(PHYSICALOFFSETX);
    const int phys_oben = p.GetDeviceCaps(PHYSICALOFFSETY);
    p.SetOrientation(poPortrait);
    p.SetPapersize(ps_A4);

    const int sicherheit_x = runden(xres / 30.0L);
    const int sicherheit_y = runden(yres / 30.0L);
    const int linkerrand_inpix = runden(rand_links / 2.54L * xres - phys_links);
    const int obererrand_inpix = runden(rand_oben / 2.54L * yres - phys_oben);

    if (verkleinern) {
        const int platz_x = runden(breite_mm / 25.4L * xres) - linkerrand_inpix;
        const int platz_y = runden(hoehe_mm / 25.4L * yres) - obererrand_inpix;
        result = 3;
        for (int groesse = 7; groesse >= 3; --groesse) {
            cv.font.size = groesse;
            cv.font.style = 0;
            const int b = cv.text_width(QStringLiteral("X"));
            const int h = cv.text_height(QStringLiteral("X"));
            // Two pages side by side and two above each other, with their frames.
            if (164 * b <= platz_x && (2 * zeilen_pro_seite + 8) * h <= platz_y) {
                schriftgroesse = groesse;
                result = 0;
                break;
            }
        }
        return result;
    }

    cv.font.size = schriftgroesse;
    cv.font.style = platform::fsBold;
    int b = cv.text_width(QStringLiteral("X"));
    int h = cv.text_height(QStringLiteral("X"));
    cv.font.style = 0;
    b = std::max(b, cv.text_width(QStringLiteral("X")));
    h = std::max(h, cv.text_height(QStringLiteral("X")));
    if (78 * b > xres * a4_breite_zoll - (2 * phys_links + linkerrand_inpix + sicherheit_x))
        result = 1;
    else if (static_cast<long double>(h) * zeilen_pro_seite >
             yres * a4_hoehe_zoll - (2 * phys_oben + obererrand_inpix + sicherheit_y))
        result = 2;
    return result;
}

}  // namespace R_hlp6
