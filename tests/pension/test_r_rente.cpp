#include "fixtures.h"

#include "foundation/datum_f.h"
#include "pension/r_rente.h"

#include <cmath>

using namespace R_rente;

namespace {

struct satz_fall {
    const char *name;
    int zweig, monat, jahr;
    long double satz;
};

}  // namespace

class BtrSatz : public PensionTest {};

TEST_F(BtrSatz, built_in_history_and_table_by_branch_and_date) {
    parameter_satz();
    const satz_fall faelle[] = {
        {"1946 general branch", 1, 12, 1946, 5.6L},
        {"Feb 1947 miners", 3, 2, 1947, 18.5L},
        {"Mar 1947 miners", 3, 3, 1947, 20.0L},
        {"May 1949 miners' employee part", 4, 5, 1949, 6.5L},
        {"Jun 1949 general", 2, 6, 1949, 10.0L},
        {"Apr 1955 general", 1, 4, 1955, 11.0L},
        {"Feb 1957 general", 1, 2, 1957, 11.0L},
        {"Mar 1957 general", 1, 3, 1957, 14.0L},
        {"May 1957 general", 1, 5, 1957, 14.0L},
        {"May 1957 miners", 3, 5, 1957, 22.5L},
        {"Jun 1957 general", 1, 6, 1957, 14.0L},
        {"Jun 1957 miners", 3, 6, 1957, 23.5L},
        {"Dec 1967 general", 1, 12, 1967, 14.0L},
        {"1968 general", 1, 1, 1968, 15.0L},
        {"1969 general", 2, 7, 1969, 16.0L},
        {"1972 general", 1, 12, 1972, 17.0L},
        {"1980 general", 1, 12, 1980, 18.0L},
        {"1980 miners", 3, 12, 1980, 23.5L},
        {"1980 miners' employee part", 4, 12, 1980, 8.5L},
        {"1981 general from table", 1, 1, 1981, 18.5L},
        {"1981 miners from table", 3, 1, 1981, 24.5L},
        {"Jul 1983 miners' employee part", 4, 7, 1983, 8.75L},
        {"Aug 1983 miners' employee part", 4, 8, 1983, 8.75L},
        {"Sep 1983 miners' employee part", 4, 9, 1983, 9.0L},
        {"Oct 1983 miners' employee part", 4, 10, 1983, 9.0L},
        {"1984 miners' employee part is half the general rate", 4, 1, 1984, 9.25L},
        {"2018 general from table", 1, 6, 2018, 18.6L},
        {"2018 workers from table", 2, 6, 2018, 18.6L},
        {"2018 miners from table", 3, 6, 2018, 24.7L},
        {"2018 miners' employee part", 4, 6, 2018, 9.3L},
    };
    for (const satz_fall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(btr_satz(std::uint8_t(f.zweig), std::uint8_t(f.monat), f.jahr), f.satz);
    }
}

TEST_F(BtrSatz, invalid_month_or_year_raises_the_date_error) {
    for (auto [m, j] : {std::pair{0, 2018}, std::pair{13, 2018}, std::pair{1, 1899},
                        std::pair{1, 2156}}) {
        SCOPED_TRACE(testing::Message() << m << "/" << j);
        try {
            btr_satz(1, std::uint8_t(m), j);
            ADD_FAILURE() << "no error";
        } catch (const Datum_f::UnzulaessigesDatum &e) {
            EXPECT_EQ(e.meldung(), QStringLiteral("Interner Fehler! Unzulässiges Datum in ALS_DATUM-Funktion!"));
        }
    }
}

TEST_F(BtrSatz, date_no_row_covers_gives_zero) {
    EXPECT_EQ(btr_satz(1, 1, 2018), 0.0L) << "no table loaded";
    satz_zeile(D(1, 1, 1981), D(31, 12, 2000), 18.5L, 24.5L);
    EXPECT_EQ(btr_satz(3, 1, 2001), 0.0L) << "after the last row in use";
}

class GetIndex : public PensionTest {};

TEST_F(GetIndex, first_row_whose_end_is_not_before_the_date) {
    satz_zeile(D(1, 1, 1981), D(31, 12, 1990), 1, 1);
    satz_zeile(D(1, 1, 1991), D(30, 6, 1991), 2, 2);
    satz_zeile(D(1, 7, 1991), D(31, 12, 1999), 3, 3);
    const auto &t = R_defs::par_stufenlos_mdh;
    EXPECT_EQ(get_index(D(1, 1, 1970), t, 3), 1) << "before the first row: row 1";
    EXPECT_EQ(get_index(D(31, 12, 1990), t, 3), 1);
    EXPECT_EQ(get_index(D(1, 1, 1991), t, 3), 2);
    EXPECT_EQ(get_index(D(30, 6, 1991), t, 3), 2);
    EXPECT_EQ(get_index(D(1, 7, 1991), t, 3), 3);
    EXPECT_EQ(get_index(D(1, 1, 2000), t, 3), 0) << "after the last row";
    EXPECT_EQ(get_index(D(1, 7, 1991), t, 2), 0) << "rows beyond the count in use are not read";
    EXPECT_EQ(get_index(D(1, 7, 1991), t, 0), 0);
    EXPECT_EQ(get_index(D(1, 7, 1991), t, -5), 0);
}

