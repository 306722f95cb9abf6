#include "chart/nachrichten.h"
#include "chart/zeichne.h"
#include "foundation/string_f.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace zeichne {

using platform::clBlack;
using platform::clWhite;
using String_f::mk_beschrift;
using String_f::trim;

namespace {

constexpr TColor grau = 0x808080;

// Axes, labels and grid are white on a black background, black otherwise.
TColor schemafarbe(const diag_record &d) { return d.hintergrund == 0 ? clWhite : clBlack; }

// Pen and font of the y labels and their grid.
void y_beschrift_stil(platform::Canvas &cv, const diag_record &d) {
    const TColor farbe = schemafarbe(d);
    cv.pen.color = farbe;
    cv.font.color = farbe;
    cv.pen.style = PenStyle::Solid;
    cv.pen.width = d.achsen_und_raster_dicke;
    cv.font.style = 0;
    cv.font.size = d.achsen_beschr_size;
    cv.brush.color = d.hintergrund;
}

void strich(platform::Canvas &cv, int x1, int y1, int x2, int y2) {
    cv.move_to(x1, y1);
    cv.line_to(x2, y2);
}

// One grid line along positions 1 ... laenge (relative) of a row or column;
// `punkt` maps a relative position to the canvas point. Dotted at every
// third position, or dashes of raster_strich_laenge every raster_laenge.
template <class Punkt>
void rasterlinie_relativ(platform::Canvas &cv, const diag_record &d, int laenge, TColor farbe, Punkt punkt) {
    for (int n = 1; n <= laenge; ++n) {
        if (d.raster_laenge == 0) {
            if (n % 3 == 0) {
                const QPoint p = punkt(n);
                cv.set_pixel(p.x(), p.y(), farbe);
            }
        } else if (n % d.raster_laenge == 0) {
            const QPoint a = punkt(n), b = punkt(std::min(n + d.raster_strich_laenge, laenge));
            // There and back, so that both ends are set.
            cv.move_to(a.x(), a.y());
            cv.line_to(b.x(), b.y());
            cv.line_to(a.x(), a.y());
        }
    }
}

// The same over absolute positions von ... bis (von < bis); the pattern
// follows the absolute position.
template <class Punkt>
void rasterlinie_absolut(platform::Canvas &cv, const diag_record &d, int von, int bis, TColor farbe,
                         Punkt punkt) {
    for (int n = von; n <= bis; ++n) {
        if (d.raster_laenge == 0) {
            if (n % 3 == 0) {
                const QPoint p = punkt(n);
                cv.set_pixel(p.x(), p.y(), farbe);
            }
        } else if (n % d.raster_laenge == 0) {
            const QPoint a = punkt(n), b = punkt(std::min(n + d.raster_strich_laenge, bis));
            cv.move_to(a.x(), a.y());
            cv.line_to(b.x(), b.y());
        }
    }
}

struct Beschriftung {
    QString s, t, u;
};

// Up to three lines of a category label, with the mark of a row brought forward.
Beschriftung zeilen_von(const Typendef::diag_zeile &z, bool mit_marke) {
    const QStringList teile = z.x_wert.split(marke::zeilenende);
    Beschriftung b;
    b.s = teile.value(0);
    b.t = teile.value(1).left(100);
    b.u = teile.value(2).left(100);
    if (mit_marke && z.vorverlegt) {
        const QString m = z.disposition ? QStringLiteral("(**)") : QStringLiteral("(*)");
        if (teile.size() < 2)
            b.t = m;
        else
            b.u = m;
    }
    return b;
}

}  // namespace

void Zeichnung::achsen_zeichnen(int start_x, int start_y, int ursprung_y, int diag_innen_hoehe,
                                int diag_innen_breite) {
    cv.pen.style = PenStyle::Solid;
    cv.pen.width = daten.achsen_und_raster_dicke;
    cv.pen.color = schemafarbe(daten);
    strich(cv, start_x, start_y, start_x, start_y - diag_innen_hoehe - 1);
    cv.move_to(start_x, start_y);
    cv.line_to(start_x + diag_innen_breite, start_y);
    cv.line_to(start_x + diag_innen_breite, start_y - diag_innen_hoehe - 1);
    if (ursprung_y != start_y)
        strich(cv, start_x, ursprung_y, start_x + diag_innen_breite, ursprung_y);
}

