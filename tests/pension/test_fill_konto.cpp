#include "persoenlich_fixtures.h"

#include "pension/r_fill.h"

using namespace R_fill;

namespace {

constexpr int West = 0;

const QString einleitung_996 =
    U("Das Dia$gramm stellt die im Lau$fe des Le$bens für die Er$mitt$lung der Ren$te ge$zahl$ten "
      "Bei$trä$ge dar. Da$bei wer$den Mark wie DM be$han$delt.#Die Senk$rech$te für das "
      "Be$rech$nungs$jahr trennt die bis$he$ri$gen von den in der Zu$kunft lie$gen$den "
      "Bei$trä$gen.#Un$ab$hän$gig vom Jahr der Zah$lung wur$den Bei$trags$sum$men er$mit$telt. "
      "Rück$schlüs$se auf die Ren$ten$hö$he er$lau$ben die$se Sum$men nicht. Für die Ren$ten$hö$he "
      "sind z.B. Bei$trä$ge aus Ar$beits$ent$gel$ten im Wes$ten in 1970 fast 3,5 mal so viel Wert "
      "wie in 1990.#");
const QString schluss_996_anfang =
    U("Der Bei$trags$auf$wand kann we$gen der auf die Ren$ten$be$rech$nung ");

}  // namespace

class Konto : public PersoenlichTest {
protected:
    void SetUp() override {
        PersoenlichTest::SetUp();
        person_muster();
        er->rententyp = 6;
        er->rentenart = 2;
        er->rentenbeginn = D(1, 4, 2020);
        er->rechtsstand = D(1, 7, 2018);
    }

    // Ceiling 78000 (general) and 96000 (miners) and average earnings 39000 in 2018.
    static void werte_2018() {
        auto &z = R_defs::par_bmg_west[1];
        z.beginn = D(1, 1, 2018);
        z.ende = D(31, 12, 2018);
        z.anv = 78000;
        z.arv = 78000;
        z.knrv = 96000;
        R_defs::anz_bmg_west = 1;
        R_defs::par_proviso_und_endgueltig[2018].endg_entgelt = 39000;
    }

    // Row of year y in the chart.
    Typendef::diag_zeile &jahr(int y) {
        const int von = g.werte[1].x_wert.section(QLatin1Char('\r'), 0, 0).toInt();
        return g.werte[y - von + 1];
    }
    long double summe_reihe(int k) {
        long double s = 0;
        for (int n = 1; n <= g.anz_werte; ++n) s += g.werte[n].y_wert[k];
        return s;
    }
};

TEST_F(Konto, years_from_sixteen_to_sixty_five_with_the_calculation_year_marked) {
    const struct {
        const char *name;
        void (*fill)(ergebnis_record &);
        const char *titel1;
        int marker;
    } faelle[] = {
        {"996", fill996, "Beitragsaufwand für Muster, Erika", 43},
        {"997", fill997, "EP für Gesamtleistungswert für Muster, Erika", 0},
        {"999", fill999, "Entgeltpunkte für Muster, Erika geb. 15.03.1960", 43},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        f.fill(*er);
        EXPECT_EQ(g.titel1, U(f.titel1));
        EXPECT_EQ(g.titel2, U("(Altersrente für Frauen ab 01.04.2020 / Rechtsstand JUL 18)"));
        EXPECT_EQ(g.anz_werte, 50);
        EXPECT_EQ(g.werte[1].x_wert, "1976\r16");
        EXPECT_EQ(g.werte[50].x_wert, "2025\r65");
        EXPECT_EQ(g.senkrechte, f.marker);
        EXPECT_EQ(g.x_titel, "Kalenderjahr (oben) / Lebensalter (unten)");
        EXPECT_EQ(g.y_teiler, 14);
    }
    EXPECT_EQ(g.anz_legend, 7);
    EXPECT_EQ(g.legend[6], "|Berechnungsjahr (2018)");
    EXPECT_EQ(g.legend[7], U("}maßgebende BBG"));
    EXPECT_TRUE(g.hintergrund_y_zeigen);
    EXPECT_EQ(g.max_vorgabe, 1.99);
}