TEST_F(GetIndex, count_larger_than_the_table_stops_at_its_last_row) {
    for (int i = 1; i <= 40; ++i) satz_zeile(D(1, 1, 1960 + i), D(31, 12, 1960 + i), i, i);
    EXPECT_EQ(get_index(D(1, 1, 2000), R_defs::par_stufenlos_mdh, 40), 40);
    EXPECT_EQ(get_index(D(1, 1, 2001), R_defs::par_stufenlos_mdh, 30000), 0);
}

class Beitragsbemessung : public PensionTest {
protected:
    static void bmg(Feld<R_defs::bmg_rec, 1, 100> &t, std::int16_t &anz, datum b, datum e, int arv,
                    int anv, int knrv) {
        t[++anz] = R_defs::bmg_rec{b, e, arv, anv, knrv};
    }
};

TEST_F(Beitragsbemessung, west_ceiling_by_branch_column) {
    bmg(R_defs::par_bmg_west, R_defs::anz_bmg_west, D(1, 1, 2018), D(31, 12, 2018), 78000, 78001,
        96000);
    EXPECT_EQ(beitr_bem(1, 5, 2018), 78001) << "salaried: anv";
    EXPECT_EQ(beitr_bem(2, 5, 2018), 78000) << "workers: arv";
    EXPECT_EQ(beitr_bem(3, 5, 2018), 96000) << "miners: knrv";
    EXPECT_EQ(beitr_bem(1, 1, 2019), 0) << "no row covers 2019";
    EXPECT_EQ(beitr_bem(1, 13, 2018), 0) << "no such month";
}

TEST_F(Beitragsbemessung, east_ceiling_converted_before_july_1990_from_table_after) {
    bmg(R_defs::par_bmg_west, R_defs::anz_bmg_west, D(1, 1, 1990), D(31, 12, 1990), 75600, 75600,
        93600);
    R_defs::par_umrechnungsfaktor[1990] = 3.0707L;
    R_defs::par_umrechnungsfaktor[1991] = 2.3473L;
    R_defs::par_bmg_ost[1] = R_defs::bmg_rec{D(1, 7, 1990), D(31, 12, 1990), 32400, 32400, 32400};
    R_defs::anz_bmg_ost = 1;
    // 75600 / 3.0707 = 24619.79...
    EXPECT_NEAR(beitr_bem_ost(1, 6, 1990), 24619.79L, 1e-9L);
    EXPECT_EQ(beitr_bem_ost(1, 7, 1990), 32400.0L);
}

TEST_F(Beitragsbemessung, east_ceiling_without_conversion_factor_is_zero_not_infinite) {
    bmg(R_defs::par_bmg_west, R_defs::anz_bmg_west, D(1, 1, 1980), D(31, 12, 1980), 50400, 50400,
        61200);
    const long double r = beitr_bem_ost(1, 6, 1980);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_EQ(r, 0.0L);
}

class Werte : public PensionTest {};

TEST_F(Werte, reference_value_searches_down_within_its_years) {
    R_defs::par_bezugs_groesse_west[1977] = 1850;
    R_defs::par_bezugs_groesse_west[2010] = 30660;
    EXPECT_EQ(bezugsgroesse_west(2010), 30660.0L);
    EXPECT_EQ(bezugsgroesse_west(2015), 30660.0L) << "latest year with a value";
    EXPECT_EQ(bezugsgroesse_west(2050), 30660.0L) << "clamped to 2030";
    EXPECT_EQ(bezugsgroesse_west(1960), 1850.0L) << "clamped to 1977";
    R_defs::par_bezugs_groesse_west[1977] = 0;
    EXPECT_EQ(bezugsgroesse_west(2009), 0.0L) << "no earlier value: 0";
}

TEST_F(Werte, pension_value_west_built_in_before_1967) {
    R_defs::par_ar_west[1].beginn = D(1, 1, 1967);
    R_defs::par_ar_west[1].ende = D(30, 6, 2018);
    R_defs::par_ar_west[1].ar = 31.03;
    R_defs::anz_ar_west = 1;
    const struct {
        const char *name;
        datum d;
        long double wert;
    } faelle[] = {
        {"1957", D(15, 7, 1957), 5.35L}, {"1950", D(1, 1, 1950), 5.35L},
        {"1958", D(1, 1, 1958), 5.68L},  {"1959", D(1, 1, 1959), 6.02L},
        {"1962", D(1, 1, 1962), 7.10L},  {"1966", D(31, 12, 1966), 9.82L},
        {"table", D(1, 1, 2018), (long double)31.03},
        {"after the table", D(1, 7, 2018), 0.0L},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(rentenwert_west(f.d), f.wert);
    }
}

