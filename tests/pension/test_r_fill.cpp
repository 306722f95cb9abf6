#include "fixtures.h"

#include "chart/zeichne.h"
#include "pension/r_const.h"
#include "pension/r_data.h"
#include "pension/r_fill.h"
#include "pension/r_fill_ableitung.h"
#include "pension/r_param.h"

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

using Typendef::diag_record;
using Typendef::diag_zeile;
using Typendef::fehlwert;

namespace {

constexpr long double dm = 1.95583L;

struct fill_fall {
    const char *name;
    void (*fill)();
};

const fill_fall alle_fills[] = {
    {"1", R_fill::fill1},   {"2", R_fill::fill2},        {"3", R_fill::fill3},
    {"4", R_fill::fill4},   {"5", R_fill::fill5},        {"6", R_fill::fill6},
    {"7", R_fill::fill7},   {"31", R_fill::fill31},      {"32", R_fill::fill32},
    {"34", R_fill::fill34}, {"43", R_fill::fill43},      {"47", R_fill::fill47},
    {"53", R_fill::fill53}, {"54", R_fill::fill54},      {"56", R_fill::fill56},
    {"57", R_fill::fill57}, {"59", R_fill::fill59},      {"60", R_fill::fill60},
    {"61", R_fill::fill61}, {"62", R_fill::fill62},      {"63", R_fill::fill63},
    {"64", R_fill::fill64}, {"65", R_fill::fill65},      {"66", R_fill::fill66},
    {"67", R_fill::fill67}, {"68", R_fill::fill68},      {"69", R_fill::fill69},
    {"70", R_fill::fill70}, {"71", R_fill::fill71},      {"72", R_fill::fill72},
    {"73", R_fill::fill73}, {"test", R_fill::fill_test},
};

}  // namespace

class ReferenzChart : public PensionTest {
protected:
    void SetUp() override {
        PensionTest::SetUp();
        merk_vj_ = R_defs::versionsjahr;
        R_defs::versionsjahr = 2018;
        zeichne::init_graph();
    }
    void TearDown() override {
        R_defs::versionsjahr = merk_vj_;
        zeichne::init_graph();
        PensionTest::TearDown();
    }

    diag_record &d = zeichne::gdaten;

    // Fills a fresh record.
    static void fuelle(void (*fill)()) {
        zeichne::init_graph();
        fill();
    }

    // Row labelled x; fails the test when there is none.
    const diag_zeile &zeile(const QString &x) const {
        for (int i = 1; i <= d.n_werte(); ++i)
            if (d.werte[i].x_wert == x) return d.werte[i];
        ADD_FAILURE() << "no row " << x.toStdString();
        static diag_zeile leer;
        return leer;
    }
    long double wert(const QString &x, int reihe = 1) const { return zeile(x).y_wert[reihe]; }

    static void bmg_west(datum beginn, datum ende, int anv, int knrv) {
        auto &z = R_defs::par_bmg_west[++R_defs::anz_bmg_west];
        z = {beginn, ende, anv, anv, knrv};
    }
    static void bmg_ost(datum beginn, datum ende, int anv) {
        auto &z = R_defs::par_bmg_ost[++R_defs::anz_bmg_ost];
        z = {beginn, ende, anv, anv, anv};
    }
    static void ar_west(datum beginn, datum ende, double ar) {
        auto &z = R_defs::par_ar_west[++R_defs::anz_ar_west];
        z.beginn = beginn;
        z.ende = ende;
        z.ar = ar;
    }
    static void ar_ost(datum beginn, datum ende, double ar) {
        auto &z = R_defs::par_ar_ost[++R_defs::anz_ar_ost];
        z = {beginn, ende, ar};
    }

    // Statutory values for the years the tests look at; other years stay
    // empty, as a host may leave them.
    static void gesetzliche_werte() {
        parameter_satz();
        R_defs::par_durchschn_entgelte[1957] = 5043;
        R_defs::par_proviso_und_endgueltig[1991].endg_entgelt = 44421;
        R_defs::par_proviso_und_endgueltig[2002].endg_entgelt = 28626;
        R_defs::par_proviso_und_endgueltig[1991].endg_faktor = 1.8260L;
        R_defs::par_umrechnungsfaktor[1989] = 3.2330L;
        bmg_west(D(1, 1, 1950), D(31, 12, 2001), 104400, 128400);
        bmg_west(D(1, 1, 2002), D(31, 12, 2030), 54000, 66600);
        bmg_ost(D(1, 7, 1990), D(31, 12, 2001), 85200);
        bmg_ost(D(1, 1, 2002), D(31, 12, 2030), 45000);
        ar_west(D(1, 1, 1967), D(30, 6, 2001), 48.58);
        ar_west(D(1, 7, 2001), D(30, 6, 2002), 49.51);
        ar_west(D(1, 7, 2002), D(30, 6, 2016), 25.86);
        ar_west(D(1, 7, 2016), D(30, 6, 2017), 30.45);
        ar_ost(D(1, 7, 1990), D(30, 6, 2001), 42.26);
        ar_ost(D(1, 7, 2001), D(31, 12, 2001), 43.15);
        ar_ost(D(1, 1, 2002), D(30, 6, 2002), 22.06);
        ar_ost(D(1, 7, 2002), D(30, 6, 2030), 22.70);
    }

