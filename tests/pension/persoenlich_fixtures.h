#pragma once

#include "fixtures.h"

#include "chart/zeichne.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"
#include "pension/r_fill.h"

#include <QLocale>
#include <cmath>
#include <initializer_list>
#include <memory>

using R_defs2::ergebnis_record;
using Typendef::diag_record;
using Typendef::fehlwert;

// The personal charts read the person, the result, the prepared chart records
// and a few options; each test starts from them as the tool leaves them: empty.
class PersoenlichTest : public PensionTest {
protected:
    void SetUp() override {
        PensionTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        eingaben_leeren();
        er = neues_ergebnis();
        zeichne::init_graph();
    }
    void TearDown() override {
        eingaben_leeren();
        zeichne::init_graph();
        QLocale::setDefault(QLocale::c());
        PensionTest::TearDown();
    }

    static void eingaben_leeren() {
        static const auto leer = std::make_unique<diag_record>();
        for (diag_record *d :
             {&R_defs::va_av_bei_beginn, &R_defs::va_kapitalbedarf, &R_defs::va_av_ab_beginn,
              &R_defs::eu_diag_daten, &R_defs::hv_diag_daten, &R_defs::ar_diag_daten,
              &R_defs::ar_kaufkraft_diag_daten, &R_defs::eu_vgl_av_diag_daten,
              &R_defs::hinzu_diag_daten_rente, &R_defs::hinzu_diag_daten_gesamtek,
              &R_defs::ar_optimal_diag_daten})
            *d = *leer;
        R_defs::berater = false;
        R_defs::regelaltersgrenze_jahre = 0;
        R_defs::regelaltersgrenze_monate = 0;
        R_defs::tagesdatum = {};
        R_defs::ar_berechnungszeitpunkt = {};
        R_defs::diagpar_gesamtleist_bbg = false;
        R_defs::diagpar_jahresvergleich_bbg = false;
        R_defs2::eu_anspr_bis = {};
    }

    // Erika Muster, born 15.03.1960, calculated in 2018.
    static void person_muster(const QString &variante = QString()) {
        auto &p = R_defs::person;
        p.nachname = QStringLiteral(" Muster ");
        p.vorname = QStringLiteral("Erika");
        p.variante = variante;
        p.geburtsdatum = D(15, 3, 1960);
        p.berechnungsdatum = D(10, 6, 2018);
        p.anrede = 1;
    }

    // The newest West pension value applies from `beginn`.
    static void rentenwert_west_ab(datum beginn) {
        R_defs::par_ar_west[1].beginn = beginn;
        R_defs::par_ar_west[1].ende = D(30, 6, 2155);
        R_defs::par_ar_west[1].ar = 32.03;
        R_defs::anz_ar_west = 1;
    }

    // Appends one row to a prepared record.
    static Typendef::diag_zeile &zeile(diag_record &d, const QString &x,
                                       std::initializer_list<long double> y) {
        auto &z = d.werte[++d.anz_werte];
        z.x_wert = x;
        int i = 1;
        for (long double w : y) z.y_wert[i++] = w;
        return z;
    }

    // No value of the chart is infinite or NaN.
    static void erwarte_endlich(const diag_record &d) {
        for (int n = 1; n <= Typendef::max_werte; ++n) {
            for (int k = 1; k <= Typendef::max_datenreihen; ++k)
                ASSERT_TRUE(std::isfinite(d.werte[n].y_wert[k])) << "row " << n << " series " << k;
            ASSERT_TRUE(std::isfinite(d.hintergrund_y_werte[n])) << "background row " << n;
        }
        for (int i = 1; i <= Typendef::max_datenreihen; ++i) {
            ASSERT_TRUE(std::isfinite(d.gruppe[i].yvon)) << "group " << i;
            ASSERT_TRUE(std::isfinite(d.gruppe[i].ybis)) << "group " << i;
        }
    }

    std::unique_ptr<ergebnis_record> er;
    diag_record &g = zeichne::gdaten;
};

inline QString U(const char *utf8) { return QString::fromUtf8(utf8); }