TEST_F(Werte, pension_value_east_from_its_table) {
    R_defs::par_ar_ost[1] = R_defs::ar_ost_rec{D(1, 7, 2017), D(30, 6, 2018), 29.69};
    R_defs::anz_ar_ost = 1;
    EXPECT_EQ(rentenwert_ost(D(1, 1, 2018)), (long double)29.69);
    EXPECT_EQ(rentenwert_ost(D(1, 7, 2018)), 0.0L);
}

TEST_F(Werte, average_earnings_before_and_from_1991) {
    R_defs::par_durchschn_entgelte[1924] = 1233;
    R_defs::par_durchschn_entgelte[1990] = 41946;
    R_defs::par_proviso_und_endgueltig[2016].endg_entgelt = 36187;
    EXPECT_EQ(durchschnitts_entgelt_endgueltig(1990), 41946);
    EXPECT_EQ(durchschnitts_entgelt_endgueltig(1900), 1233) << "clamped to 1924";
    EXPECT_EQ(durchschnitts_entgelt_endgueltig(2016), 36187);
    EXPECT_EQ(durchschnitts_entgelt_endgueltig(2018), 36187) << "latest final value";
    EXPECT_EQ(durchschnitts_entgelt_endgueltig(2100), 36187) << "clamped to 2030";
    EXPECT_EQ(durchschnitts_entgelt_endgueltig(2015), 0) << "no final value from 1991 to 2015";
}

TEST_F(Werte, conversion_factor_east) {
    R_defs::par_umrechnungsfaktor[1950] = 0.9931L;
    R_defs::par_umrechnungsfaktor[1990] = 3.0707L;
    R_defs::par_umrechnungsfaktor[1991] = 2.3473L;
    R_defs::par_proviso_und_endgueltig[1991].endg_faktor = 1.7235L;
    R_defs::par_proviso_und_endgueltig[2017].endg_faktor = 1.1193L;
    EXPECT_EQ(umrech_faktor_endgueltig(1949, 1), 1.0L);
    EXPECT_EQ(umrech_faktor_endgueltig(1950, 1), 0.9931L);
    EXPECT_EQ(umrech_faktor_endgueltig(1990, 6), 3.0707L);
    EXPECT_EQ(umrech_faktor_endgueltig(1990, 7), 2.3473L) << "second half of 1990 takes the 1991 entry";
    EXPECT_EQ(umrech_faktor_endgueltig(1991, 1), 1.7235L);
    EXPECT_EQ(umrech_faktor_endgueltig(2016, 5), 1.7235L) << "latest non-zero at or before";
    EXPECT_EQ(umrech_faktor_endgueltig(2040, 5), 1.1193L) << "clamped to 2030";
    R_defs::par_proviso_und_endgueltig[1991].endg_faktor = 0;
    EXPECT_EQ(umrech_faktor_endgueltig(2016, 5), 0.0L) << "no value at or after 1991";
}

TEST_F(Werte, marginal_employment_limit) {
    EXPECT_EQ(geringfuegig_grenze(2012), 400);
    EXPECT_EQ(geringfuegig_grenze(2013), 450);
    EXPECT_EQ(geringfuegig_grenze(1999), 400);
}

class Rentenbeginn : public PensionTest {};

TEST_F(Rentenbeginn, first_of_the_following_month) {
    EXPECT_EQ(folgemonat_erster(D(15, 12, 2018)), D(1, 1, 2019));
    EXPECT_EQ(folgemonat_erster(D(1, 3, 2019)), D(1, 4, 2019));
    datum d = D(1, 3, 2019);
    start_rente(d);
    EXPECT_EQ(d, D(1, 3, 2019)) << "a 1st stays";
    d = D(2, 3, 2019);
    start_rente(d);
    EXPECT_EQ(d, D(1, 4, 2019));
    d = D(31, 12, 2018);
    start_rente(d);
    EXPECT_EQ(d, D(1, 1, 2019));
}

TEST_F(Rentenbeginn, start_at_an_age_from_the_date_of_birth) {
    R_defs::person.geburtsdatum = D(15, 8, 1953);
    datum d;
    r_beginn(65, 7, d);
    EXPECT_EQ(d, D(1, 4, 2019)) << "one wrap past December, then the next 1st";
    r_beginn(65, 0, d);
    EXPECT_EQ(d, D(1, 9, 2018));
    R_defs::person.geburtsdatum = D(1, 5, 1953);
    r_beginn(66, 0, d);
    EXPECT_EQ(d, D(1, 5, 2019)) << "born on a 1st: that month";
}