    static bool endlich(const diag_record &r) {
        for (int i = 1; i <= r.n_werte(); ++i)
            for (int k = 1; k <= r.n_reihen(); ++k)
                if (!std::isfinite(double(r.werte[i].y_wert[k]))) return false;
        return true;
    }

private:
    std::int32_t merk_vj_ = 0;
};

TEST_F(ReferenzChart, every_fill_gives_finite_values_whatever_the_inputs) {
    struct lage {
        const char *name;
        int vj;
        bool parameter;
    };
    const lage lagen[] = {
        {"empty tables, vj 2018", 2018, false}, {"empty tables, vj 2020", 2020, false},
        {"parameters, vj 2018", 2018, true},    {"parameters, vj 2020", 2020, true},
        {"no version year", 0, false},          {"version year far ahead", 3000, true},
        {"smallest version year", INT_MIN, true}, {"largest version year", INT_MAX, true},
    };
    for (const lage &l : lagen) {
        leeren();
        if (l.parameter) gesetzliche_werte();
        R_defs::versionsjahr = l.vj;
        for (const fill_fall &f : alle_fills) {
            SCOPED_TRACE(std::string(l.name) + ", chart " + f.name);
            ASSERT_NO_THROW(fuelle(f.fill));
            EXPECT_FALSE(d.titel1.isEmpty());
            EXPECT_LE(d.anz_werte, Typendef::max_werte);
            EXPECT_GE(d.anz_werte, 0);
            EXPECT_TRUE(endlich(d));
        }
    }
}

// The texts name the version year and the year before as provisional; the
// year before the smallest version year is still a number (mend: it overflowed).
TEST_F(ReferenzChart, texts_name_the_provisional_years_of_any_version_year) {
    const struct {
        int vj;
        const char *jahre;
    } faelle[] = {
        {2018, "2017 und 2018 sind vor"},
        {0, "-1 und 0 sind vor"},
        {INT_MIN, "-2147483649 und -2147483648 sind vor"},
        {INT_MAX, "2147483646 und 2147483647 sind vor"},
    };
    for (const auto &f : faelle) {
        R_defs::versionsjahr = f.vj;
        for (auto fill : {R_fill::fill1, R_fill::fill3, R_fill::fill6, R_fill::fill34}) {
            SCOPED_TRACE(f.vj);
            fuelle(fill);
            EXPECT_TRUE(d.etext.contains(QString::fromUtf8(f.jahre))) << d.etext.toStdString();
        }
    }
}

TEST_F(ReferenzChart, year_charts_to_the_version_year_are_empty_without_one) {
    R_defs::versionsjahr = 0;
    for (auto fill : {R_fill::fill1, R_fill::fill2, R_fill::fill3, R_fill::fill5, R_fill::fill6,
                      R_fill::fill7}) {
        fuelle(fill);
        EXPECT_EQ(d.anz_werte, 0) << d.titel1.toStdString();
    }
}

TEST_F(ReferenzChart, average_earnings_in_euro_from_1945_to_the_version_year) {
    gesetzliche_werte();
    fuelle(R_fill::fill1);
    ASSERT_EQ(d.anz_werte, 74);
    EXPECT_EQ(d.werte[1].x_wert, "1945");
    EXPECT_EQ(d.werte[74].x_wert, "2018");
    EXPECT_EQ(wert("1980"), 29485 / dm);
    EXPECT_EQ(wert("1991"), 44421 / dm);
    EXPECT_EQ(wert("2002"), 28626);
    EXPECT_EQ(wert("2018"), 38212);
    // Years the tables do not hold have no value, not 0.
    EXPECT_EQ(wert("1950"), fehlwert);
    EXPECT_TRUE(d.etext.contains("Die Werte für 2017 und 2018 sind vorläufig."));

    R_defs::versionsjahr = 2020;
    fuelle(R_fill::fill1);
    EXPECT_EQ(d.anz_werte, 76);
    EXPECT_EQ(wert("2020"), 38212);
    EXPECT_TRUE(d.etext.contains("Die Werte für 2019 und 2020 sind vorläufig."));
}

