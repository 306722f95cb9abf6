#include "persoenlich_fixtures.h"

#include "foundation/string_f.h"
#include "pension/r_fill.h"

using namespace R_fill;

namespace {

const QString nbsp = QString(QChar(0x00A0));

// One line of the composition: the EP field (the first of a difference), the
// field of a period pension, sign of the factor, miners' branch, East value,
// colour and personal earnings points.
struct bestandteil {
    int nr;
    const char *label;
    long double ergebnis_record::*feld;
    long double ergebnis_record::*z_feld;
    int vorzeichen;
    bool knrv, ost;
    int farbe;
    bool pep;
};

const bestandteil bestandteile[] = {
    {1, "Abschlag aus Versorgungsausgleich A-RV West", &ergebnis_record::versorg_abschlag_anv_west,
     &ergebnis_record::z_versorg_abschl_anv_west, -1, false, false, 3, false},
    {2, "Abschlag aus Versorgungsausgleich KnRV West", &ergebnis_record::versorg_abschlag_knrv_west,
     &ergebnis_record::z_versorg_abschl_knrv_west, -1, true, false, 3, false},
    {3, "Abschlag aus Versorgungsausgleich A-RV Ost", &ergebnis_record::versorg_abschlag_anv_ost,
     &ergebnis_record::z_versorg_abschl_anv_ost, -1, false, true, 3, false},
    {4, "Abschlag aus Versorgungsausgleich KnRV Ost", &ergebnis_record::versorg_abschlag_knrv_ost,
     &ergebnis_record::z_versorg_abschl_knrv_ost, -1, true, true, 3, false},
    {5, "Beitragszeiten A-RV West", &ergebnis_record::a_rv_eps_aus_btr_west,
     &ergebnis_record::z_a_rv_eps_aus_btr_west, +1, false, false, 1, false},
    {6, "Beitragszeiten KnRV West", &ergebnis_record::knrv_eps_aus_btr_west,
     &ergebnis_record::z_knrv_eps_aus_btr_west, +1, true, false, 1, false},
    {7, "Beitragszeiten A-RV Ost", &ergebnis_record::a_rv_eps_aus_btr_ost,
     &ergebnis_record::z_a_rv_eps_aus_btr_ost, +1, false, true, 1, false},
    {8, "Beitragszeiten KnRV Ost", &ergebnis_record::knrv_eps_aus_btr_ost,
     &ergebnis_record::z_knrv_eps_aus_btr_ost, +1, true, true, 1, false},
    {9, "Kindererziehungszeiten A-RV West", &ergebnis_record::pauschale_kez_a_rv_west,
     &ergebnis_record::z_pauschale_kez_a_rv_west, +1, false, false, 2, false},
    {10, "Kindererziehungszeiten KnRV West", &ergebnis_record::pauschale_kez_knrv_west,
     &ergebnis_record::z_pauschale_kez_knrv_west, +1, true, false, 2, false},
    {11, "Kindererziehungszeiten A-RV Ost", &ergebnis_record::pauschale_kez_a_rv_ost,
     &ergebnis_record::z_pauschale_kez_a_rv_ost, +1, false, true, 2, false},
    {12, "Kindererziehungszeiten KnRV Ost", &ergebnis_record::pauschale_kez_knrv_ost,
     &ergebnis_record::z_pauschale_kez_knrv_ost, +1, true, true, 2, false},
    {13, "Zuschlag für vor '92 geborene Kinder A-RV West",
     &ergebnis_record::pep_zuschlag_kez_a_rv_west, &ergebnis_record::z_pep_zuschlag_kez_a_rv_west,
     +1, false, false, 2, true},
    {14, "Zuschlag für vor '92 geborene Kinder KnRV West",
     &ergebnis_record::pep_zuschlag_kez_knrv_west, &ergebnis_record::z_pep_zuschlag_kez_knrv_west,
     +1, true, false, 2, true},
    {15, "Zuschlag für vor '92 geborene Kinder A-RV Ost",
     &ergebnis_record::pep_zuschlag_kez_a_rv_ost, &ergebnis_record::z_pep_zuschlag_kez_a_rv_ost, +1,
     false, true, 2, true},
    {16, "Zuschlag für vor '92 geborene Kinder KnRV Ost",
     &ergebnis_record::pep_zuschlag_kez_knrv_ost, &ergebnis_record::z_pep_zuschlag_kez_knrv_ost, +1,
     true, true, 2, true},
    {17, "Zuschläge für beitragsgeminderte Zeiten A-RV West",
     &ergebnis_record::bgm_zuschlag_anv_west, &ergebnis_record::z_bgm_zuschlag_anv_west, +1, false,
     false, 4, false},
    {18, "Zuschläge für beitragsgeminderte Zeiten KnRV West",
     &ergebnis_record::bgm_zuschlag_knrv_west, &ergebnis_record::z_bgm_zuschlag_knrv_west, +1, true,
     false, 4, false},
    {19, "Zuschläge für beitragsgeminderte Zeiten A-RV Ost", &ergebnis_record::bgm_zuschlag_anv_ost,
     &ergebnis_record::z_bgm_zuschlag_anv_ost, +1, false, true, 4, false},
    {20, "Zuschläge für beitragsgeminderte Zeiten KnRV Ost",
     &ergebnis_record::bgm_zuschlag_knrv_ost, &ergebnis_record::z_bgm_zuschlag_knrv_ost, +1, true,
     true, 4, false},
    {21, "beitragsfreie Zeiten A-RV West", &ergebnis_record::bfz_wert_anv_west,
     &ergebnis_record::z_bfz_wert_anv_west, +1, false, false, 5, false},
    {22, "beitragsfreie Zeiten KnRV West", &ergebnis_record::bfz_wert_knrv_west,
     &ergebnis_record::z_bfz_wert_knrv_west, +1, true, false, 5, false},
    {23, "beitragsfreie Zeiten A-RV Ost", &ergebnis_record::bfz_wert_anv_ost,
     &ergebnis_record::z_bfz_wert_anv_ost, +1, false, true, 5, false},
    {24, "beitragsfreie Zeiten KnRV Ost", &ergebnis_record::bfz_wert_knrv_ost,
     &ergebnis_record::z_bfz_wert_knrv_ost, +1, true, true, 5, false},
    {25, "Leistungszuschlag West", &ergebnis_record::leistungszuschlag_west,
     &ergebnis_record::z_leistungszuschlag_west, +1, true, false, 7, false},
    {26, "Leistungszuschlag Ost", &ergebnis_record::leistungszuschlag_ost,
     &ergebnis_record::z_leistungszuschlag_ost, +1, true, true, 7, false},
    {27, "Kinderkomponente West", &ergebnis_record::ep_diagr_kikomp_west, nullptr, +1, false, false,
     2, true},
    {28, "Kinderkomponente Ost", &ergebnis_record::ep_diagr_kikomp_ost, nullptr, +1, false, true, 2,
     true},
    {29, "Zuschlag aus Versorgungsausgleich A-RV West", &ergebnis_record::versorg_zuschlag_anv_west,
     &ergebnis_record::z_versorg_zuschl_anv_west, +1, false, false, 3, false},
    {30, "Zuschlag aus Versorgungsausgleich KnRV West",
     &ergebnis_record::versorg_zuschlag_knrv_west, &ergebnis_record::z_versorg_zuschl_knrv_west, +1,
     true, false, 3, false},
    {31, "Zuschlag aus Versorgungsausgleich A-RV Ost", &ergebnis_record::versorg_zuschlag_anv_ost,
     &ergebnis_record::z_versorg_zuschl_anv_ost, +1, false, true, 3, false},
    {32, "Zuschlag aus Versorgungsausgleich KnRV Ost", &ergebnis_record::versorg_zuschlag_knrv_ost,
     &ergebnis_record::z_versorg_zuschl_knrv_ost, +1, true, true, 3, false},
    {33, "Zuschlag für geringfügige Beschäftigung (kein PFL)",
     &ergebnis_record::zuschlag_gering_alle, &ergebnis_record::z_zuschlag_gering, +1, false, false,
     2, false},
    {34, "Zuschläge für Ausgleichsbeiträge wegen Frührente A-RV West",
     &ergebnis_record::ausgleich_anv_west, &ergebnis_record::z_ausgleich_anv_west, +1, false, false,
     3, false},
    {35, "Zuschläge für Ausgleichsbeiträge wegen Frührente KnRV West",
     &ergebnis_record::ausgleich_knrv_west, &ergebnis_record::z_ausgleich_knrv_west, +1, true,
     false, 3, false},
    {36, "Zuschläge für Ausgleichsbeiträge wegen Frührente A-RV Ost",
     &ergebnis_record::ausgleich_anv_ost, &ergebnis_record::z_ausgleich_anv_ost, +1, false, true, 3,
     false},
    {37, "Zuschläge für Ausgleichsbeiträge wegen Frührente KnRV Ost",
     &ergebnis_record::ausgleich_knrv_ost, &ergebnis_record::z_ausgleich_knrv_ost, +1, true, true,
     3, false},
    {38, "Auflösung unverbrauchter Wertguthaben A-RV West", &ergebnis_record::stoerfaelle_a_rv_west,
     &ergebnis_record::z_stoerfaelle_a_rv_west, +1, false, false, 3, false},
    {39, "Auflösung unverbrauchter Wertguthaben KnRV West", &ergebnis_record::stoerfaelle_knrv_west,
     &ergebnis_record::z_stoerfaelle_knrv_west, +1, true, false, 3, false},
    {40, "Auflösung unverbrauchter Wertguthaben A-RV Ost", &ergebnis_record::stoerfaelle_a_rv_ost,
     &ergebnis_record::z_stoerfaelle_a_rv_ost, +1, false, true, 3, false},
    {41, "Auflösung unverbrauchter Wertguthaben KnRV Ost", &ergebnis_record::stoerfaelle_knrv_ost,
     &ergebnis_record::z_stoerfaelle_knrv_ost, +1, true, true, 3, false},
    {42, "Zuschläge für Abfindungen in die Rentenversicherung", &ergebnis_record::ep_rvabfindung,
     &ergebnis_record::z_ep_rvabfindung, +1, false, false, 3, false},
    {43, "Zuschläge für besondere Auslandsverwendung",
     &ergebnis_record::auslandsverwendung_zuschlag, &ergebnis_record::z_auslandsverwendung_zuschlag,
     +1, false, false, 3, false},
};

}  // namespace

