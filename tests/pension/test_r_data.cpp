#include "fixtures.h"

#include "chart/zeichne.h"
#include "pension/r_const.h"
#include "pension/r_data.h"
#include "pension/r_defs.h"
#include "pension/r_fill_ableitung.h"

#include <QString>
#include <array>
#include <climits>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

using Typendef::diag_record;
using Typendef::fehlwert;

namespace {

constexpr long double kurs = 1.95583L;

// Each statistics chart by its number, as fill_graph calls it.
const std::map<int, void (*)(diag_record &)> &statistik() {
    static const std::map<int, void (*)(diag_record &)> m = {
        {8, [](diag_record &d) { R_data::fill8(8, d); }},
        {9, [](diag_record &d) { R_data::fill8(9, d); }},
        {10, R_data::fill10}, {11, R_data::fill11}, {12, R_data::fill12},
        {13, R_data::fill13}, {14, R_data::fill14}, {15, R_data::fill15},
        {16, R_data::fill16}, {19, R_data::fill19}, {20, R_data::fill20},
        {21, R_data::fill21}, {22, R_data::fill22}, {23, R_data::fill23},
        {24, R_data::fill24}, {26, R_data::fill26}, {27, R_data::fill27},
        {28, R_data::fill28}, {29, R_data::fill29}, {30, R_data::fill30},
        {33, R_data::fill33}, {35, R_data::fill35}, {36, R_data::fill36},
        {37, [](diag_record &d) { R_data::fill37(1, d); }},
        {38, [](diag_record &d) { R_data::fill37(2, d); }},
        {39, [](diag_record &d) { R_data::fill37(3, d); }},
        {40, [](diag_record &d) { R_data::fill37(4, d); }},
        {41, [](diag_record &d) { R_data::fill37(5, d); }},
        {42, [](diag_record &d) { R_data::fill37(6, d); }},
        {45, R_data::fill45}, {46, R_data::fill46}, {48, R_data::fill48},
        {49, R_data::fill49}, {50, R_data::fill50}, {51, R_data::fill51},
        {52, R_data::fill52}, {55, R_data::fill55},
    };
    return m;
}

// West 2000..2003, East from 2002: the shape of the insured-persons and
// pension tables, with 2001 (DM) and 2002 (euro) on both sides of the change.
const auto west3 = R_data::mit_zeilen<3, 2000, 2003>({{2000, {-1, 1500, 2500}},
                                         {2001, {12345678, 2000, 3000}},
                                         {2002, {23456789, 4000, 6000}},
                                         {2003, {1, 2, -1}}});
const auto ost3 = R_data::mit_zeilen<3, 2002, 2003>({{2002, {7000000, 8000, 9000}}, {2003, {-1, 50, 70}}});
const auto west2 = R_data::mit_zeilen<2, 2000, 2003>(
    {{2000, {5000000, 2500000}}, {2001, {650, 720}}, {2002, {-1, 30}}, {2003, {10, 20}}});
const auto ost2 = R_data::mit_zeilen<2, 2002, 2003>({{2002, {3000000, 1500}}, {2003, {40, -1}}});
const auto spalte1 = R_data::mit_zeilen<1, 2000, 2003>({{2001, {1955830}}, {2002, {1234}}, {2003, {7}}});
const auto spalten4 =
    R_data::mit_zeilen<4, 2000, 2003>({{2001, {100, 200, 300, 400}}, {2002, {10, 20, 30, 40}}});
const auto spalten5 = R_data::mit_zeilen<5, 2000, 2003>({{2001, {10, 20, 30, 40, 900}}});

class RDataTest : public VersionsjahrTest {
protected:
    static diag_record &fuellen(int nr) {
        zeichne::init_graph();
        statistik().at(nr)(zeichne::gdaten);
        return zeichne::gdaten;
    }

    // The row of the year, or nullptr when the chart has none.
    static const Typendef::diag_zeile *jahr(const diag_record &d, int j) {
        for (int i = 1; i <= d.n_werte(); ++i)
            if (d.werte[i].x_wert == QString::number(j)) return &d.werte[i];
        return nullptr;
    }
};

}  // namespace