TEST_F(Konto, span_grows_with_the_month_records_and_marginal_employment) {
    er->mo_anz = 2;
    er->mo[1].jahr = 70;
    er->mo[2].jahr = 130;
    er->anz_auf_gering = 1;
    er->auf_gering[1] = periode(West, 1, 100, D(1, 1, 1968), D(31, 1, 1968));
    fill997(*er);
    EXPECT_EQ(g.werte[1].x_wert, "1970\r10");
    EXPECT_EQ(g.anz_werte, 61);
    zeichne::init_graph();
    fill996(*er);
    EXPECT_EQ(g.werte[1].x_wert, "1968\r8") << "marginal employment widens only 996";
    EXPECT_EQ(g.werte[g.anz_werte].x_wert, "2030\r70");
}

TEST_F(Konto, subtitle_of_widows_and_period_pensions) {
    er->rententyp = 22;
    fill999(*er);
    EXPECT_EQ(g.titel2, U("(Große Witwenrente ab 01.04.2020 / Rechtsstand JUL 18)"));
    zeichne::init_graph();
    R_defs::person.anrede = 2;
    fill996(*er);
    EXPECT_EQ(g.titel2, U("(Große Witwerrente ab 01.04.2020 / Rechtsstand JUL 18)"));

    er->rententyp = 24;
    R_defs::person.ehe_start = D(1, 5, 1985);
    R_defs::person.ehe_ende = D(30, 9, 2001);
    zeichne::init_graph();
    fill997(*er);
    EXPECT_EQ(g.titel2,
              U("Altersrente aus Zeitraum von MAI 1985 bis SEP 2001 (bei Beginn am 01.04.2020)"));

    // Mend: an empty marriage date names no month instead of reading past the names.
    R_defs::person.ehe_start = {};
    R_defs::person.ehe_ende = {};
    zeichne::init_graph();
    fill996(*er);
    EXPECT_EQ(g.titel2,
              U("Altersrente aus Zeitraum von     1900 bis     1900 (bei Beginn am 01.04.2020)"));
}

TEST_F(Konto, chart_996_contributions_by_payer) {
    parameter_satz();
    er->anz_auf = 4;
    er->auf[1] = periode(West, 1, 100, D(1, 1, 2018), D(31, 12, 2018), 12000);
    er->auf[2] = periode(West, 1, 100, D(1, 1, 1960), D(31, 12, 1960), 12000);  // no row
    // A voluntary back-payment at the rate of June 2018: 18.6 % of 1000.
    er->auf[3] = periode(West, 1, 520, D(1, 1, 2017), D(31, 12, 2017), 1000);
    er->auf[3].spezial1 = 6;
    er->auf[3].spezial2 = 118;
    // Paid by a public fund: 18.6 % of 12000.
    er->auf[4] = periode(West, 1, 700, D(1, 1, 2016), D(31, 12, 2016), 12000);
    er->anz_auf_gering = 1;
    er->auf_gering[1] = periode(West, 1, 100, D(1, 1, 2010), D(31, 12, 2010), 12000);
    fill996(*er);
    EXPECT_NEAR(jahr(2018).y_wert[1], 1116, 1e-9L);
    EXPECT_NEAR(jahr(2018).y_wert[4], 1116, 1e-9L);
    EXPECT_EQ(jahr(2010).y_wert[1], 0) << "marginal employment: only the employer's part";
    EXPECT_NEAR(jahr(2010).y_wert[4], 1116, 1e-9L);
    EXPECT_NEAR(summe_reihe(1), 1116, 1e-9L) << "a period before the first row is left out";
    EXPECT_NEAR(jahr(2017).y_wert[2], 186, 1e-9L) << "voluntary back-payment";
    EXPECT_NEAR(summe_reihe(2), 186, 1e-9L);
    EXPECT_NEAR(jahr(2016).y_wert[5], 2232, 1e-9L) << "public fund";
    EXPECT_NEAR(summe_reihe(5), 2232, 1e-9L);
    EXPECT_EQ(summe_reihe(3), 0);
    EXPECT_EQ(g.anz_datenreihen, 5);
    EXPECT_EQ(g.legend[5], U("öffentliche Kassen"));
    EXPECT_EQ(g.legend[6], "|Berechnungsjahr (2018)");
    EXPECT_EQ(g.anz_legend, 6);
}