TEST_F(ReferenzChart, contribution_rates_in_december_by_branch) {
    gesetzliche_werte();
    fuelle(R_fill::fill2);
    EXPECT_EQ(d.anz_werte, 74);
    EXPECT_EQ(d.anz_datenreihen, 2);
    EXPECT_EQ(d.legend[2], "zur KnRV");
    EXPECT_EQ(wert("1957", 1), 14.0L);
    EXPECT_EQ(wert("1957", 2), 23.5L);
    EXPECT_EQ(wert("1990", 1), 18.5L);
    EXPECT_EQ(wert("2018", 2), 24.7L);

    leeren();
    fuelle(R_fill::fill2);
    EXPECT_EQ(wert("1980", 1), 18.0L);
    EXPECT_EQ(wert("1981", 1), fehlwert);
    EXPECT_EQ(wert("2018", 2), fehlwert);
}

TEST_F(ReferenzChart, east_factor_and_ceilings) {
    gesetzliche_werte();
    fuelle(R_fill::fill3);
    EXPECT_EQ(d.werte[1].x_wert, "1950");
    EXPECT_EQ(d.nachkomma_anzeige, 4);
    EXPECT_EQ(wert("1989"), 3.2330L);
    EXPECT_EQ(wert("2018"), 1.8260L);
    EXPECT_EQ(wert("1950"), fehlwert);

    fuelle(R_fill::fill5);
    EXPECT_EQ(d.werte[1].x_wert, "1950");
    EXPECT_EQ(wert("2001", 1), 104400 / 12.0L / dm);
    EXPECT_EQ(wert("1990", 2), fehlwert);
    EXPECT_EQ(wert("1991", 2), 85200 / 12.0L / dm);
    EXPECT_EQ(wert("2018", 2), 45000 / 12.0L);

    fuelle(R_fill::fill7);
    EXPECT_EQ(wert("1950", 2), 128400 / 12.0L / dm);
    EXPECT_EQ(wert("2002", 2), 66600 / 12.0L);

    leeren();
    fuelle(R_fill::fill5);
    EXPECT_EQ(wert("2018", 1), fehlwert);
    EXPECT_EQ(wert("2018", 2), fehlwert);
}

TEST_F(ReferenzChart, highest_entgeltpunkte_only_where_earnings_are_known) {
    gesetzliche_werte();
    fuelle(R_fill::fill6);
    EXPECT_EQ(d.werte[1].x_wert, "1953");
    EXPECT_EQ(wert("1957", 1), 104400.0L / 5043);
    EXPECT_EQ(wert("1957", 2), 128400.0L / 5043);
    EXPECT_EQ(wert("2002", 1), 54000.0L / 28626);
    // No average earnings for 1953: no infinite value for the axis.
    EXPECT_EQ(wert("1953", 1), fehlwert);
    EXPECT_EQ(wert("1953", 2), fehlwert);
}

TEST_F(ReferenzChart, pension_value_chart_ends_with_the_last_west_row) {
    gesetzliche_werte();
    for (int vj : {2000, 2018, 2020}) {
        SCOPED_TRACE(vj);
        R_defs::versionsjahr = vj;
        fuelle(R_fill::fill4);
        ASSERT_EQ(d.anz_werte, 2016 - 1957 + 1);
        EXPECT_EQ(d.werte[d.anz_werte].x_wert, "2016");
    }
    for (int j = 1957; j <= 1989; ++j) EXPECT_EQ(wert(QString::number(j), 2), fehlwert) << j;
    EXPECT_EQ(wert("1958", 1), 5.68L / dm);
    EXPECT_EQ(wert("1990", 1), 48.58 / dm);
    EXPECT_EQ(wert("1990", 2), 42.26 / dm);
    EXPECT_EQ(wert("2002", 1), 25.86);
    EXPECT_EQ(wert("2002", 2), 22.70);
}

TEST_F(ReferenzChart, pension_value_chart_without_west_rows_has_titles_only) {
    fuelle(R_fill::fill4);
    EXPECT_EQ(d.titel1, "Aktueller Rentenwert");
    EXPECT_EQ(d.anz_werte, 0);

    // A row count beyond the table reads its last row, not past it.
    R_defs::par_ar_west[70].beginn = D(1, 7, 1960);
    R_defs::anz_ar_west = 100;
    fuelle(R_fill::fill4);
    EXPECT_EQ(d.anz_werte, 4);
    EXPECT_EQ(d.werte[4].x_wert, "1960");

    R_defs::anz_ar_west = -3;
    fuelle(R_fill::fill4);
    EXPECT_EQ(d.anz_werte, 0);
}

