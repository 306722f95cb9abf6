#include "output/r_print_drucker.h"

#include "chart/zeichne.h"
#include "foundation/string_f.h"
#include "foundation/typendef.h"
#include "output/printers2.h"
#include "output/r_print.h"

#include <cmath>

namespace R_print {

namespace {

int runden(long double v) { return static_cast<int>(std::nearbyintl(v)); }

platform::Canvas &leinwand() { return Printers2::Printer().Canvas(); }

}  // namespace

Blattfeld feld_auf_blatt(const Seitenwerte &w, int feld) {
    Blattfeld f{};
    f.x1 = w.links + ((feld == 2 || feld == 4) ? 84 * w.breite : 0);
    f.y1 = w.oben + ((feld == 3 || feld == 4) ? 66 * w.hoehe : 0);
    f.x2 = f.x1 + 80 * w.breite;
    f.y2 = f.y1 + 62 * w.hoehe;
    return f;
}

void get_caps(int &xres, int &yres, int &phys_links_inpix, int &phys_oben_inpix, int &phys_height_inpix,
              int &rand_links_inpix, int &rand_oben_inpix, int &safety_x, int &safety_y,
              long double vorgabe_links_rand, long double vorgabe_oben_rand) {
    using namespace Printers2;
    TPrinter &p = Printer();
    xres = p.GetDeviceCaps(LOGPIXELSX);
    yres = p.GetDeviceCaps(LOGPIXELSY);
    phys_links_inpix = p.GetDeviceCaps(PHYSICALOFFSETX);
    phys_oben_inpix = p.GetDeviceCaps(PHYSICALOFFSETY);
    phys_height_inpix = p.GetDeviceCaps(VERTRES);
    safety_x = runden(xres / 30.0L);
    safety_y = runden(yres / 30.0L);
    rand_links_inpix = runden(vorgabe_links_rand / 2.54L * xres - phys_links_inpix);
    rand_oben_inpix = runden(vorgabe_oben_rand / 2.54L * yres - phys_oben_inpix);
}

void get_abmess(const QString &schrift, bool fett, int groesse, int &b, int &h) {
    platform::Canvas &cv = leinwand();
    cv.font.name = schrift;
    cv.font.size = groesse;
    cv.font.style = 0;
    b = cv.text_width(QStringLiteral("X"));
    h = cv.text_height(QStringLiteral("X"));
    cv.font.style = fett ? platform::fsBold : 0;
    b = std::max(b, cv.text_width(QStringLiteral("X")));
    h = std::max(h, cv.text_height(QStringLiteral("X")));
}

void blocktextout(int X, int Y, const QString &Text, const int *abstaende) {
    leinwand().ext_text_out(X, Y, Text, abstaende);
}

void eurozeichen(const Seitenwerte &w, platform::Canvas &c, int xlinks, int yoben, int xrechts, int yunten) {
    const int breite = xrechts - xlinks;
    const int hoehe = yunten - yoben;
    const int r = runden(0.7L * breite) / 2;
    // Without a radius the arc's steps are 0, without a height the squeeze
    // divides by zero: such a cell has no room for the sign.
    if (r <= 0 || hoehe <= 0)
        return;
    const long double s = static_cast<long double>(breite) / hoehe * 1.25L;
    const int q = runden(0.56L * hoehe) / 2;
    const int vx = xlinks + runden(0.25L * breite);
    const int vy = yoben + runden(0.15L * hoehe);
    const int cx = vx + r;
    const int cy = vy + q;
    const long double rr = r;
    auto f = [&](long double x) { return std::sqrt(std::max(0.0L, rr * rr - x * x)) / s; };

    c.pen.color = platform::clBlack;
    int dicke = c.font.size < 8 ? 2 : 4;
    if (w.printer_xres < 500)
        dicke /= 2;
    c.pen.width = dicke;

    c.move_to(cx + runden(rr / 2), cy - runden(f(rr / 2)));
    for (long double x = rr / 2; x >= 0; x -= rr / 10)
        c.line_to(cx + runden(x), cy - runden(f(x)));
    for (long double x = 0; x <= rr; x += rr / 20)
        c.line_to(cx - runden(x), cy - runden(f(x)));
    for (long double x = rr; x >= 0; x -= rr / 20)
        c.line_to(cx - runden(x), cy + runden(f(x)));
    for (long double x = 0; x <= rr / 2; x += rr / 10)
        c.line_to(cx + runden(x), cy + runden(f(x)));

    c.move_to(vx - runden(0.1L * breite), vy + runden(0.22L * hoehe));
    c.line_to(vx + runden(0.42L * breite), vy + runden(0.22L * hoehe));
    c.move_to(vx - runden(0.1L * breite), vy + runden(0.34L * hoehe));
    c.line_to(vx + runden(0.35L * breite), vy + runden(0.34L * hoehe));
}

void zeichne_blatt(const Seitenwerte &w, int feld_auf_seite) { zeichne_blatt(w, feld_auf_seite, leinwand()); }

void zeichne_blatt(const Seitenwerte &w, int feld_auf_seite, platform::Canvas &c) {
    const Blattfeld f = feld_auf_blatt(w, feld_auf_seite);
    c.pen.style = platform::PenStyle::Solid;
    c.pen.width = 1;
    c.pen.color = platform::clBlack;
    c.move_to(f.x1, f.y1);
    c.line_to(f.x2, f.y1);
    c.line_to(f.x2, f.y2);
    c.line_to(f.x1, f.y2);
    c.line_to(f.x1, f.y1);
    c.brush.color = platform::clBlack;
    c.brush.style = platform::BrushStyle::Solid;
    const int dx = w.sicherheit_x_verkleinert / 2;
    const int dy = w.sicherheit_y_verkleinert / 2;
    c.rectangle(f.x2, f.y1 + dy, f.x2 + dx, f.y2 + dy);
    c.rectangle(f.x1 + dx, f.y2, f.x2, f.y2 + dy);
    c.brush.style = platform::BrushStyle::Clear;
}

void bestimme_nutzrect(platform::TRect &nutzrect) {
    using namespace Printers2;
    TPrinter &p = Printer();
    const int xres = p.GetDeviceCaps(LOGPIXELSX);
    const int yres = p.GetDeviceCaps(LOGPIXELSY);
    const int phys_links = p.GetDeviceCaps(PHYSICALOFFSETX);
    const int phys_oben = p.GetDeviceCaps(PHYSICALOFFSETY);
    const int druck_breite = p.GetDeviceCaps(HORZRES);
    const int druck_hoehe = p.GetDeviceCaps(VERTRES);
    const int blatt_breite = p.GetDeviceCaps(PHYSICALWIDTH);
    const int blatt_hoehe = p.GetDeviceCaps(PHYSICALHEIGHT);
    const int rest_rechts = blatt_breite - druck_breite - phys_links;
    const int rest_unten = blatt_hoehe - druck_hoehe - phys_oben;
    const platform::TRect clip = p.Canvas().clip_rect();
    // The margins are set for the sheet upright: its top margin is now the
    // left one, its left margin the bottom one.
    nutzrect.Left = runden(xres * Typendef::diagramme_oben / 2.54L) - phys_links;
    nutzrect.Top = runden(yres * 1.5L / 2.54L) - phys_oben;
    nutzrect.Right = clip.Right - runden(xres * 1.5L / 2.54L) - rest_rechts;
    nutzrect.Bottom = clip.Bottom - runden(yres * Typendef::diagramme_links / 2.54L) - rest_unten;
}

void init_druck_vorgaben() {
    using namespace Printers2;
    TPrinter &p = Printer();
    platform::Canvas &cv = p.Canvas();
    Typendef::diag_record &g = zeichne::gdaten;
    cv.font.name = Typendef::diagramme_schrift;
    cv.brush.color = platform::clWhite;
    cv.pen.color = platform::clBlack;
    cv.font.style = 0;
    g.hintergrund = 0xFFFFFF;
    g.farbig = p.GetDeviceCaps(PLANES) > 1 || p.GetDeviceCaps(NUMCOLORS) >= 8 || p.GetDeviceCaps(BITSPIXEL) > 1 ||
               Typendef::diagramme_farbe_erzwingen == 1;
    const int xres = p.GetDeviceCaps(LOGPIXELSX);
    g.schraffur = xres / 22;
    g.vorgabe_erl_text_breite = cv.text_width(String_f::mkchar(u'X', 17));
    g.dicke = 3;
    if (xres > 600) {
        g.raster_laenge = xres * 17 / 600;
        g.raster_strich_laenge = xres * 8 / 600;
        g.muster_mul = xres;
        g.muster_div = 600;
        g.dicke = 3 * xres / 600;
    } else if (xres > 360) {
        g.raster_laenge = 17;
        g.raster_strich_laenge = 8;
        g.muster_mul = 1;
        g.muster_div = 1;
        g.dicke = 3;
    } else {
        g.raster_laenge = 9;
        g.raster_strich_laenge = 4;
        g.muster_mul = 2;
        g.muster_div = 3;
        g.dicke = 3;
    }
}

QPoint mm_in_pix_s1(int xmm, int ymm) {
    return QPoint(runden(xmm / 25.4L * printer_xres_s1), runden(ymm / 25.4L * printer_yres_s1));
}

void PrintBitmap(const QImage &Bmp, int X, int Y, int w, int h) {
    leinwand().stretch_draw(platform::TRect{X, Y, X + w, Y + h}, Bmp);
}

void PrintJPEG(const QImage &jpg, int X, int Y, int w, int h) { PrintBitmap(jpg, X, Y, w, h); }

}  // namespace R_print