TEST_F(Konto, chart_996_higher_insurance_and_saar_currency) {
    auto &p = R_defs::person;
    p.geburtsdatum = D(1, 1, 1930);  // rows 1946..2018
    const struct {
        int code, jahr;
        long double betrag;
    } beitraege[] = {
        {1601, 1950, 195.583L}, {11601, 1950, 391.166L},
        {1602, 1950, 1000},     {1602, 1960, 1000},  // mend: no Saar rate after 1959
        {1602, 1946, 1000},                          // nor before 1947
        {1601, 2030, 195.583L},                      // mend: no row
        {1500, 1951, 195.583L},
    };
    for (const auto &b : beitraege) {
        auto &z = p.beitraege[++p.anz_beitraege];
        z.beitragsart = std::uint16_t(b.code);
        z.start_jahr = std::uint8_t(b.jahr - 1900);
        z.betrag1 = b.betrag;
    }
    fill996(*er);
    EXPECT_NEAR(jahr(1950).y_wert[3], 300 + 1000 * 0.0148L / 1.95583L, 1e-9L);
    EXPECT_NEAR(summe_reihe(3), jahr(1950).y_wert[3], 1e-9L);
}

TEST_F(Konto, chart_996_disturbances_compensations_and_settlements) {
    auto &p = R_defs::person;
    p.anzahl_stoerfaelle = 2;
    p.stoerfaelle[1].eintritt = D(1, 3, 2018);
    p.stoerfaelle[1].a_rv_west = 100;
    p.stoerfaelle[1].knrv_ost = 0.03L;          // half of 100.03: 50.015, rounded 50.02
    p.stoerfaelle[2].eintritt = D(1, 3, 2100);  // no row
    p.stoerfaelle[2].a_rv_west = 999;
    p.anzahl_ausgleich = 1;
    p.ausgleich[1].jahr = 118;
    p.ausgleich[1].a_rv_west = 10;
    p.ausgleich[1].knrv_west = 20;
    p.ausgleich[1].a_rv_ost = 30;
    p.ausgleich[1].knrv_ost = 40;
    p.anzahl_rvabfindung = 2;
    p.rvabfindung[1].jahr = 117;
    p.rvabfindung[1].betrag = 77;
    p.rvabfindung[2].jahr = 10;  // 1910: no row
    p.rvabfindung[2].betrag = 5;
    fill996(*er);
    EXPECT_NEAR(jahr(2018).y_wert[1], 50.02L + 100, 1e-9L);
    EXPECT_NEAR(jahr(2018).y_wert[4], 50.02L, 1e-9L);
    EXPECT_NEAR(jahr(2017).y_wert[1], 77, 1e-9L);
    EXPECT_NEAR(summe_reihe(1), 227.02L, 1e-9L);
    EXPECT_NEAR(summe_reihe(4), 50.02L, 1e-9L);
}