class Monatsrente : public PersoenlichTest {
protected:
    void SetUp() override {
        PersoenlichTest::SetUp();
        person_muster();
        basis(*er);
    }

    // A regular age pension from April 2018 in euro, pension values 30 and 25;
    // 32 and 27 from the quarter after a death.
    static void basis(ergebnis_record &e) {
        e.rententyp = 1;
        e.rentenbeginn = D(1, 4, 2018);
        e.rechtsstand = D(1, 7, 2018);
        e.renten_in_euro_ausgeben = true;
        e.aktueller_rentenwert_west = 30;
        e.aktueller_rentenwert_ost = 25;
        e.rentenwert_west_3_nach_tod = 32;
        e.rentenwert_ost_3_nach_tod = 27;
        e.zugangsfaktor = 0.9L;
        R_defs::ar_berechnungszeitpunkt = D(1, 7, 2018);
    }

    static long double gerundet(long double r) {
        String_f::runde(r, 2);
        return r;
    }
};

TEST_F(Monatsrente, every_component_line_with_its_factor_value_colour_and_unit) {
    for (const bestandteil &b : bestandteile) {
        SCOPED_TRACE(b.nr);
        for (int typ : {1, 22, 24}) {
            SCOPED_TRACE(typ);
            er = neues_ergebnis();
            basis(*er);
            er->rententyp = std::uint8_t(typ);
            (*er).*b.feld = typ == 24 ? 9 : 1.5L;
            if (b.z_feld) (*er).*b.z_feld = typ == 24 ? 1.5L : 9;
            zeichne::init_graph();
            fill998(*er);
            if (b.z_feld == nullptr && typ != 22) {
                EXPECT_EQ(g.anz_werte, 0) << "the child component belongs to type 22 only";
                continue;
            }
            // Lines 38 to 41 also reduce lines 5 to 8: their own row comes last.
            ASSERT_EQ(g.anz_werte, b.nr >= 38 && b.nr <= 41 ? 2 : 1);
            const auto &zeile = g.werte[g.anz_werte];
            const double raf = typ == 22 ? (b.knrv ? 0.7333 : 0.55) : (b.knrv ? 1.3333 : 1.0);
            const long double z = b.pep ? 1.0L : 0.9L;
            // Type 22 takes the pension values after the death.
            const int r = typ == 22 ? (b.ost ? 27 : 32) : (b.ost ? 25 : 30);
            const long double w = gerundet(1.5L * b.vorzeichen * raf * r * z);
            EXPECT_EQ(zeile.y_wert[1], w);
            EXPECT_EQ(zeile.farbnr, b.farbe);
            EXPECT_EQ(zeile.x_wert, U(b.label) + " (1,5000 " + (b.pep ? "p" : "") + "EP/ " +
                                        String_f::trim(R_defs2::komma_zwei_waehrung(w, 11, true)) +
                                        ")");
        }
    }
}

