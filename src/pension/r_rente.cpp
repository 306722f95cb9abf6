#include "pension/r_rente.h"

#include "foundation/datum_f.h"
#include "foundation/string_f.h"
#include "pension/r_defs.h"

namespace R_rente {

namespace {

using Datum_f::datum_kleiner;

// The 1st of month m of year j, or false when no date can hold it.
bool erster(int m, int j, datum &d) {
    if (m < 1 || m > 12 || j < 1900 || j > 2155) return false;
    d = datum{1, std::uint8_t(m), std::uint8_t(j - 1900)};
    return true;
}

constexpr datum tag(int t, int m, int j) {
    return datum{std::uint8_t(t), std::uint8_t(m), std::uint8_t(j - 1900)};
}

long double satz_aus_tabelle(std::uint8_t zweig, const datum &d) {
    const int i = get_index(d, R_defs::par_stufenlos_mdh, R_defs::anz_stufenlos_mdh);
    if (i == 0) return 0;
    const auto &z = R_defs::par_stufenlos_mdh[i];
    if (zweig == 3) return z.btrsatz_knrv;
    if (zweig == 4) return z.btrsatz_a_rv / 2;
    return z.btrsatz_a_rv;
}

// Columns: branch 3, branch 4, other branches.
struct satz_zeile {
    datum bis_vor;  // the row applies to dates before this one
    long double knrv, knrv_an, a_rv;
};

constexpr satz_zeile alte_saetze[] = {
    {tag(1, 3, 1947), 18.5L, 6.5L, 5.6L},  {tag(1, 6, 1949), 20.0L, 6.5L, 5.6L},
    {tag(1, 4, 1955), 22.5L, 8.0L, 10.0L}, {tag(1, 3, 1957), 22.5L, 8.0L, 11.0L},
    {tag(1, 6, 1957), 22.5L, 8.0L, 14.0L}, {tag(1, 1, 1968), 23.5L, 8.5L, 14.0L},
    {tag(1, 1, 1969), 23.5L, 8.5L, 15.0L}, {tag(1, 1, 1970), 23.5L, 8.5L, 16.0L},
    {tag(1, 1, 1973), 23.5L, 8.5L, 17.0L}, {tag(1, 1, 1981), 23.5L, 8.5L, 18.0L},
};

long double satz_aus_zeile(const satz_zeile &z, std::uint8_t zweig) {
    if (zweig == 3) return z.knrv;
    if (zweig == 4) return z.knrv_an;
    return z.a_rv;
}

// Latest year at or before j, down to `erstes`, whose value is not 0; 0 if none.
template <typename F>
auto letzter_wert(int j, int erstes, F wert) -> decltype(wert(j)) {
    for (int y = j; y >= erstes; --y)
        if (wert(y) != 0) return wert(y);
    return 0;
}

}  // namespace

long double btr_satz(std::uint8_t zweig, std::uint8_t m, int j) {
    const datum d = Datum_f::als_datum(1, m, j);
    for (const satz_zeile &z : alte_saetze)
        if (datum_kleiner(d, z.bis_vor)) return satz_aus_zeile(z, zweig);
    if (zweig == 4 && datum_kleiner(d, tag(1, 9, 1983))) return 8.75L;
    if (zweig == 4 && datum_kleiner(d, tag(1, 1, 1984))) return 9.0L;
    return satz_aus_tabelle(zweig, d);
}

std::int32_t beitr_bem(std::uint8_t zweig, std::uint8_t m, int j) {
    datum d;
    if (!erster(m, j, d)) return 0;
    const int i = get_index(d, R_defs::par_bmg_west, R_defs::anz_bmg_west);
    if (i == 0) return 0;
    const auto &z = R_defs::par_bmg_west[i];
    return zweig == 1 ? z.anv : zweig == 2 ? z.arv : z.knrv;
}

long double beitr_bem_ost(std::uint8_t zweig, std::uint8_t m, int j) {
    datum d;
    if (!erster(m, j, d)) return 0;
    if (datum_kleiner(d, tag(1, 7, 1990))) {
        const long double faktor = umrech_faktor_endgueltig(j, m);
        // No factor loaded: no converted ceiling rather than an infinite one.
        if (faktor == 0) return 0;
        long double r = beitr_bem(zweig, m, j) / faktor;
        String_f::runde(r, 2);
        return r;
    }
    const int i = get_index(d, R_defs::par_bmg_ost, R_defs::anz_bmg_ost);
    if (i == 0) return 0;
    const auto &z = R_defs::par_bmg_ost[i];
    return zweig == 1 ? z.anv : zweig == 2 ? z.arv : z.knrv;
}

long double bezugsgroesse_west(int j) {
    j = std::clamp(j, 1977, 2030);
    return letzter_wert(j, 1977, [](int y) { return R_defs::par_bezugs_groesse_west[y]; });
}

long double rentenwert_west(const datum &d) {
    static constexpr long double alte_werte[] = {5.68L, 6.02L, 6.34L, 6.66L, 7.10L,
                                                 7.68L, 8.40L, 9.09L, 9.82L};
    const int jahr = 1900 + d.jahr;
    if (jahr < 1958) return 5.35L;
    if (jahr <= 1966) return alte_werte[jahr - 1958];
    const int i = get_index(d, R_defs::par_ar_west, R_defs::anz_ar_west);
    return i == 0 ? 0 : R_defs::par_ar_west[i].ar;
}

long double rentenwert_ost(const datum &d) {
    const int i = get_index(d, R_defs::par_ar_ost, R_defs::anz_ar_ost);
    return i == 0 ? 0 : R_defs::par_ar_ost[i].ar;
}

std::int32_t durchschnitts_entgelt_endgueltig(int j) {
    j = std::clamp(j, 1924, 2030);
    if (j < 1991) return R_defs::par_durchschn_entgelte[j];
    return letzter_wert(j, 1991,
                        [](int y) { return R_defs::par_proviso_und_endgueltig[y].endg_entgelt; });
}

long double umrech_faktor_endgueltig(int j, int m) {
    j = std::min(j, 2030);
    if (j < 1950) return 1.0L;
    if (j < 1990) return R_defs::par_umrechnungsfaktor[j];
    if (j == 1990) return R_defs::par_umrechnungsfaktor[m > 6 ? 1991 : 1990];
    return letzter_wert(j, 1991,
                        [](int y) { return R_defs::par_proviso_und_endgueltig[y].endg_faktor; });
}

std::int32_t geringfuegig_grenze(int j) { return j < 2013 ? 400 : 450; }

datum folgemonat_erster(const datum &d) {
    if (d.mon == 12) return datum{1, 1, std::uint8_t(d.jahr + 1)};
    return datum{1, std::uint8_t(d.mon + 1), d.jahr};
}

void start_rente(datum &d) {
    if (d.tag != 1) d = folgemonat_erster(d);
}

void r_beginn(int alter, int monate, datum &d) {
    const datum &geb = R_defs::person.geburtsdatum;
    int mon = geb.mon + monate;
    int jahr = geb.jahr + alter;
    if (mon > 12) {
        mon -= 12;
        ++jahr;
    }
    d = datum{geb.tag, std::uint8_t(mon), std::uint8_t(jahr)};
    start_rente(d);
}

}  // namespace R_rente