// The figures given for the tables, as each chart shows them.
TEST_F(RDataTest, charts_show_the_given_rows) {
    const struct {
        const char *name;
        int nr, jahr, reihe;
        long double wert;
    } faelle[] = {
        {"33 first minimum, DM", 33, 1957, 1, 14 / kurs},
        {"33 minimum 1977: rate x 100 DM", 33, 1977, 1, 18 / kurs},
        {"33 minimum 1978", 33, 1978, 1, 36 / kurs},
        {"33 minimum 2001", 33, 2001, 1, 120.33L / kurs},
        {"33 minimum 2002 already euro", 33, 2002, 1, 62.08L},
        {"33 minimum 2018", 33, 2018, 1, 83.70L},
        {"33 East none before 1992", 33, 1991, 2, fehlwert},
        {"33 East first year", 33, 1992, 2, 53.10L / kurs},
        {"33 East 2002", 33, 2002, 2, 62.08L},
        {"33 East 2018", 33, 2018, 2, 83.70L},
        {"36 maximum 1957", 36, 1957, 1, 105 / kurs},
        {"36 maximum 1977", 36, 1977, 1, 612 / kurs},
        {"36 maximum 1978", 36, 1978, 1, 666 / kurs},
        {"36 maximum 2001", 36, 2001, 1, 1661.70L / kurs},
        {"36 maximum 2002", 36, 2002, 1, 859.50L},
        {"36 maximum 2018", 36, 2018, 1, 1209},
        {"35 undefined in 1962", 35, 1962, 1, fehlwert},
        {"35 standard 1977", 35, 1977, 1, 327 / kurs},
        {"35 standard 1978", 35, 1978, 1, 350 / kurs},
        {"35 standard 2001", 35, 2001, 1, 855.68L / kurs},
        {"35 standard 2002", 35, 2002, 1, 447.90L},
        {"35 standard 2018", 35, 2018, 1, 566.37L},
        {"35 East 1992", 35, 1992, 2, 371.70L / kurs},
        {"35 East 2002", 35, 2002, 2, 374.36L},
        {"35 East 2018", 35, 2018, 2, 501.27L},
        {"26 West 1957", 26, 1957, 1, 660 / kurs},
        {"26 East none before 1991", 26, 1990, 2, fehlwert},
        {"26 West 1991", 26, 1991, 1, 4875 / kurs},
        {"26 East 1991", 26, 1991, 2, 2550 / kurs},
        {"26 East 2001", 26, 2001, 2, 6525 / kurs},
        {"26 West 2002", 26, 2002, 1, 3375},
        {"26 East 2018", 26, 2018, 2, 4425},
        {"27 West 1957", 27, 1957, 1, 93.75L / kurs},
        {"27 East none before 1991", 27, 1990, 2, fehlwert},
        {"27 West 1991", 27, 1991, 1, 480 / kurs},
        {"27 East 1991", 27, 1991, 2, 250 / kurs},
        {"27 2002 not divided", 27, 2002, 2, 325},
        {"27 from 2003 the statutory limit", 27, 2003, 2, 400},
        {"27 2018 the statutory limit", 27, 2018, 1, 450},
        {"16 pensions 1962", 16, 1962, 1, 8.12L},
        {"16 insured 1962", 16, 1962, 2, 25.88L},
        {"16 insured 2015", 16, 2015, 2, 53.813L},
        {"16 pensions 2016", 16, 2016, 1, 25.646L},
        {"16 insured 2016 missing", 16, 2016, 2, fehlwert},
        {"16 an unknown year is no value", 16, 1990, 1, fehlwert},
        {"19 men West 1992", 19, 1992, 1, 860},
        {"19 women East 2016", 19, 2016, 4, 887},
        {"28 health 1995", 28, 1995, 1, 13.2L},
        {"29 unemployment 1957", 29, 1957, 1, 2},
        {"30 pension 1995", 30, 1995, 1, 19.2L},
        {"30 care none before 1995", 30, 1994, 4, fehlwert},
        {"30 care 1995", 30, 1995, 4, 1},
        {"30 care 2018", 30, 2018, 4, 2.55L},
        {"13 KnRV West none up to 1979", 13, 1979, 3, fehlwert},
        {"37 saving 1960", 37, 1960, 1, 8.6L},
        {"39 net wage 2000", 39, 2000, 1, 64.6L},
        {"41 unemployment 2001", 41, 2001, 1, 10.3L},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const diag_record &d = fuellen(f.nr);
        const auto *z = jahr(d, f.jahr);
        ASSERT_NE(z, nullptr);
        EXPECT_NEAR(double(z->y_wert[f.reihe]), double(f.wert), 1e-9);
    }
}