TEST_F(Monatsrente, component_rows_in_table_order_and_contribution_differences) {
    er->a_rv_eps_aus_btr_west = 30;
    er->ep_kez_a_rv_west = 2;
    er->stoerfaelle_a_rv_west = 0.5L;  // also its own line 38
    er->versorg_abschlag_anv_west = 1;
    er->auslandsverwendung_zuschlag = 0.2L;
    er->hv_steigerungsbetraege = 100;
    fill998(*er);
    ASSERT_EQ(g.anz_werte, 5);
    EXPECT_TRUE(g.werte[1].x_wert.startsWith(
        "Abschlag aus Versorgungsausgleich A-RV West (1,0000 EP/ -27,00"));
    EXPECT_TRUE(g.werte[2].x_wert.startsWith("Beitragszeiten A-RV West (27,5000 EP/ 742,50"));
    EXPECT_TRUE(
        g.werte[3].x_wert.startsWith(U("Auflösung unverbrauchter Wertguthaben A-RV West (0,5000")));
    EXPECT_TRUE(g.werte[4].x_wert.startsWith(U("Zuschläge für besondere Auslandsverwendung")));
    EXPECT_EQ(g.werte[5].x_wert, U("Höherversicherung (51,13 €)"));
    EXPECT_NEAR(g.werte[5].y_wert[1], 51.13L, 1e-12L) << "no access factor";
    EXPECT_EQ(g.werte[5].farbnr, 4);
}

