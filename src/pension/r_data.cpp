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
// The contribution tables end here; later years have no row to read.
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
template <int N, int Lo, int Hi>
long double spalte(const jahrestabelle<N, Lo, Hi> &t, int j, int c, long double teiler = 1) {
    if (!t.in_range(j)) return fehlwert;
    return wert(t[j][c], teiler);
}

template <int N, int Lo, int Hi>
long double spalte_dm(const jahrestabelle<N, Lo, Hi> &t, int j, int c, long double teiler) {
    return dm(spalte(t, j, c, teiler), j);
}

// Appends one row per year von..bis; zeile(j) gives the row's values.
template <typename F>
void jahre(int von, int bis, F zeile) {
    for (int j = von; j <= bis; ++j)
        if (!zeile(j)) return;
}

// The common form: a West table and, from its first year, an East table with
// the same columns, both divided by teiler.
template <int N, int LoW, int HiW, int LoO, int HiO>
void west_ost(diag_record &d, int von, int bis, const jahrestabelle<N, LoW, HiW> &w,
              const jahrestabelle<N, LoO, HiO> &o, long double teiler) {
    for (int j = von; j <= bis; ++j) {
        Typendef::diag_zeile *z = R_fill::neue_zeile(d, QString::number(j));
        if (!z) return;
        for (int c = 1; c <= N; ++c) {
            z->y_wert[c] = spalte(w, j, c, teiler);
            z->y_wert[N + c] = spalte(o, j, c, teiler);
        }
    }
}

// One table, its columns in order, amounts in DM before 2002 or not.
template <int N, int Lo, int Hi>
void tabelle(diag_record &d, const jahrestabelle<N, Lo, Hi> &t, long double teiler, bool in_dm) {
    for (int j = Lo; j <= Hi; ++j) {
        Typendef::diag_zeile *z = R_fill::neue_zeile(d, QString::number(j));
        if (!z) return;
        for (int c = 1; c <= N; ++c)
            z->y_wert[c] = in_dm ? spalte_dm(t, j, c, teiler) : spalte(t, j, c, teiler);
    }
}

long double satz(int j, int c) { return wert(R_const::saetze[j][c], 100); }

// Last year of the charts that run to the version year: the tables end with 2018.
int bis_vj() { return std::min(R_defs::versionsjahr, letztes_tabellenjahr); }

}  // namespace

void fill8(int nr, diag_record &daten) {
    if (nr != 8 && nr != 9) return;
    kopf(daten, nr);
    if (nr == 8) {
        west_ost(daten, 1962, 1999, west8, ost8, 1000);
        return;
    }
    jahre(1962, 1999, [&](int j) {
        return R_fill::jahr_anhaengen(daten, j, {spalte(west8, j, 3), spalte(ost8, j, 3)});
    });
}

void fill10(diag_record &daten) {
    kopf(daten, 10);
    west_ost(daten, 1983, 1998, west10, ost10, 1000000);
}

void fill11(diag_record &daten) {
    kopf(daten, 11);
    west_ost(daten, 1981, 1998, west11, ost11, 1000);
}

void fill12(diag_record &daten) {
    kopf(daten, 12);
    west_ost(daten, 1960, 1999, west12, ost12, 10);
}

void fill13(diag_record &daten) {
    kopf(daten, 13);
    west_ost(daten, 1960, 1999, west13, ost13, 10);
}

void fill14(diag_record &daten) {
    kopf(daten, 14);
    west_ost(daten, 1960, 1999, west14, ost14, 10);
}

void fill15(diag_record &daten) {
    kopf(daten, 15);
    west_ost(daten, 1960, 2000, west15, ost15, 1000000);
}

void fill16(diag_record &daten) {
    kopf(daten, 16);
    tabelle(daten, data, 1000, false);
}

void fill19(diag_record &daten) {
    kopf(daten, 19);
    tabelle(daten, zahlb, 1, false);
}

void fill20(diag_record &daten) {
    kopf(daten, 20);
    tabelle(daten, schw, 1000, true);
}

void fill21(diag_record &daten) {
    kopf(daten, 21);
    tabelle(daten, deut_arv_anv, 1000, true);
}

void fill22(diag_record &daten) {
    kopf(daten, 22);
    tabelle(daten, deut_knrv, 1000, true);
}

void fill23(diag_record &daten) {
    kopf(daten, 23);
    tabelle(daten, zusch, 1000, true);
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
    jahre(1957, R_defs::versionsjahr, [&](int j) {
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

void fill45(diag_record &daten) {
    kopf(daten, 45);
    tabelle(daten, ohne, 1000, false);
}

void fill46(diag_record &daten) {
    kopf(daten, 46);
    tabelle(daten, beamte, 10, false);
}

void fill48(diag_record &daten) {
    kopf(daten, 48);
    tabelle(daten, teilz, 10, false);
}

void fill49(diag_record &daten) {
    kopf(daten, 49);
    tabelle(daten, bip, 1, true);
}

void fill50(diag_record &daten) {
    kopf(daten, 50);
    tabelle(daten, verf_ek, 1, true);
}

void fill51(diag_record &daten) {
    kopf(daten, 51);
    tabelle(daten, volks_ek, 1, true);
}

void fill52(diag_record &daten) {
    kopf(daten, 52);
    jahre(1960, 1999, [&](int j) {
        auto c = [&](int spalte_nr) { return spalte_dm(unselb_ek, j, spalte_nr, 1); };
        return R_fill::jahr_anhaengen(daten, j, {c(4), c(3), c(2), c(1)});
    });
}

void fill55(diag_record &daten) {
    kopf(daten, 55);
    tabelle(daten, wertsch, 10, false);
}

}  // namespace R_data
