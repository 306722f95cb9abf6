#include "pension/r_data.h"

#include "pension/r_const.h"
#include "pension/r_data_texte.h"
#include "pension/r_defs.h"
#include "pension/r_fill_hlp.h"
#include "pension/r_rente.h"

#include <algorithm>
#include <initializer_list>

namespace R_data {

namespace {

using Typendef::fehlwert;

constexpr long double dm_kurs = 1.95583L;
// The contribution tables and the statutory values of this data version end
// here; later years have no figure to show.
constexpr int letztes_tabellenjahr = 2018;

// Titles, legends, suffixes and explanation of chart nr.
void kopf(diag_record &d, int nr) {
    const diagramm_text *t = text_zu(nr);
    if (!t) return;
    d.etext = erlaeuterung_zu(nr);
    d.titel1 = QString::fromUtf16(t->titel1);
    d.titel2 = t->titel2 ? QString::fromUtf16(t->titel2) : QString();
    if (t->suff) {
        d.suff = QString::fromUtf16(t->suff);
        d.suff_anzeige = QString::fromUtf16(t->suff_anzeige);
        d.nachkomma_anzeige = t->nachkomma;
    }
    d.anz_datenreihen = t->reihen;
    int legenden = 0;
    for (const char16_t *l : t->legend)
        if (l) d.legend[++legenden] = QString::fromUtf16(l);
    if (legenden > 0) d.anz_legend = legenden;
}

// A table entry as a chart value: -1 (or any negative entry) stays "no value"
// and is never scaled.
long double wert(long double eintrag, long double teiler = 1) {
    return eintrag < 0 ? fehlwert : eintrag / teiler;
}

// Amounts of years before 2002 are DM: shown in euro.
long double dm(long double v, int jahr) {
    return v == fehlwert || jahr >= 2002 ? v : v / dm_kurs;
}

// Column c of a table in year j; no value outside the table's years, so a
// series starts with the table's first year.
long double spalte(tabelle_ref t, int j, int c, long double teiler = 1) {
    if (!t.hat(j) || c < 1 || c > t.spalten()) return fehlwert;
    return wert(t(j, c), teiler);
}

long double spalte_dm(tabelle_ref t, int j, int c, long double teiler) {
    return dm(spalte(t, j, c, teiler), j);
}

// Appends one row per year von..bis; zeile(j) gives the row's values.
template <typename F>
void jahre(int von, int bis, F zeile) {
    for (int j = von; j <= bis; ++j)
        if (!zeile(j)) return;
}

// The common form: over the West table's years its columns and, from the East
// table's first year, the East columns, all divided by teiler.
void west_ost(diag_record &d, tabelle_ref w, tabelle_ref o, long double teiler) {
    const int n = std::min(w.spalten(), Typendef::max_datenreihen / 2);
    for (int j = w.erstes_jahr(); j <= w.letztes_jahr(); ++j) {
        Typendef::diag_zeile *z = R_fill::neue_zeile(d, QString::number(j));
        if (!z) return;
        for (int c = 1; c <= n; ++c) {
            z->y_wert[c] = spalte(w, j, c, teiler);
            z->y_wert[n + c] = spalte(o, j, c, teiler);
        }
    }
}

// One table over its years, its columns in the order given (all in table
// order when none is given), amounts in DM before 2002 or not.
void tabelle(diag_record &d, tabelle_ref t, long double teiler, bool in_dm,
             std::initializer_list<int> reihenfolge = {}) {
    for (int j = t.erstes_jahr(); j <= t.letztes_jahr(); ++j) {
        Typendef::diag_zeile *z = R_fill::neue_zeile(d, QString::number(j));
        if (!z) return;
        auto wert_aus = [&](int c) {
            return in_dm ? spalte_dm(t, j, c, teiler) : spalte(t, j, c, teiler);
        };
        int reihe = 0;
        if (reihenfolge.size() == 0) {
            for (int c = 1; c <= t.spalten() && reihe < Typendef::max_datenreihen; ++c)
                z->y_wert[++reihe] = wert_aus(c);
        } else {
            for (int c : reihenfolge)
                if (reihe < Typendef::max_datenreihen) z->y_wert[++reihe] = wert_aus(c);
        }
    }
}

long double satz(int j, int c) { return wert(R_const::saetze[j][c], 100); }

// Last year of the charts that run to the version year: their sources end with
// 2018, so a later (or absurd) version year adds no rows without a figure.
int bis_vj() { return std::min(R_defs::versionsjahr, letztes_tabellenjahr); }

}  // namespace

void fill8(int nr, diag_record &daten) { fill8(nr, daten, west8, ost8); }

void fill8(int nr, diag_record &daten, tabelle_ref west, tabelle_ref ost) {
    if (nr != 8 && nr != 9) return;
    kopf(daten, nr);
    if (nr == 8) {
        west_ost(daten, west, ost, 1000);
        return;
    }
    jahre(west.erstes_jahr(), west.letztes_jahr(), [&](int j) {
        return R_fill::jahr_anhaengen(daten, j, {spalte(west, j, 3), spalte(ost, j, 3)});
    });
}

void fill10(diag_record &daten) { fill10(daten, west10, ost10); }
void fill10(diag_record &daten, tabelle_ref west, tabelle_ref ost) {
    kopf(daten, 10);
    west_ost(daten, west, ost, 1000000);
}

void fill11(diag_record &daten) { fill11(daten, west11, ost11); }
void fill11(diag_record &daten, tabelle_ref west, tabelle_ref ost) {
    kopf(daten, 11);
    west_ost(daten, west, ost, 1000);
}

void fill12(diag_record &daten) { fill12(daten, west12, ost12); }
void fill12(diag_record &daten, tabelle_ref west, tabelle_ref ost) {
    kopf(daten, 12);
    west_ost(daten, west, ost, 10);
}

void fill13(diag_record &daten) { fill13(daten, west13, ost13); }
void fill13(diag_record &daten, tabelle_ref west, tabelle_ref ost) {
    kopf(daten, 13);
    west_ost(daten, west, ost, 10);
}

void fill14(diag_record &daten) { fill14(daten, west14, ost14); }
void fill14(diag_record &daten, tabelle_ref west, tabelle_ref ost) {
    kopf(daten, 14);
    west_ost(daten, west, ost, 10);
}

void fill15(diag_record &daten) { fill15(daten, west15, ost15); }
void fill15(diag_record &daten, tabelle_ref west, tabelle_ref ost) {
    kopf(daten, 15);
    west_ost(daten, west, ost, 1000000);
}

void fill16(diag_record &daten) { fill16(daten, data); }
void fill16(diag_record &daten, tabelle_ref t) {
    kopf(daten, 16);
    tabelle(daten, t, 1000, false);
}

void fill19(diag_record &daten) {
    kopf(daten, 19);
    tabelle(daten, zahlb, 1, false);
}

void fill20(diag_record &daten) { fill20(daten, schw); }
void fill20(diag_record &daten, tabelle_ref t) {
    kopf(daten, 20);
    tabelle(daten, t, 1000, true);
}

void fill21(diag_record &daten) { fill21(daten, deut_arv_anv); }
void fill21(diag_record &daten, tabelle_ref t) {
    kopf(daten, 21);
    tabelle(daten, t, 1000, true);
}

void fill22(diag_record &daten) { fill22(daten, deut_knrv); }
void fill22(diag_record &daten, tabelle_ref t) {
    kopf(daten, 22);
    tabelle(daten, t, 1000, true);
}

void fill23(diag_record &daten) { fill23(daten, zusch); }
void fill23(diag_record &daten, tabelle_ref t) {
    kopf(daten, 23);
    tabelle(daten, t, 1000, true);
}

void fill24(diag_record &daten) {
    kopf(daten, 24);
    jahre(1957, 2016, [&](int j) {
        return R_fill::jahr_anhaengen(daten, j, {wert(niveau[j][1]), wert(niveau[j][2])});
    });
}

void fill26(diag_record &daten) {
    kopf(daten, 26);
    jahre(1957, 2018, [&](int j) {
        const long double ost = ost_kv.in_range(j) ? dm(wert(ost_kv[j]), j) : fehlwert;
        return R_fill::jahr_anhaengen(daten, j, {dm(wert(west_kv[j]), j), ost});
    });
}

void fill27(diag_record &daten) {
    kopf(daten, 27);
    jahre(1957, bis_vj(), [&](int j) {
        if (j >= 2003) {
            const long double g = R_rente::geringfuegig_grenze(j);
            return R_fill::jahr_anhaengen(daten, j, {g, g});
        }
        return R_fill::jahr_anhaengen(
            daten, j, {spalte_dm(west_gering, j, 1, 100), spalte_dm(ost_gering, j, 1, 100)});
    });
}

void fill28(diag_record &daten) {
    kopf(daten, 28);
    daten.anz_datenreihen = 1;
    daten.anz_legend = 0;
    jahre(1957, 2018, [&](int j) { return R_fill::jahr_anhaengen(daten, j, {satz(j, 2)}); });
}

void fill29(diag_record &daten) {
    kopf(daten, 29);
    daten.anz_datenreihen = 1;
    daten.anz_legend = 0;
    jahre(1957, 2018, [&](int j) { return R_fill::jahr_anhaengen(daten, j, {satz(j, 3)}); });
}

void fill30(diag_record &daten) {
    kopf(daten, 30);
    jahre(1957, 2018, [&](int j) {
        const long double pflege = j >= 1995 ? satz(j, 4) : fehlwert;
        return R_fill::jahr_anhaengen(daten, j, {satz(j, 1), satz(j, 2), satz(j, 3), pflege});
    });
}

void fill33(diag_record &daten) {
    kopf(daten, 33);
    jahre(1957, bis_vj(), [&](int j) {
        return R_fill::jahr_anhaengen(
            daten, j, {spalte_dm(mdh_west, j, 1, 100), spalte_dm(mdh_ost, j, 1, 100)});
    });
}

void fill35(diag_record &daten) {
    kopf(daten, 35);
    jahre(1962, bis_vj(), [&](int j) {
        return R_fill::jahr_anhaengen(
            daten, j, {spalte_dm(mdh_west, j, 3, 100), spalte_dm(mdh_ost, j, 3, 100)});
    });
}

void fill36(diag_record &daten) {
    kopf(daten, 36);
    jahre(1957, bis_vj(), [&](int j) {
        return R_fill::jahr_anhaengen(daten, j, {spalte_dm(mdh_west, j, 2, 100)});
    });
}

void fill37(int nr, diag_record &daten) {
    if (nr < 1 || nr > 6) return;
    daten.etext = erlaeuterung_zu(36 + nr);
    daten.titel1 = QString::fromUtf16(quoten_titel[nr - 1]);
    daten.titel2.clear();
    daten.suff = "%";
    daten.suff_anzeige = "%";
    daten.nachkomma_anzeige = 2;
    daten.anz_datenreihen = 1;
    for (int j = 1960; j <= 2001; ++j) {
        const std::int32_t e = quoten[j][nr];
        if (e <= -1) continue;
        if (!R_fill::jahr_anhaengen(daten, j, {e / 10.0L})) return;
    }
}

void fill45(diag_record &daten) { fill45(daten, ohne); }
void fill45(diag_record &daten, tabelle_ref t) {
    kopf(daten, 45);
    tabelle(daten, t, 1000, false);
}

void fill46(diag_record &daten) { fill46(daten, beamte); }
void fill46(diag_record &daten, tabelle_ref t) {
    kopf(daten, 46);
    tabelle(daten, t, 10, false);
}

void fill48(diag_record &daten) { fill48(daten, teilz); }
void fill48(diag_record &daten, tabelle_ref t) {
    kopf(daten, 48);
    tabelle(daten, t, 10, false);
}

void fill49(diag_record &daten) { fill49(daten, bip); }
void fill49(diag_record &daten, tabelle_ref t) {
    kopf(daten, 49);
    tabelle(daten, t, 1, true);
}

void fill50(diag_record &daten) { fill50(daten, verf_ek); }
void fill50(diag_record &daten, tabelle_ref t) {
    kopf(daten, 50);
    tabelle(daten, t, 1, true);
}

void fill51(diag_record &daten) { fill51(daten, volks_ek); }
void fill51(diag_record &daten, tabelle_ref t) {
    kopf(daten, 51);
    tabelle(daten, t, 1, true);
}

void fill52(diag_record &daten) { fill52(daten, unselb_ek); }
// Net wage first: the deductions chart reads the series in this order.
void fill52(diag_record &daten, tabelle_ref t) {
    kopf(daten, 52);
    tabelle(daten, t, 1, true, {4, 3, 2, 1});
}

void fill55(diag_record &daten) { fill55(daten, wertsch); }
void fill55(diag_record &daten, tabelle_ref t) {
    kopf(daten, 55);
    tabelle(daten, t, 10, false);
}

}  // namespace R_data