TEST_F(Konto, chart_996_summary_lines_of_the_payer_totals) {
    const struct {
        const char *name;
        long double selbst, nach, hoeher, arbeitgeber, kassen;
        QString zeilen;
    } faelle[] = {
        {"none", 0, 0, 0, 0, 0, QString()},
        {"one", 1234.5L, 0, 0, 0, 0, U("selbst getragen:²1234,50 €#")},
        {"two with total", 100, 0, 0, 200, 0,
         U("selbst getragen:²100,00 €\rArbeitgeber:²200,00 €\rinsgesamt:²300,00 €#")},
        {"all five", 1, 2, 3, 4, 5,
         U("selbst getragen:²1,00 €\rnachgezahlt:²2,00 €\rHöherversicherung:²3,00 €\r"
           "Arbeitgeber:²4,00 €\röffentliche Kassen:²5,00 €\rinsgesamt:²15,00 €#")},
        // Mend: the total adds the lines shown, not a negative one left out.
        {"negative total left out", 100, -50, 0, 200, 0,
         U("selbst getragen:²100,00 €\rArbeitgeber:²200,00 €\rinsgesamt:²300,00 €#")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        er->summe_selbst_getragen = f.selbst;
        er->summe_nachentrichtet = f.nach;
        er->summe_hoeherversicherung = f.hoeher;
        er->summe_arbeitgeber = f.arbeitgeber;
        er->summe_kassen = f.kassen;
        fill996(*er);
        EXPECT_TRUE(g.etext.startsWith(einleitung_996 + f.zeilen + schluss_996_anfang))
            << g.etext.toStdString();
        EXPECT_TRUE(g.etext.endsWith(U("von der Rechts$la$ge ab$wei$chen.")));
    }
}

TEST_F(Konto, chart_997_entgeltpunkte_and_ceiling_background) {
    werte_2018();
    er->zuschlag = 1;
    er->zuschlag_monatlich = 0.01L;
    er->mo_anz = 3;
    auto &m = er->mo[1];
    m.jahr = 118;
    m.dauer = 12;
    m.anheb_a_rv_wert = 0.8L;
    m.anheb_knrv_wert = 0.1L;
    m.a_rv = R_defs2::mindest;
    m.diagr_kibuez_wert = 5000;
    m.diagr_pflegebuez_wert = 2500;
    m.diagr_ausbild_wert = 100;
    er->mo[2] = m;
    er->mo[2].jahr = 70;  // mend: a month before the first row is left out
    er->mo[3].jahr = 118;
    fill997(*er);
    const auto &y = jahr(2018).y_wert;
    EXPECT_NEAR(y[1], 0.8L + 0.1L + 0.12L, 1e-12L);
    EXPECT_NEAR(y[2], 0.5L, 1e-12L);
    EXPECT_NEAR(y[3], 0.25L, 1e-12L);
    EXPECT_NEAR(y[4], 0.01L, 1e-12L);
    EXPECT_NEAR(summe_reihe(1), y[1], 1e-12L);
    EXPECT_EQ(g.anz_datenreihen, 4);
    EXPECT_EQ(g.anz_legend, 5);
    EXPECT_EQ(g.legend[5], U("}maßgebende BBG"));
    EXPECT_EQ(g.max_vorgabe, 1.99);
    EXPECT_EQ(g.senkrechte, 0);
    EXPECT_TRUE(g.etext.endsWith(U("zu 1,0\u00a0EP.#EP = Entgeltpunkte")));

    const int i2018 = 2018 - 1976 + 1;
    EXPECT_NEAR(g.hintergrund_y_werte[i2018], 2.0L, 1e-12L);
    EXPECT_EQ(g.hintergrund_y_werte[i2018 + 1], 0) << "average carried forward, no ceiling";
    // Mend: a year without average earnings has no background value.
    EXPECT_EQ(g.hintergrund_y_werte[1], fehlwert);
    erwarte_endlich(g);
}

TEST_F(Konto, chart_999_entgeltpunkte_by_kind_and_miners_background) {
    werte_2018();
    er->mo_anz = 2;
    auto &m = er->mo[1];
    m.jahr = 118;
    m.dauer = 12;
    m.anheb_a_rv_wert = 1.0L;
    m.anheb_knrv_wert = 0.2L;
    m.a_rv_kez_diff = 0.1L;
    m.knrv_kez_diff = 0.05L;
    m.a_rv_mind_wert = 1000;
    m.knrv_mind_wert = 500;
    m.a_rv_bgm_wert = 300;
    m.knrv_bgm_wert = 200;
    m.a_rv_bfz_wert = 1000;
    auto &m2 = er->mo[2];  // miners' months in a year without average earnings
    m2.jahr = 85;
    m2.dauer = 6;
    m2.anheb_knrv_wert = 0.5L;
    // Three months with minimum Entgeltpunkte in the miners' branch: a quarter
    // of the miners' share and the supplement for three months.
    er->zuschlag = 1;
    er->zuschlag_monatlich = 0.01L;
    er->mo_anz = 3;
    auto &m3 = er->mo[3];
    m3.jahr = 118;
    m3.dauer = 3;
    m3.knrv = R_defs2::mindest;
    m3.knrv_mind_wert = 100;
    fill999(*er);
    const auto &y = jahr(2018).y_wert;
    EXPECT_NEAR(y[1], 0.9L - 0.01L, 1e-12L);
    EXPECT_NEAR(y[2], 0.15L, 1e-12L);
    EXPECT_NEAR(y[3], 0.15L + 0.01L + 0.03L, 1e-12L);
    EXPECT_NEAR(y[4], 0.05L, 1e-12L);
    EXPECT_NEAR(y[5], 0.1L, 1e-12L);
    EXPECT_NEAR(g.hintergrund_y_werte[2018 - 1976 + 1],
                2.0L + 18000.0L / 39000 + 18000.0L / 39000 * 3 / 12, 1e-12L);
    // Mend: no miners' share on a row without average earnings.
    EXPECT_EQ(g.hintergrund_y_werte[1985 - 1976 + 1], fehlwert);
    erwarte_endlich(g);
}

TEST_F(Konto, chart_999_early_contribution_free_periods) {
    R_defs::person.geburtsdatum = D(1, 1, 1930);  // rows 1946..2018
    er->mo_anz = 1;
    auto &m = er->mo[1];
    m.jahr = 50;
    m.dauer = 6;
    m.a_rv_ez_wert = 600;
    m.a_rv_bfz_wert = 600;
    er->anrech_mindestbewertung_anv = 1.2L;
    er->monate_krank_arbeitslos_anv = 10;
    er->monate_schule_anv = 2;
    const struct {
        const char *name;
        int paz, naz;
        long double erwartet;
    } faelle[] = {
        {"substitute periods", 10, 5, 0.06L},
        {"contribution-free with minimum valuation", 1, 5, 0.06L + 1.2L / 12 * 6},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        er->paz_berech_alle = f.paz;
        er->naz_berech = f.naz;
        fill999(*er);
        EXPECT_NEAR(jahr(1950).y_wert[5], f.erwartet, 1e-12L);
    }
}

TEST_F(Konto, chart_999_backward_walk_over_unmarked_months) {
    er->gesamtleist_durchschnitt = 0.08L;
    er->paz_berech_alle = 10;
    er->naz_berech = 5;
    const struct {
        const char *name;
        int geburtsjahr, pknrv, panv;
        long double y1956, summe;
    } faelle[] = {
        {"miners' months first, then general", 1930, 3, 2, 5 * 0.08L, 5 * 0.08L},
        {"into 1955", 1930, 12, 2, 11 * 0.08L, 14 * 0.08L},
        // Mend: months of years before the first row are not added.
        {"years before the rows", 1940, 14, 2, 11 * 0.08L, 11 * 0.08L},
    };
    er->merk_paz[1956][12] = 1;  // a compulsory contribution: skipped
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        R_defs::person.geburtsdatum = D(1, 1, f.geburtsjahr);
        er->paz_berech_knrv = f.pknrv;
        er->paz_berech_anv = f.panv;
        fill999(*er);
        EXPECT_NEAR(jahr(1956).y_wert[5], f.y1956, 1e-12L);
        EXPECT_NEAR(summe_reihe(5), f.summe, 1e-12L);
    }
    zeichne::init_graph();
    er->paz_berech_alle = 4;
    fill999(*er);
    EXPECT_EQ(summe_reihe(5), 0) << "fewer compulsory than other months: no walk";
}