// Each chart's divisor, the DM conversion before 2002, the East start and the
// column order, on small tables of our own (the built-in ones hold markers).
TEST_F(RDataTest, charts_scale_convert_and_order_the_tables_given) {
    using F = std::function<void(diag_record &)>;
    const F c8 = [](diag_record &d) { R_data::fill8(8, d, west3, ost3); };
    const F c9 = [](diag_record &d) { R_data::fill8(9, d, west3, ost3); };
    const F c10 = [](diag_record &d) { R_data::fill10(d, west2, ost2); };
    const F c11 = [](diag_record &d) { R_data::fill11(d, west2, ost2); };
    const F c12 = [](diag_record &d) { R_data::fill12(d, west2, ost2); };
    const F c13 = [](diag_record &d) { R_data::fill13(d, west3, ost3); };
    const F c14 = [](diag_record &d) { R_data::fill14(d, west2, ost2); };
    const F c15 = [](diag_record &d) { R_data::fill15(d, west3, ost3); };
    const F c16 = [](diag_record &d) { R_data::fill16(d, west2); };
    const F c20 = [](diag_record &d) { R_data::fill20(d, west2); };
    const F c21 = [](diag_record &d) { R_data::fill21(d, west2); };
    const F c22 = [](diag_record &d) { R_data::fill22(d, west2); };
    const F c23 = [](diag_record &d) { R_data::fill23(d, west3); };
    const F c45 = [](diag_record &d) { R_data::fill45(d, west2); };
    const F c46 = [](diag_record &d) { R_data::fill46(d, spalte1); };
    const F c48 = [](diag_record &d) { R_data::fill48(d, west2); };
    const F c49 = [](diag_record &d) { R_data::fill49(d, spalte1); };
    const F c50 = [](diag_record &d) { R_data::fill50(d, west2); };
    const F c51 = [](diag_record &d) { R_data::fill51(d, west2); };
    const F c52 = [](diag_record &d) { R_data::fill52(d, spalten4); };
    const F c53 = [](diag_record &d) {
        R_data::fill52(d, spalten4);
        R_fill::ableitung::abzuege_in_prozent(d);
    };
    const F c55 = [](diag_record &d) { R_data::fill55(d, spalten5); };
    const struct {
        const char *name;
        const F &fill;
        int jahr, reihe;
        long double wert;
    } faelle[] = {
        {"8 West in millions", c8, 2001, 1, 12345.678L},
        {"8 AnV West", c8, 2002, 2, 4},
        {"8 East none before its table", c8, 2001, 4, fehlwert},
        {"8 East in millions", c8, 2002, 4, 7000},
        {"8 KnRV East", c8, 2002, 6, 9},
        {"8 a missing entry stays missing", c8, 2000, 1, fehlwert},
        {"9 KnRV West not divided", c9, 2002, 1, 6000},
        {"9 KnRV East not divided", c9, 2002, 2, 9000},
        {"9 East none before its table", c9, 2001, 2, fehlwert},
        {"10 men West in millions", c10, 2000, 1, 5},
        {"10 women West in millions", c10, 2000, 2, 2.5L},
        {"10 men East in millions", c10, 2002, 3, 3},
        {"10 East none before its table", c10, 2001, 3, fehlwert},
        {"11 in thousands", c11, 2001, 1, 0.65L},
        {"11 women East in thousands", c11, 2002, 4, 1.5L},
        {"12 age in years", c12, 2001, 2, 72},
        {"12 men East in years", c12, 2003, 3, 4},
        {"13 duration in years", c13, 2001, 2, 200},
        {"13 AnV East in years", c13, 2002, 5, 800},
        {"13 KnRV missing", c13, 2003, 3, fehlwert},
        {"14 duration in years", c14, 2001, 1, 65},
        {"14 women East missing", c14, 2003, 4, fehlwert},
        {"15 in millions", c15, 2001, 1, 12.345678L},
        {"15 East in millions", c15, 2002, 4, 7},
        {"16 thousands into millions, no DM", c16, 2001, 1, 0.65L},
        {"20 billions, DM before 2002", c20, 2001, 1, 0.65L / kurs},
        {"20 2002 not converted", c20, 2002, 2, 0.03L},
        {"21 billions, DM", c21, 2001, 2, 0.72L / kurs},
        {"22 billions, DM", c22, 2001, 1, 0.65L / kurs},
        {"22 2003 not converted", c22, 2003, 2, 0.02L},
        {"23 KnRV billions, DM", c23, 2001, 3, 3 / kurs},
        {"23 KnRV 2002", c23, 2002, 3, 6},
        {"45 thousands into millions, no DM", c45, 2001, 2, 0.72L},
        {"46 percent", c46, 2001, 1, 195583},
        {"46 2003", c46, 2003, 1, 0.7L},
        {"46 missing", c46, 2000, 1, fehlwert},
        {"48 percent, no DM", c48, 2001, 2, 72},
        {"49 billions DM into euro", c49, 2001, 1, 1000000},
        {"49 2002 as stored", c49, 2002, 1, 1234},
        {"50 consumption DM", c50, 2001, 1, 650 / kurs},
        {"50 saving 2002", c50, 2002, 2, 30},
        {"51 entrepreneurial income DM", c51, 2001, 2, 720 / kurs},
        {"52 net wage from column 4", c52, 2001, 1, 400 / kurs},
        {"52 wage tax from column 3", c52, 2001, 2, 300 / kurs},
        {"52 employee contributions from column 2", c52, 2001, 3, 200 / kurs},
        {"52 employer contributions from column 1", c52, 2001, 4, 100 / kurs},
        {"52 net wage 2002", c52, 2002, 1, 40},
        {"52 employer contributions 2002", c52, 2002, 4, 10},
        // tax and employee contributions in net wage, tax and employee contributions
        {"53 deductions in percent", c53, 2001, 1, (300.0L + 200) / (400 + 300 + 200) * 100},
        {"53 2002", c53, 2002, 1, (30.0L + 20) / (40 + 30 + 20) * 100},
        {"53 no wage, no value", c53, 2000, 1, fehlwert},
        {"55 percent", c55, 2001, 5, 90},
        {"55 first sector", c55, 2001, 1, 1},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        f.fill(zeichne::gdaten);
        const diag_record &d = zeichne::gdaten;
        ASSERT_EQ(d.anz_werte, 4) << "one row per year of the table";
        EXPECT_EQ(d.werte[1].x_wert, QStringLiteral("2000"));
        const auto *z = jahr(d, f.jahr);
        ASSERT_NE(z, nullptr);
        if (f.wert == fehlwert)
            EXPECT_EQ(z->y_wert[f.reihe], fehlwert);
        else
            EXPECT_NEAR(double(z->y_wert[f.reihe]), double(f.wert), 1e-9);
    }
}

