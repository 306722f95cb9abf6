#include "chart/zeichne.h"

#include <algorithm>

namespace zeichne {

using platform::clBlack;
using platform::clWhite;

namespace {

bool ist_ziffer(QChar c) { return c >= u'0' && c <= u'9'; }

bool zeilen_oder_absatzende(QChar c) { return c == marke::zeilenende || c == marke::absatz; }

// The run of digits right after position p.
QString ziffern_ab(const QString &s, qsizetype p) {
    qsizetype e = p;
    while (e < s.size() && ist_ziffer(s[e]))
        ++e;
    return s.mid(p, e - p);
}

// The rest of the line after position p, up to the next line or paragraph end.
QString zeilenrest_ab(const QString &s, qsizetype p) {
    qsizetype e = p;
    while (e < s.size() && !zeilen_oder_absatzende(s[e]))
        ++e;
    return s.mid(p, e - p);
}

// The character a line is continued with: a non-breaking space shows as a space.
QChar sichtbar(QChar ch) { return ch == marke::festes_leerzeichen ? QChar(u' ') : ch; }

// Height of the text laid out at the given width: the line breaks of the
// drawing, without the column marks.
int text_hoehe_bei(platform::Canvas &cv, const QString &etext, int breite, int x_hoehe, int zwischen) {
    QString s;
    qsizetype letzt_space = 0, letzt_silbe = 0;
    int hoehe = 0;
    for (const QChar ch : etext) {
        if ((ch == u' ' && s.isEmpty()) || ch == marke::zahlenspalte || ch == marke::rest_rechts)
            continue;
        if (ch == marke::trennstelle) {
            if (cv.text_width(s + u'-') <= breite)
                letzt_silbe = s.size();
            continue;
        }
        if (zeilen_oder_absatzende(ch) || cv.text_width(s + ch) > breite) {
            if (ch == u' ' || ch == marke::zeilenende) {
                s.clear();
            } else if (ch == marke::absatz) {
                s.clear();
                hoehe += 2 * zwischen + 1;
            } else {
                s = s.mid(letzt_silbe > letzt_space ? letzt_silbe : letzt_space) + sichtbar(ch);
            }
            letzt_space = letzt_silbe = 0;
            hoehe += x_hoehe;
        } else {
            s += sichtbar(ch);
        }
        if (ch == u' ')
            letzt_space = s.size();
    }
    if (!s.isEmpty())
        hoehe += x_hoehe;
    return hoehe;
}

}  // namespace

void Zeichnung::bestimme_erl_rechteck(int &erl_zwischen, int &erl_text_breite, int &erl_text_hoehe, int &erl_x,
                                      int &erl_y, int &erl_rand_x, int &erl_rand_y, int &erl_maxlaenge_vor_tab,
                                      int &erl_breiteste_zahl, int &erl_breiteste_zahl_mit_rest_der_zeile) {
    const QString &etext = daten.etext;
    if (!daten.erlaeut || etext.isEmpty()) {
        erl_text_breite = erl_x = erl_y = erl_rand_x = erl_rand_y = erl_zwischen = erl_text_hoehe = 0;
        return;
    }

    cv.font.size = daten.allg_font_size;
    cv.font.style = 0;
    const int xb = cv.text_width(QStringLiteral("X"));
    const int xh = cv.text_height(QStringLiteral("X"));
    erl_text_breite = daten.vorgabe_erl_text_breite;
    erl_rand_x = xb / 2 + 1;
    erl_rand_y = xh / 2 + 1;
    erl_zwischen = xh / 4;
    erl_maxlaenge_vor_tab = erl_breiteste_zahl = erl_breiteste_zahl_mit_rest_der_zeile = 0;

    // Columns: the widest line start before a mark, the widest digits and
    // the widest rest after it.
    qsizetype zeilenanfang = 0;
    for (qsizetype p = 0; p < etext.size(); ++p) {
        const QChar ch = etext[p];
        if (zeilen_oder_absatzende(ch)) {
            zeilenanfang = p + 1;
            continue;
        }
        if (ch != marke::zahlenspalte && ch != marke::rest_rechts)
            continue;
        erl_maxlaenge_vor_tab =
            std::max(erl_maxlaenge_vor_tab, cv.text_width(etext.mid(zeilenanfang, p - zeilenanfang) + u' '));
        erl_breiteste_zahl_mit_rest_der_zeile =
            std::max(erl_breiteste_zahl_mit_rest_der_zeile, cv.text_width(zeilenrest_ab(etext, p + 1)));
        if (ch == marke::zahlenspalte)
            erl_breiteste_zahl = std::max(erl_breiteste_zahl, cv.text_width(ziffern_ab(etext, p + 1)));
    }
    if (erl_maxlaenge_vor_tab + erl_breiteste_zahl_mit_rest_der_zeile > erl_text_breite)
        erl_text_breite = erl_maxlaenge_vor_tab + erl_breiteste_zahl_mit_rest_der_zeile;

    // Every word must fit on a line, with some room to spare.
    QString wort;
    auto wort_fertig = [&] {
        const int w = cv.text_width(wort);
        if (w > erl_text_breite)
            erl_text_breite = w + cv.text_width(QStringLiteral("XXXXX"));
        wort.clear();
    };
    for (const QChar ch : etext) {
        if ((ch == u' ' && wort.isEmpty()) || ch == marke::zahlenspalte || ch == marke::rest_rechts)
            continue;
        if (ch == u' ' || ch == marke::trennstelle || zeilen_oder_absatzende(ch))
            wort_fertig();
        else
            wort += sichtbar(ch);
    }
    wort_fertig();

    erl_text_hoehe = text_hoehe_bei(cv, etext, erl_text_breite, xh, erl_zwischen);
    // Too high for the chart: widen in steps of one X-width to the first step
    // at which it fits. The step is found by halving, as a search step by
    // step lays the whole text out again for every step. Where it cannot
    // fit within the chart's usable width, the box widens only as far as that
    // width, and no further than a wider box still saves a line.
    const int platz = nutzrect.Bottom - nutzrect.Top;
    if (erl_text_hoehe + 4 * erl_rand_y > platz) {
        const int schritt = std::max(xb, 1);
        const int start = erl_text_breite;
        const int nutzbar = nutzrect.Right - nutzrect.Left - 3 * erl_rand_x;
        int n_max = nutzbar > start ? (nutzbar - start) / schritt : 0;
        auto hoehe = [&](int n) { return text_hoehe_bei(cv, etext, start + n * schritt, xh, erl_zwischen); };
        const int hoehe_max = hoehe(n_max);
        const bool passt = hoehe_max + 4 * erl_rand_y <= platz;
        auto genug = [&](int h) { return passt ? h + 4 * erl_rand_y <= platz : h <= hoehe_max; };
        // The smallest step n in 1 .. n_max that is enough (n_max is; 0 is
        // not, else nothing is widened).
        if (!passt && erl_text_hoehe <= hoehe_max)
            n_max = 0;
        int unten = 0, oben = n_max;
        int hoehe_oben = hoehe_max;
        while (oben - unten > 1) {
            const int mitte = unten + (oben - unten) / 2;
            const int h = hoehe(mitte);
            if (genug(h)) {
                oben = mitte;
                hoehe_oben = h;
            } else {
                unten = mitte;
            }
        }
        if (n_max > 0) {
            erl_text_breite = start + oben * schritt;
            erl_text_hoehe = hoehe_oben;
        }
    }

    erl_x = nutzrect.Left + erl_rand_x;
    erl_y = (nutzrect.Bottom - nutzrect.Top) / 2 + nutzrect.Top - erl_text_hoehe / 2 - 2 * erl_rand_y;
}

void Zeichnung::zeichne_erlaeut(int erl_x, int erl_y, int erl_rand_x, int erl_rand_y, int erl_text_breite,
                                int erl_text_hoehe, int erl_zwischen, int erl_maxlaenge_vor_tab,
                                int erl_breiteste_zahl, int erl_breiteste_zahl_mit_rest_der_zeile) {
    const QString &etext = daten.etext;
    if (etext.isEmpty())
        return;

    cv.font.size = daten.allg_font_size;
    cv.font.style = 0;
    cv.font.color = clBlack;
    cv.brush.color = clWhite;
    cv.brush.style = BrushStyle::Solid;
    cv.pen.style = PenStyle::Solid;
    cv.pen.width = daten.achsen_und_raster_dicke;
    cv.pen.color = daten.hintergrund == 0 ? clWhite : clBlack;
    cv.rectangle(erl_x, erl_y, erl_x + 2 * erl_rand_x + erl_text_breite, erl_y + 2 * erl_rand_y + erl_text_hoehe);

    const int xh = cv.text_height(QStringLiteral("X"));
    const int x0 = erl_x + erl_rand_x;
    const int rechts = erl_x + erl_text_breite + 2 * erl_rand_x - 1;
    int j = erl_y + erl_rand_y;
    QString s;
    qsizetype letzt_space = 0, letzt_silbe = 0;
    int tab_x = 0;
    bool lin = false;

    auto schreibe = [this](int x, int y, const QString &t) {
        if (!t.isEmpty())
            cv.text_out(x, y, t);
    };
    auto trennlinie = [&](int y) {
        const int periode = daten.raster_laenge;
        for (int x = erl_x; x <= rechts; ++x) {
            if (periode == 0) {
                if (x % 3 == 0)
                    cv.set_pixel(x, y, clBlack);
            } else if (x % periode == 0) {
                cv.move_to(x, y);
                cv.line_to(std::min(x + daten.raster_strich_laenge, rechts), y);
            }
        }
    };

    for (qsizetype p = 0; p < etext.size(); ++p) {
        const QChar ch = etext[p];
        if (ch == u' ' && s.isEmpty())
            continue;
        if (ch == marke::trennstelle) {
            if (cv.text_width(s + u'-') <= erl_text_breite)
                letzt_silbe = s.size();
            continue;
        }
        if (zeilen_oder_absatzende(ch) || cv.text_width(s + ch) > erl_text_breite) {
            if (ch == u' ' || zeilen_oder_absatzende(ch)) {
                schreibe(x0 + tab_x, j, s);
                tab_x = 0;
                s.clear();
                if (ch == marke::absatz)
                    lin = true;
            } else if (letzt_silbe > letzt_space) {
                QString t = s.left(letzt_silbe);
                if (t.endsWith(u'-'))
                    t.chop(1);
                schreibe(x0, j, t.endsWith(u'/') ? t : t + u'-');
                s = s.mid(letzt_silbe) + sichtbar(ch);
            } else {
                schreibe(x0, j, s.left(std::max<qsizetype>(letzt_space - 1, 0)));
                s = s.mid(letzt_space) + sichtbar(ch);
            }
            letzt_space = letzt_silbe = 0;
            j += xh;
            if (lin) {
                trennlinie(j + erl_zwischen + 1);
                j += 2 * erl_zwischen + 1;
                lin = false;
            }
        } else if (ch == marke::zahlenspalte) {
            schreibe(x0, j, s);
            s.clear();
            tab_x = erl_maxlaenge_vor_tab + erl_breiteste_zahl - cv.text_width(ziffern_ab(etext, p + 1));
        } else if (ch == marke::rest_rechts) {
            schreibe(x0, j, s);
            s.clear();
            tab_x = erl_maxlaenge_vor_tab + erl_breiteste_zahl_mit_rest_der_zeile -
                    cv.text_width(zeilenrest_ab(etext, p + 1));
        } else {
            s += sichtbar(ch);
        }
        if (ch == u' ')
            letzt_space = s.size();
    }
    schreibe(x0 + tab_x, j, s);
}

}  // namespace zeichne
