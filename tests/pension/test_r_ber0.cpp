#include "fixtures.h"

#include "foundation/datum_f.h"
#include "pension/r_ber0.h"

#include <cmath>

namespace {

struct kosten {
    long double an, ag, ka, frwn;
};

kosten berechne(const Typendef::auf_rec &a) {
    kosten k{-1, -1, -1, -1};
    R_ber0::aufwand(a, k.an, k.ag, k.ka, k.frwn);
    return k;
}

void erwarte(const kosten &k, long double an, long double ag, long double ka, long double frwn) {
    EXPECT_NEAR(k.an, an, 1e-9L) << "an";
    EXPECT_NEAR(k.ag, ag, 1e-9L) << "ag";
    EXPECT_NEAR(k.ka, ka, 1e-9L) << "ka";
    EXPECT_NEAR(k.frwn, frwn, 1e-9L) << "frwn";
}

constexpr int West = 0, Ost = 1;

}  // namespace

class Aufwand : public PensionTest {
protected:
    void SetUp() override {
        PensionTest::SetUp();
        parameter_satz();
    }
};

TEST_F(Aufwand, employment_full_year_2018_split_in_halves) {
    const auto a = periode(West, 1, 100, D(1, 1, 2018), D(31, 12, 2018), 12000);
    erwarte(berechne(a), 1116, 1116, 0, 0);
    erwarte(berechne(periode(West, 2, 100, D(1, 1, 2018), D(31, 12, 2018), 12000)), 1116, 1116, 0, 0);
}

TEST_F(Aufwand, dm_year_converts_the_contribution_before_the_split) {
    // 2232 DM = 1141.20 euro, then halved
    erwarte(berechne(periode(West, 1, 100, D(1, 1, 1995), D(31, 12, 1995), 12000)), 570.60L, 570.60L,
            0, 0);
}

TEST_F(Aufwand, miners_employee_pays_his_part_of_the_higher_rate) {
    // 24.7 % of 12000 = 2964; employee 9.3 / 24.7 of it
    erwarte(berechne(periode(West, 3, 100, D(1, 1, 2018), D(31, 12, 2018), 12000)), 1116, 1848, 0, 0);
}

TEST_F(Aufwand, rate_weighted_by_days_of_each_month) {
    // The miners' employee part is 8.75 % in August 1983 and 9.0 % in September:
    // 8.875 % over both months. 6000 x 24.5 % = 1470 DM = 751.60 euro.
    const auto a = periode(West, 3, 100, D(1, 8, 1983), D(30, 9, 1983), 6000);
    erwarte(berechne(a), 272.26L, 479.34L, 0, 0);
}

TEST_F(Aufwand, marginal_employment_flat_rate_changes_in_july_2006) {
    const struct {
        const char *name;
        datum start, ende;
        int spezial1;
        long double ag;
    } faelle[] = {
        {"starting 30 June 2006: 12 %", D(30, 6, 2006), D(30, 6, 2006), 0, 48},
        {"starting 1 July 2006: 15 %", D(1, 7, 2006), D(31, 7, 2006), 0, 60},
        {"household employment: 5 %", D(1, 7, 2006), D(31, 7, 2006), 1, 20},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        auto a = periode(West, 1, 2200, f.start, f.ende, 400);
        a.spezial1 = std::uint8_t(f.spezial1);
        erwarte(berechne(a), 0, f.ag, 0, 0);
    }
}

TEST_F(Aufwand, east_military_service_before_unification_costs_nothing) {
    erwarte(berechne(periode(Ost, 1, 700, D(2, 10, 1990), D(31, 12, 1990), 5000)), 0, 0, 0, 0);
    // From 3 October 1990: fictitious earnings of 0.75 x average earnings for
    // 89 days, 18.5 %, in DM, paid by the public fund.
    erwarte(berechne(periode(Ost, 1, 700, D(3, 10, 1990), D(31, 12, 1990))), 0, 0, 735.66L, 0);
}