void Zeichnung::achsen_zeichnen_quer(int start_x, int start_y, int ursprung_y, int diag_innen_hoehe,
                                     int diag_innen_breite) {
    cv.pen.style = PenStyle::Solid;
    cv.pen.width = daten.achsen_und_raster_dicke;
    cv.pen.color = schemafarbe(daten);
    cv.move_to(start_x, start_y);
    cv.line_to(start_x, start_y - diag_innen_hoehe - 1);
    cv.line_to(start_x + diag_innen_breite, start_y - diag_innen_hoehe - 1);
    strich(cv, start_x, start_y, start_x + diag_innen_breite, start_y);
}

void Zeichnung::zeichne_y_beschrift_und_raster(int start_x, int start_y, int beschr_y_text_breite,
                                               int beschr_y_tick_breite, int beschr_y_abstand_text_tick_breite,
                                               int hoehe, int breite, int nachkomma, long double min_wert,
                                               long double max_wert, long double min_y_achse,
                                               long double diff_y_achse, long double schritt_y,
                                               long double log_min, long double log_diff, bool achse_2_zeichnen,
                                               bool raster_zeichnen, const QString &suffix) {
    const TColor farbe = schemafarbe(daten);
    y_beschrift_stil(cv, daten);
    if (!(diff_y_achse > 0) || !(schritt_y > 0))
        return;

    const bool einbalken = daten.art == diag_typ::einbalken;
    const long double y_tick = hoehe / diff_y_achse * schritt_y;
    const int abstand = cv.text_height(QStringLiteral("0,"));
    int letzte_beschriftung = 999999;
    for (int i = pixel(diff_y_achse / schritt_y); i >= 0; --i) {
        nachrichten_verarbeiten();
        const long double v = i * schritt_y + min_y_achse;
        int y;
        if (daten.logarith)
            // Values at or below 0 have no logarithm: they sit on the axis bottom.
            y = v > 0 && log_diff != 0 ? pixel((std::log2(v) - log_min) * hoehe / log_diff) : 0;
        else
            y = pixel(i * y_tick);
        if (letzte_beschriftung - abstand < y)
            continue;
        if (einbalken && (v < min_wert || v > max_wert)) {
            letzte_beschriftung = y;
            continue;
        }
        const int zeile = start_y - y;
        if (daten.linke_y_achse)
            strich(cv, start_x, zeile, start_x - beschr_y_tick_breite, zeile);
        if (!einbalken)
            strich(cv, start_x + breite, zeile, start_x + breite + beschr_y_tick_breite, zeile);
        const QString s = trim(mk_beschrift(v, nachkomma, suffix));
        const int ty = zeile - cv.text_height(s) / 2;
        if (daten.linke_y_achse)
            cv.text_out(start_x - cv.text_width(s) - beschr_y_tick_breite - beschr_y_abstand_text_tick_breite, ty, s);
        if (achse_2_zeichnen)
            cv.text_out(start_x + breite + beschr_y_tick_breite + beschr_y_abstand_text_tick_breite, ty, s);
        letzte_beschriftung = y;
        if (raster_zeichnen && breite > 0)
            rasterlinie_relativ(cv, daten, breite, farbe, [&](int n) { return QPoint(start_x + n, zeile); });
    }
}