TEST_F(RDataTest, standard_pension_level_keeps_its_single_values) {
    const diag_record &d = fuellen(24);
    EXPECT_FLOAT_EQ(float(jahr(d, 1957)->y_wert[1]), 50.9f);
    EXPECT_FLOAT_EQ(float(jahr(d, 1957)->y_wert[2]), 57.3f);
    EXPECT_FLOAT_EQ(float(jahr(d, 2016)->y_wert[1]), 39.6f);
    EXPECT_FLOAT_EQ(float(jahr(d, 2016)->y_wert[2]), 44.5f);
    EXPECT_EQ(jahr(d, 1990)->y_wert[1], fehlwert);
}

// Years, series and legends of each chart with the version year 2018.
TEST_F(RDataTest, charts_have_their_years_and_series) {
    const struct {
        int nr, von, bis, reihen, legenden;
    } faelle[] = {
        {8, 1962, 1999, 6, 6},  {9, 1962, 1999, 2, 2},  {10, 1983, 1998, 4, 4},
        {11, 1981, 1998, 4, 4}, {12, 1960, 1999, 4, 4}, {13, 1960, 1999, 6, 6},
        {14, 1960, 1999, 4, 4}, {15, 1960, 2000, 6, 6}, {16, 1962, 2016, 2, 2},
        {19, 1992, 2016, 4, 4}, {20, 1974, 1998, 2, 2}, {21, 1958, 2000, 2, 2},
        {22, 1958, 1998, 2, 2}, {23, 1965, 1998, 3, 3}, {24, 1957, 2016, 2, 2},
        {26, 1957, 2018, 2, 2}, {27, 1957, 2018, 2, 2}, {28, 1957, 2018, 1, 0},
        {29, 1957, 2018, 1, 0}, {30, 1957, 2018, 4, 4}, {33, 1957, 2018, 2, 2},
        {35, 1962, 2018, 2, 2}, {36, 1957, 2018, 1, 0}, {45, 1960, 2001, 2, 2},
        {46, 1960, 1997, 1, 0}, {48, 1960, 1998, 2, 2}, {49, 1960, 1999, 1, 0},
        {50, 1960, 1999, 2, 2}, {51, 1960, 1999, 2, 2}, {52, 1960, 1999, 4, 4},
        {55, 1960, 1999, 5, 5},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.nr);
        const diag_record &d = fuellen(f.nr);
        ASSERT_EQ(d.anz_werte, f.bis - f.von + 1);
        EXPECT_EQ(d.werte[1].x_wert, QString::number(f.von));
        EXPECT_EQ(d.werte[d.anz_werte].x_wert, QString::number(f.bis));
        EXPECT_EQ(d.anz_datenreihen, f.reihen);
        EXPECT_EQ(d.anz_legend, f.legenden);
        EXPECT_FALSE(d.titel1.isEmpty());
        EXPECT_FALSE(d.etext.isEmpty());
    }
}

