#include "pension/r_defs.h"
#include "pension/r_defs2.h"
#include "pension/r_vorspa.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <type_traits>

TEST(ApplicationState, start_values_are_set_again_by_init) {
    R_defs::merk_sel_tage[31][12][2154] = 7;
    R_defs::basis = 1;
    R_vorspa::code = 5;
    R_defs::init();
    R_vorspa::init();
    EXPECT_EQ(R_defs::merk_sel_tage[31][12][2154], 0);
    EXPECT_EQ(R_defs::basis, 80);
    EXPECT_TRUE(R_defs::resize_erlaubt);
    EXPECT_EQ(R_defs::upd, Typendef::no_datum);
    EXPECT_EQ(R_defs::oo_version, "????");
    EXPECT_EQ(R_vorspa::code, 0);
}

TEST(ApplicationState, calculation_result_and_prepared_charts_are_separate_records) {
    // Passing the result by value would copy about a megabyte of months.
    static_assert(!std::is_copy_constructible_v<R_defs2::ergebnis_record>);

    Typendef::diag_record *charts[] = {
        &R_defs::va_av_bei_beginn,    &R_defs::va_kapitalbedarf,        &R_defs::va_av_ab_beginn,
        &R_defs::eu_diag_daten,       &R_defs::hv_diag_daten,           &R_defs::ar_diag_daten,
        &R_defs::ar_kaufkraft_diag_daten, &R_defs::eu_vgl_av_diag_daten,
        &R_defs::hinzu_diag_daten_rente, &R_defs::hinzu_diag_daten_gesamtek,
        &R_defs::ar_optimal_diag_daten};
    std::set<Typendef::diag_record *> distinct(std::begin(charts), std::end(charts));
    EXPECT_EQ(distinct.size(), std::size(charts));

    // Filling one prepared chart leaves the others as they were.
    for (auto *c : charts) c->anz_werte = 0;
    R_defs::ar_diag_daten.anz_werte = 17;
    for (auto *c : charts)
        EXPECT_EQ(c->anz_werte, c == &R_defs::ar_diag_daten ? 17 : 0);
    R_defs::ar_diag_daten.anz_werte = 0;
}