TEST_F(Aufwand, fictitious_earnings_paid_by_public_funds) {
    const struct {
        const char *name;
        int grob, jahr;
        long double ka;
    } faelle[] = {
        {"kind 4 before 1984: 0.9 x average earnings two years earlier", 400, 1983, 2630.52L},
        {"kind 4 1984 to 1991: 0.7 x average earnings two years earlier", 400, 1990, 2575.39L},
        {"kind 4 from 1992: 0.8 x reference value", 400, 2018, 5437.15L},
        {"kind 7 before 1982: average earnings", 700, 1981, 2922.80L},
        {"kind 7 1982 to 1991: 0.75 x average earnings", 700, 1982, 2284.18L},
        {"kind 7 1992 to 1999: 0.8 x reference value", 700, 1995, 3706.63L},
        {"kind 7 from 2000: 0.6 x reference value", 700, 2018, 4077.86L},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        erwarte(berechne(periode(West, 1, f.grob, D(1, 1, f.jahr), D(31, 12, f.jahr))), 0, 0, f.ka, 0);
    }
}

TEST_F(Aufwand, military_service_with_own_earnings_keeps_them) {
    erwarte(berechne(periode(West, 1, 700, D(1, 1, 2018), D(31, 12, 2018), 12000)), 0, 0, 2232, 0);
}

TEST_F(Aufwand, care_periods_by_level_from_april_1995) {
    auto a = periode(West, 1, 1100, D(1, 4, 1995), D(31, 12, 1995));
    a.spezial3 = 2;
    a.spezial4 = 3;
    erwarte(berechne(a), 0, 0, 1853.31L, 0);
    a = periode(West, 1, 1100, D(1, 1, 2018), D(31, 12, 2018));
    a.spezial3 = 3;
    a.spezial4 = 12;
    erwarte(berechne(a), 0, 0, 6796.44L, 0);
    a.spezial4 = 13;
    erwarte(berechne(a), 0, 0, 0, 0);  // a level without a factor: no earnings
    a.spezial3 = 2;
    a.spezial4 = 0;
    erwarte(berechne(a), 0, 0, 0, 0);
}

TEST_F(Aufwand, care_periods_before_april_1995_paid_by_the_insured) {
    erwarte(berechne(periode(West, 1, 1100, D(1, 1, 1990), D(31, 12, 1990), 12000)), 1135.07L, 0, 0,
            0);
}

TEST_F(Aufwand, back_payment_takes_the_higher_rate_of_the_reference_month) {
    auto a = periode(West, 1, 500, D(1, 1, 1990), D(31, 12, 1990), 12000);
    a.spezial1 = 6;
    a.spezial2 = 118;  // June 2018: 18.6 % against 18.5 % in 1990
    erwarte(berechne(a), 1141.20L, 0, 0, 0);
    a.spezial1 = 0;
    a.spezial2 = 0;  // month and year of the period's end: 18.5 %
    erwarte(berechne(a), 1135.07L, 0, 0, 0);
}

TEST_F(Aufwand, reference_month_rule_also_serves_its_care_periods) {
    auto a = periode(West, 1, 1100, D(1, 1, 1990), D(31, 12, 1990), 12000);
    a.spezial1 = 2;
    a.spezial2 = 4;
    a.spezial3 = 6;
    a.spezial4 = 118;
    erwarte(berechne(a), 1141.20L, 0, 0, 0);
}

