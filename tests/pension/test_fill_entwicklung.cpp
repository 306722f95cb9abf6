#include "persoenlich_fixtures.h"

#include "pension/r_fill.h"

using namespace R_fill;

namespace {

const QString S0 = U("Zu$grun$de ge$legt wur$de der ak$tu$el$le Ren$ten$wert für ");
const QString S1 = U("Zu$grun$de ge$legt wur$de der je$weils ");
const QString S3 = U(" Für die Zu$kunft wur$de der ak$tu$el$le Ren$ten$wert für ");
const QString zeiten_grund =
    U("Es wur$den nur Zei$ten aus der Grund$be$rech$nung vor JUL 2018 be$rück$sich$tigt.#");
const QString einleitung_902 =
    U("Das Dia$gramm stellt für je$den mög$li$chen Ren$ten$be$ginn$ter$min bis ein Jahr nach "
      "Er$rei$chen der Re$gel$al$ters$gren$ze die je$weils höchs$te Al$ters$ren$te dar. "
      "Ab$schlä$ge we$gen vor$zei$ti$gen und Zu$schlä$ge we$gen auf$ge$scho$be$nen "
      "Ren$ten$be$ginns sind ge$son$dert aus$ge$wie$sen.#");

}  // namespace

class Entwicklung : public PersoenlichTest {
protected:
    void SetUp() override {
        PersoenlichTest::SetUp();
        person_muster();
        er->rechtsstand = D(1, 7, 2018);
        er->renten_in_euro_ausgeben = true;
    }

    // A prepared record from 2018 to 2025 with the given rows.
    static diag_record &vorbereitet(diag_record &d) {
        d.start_x_als_datum = D(1, 1, 2018);
        d.ende_x_als_datum = D(1, 1, 2025);
        d.anz_datenreihen = 12;
        return d;
    }
};

TEST_F(Entwicklung, series_exchange_moves_only_the_values_and_twice_restores) {
    zeile(g, "a", {1, 2, 3, 4, 5, 6});
    zeile(g, "b", {10, 20, 30, 40, 50, 60});
    g.werte[1].y_farb[2] = 7;
    g.werte[1].x_punkt[2] = 9;
    g.legend[2] = "zwei";
    tausche_datenreihe(g, 2, 6);
    EXPECT_EQ(g.werte[1].y_wert[2], 6);
    EXPECT_EQ(g.werte[2].y_wert[6], 20);
    EXPECT_EQ(g.werte[1].y_farb[2], 7) << "per-value colours stay";
    EXPECT_EQ(g.werte[1].x_punkt[2], 9);
    EXPECT_EQ(g.legend[2], "zwei");
    tausche_datenreihe(g, 2, 6);
    EXPECT_EQ(g.werte[1].y_wert[2], 2);
    EXPECT_EQ(g.werte[2].y_wert[6], 60);
    tausche_datenreihe(g, 3, 3);
    EXPECT_EQ(g.werte[2].y_wert[3], 30);
    tausche_datenreihe(g, 0, 26);  // no such series: nothing happens
    EXPECT_EQ(g.werte[2].y_wert[1], 10);
}

TEST_F(Entwicklung, copies_every_row_and_only_the_named_fields) {
    auto &q = vorbereitet(R_defs::ar_diag_daten);
    zeile(q, "2018", {100});
    q.werte[7].x_wert = "jenseits";  // beyond anz_werte: copied as well
    q.werte[7].y_wert[1] = 5;
    q.titel1 = "fremder Titel";
    q.kommentar = "fremder Kommentar";
    q.legend[1] = "fremde Legende";
    q.hintergrund_y_zeigen = true;
    fill902(*er);
    EXPECT_EQ(g.anz_werte, 1);
    EXPECT_EQ(g.werte[7].x_wert, "jenseits");
    EXPECT_EQ(g.werte[7].y_wert[1], 5) << "rows beyond the count get no value pass";
    EXPECT_EQ(g.titel1, U("Absicherung im Alter für Muster, Erika geb. 15.03.1960"));
    EXPECT_EQ(g.titel2, U("Entwicklung der Altersrente (Rechtsstand JUL 18)"));
    EXPECT_EQ(g.kommentar, "");
    EXPECT_EQ(g.legend[1], "Regelaltersrente");
    EXPECT_FALSE(g.hintergrund_y_zeigen);
    EXPECT_EQ(g.start_x_als_datum, D(1, 1, 2018));
    EXPECT_EQ(g.ende_x_als_datum, D(1, 1, 2025));
}

