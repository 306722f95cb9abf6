#include "chart/nachrichten.h"
#include "chart/zeichne.h"
#include "foundation/string_f.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zeichne {

using platform::clBlack;
using platform::clWhite;
using String_f::mk_beschrift;

namespace {

// A label row pushed up so that it stays more than one text height above
// the one before it (rows run upward).
int ueber_vorgaenger(int yv, int vorgaenger_yv, int hoehe) {
    return vorgaenger_yv - hoehe < yv ? vorgaenger_yv - hoehe - 1 : yv;
}

// The colour number of a segment; one outside the styles takes the first.
int segmentfarbe(std::uint8_t farbnr) { return farbnr >= 1 && farbnr <= 25 ? farbnr : 1; }

bool ist_schraffiert(BrushStyle s) { return s != BrushStyle::Solid && s != BrushStyle::Clear; }

}  // namespace

void Zeichnung::einbalken_diagramm() {
    int beschr_rechts_tick = 0, beschr_rechts_breite = 0, beschr_rechts_abstand_tick_text = 0;
    int beschr_klammer_breite = 0, beschr_klammer_abstand = 0, klammer_breite = 0;
    int klammer_abstand_zu_y_beschr = 0, klammer_gesamt_breite = 0;
    int einbalk_breite = 0;
    diag_record &d = daten;

    for (;;) {
        bestimme_min_max(min_wert, max_wert, x_max_wert);
        nachrichten_verarbeiten();
        bestimme_achsen_schrittweite(schritt_y, min_y_achse, max_y_achse, diff_y_achse, min_wert, max_wert);
        nachrichten_verarbeiten();
        bestimme_erl_rechteck(erl_zwischen, erl_text_breite, erl_text_hoehe, erl_x, erl_y, erl_rand_x, erl_rand_y,
                              erl_maxlaenge_vor_tab, erl_breiteste_zahl, erl_breiteste_zahl_mit_rest_der_zeile);
        diag_x = erl_x + erl_text_breite + 3 * erl_rand_x;
        if (erl_x == 0)
            diag_x += nutzrect.Left;

        nachkomma = achsen_nachkomma(schritt_y);

        nachrichten_verarbeiten();
        bestimme_beschr_breite(beschr_y_text_breite, beschr_y_tick_breite, beschr_y_abstand_text_tick_breite,
                               beschr_y_sicherheitsrand, ueberstand_hoechste_y_beschr, min_y_achse, max_y_achse,
                               nachkomma, d.suff);
        nachrichten_verarbeiten();
        beschr_y_gesamt_breite = d.einbalk_mit_y_achse ? beschr_y_text_breite + beschr_y_tick_breite +
                                                             beschr_y_sicherheitsrand +
                                                             beschr_y_abstand_text_tick_breite
                                                       : 0;

        nachrichten_verarbeiten();
        bestimme_beschr_rechts(beschr_rechts_tick, beschr_rechts_breite, beschr_rechts_abstand_tick_text);
        const int beschr_rechts_gesamt = beschr_rechts_tick + beschr_rechts_abstand_tick_text + beschr_rechts_breite;

        beschr_klammer_breite = beschr_klammer_abstand = klammer_breite = klammer_abstand_zu_y_beschr = 0;
        if (!d.prozent_verteilung || d.anz_gruppen > 0) {
            nachrichten_verarbeiten();
            bestimme_klammer_breite(beschr_klammer_breite, beschr_klammer_abstand, klammer_breite,
                                    klammer_abstand_zu_y_beschr, min_y_achse, max_y_achse, d.suff);
        }
        klammer_gesamt_breite =
            beschr_klammer_breite + beschr_klammer_abstand + klammer_breite + klammer_abstand_zu_y_beschr;

        einbalk_breite = (nutzrect.Right - nutzrect.Left) / 7;
        const int freiraum = (nutzrect.Right - klammer_gesamt_breite - beschr_y_gesamt_breite - einbalk_breite -
                              beschr_rechts_gesamt - diag_x) /
                             2;

        // Smaller fonts until it fits; a size of 0 would mean the default
        // size, so none goes below 1.
        const bool schrumpfen = freiraum < 0 && d.achsen_beschr_size > 3 && d.schriften_schrumpfen_erlaubt &&
                                d.legende_font_size > 1 && d.x_titel_font_size > 1 && d.allg_font_size > 1;
        if (schrumpfen) {
            --d.achsen_beschr_size;
            --d.legende_font_size;
            --d.x_titel_font_size;
            --d.allg_font_size;
            continue;
        }
        start_x = diag_x + freiraum + klammer_gesamt_breite + beschr_y_gesamt_breite;
        break;
    }

    nachrichten_verarbeiten();
    bestimme_titel(titel_hoehe, titel_breite, titel_x, titel_y, titel_x1, titel_y1, titel1_font_size, titel_x2,
                   titel_y2, titel2_font_size, gesamt_titel_hoehe, nutzrect.Right - diag_x, diag_x);

    int ueberstand_nach_unten = x_hoehe() / 2 + 2;

    int kommentar_x = 0, kommentar_y = 0, kommentar_text_hoehe = 0, kommentar_rand_oben_unten = 0;
    bestimme_kommentar(kommentar_x, kommentar_y, kommentar_text_hoehe, kommentar_rand_oben_unten, diag_x,
                       nutzrect.Right);
    const int kommentar_gesamt_hoehe = kommentar_text_hoehe + 2 * kommentar_rand_oben_unten;

    int diag_hoehe = nutzrect.Bottom - nutzrect.Top - gesamt_titel_hoehe - ueberstand_hoechste_y_beschr -
                     ueberstand_nach_unten - kommentar_gesamt_hoehe;

    // Below a negative part stands the sum display: at least four text
    // heights under the zero line.
    if (min_y_achse < 0 && diagr_typ != 998) {
        const int hoehe_negativ_y = -pixel(min_y_achse / diff_y_achse * diag_hoehe);
        const int hoehe_summen_darstellung = 4 * x_hoehe();
        if (hoehe_negativ_y < hoehe_summen_darstellung) {
            diag_hoehe += ueberstand_nach_unten;
            ueberstand_nach_unten = hoehe_summen_darstellung - hoehe_negativ_y + 2;
            diag_hoehe -= ueberstand_nach_unten;
        }
    }

    start_y = nutzrect.Bottom - ueberstand_nach_unten - kommentar_gesamt_hoehe;

    init_stile_farben_canvas();
    ursprung_y = start_y;
    if (min_y_achse < 0)
        ursprung_y += pixel(diag_hoehe * min_y_achse / diff_y_achse);

    nachrichten_verarbeiten();
    if (d.einbalk_mit_y_achse) {
        zeichne_y_beschrift_und_raster(start_x, start_y, beschr_y_text_breite, beschr_y_tick_breite,
                                       beschr_y_abstand_text_tick_breite, diag_hoehe, 0, nachkomma, min_wert,
                                       max_wert, min_y_achse, diff_y_achse, schritt_y, 0, 0, false, false, d.suff);
    }

    nachrichten_verarbeiten();
    cv.pen.color = clBlack;
    if (!d.prozent_verteilung || d.anz_gruppen > 0)
        zeichne_klammern(start_x, beschr_klammer_abstand, klammer_breite, klammer_abstand_zu_y_beschr,
                         klammer_gesamt_breite, beschr_y_gesamt_breite, diag_hoehe, max_wert, d.suff);

    nachrichten_verarbeiten();
    zeichne_zusammensetzung(diag_hoehe, einbalk_breite, beschr_rechts_tick, beschr_rechts_abstand_tick_text,
                            min_y_achse);

    if (!d.kommentar.isEmpty()) {
        cv.font.size = d.allg_font_size;
        cv.font.style = 0;
        cv.text_out(kommentar_x, kommentar_y, d.kommentar);
    }

    setze_hintergrund_etc();
    if (d.titel_darstellen) {
        nachrichten_verarbeiten();
        zeichne_haupt_titel(titel_x, titel_y, titel_breite, titel_hoehe, titel_x1, titel_y1, titel_x2, titel_y2,
                            titel1_font_size, titel2_font_size);
    }
    if (d.erlaeut) {
        nachrichten_verarbeiten();
        zeichne_erlaeut(erl_x, erl_y, erl_rand_x, erl_rand_y, erl_text_breite, erl_text_hoehe, erl_zwischen,
                        erl_maxlaenge_vor_tab, erl_breiteste_zahl, erl_breiteste_zahl_mit_rest_der_zeile);
    }
}

