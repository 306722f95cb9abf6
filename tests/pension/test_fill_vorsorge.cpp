#include "persoenlich_fixtures.h"

#include "pension/r_fill.h"

using namespace R_fill;

namespace {

const QString nbsp = QString(QChar(0x00A0));
const QString reicht =
    U("Ihre mo$nat$li$chen Ein$künf$te rei$chen aus, um den Be$darf zu decken. "
      "Es be$steht kei$ne Ver$sor$gungs$lü$cke.");
const QString reicht_nicht =
    U("Ihre mo$nat$li$chen Ein$künf$te rei$chen nicht aus, um den Be$darf zu "
      "decken. Es be$steht ei$ne Ver$sor$gungs$lücke.");

struct klammer {
    long double yvon, ybis;
    const char *beschr;
};

void erwarte_klammern(const diag_record &g, std::initializer_list<klammer> k) {
    ASSERT_EQ(g.anz_gruppen, int(k.size()));
    int i = 1;
    for (const klammer &e : k) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.gruppe[i].von, -1);
        EXPECT_NEAR(g.gruppe[i].yvon, e.yvon, 1e-9L);
        EXPECT_NEAR(g.gruppe[i].ybis, e.ybis, 1e-9L);
        EXPECT_EQ(g.gruppe[i].beschr, U(e.beschr));
        ++i;
    }
}

}  // namespace

class Vorsorge : public PersoenlichTest {
protected:
    void SetUp() override {
        PersoenlichTest::SetUp();
        person_muster();
        er->renten_in_euro_ausgeben = true;
        R_defs::person.av_derzeit = 1800;
        R_defs::person.verzehr_av = 20;
    }
};

TEST_F(Vorsorge, chart_920_gap_with_a_row_shown_but_not_counted) {
    auto &q = R_defs::va_av_bei_beginn;
    q.vorgabe_100prozent = 2000;
    q.titel2 = "(bei Beginn)";
    zeile(q, "Altersrente", {1200});
    zeile(q, "Betriebsrente", {400});
    zeile(q, "<Info", {300});
    fill920(*er);
    EXPECT_EQ(g.titel1, U("Monatliche Altersversorgung für Muster, Erika geb. 15.03.1960"));
    EXPECT_EQ(g.titel2, "(bei Beginn)");
    EXPECT_EQ(g.anz_werte, 3);
    EXPECT_NEAR(g.werte[1].y_wert[1], 60, 1e-15L);
    EXPECT_EQ(g.werte[3].x_wert, "Info");
    EXPECT_NEAR(g.werte[3].y_wert[1], 15, 1e-15L);
    erwarte_klammern(g, {{0, 80, "Einkünfte 1.600 € "}, {80, 100, "Versorgungslücke 400 € "}});
    EXPECT_EQ(g.etext,
              U("Das Dia$gramm stellt Ihre Ver$sor$gungs$si$tua$tion bei Be$ginn der "
                "Al$ters$ren$te dar.#Ihr der$zei$ti$ges Net$to$ein$kom$men be$trägt 1.800") +
                  nbsp + U("€.#") + reicht_nicht);
    EXPECT_EQ(g.kommentar, U("100 % = monatliches Nettoeinkommen (1.800 € )"))
        << "without a price increase the parenthesis follows the blank of w";
}

TEST_F(Vorsorge, chart_920_need_covered_after_rounding_shows_the_need_without_price_increase) {
    // Mend: the need's amount shows in its bracket also without a price increase.
    auto &q = R_defs::va_av_bei_beginn;
    q.vorgabe_100prozent = 2000;
    zeile(q, "Altersrente", {1999.98L});  // 99.999 %, rounded 100.00
    fill920(*er);
    erwarte_klammern(g, {{0, 100, "Bedarf 2.000 € "}});
    EXPECT_TRUE(g.etext.endsWith(reicht));
}