TEST_F(Monatsrente, widows_factors_child_component_and_higher_insurance) {
    er->rententyp = 22;
    er->alt_ehe = true;
    er->witwen_deckelung = true;
    er->grosse_witwen.termin_sterbevierteljahr = D(1, 10, 2018);
    er->versorg_abschlag_anv_west = 1;
    er->versorg_abschlag_knrv_west = 1;
    er->ep_diagr_kikomp_ost = 1;
    er->hv_steigerungsbetraege = 100;
    er->a_rv_eps_west = 1;  // the West value sentence
    fill998(*er);
    EXPECT_EQ(g.titel2, U("Große Witwenrente ab 01.10.2018 / Rechtsstand JUL 18"));
    ASSERT_EQ(g.anz_werte, 4);
    EXPECT_EQ(g.werte[1].y_wert[1], gerundet(-0.6L * 32 * 0.9L));
    EXPECT_EQ(g.werte[2].y_wert[1], gerundet(-0.8L * 32 * 0.9L));
    EXPECT_EQ(g.werte[3].x_wert, U("gekürzte Kinderkomponente Ost (1,0000 pEP/ 16,20 €)"));
    EXPECT_NEAR(g.werte[4].y_wert[1], 51.13L * 0.6L, 1e-15L) << "not rounded again";
    EXPECT_EQ(g.werte[4].x_wert, U("Höherversicherung (30,68 €)"));
    EXPECT_TRUE(g.etext.contains(U("Ren$te des Ver$si$cher$ten 32,00") + nbsp))
        << g.etext.toStdString();
}

TEST_F(Monatsrente, unknown_pension_type_gives_rows_of_zero) {
    er->rententyp = 50;
    er->bfz_wert_anv_west = 2;
    fill998(*er);
    ASSERT_EQ(g.anz_werte, 1);
    EXPECT_EQ(g.werte[1].y_wert[1], 0);
    EXPECT_EQ(g.werte[1].x_wert, U("beitragsfreie Zeiten A-RV West (2,0000 EP/ 0,00 €)"));
}