void Zeichnung::bestimme_beschr_rechts(int &beschr_rechts_tick, int &beschr_rechts_breite,
                                       int &beschr_rechts_abstand_tick_text) {
    beschr_rechts_tick = (5 * x_breite()) / 2;
    beschr_rechts_abstand_tick_text = x_breite() / 2;
    cv.font.size = daten.allg_font_size;
    beschr_rechts_breite = 0;
    for (int i = 1; i <= daten.n_werte(); ++i) {
        int b = cv.text_width(daten.werte[i].x_wert);
        if (daten.prozent_verteilung)
            b += cv.text_width(mk_beschrift(daten.werte[i].y_wert[1], 1, QStringLiteral("% ")));
        beschr_rechts_breite = std::max(beschr_rechts_breite, b);
    }
}

namespace {

// The sum of the first-series values of rows von .. bis; rows that do not
// exist count 0.
long double zeilensumme(const diag_record &d, int von, int bis) {
    long double s = 0;
    for (int i = std::max(von, 1); i <= std::min(bis, d.n_werte()); ++i)
        s += d.werte[i].y_wert[1];
    return s;
}

// The texts of the sum display under a negative part.
struct Summentexte {
    QString positiv, negativ, gesamt;
};

Summentexte summentexte(const diag_record &d, long double min_wert, const QString &suffix) {
    return {mk_beschrift(d.renten_betrag - min_wert, 2, suffix), mk_beschrift(min_wert, 2, suffix),
            mk_beschrift(d.renten_betrag, 2, suffix)};
}

QString gesamtbetrag(const diag_record &d, const QString &suffix) {
    return mk_beschrift(diagr_typ == 998 ? d.renten_betrag : zeilensumme(d, 1, d.n_werte()), 2, suffix);
}

}  // namespace