void Zeichnung::zeichne_y_beschrift_und_raster_quer(int start_x, int start_y, int beschr_y_text_hoehe,
                                                    int beschr_y_tick_hoehe,
                                                    int beschr_y_abstand_text_tick_hoehe, int hoehe, int breite,
                                                    int nachkomma, long double min_wert, long double max_wert,
                                                    long double min_y_achse, long double diff_y_achse,
                                                    long double schritt_y, bool achse_2_zeichnen,
                                                    bool raster_zeichnen, const QString &suffix) {
    const TColor farbe = schemafarbe(daten);
    y_beschrift_stil(cv, daten);
    if (!(diff_y_achse > 0) || !(schritt_y > 0))
        return;

    const long double y_tick = breite / diff_y_achse * schritt_y;
    for (int i = pixel(diff_y_achse / schritt_y); i >= 0; --i) {
        nachrichten_verarbeiten();
        const int x = pixel(i * y_tick);
        const int spalte = start_x + x;
        strich(cv, spalte, start_y, spalte, start_y + beschr_y_tick_hoehe);
        strich(cv, spalte, start_y - hoehe, spalte, start_y - hoehe - beschr_y_tick_hoehe);
        const QString s = trim(mk_beschrift(i * schritt_y + min_y_achse, nachkomma, suffix));
        const int tx = spalte - cv.text_width(s) / 2;
        cv.text_out(tx, start_y + beschr_y_tick_hoehe + beschr_y_abstand_text_tick_hoehe, s);
        if (achse_2_zeichnen)
            cv.text_out(tx, start_y - hoehe - beschr_y_tick_hoehe - beschr_y_abstand_text_tick_hoehe - cv.text_height(s),
                        s);
        if (raster_zeichnen && hoehe > 0)
            rasterlinie_relativ(cv, daten, hoehe, farbe, [&](int n) { return QPoint(spalte, start_y - n); });
    }
}

void Zeichnung::zeichne_x_beschrift_und_raster(int start_x, int start_y, int abstand_zur_achse,
                                               int diag_innen_hoehe, int diag_innen_breite,
                                               int beschr_x_tick_hoehe, int beschr_x_abstand_text_tick_hoehe,
                                               int schritt_x, long double schritt_x_punkt,
                                               long double max_x_achse) {
    const TColor raster_color = schemafarbe(daten);
    const bool numerisch = max_x_achse > 0;
    const int oben = numerisch ? (schritt_x_punkt > 0 ? pixel(max_x_achse / schritt_x_punkt) + 1 : 1)
                               : daten.n_werte();
    bool pruefen = true;
    int k = 1;  // every k-th label is drawn

    for (;;) {
        int letzte_beschriftung = 9999999;
        int zaehler = 0;
        int tw = 0;  // an empty rightmost label has no earlier width
        bool kollision = false;
        for (int i = oben; i >= 1; --i) {
            nachrichten_verarbeiten();
            ++zaehler;
            if ((zaehler - 1) % k != 0)
                continue;
            Beschriftung b;
            int x;
            if (numerisch) {
                const int w = pixel((i - 1) * schritt_x_punkt);
                b.s = String_f::tausender(w) + QStringLiteral(" €");
                b.t = String_f::tausender(12 * w) + QStringLiteral(" €");
                x = pixel(w / max_x_achse * diag_innen_breite) + abstand_zur_achse;
            } else {
                x = (i - 1) * schritt_x + abstand_zur_achse;
                b = zeilen_von(daten.werte[i], true);
            }
            if (!b.s.isEmpty()) {
                tw = std::max({cv.text_width(b.s), cv.text_width(b.t), cv.text_width(b.u)});
                if (pruefen) {
                    if (start_x + x + tw / 2 + cv.text_width(QStringLiteral(" ")) >= letzte_beschriftung) {
                        kollision = true;
                        break;
                    }
                } else {
                    const int spalte = start_x + x;
                    strich(cv, spalte, start_y, spalte, start_y + beschr_x_tick_hoehe);
                    rasterlinie_absolut(cv, daten, start_y - diag_innen_hoehe, start_y, raster_color,
                                        [&](int n) { return QPoint(spalte, n); });
                    const int ty = start_y + beschr_x_tick_hoehe + beschr_x_abstand_text_tick_hoehe;
                    const int zh = cv.text_height(b.s);
                    int zeile = 0;
                    for (const QString *l : {&b.s, &b.t, &b.u}) {
                        if (!l->isEmpty()) {
                            cv.brush.color = daten.hintergrund;
                            cv.text_out(spalte - cv.text_width(*l) / 2, ty + zeile * zh, *l);
                        }
                        ++zeile;
                    }
                }
            }
            letzte_beschriftung = start_x + x - tw / 2;
        }
        if (!pruefen)
            return;
        if (kollision) {
            ++k;
            if (k > oben) {
                k = oben;
                pruefen = false;
            }
        } else {
            pruefen = false;
        }
    }
}

