#include "chart/zeichne.h"
#include "foundation/string_f.h"

#include <QStringList>

namespace zeichne {

using Typendef::fehlwert;

namespace {

long double ganz(long double x) { return std::truncl(x); }
long double bruch(long double x) { return x - std::truncl(x); }

// Brings s into 1 ... 10, f keeping the factor applied; s must be positive.
void normalisieren(long double &s, long double &f) {
    while (s > 10) {
        f = f / 10;
        s = s / 10;
    }
    while (s < 1) {
        f = f * 10;
        s = s * 10;
    }
}

long double schoene_stufe(long double s) {
    if (s > 7.5L)
        return 10;
    if (s > 3)
        return 5;
    if (s > 1.5L)
        return 2;
    return 1;
}

// The nice step of a range divided into about `teiler` steps. A divisor
// below 1 counts as 1: halving it may reach 0, and the step must exist.
long double schritt_fuer(long double diff, std::int32_t teiler) {
    long double f = 1;
    long double s = diff / std::max<std::int32_t>(teiler, 1);
    normalisieren(s, f);
    s = schoene_stufe(s);
    return s / f;
}

bool ist_einbalken(const diag_record &d) { return d.art == diag_typ::einbalken; }

}  // namespace

void Zeichnung::bestimme_min_max(long double &min_wert, long double &max_wert, long double &x_max_wert) {
    const diag_record &d = daten;
    min_wert = 9999999;
    max_wert = d.max_vorgabe;
    x_max_wert = 0;

    if (ist_einbalken(d)) {
        if (d.prozent_verteilung && d.vorgabe_100prozent == 0) {
            min_wert = 0;
            max_wert = 100;
            return;
        }
        long double negativ = 0, positiv = 0;
        for (int i = 1; i <= d.n_werte(); ++i) {
            const long double y = d.werte[i].y_wert[1];
            if (y < 0)
                negativ += y;
            else
                positiv += y;
        }
        min_wert = negativ;
        max_wert = positiv;
        if (d.prozent_verteilung && max_wert < 100)
            max_wert = 100;
        return;
    }

    for (int i = 1; i <= d.n_werte(); ++i) {
        const Typendef::diag_zeile &z = d.werte[i];
        if (d.stapeln) {
            long double summe = 0;
            bool erster = true;
            for (int n = 1; n <= d.n_reihen(); ++n) {
                const long double y = z.y_wert[n];
                if (y == fehlwert || d.reihe_nur_exportieren[n])
                    continue;
                summe += y;
                if (erster && y < min_wert)
                    min_wert = y;
                erster = false;
            }
            if (summe > max_wert)
                max_wert = summe;
        } else if (!z.transparent) {
            const bool xy = z.x_wert == QStringView(marke::xy);
            for (int n = 1; n <= d.n_reihen(); ++n) {
                const long double y = z.y_wert[n];
                if (y < min_wert && y > fehlwert)
                    min_wert = y;
                if (y > max_wert)
                    max_wert = y;
                if (xy && z.x_punkt[n] > x_max_wert)
                    x_max_wert = z.x_punkt[n];
            }
        }
        if (d.hintergrund_y_zeigen && d.hintergrund_y_werte[i] > max_wert)
            max_wert = d.hintergrund_y_werte[i];
    }

    if (max_wert <= 0)
        max_wert = 1;
    if (d.stapeln) {
        if (d.ab0) {
            min_wert = 0;
        } else {
            min_wert = min_wert * 0.95L;
            if (min_wert < 10)
                min_wert = 0;
        }
    }
}

void Zeichnung::bestimme_achsen_schrittweite(long double &schritt_y, long double &min_y_achse,
                                             long double &max_y_achse, long double &diff_y_achse,
                                             long double min_wert, long double max_wert) {
    const diag_record &d = daten;
    if (d.prozent_verteilung && (d.vorgabe_100prozent == 0 || (max_wert <= 100.01L && min_wert == 0))) {
        min_y_achse = 0;
        max_y_achse = 100;
        schritt_y = 10;
        diff_y_achse = max_y_achse - min_y_achse;
        return;
    }

    // A chart without any usable value keeps its starting range 9999999 ... 1;
    // it is scaled as the range 0 ... 1.
    if (min_wert > max_wert)
        min_wert = 0;

    long double diff;
    if (d.logarith) {
        diff = max_wert - min_wert;
        if (diff == 0)
            diff = min_wert / 100;
    } else {
        diff = d.ab0 ? max_wert : max_wert - min_wert;
        if (diff == 0)
            diff = 1;
    }
    if (!(diff > 0))
        diff = 1;

    schritt_y = schritt_fuer(diff, d.y_teiler);

    long double q = min_wert / schritt_y;
    min_y_achse = ganz(q) * schritt_y;
    if (min_wert < 0 && bruch(q) != 0)
        min_y_achse = min_y_achse - schritt_y;

    if (d.logarith && min_y_achse <= 0) {
        if (min_wert > schritt_y) {
            min_y_achse = schritt_y;
        } else if (min_wert > 0) {
            long double s = min_wert, f = 1;
            normalisieren(s, f);
            if (s > 7.5L)
                s = 7.5L;
            else if (s > 5)
                s = 5;
            else if (s > 2)
                s = 2;
            else
                s = 1;
            schritt_y = s / f;
            min_y_achse = schritt_y;
        } else {
            // Values at or below 0 have no logarithm: the axis starts one
            // step above 0.
            min_y_achse = schritt_y;
        }
    }

    q = max_wert / schritt_y;
    if (d.logarith) {
        max_y_achse = (bruch(q) < 0.0001L ? ganz(q + 3) : ganz(q + 2)) * schritt_y;
    } else {
        max_y_achse = (bruch(q) < 0.0001L ? ganz(q + 2) : ganz(q + 1)) * schritt_y;
        if (d.ab0)
            min_y_achse = 0;
    }
    diff_y_achse = max_y_achse - min_y_achse;
}

void Zeichnung::bestimme_x_achsen_schrittweite(long double &schritt_x_punkt, long double &max_x_achse,
                                               long double x_max_wert) {
    long double diff = x_max_wert;
    if (diff == 0)
        diff = 1;
    if (!(diff > 0))
        diff = 1;
    schritt_x_punkt = schritt_fuer(diff, daten.y_teiler);
    const long double q = x_max_wert / schritt_x_punkt;
    max_x_achse = (bruch(q) < 0.0001L ? ganz(q + 2) : ganz(q + 1)) * schritt_x_punkt;
    diff_y_achse = max_y_achse - min_y_achse;
}

int Zeichnung::bestimme_genutzte_nachkomma(long double r) {
    QString s = String_f::fixed(r, 15, 4);
    int n = 4;
    while (s.endsWith(QLatin1Char('0'))) {
        s.chop(1);
        --n;
    }
    return n;
}

int Zeichnung::achsen_nachkomma(long double schritt_y) {
    const int n = bestimme_genutzte_nachkomma(schritt_y);
    // Money labels never show a single decimal.
    return n == 1 && String_f::trim(daten.suff) == QStringLiteral("€") ? 2 : n;
}

void Zeichnung::bestimme_beschr_breite(int &beschr_y_text, int &beschr_y_tick, int &beschr_y_abstand_text_tick,
                                       int &beschr_y_sicherheitsrand, int &ueberstand_hoechste_y_beschr,
                                       long double min_y_achse, long double max_y_achse, int nachkomma,
                                       const QString &suffix) {
    cv.font.size = daten.achsen_beschr_size;
    beschr_y_sicherheitsrand = x_breite() / 4;
    beschr_y_text = std::max(cv.text_width(String_f::mk_beschrift(max_y_achse, nachkomma, suffix)),
                             cv.text_width(String_f::mk_beschrift(min_y_achse, nachkomma, suffix)));
    beschr_y_tick = x_breite();
    beschr_y_abstand_text_tick = x_breite() / 2;
    ueberstand_hoechste_y_beschr = x_hoehe() / 2;
    cv.font.size = daten.allg_font_size;
}

void Zeichnung::bestimme_quer_beschr_breite(int &beschr_x_text, int &beschr_x_tick,
                                            int &beschr_x_abstand_text_tick, int &beschr_x_sicherheitsrand) {
    beschr_x_sicherheitsrand = x_breite() / 4;
    beschr_x_text = 0;
    for (int i = 1; i <= daten.n_werte(); ++i)
        for (const QString &stueck : daten.werte[i].x_wert.split(marke::zeilenende))
            beschr_x_text = std::max(beschr_x_text, cv.text_width(stueck));
    beschr_x_tick = x_breite();
    beschr_x_abstand_text_tick = x_breite() / 2;
}

void Zeichnung::bestimme_beschr_hoehe(int &beschr_x_text_hoehe, int &beschr_x_zeilen, int &beschr_x_tick_hoehe,
                                      int &beschr_x_abstand_text_tick_hoehe, long double x_max_wert) {
    beschr_x_text_hoehe = x_hoehe();
    beschr_x_zeilen = x_max_wert > 0 ? 2 : 1;
    for (int i = 1; i <= daten.n_werte(); ++i) {
        const int zeilen = beschriftungszeilen(daten.werte[i].x_wert) + (daten.werte[i].vorverlegt ? 1 : 0);
        beschr_x_zeilen = std::max(beschr_x_zeilen, zeilen);
    }
    beschr_x_tick_hoehe = x_hoehe() / 2;
    beschr_x_abstand_text_tick_hoehe = x_hoehe() / 5;
}

void Zeichnung::bestimme_beschr_hoehe_quer(int &beschr_y_text_hoehe, int &beschr_zeilen,
                                           int &beschr_y_tick_hoehe, int &beschr_y_abstand_text_tick_hoehe) {
    beschr_y_text_hoehe = x_hoehe();
    beschr_zeilen = 1;
    for (int i = 1; i <= daten.n_werte(); ++i)
        beschr_zeilen = std::max(beschr_zeilen, beschriftungszeilen(daten.werte[i].x_wert));
    beschr_y_tick_hoehe = x_hoehe() / 2;
    beschr_y_abstand_text_tick_hoehe = x_hoehe() / 5;
}

void Zeichnung::bestimme_legende(int &hoehe_legende, int &breite_legende, int &legende_y_rand,
                                 int &legende_zeilen_hoehe, int &legende_breitester, int &anz_vert,
                                 int &anz_horiz, int maximal_breite) {
    const diag_record &d = daten;
    if (d.anz_legend == 0) {
        legende_y_rand = legende_zeilen_hoehe = hoehe_legende = breite_legende = anz_vert = anz_horiz = 0;
        return;
    }
    cv.font.size = d.legende_font_size;
    cv.font.style = 0;
    const int x = x_breite();
    legende_y_rand = x_hoehe() / 2;
    legende_zeilen_hoehe = x_hoehe();
    legende_breitester = cv.text_width(d.legend[1]);
    int anzahl = d.anz_legend_effektiv;
    for (int k = 1; k <= d.n_legend(); ++k) {
        if (!d.zeig_legend_eintr[k])
            continue;
        QString text = d.legend[k];
        const bool hintergrund_eintrag = text.startsWith(marke::hintergrund);
        if (text.startsWith(marke::senkrechte) || hintergrund_eintrag)
            text.remove(0, 1);
        if (hintergrund_eintrag && d.art == diag_typ::linien)
            --anzahl;
        legende_breitester = std::max(legende_breitester, cv.text_width(text));
    }
    const int zelle = legende_breitester + 7 * x;
    anz_horiz = std::min(maximal_breite / zelle, anzahl);
    if (anz_horiz == 0)
        anz_horiz = 1;
    anz_vert = anzahl / anz_horiz + (anzahl % anz_horiz != 0 ? 1 : 0);
    hoehe_legende = anz_vert * legende_zeilen_hoehe + 2 * legende_y_rand;
    breite_legende = zelle * anz_horiz;
}

void Zeichnung::bestimme_titel(int &titel_hoehe, int &titel_breite, int &titel_x, int &titel_y, int &titel_x1,
                               int &titel_y1, int &titel1_font_size, int &titel_x2, int &titel_y2,
                               int &titel2_font_size, int &gesamt_titel_hoehe, int maximal_breite,
                               int offset_x) {
    const diag_record &d = daten;
    gesamt_titel_hoehe = 0;
    if (!d.titel_darstellen)
        return;

    cv.font.size = d.allg_font_size;
    cv.font.style = 0;
    const int titel_y_rand = x_hoehe() / 2;

    cv.font.size = d.allg_font_size + 3;
    cv.font.style = platform::fsBold;
    while (cv.text_width(d.titel1) + 2 * x_breite() > maximal_breite && cv.font.size > 3)
        cv.font.size = cv.font.size - 1;
    titel1_font_size = cv.font.size;
    const int x = x_breite(), h = x_hoehe();

    titel_hoehe = 2 * titel_y_rand + h;
    const int br1 = cv.text_width(d.titel1);
    titel_breite = br1;
    int br2 = 0;

    titel2_font_size = std::min(d.allg_font_size + 1, titel1_font_size);
    cv.font.size = titel2_font_size;
    cv.font.style = 0;
    if (!d.titel2.isEmpty()) {
        br2 = cv.text_width(d.titel2);
        titel_breite = std::max(br1, br2);
        titel_hoehe += x_hoehe();
    }
    titel_breite += 2 * x;

    const int m = maximal_breite / 2 + offset_x;
    titel_x = m - titel_breite / 2;
    titel_y = nutzrect.Top + 1;
    titel_x1 = m - br1 / 2;
    titel_y1 = titel_y + titel_y_rand;
    titel_x2 = m - br2 / 2;
    titel_y2 = titel_y1 + h;
    gesamt_titel_hoehe = titel_hoehe + 1 + titel_y_rand;
}

void Zeichnung::bestimme_titel_x(int &titel_x_gesamt_hoehe, int &titel_x_breite) {
    if (daten.x_titel.isEmpty()) {
        titel_x_gesamt_hoehe = 0;
        titel_x_breite = 0;
        return;
    }
    cv.font.size = daten.x_titel_font_size;
    titel_x_gesamt_hoehe = x_hoehe();
    titel_x_breite = cv.text_width(daten.x_titel);
}

namespace {

void freiraum(int anz_werte, int &schritt_x, int &frei, int &abstand_zur_achse, int innen) {
    frei = 0;
    const int spanne = innen - 2 * abstand_zur_achse;
    if (anz_werte <= 1) {
        schritt_x = 1;
    } else {
        const int luecken = anz_werte - 1;
        schritt_x = spanne / luecken;
        frei = spanne - schritt_x * luecken;
        while (schritt_x / 2 > abstand_zur_achse) {
            if (frei > 0)
                abstand_zur_achse += frei / 2;
            frei = innen - 2 * abstand_zur_achse - schritt_x * luecken;
            if (schritt_x / 2 > abstand_zur_achse) {
                --schritt_x;
                frei = innen - 2 * abstand_zur_achse - schritt_x * luecken;
            }
        }
    }
    frei = frei / 2;
}

}  // namespace

void Zeichnung::ermittle_freiraum(int &schritt_x, int &frei, int &abstand_zur_achse, int diag_innen_breite) {
    freiraum(daten.n_werte(), schritt_x, frei, abstand_zur_achse, diag_innen_breite);
}

void Zeichnung::ermittle_freiraum_quer(int &schritt_x, int &frei, int &abstand_zur_achse,
                                       int diag_innen_hoehe) {
    freiraum(daten.n_werte(), schritt_x, frei, abstand_zur_achse, diag_innen_hoehe);
}

}  // namespace zeichne