void Zeichnung::bestimme_klammer_breite(int &beschr_klammer_breite, int &beschr_klammer_abstand,
                                        int &klammer_breite, int &klammer_abstand_zu_y_beschr,
                                        long double min_y_achse, long double max_y_achse, const QString &suffix) {
    const diag_record &d = daten;
    beschr_klammer_breite = 0;
    if (d.anz_gruppen > 0 && d.prozent_verteilung) {
        cv.font.style |= platform::fsBold;
        for (int i = 1; i <= d.n_gruppen(); ++i)
            beschr_klammer_breite = std::max(beschr_klammer_breite, cv.text_width(d.gruppe[i].beschr));
        cv.font.style &= ~platform::fsBold;
    } else if (d.anz_gruppen > 0) {
        // Groups outside a percentage distribution draw no captions but the
        // sums: the band takes the widest of those.
        QStringList texte;
        if (min_y_achse < 0) {
            const Summentexte t = summentexte(d, min_wert, suffix);
            texte = {t.positiv, t.negativ, t.gesamt};
        } else {
            texte = {gesamtbetrag(d, suffix)};
        }
        for (const QString &t : texte)
            beschr_klammer_breite = std::max(beschr_klammer_breite, cv.text_width(t));
    } else {
        const QString oben = mk_beschrift(max_y_achse, 2, suffix);
        const QString unten = mk_beschrift(min_y_achse, 2, suffix);
        beschr_klammer_breite = cv.text_width(unten.size() > oben.size() ? unten : oben);
    }
    beschr_klammer_abstand = x_breite() / 2;
    klammer_abstand_zu_y_beschr = x_breite() / 2;
    klammer_breite = 2 * x_breite();
}

void Zeichnung::bestimme_kommentar(int &kommentar_x, int &kommentar_y, int &kommentar_text_hoehe,
                                   int &kommentar_rand_oben_unten, int links, int rechts) {
    if (daten.kommentar.isEmpty()) {
        kommentar_x = kommentar_y = kommentar_text_hoehe = kommentar_rand_oben_unten = 0;
        return;
    }
    cv.font.size = daten.allg_font_size;
    cv.font.style = 0;
    kommentar_text_hoehe = x_hoehe();
    kommentar_rand_oben_unten = x_hoehe() / 2;
    kommentar_x = links + (rechts - links) / 2 - cv.text_width(daten.kommentar) / 2;
    kommentar_y = nutzrect.Bottom - kommentar_rand_oben_unten - kommentar_text_hoehe;
}