TEST_F(Aufwand, voluntary_contributions_west_by_class) {
    const struct {
        const char *name;
        int klasse;
        datum start, ende;
        long double betrag, ep, an;
    } faelle[] = {
        {"class 10: 800 a month for 12 months", 10, D(1, 1, 1990), D(31, 12, 1990), 0, 0, 908.05L},
        {"class 51: 12.5 a month", 51, D(1, 1, 1990), D(31, 12, 1990), 0, 0, 14.19L},
        {"class 50 gives no earnings, not negative ones", 50, D(1, 1, 1990), D(31, 12, 1990), 0, 0, 0},
        {"class 120: the period's own amount", 120, D(1, 1, 1990), D(31, 12, 1990), 1000, 0, 1135.07L},
        {"within one month: scaled by 30 of 28 days", 10, D(1, 2, 1990), D(28, 2, 1990), 0, 0, 81.08L},
        {"classes 101 to 112: earnings points x average earnings", 105, D(1, 1, 1990),
         D(31, 12, 1990), 1000, 0.5L, 1983.82L},
        {"before March 1957: no earnings", 10, D(1, 1, 1956), D(31, 12, 1956), 0, 0, 0},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        auto a = periode(West, 1, 300, f.start, f.ende, f.betrag);
        a.klasse = std::uint8_t(f.klasse);
        a.ep = f.ep;
        erwarte(berechne(a), f.an, 0, 0, 0);
    }
}

TEST_F(Aufwand, voluntary_contributions_east_are_the_class_amounts) {
    const struct {
        const char *name;
        int grob, klasse;
        long double an;
    } faelle[] = {
        {"grob 513 below class 210: 3 Mark a step", 513, 205, 92.03L},
        {"grob 513 from class 210: 6 Mark a step", 513, 212, 257.69L},
        {"grob 514: 5 Mark a step", 514, 220, 184.07L},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        auto a = periode(Ost, 1, f.grob, D(1, 1, 1985), D(31, 12, 1985));
        a.klasse = std::uint8_t(f.klasse);
        erwarte(berechne(a), f.an, 0, 0, 0);
    }
}

TEST_F(Aufwand, voluntary_back_payment_by_class_at_the_rate_of_its_year) {
    auto a = periode(West, 1, 531, D(1, 1, 1995), D(31, 12, 1995));
    a.klasse = 10;
    a.spezial2 = 95;  // a spezial1 of 0 means December of the end's year; DM year
    erwarte(berechne(a), 0, 0, 0, 912.96L);
    a.spezial1 = 6;
    a.spezial2 = 118;  // paid in euro at the June 2018 rate
    erwarte(berechne(a), 0, 0, 0, 1785.60L);
}

TEST_F(Aufwand, back_payment_at_the_rate_of_its_payment_month) {
    auto a = periode(West, 1, 520, D(1, 1, 2018), D(31, 12, 2018), 12000);
    a.spezial1 = 6;
    a.spezial2 = 118;
    erwarte(berechne(a), 0, 0, 0, 2232);
    a.spezial1 = 13;
    EXPECT_THROW(berechne(a), Datum_f::UnzulaessigesDatum);
}

TEST_F(Aufwand, care_and_other_kind_13_periods_by_payer) {
    const struct {
        const char *name;
        int gebiet, grob, spezial1;
        long double an, ag, ka;
    } faelle[] = {
        {"spezial1 2: public fund", West, 1301, 2, 0, 0, 2232},
        {"spezial1 3: public fund", West, 1301, 3, 0, 0, 2232},
        {"West spezial1 8: halves to insured and employer", West, 1301, 8, 1116, 1116, 0},
        {"East spezial1 8: public fund", Ost, 1301, 8, 0, 0, 2232},
        {"grob 1300 spezial1 7: insured", West, 1300, 7, 2232, 0, 0},
        {"grob 1300 other: halves to insured and fund", West, 1300, 0, 1116, 0, 1116},
        {"other kind 13: nobody", West, 1301, 0, 0, 0, 0},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        auto a = periode(f.gebiet, 2, f.grob, D(1, 1, 2018), D(31, 12, 2018), 12000);
        a.sva_vor_hochwertung = 1200000;  // East earnings in hundredths
        a.spezial1 = std::uint8_t(f.spezial1);
        erwarte(berechne(a), f.an, f.ag, f.ka, 0);
    }
}

TEST_F(Aufwand, saar_francs_converted_by_the_rate_of_their_year) {
    // 100000 francs x 0.0148 = 1480 DM at 10 % = 148 DM = 75.67 euro
    erwarte(berechne(periode(West, 1, 102, D(1, 1, 1950), D(31, 12, 1950), 100000)), 37.84L, 37.84L,
            0, 0);
    erwarte(berechne(periode(West, 1, 102, D(1, 1, 1960), D(31, 12, 1960), 100000)), 0, 0, 0, 0);
}