TEST_F(ReferenzChart, west_increase_compares_each_year_in_its_own_currency) {
    gesetzliche_werte();
    fuelle(R_fill::fill31);
    ASSERT_EQ(d.anz_werte, 61);
    EXPECT_EQ(d.werte[1].x_wert, "'58");
    EXPECT_EQ(d.werte[61].x_wert, "'18");
    EXPECT_EQ(d.werte[1].y_wert[1], (5.68L / dm / (5.35L / dm)) * 100 - 100);
    EXPECT_EQ(wert("'02"), (25.86 / (49.51 / dm)) * 100 - 100);
    EXPECT_EQ(wert("'05"), 0);
    // 2017 and 2018 lie after the last row: no value rather than -100 %.
    EXPECT_EQ(wert("'17"), fehlwert);
    EXPECT_EQ(wert("'18"), fehlwert);

    leeren();
    fuelle(R_fill::fill31);
    EXPECT_EQ(wert("'66"), (9.82L / dm / (9.09L / dm)) * 100 - 100);
    EXPECT_EQ(wert("'67"), fehlwert);
    EXPECT_EQ(wert("'68"), fehlwert);
}

TEST_F(ReferenzChart, east_increase_per_half_year_without_the_euro_switch) {
    gesetzliche_werte();
    fuelle(R_fill::fill32);
    ASSERT_EQ(d.anz_werte, 56);
    EXPECT_EQ(d.werte[1].x_wert, "1.1.91");
    EXPECT_EQ(d.werte[2].x_wert, "1.7.91");
    EXPECT_EQ(d.werte[56].x_wert, "1.7.18");
    // The table holds doubles; the chart computes in extended precision.
    EXPECT_EQ(wert("1.7.01"), ((long double)43.15 / (long double)42.26) * 100 - 100);
    EXPECT_EQ(wert("1.1.02"), fehlwert);
    EXPECT_EQ(wert("1.7.02"), ((long double)22.70 / (long double)22.06) * 100 - 100);
    EXPECT_EQ(wert("1.1.03"), 0);

    leeren();
    fuelle(R_fill::fill32);
    for (int i = 1; i <= d.n_werte(); ++i) EXPECT_EQ(d.werte[i].y_wert[1], fehlwert) << i;
}

namespace {
struct tabellen_fall {
    const char *name;
    void (*fill)();
    const char *jahr;
    int reihe;
    long double wert;
};
}  // namespace

TEST_F(ReferenzChart, year_tables_show_their_rows_and_markers) {
    const tabellen_fall faelle[] = {
        {"prices 1992", R_fill::fill43, "1992", 1, 5.1F},
        {"prices 1993", R_fill::fill43, "1993", 1, 4.4F},
        {"prices 2009", R_fill::fill43, "2009", 1, 0.4F},
        {"prices 2016", R_fill::fill43, "2016", 1, 0.5F},
        {"prices not known", R_fill::fill43, "1994", 1, fehlwert},
        {"net ratio 1950", R_fill::fill54, "1950", 1, 87.4F},
        {"net ratio 2000", R_fill::fill54, "2000", 1, 66.9F},
        {"net ratio 2016", R_fill::fill54, "2016", 1, 66.3F},
        {"net ratio not known", R_fill::fill54, "1951", 1, fehlwert},
        {"population 1960", R_fill::fill62, "1960", 1, 55.433L},
        {"population 1990", R_fill::fill62, "1990", 1, 63.254L},
        {"population 1991", R_fill::fill62, "1991", 1, 79.984L},
        {"population 2001", R_fill::fill62, "2001", 1, 82.335L},
        {"population not known", R_fill::fill62, "1961", 1, fehlwert},
        {"men 1975", R_fill::fill63, "1975", 1, 29.524L},
        {"women 1975", R_fill::fill63, "1975", 2, 32.323L},
        {"men 1990", R_fill::fill63, "1990", 1, 30.583L},
        {"women 1991", R_fill::fill63, "1991", 2, 41.327L},
        {"women 2000", R_fill::fill63, "2000", 2, 42.072L},
        {"men not known", R_fill::fill63, "1976", 1, fehlwert},
        {"women not known", R_fill::fill63, "1976", 2, fehlwert},
        {"births 1965", R_fill::fill64, "1965", 1, 366.7L},
        {"deaths exceed births 1973", R_fill::fill64, "1973", 1, -95.4L},
        {"deaths exceed births 2000", R_fill::fill64, "2000", 1, -71.7L},
        {"births not known", R_fill::fill64, "1966", 1, fehlwert},
        {"women surplus 1975", R_fill::fill65, "1975", 1, 2.799L},
        {"women surplus 1991", R_fill::fill65, "1991", 1, 2.669L},
        {"women surplus 2000", R_fill::fill65, "2000", 1, 1.956L},
        {"women surplus not known", R_fill::fill65, "1976", 1, fehlwert},
    };
    for (const tabellen_fall &f : faelle) {
        SCOPED_TRACE(f.name);
        fuelle(f.fill);
        const long double w = wert(f.jahr, f.reihe);
        if (f.wert == fehlwert) {
            EXPECT_EQ(w, fehlwert);
        } else {
            EXPECT_NEAR(double(w), double(f.wert), 1e-9);
        }
    }
}