TEST_F(Entwicklung, titles_of_every_member) {
    R_defs::person.variante = "  Variante A ";
    const struct {
        const char *name;
        void (*fill)(ergebnis_record &);
        const char *titel1, *titel2, *x_titel;
    } faelle[] = {
        {"900", fill900, "Absicherung bei Erwerbsminderung für ",
         "Entwicklung einer vollen Erwerbsminderungsrente (Rechtsstand JUL 18)",
         "Rentenbeginn (oben) / Lebensalter bei Rentenbeginn in Jahren + Monaten (unten)"},
        {"901", fill901, "Absicherung des Ehepartners - ",
         "Entwicklung einer Witwenrente (Rechtsstand JUL 18)",
         "Rentenbeginn (oben) / Lebensalter bei Rentenbeginn in Jahren + Monaten (unten)"},
        {"903", fill903, "Absicherung im Alter für ",
         "Entwicklung der KAUFKRAFT-Altersrente (Rechtsstand JUL 18)",
         "Rentenbeginn (oben) / Lebensalter bei Rentenbeginn in Jahren + Monaten (unten)"},
        {"904", fill904, "Günstigste Rentenart im Alter für ",
         "Entwicklung der Alters- bzw. Erwerbsminderungsrente (Rechtsstand JUL 18)",
         "Rentenbeginn (oben) / Lebensalter bei Rentenbeginn in Jahren + Monaten (unten)"},
        {"905", fill905, "Hinzuverdienst für ",
         "Rentenhöhe bei unterschiedlich hohem Hinzuverdienst",
         "Hinzuverdienst (monatlich/jährlich)"},
        {"906", fill906, "Hinzuverdienst für ",
         "Gesamteinkommen bei unterschiedlich hohem Hinzuverdienst",
         "Hinzuverdienst (monatlich/jährlich)"},
        {"907", fill907, "optimaler Altersrentenbeginn für ",
         "Rentenertrag bis zur Regelaltersgrenze (Rechtsstand JUL 18)",
         "Rentenbeginn (oben)/Lebensalter bei Rentenbeginn (Mitte)/Rentenertrag aufgezehrt ab "
         "Lebensalter (unten)"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        f.fill(*er);
        EXPECT_EQ(g.titel1, U(f.titel1) + U("Muster, Erika geb. 15.03.1960 (Variante A)"));
        EXPECT_EQ(g.titel2, U(f.titel2));
        EXPECT_EQ(g.x_titel, U(f.x_titel));
    }
}

TEST_F(Entwicklung, chart_900_without_adviser_sums_the_parts_and_converts_to_dm) {
    auto &q = vorbereitet(R_defs::eu_diag_daten);
    zeile(q, "a", {1, 2, 3, 4, 5, 6, 7});
    zeile(q, "b", {100, 0, 0, 0, 0, 0});
    er->renten_in_euro_ausgeben = false;
    fill900(*er);
    EXPECT_NEAR(g.werte[1].y_wert[1], 21 * 1.95583L, 1e-12L);
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(g.werte[1].y_wert[k], 0) << k;
    EXPECT_EQ(g.werte[1].y_wert[7], 7) << "series 7 is neither summed nor converted";
    EXPECT_NEAR(g.werte[2].y_wert[1], 195.583L, 1e-12L);
    EXPECT_EQ(g.legend[1], "Rentenbetrag (Anspruch gegeben)");
    EXPECT_EQ(g.legend[2], "");
    EXPECT_EQ(g.anz_legend, 7) << "no start date without entitlement";
    EXPECT_TRUE(g.mind2_eu_und_danach_nicht_wieder);
}

TEST_F(Entwicklung, chart_900_with_adviser_keeps_the_parts_in_euro) {
    R_defs::berater = true;
    auto &q = vorbereitet(R_defs::eu_diag_daten);
    zeile(q, "a", {1, 2, 3, 4, 5, 6});
    zeile(q, "b", {1, 2, 3, 4, 5, 6}).transparent = true;
    fill900(*er);
    EXPECT_EQ(g.werte[1].y_wert[1], 1);
    EXPECT_EQ(g.werte[1].y_wert[6], 6);
    EXPECT_EQ(g.anz_legend, 8);
    EXPECT_EQ(g.legend[1], "Beitragszeit");
    EXPECT_EQ(g.legend[6], "sonstige");
    EXPECT_EQ(g.legend[7], "");
    EXPECT_EQ(g.legend[8], U("}kein Anspruch (außer in Ausnahmefällen)"));
}

TEST_F(Entwicklung, chart_901_converts_each_part_to_dm_without_summing) {
    auto &q = vorbereitet(R_defs::hv_diag_daten);
    zeile(q, "a", {1, 2, 3, 4, 5, 6, 7});
    zeile(q, "b", {100, 0, 0, 0, 0, 50});
    for (bool euro : {false, true}) {
        SCOPED_TRACE(euro);
        zeichne::init_graph();
        er->renten_in_euro_ausgeben = euro;
        fill901(*er);
        const long double f = euro ? 1 : 1.95583L;
        for (int k = 1; k <= 6; ++k) EXPECT_NEAR(g.werte[1].y_wert[k], k * f, 1e-12L) << k;
        EXPECT_EQ(g.werte[1].y_wert[7], 7) << "series 7 is not converted";
        EXPECT_NEAR(g.werte[2].y_wert[1], 100 * f, 1e-12L);
        EXPECT_EQ(g.werte[2].y_wert[2], 0);
        EXPECT_NEAR(g.werte[2].y_wert[6], 50 * f, 1e-12L);
    }
}

TEST_F(Entwicklung, entitlement_flag_follows_rows_one_and_two_and_never_regained_entitlement) {
    const struct {
        const char *name;
        std::initializer_list<bool> transparent;
        bool mind2;
    } faelle[] = {
        {"all with entitlement", {false, false, false, false}, true},
        {"lost for good from row 3", {false, false, true, true}, true},
        {"lost and regained", {false, false, true, false}, false},
        {"row 1 without", {true, false, false}, false},
        {"row 2 without", {false, true, false}, false},
        {"no rows: rows 1 and 2 as copied count", {}, true},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        eingaben_leeren();
        zeichne::init_graph();
        auto &q = vorbereitet(R_defs::hv_diag_daten);
        for (bool t : f.transparent) zeile(q, "x", {1}).transparent = t;
        fill901(*er);
        EXPECT_EQ(g.mind2_hv_und_danach_nicht_wieder, f.mind2);
    }
}

TEST_F(Entwicklung, age_pension_values_zero_becomes_missing_before_the_exchange) {
    auto &q = vorbereitet(R_defs::ar_diag_daten);
    zeile(q, "2018", {100, 0, 3, 4, 5, 6, 7, 8, 0, 10, 0, 12});
    er->renten_in_euro_ausgeben = false;
    fill902(*er);
    const auto &y = g.werte[1].y_wert;
    EXPECT_NEAR(y[1], 195.583L, 1e-12L);
    EXPECT_NEAR(y[2], 6 * 1.95583L, 1e-12L) << "series 6 now shows at position 2";
    EXPECT_EQ(y[6], fehlwert) << "the missing value moved with its kind";
    EXPECT_NEAR(y[4], 8 * 1.95583L, 1e-12L);
    EXPECT_NEAR(y[8], 4 * 1.95583L, 1e-12L);
    EXPECT_EQ(y[9], fehlwert);
    EXPECT_EQ(y[11], 0) << "series 11 and 12 are not touched";
    EXPECT_EQ(y[12], 12);
    EXPECT_EQ(g.anz_legend, 10);
    EXPECT_EQ(g.legend[2], U("für langjährig Versicherte"));
    EXPECT_EQ(g.legend[9], U("Abschläge"));
    EXPECT_EQ(g.legend[10], U("Zuschläge"));
}

TEST_F(Entwicklung, age_pension_text_with_one_footnote_ends_with_its_line_break) {
    rentenwert_west_ab(D(1, 7, 2018));
    auto &q = R_defs::ar_diag_daten;
    q.start_x_als_datum = D(1, 8, 2018);
    zeile(q, "2018", {100}).vorverlegt = true;
    fill902(*er);
    EXPECT_EQ(g.etext, einleitung_902 + zeiten_grund + S0 + "JUL 2018.#" +
                           U("Mög$li$che Ren$te bei ge$wünsch$tem frü$he$ren Be$ginn:\r"
                             "(*) im An$trags$mo$nat\r"));
}

TEST_F(Entwicklung, age_pension_footnotes_and_chart_907_puts_each_on_its_own_line) {
    for (diag_record *q : {&R_defs::ar_optimal_diag_daten, &R_defs::ar_diag_daten}) {
        zeile(*q, "a", {1}).vorverlegt = true;
        auto &b = zeile(*q, "b", {1});
        b.vorverlegt = true;
        b.disposition = true;
        q->regar_schlechter = true;
        q->abschlagsfrei_vor_regar_schlechter = true;
    }
    fill907(*er);
    EXPECT_TRUE(g.etext.endsWith(U(
        "Mög$li$che Ren$te bei ge$wünsch$tem frü$he$ren Be$ginn:\r(*) im An$trags$mo$nat\r"
        "(**) in 3-Mo$nats$frist\r"
        "(--) Teil$ren$te zur ab$schlags$frei$en AR nie$dri$ger als Teil$ren$te der AR mit "
        "Ab$schlä$gen\r"
        "(-) Re$gel$al$ters$ren$te nie$dri$ger als vor$zei$ti$ge Al$ters$ren$te ab Re$gel$al$ter")))
        << g.etext.toStdString();
    EXPECT_TRUE(g.regar_schlechter);

    zeichne::init_graph();
    fill902(*er);  // the same rows in 902: "(**)" ends the text, no 907 lines
    EXPECT_TRUE(g.etext.endsWith(U("(*) im An$trags$mo$nat\r(**) in 3-Mo$nats$frist")));
}

TEST_F(Entwicklung, chart_907_reports_eight_rows_and_twelve_series) {
    auto &q = vorbereitet(R_defs::ar_optimal_diag_daten);
    for (int i = 0; i < 3; ++i) zeile(q, "r", {0, 1, 2});
    q.werte[5].y_wert[1] = 0;
    q.werte[5].y_wert[2] = 7;
    fill907(*er);
    EXPECT_EQ(g.anz_werte, 8);
    EXPECT_EQ(g.werte[1].y_wert[1], fehlwert);
    EXPECT_EQ(g.werte[5].y_wert[1], 0) << "an added row gets no value pass";
    EXPECT_EQ(g.werte[5].y_wert[6], 7) << "but takes part in the exchange";
    EXPECT_EQ(g.anz_datenreihen, 12);
    EXPECT_EQ(g.anz_legend, 12);
    EXPECT_EQ(g.legend[12], "höchste EP in letzten 15 Jahren");
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(g.reihe_nur_exportieren[i], i >= 9) << i;
    EXPECT_EQ(g.reihe_format[11], Typendef::treihenformat::fm_4);
    EXPECT_EQ(g.reihe_format[12], Typendef::treihenformat::fm_4);
    EXPECT_EQ(g.reihe_format[10], Typendef::treihenformat::fm_standard);
}

TEST_F(Entwicklung, pension_value_sentence_by_member_and_dates) {
    auto &p = R_defs::person;
    const struct {
        const char *name;
        void (*fill)(ergebnis_record &);
        diag_record *quelle;
        datum start;
        long double west, ost, preis;
        QString erwartet;
        QString fehlt = {};  // a text that must not follow
        datum ende = D(1, 1, 2025);
    } faelle[] = {
        {"902 start before, end after", fill902, &R_defs::ar_diag_daten, D(1, 1, 2018), 0, 0, 0,
         S1 + U("gül$ti$ge ak$tu$el$le Ren$ten$wert.#") + S3 +
             U("JUL 2018 un$ver$än$dert un$ter$stellt.")},
        {"902 start not before", fill902, &R_defs::ar_diag_daten, D(1, 7, 2018), 0, 0, 0,
         S0 + U("JUL 2018.")},
        {"900 start before", fill900, &R_defs::eu_diag_daten, D(1, 1, 2018), 0, 0, 0,
         S1 + U("gül$ti$ge ak$tu$el$le Ren$ten$wert.") + S3 +
             U("JUL 2018 un$ver$än$dert un$ter$stellt.#")},
        {"901 with increase", fill901, &R_defs::hv_diag_daten, D(1, 8, 2018), 2.5L, 3, 0,
         S0 + U("JUL 2018 mit ei$ner jähr$li$chen Er$hö$hung um 2,50% (West) bzw. 3,00% (Ost).")},
        {"903 start before with rates", fill903, &R_defs::ar_kaufkraft_diag_daten, D(1, 1, 2018), 2,
         2.5L, 1.5L,
         S1 + U("gül$ti$ge ak$tu$el$le Ren$ten$wert.#") + S3 +
             U("JUL 2018 jähr$li$ch um 2,00% (West) bzw. 2,50% (Ost) er$höht so$wie ei$ne "
               "Preis$stei$ge$rungs$ra$te von 1,50% be$rück$sich$tigt.")},
        {"903 start not before, no rates", fill903, &R_defs::ar_kaufkraft_diag_daten, D(1, 8, 2018),
         0, 0, 0, S0 + U("JUL 2018.")},
        {"900 start not before", fill900, &R_defs::eu_diag_daten, D(1, 7, 2018), 2, 3, 0,
         S0 + U("JUL 2018.#Die An$spruchs"), S3},
        {"901 start before, end after", fill901, &R_defs::hv_diag_daten, D(1, 1, 2018), 2, 3, 0,
         S1 + U("gül$ti$ge ak$tu$el$le Ren$ten$wert.") + S3 +
             U("JUL 2018 un$ver$än$dert un$ter$stellt.")},
        {"901 start before, end not after", fill901, &R_defs::hv_diag_daten, D(1, 1, 2018), 2, 3,
         0, S1 + U("gül$ti$ge ak$tu$el$le Ren$ten$wert."), S3, D(1, 7, 2018)},
        {"901 start not before, no increase", fill901, &R_defs::hv_diag_daten, D(1, 8, 2018), 0, 0,
         0, S0 + U("JUL 2018."), U(" mit ei$ner")},
        {"902 start before, end not after", fill902, &R_defs::ar_diag_daten, D(1, 1, 2018), 0, 0, 0,
         S1 + U("gül$ti$ge ak$tu$el$le Ren$ten$wert."), S3, D(1, 7, 2018)},
        {"904 start not before", fill904, &R_defs::eu_vgl_av_diag_daten, D(1, 7, 2018), 0, 0, 0,
         S0 + U("JUL 2018.")},
        {"903 start before, end after, no rates", fill903, &R_defs::ar_kaufkraft_diag_daten,
         D(1, 1, 2018), 0, 0, 0,
         S1 + U("gül$ti$ge ak$tu$el$le Ren$ten$wert.#") + S3 +
             U("JUL 2018 un$ver$än$dert un$ter$stellt.")},
        {"903 start not before with rates", fill903, &R_defs::ar_kaufkraft_diag_daten,
         D(1, 8, 2018), 0, 0, 1.5L,
         S0 + U("JUL 2018 mit ei$ner jähr$li$chen Er$hö$hung um 0,00% (West) bzw. 0,00% (Ost) "
                "so$wie ei$ne Preis$stei$ge$rungs$ra$te von 1,50%.")},
    };
    rentenwert_west_ab(D(1, 7, 2018));
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        auto &q = vorbereitet(*f.quelle);
        q.start_x_als_datum = f.start;
        q.ende_x_als_datum = f.ende;
        p.rentenanpassungssatz_west = f.west;
        p.rentenanpassungssatz_ost = f.ost;
        p.preissteigerung = f.preis;
        f.fill(*er);
        EXPECT_TRUE(g.etext.contains(f.erwartet)) << g.etext.toStdString();
        if (!f.fehlt.isEmpty()) {
            EXPECT_FALSE(g.etext.contains(f.fehlt)) << g.etext.toStdString();
        }
    }
}