TEST_F(Aufwand, east_before_july_1990_charged_from_unrevalued_earnings) {
    const struct {
        const char *name;
        int zweig, grob, jahr;
        long double an, ag;
    } faelle[] = {
        {"employment 1985: 7.5 % employer, 6 % employee", 1, 100, 1985, 460.16L, 552.20L},
        {"self-employed: all to the insured", 1, 200, 1985, 1012.36L, 0},
        {"miners before 1978: 12 %", 3, 100, 1977, 460.16L, 828.29L},
        {"miners from 1978: 13.5 %", 3, 100, 1978, 460.16L, 920.33L},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        auto a = periode(Ost, f.zweig, f.grob, D(1, 1, f.jahr), D(31, 12, f.jahr), 99999);
        a.sva_vor_hochwertung = 1200000;
        a.fzr_vor_hochwertung = 300000;
        erwarte(berechne(a), f.an, f.ag, 0, 0);
    }
}

TEST_F(Aufwand, east_from_july_1990_at_the_general_rate_on_unrevalued_earnings) {
    auto a = periode(Ost, 1, 100, D(1, 7, 1990), D(31, 12, 1990), 99999);
    a.sva_vor_hochwertung = 600000;
    erwarte(berechne(a), 283.77L, 283.77L, 0, 0);
}

TEST_F(Aufwand, empty_period_costs_nothing) {
    for (auto [start, ende] : {std::pair{D(15, 3, 2018), D(14, 3, 2018)},
                               std::pair{D(15, 3, 2018), D(10, 3, 2018)}}) {
        SCOPED_TRACE(Datum_f::date_to_string(ende).toStdString());
        for (int grob : {100, 300, 400, 500, 1100, 1301}) {
            SCOPED_TRACE(grob);
            auto a = periode(West, 1, grob, start, ende, 12000);
            a.klasse = 10;
            a.spezial3 = 2;
            a.spezial4 = 1;
            const kosten k = berechne(a);
            for (long double v : {k.an, k.ag, k.ka, k.frwn}) {
                EXPECT_TRUE(std::isfinite(v));
                EXPECT_EQ(v, 0.0L);
            }
        }
    }
}

TEST_F(Aufwand, miners_period_without_a_rate_splits_nothing) {
    leeren();  // no parameter tables: no rate from 1984 on
    const kosten k = berechne(periode(West, 3, 100, D(1, 1, 2018), D(31, 12, 2018), 12000));
    for (long double v : {k.an, k.ag, k.ka, k.frwn}) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0.0L);
    }
}

TEST_F(Aufwand, kinds_without_a_rule_cost_nothing) {
    erwarte(berechne(periode(West, 1, 900, D(1, 1, 2018), D(31, 12, 2018), 12000)), 0, 0, 0, 0);
}

TEST_F(Aufwand, caller_record_unchanged) {
    const auto a = periode(West, 1, 100, D(1, 1, 2018), D(31, 12, 2018), 12000);
    auto kopie = a;
    berechne(kopie);
    EXPECT_EQ(kopie.laenge, 0);
    EXPECT_EQ(kopie.betrag, a.betrag);
}

TEST_F(Aufwand, minimum_earnings_supplement) {
    auto er = neues_ergebnis();
    er->zuschlag_monatlich = 0.0123456L;
    EXPECT_EQ(R_ber0::mindest_zuschlag(*er, 12), 0.0L) << "no supplement";
    EXPECT_EQ(R_ber0::mindest_zuschlag(*er, 255), 0.0L);
    er->zuschlag = 0.5L;
    EXPECT_NEAR(R_ber0::mindest_zuschlag(*er, 12), 0.1481L, 1e-12L);
    EXPECT_EQ(R_ber0::mindest_zuschlag(*er, 0), 0.0L);
}