TEST_F(ReferenzChart, year_table_charts_cover_their_years) {
    struct fall {
        const char *name;
        void (*fill)();
        const char *erstes, *letztes;
        int zeilen, reihen;
    };
    const fall faelle[] = {
        {"43", R_fill::fill43, "1992", "2016", 25, 1},
        {"54", R_fill::fill54, "1950", "2016", 67, 1},
        {"62", R_fill::fill62, "1960", "2001", 42, 1},
        {"63", R_fill::fill63, "1975", "2000", 26, 2},
        {"64", R_fill::fill64, "1965", "2000", 36, 1},
        {"65", R_fill::fill65, "1975", "2000", 26, 1},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        fuelle(f.fill);
        ASSERT_EQ(d.anz_werte, f.zeilen);
        EXPECT_EQ(d.anz_datenreihen, f.reihen);
        EXPECT_EQ(d.werte[1].x_wert, f.erstes);
        EXPECT_EQ(d.werte[f.zeilen].x_wert, f.letztes);
    }
    fuelle(R_fill::fill43);
    EXPECT_EQ(d.anz_legend, 1);
    fuelle(R_fill::fill54);
    EXPECT_EQ(d.anz_legend, 0);
}

TEST_F(ReferenzChart, contribution_rate_table_keeps_its_given_rows) {
    struct fall {
        int jahr;
        std::int32_t rv, kv, alv, pv;
    };
    for (const fall &f : {fall{1957, 1400, 780, 200, 0}, fall{1995, 1920, 1320, 650, 100},
                          fall{2018, 1860, 1560, 300, 255}}) {
        SCOPED_TRACE(f.jahr);
        const auto &z = R_const::saetze[f.jahr];
        EXPECT_EQ(z[1], f.rv);
        EXPECT_EQ(z[2], f.kv);
        EXPECT_EQ(z[3], f.alv);
        EXPECT_EQ(z[4], f.pv);
    }
    // Only -1 marks a missing rate; long-term care is 0 before it began.
    for (int j = 1957; j <= 2018; ++j)
        for (int k = 1; k <= 4; ++k) {
            EXPECT_GE(R_const::saetze[j][k], -1) << j << " " << k;
            if (k == 1 || k == 4) {
                EXPECT_GE(R_const::saetze[j][k], 0) << j << " " << k;
            }
        }
    EXPECT_EQ(R_const::saetze[1994][4], 0);
}

TEST_F(ReferenzChart, year_tables_use_their_own_markers_only) {
    // Tables of amounts that cannot be negative mark a gap with -1; the two
    // that can be negative with -11111.
    for (const auto &z : R_fill::bev_mw) {
        EXPECT_GE(z[1], -1);
        EXPECT_GE(z[2], -1);
    }
    for (float w : R_fill::nettoquote) EXPECT_TRUE(w == -1.0F || w > 0);
    for (std::int32_t w : R_fill::bev) EXPECT_TRUE(w == -1 || w > 0);
    for (std::int32_t w : R_fill::nat) EXPECT_TRUE(w == -11111 || w > -11111);
    for (float w : R_param::steig) EXPECT_TRUE(w == -11111.0F || w > -100);
}

TEST_F(ReferenzChart, composition_charts_with_groups) {
    fuelle(R_fill::fill57);
    ASSERT_EQ(d.anz_werte, 10);
    EXPECT_EQ(d.anz_gruppen, 0);
    EXPECT_EQ(d.werte[5].x_wert, "Psychische Erkrankungen");
    EXPECT_EQ(d.werte[5].y_wert[1], 42.8L);
    EXPECT_EQ(d.werte[6].farbnr, 1);
    EXPECT_EQ(d.werte[10].farbnr, 5);

    fuelle(R_fill::fill67);
    ASSERT_EQ(d.anz_werte, 10);
    EXPECT_EQ(d.werte[10].y_wert[1], 0.04L);
    ASSERT_EQ(d.anz_gruppen, 4);
    EXPECT_EQ(d.gruppe[2].von, 2);
    EXPECT_EQ(d.gruppe[2].bis, 6);
    EXPECT_EQ(d.gruppe[2].beschr, "vorzeitige Altersrenten 40,2%");
    EXPECT_EQ(d.gruppe[4].bis, 10);

    fuelle(R_fill::fill68);
    ASSERT_EQ(d.anz_werte, 8);
    EXPECT_EQ(d.werte[7].x_wert, "Renten wegen verminderterter Erwerbsfähigkeit (174 Tsd)");
    EXPECT_EQ(d.werte[8].farbnr, 4);
    ASSERT_EQ(d.anz_gruppen, 4);
    EXPECT_EQ(d.gruppe[4].von, 8);
    EXPECT_EQ(d.gruppe[4].bis, 11);
    EXPECT_EQ(d.gruppe[4].beschr, "Renten wegen Todes 28,8%");
}