TEST_F(Konto, chart_999_paragraph_before_1997) {
    const QString absatz = U("Auf$wer$tun$gen von Pflicht$bei$trä$gen");
    er->rechtsstand = D(1, 7, 1996);
    fill999(*er);
    EXPECT_TRUE(g.etext.contains(absatz));
    EXPECT_TRUE(g.etext.contains(U("0,75\u00a0EP/Jahr un$ter$schrei$ten.#Die Senk$rech$te")));
    EXPECT_TRUE(g.etext.endsWith(U("lie$gen$den Ent$gelt$punk$ten.#EP = Entgeltpunkte")));
    zeichne::init_graph();
    er->rechtsstand = D(1, 1, 1997);
    fill999(*er);
    EXPECT_FALSE(g.etext.contains(absatz));
}

TEST_F(Konto, counts_beyond_their_arrays_are_clipped) {
    // Mend: counts that come from elsewhere never lead past an array.
    const struct {
        const char *name;
        int n;
    } faelle[] = {{"too large", 100000}, {"negative", -3}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        auto &p = R_defs::person;
        er->mo_anz = f.n;
        er->anz_auf = f.n;
        er->anz_auf_gering = f.n;
        p.anz_beitraege = f.n;
        p.anzahl_stoerfaelle = f.n;
        p.anzahl_ausgleich = f.n;
        p.anzahl_rvabfindung = f.n;
        for (auto fill : {fill996, fill997, fill999}) {
            zeichne::init_graph();
            EXPECT_NO_THROW(fill(*er));
            erwarte_endlich(g);
            EXPECT_LE(g.anz_werte, Typendef::max_werte);
        }
    }
}