void Zeichnung::klammer(bool textausgabe, int xpos, int beschr_klammer_abstand, int klammer_breite, int yo,
                        int yu, const QString &s) {
    const int ym = yo + (yu - yo) / 2;
    if (textausgabe)
        cv.text_out(xpos, ym - x_hoehe() / 2, s);
    const int b = klammer_breite / 3;
    const int xk = xpos + cv.text_width(s) + beschr_klammer_abstand;

    if (4 * b > yu - yo) {
        if (textausgabe) {
            cv.polyline({{xk + 3 * b - 1, yu}, {xk, ym}, {xk + 3 * b, yo}});
        } else {
            cv.move_to(xk + 3 * b - 1, ym);
            cv.line_to(xk, ym);
        }
        return;
    }
    cv.polyline({{xk + 3 * b - 1, yo},
                 {xk + 2 * b, yo},
                 {xk + (4 * b) / 3, yo + b / 3},
                 {xk + b, yo + b},
                 {xk + b, ym - b},
                 {xk + (2 * b) / 3, ym - b / 3},
                 {xk, ym},
                 {xk + (2 * b) / 3, ym + b / 3},
                 {xk + b, ym + b},
                 {xk + b, yu - b},
                 {xk + (4 * b) / 3, yu - b / 3},
                 {xk + 2 * b, yu},
                 {xk + 3 * b, yu}});
}

namespace {

struct GruppenBeschr {
    int xt = 0, xk = 0, xh = 0, ykm = 0, yv = 0;
};

}  // namespace

void Zeichnung::zeichne_klammern(int start_x, int beschr_klammer_abstand, int klammer_breite,
                                 int klammer_abstand_zu_y_beschr, int klammer_gesamt_breite,
                                 int beschr_y_gesamt_breite, int diag_hoehe, long double max_wert,
                                 const QString &suffix) {
    const diag_record &d = daten;
    const int k = start_x - beschr_y_gesamt_breite - beschr_klammer_abstand - klammer_breite -
                  klammer_abstand_zu_y_beschr;
    auto zeile = [&](int basis, long double wert) { return basis - pixel(diag_hoehe * wert / diff_y_achse); };
    auto rechtsbuendig = [&](bool text, int yo, int yu, const QString &s) {
        klammer(text, k - cv.text_width(s), beschr_klammer_abstand, klammer_breite, yo, yu, s);
    };

    if (d.prozent_verteilung && d.anz_gruppen > 0) {
        cv.brush.color = d.hintergrund;
        cv.font.style |= platform::fsBold;
        std::vector<GruppenBeschr> verschieb_gruppen_beschr;
        for (int i = 1; i <= d.n_gruppen(); ++i) {
            const Typendef::diag_gruppe &g = d.gruppe[i];
            long double y_von = g.yvon, y_bis = g.ybis;
            if (g.von != -1) {
                y_von = zeilensumme(d, 1, g.von - 1);
                y_bis = y_von + zeilensumme(d, g.von, g.bis);
            }
            const int ob = zeile(ursprung_y, y_bis);
            const int un = zeile(ursprung_y, y_von) - 1;
            const int breite = cv.text_width(g.beschr);
            klammer(false, k - breite, beschr_klammer_abstand, klammer_breite, ob, un, g.beschr);
            GruppenBeschr e;
            e.xt = k - breite;
            e.xk = k + beschr_klammer_abstand + klammer_breite;
            e.ykm = ob + (un - ob) / 2;
            e.yv = e.ykm;
            if (!verschieb_gruppen_beschr.empty())
                e.yv = ueber_vorgaenger(e.yv, verschieb_gruppen_beschr.back().yv, x_hoehe());
            verschieb_gruppen_beschr.push_back(e);
        }
        for (int i = 1; i <= d.n_gruppen(); ++i) {
            const GruppenBeschr &e = verschieb_gruppen_beschr[i - 1];
            const QString &beschr = d.gruppe[i].beschr;
            cv.text_out(e.xt, e.yv - x_hoehe() / 2, beschr);
            if (e.yv != e.ykm) {
                cv.move_to(e.xk - klammer_breite + 1, e.ykm);
                cv.line_to(e.xt + cv.text_width(beschr) - 2 * (cv.text_width(QStringLiteral(" ")) / 3), e.yv);
            }
        }
        cv.font.style &= ~platform::fsBold;
        return;
    }

    if (min_y_achse < 0) {
        const Summentexte t = summentexte(d, min_wert, suffix);
        rechtsbuendig(true, zeile(ursprung_y, max_wert), ursprung_y, t.positiv);
        const int unten = zeile(ursprung_y, min_wert);
        rechtsbuendig(true, ursprung_y, unten, t.negativ);

        const int g = std::max(cv.text_width(t.negativ), cv.text_width(t.gesamt)) + 1;
        auto strich = [&](int p) {
            cv.move_to(k - g, p);
            cv.line_to(k, p);
        };
        int p = ursprung_y + (unten - ursprung_y) / 2 + x_hoehe();
        strich(p);
        p += x_hoehe() / 2;
        cv.text_out(k - cv.text_width(t.gesamt), p, t.gesamt);
        p += (3 * x_hoehe()) / 2;
        strich(p);
        p += x_hoehe() / 5;
        strich(p);
        return;
    }

    rechtsbuendig(true, zeile(start_y, max_wert), start_y, gesamtbetrag(d, suffix));
}