TEST_F(ReferenzChart, horizontal_bar_charts_show_all_eleven_rows) {
    fuelle(R_fill::fill69);
    ASSERT_EQ(d.anz_werte, 11);
    EXPECT_EQ(d.anz_datenreihen, 2);
    EXPECT_EQ(d.werte[2].x_wert, "Altersrente\rfür Frauen");
    EXPECT_EQ(d.werte[2].y_wert[1], 0);
    EXPECT_EQ(d.werte[11].x_wert, "Erwerbsminderungsrenten\r(teilweise Erwerbsminderung)");
    EXPECT_EQ(d.werte[11].y_wert[1], 602.99L);
    EXPECT_EQ(d.werte[11].y_wert[2], 444.29L);

    fuelle(R_fill::fill70);
    ASSERT_EQ(d.anz_werte, 11);
    EXPECT_EQ(d.anz_datenreihen, 4);
    EXPECT_EQ(d.legend[3], "Männer (neue Bundesländer)");
    EXPECT_EQ(d.werte[3].y_wert[4], 1229);
    EXPECT_EQ(d.werte[11].y_wert[4], 410);
}

TEST_F(ReferenzChart, band_charts_label_and_order_their_bands) {
    fuelle(R_fill::fill59);
    ASSERT_EQ(d.anz_werte, 11);
    EXPECT_EQ(d.x_titel, "Rentenzahlbetrag in € pro Monat");
    EXPECT_EQ(d.werte[1].x_wert, "0\rbis\r150");
    EXPECT_EQ(d.werte[10].x_wert, "1350\rbis\r1500");
    EXPECT_EQ(d.werte[11].x_wert, "über\r1500");
    EXPECT_EQ(d.werte[6].y_wert[2], 26.3F);

    fuelle(R_fill::fill61);
    EXPECT_EQ(d.werte[11].y_wert[1], 22.1F);
    EXPECT_EQ(d.titel1, "Schichtung von Versichertenrenten in den alten Bundesländern");

    // Series in legend order: men West, men East, women West, women East.
    fuelle(R_fill::fill60);
    ASSERT_EQ(d.anz_werte, 21);
    EXPECT_EQ(d.werte[1].x_wert, "0\rbis\r100");
    EXPECT_EQ(d.werte[21].x_wert, "über\r2000");
    EXPECT_EQ(d.werte[3].y_wert[1], 2.6L);
    EXPECT_EQ(d.werte[3].y_wert[2], 2.3L);
    EXPECT_EQ(d.werte[3].y_wert[3], 9.9L);
    EXPECT_EQ(d.werte[3].y_wert[4], 5.2L);

    fuelle(R_fill::fill71);
    ASSERT_EQ(d.anz_werte, 16);
    EXPECT_EQ(d.werte[1].x_wert, "250\rbis\r500");
    EXPECT_EQ(d.werte[15].x_wert, "3750\rbis\r4000");
    EXPECT_EQ(d.werte[16].x_wert, "über\r4000");
    EXPECT_EQ(d.werte[1].y_wert[2], 137.34L);

    fuelle(R_fill::fill72);
    EXPECT_EQ(d.werte[1].y_wert[1], 209.0L);
    EXPECT_EQ(d.werte[16].y_wert[2], 31.64L);

    fuelle(R_fill::fill73);
    EXPECT_EQ(d.x_titel, "Monatsentgelt in DM");
    EXPECT_EQ(d.werte[1].x_wert, "500\rbis\r1000");
    EXPECT_EQ(d.werte[16].x_wert, "über\r8000");
    EXPECT_EQ(d.werte[15].y_wert[2], 22.16L);
}

TEST_F(ReferenzChart, test_chart_draws_new_integers_from_100_to_299) {
    fuelle(R_fill::fill_test);
    ASSERT_EQ(d.anz_werte, 10);
    ASSERT_EQ(d.anz_datenreihen, 10);
    EXPECT_EQ(d.legend[2], "grün");
    EXPECT_EQ(d.werte[1].x_wert, "JAN");
    EXPECT_EQ(d.werte[10].x_wert, "OKT");
    std::vector<long double> erste;
    for (int i = 1; i <= 10; ++i)
        for (int k = 1; k <= 10; ++k) {
            const long double w = d.werte[i].y_wert[k];
            EXPECT_EQ(w, std::floor(w));
            EXPECT_GE(w, 100);
            EXPECT_LE(w, 299);
            erste.push_back(w);
        }
    fuelle(R_fill::fill_test);
    std::vector<long double> zweite;
    for (int i = 1; i <= 10; ++i)
        for (int k = 1; k <= 10; ++k) zweite.push_back(d.werte[i].y_wert[k]);
    EXPECT_NE(erste, zweite);
}

// The derived steps on records made here, so that each missing input can be
// placed where it shows a fault.
class Ableitung : public ReferenzChart {
protected:
    std::unique_ptr<diag_record> r = std::make_unique<diag_record>();