void Zeichnung::zeichne_x_beschrift_und_raster_quer(int start_x, int start_y, int abstand_zur_achse,
                                                    int diag_innen_hoehe, int diag_innen_breite,
                                                    int beschr_x_tick_breite,
                                                    int beschr_x_abstand_text_tick_breite,
                                                    int beschr_x_text_breite, int schritt_x) {
    const TColor raster_color = schemafarbe(daten);
    for (int i = 1; i <= daten.n_werte(); ++i) {
        nachrichten_verarbeiten();
        const int y = (i - 1) * schritt_x + abstand_zur_achse;
        const int zeile = start_y - y;
        strich(cv, start_x, zeile, start_x - beschr_x_tick_breite, zeile);
        rasterlinie_absolut(cv, daten, start_x, start_x + diag_innen_breite, raster_color,
                            [&](int n) { return QPoint(n, zeile); });
        const Beschriftung b = zeilen_von(daten.werte[i], false);
        // Counted as the label band was measured: an empty line keeps its place.
        const int zeilen = beschriftungszeilen(daten.werte[i].x_wert);
        int abstand = cv.text_height(b.s);
        int th = abstand * zeilen + 1;
        // Three lines in a narrow category are pressed together.
        if (th + 4 > schritt_x) {
            th -= 7;
            abstand -= 3;
        }
        cv.brush.color = daten.hintergrund;
        const int tx = start_x - beschr_x_text_breite - beschr_x_tick_breite - beschr_x_abstand_text_tick_breite + 1;
        int n = 0;
        for (const QString *l : {&b.s, &b.t, &b.u}) {
            if (!l->isEmpty())
                cv.text_out(tx, zeile - th / 2 + n * abstand, *l);
            ++n;
        }
    }
}

void Zeichnung::zeichne_x_titel(int titel_x_x, int titel_x_y) {
    cv.brush.color = daten.hintergrund;
    cv.font.size = daten.x_titel_font_size;
    // The main title may have left the font bold; the x title is regular.
    cv.font.style = 0;
    cv.text_out(titel_x_x, titel_x_y, daten.x_titel);
}

void Zeichnung::zeichne_haupt_titel(int titel_x, int titel_y, int titel_breite, int titel_hoehe, int titel_x1,
                                    int titel_y1, int titel_x2, int titel_y2, int titel1_font_size,
                                    int titel2_font_size) {
    cv.rectangle(titel_x, titel_y, titel_x + titel_breite, titel_y + titel_hoehe);
    cv.font.style = platform::fsBold;
    cv.font.size = titel1_font_size;
    cv.text_out(titel_x1, titel_y1, daten.titel1);
    if (!daten.titel2.isEmpty()) {
        cv.font.style = 0;
        cv.font.size = titel2_font_size;
        cv.text_out(titel_x2, titel_y2, daten.titel2);
    }
}