TEST_F(Entwicklung, chart_907_takes_the_earlier_date_of_its_result) {
    rentenwert_west_ab(D(1, 7, 2018));
    er->aktueller_rentenwert_datum_fuer_ar_diagramm = D(1, 1, 2017);
    fill907(*er);
    EXPECT_TRUE(g.etext.endsWith(S0 + "JAN 2017.")) << g.etext.toStdString();
}

TEST_F(Entwicklung, chosen_pension_value_wins_and_900_still_states_entitlement) {
    rentenwert_west_ab(D(1, 7, 2018));
    R_defs::person.rentenwert_monat = 1;
    R_defs::person.rentenwert_jahr = 117;
    fill900(*er);
    EXPECT_TRUE(g.etext.contains(S0 + "JAN 2017.#Die An$spruchs")) << g.etext.toStdString();
    zeichne::init_graph();
    fill901(*er);
    EXPECT_TRUE(g.etext.endsWith(S0 + "JAN 2017.")) << g.etext.toStdString();
}

TEST_F(Entwicklung, months_and_parameter_table_out_of_reach_do_not_crash) {
    // Mends: a chosen month outside 1..12 shows blanks; without a row of
    // the West pension values only the chosen-value sentence can be said.
    R_defs::anz_ar_west = 0;
    fill902(*er);
    EXPECT_EQ(g.etext, einleitung_902 + zeiten_grund.chopped(1)) << "no pension-value sentence";

    zeichne::init_graph();
    R_defs::person.rentenwert_monat = 13;
    R_defs::person.rentenwert_jahr = 118;
    fill902(*er);
    EXPECT_TRUE(g.etext.endsWith(S0 + "    2018.")) << g.etext.toStdString();

    zeichne::init_graph();
    R_defs::person.rentenwert_monat = 0;
    vorbereitet(R_defs::ar_diag_daten);
    R_defs::anz_ar_west = 500;  // more rows than the table has: the last one counts
    R_defs::par_ar_west[70].beginn = D(1, 7, 2019);
    fill902(*er);
    EXPECT_TRUE(g.etext.contains(S3 + "JUL 2019")) << g.etext.toStdString();
}