// The sources end with 2018: a later version year adds no row. Chart 27 too,
// although its statutory limit would give a figure for any year (mend: it
// went on to the version year, 500 rows up to 2456 for vj 5000).
TEST_F(RDataTest, contribution_charts_end_with_the_tables_last_year) {
    for (int vj : {2020, 5000, INT_MAX}) {
        R_defs::versionsjahr = vj;
        for (int nr : {27, 33, 35, 36}) {
            SCOPED_TRACE(testing::Message() << nr << " vj " << vj);
            const diag_record &d = fuellen(nr);
            EXPECT_EQ(d.werte[d.anz_werte].x_wert, QStringLiteral("2018"));
        }
    }
    const diag_record &d27 = fuellen(27);
    EXPECT_EQ(d27.anz_werte, 2018 - 1957 + 1);
    EXPECT_EQ(d27.werte[d27.anz_werte].y_wert[2], 450);
}

TEST_F(RDataTest, version_year_before_the_first_year_gives_titles_but_no_rows) {
    const struct {
        int nr, vj;
    } faelle[] = {{27, 1956}, {33, 1956}, {35, 1961}, {36, 1956}, {33, 0}, {27, INT_MIN}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.nr << " vj " << f.vj);
        R_defs::versionsjahr = f.vj;
        const diag_record &d = fuellen(f.nr);
        EXPECT_EQ(d.anz_werte, 0);
        EXPECT_FALSE(d.titel1.isEmpty());
    }
}