    void zeilen(int erstes_jahr, std::initializer_list<std::initializer_list<long double>> werte) {
        r->anz_werte = 0;
        r->anz_datenreihen = 3;
        int j = erstes_jahr;
        for (const auto &w : werte) {
            auto &z = r->werte[++r->anz_werte];
            z.x_wert = QString::number(j++);
            int k = 0;
            for (long double v : w) z.y_wert[++k] = v;
        }
    }
};

TEST_F(Ableitung, change_of_unemployment_leaves_out_what_is_missing) {
    zeilen(1960, {{0.271L}, {0.181L}, {fehlwert}, {0.186L}, {0.200L}});
    R_fill::ableitung::zunahme_in_tausend(*r);
    ASSERT_EQ(r->anz_werte, 4);
    EXPECT_EQ(r->werte[1].x_wert, "1961");
    EXPECT_EQ(r->werte[1].y_wert[1], (0.181L - 0.271L) * 1000);
    EXPECT_EQ(r->werte[2].y_wert[1], fehlwert);
    EXPECT_EQ(r->werte[3].y_wert[1], fehlwert);
    EXPECT_EQ(r->werte[4].x_wert, "1964");
    EXPECT_EQ(r->werte[4].y_wert[1], (0.200L - 0.186L) * 1000);

    zeilen(1960, {});
    R_fill::ableitung::zunahme_in_tausend(*r);
    EXPECT_EQ(r->anz_werte, 0);
}

TEST_F(Ableitung, deductions_need_all_three_parts_and_a_gross_wage) {
    zeilen(1960,
           {{60, 15, 25}, {60, fehlwert, 25}, {fehlwert, 15, 25}, {60, 15, fehlwert}, {0, 0, 0}});
    R_fill::ableitung::abzuege_in_prozent(*r);
    EXPECT_EQ(r->werte[1].y_wert[1], 40.0L / 100 * 100);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(r->werte[i].y_wert[1], fehlwert) << i;
}

TEST_F(Ableitung, insured_per_pension_keeps_inner_gaps_and_drops_trailing_ones) {
    zeilen(1962, {{8.12L, 25.88L},
                  {8.3L, fehlwert},
                  {0, 26.0L},
                  {fehlwert, 26.1L},
                  {25.52L, 53.813L},
                  {25.646L, fehlwert},
                  {25.7L, fehlwert}});
    R_fill::ableitung::versicherte_je_rente(*r);
    ASSERT_EQ(r->anz_werte, 5);
    EXPECT_EQ(r->werte[1].y_wert[1], 25.88L / 8.12L);
    EXPECT_EQ(r->werte[2].y_wert[1], fehlwert);
    EXPECT_EQ(r->werte[3].y_wert[1], fehlwert);
    EXPECT_EQ(r->werte[4].y_wert[1], fehlwert);
    EXPECT_EQ(r->werte[5].x_wert, "1966");
    EXPECT_EQ(r->werte[5].y_wert[1], 53.813L / 25.52L);

    zeilen(1962, {{8.12L, fehlwert}, {8.3L, fehlwert}});
    R_fill::ableitung::versicherte_je_rente(*r);
    EXPECT_EQ(r->anz_werte, 0);
}

TEST_F(Ableitung, contributions_into_entgeltpunkte_back_in_dm_before_2002) {
    gesetzliche_werte();
    r->anz_werte = 0;
    r->anz_datenreihen = 2;
    for (int j = 1957; j <= 2018; ++j) {
        auto &z = r->werte[++r->anz_werte];
        z.x_wert = QString::number(j);
        z.y_wert[1] = j < 2002 ? 14 / dm : 62.08L;
        z.y_wert[2] = fehlwert;
    }
    r->werte[2].y_wert[1] = fehlwert;  // 1958
    R_fill::ableitung::in_entgeltpunkte(*r);
    const auto zeile = [&](int j) -> const diag_zeile & { return r->werte[j - 1956]; };
    EXPECT_NEAR(double(zeile(1957).y_wert[1]), double(14.0L * 100 * 12 / 5043 / 14.0L), 1e-15);
    EXPECT_EQ(zeile(1957).y_wert[2], fehlwert);
    EXPECT_EQ(zeile(1958).y_wert[1], fehlwert);
    // No average earnings for 1959: no value, not an infinite one.
    EXPECT_EQ(zeile(1959).y_wert[1], fehlwert);
    EXPECT_EQ(zeile(2002).y_wert[1], 62.08L * 100 * 12 / 28626 / 18.6L);
    EXPECT_EQ(zeile(2018).y_wert[1], 62.08L * 100 * 12 / 38212 / 18.6L);

    // Without a contribution rate from 1981 on.
    R_defs::anz_stufenlos_mdh = 0;
    r->werte[2018 - 1956].y_wert[1] = 62.08L;
    R_fill::ableitung::in_entgeltpunkte(*r);
    EXPECT_EQ(zeile(2018).y_wert[1], fehlwert);
}