TEST_F(Entwicklung, counts_of_a_prepared_record_are_clipped) {
    const struct {
        const char *name;
        int anz_werte, anz_datenreihen, erwartet_werte, erwartet_reihen;
    } faelle[] = {
        {"too many rows", 600, 5, 500, 5},
        {"negative rows", -5, 5, 0, 5},
        {"too many series", 3, 40, 3, 25},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        for (auto fill : {fill900, fill903, fill905}) {
            eingaben_leeren();
            zeichne::init_graph();
            for (auto *q : {&R_defs::eu_diag_daten, &R_defs::ar_kaufkraft_diag_daten,
                            &R_defs::hinzu_diag_daten_rente}) {
                q->anz_werte = f.anz_werte;
                q->anz_datenreihen = f.anz_datenreihen;
            }
            er->renten_in_euro_ausgeben = false;
            fill(*er);
            EXPECT_EQ(g.anz_werte, f.erwartet_werte);
            EXPECT_EQ(g.anz_datenreihen, f.erwartet_reihen);
            erwarte_endlich(g);
        }
    }
}

TEST_F(Entwicklung, periods_sentence_of_a_projection_in_900_and_904) {
    auto &p = R_defs::person;
    p.hr_diagramm_und_va = 1;
    p.hochrech[1].pfl1_von = D(1, 1, 2020);
    fill900(*er);
    EXPECT_TRUE(
        g.etext.contains(U("Ab JAN 2020 sind Zei$ten aus der Hoch$rech$nung be$rück$sich$tigt; "
                           "für die Zeit$ren$te bis 7 Mo$na$te vor dem Ren$ten$be$ginn.#")))
        << g.etext.toStdString();
    zeichne::init_graph();
    fill904(*er);
    EXPECT_TRUE(
        g.etext.contains(U("be$rück$sich$tigt; für den Mehr$be$trag bei vol$ler "
                           "Er$werbs$min$de$rung bis zum Ren$ten$fall im Vor$mo$nat.")))
        << g.etext.toStdString();
    zeichne::init_graph();
    fill902(*er);
    EXPECT_TRUE(
        g.etext.contains(U("Ab JAN 2020 sind Zei$ten aus der Hoch$rech$nung be$rück$sich$tigt.")));
}