// A missing value is shown as -11111 exactly: never divided, converted or negative.
TEST_F(RDataTest, missing_values_are_never_scaled_or_converted) {
    int marker = 0;
    for (const auto &[nr, fill] : statistik()) {
        SCOPED_TRACE(nr);
        zeichne::init_graph();
        fill(zeichne::gdaten);
        const diag_record &d = zeichne::gdaten;
        for (int i = 1; i <= d.n_werte(); ++i)
            for (int s = 1; s <= d.n_reihen(); ++s) {
                const long double v = d.werte[i].y_wert[s];
                if (v == fehlwert) {
                    ++marker;
                    continue;
                }
                EXPECT_GE(v, 0) << d.werte[i].x_wert.toStdString() << " series " << s;
            }
    }
    EXPECT_GT(marker, 0);
}

TEST_F(RDataTest, ratio_charts_leave_out_years_without_a_value) {
    const struct {
        int nr;
        bool bis_2001;
    } faelle[] = {{37, false}, {38, false}, {39, true}, {40, false}, {41, true}, {42, false}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.nr);
        const diag_record &d = fuellen(f.nr);
        EXPECT_EQ(jahr(d, 2000) != nullptr, f.bis_2001);
        EXPECT_EQ(jahr(d, 2001) != nullptr, f.bis_2001);
        EXPECT_NE(jahr(d, 1960), nullptr);
        EXPECT_EQ(jahr(d, 1961), nullptr);
        for (int i = 1; i <= d.n_werte(); ++i) EXPECT_NE(d.werte[i].y_wert[1], fehlwert);
    }
}

TEST_F(RDataTest, out_of_range_numbers_fill_nothing) {
    for (int nr : {0, 7, -1}) {
        SCOPED_TRACE(nr);
        zeichne::init_graph();
        R_data::fill37(nr, zeichne::gdaten);
        EXPECT_EQ(zeichne::gdaten.anz_werte, 0);
        EXPECT_TRUE(zeichne::gdaten.titel1.isEmpty());
        R_data::fill8(nr, zeichne::gdaten);
        EXPECT_EQ(zeichne::gdaten.anz_werte, 0);
    }
}

TEST_F(RDataTest, texts_keep_their_markup_and_spelling) {
    const diag_record &d8 = fuellen(8);
    EXPECT_TRUE(d8.etext.contains(QStringLiteral("#ArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = ")));
    EXPECT_EQ(d8.legend[6], QStringLiteral("KnRV (neue Bundesländer)"));
    EXPECT_TRUE(fuellen(37).etext.startsWith(QStringLiteral("Das Dia$gramm stellt die Spar$qoute")));
    EXPECT_EQ(fuellen(33).legend[2],
              QStringLiteral("neue Bundesländer (Anwartschaftserhaltungsbeitrag)"));
    EXPECT_EQ(fuellen(52).legend[1], QStringLiteral("Nettolohn"));
    EXPECT_EQ(fuellen(12).titel2, QStringLiteral("Versichertenrenten in der AnV+ArV"));
}