TEST_F(Vorsorge, chart_920_aimed_level_and_price_increase_in_dm) {
    auto &p = R_defs::person;
    p.av_angestrebt = 2500;
    p.preissteigerung = 2;
    er->renten_in_euro_ausgeben = false;
    auto &q = R_defs::va_av_bei_beginn;
    q.vorgabe_100prozent = 6000;
    zeile(q, "Altersrente", {6000});
    fill920(*er);
    EXPECT_TRUE(g.etext.contains(
        U("Das von Ih$nen an$ge$streb$te Ver$sor$gungs$ni$veau be$trägt 4.890") + nbsp +
        U("DM. Auf$grund der an$ge$nom$me$nen Preis$stei$ge$rung von "
          "2,00% pro Jahr er$höht sich der Mo$nats$be$darf bis zum "
          "Ren$ten$be$ginn auf 6.000") +
        nbsp + U("DM.#")))
        << g.etext.toStdString();
    EXPECT_EQ(g.kommentar,
              U("100 % = angestrebtes Versorgungsniveau (4.890 DM  + 2,00% /Jahr = 6.000 DM )"));
    erwarte_klammern(g, {{0, 100, "Bedarf 6.000 DM "}});
}

TEST_F(Vorsorge, amounts_round_halves_to_the_even_neighbour) {
    const struct {
        const char *name;
        long double bedarf;
        const char *klammer;
    } faelle[] = {
        {"2500.5 down", 2500.5L, "Bedarf 2.500 € "},
        {"2501.5 up", 2501.5L, "Bedarf 2.502 € "},
        {"2501.4", 2501.4L, "Bedarf 2.501 € "},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        eingaben_leeren();
        zeichne::init_graph();
        auto &q = R_defs::va_av_bei_beginn;
        q.vorgabe_100prozent = f.bedarf;
        zeile(q, "Altersrente", {f.bedarf});
        fill920(*er);
        EXPECT_EQ(g.gruppe[1].beschr, U(f.klammer));
    }
}

TEST_F(Vorsorge, without_a_need_no_row_is_taken_and_the_need_counts_as_covered) {
    // Mend: a need of 0 would make every percentage infinite.
    zeile(R_defs::va_av_bei_beginn, "Altersrente", {1200});
    fill920(*er);
    EXPECT_EQ(g.anz_werte, 0);
    erwarte_klammern(g, {{0, 100, "Bedarf 0 € "}});
    EXPECT_TRUE(g.etext.endsWith(reicht));
    erwarte_endlich(g);

    zeichne::init_graph();
    zeile(R_defs::va_kapitalbedarf, "Vermögen", {1200});
    zeile(R_defs::va_kapitalbedarf, "Schulden", {-200});
    fill925(*er);
    EXPECT_EQ(g.anz_werte, 0);
    erwarte_klammern(g, {{0, 100, "erforderliches Gesamtkapital 0 € "}});
    EXPECT_TRUE(g.etext.endsWith(U("Der Ka$pi$tal$be$darf be$trägt 0") + nbsp +
                                 U("€ und ist durch Ihr Ver$mö$gen ge$deckt. Zu$sätz$li$ches "
                                   "Ka$pi$tal ist so$mit nicht er$for$der$lich.")));
    erwarte_endlich(g);
}