TEST_F(Entwicklung, chart_900_entitlement_text) {
    const auto ende = [this] {
        zeichne::init_graph();
        fill900(*er);
        return g.etext;
    };
    R_defs2::eu_anspr_bis = {};
    EXPECT_TRUE(
        ende().endsWith(U("In Aus$nah$me$fäl$len kann den$noch ein An$spruch be$ste$hen.")));

    R_defs::regelaltersgrenze_jahre = 66;
    R_defs::regelaltersgrenze_monate = 4;  // regular age from 1.8.2026
    R_defs::tagesdatum = D(10, 6, 2018);
    R_defs2::eu_anspr_bis = D(31, 12, 2020);
    EXPECT_TRUE(
        ende().contains(U("Bei Er$werbs$min$de$rung am 31.12.2020 (Ren$ten$be$ginn 01.07.2021) "
                          "be$steht noch An$spruch")));
    R_defs2::eu_anspr_bis = D(31, 1, 2018);
    EXPECT_TRUE(ende().contains(U("am 31.01.2018 (Ren$ten$be$ginn 01.08.2018) be$stand noch")));
    R_defs2::eu_anspr_bis = D(31, 12, 2026);
    EXPECT_TRUE(ende().endsWith(U("ge$ge$ben."))) << "entitlement up to the regular age";
    // Mend: a start seven months after December 2155 lies past the last date;
    // its year wrapped to 1900 and the text named a start in 1900.
    R_defs2::eu_anspr_bis = D(31, 12, 2155);
    const QString text = ende();
    EXPECT_FALSE(text.contains(U("Er$werbs$min$de$rung am"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("An$spruchs$vor$aus$set$zun$gen"))) << text.toStdString();
    R_defs2::eu_anspr_bis = D(31, 5, 2155);
    EXPECT_TRUE(ende().endsWith(U("ge$ge$ben."))) << "a start in December 2155 is named";

    auto &q = R_defs::eu_diag_daten;
    q.werte[1].transparent = true;
    R_defs2::eu_anspr_bis = D(31, 12, 2020);
    EXPECT_FALSE(ende().contains(U("An$spruch auf"))) << "row 1 without entitlement: no sentence";
}

TEST_F(Entwicklung, chart_901_widower_and_remarriage_text) {
    auto &p = R_defs::person;
    p.anrede = 2;
    p.anzahl_ehen = 1;
    p.familienstand = 1;
    fill901(*er);
    EXPECT_EQ(g.titel2, "Entwicklung einer Witwerrente (Rechtsstand JUL 18)");
    EXPECT_EQ(g.x_titel,
              "Rentenbeginn (oben) / Lebensalter in Jahren + Monaten (Mitte Versicherter/ unten "
              "Ehepartner)");
    EXPECT_TRUE(
        g.etext.startsWith(U("Das Dia$gramm stellt die Ent$wick$lung der Wit$wer$ren$te mit")));
    EXPECT_FALSE(g.etext.contains(U("gro$ße")));
    EXPECT_EQ(g.legend[1], "Beitragszeit") << "901 always shows the parts";

    zeichne::init_graph();
    p.anrede = 1;
    p.familienstand = 2;
    fill901(*er);
    EXPECT_TRUE(g.etext.contains(U("Ge$zeigt wird eine gro$ße Wit$wen$ren$te. Da$mit wird")));
}

TEST_F(Entwicklung, additional_earnings_legend_names_the_chosen_age_pension) {
    const struct {
        const char *name;
        int typ, art;
        const char *legende;
    } faelle[] = {
        {"age pension for women", 6, 2, "Rente für Frauen"},
        {"type 46", 46, 6, "Rente für langjährig Versicherte"},
        {"regular age pension", 6, 1, "nicht verfügbar"},
        {"period pension", 24, 2, "nicht verfügbar"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        er->rententyp = std::uint8_t(f.typ);
        er->rentenart = std::uint8_t(f.art);
        zeichne::init_graph();
        fill906(*er);
        EXPECT_EQ(g.legend[1], U(f.legende));
        EXPECT_EQ(g.legend[3], "halbe Erwerbsminderungsrente");
        EXPECT_EQ(g.anz_legend, 3);
        EXPECT_TRUE(g.etext.endsWith(U("Ren$ten$be$zug")));
    }
}