// The figures given for the tables hold exactly, derived columns included.
TEST(RDataTabellen, given_rows_hold_exactly) {
    using R_data::kein_wert;
    const struct {
        const char *name;
        std::int32_t ist, soll;
    } faelle[] = {
        {"mdh_west 1957 min", R_data::mdh_west[1957][1], 1400},
        {"mdh_west 1957 max", R_data::mdh_west[1957][2], 10500},
        {"mdh_west 1957 std", R_data::mdh_west[1957][3], kein_wert},
        {"mdh_west 1961 std", R_data::mdh_west[1961][3], kein_wert},
        {"mdh_west 1977 min", R_data::mdh_west[1977][1], 1800},
        {"mdh_west 1977 max", R_data::mdh_west[1977][2], 61200},
        {"mdh_west 1977 std", R_data::mdh_west[1977][3], 32700},
        {"mdh_west 1978 min", R_data::mdh_west[1978][1], 3600},
        {"mdh_west 1978 max", R_data::mdh_west[1978][2], 66600},
        {"mdh_west 1978 std", R_data::mdh_west[1978][3], 35000},
        {"mdh_west 2001 min", R_data::mdh_west[2001][1], 12033},
        {"mdh_west 2001 max", R_data::mdh_west[2001][2], 166170},
        {"mdh_west 2001 std", R_data::mdh_west[2001][3], 85568},
        {"mdh_west 2002 min", R_data::mdh_west[2002][1], 6208},
        {"mdh_west 2002 max", R_data::mdh_west[2002][2], 85950},
        {"mdh_west 2002 std", R_data::mdh_west[2002][3], 44790},
        {"mdh_west 2018 min", R_data::mdh_west[2018][1], 8370},
        {"mdh_west 2018 max", R_data::mdh_west[2018][2], 120900},
        {"mdh_west 2018 std", R_data::mdh_west[2018][3], 56637},
        {"mdh_ost 1992 min", R_data::mdh_ost[1992][1], 5310},
        {"mdh_ost 1992 max", R_data::mdh_ost[1992][2], 120400},
        {"mdh_ost 1992 std", R_data::mdh_ost[1992][3], 37170},
        {"mdh_ost 2002 min", R_data::mdh_ost[2002][1], 6208},
        {"mdh_ost 2002 max", R_data::mdh_ost[2002][2], 85950},
        {"mdh_ost 2002 std", R_data::mdh_ost[2002][3], 37436},
        {"mdh_ost 2018 min", R_data::mdh_ost[2018][1], 8370},
        {"mdh_ost 2018 max", R_data::mdh_ost[2018][2], 120900},
        {"mdh_ost 2018 std", R_data::mdh_ost[2018][3], 50127},
        {"quoten 1960 saving", R_data::quoten[1960][1], 86},
        {"quoten 1960 employment", R_data::quoten[1960][6], 478},
        {"quoten 1992 wage", R_data::quoten[1992][4], 736},
        {"quoten 2000 saving", R_data::quoten[2000][1], kein_wert},
        {"quoten 2001 net wage", R_data::quoten[2001][3], 654},
        {"data 1962 pensions", R_data::data[1962][1], 8120},
        {"data 2015 insured", R_data::data[2015][2], 53813},
        {"data 2016 insured", R_data::data[2016][2], kein_wert},
        {"zahlb 1992 women East", R_data::zahlb[1992][4], 428},
        {"zahlb 2016 men East", R_data::zahlb[2016][3], 1118},
        {"27 West 1957", R_data::west_gering[1957][1], 9375},
        {"27 West 1991", R_data::west_gering[1991][1], 48000},
        {"27 East 1991", R_data::ost_gering[1991][1], 25000},
        {"27 West 2002", R_data::west_gering[2002][1], 32500},
        {"27 East 2002", R_data::ost_gering[2002][1], 32500},
        {"13 KnRV West 1960", R_data::west13[1960][3], kein_wert},
        {"13 KnRV West 1979", R_data::west13[1979][3], kein_wert},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.ist, f.soll);
    }
    const struct {
        const char *name;
        long double ist, soll;
    } kv[] = {
        {"26 West 1957", R_data::west_kv[1957], 660},
        {"26 West 1991", R_data::west_kv[1991], 4875},
        {"26 East 1991", R_data::ost_kv[1991], 2550},
        {"26 West 2001", R_data::west_kv[2001], 6525},
        {"26 East 2001", R_data::ost_kv[2001], 6525},
        {"26 West 2002", R_data::west_kv[2002], 3375},
        {"26 East 2002", R_data::ost_kv[2002], 3375},
        {"26 West 2018", R_data::west_kv[2018], 4425},
        {"26 East 2018", R_data::ost_kv[2018], 4425},
    };
    for (const auto &f : kv) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.ist, f.soll);
    }
}