namespace {

struct SegmentBeschr {
    int ym = 0, yv = 0;
};

}  // namespace

void Zeichnung::zeichne_zusammensetzung(int diag_hoehe, int einbalk_breite, int beschr_rechts_tick,
                                        int beschr_rechts_abstand_tick_text, long double min_y_achse) {
    const diag_record &d = daten;
    if (d.prozent_verteilung)
        cv.font.size = d.allg_font_size;

    long double y_boden = 0;
    if (min_y_achse < 0) {
        y_boden = -min_y_achse;
        for (int i = 1; i <= d.n_werte(); ++i)
            if (d.werte[i].y_wert[1] < 0)
                y_boden += d.werte[i].y_wert[1];
    }
    long double y_decke = y_boden;
    const TColor rahmen = d.hintergrund == 0 ? clWhite : clBlack;

    std::vector<SegmentBeschr> verschieb;
    for (int i = 1; i <= d.n_werte(); ++i) {
        const int f = segmentfarbe(d.werte[i].farbnr);
        cv.pen.width = d.achsen_und_raster_dicke;
        cv.pen.color = rahmen;
        cv.brush.color = farben[f];
        cv.brush.style = fuellstile[f];
        y_decke += std::abs(d.werte[i].y_wert[1]);
        const int y_unten = pixel(diag_hoehe * y_boden / diff_y_achse);
        const int y_oben = pixel(diag_hoehe * y_decke / diff_y_achse);
        y_boden = y_decke;
        if (ist_schraffiert(cv.brush.style))
            rechteck(start_x, start_y - y_unten, start_x + einbalk_breite, start_y - y_oben);
        else
            zeichne_rechteck(start_x, start_y - y_unten, start_x + einbalk_breite, start_y - y_oben, true, true, f);
        cv.pen.color = rahmen;
        cv.pen.style = PenStyle::Solid;

        SegmentBeschr e;
        e.ym = start_y - (y_unten + y_oben) / 2;
        e.yv = e.ym;
        if (!verschieb.empty())
            e.yv = ueber_vorgaenger(e.yv, verschieb.back().yv, x_hoehe());
        verschieb.push_back(e);
    }

    // Labels pushed above the column come down again: the top one one text
    // height under the top edge, the others only as far as they must.
    const int oben = start_y - diag_hoehe;
    if (!verschieb.empty() && verschieb.back().yv < oben) {
        int j = x_hoehe() + (oben - verschieb.back().yv);
        for (int i = static_cast<int>(verschieb.size()) - 1; i >= 0; --i) {
            verschieb[i].yv += j;
            if (i > 0)
                j = std::max(0, x_hoehe() + verschieb[i].yv - verschieb[i - 1].yv);
        }
    }

    const int x_text = start_x + einbalk_breite + beschr_rechts_tick + beschr_rechts_abstand_tick_text;
    for (int i = 1; i <= d.n_werte(); ++i) {
        const SegmentBeschr &e = verschieb[i - 1];
        cv.move_to(start_x + einbalk_breite, e.ym);
        cv.line_to(start_x + einbalk_breite + beschr_rechts_tick, e.yv);
        cv.brush.color = d.hintergrund;
        const int y = e.yv - x_hoehe() / 2;
        if (d.prozent_verteilung) {
            cv.font.size = d.allg_font_size;
            const QString anteil = mk_beschrift(d.werte[i].y_wert[1], 1, QStringLiteral("% "));
            cv.text_out(x_text, y, anteil);
            cv.text_out(x_text + cv.text_width(anteil), y, d.werte[i].x_wert);
        } else {
            cv.text_out(x_text, y, d.werte[i].x_wert);
        }
    }
}

}  // namespace zeichne
