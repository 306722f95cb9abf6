#include "chart/nachrichten.h"
#include "chart/zeichne.h"
#include "foundation/string_f.h"
#include "platform/canvas/painter_canvas.h"

#include <algorithm>
#include <cmath>

namespace zeichne {

using platform::clBlack;
using platform::clWhite;
using String_f::mk_beschrift;
using String_f::trim;
using Typendef::fehlwert;

namespace {

bool hat_wert(long double v) { return v > fehlwert; }

// Pixel height of a value above the bottom of the plot area.
struct Hoehe {
    bool logarith;
    int diag_innen_hoehe;
    long double min_y_achse, diff_y_achse, log_min, log_diff;

    int operator()(long double v) const {
        if (logarith) {
            // Values at or below 0 have no logarithm: they stay on the axis bottom.
            if (!(v > 0) || log_diff == 0)
                return 0;
            return pixel((std::log2(v) - log_min) * diag_innen_hoehe / log_diff);
        }
        if (diff_y_achse == 0)
            return 0;
        return pixel((v - min_y_achse) * diag_innen_hoehe / diff_y_achse);
    }
};

// Floor and ceiling of series j in row i of a stack: the first value
// stands on the axis minimum, every further one on the sum before it.
void stapel(const diag_record &d, int i, int j, long double min_y_achse, long double &boden,
            long double &decke) {
    boden = decke = min_y_achse;
    bool erster = true;
    for (int n = 1; n <= j; ++n) {
        const long double v = d.werte[i].y_wert[n];
        if (!hat_wert(v))
            continue;
        boden = decke;
        decke += v;
        if (erster)
            decke -= min_y_achse;
        erster = false;
    }
}

QString wert_text(const diag_record &d, long double v) {
    return trim(mk_beschrift(v, d.nachkomma_anzeige, d.suff_anzeige));
}

// The category label on one line.
QString zeilen_text(const diag_record &d, int i) {
    QString s = d.werte[i].x_wert;
    s.replace(marke::zeilenende, QStringLiteral(" · "));
    return trim(s);
}

bool ist_schraffiert(BrushStyle s) { return s != BrushStyle::Solid && s != BrushStyle::Clear; }

}  // namespace

void Zeichnung::zeichne_datenreihen(int start_x, int start_y, int ursprung_y, int schritt_x,
                                    int abstand_zur_achse, int diag_innen_hoehe, int diag_innen_breite,
                                    long double min_y_achse, long double diff_y_achse, long double log_min,
                                    long double log_diff) {
    const diag_record &d = daten;
    const int anz = d.n_werte();
    const int reihen = d.n_reihen();
    const Hoehe hoehe{d.logarith, diag_innen_hoehe, min_y_achse, diff_y_achse, log_min, log_diff};
    const diag_typ art = d.art;
    const bool numerisch = max_x_achse > 0;
    // A row after the last one counts as missing and as no gap.
    auto wert = [&](int i, int j) { return i >= 1 && i <= anz ? d.werte[i].y_wert[j] : fehlwert; };
    auto luecke = [&](int i) { return i >= 1 && i <= anz && d.werte[i].transparent; };

    for (int j = 1; j <= reihen; ++j) {
        if (reihen > 1 && !d.zeig_legend_eintr[j])
            continue;
        for (int i = 1; i <= anz; ++i)
            balk[i][j].anzeige.clear();
        cv.brush.color = farben[j];
        cv.brush.style = fuellstile[j];
        cv.pen.width = 1;
        if (art == diag_typ::stapelbalken && !d.farbig)
            cv.pen.color = musterstiftfarbe[j];

        if (art == diag_typ::balken || art == diag_typ::flaeche || art == diag_typ::stapelbalken ||
            art == diag_typ::stapelflaechen) {
            const bool gestapelt = art == diag_typ::stapelbalken || art == diag_typ::stapelflaechen;
            const int divisor = gestapelt ? 1 : std::max(reihen, 1);
            const int balkbreit = ((6 * schritt_x) / 7) / divisor;
            const int nachlinks = (balkbreit * divisor) / 2;
            int xn = 0, yn = 0, yn_unten = 0, yn_oben = 0;
            for (int i = 1; i <= anz; ++i) {
                nachrichten_verarbeiten();
                const long double v = d.werte[i].y_wert[j];
                if (!hat_wert(v))
                    continue;
                const int x = (i - 1) * schritt_x + abstand_zur_achse;
                int y = 0, y_unten = 0, y_oben = 0;
                if (gestapelt) {
                    long double boden, decke;
                    stapel(d, i, j, min_y_achse, boden, decke);
                    y_unten = hoehe(boden);
                    y_oben = hoehe(decke);
                } else {
                    y = hoehe(v);
                }
                if (i < anz) {
                    xn = i * schritt_x + abstand_zur_achse;
                    if (art == diag_typ::stapelflaechen) {
                        long double boden = min_y_achse, decke = min_y_achse;
                        if (hat_wert(wert(i + 1, j)))
                            stapel(d, i + 1, j, min_y_achse, boden, decke);
                        yn_unten = hoehe(boden);
                        yn_oben = hoehe(decke);
                    } else {
                        yn = hoehe(wert(i + 1, j));
                    }
                } else {
                    // The last row has no next point: its area ends at its own.
                    xn = x;
                    yn = y;
                    yn_unten = y_unten;
                    yn_oben = y_oben;
                }

                if (art == diag_typ::flaeche) {
                    // No area toward a missing value.
                    if (i == anz || hat_wert(wert(i + 1, j)))
                        zeichne_polygon({start_x + x, start_y}, {start_x + x, start_y - y},
                                        {start_x + xn, start_y - yn}, {start_x + xn, start_y}, true);
                } else if (art == diag_typ::stapelflaechen) {
                    const QPoint lu(start_x + x, start_y - y_unten), lo(start_x + x, start_y - y_oben),
                        ro(start_x + xn, start_y - yn_oben), ru(start_x + xn, start_y - yn_unten);
                    const bool gap = luecke(i) || luecke(i + 1);
                    if (ist_schraffiert(cv.brush.style) || gap) {
                        // Erase what lies there: a gap leaves the background.
                        const platform::Pen stift = cv.pen;
                        cv.brush.color = d.hintergrund;
                        cv.brush.style = BrushStyle::Solid;
                        cv.pen.color = d.hintergrund;
                        cv.polygon({lu, lo, ro, ru});
                        cv.pen = stift;
                        cv.brush.color = farben[j];
                        cv.brush.style = fuellstile[j];
                    }
                    if (!gap)
                        zeichne_polygon(lu, lo, ro, ru, true);
                } else if (art == diag_typ::stapelbalken) {
                    const bool gap = d.werte[i].transparent;
                    if (gap) {
                        cv.brush.color = farben[9];
                        cv.brush.style = BrushStyle::Solid;
                        cv.pen.color = clBlack;
                    }
                    Typendef::balk_rect &b = balk[i][j];
                    b.x1 = start_x + x - nachlinks;
                    b.x2 = b.x1 + balkbreit;
                    b.y1 = start_y - y_oben;
                    b.y2 = start_y - y_unten;
                    b.anzeige = d.legend[j] + QStringLiteral(": ") + marke::zeilenende + wert_text(d, v) +
                                QStringLiteral(" (") + zeilen_text(d, i) + u')';
                    int anzahl = 0;
                    long double summe = 0;
                    for (int k = 1; k <= reihen; ++k) {
                        const long double w = d.werte[i].y_wert[k];
                        if (d.zeig_legend_eintr[k] && hat_wert(w) && w != 0) {
                            ++anzahl;
                            summe += w;
                        }
                    }
                    if (anzahl > 1)
                        b.anzeige += marke::zeilenende + wert_text(d, summe) + QStringLiteral(" (Summe)");
                    if (ist_schraffiert(cv.brush.style)) {
                        rechteck(b.x1, b.y2, b.x2, b.y1);
                    } else {
                        const int farbnr = d.werte[i].y_farb[j] > 0 ? d.werte[i].y_farb[j] : gap ? 9 : j;
                        zeichne_rechteck(b.x1, b.y2, b.x2, b.y1, true, true, farbnr);
                    }
                    cv.brush.color = farben[j];
                    cv.brush.style = fuellstile[j];
                    if (!d.farbig)
                        cv.pen.color = musterstiftfarbe[j];
                } else {
                    Typendef::balk_rect &b = balk[i][j];
                    b.x1 = start_x + x - nachlinks + (j - 1) * balkbreit;
                    b.x2 = b.x1 + balkbreit;
                    b.y1 = std::min(ursprung_y, start_y - y);
                    b.y2 = std::max(ursprung_y, start_y - y);
                    b.anzeige = wert_text(d, v) + QStringLiteral(" (") + zeilen_text(d, i) + u')';
                    zeichne_rechteck(b.x1, ursprung_y, b.x2, start_y - y, true, true, j);
                }
            }
        }

        if (art != diag_typ::linien && art != diag_typ::flaeche)
            continue;

        // Lines, and the outline of an area.
        gdip_pen.color = d.hintergrund == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        if (!d.farbig) {
            if (art == diag_typ::linien) {
                gdip_pen.width = double(16 / deltay);
                cv.pen.style = stile[j];
            }
            init_linien(static_cast<std::uint8_t>(j));
        } else {
            gdip_pen.width = double(d.linien_grafik_dicke / deltay);
            gdip_pen.color = tcolor_to_cardinal(farben[j]);
        }
        const int dicke = d.linien_grafik_dicke;
        auto px = [&](int i) {
            return numerisch && max_x_achse != 0
                       ? pixel(d.werte[i].x_punkt[j] / max_x_achse * diag_innen_breite) + abstand_zur_achse
                       : (i - 1) * schritt_x + abstand_zur_achse;
        };
        auto gp = [](int x, int y) { return QPointF(double(x / deltax), double(y / deltay)); };
        // The 15 discs of a point, drawn at (px, py) on canvas c.
        auto scheiben = [&](platform::Canvas &c, int px, int py) {
            ARGB farbe = tcolor_to_cardinal(dunkler(farben[j], 50));
            for (int dm = dicke + 14; dm >= dicke; --dm) {
                farbe = gdip_heller(farbe, 9);
                gdip_brush.color = farbe;
                const QRectF box(double((px - dm / 2) / deltax), double((py - dm / 2 - 1) / deltay),
                                 double(dm / deltax), double(dm / deltay));
                c.gp_fill_pie(farbe, box, 0, 360);
            }
        };
        // On a bitmap the point is drawn once per series into a picture with
        // the same pixel grid and copied: fifteen anti-aliased discs per row
        // are the slowest part of a large line chart.
        QImage punktbild;
        const int anker = (dicke + 14) / 2 + 2;
        if (d.farbig && dynamic_cast<platform::PainterCanvas *>(&cv) && deltax == 1 && deltay == 1 &&
            cv.gp_visible_clip_bounds().width() == cv.clip_rect().Width() && dicke >= 0) {
            punktbild = QImage(2 * anker + 1, 2 * anker + 2, QImage::Format_ARGB32_Premultiplied);
            punktbild.fill(Qt::transparent);
            platform::PainterCanvas bild(punktbild);
            scheiben(bild, anker, anker + 1);
        }
        auto punkt = [&](int i, int x, int y) {
            if (punktbild.isNull()) {
                scheiben(cv, start_x + x, start_y - y);
            } else {
                const int l = start_x + x - anker, o = start_y - y - anker - 1;
                cv.stretch_draw(TRect{l, o, l + punktbild.width(), o + punktbild.height()}, punktbild);
            }
            Typendef::balk_rect &b = balk[i][j];
            b.x1 = start_x + x - 8;
            b.y1 = start_y - y - 8;
            b.x2 = start_x + x + 8;
            b.y2 = start_y - y + 8;
            b.anzeige = (reihen > 1 ? d.legend[j] + QStringLiteral(": ") + marke::zeilenende : QString()) +
                        wert_text(d, d.werte[i].y_wert[j]) + QStringLiteral(" (") + zeilen_text(d, i) + u')';
        };

        QVector<ARGB> striche_farben;
        QVector<double> striche_breiten;
        for (int i = 1; i <= anz; ++i) {
            nachrichten_verarbeiten();
            const long double v = d.werte[i].y_wert[j];
            if (!hat_wert(v))
                continue;
            if (d.werte[i].transparent || i == anz || d.werte[i + 1].transparent)
                continue;
            const int x = px(i), y = hoehe(v);
            const int xn = px(i + 1);
            const bool naechster = hat_wert(wert(i + 1, j));
            const int yn = hoehe(wert(i + 1, j));

            if (!d.farbig) {
                if (naechster)
                    linie(start_x + x, start_y - y, start_x + xn, start_y - yn, static_cast<std::uint8_t>(j));
                continue;
            }

            const bool grau_ende = numerisch && d.letzte_grau;
            if (naechster) {
                const bool grau = grau_ende && !hat_wert(wert(i + 2, j));
                const ARGB startfarbe = tcolor_to_cardinal(dunkler(grau ? farben[9] : farben[j], 50));
                ARGB farbe = startfarbe;
                const QPointF a = gp(start_x + x, start_y - y), b = gp(start_x + xn, start_y - yn);
                striche_farben.clear();
                striche_breiten.clear();
                for (int w = dicke + 6; w >= dicke; --w) {
                    farbe = gdip_heller(farbe, 15);
                    striche_farben << farbe;
                    striche_breiten << double(w / deltay);
                }
                cv.gp_draw_lines_over(striche_farben, striche_breiten, a, b);
                gdip_pen.color = farbe;
                // The last segment fades out along its slope, in the dark grey it
                // starts from; a vertical one has no slope.
                if (grau && xn != x) {
                    const long double voll = dicke + 6;
                    for (int n = dicke + 6; n >= 1; --n) {
                        const long double L = (voll - n + 1) * xn / (voll * 100);
                        const QPointF e(double((start_x + xn + L) / deltax),
                                        double((start_y - yn - (yn - y) * L / (xn - x)) / deltay));
                        cv.gp_draw_line(startfarbe, double(n / deltay), b, e);
                    }
                }
            }
            if (!(grau_ende && i >= anz - 2 && !naechster))
                punkt(i, x, y);
            // The last point, or the one before a gap, is drawn from here.
            if (naechster && (i == anz - 1 || luecke(i + 2)) && !grau_ende)
                punkt(i + 1, xn, yn);
        }
    }
}

void Zeichnung::zeichne_datenreihen_quer(int start_x, int start_y, int ursprung_y, int schritt_x,
                                         int abstand_zur_achse, int diag_innen_breite, long double min_y_achse,
                                         long double diff_y_achse) {
    const diag_record &d = daten;
    const int reihen = std::max(d.n_reihen(), 1);
    for (int j = 1; j <= d.n_reihen(); ++j) {
        cv.brush.color = farben[j];
        cv.brush.style = fuellstile[j];
        const int balkhoch = ((6 * schritt_x) / 7) / reihen;
        const int nachoben = (balkhoch * reihen) / 2;
        for (int i = 1; i <= d.n_werte(); ++i) {
            nachrichten_verarbeiten();
            const long double v = d.werte[i].y_wert[j];
            if (!hat_wert(v))
                continue;
            const int x = (i - 1) * schritt_x + abstand_zur_achse;
            const int w = diff_y_achse == 0 ? 0 : pixel((v - min_y_achse) * diag_innen_breite / diff_y_achse);
            zeichne_rechteck(start_x, ursprung_y - x - nachoben + (j - 1) * balkhoch, start_x + w,
                             start_y - x - nachoben + j * balkhoch, true, false, j);
        }
    }
}

void Zeichnung::zeichne_hintergrundreihe(int start_x, int start_y, int ursprung_y, int schritt_x,
                                         int abstand_zur_achse, int diag_innen_hoehe, long double min_y_achse,
                                         long double diff_y_achse, long double log_min, long double log_diff) {
    const diag_record &d = daten;
    const Hoehe hoehe{d.logarith, diag_innen_hoehe, min_y_achse, diff_y_achse, log_min, log_diff};
    cv.brush.color = hg_y_farbe;
    cv.brush.style = BrushStyle::Solid;
    cv.pen.color = clBlack;
    for (int i = 1; i <= d.n_werte(); ++i) {
        nachrichten_verarbeiten();
        const long double v = d.hintergrund_y_werte[i];
        if (!hat_wert(v))
            continue;
        const int x = (i - 1) * schritt_x + abstand_zur_achse;
        const int xn = i * schritt_x + abstand_zur_achse;
        const int y = hoehe(v);
        const int links = start_x + x - schritt_x / 2 + 1, rechts = start_x + xn - schritt_x / 2 + 1;
        cv.pen.style = PenStyle::Clear;
        cv.polygon({{links, ursprung_y}, {links, start_y - y}, {rechts, start_y - y}, {rechts, ursprung_y}});
        cv.pen.style = PenStyle::Solid;
        cv.move_to(links, start_y - y);
        cv.line_to(rechts, start_y - y);
    }
}

}  // namespace zeichne