TEST_F(Vorsorge, chart_925_brackets_for_debts_and_assets) {
    const QString gedeckt = U(" und ist durch Ihr Ver$mö$gen ge$deckt.");
    const struct {
        const char *name;
        std::initializer_list<long double> zeilen;
        std::initializer_list<klammer> klammern;
        QString text;
    } faelle[] = {
        {"no debts, covered",
         {60000, 50000},
         {{0, 100, "erforderliches Gesamtkapital 100.000 € "}},
         gedeckt},
        {"no debts, gap",
         {30000},
         {{0, 30, "Vermögen 30.000 € "}, {30, 100, "Deckungslücke 70.000 € "}},
         U(", wel$cher un$ter Be$rück$sich$ti$gung Ih$res Ver$mö$gens zu ei$ner Deckungs$lücke von "
           "70.000") +
             nbsp + U("€ führt.")},
        {"debts only",
         {-20000},
         {{-20, 100, "Deckungslücke 120.000 € "}},
         U("Ih$res Ver$mö$gens und Ih$rer Schul$den zu ei$ner Deckungs$lücke von 120.000") + nbsp +
             U("€ führt.")},
        {"assets cover the debts",
         {-20000, 50000},
         {{-20, 0, "Schulden -20.000 € "},
          {0, 20, "Vermögen (zur Schuldendeckung) 20.000 € "},
          {20, 50, "Vermögen (Saldo) 30.000 € "},
          {50, 120, "Deckungslücke 70.000 € "}},
         U("Deckungs$lücke von 70.000")},
        {"assets cover the debts and the need",
         {-20000, 150000},
         {{-20, 0, "Schulden -20.000 € "},
          {0, 20, "Vermögen (zur Schuldendeckung) 20.000 € "},
          {20, 150, "Vermögen (Saldo) 130.000 € "}},
         gedeckt},
        {"debts larger than the assets",
         {-30000, -20000, 10000, 5000},
         {{-50, -35, "Vermögen 15.000 € "},
          {-35, -20, "Schulden (ausgeglichen durch Vermögen) -15.000 € "},
          {-20, 115, "Deckungslücke 135.000 € "}},
         U("Deckungs$lücke von 135.000")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        eingaben_leeren();
        zeichne::init_graph();
        auto &q = R_defs::va_kapitalbedarf;
        q.vorgabe_100prozent = 100000;
        int n = 0;
        for (long double y : f.zeilen) zeile(q, QString::number(++n), {y});
        fill925(*er);
        erwarte_klammern(g, f.klammern);
        EXPECT_TRUE(g.etext.contains(f.text)) << g.etext.toStdString();
        EXPECT_TRUE(g.etext.contains(U("Der Ka$pi$tal$be$darf be$trägt 100.000") + nbsp + U("€")));
        // Without a yield the comment names the need alone.
        EXPECT_EQ(g.kommentar, U("100 % = Kapitalbedarf zur Deckung der monatlichen "
                                 "Versorgungslücke (100.000 €)"));
    }
}

TEST_F(Vorsorge, chart_925_shows_asset_rows_before_debt_rows) {
    auto &q = R_defs::va_kapitalbedarf;
    q.vorgabe_100prozent = 100000;
    zeile(q, "Kredit", {-30000});
    zeile(q, "Hypothek", {-20000});
    zeile(q, "Konto", {10000});
    zeile(q, "Depot", {5000});
    fill925(*er);
    const char *erwartet[] = {"Konto", "Depot", "Kredit", "Hypothek"};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.werte[i].x_wert, erwartet[i - 1]) << i;
    EXPECT_NEAR(g.werte[3].y_wert[1], -30, 1e-15L);
}

TEST_F(Vorsorge, chart_925_reorders_a_full_record_without_losing_its_last_row) {
    // Mend: the reordering used row 500 as its spare place.
    auto &q = R_defs::va_kapitalbedarf;
    q.vorgabe_100prozent = 100000;
    for (int i = 1; i <= 250; ++i) zeile(q, "n" + QString::number(i), {-200});
    for (int i = 1; i <= 250; ++i) zeile(q, "p" + QString::number(i), {100});
    fill925(*er);
    ASSERT_EQ(g.anz_werte, 500);
    for (int i = 1; i <= 250; ++i) {
        ASSERT_EQ(g.werte[i].x_wert, "p" + QString::number(i));
        ASSERT_EQ(g.werte[250 + i].x_wert, "n" + QString::number(i));
    }
}

TEST_F(Vorsorge, chart_925_yield_row_marked_not_counted_and_texts) {
    auto &p = R_defs::person;
    p.zinsgewinn_av = 3.5L;
    auto &q = R_defs::va_kapitalbedarf;
    q.vorgabe_100prozent = 100000;
    zeile(q, "Konto", {40000});
    zeile(q, "<Hinweis", {50000});
    fill925(*er);
    EXPECT_EQ(g.titel1, U("Kapitalbedarf für Muster, Erika geb. 15.03.1960"));
    EXPECT_EQ(g.titel2, U("(zur Deckung der monatlichen Versorgungslücke der Altersversorgung)"));
    EXPECT_EQ(g.werte[2].x_wert, "Hinweis");
    erwarte_klammern(g, {{0, 40, "Vermögen 40.000 € "}, {40, 100, "Deckungslücke 60.000 € "}});
    EXPECT_EQ(g.kommentar, U("100 % = Kapitalbedarf zur Deckung der monatlichen Versorgungslücke "
                             "(100.000 € bei 3,50% Rendite nach Auszahlung)"));
    EXPECT_TRUE(
        g.etext.contains(U("über ei$nen Zeit$raum von 20 Jah$ren er$mit$telt.#Für ein ab "
                           "Aus$zah$lung (Al$ters$ren$ten$be$ginn) ver$füg$ba$res Ka$pi$tal "
                           "ha$ben Sie ei$ne Ren$di$te von 3,50% un$ter$stellt.")));
}