TEST_F(Monatsrente, a_value_that_rounds_to_nothing_gets_no_row) {
    er->bfz_wert_anv_west = 0.00004L;
    er->bfz_wert_anv_ost = 0.0001L;
    fill998(*er);
    ASSERT_EQ(g.anz_werte, 1);
    EXPECT_TRUE(g.werte[1].x_wert.startsWith("beitragsfreie Zeiten A-RV Ost (0,0001 EP/"));
}

TEST_F(Monatsrente, titles_comment_and_text_of_a_west_pension) {
    R_defs::person.variante = "V2";
    er->rentenbetrag = 1234.56L;
    er->a_rv_eps_west = 30;
    er->knrv_eps_west = 1;
    er->zugangsfaktor = 0.892L;
    fill998(*er);
    EXPECT_EQ(g.renten_betrag, 1234.56L);
    EXPECT_EQ(g.titel1, U("Monatsrente für Muster, Erika geb. 15.03.1960 (V2)"));
    EXPECT_EQ(g.titel2, U("Regelaltersrente ab 01.04.2018 / Rechtsstand JUL 18"));
    EXPECT_EQ(g.kommentar, "");
    EXPECT_EQ(g.anz_datenreihen, 1);
    EXPECT_EQ(g.etext,
              U("Das Dia$gramm stellt die Zu$sam$men$set$zung der mo$nat$li$chen Ren$te dar.#"
                "Für je 1 Jahr mit ei$nem Durch$schnitts$ver$dienst (=1 EP) be$trägt die Ren$te "
                "des Ver$si$cher$ten 30,00") +
                  nbsp +
                  U("€ (Stand: APR/2018).#We$gen vor$zei$ti$ger In$an$spruch$nah$me ist die$se "
                    "Ren$te um 10,8% ge$min$dert.#Die Bei$trä$ge zur knapp$schaft$li$chen "
                    "Ren$ten$ver$si$che$rung sind hö$her als die Bei$trä$ge zur "
                    "all$ge$mei$nen Ren$ten$ver$si$che$rung. Mit dem Mehr$be$trag wird der Teil "
                    "der Ren$te fi$nan$ziert, wel$cher ei$ne Be$triebs$ren$te er$set$zen soll. "
                    "Des$halb sind knapp$schaft$li$che Zei$ten ein Drit$tel mehr wert.#EP = "
                    "Ent$gelt$punk$te"));
}

TEST_F(Monatsrente, value_sentences_for_east_and_for_both) {
    er->a_rv_eps_ost = 10;
    fill998(*er);
    EXPECT_TRUE(
        g.etext.contains(U("Durch$schnitts$ver$dienst in den neu$en Bun$des$län$dern (=1 EP) "
                           "be$trägt die Ren$te des Ver$si$cher$ten 25,00") +
                         nbsp + U("€ (Stand: APR/2018).#")));
    zeichne::init_graph();
    er->knrv_eps_west = 1;
    fill998(*er);
    const QString west =
        U("in den al$ten Bun$des$län$dern (=1 EP) be$trägt die Ren$te des "
          "Ver$si$cher$ten 30,00");
    const QString ost =
        U("in den neu$en Bun$des$län$dern be$trägt die Ren$te des Ver$si$cher$ten 25,00");
    ASSERT_TRUE(g.etext.contains(west));
    ASSERT_TRUE(g.etext.contains(ost));
    EXPECT_LT(g.etext.indexOf(west), g.etext.indexOf(ost));
    EXPECT_EQ(g.etext.count(U("(Stand: APR/2018).#")), 2);
}