void Zeichnung::zeichne_legende(int legende_x, int legende_y, int legende_y_rand, int breite_legende,
                                int hoehe_legende, int anz_horiz, int anz_vert, int legende_breitester,
                                int legende_zeilen_hoehe) {
    const bool schwarz = daten.hintergrund == 0;
    const TColor grund = schwarz ? clBlack : clWhite;
    cv.font.size = daten.legende_font_size;
    cv.font.style = 0;
    const int X = cv.text_width(QStringLiteral("X"));
    cv.brush.color = grund;
    cv.rectangle(legende_x, legende_y, legende_x + breite_legende - 1, legende_y + hoehe_legende - 1);
    if (anz_horiz < 1)
        return;

    const bool linien = daten.art == diag_typ::linien;
    int nr = 0;
    for (int i = 1; i <= daten.n_legend(); ++i) {
        const QString &text = daten.legend[i];
        const QChar erstes = text.isEmpty() ? QChar() : text[0];
        if (!daten.zeig_legend_eintr[i] || (linien && erstes == marke::hintergrund))
            continue;
        ++nr;
        const int k = (nr - 1) / anz_horiz + 1;
        const int m = (nr - 1) % anz_horiz + 1;
        const int c = legende_x + (m - 1) * (7 * X + legende_breitester);
        const int r = legende_y + legende_y_rand + (k - 1) * legende_zeilen_hoehe;
        const int lx = c + (3 * X) / 2;

        if (erstes == marke::senkrechte) {
            cv.pen.color = cv.brush.color = schwarz ? grau : clBlack;
            cv.pen.style = PenStyle::Solid;
            cv.pen.width = 1;
            cv.brush.style = BrushStyle::Solid;
            cv.rectangle(lx + (9 * X) / 6 - 1, r, lx + (11 * X) / 6, r + legende_zeilen_hoehe);
        } else if (linien) {
            const int ly = r + legende_zeilen_hoehe / 2;
            if (!daten.farbig) {
                cv.pen.color = clBlack;
                cv.pen.width = daten.linien_grafik_dicke;
                cv.pen.style = stile[i];
                init_linien(static_cast<std::uint8_t>(i));
                linie(lx, ly, lx + 3 * X, ly, static_cast<std::uint8_t>(i));
            } else {
                ARGB farbe = tcolor_to_cardinal(dunkler(farben[i], 50));
                const QPointF a(lx / deltax, ly / deltay), b((lx + 3 * X) / deltax, ly / deltay);
                for (int w = daten.linien_grafik_dicke + 6; w >= daten.linien_grafik_dicke; --w) {
                    farbe = gdip_heller(farbe, 15);
                    cv.gp_draw_line(farbe, double(w / deltay), a, b);
                }
            }
        } else {
            const bool hg_eintrag = erstes == marke::hintergrund;
            cv.pen.width = daten.achsen_und_raster_dicke;
            cv.pen.color = schemafarbe(daten);
            cv.brush.color = farben[i];
            cv.brush.style = fuellstile[i];
            if (daten.art == diag_typ::stapelbalken && !daten.farbig)
                cv.pen.color = musterstiftfarbe[i];
            if (hg_eintrag) {
                cv.brush.color = daten.hintergrund_y_zeigen ? hg_y_farbe : daten.hintergrund;
                cv.brush.style = BrushStyle::Solid;
            }
            const int ly = r + legende_zeilen_hoehe / 5;
            const int unten = ly + legende_zeilen_hoehe - legende_zeilen_hoehe / 3;
            const bool oberkante = daten.hintergrund_y_zeigen && i == daten.anz_legend;
            const TColor alter_stift = cv.pen.color;
            if (oberkante)
                cv.pen.color = cv.brush.color;
            const BrushStyle st = cv.brush.style;
            if (st != BrushStyle::Solid && st != BrushStyle::Clear) {
                rechteck(lx, unten, lx + 3 * X, ly);
            } else {
                const bool flaechig = daten.art == diag_typ::flaeche || daten.art == diag_typ::stapelflaechen;
                const int farbnr = daten.legend_farbe[i] > 0 ? daten.legend_farbe[i] : i;
                zeichne_rechteck(lx, unten, lx + 3 * X, ly, !(flaechig || hg_eintrag), true, farbnr);
            }
            if (oberkante) {
                cv.pen.color = alter_stift;
                strich(cv, lx, ly, lx + 3 * X, ly);
            }
        }

        cv.brush.color = grund;
        const QString anzeige =
            erstes == marke::senkrechte || erstes == marke::hintergrund ? text.mid(1, 100) : text.left(100);
        cv.text_out(c + (11 * X) / 2, r, anzeige);
    }
}

void Zeichnung::zeichne_senkrechte(int start_x, int start_y, int schritt_x, int abstand_zur_achse,
                                   int diag_innen_hoehe) {
    cv.pen.color = cv.brush.color = daten.hintergrund == 0 ? grau : clBlack;
    cv.pen.style = PenStyle::Solid;
    cv.pen.width = 1;
    cv.brush.style = BrushStyle::Solid;
    const int X = cv.text_width(QStringLiteral("X"));
    const int x = (daten.senkrechte - 1) * schritt_x + abstand_zur_achse;
    cv.rectangle(start_x + x - X / 6, start_y, start_x + x + X / 6 + 1, start_y - diag_innen_hoehe);
}

void Zeichnung::setze_hintergrund_etc() {
    if (daten.hintergrund == 0) {
        cv.brush.color = clBlack;
        cv.pen.color = grau;
        cv.font.color = clWhite;
    } else {
        cv.brush.color = clWhite;
        cv.pen.color = clBlack;
        cv.font.color = clBlack;
    }
    cv.brush.style = BrushStyle::Solid;
    cv.pen.style = PenStyle::Solid;
    cv.pen.width = daten.achsen_und_raster_dicke;
}

}  // namespace zeichne