TEST_F(Vorsorge, chart_930_gap_sentences) {
    const QString luecke =
        U("Die bei Al$ters$ren$ten$be$ginn be$ste$hen$de mo$nat$li$che Ver$sor$gungs$lücke ");
    const struct {
        const char *name;
        std::initializer_list<long double> gap;
        bool insgesamt;
        QString text;
    } faelle[] = {
        {"closed in the third row",
         {300, 100, 0, 0},
         false,
         luecke +
             U("wird nach 3 Jah$ren ge$schlos$sen. Die 'Über$ver$sor$gung' ab dem 4. Jahr kann "
               "die Lücken der Vor$jah$re aus$glei$chen")},
        {"closed, gap overall",
         {300, 0},
         true,
         luecke +
             U("wird nach 2 Jah$ren ge$schlos$sen. Die 'Über$ver$sor$gung' ab dem 3. Jahr kann "
               "die Lücken der Vor$jah$re je$doch nicht aus$glei$chen. Ins$ge$samt be$steht "
               "da$her Ka$pi$tal$be$darf, um die Ver$sor$gungs$lücke aus$zu$glei$chen.")},
        {"unchanged", {100, 80, 100}, false, luecke + U("ist nach 20 Jah$ren un$ver$än$dert.")},
        {"smaller",
         {100, 50},
         false,
         luecke + U("ver$rin$gert sich in den be$trach$te$ten 20 Jah$ren.")},
        {"larger",
         {50, 100},
         true,
         luecke + U("ver$größert sich in den be$trach$te$ten 20 Jah$ren. Ins$ge$samt be$steht "
                    "da$her Ka$pi$tal$be$darf, um die Ver$sor$gungs$lücke aus$zu$glei$chen.")},
        {"no rows", {}, false, U("Zeit$raum von 20 Jah$ren ge$zeigt.#")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        eingaben_leeren();
        zeichne::init_graph();
        auto &q = R_defs::va_av_ab_beginn;
        q.luecke_insgesamt = f.insgesamt;
        for (long double l : f.gap) zeile(q, "2025", {1000, 0, 0, 0, 0, 0, 0, 0, l});
        fill930(*er);
        EXPECT_TRUE(g.etext.endsWith(f.text)) << g.etext.toStdString();
        EXPECT_EQ(g.luecke_insgesamt, f.insgesamt);
    }
}

TEST_F(Vorsorge, chart_930_keeps_amounts_title_and_nine_legends) {
    auto &q = R_defs::va_av_ab_beginn;
    q.vorgabe_100prozent = 2000;
    q.titel2 = "(ab Beginn)";
    zeile(q, "2025\r65 + 3", {1000, 200, 0, 0, 0, 0, 0, 0, 800});
    fill930(*er);
    EXPECT_EQ(g.titel1, U("Entwicklung der Altersversorgung von Muster, Erika geb. 15.03.1960"));
    EXPECT_EQ(g.titel2, "(ab Beginn)");
    EXPECT_EQ(g.werte[1].y_wert[1], 1000) << "amounts, not percent";
    EXPECT_EQ(g.x_titel,
              "Rentenbeginn (oben) / Lebensalter bei Rentenbeginn in Jahren + Monaten (unten)")
        << "no unit appended for a label with \"+\"";
    EXPECT_EQ(g.anz_datenreihen, 9);
    EXPECT_EQ(g.anz_legend, 9);
    const char *legenden[] = {"Altersrente",
                              "betriebliche Zusatzversorgungen",
                              "",
                              "",
                              "sonstige monatliche Absicherungen",
                              "",
                              "",
                              "",
                              "Versorgungslücke"};
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(g.legend[i], U(legenden[i - 1])) << i;
}

TEST_F(Vorsorge, counts_of_a_prepared_record_are_clipped) {
    // Mend: a count from elsewhere never leads past the rows.
    const struct {
        const char *name;
        int anz_werte, erwartet;
    } faelle[] = {{"too many rows", 600, 500}, {"negative rows", -5, 0}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        for (auto fill : {fill920, fill925, fill930}) {
            eingaben_leeren();
            zeichne::init_graph();
            for (auto *q :
                 {&R_defs::va_av_bei_beginn, &R_defs::va_kapitalbedarf, &R_defs::va_av_ab_beginn}) {
                q->vorgabe_100prozent = 1000;
                q->anz_werte = f.anz_werte;
                q->werte[500].y_wert[1] = -5;  // a debt in the last row
            }
            EXPECT_NO_THROW(fill(*er));
            EXPECT_EQ(g.anz_werte, f.erwartet);
            erwarte_endlich(g);
        }
    }
}