TEST_F(Monatsrente, access_factor_percentage) {
    const struct {
        const char *name;
        long double z;
        const char *satz;
    } faelle[] = {
        {"10.8 % reduced", 0.892L, "ist die$se Ren$te um 10,8% ge$min$dert.#"},
        {"3.6 % reduced", 0.964L, "ist die$se Ren$te um 3,6% ge$min$dert.#"},
        {"3.6 % raised", 1.036L, "ist die$se Ren$te um 3,6% er$höht.#"},
        // Mend: 100 % or more keeps its digits instead of "100,".
        {"factor 0", 0, "ist die$se Ren$te um 100,0% ge$min$dert.#"},
        {"factor 2", 2, "ist die$se Ren$te um 100,0% er$höht.#"},
        {"factor 3.5", 3.5L, "ist die$se Ren$te um 250,0% er$höht.#"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        er->zugangsfaktor = f.z;
        fill998(*er);
        EXPECT_TRUE(g.etext.contains(U(f.satz))) << g.etext.toStdString();
    }
    zeichne::init_graph();
    er->zugangsfaktor = 1;
    fill998(*er);
    EXPECT_FALSE(g.etext.contains(U("In$an$spruch$nah$me")));
}

TEST_F(Monatsrente, pension_values_switch_between_dm_and_euro) {
    const struct {
        const char *name;
        int beginn;
        bool euro;
        long double wert;
        const char *text;
    } faelle[] = {
        {"2001 in euro: converted", 2001, true, 15.33876L, "15,33876"},
        {"2002 in euro: unchanged", 2002, true, 30, "30,00"},
        {"2002 in DM: converted", 2002, false, 58.6749L, "58,67490"},
        {"2001 in DM: unchanged", 2001, false, 30, "30,00"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        er->rentenbeginn = D(1, 4, f.beginn);
        er->renten_in_euro_ausgeben = f.euro;
        er->zugangsfaktor = 1;
        er->a_rv_eps_west = 1;
        er->bfz_wert_anv_west = 1;
        fill998(*er);
        EXPECT_NEAR(g.werte[1].y_wert[1], gerundet(f.wert), 1e-12L);
        EXPECT_TRUE(g.etext.contains(U("Ver$si$cher$ten ") + f.text + nbsp))
            << g.etext.toStdString();
    }
}

TEST_F(Monatsrente, period_pension_and_missing_entitlement) {
    er->rententyp = 24;
    R_defs::person.ehe_start = D(1, 5, 1985);
    R_defs::person.ehe_ende = D(30, 9, 2001);
    fill998(*er);
    EXPECT_EQ(g.titel2,
              U("Altersrente aus Zeitraum von MAI 1985 bis SEP 2001 (bei Beginn am 01.04.2018)"));

    zeichne::init_graph();
    er->rententyp = 21;
    er->eu.gegeben = 0;
    fill998(*er);
    EXPECT_EQ(g.kommentar,
              U("Die Anspruchsvoraussetzungen für die Zahlung der Erwerbsminderungsrente fehlen!"));
    zeichne::init_graph();
    er->eu.gegeben = 1;
    fill998(*er);
    EXPECT_EQ(g.kommentar, "");
}

TEST_F(Monatsrente, stand_month_outside_the_year_shows_blanks) {
    // Mend: an empty calculation date, a chosen month 0 or an empty marriage
    // date name no month instead of reading past the month names.
    const struct {
        const char *name;
        long double abw;
        int monat;
        datum zeitpunkt;
        const char *stand;
    } faelle[] = {
        {"chosen month", 1, 5, {}, " (Stand: MAI/2017).#"},
        {"chosen month 0", 1, 0, {}, " (Stand:    /2017).#"},
        {"chosen month 14", 1, 14, {}, " (Stand:    /2017).#"},
        {"empty calculation date", 0, 0, {}, " (Stand:    /1900).#"},
        {"calculation date", 0, 0, D(1, 1, 2017), " (Stand: JAN/2017).#"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        zeichne::init_graph();
        er->ar_abw_west = f.abw;
        R_defs::person.rentenwert_monat = std::uint8_t(f.monat);
        R_defs::person.rentenwert_jahr = 117;
        R_defs::ar_berechnungszeitpunkt = f.zeitpunkt;
        fill998(*er);
        EXPECT_TRUE(g.etext.contains(U(f.stand))) << g.etext.toStdString();
    }
    zeichne::init_graph();
    er->rententyp = 24;
    fill998(*er);
    EXPECT_EQ(g.titel2,
              U("Altersrente aus Zeitraum von     1900 bis     1900 (bei Beginn am 01.04.2018)"));
}
