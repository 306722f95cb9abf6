#pragma once

#include "chart/zeichne.h"
#include "pension/auf_rec.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"

#include <gtest/gtest.h>
#include <memory>

using Typendef::datum;

inline datum D(int t, int m, int j) {
    return datum{std::uint8_t(t), std::uint8_t(m), std::uint8_t(j - 1900)};
}

// Every test starts from the inputs as the tool leaves them: empty.
class PensionTest : public ::testing::Test {
protected:
    void SetUp() override { leeren(); }
    void TearDown() override { leeren(); }

    static void leeren() {
        using namespace R_defs;
        par_stufenlos_mdh = {};
        anz_stufenlos_mdh = 0;
        par_bmg_west = {};
        anz_bmg_west = 0;
        par_bmg_ost = {};
        anz_bmg_ost = 0;
        par_ar_west = {};
        anz_ar_west = 0;
        par_ar_ost = {};
        anz_ar_ost = 0;
        par_bezugs_groesse_west = {};
        par_durchschn_entgelte = {};
        par_umrechnungsfaktor = {};
        par_proviso_und_endgueltig = {};
        person = personentyp{};
        seiten_parameter = seiten_parameter_rec{};
    }

    // Contribution rates from 1981 on: general / miners' branch.
    static void satz_zeile(datum beginn, datum ende, long double a_rv, long double knrv) {
        auto &z = R_defs::par_stufenlos_mdh[++R_defs::anz_stufenlos_mdh];
        z.beginn = beginn;
        z.ende = ende;
        z.btrsatz_a_rv = a_rv;
        z.btrsatz_knrv = knrv;
    }

    // A small but complete parameter set for the years the tests use.
    static void parameter_satz() {
        satz_zeile(D(1, 1, 1981), D(31, 12, 1994), 18.5L, 24.5L);
        satz_zeile(D(1, 1, 1995), D(31, 12, 2017), 18.6L, 24.7L);
        satz_zeile(D(1, 1, 2018), D(31, 12, 2030), 18.6L, 24.7L);
        R_defs::par_durchschn_entgelte[1980] = 29485;
        R_defs::par_durchschn_entgelte[1981] = 30900;
        R_defs::par_durchschn_entgelte[1982] = 32198;
        R_defs::par_durchschn_entgelte[1988] = 38896;
        R_defs::par_durchschn_entgelte[1990] = 41946;
        R_defs::par_proviso_und_endgueltig[2018].endg_entgelt = 38212;
        R_defs::par_bezugs_groesse_west[1995] = 48720;
        R_defs::par_bezugs_groesse_west[2010] = 30660;
        R_defs::par_bezugs_groesse_west[2018] = 36540;
    }

    static std::unique_ptr<R_defs2::ergebnis_record> neues_ergebnis() {
        return std::make_unique<R_defs2::ergebnis_record>();
    }
};

// The statistics charts with the version year of the tables (2018); the chart
// record is reset afterwards.
class VersionsjahrTest : public PensionTest {
protected:
    void SetUp() override {
        PensionTest::SetUp();
        R_defs::versionsjahr = 2018;
    }
    void TearDown() override {
        R_defs::versionsjahr = 0;
        zeichne::init_graph();
        PensionTest::TearDown();
    }
};

// beitragsart = area x 30000 + (branch - 1) x 10000 + grob.
inline Typendef::auf_rec periode(int gebiet, int zweig, int grob, datum start, datum ende,
                                 long double betrag = 0) {
    Typendef::auf_rec a;
    a.beitragsart = std::uint16_t(gebiet * 30000 + (zweig - 1) * 10000 + grob);
    a.start = start;
    a.ende = ende;
    a.betrag = betrag;
    return a;
}
