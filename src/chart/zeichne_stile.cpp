#include "chart/farbverlaeufe.h"
#include "chart/zeichne.h"

#include <cmath>
#include <utility>

namespace zeichne {

using platform::clBlack;
using platform::clWhite;

namespace {
muster m(std::initializer_list<std::int32_t> l) {
    muster r;
    int i = 1;
    for (std::int32_t v : l)
        r[i++] = v;
    return r;
}
}  // namespace

// Dash, gap, dash, gap ... in pixels; the first 0 ends a pattern.
const Feld<muster, 1, 10> mu_init = [] {
    Feld<muster, 1, 10> t;
    t[1] = m({});
    t[2] = m({32, 10});
    t[3] = m({8, 10});
    t[4] = m({32, 12, 8, 12});
    t[5] = m({32, 12, 8, 12, 8, 12});
    t[6] = m({32, 12, 32, 12, 8, 12});
    t[7] = m({20, 20});
    t[8] = m({12, 32, 12, 16});
    t[9] = m({40, 12, 24, 12, 8, 12});
    t[10] = m({40, 40});
    return t;
}();

namespace {

// Applies f to red, green and blue of an RGB value and keeps the rest.
template <class F>
std::uint32_t je_kanal(std::uint32_t v, int rot_shift, int blau_shift, F f) {
    const std::uint32_t r = f((v >> rot_shift) & 0xFF), g = f((v >> 8) & 0xFF), b = f((v >> blau_shift) & 0xFF);
    return (v & 0xFF000000u) | (r << rot_shift) | (g << 8) | (b << blau_shift);
}

auto dunkler_um(std::uint8_t b) {
    return [b](std::uint32_t k) { return k >= b ? k - b : k; };
}
auto heller_um(std::uint8_t b) {
    return [b](std::uint32_t k) { return k < 255u - b ? k + b : k; };
}

}  // namespace

TColor dunkler(TColor tc, std::uint8_t b) {
    const auto v = static_cast<std::uint32_t>(platform::color_to_rgb(tc));
    return static_cast<TColor>(je_kanal(v, 0, 16, dunkler_um(b)));
}

TColor heller(TColor tc, std::uint8_t b) {
    const auto v = static_cast<std::uint32_t>(platform::color_to_rgb(tc));
    return static_cast<TColor>(je_kanal(v, 0, 16, heller_um(b)));
}

ARGB gdip_heller(ARGB c, std::uint8_t b) { return je_kanal(c, 16, 0, heller_um(b)) | 0xFF000000u; }

ARGB tcolor_to_cardinal(TColor tc) {
    const TColor v = platform::color_to_rgb(tc);
    return 0xFF000000u | (std::uint32_t(platform::rot(v)) << 16) | (std::uint32_t(platform::gruen(v)) << 8) |
           std::uint32_t(platform::blau(v));
}

namespace {

struct Serienstil {
    TColor farbe;
    BrushStyle fuellung;
    TColor musterstift;
};

constexpr Serienstil farbsatz[10] = {
    {0x0000FF, BrushStyle::Solid, clBlack}, {0x008000, BrushStyle::Solid, clBlack},
    {0xFFB900, BrushStyle::Solid, clBlack}, {0x00AEDC, BrushStyle::Solid, clBlack},
    {0xFF0000, BrushStyle::Solid, clBlack}, {0xF466F4, BrushStyle::Solid, clBlack},
    {0x000080, BrushStyle::Solid, clBlack}, {0x0079FF, BrushStyle::Solid, clBlack},
    {0xC0C0C0, BrushStyle::Solid, clBlack}, {0x416783, BrushStyle::Solid, clBlack},
};

constexpr Serienstil schwarzweiss[10] = {
    {0x00FF00, BrushStyle::Solid, clBlack},     {0x0000FF, BrushStyle::Solid, clBlack},
    {0xFFFFFF, BrushStyle::FDiagonal, clBlack}, {0x00FFFF, BrushStyle::Solid, clBlack},
    {0xFFFFFF, BrushStyle::DiagCross, clBlack}, {0x000000, BrushStyle::DiagCross, clWhite},
    {0x000000, BrushStyle::Solid, clBlack},     {0x0000FF, BrushStyle::FDiagonal, clBlack},
    {0xFFFFFF, BrushStyle::Solid, clBlack},     {0x000000, BrushStyle::FDiagonal, clWhite},
};

constexpr PenStyle stiftstile[10] = {
    PenStyle::Solid, PenStyle::Dot, PenStyle::DashDot, PenStyle::Dash, PenStyle::DashDotDot,
    PenStyle::Dot,   PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Dash, PenStyle::Dot,
};

}  // namespace

void Zeichnung::init_stile_farben_canvas() {
    const Serienstil *satz = daten.farbig ? farbsatz : schwarzweiss;
    // Series 11 to 25 repeat the styles of 1 to 10, so that every series
    // has a colour and a dash pattern that ends.
    for (int i = 1; i <= 25; ++i) {
        const int k = (i - 1) % 10;
        farben[i] = satz[k].farbe;
        fuellstile[i] = satz[k].fuellung;
        musterstiftfarbe[i] = satz[k].musterstift;
        stile[i] = stiftstile[k];
        for (int n = 1; n <= 8; ++n)
            mu[i][n] = daten.muster_div > 1 ? mu_init[k + 1][n] * daten.muster_mul / daten.muster_div
                                            : mu_init[k + 1][n];
    }
    if (daten.farbig)
        hg_y_farbe = daten.hintergrund != clWhite ? 0xB4B4B4 : 0xEBEBEB;
    else
        hg_y_farbe = clWhite;
    if (daten.hintergrund != clWhite) {
        cv.brush.color = daten.hintergrund;
        cv.pen.color = daten.hintergrund;
        cv.rectangle(komplettrect.Left, komplettrect.Top, komplettrect.Right, komplettrect.Bottom);
    }
}

namespace {

// A hatch line that reaches below yu ends on row yu, moved back along its
// 45-degree slope toward its start.
QPoint bis_unterkante(QPoint ende, int yu, int richtung_x) {
    const int e = ende.y() - yu;
    return e > 0 ? QPoint(ende.x() - richtung_x * e, yu) : ende;
}

}  // namespace

void Zeichnung::rechteck(int xl, int yu, int xr, int yo) {
    const TColor alte_fuellfarbe = cv.brush.color;
    const BrushStyle alter_fuellstil = cv.brush.style;
    const TColor alte_stiftfarbe = cv.pen.color;

    cv.pen.style = PenStyle::Solid;
    cv.pen.color = daten.hintergrund == 0 ? clWhite : clBlack;
    cv.brush.style = BrushStyle::Solid;
    cv.polygon({{xl, yu}, {xl, yo}, {xr, yo}, {xr, yu}});
    cv.brush.style = BrushStyle::Clear;
    cv.polygon({{xl + 1, yu - 1}, {xl + 1, yo + 1}, {xr - 1, yo + 1}, {xr - 1, yu - 1}});
    if (daten.hintergrund != 0)
        cv.pen.color = alte_stiftfarbe;

    // Without a spacing there are no hatch lines (a spacing of 0 would
    // never leave the loops).
    const int s = daten.schraffur;
    auto strich = [this, yu](QPoint von, QPoint bis, int richtung_x) {
        const QPoint ende = bis_unterkante(bis, yu, richtung_x);
        cv.move_to(von.x(), von.y());
        cv.line_to(ende.x(), ende.y());
    };
    if (s >= 1 && (alter_fuellstil == BrushStyle::BDiagonal || alter_fuellstil == BrushStyle::DiagCross)) {
        for (int px = xl; px < xr; px += s)
            strich({px, yo}, {xr, yo + xr - px}, 1);
        for (int py = yo + s; py < yu; py += s)
            strich({xl, py}, {xr, py + xr - xl}, 1);
    }
    if (s >= 1 && (alter_fuellstil == BrushStyle::FDiagonal || alter_fuellstil == BrushStyle::DiagCross)) {
        for (int px = xr; px > xl; px -= s)
            strich({px, yo}, {xl, yo + px - xl}, -1);
        for (int py = yo + s; py < yu; py += s)
            strich({xr, py}, {xl, py + xr - xl}, -1);
    }

    cv.brush.color = alte_fuellfarbe;
    cv.brush.style = alter_fuellstil;
    cv.pen.color = alte_stiftfarbe;
}

void Zeichnung::zeichne_rechteck(int xl, int yu, int xr, int yo, bool erlaube_3d, bool waagerecht,
                                 int color_nr) {
    if (yu < yo)
        std::swap(yu, yo);
    const bool innen = erlaube_3d && (waagerecht ? yu - yo > 1 : xr - xl > 1);
    const platform::Pen alter_stift = cv.pen;
    const platform::Brush alte_fuellung = cv.brush;

    cv.polygon({{xl, yu}, {xl, yo}, {xr, yo}, {xr, yu}});
    if (innen) {
        ++xl;
        ++yo;
    }
    if (innen && rund) {
        const QImage *bild = nullptr;
        if (waagerecht && color_nr >= 1 && color_nr <= 13)
            bild = &farbverlaeufe.ibar[color_nr];
        else if (!waagerecht && color_nr >= 1 && color_nr <= 10)
            bild = &farbverlaeufe.isenk[color_nr];
        // A picture that was never made is left out: the plain rectangle stays.
        if (bild && !bild->isNull())
            cv.stretch_draw(TRect{xl, yo, xr, yu}, *bild);
        cv.pen.color = alter_stift.color;
        cv.pen.style = alter_stift.style;
        cv.brush = alte_fuellung;
    }
}

void Zeichnung::zeichne_polygon(QPoint linksunten, QPoint linksoben, QPoint rechtsoben, QPoint rechtsunten,
                                bool) {
    if (linksunten.y() < linksoben.y())
        std::swap(linksunten, linksoben);
    QVector<QPointF> punkte;
    for (const QPoint &p : {linksunten, linksoben, rechtsoben, rechtsunten})
        punkte << QPointF(pixel(p.x() / deltax), pixel(p.y() / deltay));
    gdip_pen.color = 0xFF303030;
    gdip_brush.color = tcolor_to_cardinal(cv.brush.color);
    cv.gp_fill_polygon(gdip_brush.color, punkte);
    cv.gp_draw_polygon(gdip_pen.color, gdip_pen.width, punkte);
}

void Zeichnung::init_linien(std::uint8_t nr) {
    index = 1;
    lastxa = -1;
    musterzaehler = mu[nr][1];
    an = true;
    angebrochen = false;
    cv.brush.color = clBlack;
    cv.brush.style = BrushStyle::Solid;
    cv.pen.style = PenStyle::Clear;
}

void Zeichnung::naechstes_element(std::uint8_t lart) {
    ++index;
    if (index > 8 || mu[lart][index] == 0)
        index = 1;
    musterzaehler = mu[lart][index];
}

void Zeichnung::linie(int x1, int y1, int x2, int y2, std::uint8_t lart) {
    const int dx = x2 - x1, dy = y2 - y1;
    if (dx == 0)
        return;
    // A pattern without a first dash would never move on: draw it solid.
    if (lart != 1 && mu[lart][1] < 1)
        lart = 1;

    const double steig = double(dy) / dx;
    int laenge = pixel(std::sqrt(double(dx) * dx + double(dy) * dy));
    const double d = daten.dicke;
    const double ux = std::sqrt(d * d / (1 + steig * steig));
    const double uy = steig * ux;
    const int xd = pixel(ux), yd = pixel(uy);
    // The point n pattern pixels further on; without a width the plain
    // direction, so that the band collapses instead of dividing by 0.
    const double rx = 1 / std::sqrt(1 + steig * steig), ry = steig * rx;
    auto weiter_x = [&](double p, int n) { return d >= 1 ? p + n * ux / d : p + n * rx; };
    auto weiter_y = [&](double p, int n) { return d >= 1 ? p + n * uy / d : p + n * ry; };

    double px = x1, py = y1;
    auto plus = [&](double qx, double qy) { return QPoint(pixel(qx) + yd, pixel(qy) - xd); };
    auto minus = [&](double qx, double qy) { return QPoint(pixel(qx) - yd, pixel(qy) + xd); };
    auto quad = [this](QPoint a, QPoint b, QPoint c, QPoint e) { cv.polygon({a, b, c, e}); };
    auto a = [this] { return QPoint(lastxa, lastya); };
    auto b = [this] { return QPoint(lastxb, lastyb); };
    auto setze_ab = [this](QPoint na, QPoint nb) {
        lastxa = na.x();
        lastya = na.y();
        lastxb = nb.x();
        lastyb = nb.y();
    };

    if (lart != 1 && angebrochen && musterzaehler < laenge) {
        const double mx = weiter_x(px, musterzaehler), my = weiter_y(py, musterzaehler);
        if (an) {
            if (lastxa > -1) {
                quad(a(), b(), plus(px, py), minus(px, py));
                quad(a(), plus(px, py), minus(px, py), b());
                quad(a(), b(), plus(mx, my), minus(mx, my));
                quad(a(), plus(mx, my), minus(mx, my), b());
            }
            setze_ab(plus(mx, my), minus(mx, my));
            quad(plus(px, py), a(), b(), minus(px, py));
        }
        px = mx;
        py = my;
        laenge -= musterzaehler;
        angebrochen = false;
        an = !an;
        naechstes_element(lart);
    }

    while (lart != 1 && musterzaehler <= laenge) {
        const double mx = weiter_x(px, musterzaehler), my = weiter_y(py, musterzaehler);
        if (an) {
            setze_ab(plus(mx, my), minus(mx, my));
            quad(plus(px, py), a(), b(), minus(px, py));
        }
        px = mx;
        py = my;
        laenge -= musterzaehler;
        an = !an;
        naechstes_element(lart);
    }

    if (laenge <= 0) {
        angebrochen = false;
        return;
    }

    if (an && lastxa > -1 && (lart == 1 || angebrochen)) {
        quad(a(), b(), plus(px, py), minus(px, py));
        quad(a(), plus(px, py), minus(px, py), b());
    }
    if (an) {
        setze_ab(QPoint(x2 + yd, y2 - xd), QPoint(x2 - yd, y2 + xd));
        quad(plus(px, py), a(), b(), minus(px, py));
    }

    if (lart != 1) {
        musterzaehler -= laenge;
        if (musterzaehler == 0) {
            naechstes_element(lart);
            angebrochen = false;
        } else {
            angebrochen = true;
        }
    }
}

}  // namespace zeichne