TEST_F(ReferenzChart, derived_charts_follow_their_statistics_chart) {
    auto basis = std::make_unique<diag_record>();
    struct fall {
        const char *name;
        void (*fill)();
        void (*basis_fill)(diag_record &);
        int weniger;
    };
    const fall faelle[] = {
        {"34 over 33", R_fill::fill34, R_data::fill33, 0},
        {"56 over 36", R_fill::fill56, R_data::fill36, 0},
        {"47 over 45", R_fill::fill47, R_data::fill45, 1},
        {"53 over 52", R_fill::fill53, R_data::fill52, 0},
    };
    gesetzliche_werte();
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        f.basis_fill(zeichne::gdaten);
        *basis = zeichne::gdaten;
        fuelle(f.fill);
        EXPECT_EQ(d.anz_werte, std::max(0, basis->anz_werte - f.weniger));
        EXPECT_EQ(d.anz_datenreihen, f.fill == R_fill::fill34 ? basis->anz_datenreihen : 1);
        for (int i = 1; i <= d.n_werte(); ++i)
            EXPECT_EQ(d.werte[i].x_wert, basis->werte[i + f.weniger].x_wert);
        EXPECT_TRUE(endlich(d));
    }
    zeichne::init_graph();
    R_data::fill45(zeichne::gdaten);
    if (zeichne::gdaten.anz_werte > 0) {
        fuelle(R_fill::fill47);
        EXPECT_EQ(d.werte[1].x_wert, "1961");
    }
    fuelle(R_fill::fill34);
    EXPECT_EQ(d.suff, "");
    EXPECT_EQ(d.suff_anzeige, " EP");
    EXPECT_EQ(d.nachkomma_anzeige, 4);
    EXPECT_TRUE(d.etext.contains("Die Zahlen für 2017 und 2018 sind vorläufig."));

    R_defs::versionsjahr = 2020;
    fuelle(R_fill::fill56);
    EXPECT_TRUE(d.etext.contains("Die Zahlen für 2017 und 2018 sind vor$läu$fig."));
}

TEST_F(ReferenzChart, insured_per_pension_ends_with_the_last_year_of_insured_persons) {
    auto basis = std::make_unique<diag_record>();
    zeichne::init_graph();
    R_data::fill16(zeichne::gdaten);
    *basis = zeichne::gdaten;
    fuelle(R_fill::fill66);
    int letzte = basis->n_werte();
    while (letzte > 0 && basis->werte[letzte].y_wert[2] < 0) --letzte;
    EXPECT_EQ(d.anz_werte, letzte);
    EXPECT_EQ(d.anz_datenreihen, 1);
    EXPECT_EQ(d.anz_legend, 0);
    EXPECT_TRUE(endlich(d));
    if (basis->n_werte() > 0) {
        // The built-in table has no insured persons for 2016.
        ASSERT_GT(d.anz_werte, 0);
        EXPECT_EQ(d.werte[d.anz_werte].x_wert, "2015");
        EXPECT_NEAR(double(d.werte[d.anz_werte].y_wert[1]), 53813.0 / 25520.0, 1e-12);
        EXPECT_NEAR(double(d.werte[1].y_wert[1]), 25880.0 / 8120.0, 1e-12);
    }
}

TEST_F(ReferenzChart, voluntary_contributions_in_entgeltpunkte_from_the_built_in_amounts) {
    gesetzliche_werte();
    for (int vj : {2018, 2020}) {
        SCOPED_TRACE(vj);
        R_defs::versionsjahr = vj;
        fuelle(R_fill::fill34);
        ASSERT_EQ(d.anz_werte, 2018 - 1957 + 1);
        EXPECT_EQ(d.werte[d.anz_werte].x_wert, "2018");
        // 14 DM a month in 1957 at 14 %, against 5043 DM average earnings.
        EXPECT_NEAR(double(wert("1957", 1)), 14.0 * 1200 / 5043 / 14, 1e-15);
        EXPECT_EQ(wert("1957", 2), fehlwert);
        EXPECT_NEAR(double(wert("2018", 1)), 83.70 * 1200 / 38212 / 18.6, 1e-15);
        EXPECT_NEAR(double(wert("2018", 2)), 83.70 * 1200 / 38212 / 18.6, 1e-15);
        // No average earnings for 1958 in the parameters: no value.
        EXPECT_EQ(wert("1958", 1), fehlwert);

        fuelle(R_fill::fill56);
        EXPECT_EQ(d.anz_werte, 2018 - 1957 + 1);
        EXPECT_NEAR(double(wert("1957", 1)), 105.0 * 1200 / 5043 / 14, 1e-15);
        EXPECT_NEAR(double(wert("2018", 1)), 1209.0 * 1200 / 38212 / 18.6, 1e-13);
    }
}
