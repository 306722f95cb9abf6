#include "fixtures.h"

#include "chart/zeichne.h"
#include "pension/r_defs.h"
#include "pension/r_fill_graph.h"
#include "pension/r_fill_hlp.h"

#include <QString>
#include <cmath>
#include <optional>
#include <vector>

using Typendef::diag_record;
using Typendef::diag_typ;
using Typendef::fehlwert;

namespace {

struct Katalogeintrag {
    int nr;
    const char16_t *titel1;
    bool persoenlich;  // titel1 is the leading text of the person title
    diag_typ art;
};

// The chart catalogue: number, title, drawing kind.
const Katalogeintrag katalog[] = {
    {1, u"Durchschnittsentgelt", false, diag_typ::balken},
    {2, u"Beitragssatz zur Rentenversicherung", false, diag_typ::linien},
    {3, u"Hochwertung der OST-Verdienste", false, diag_typ::balken},
    {4, u"Aktueller Rentenwert", false, diag_typ::linien},
    {5, u"monatliche Beitragsbemessungsgrenze", false, diag_typ::linien},
    {6, u"Höchstmögliche Entgeltpunkte", false, diag_typ::linien},
    {7, u"monatliche Beitragsbemessungsgrenze", false, diag_typ::linien},
    {8, u"Versicherte in der gesetzlichen Rentenversicherung", false, diag_typ::stapelbalken},
    {9, u"Versicherte in der KnRV", false, diag_typ::stapelbalken},
    {10, u"Pflichtversicherte", false, diag_typ::stapelbalken},
    {11, u"Freiwillig Versicherte", false, diag_typ::stapelbalken},
    {12, u"Durchschnittliches Rentenwegfallsalter", false, diag_typ::linien},
    {13, u"Durchschnittliche Rentenbezugsdauer von Versichertenrenten", false, diag_typ::linien},
    {14, u"Durchschnittliche Rentenbezugsdauer", false, diag_typ::linien},
    {15, u"Rentenbestand", false, diag_typ::stapelbalken},
    {16, u"Vergleich Rentenbestand/Versicherte in Millionen", false, diag_typ::linien},
    {19, u"Durchschnittliche Rentenzahlbeträge", false, diag_typ::linien},
    {20, u"Schwankungsreserve", false, diag_typ::stapelbalken},
    {21, u"Einnahmen und Ausgaben in ArV+AnV", false, diag_typ::linien},
    {22, u"Einnahmen und Ausgaben in der KnRV", false, diag_typ::linien},
    {23, u"Bundeszuschüsse", false, diag_typ::stapelbalken},
    {24, u"Entwicklung des Standardrentenniveaus", false, diag_typ::linien},
    {26, u"monatliche Beitragsbemessungsgrenze der Krankenversicherung", false, diag_typ::linien},
    {27, u"monatliche Entgeltgrenze für geringfügige Beschäftigung (kein PFL)", false, diag_typ::linien},
    {28, u"Beitragssätze zur Krankenversicherung", false, diag_typ::flaeche},
    {29, u"Beitragssätze zur Arbeitslosenversicherung", false, diag_typ::flaeche},
    {30, u"Beitragssätze zur Sozialversicherung", false, diag_typ::stapelflaechen},
    {31, u"Erhöhung des aktuellen Rentenwertes", false, diag_typ::balken},
    {32, u"Erhöhung des aktuellen Rentenwertes", false, diag_typ::balken},
    {33, u"monatlicher freiwilliger Mindestbeitrag", false, diag_typ::linien},
    {34, u"jährlicher freiwilliger Mindestbeitrag", false, diag_typ::linien},
    {35, u"monatlicher Regelbeitrag für Selbstständige", false, diag_typ::linien},
    {36, u"monatliche freiwillige Höchstbeiträge", false, diag_typ::flaeche},
    {37, u"Sparquote", false, diag_typ::balken},
    {38, u"Staatsquote", false, diag_typ::balken},
    {39, u"Anteil Nettolohn am Bruttolohn", false, diag_typ::balken},
    {40, u"Lohnquote", false, diag_typ::balken},
    {41, u"Arbeitslosenquote", false, diag_typ::balken},
    {42, u"Erwerbsquote", false, diag_typ::balken},
    {43, u"Preissteigerungsrate für die Lebenshaltung", false, diag_typ::linien},
    {45, u"Arbeitslose & Kurzarbeiter", false, diag_typ::stapelbalken},
    {46, u"Beamte", false, diag_typ::balken},
    {47, u"Zunahme/Abnahme der Arbeitslosigkeit", false, diag_typ::balken},
    {48, u"Anteil der Teilzeitbeschäftigten", false, diag_typ::linien},
    {49, u"Bruttoinlandsprodukt", false, diag_typ::flaeche},
    {50, u"Verwendung des verfügbaren Einkommens der privaten Haushalte", false, diag_typ::stapelbalken},
    {51, u"Verteilung des Volkseinkommens", false, diag_typ::stapelbalken},
    {52, u"Einkommen aus unselbstständiger Arbeit", false, diag_typ::stapelbalken},
    {53, u"Abzüge vom Bruttolohn", false, diag_typ::flaeche},
    {54, u"Nettolohn in Prozent vom Bruttolohn", false, diag_typ::flaeche},
    {55, u"Bruttowertschöpfung nach Wirtschaftsbereichen", false, diag_typ::linien},
    {56, u"jährlicher freiwilliger Höchstbeitrag", false, diag_typ::balken},
    {57, u"Ursachen verminderter Erwerbsfähigkeit", false, diag_typ::einbalken},
    {59, u"Schichtung von Versichertenrenten in den neuen Bundesländern", false, diag_typ::balken},
    {60, u"Schichtung der Versichertenrenten von Arbeitern", false, diag_typ::linien},
    {61, u"Schichtung von Versichertenrenten in den alten Bundesländern", false, diag_typ::balken},
    {62, u"Bevölkerung (in Millionen)", false, diag_typ::balken},
    {63, u"Bevölkerung (in Millionen)", false, diag_typ::balken},
    {64, u"Natürliche Bevölkerungsbewegung (in Tausend)", false, diag_typ::balken},
    {65, u"Frauenüberschuss in der Bevölkerung (in Millionen)", false, diag_typ::balken},
    {66, u"Verhältnis Versicherte zu Rentnern", false, diag_typ::flaeche},
    {67, u"Verteilung der laufenden Renten", false, diag_typ::einbalken},
    {68, u"Verteilung der Rentenzugänge", false, diag_typ::einbalken},
    {69, u"Durchschnittliche Rentenzahlbeträge laufender Renten", false, diag_typ::querbalken},
    {70, u"Durchschnittliche Rentenzahlbeträge der Rentenzugänge", false, diag_typ::querbalken},
    {71, u"Verhältnis von Erwerbsminderungsrenten zum letzten Entgelt", false, diag_typ::balken},
    {72, u"Verhältnis von Altersrenten zum letzten Entgelt", false, diag_typ::balken},
    {73, u"Verhältnis von Berufsunfähigkeitsrenten zum letzten Entgelt", false, diag_typ::balken},
    {900, u"Absicherung bei Erwerbsminderung für ", true, diag_typ::stapelbalken},
    {901, u"Absicherung des Ehepartners - ", true, diag_typ::stapelbalken},
    {902, u"Absicherung im Alter für ", true, diag_typ::stapelbalken},
    {903, u"Absicherung im Alter für ", true, diag_typ::stapelbalken},
    {904, u"Günstigste Rentenart im Alter für ", true, diag_typ::stapelbalken},
    {905, u"Hinzuverdienst für ", true, diag_typ::linien},
    {906, u"Hinzuverdienst für ", true, diag_typ::linien},
    {907, u"optimaler Altersrentenbeginn für ", true, diag_typ::stapelbalken},
    {920, u"Monatliche Altersversorgung für ", true, diag_typ::einbalken},
    {925, u"Kapitalbedarf für ", true, diag_typ::einbalken},
    {930, u"Entwicklung der Altersversorgung von ", true, diag_typ::stapelbalken},
    {996, u"Beitragsaufwand für ", true, diag_typ::stapelbalken},
    {997, u"EP für Gesamtleistungswert für ", true, diag_typ::stapelbalken},
    {998, u"Monatsrente für ", true, diag_typ::einbalken},
    {999, u"Entgeltpunkte für ", true, diag_typ::stapelbalken},
    {-99999, u"Test mit vielen verschiedenen Farben", false, diag_typ::stapelbalken},
};

// Every number that has a chart, 99 included.
std::vector<int> alle_nummern() {
    std::vector<int> n;
    for (const auto &k : katalog) n.push_back(k.nr);
    n.push_back(99);
    return n;
}

// The record as the fill left it for the checks of the fields; the fields
// nach_init sets for every chart are compared apart.
void erwarte_gleich(const diag_record &a, const diag_record &b) {
    EXPECT_EQ(a.titel1, b.titel1);
    EXPECT_EQ(a.titel2, b.titel2);
    EXPECT_EQ(a.x_titel, b.x_titel);
    EXPECT_EQ(a.etext, b.etext);
    EXPECT_EQ(a.anz_datenreihen, b.anz_datenreihen);
    EXPECT_EQ(a.anz_legend, b.anz_legend);
    EXPECT_EQ(a.anz_werte, b.anz_werte);
    EXPECT_EQ(a.anz_gruppen, b.anz_gruppen);
    EXPECT_EQ(a.suff, b.suff);
    EXPECT_EQ(a.suff_anzeige, b.suff_anzeige);
    EXPECT_EQ(a.nachkomma_anzeige, b.nachkomma_anzeige);
    EXPECT_EQ(a.legend, b.legend);
    EXPECT_EQ(a.hintergrund_y_zeigen, b.hintergrund_y_zeigen);
    const bool sa[] = {a.logarith_erlaubt, a.logarith, a.ab0_erlaubt, a.ab0, a.stapeln,
                       a.prozent_verteilung, a.verteilung, a.linientyp, a.balkentyp,
                       a.flaechentyp, a.quer, a.letzte_grau, a.einbalk_mit_y_achse};
    const bool sb[] = {b.logarith_erlaubt, b.logarith, b.ab0_erlaubt, b.ab0, b.stapeln,
                       b.prozent_verteilung, b.verteilung, b.linientyp, b.balkentyp,
                       b.flaechentyp, b.quer, b.letzte_grau, b.einbalk_mit_y_achse};
    for (std::size_t i = 0; i < std::size(sa); ++i) EXPECT_EQ(sa[i], sb[i]) << "switch " << i;
    EXPECT_EQ(a.werte[1].x_wert, b.werte[1].x_wert);
    EXPECT_EQ(a.werte[1].y_wert, b.werte[1].y_wert);
}

class FillGraphTest : public PensionTest {
protected:
    void SetUp() override {
        PensionTest::SetUp();
        alte_eingaben();
        er = neues_ergebnis();
    }
    void TearDown() override {
        alte_eingaben();
        zeichne::init_graph();
        PensionTest::TearDown();
    }

    static void alte_eingaben() {
        R_defs::versionsjahr = 0;
        R_defs::diagpar_gesamtleist_bbg = false;
        R_defs::diagpar_jahresvergleich_bbg = false;
        zeichne::rechnergdaten = diag_record{};
        zeichne::diagr_typ = 0;
    }

    // Places chart nr as the document output does.
    diag_record &zeichnen(int nr, bool mit_nach_init = true) {
        zeichne::diagr_typ = nr;
        zeichne::init_graph();
        R_fill::fill_graph(*er);
        if (mit_nach_init) zeichne::nach_init();
        return zeichne::gdaten;
    }

    std::unique_ptr<R_defs2::ergebnis_record> er;
};

}  // namespace

TEST_F(FillGraphTest, every_catalogue_number_gets_its_title_and_kind) {
    parameter_satz();
    R_defs::versionsjahr = 2018;
    for (const auto &k : katalog) {
        SCOPED_TRACE(k.nr);
        const diag_record &g = zeichnen(k.nr);
        const QString titel = QString::fromUtf16(k.titel1);
        if (k.persoenlich)
            EXPECT_TRUE(g.titel1.startsWith(titel)) << g.titel1.toStdString();
        else
            EXPECT_EQ(g.titel1, titel);
        EXPECT_EQ(int(g.art), int(k.art));
    }
}

TEST_F(FillGraphTest, ratio_charts_take_the_ratio_number_from_the_chart_number) {
    const struct {
        int nr;
        const char *titel;
    } faelle[] = {{37, "Sparquote"}, {40, "Lohnquote"}, {42, "Erwerbsquote"}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.nr);
        EXPECT_EQ(zeichnen(f.nr).titel1, QString::fromUtf8(f.titel));
    }
}

TEST_F(FillGraphTest, suffixes_and_decimals_follow_the_settings_table) {
    struct Fall {
        std::vector<int> nummern;
        const char *suff;  // nullptr: only suff_anzeige and the decimals are set
        const char *suff_anzeige;
        int nachkomma;
    };
    const Fall faelle[] = {
        {{57, 67, 68, 920}, "% ", "%", 2},
        {{59, 61}, "%", "%", 1},
        {{60}, "%", "%", 2},
        {{69, 70}, "€", " €", 2},
        {{71, 72, 73}, "%", "%", 2},
        {{905, 906}, "€ ", "€", 0},
        {{925}, "% ", "%", 2},
        {{996}, " €", " €", 2},
        {{997, 999}, nullptr, " EP", 4},
        {{-99999}, "€", " €", 2},
        // set by the statistics fills themselves
        {{19}, " €", " €", 0},
        {{24, 28, 29, 30, 37, 38, 39, 40, 41, 42, 46, 48, 55}, "%", "%", 2},
        {{26, 27, 33, 35, 36}, " €", " €", 2},
        {{8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 45, 49, 50, 51, 52}, "", "", 2},
    };
    parameter_satz();
    R_defs::versionsjahr = 2018;
    for (const Fall &f : faelle)
        for (int nr : f.nummern) {
            SCOPED_TRACE(nr);
            const diag_record &g = zeichnen(nr);
            if (f.suff) {
                EXPECT_EQ(g.suff, QString::fromUtf8(f.suff));
            }
            EXPECT_EQ(g.suff_anzeige, QString::fromUtf8(f.suff_anzeige));
            EXPECT_EQ(g.nachkomma_anzeige, f.nachkomma);
        }
}

TEST_F(FillGraphTest, personal_result_charts_show_the_currency_of_the_result) {
    const int waehrungsdiagramme[] = {900, 901, 902, 903, 904, 907, 930, 998};
    for (bool euro : {false, true}) {
        er->renten_in_euro_ausgeben = euro;
        const QString erwartet = euro ? QStringLiteral(" € ") : QStringLiteral(" DM");
        for (int nr : waehrungsdiagramme) {
            SCOPED_TRACE(testing::Message() << nr << (euro ? " euro" : " DM"));
            const diag_record &g = zeichnen(nr);
            EXPECT_EQ(g.suff, erwartet);
            EXPECT_EQ(g.suff_anzeige, erwartet);
            EXPECT_EQ(g.nachkomma_anzeige, 2);
        }
        EXPECT_EQ(zeichnen(996).suff, QStringLiteral(" €"));
        EXPECT_EQ(zeichnen(905).suff, QStringLiteral("€ "));
        EXPECT_EQ(zeichnen(906).suff_anzeige, QStringLiteral("€"));
    }
}

TEST_F(FillGraphTest, display_switches_follow_the_settings_table) {
    struct Fall {
        int nr;
        bool stapeln, log_erlaubt, log, ab0_erlaubt, ab0, linien, flaechen;
    };
    // Rows for each group of the settings table, unlisted switches as reset.
    const Fall faelle[] = {
        {2, false, false, false, false, true, true, false},
        {3, false, true, false, true, false, false, false},
        {8, true, true, true, true, false, false, false},
        {16, false, false, false, false, true, true, false},
        {26, false, true, false, true, true, true, false},
        {28, false, false, false, true, true, false, true},
        {29, false, false, false, false, true, false, true},
        {30, true, true, true, true, false, false, true},
        {36, false, true, false, true, true, false, true},
        {40, false, false, false, true, false, false, false},
        {45, true, true, false, true, true, false, false},
        {49, false, true, false, true, true, false, true},
        {54, false, false, false, true, false, false, true},
    };
    R_defs::versionsjahr = 2018;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.nr);
        const diag_record &g = zeichnen(f.nr, false);
        EXPECT_EQ(g.stapeln, f.stapeln);
        EXPECT_EQ(g.logarith_erlaubt, f.log_erlaubt);
        EXPECT_EQ(g.logarith, f.log);
        EXPECT_EQ(g.ab0_erlaubt, f.ab0_erlaubt);
        EXPECT_EQ(g.ab0, f.ab0);
        EXPECT_EQ(g.linientyp, f.linien);
        EXPECT_EQ(g.flaechentyp, f.flaechen);
    }
    EXPECT_TRUE(zeichnen(906, false).letzte_grau);
    EXPECT_FALSE(zeichnen(905, false).letzte_grau);
    EXPECT_FALSE(zeichnen(925, false).einbalk_mit_y_achse);
    EXPECT_TRUE(zeichnen(69, false).quer);
    EXPECT_TRUE(zeichnen(902, false).balkentyp);
}

TEST_F(FillGraphTest, ceiling_background_follows_its_option) {
    for (bool an : {false, true}) {
        SCOPED_TRACE(an);
        R_defs::diagpar_gesamtleist_bbg = an;
        R_defs::diagpar_jahresvergleich_bbg = !an;
        EXPECT_EQ(zeichnen(997).hintergrund_y_zeigen, an);
        EXPECT_EQ(zeichnen(999).hintergrund_y_zeigen, !an);
    }
}

TEST_F(FillGraphTest, numbers_without_a_chart_leave_the_reset_record) {
    zeichne::init_graph();
    auto frisch = std::make_unique<diag_record>();
    *frisch = zeichne::gdaten;
    R_defs::versionsjahr = 2018;
    er->renten_in_euro_ausgeben = true;
    for (int nr : {17, 18, 25, 44, 58, 74, 98, 100, 899, 908, 919, 0, -1, 1000, -99998}) {
        SCOPED_TRACE(nr);
        erwarte_gleich(zeichnen(nr, false), *frisch);
    }
}

TEST_F(FillGraphTest, chart_99_shows_the_prepared_record_without_log_scale) {
    auto &r = zeichne::rechnergdaten;
    r.titel1 = "vorbereitet";
    r.anz_datenreihen = 2;
    r.anz_werte = 1;
    r.werte[1].x_wert = "2010";
    r.werte[1].y_wert[2] = 7.5L;
    r.logarith_erlaubt = true;
    r.logarith = true;
    r.stapeln = true;
    const diag_record &g = zeichnen(99, false);
    EXPECT_EQ(g.titel1, QStringLiteral("vorbereitet"));
    EXPECT_EQ(g.anz_werte, 1);
    EXPECT_EQ(g.werte[1].y_wert[2], 7.5L);
    EXPECT_TRUE(g.stapeln);
    EXPECT_FALSE(g.logarith_erlaubt);
    EXPECT_FALSE(g.logarith);
    // A copy, not a view: changing the prepared record later changes nothing.
    r.titel1 = "anders";
    EXPECT_EQ(zeichne::gdaten.titel1, QStringLiteral("vorbereitet"));
}

// Every value a chart holds is finite, and the row count stays in the record.
TEST_F(FillGraphTest, every_chart_is_finite_with_empty_inputs_and_with_a_parameter_set) {
    for (bool mit_parametern : {false, true}) {
        if (mit_parametern) {
            parameter_satz();
            R_defs::versionsjahr = 2018;
        }
        for (int nr : alle_nummern()) {
            SCOPED_TRACE(testing::Message() << nr << (mit_parametern ? " parameters" : " empty"));
            const diag_record *g = nullptr;
            EXPECT_NO_THROW(g = &zeichnen(nr));
            if (!g) continue;
            ASSERT_GE(g->anz_werte, 0);
            ASSERT_LE(g->anz_werte, Typendef::max_werte);
            for (int i = 1; i <= g->n_werte(); ++i)
                for (int s = 1; s <= g->n_reihen(); ++s)
                    ASSERT_TRUE(std::isfinite(g->werte[i].y_wert[s])) << "row " << i << " series " << s;
        }
    }
}

TEST_F(FillGraphTest, person_title_names_the_variant_only_when_there_is_one) {
    const struct {
        const char *name;
        const char *variante;
        const char *erwartet;
    } faelle[] = {
        {"no_variant", "", "Titel Muster, Erika geb. 03.04.1960"},
        {"blank_variant", "   ", "Titel Muster, Erika geb. 03.04.1960"},
        {"variant_trimmed", "  mit Kindern ", "Titel Muster, Erika geb. 03.04.1960 (mit Kindern)"},
    };
    R_defs::person.nachname = " Muster ";
    R_defs::person.vorname = "Erika  ";
    R_defs::person.geburtsdatum = D(3, 4, 1960);
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        R_defs::person.variante = QString::fromUtf8(f.variante);
        EXPECT_EQ(R_fill::person_titel("Titel "), QString::fromUtf8(f.erwartet));
    }
}

TEST(RowAppend, never_writes_past_the_last_row) {
    auto d = std::make_unique<diag_record>();
    d->anz_datenreihen = 2;
    for (int j = 1; j <= Typendef::max_werte; ++j)
        ASSERT_TRUE(R_fill::jahr_anhaengen(*d, 1500 + j, {1, 2}));
    EXPECT_FALSE(R_fill::jahr_anhaengen(*d, 9999, {3, 4}));
    EXPECT_EQ(R_fill::neue_zeile(*d, "x"), nullptr);
    EXPECT_EQ(d->anz_werte, Typendef::max_werte);
    EXPECT_EQ(d->werte[Typendef::max_werte].x_wert, QStringLiteral("2000"));
    EXPECT_EQ(d->werte[1].y_wert[2], 2);
}

// The charts derived from the statistics charts keep their rows: the
// contribution charts stop with 2018, the ratio chart leaves a gap as a gap.
TEST_F(FillGraphTest, derived_charts_keep_the_statistics_rows) {
    parameter_satz();
    R_defs::versionsjahr = 2020;
    for (int nr : {34, 56}) {
        SCOPED_TRACE(nr);
        const diag_record &g = zeichnen(nr);
        ASSERT_EQ(g.anz_werte, 2018 - 1957 + 1);
        EXPECT_EQ(g.werte[g.anz_werte].x_wert, QStringLiteral("2018"));
        for (int i = 1; i <= g.n_werte(); ++i)
            for (int s = 1; s <= g.n_reihen(); ++s)
                EXPECT_TRUE(std::isfinite(g.werte[i].y_wert[s]));
    }
    const diag_record &g66 = zeichnen(66);
    ASSERT_EQ(g66.anz_werte, 2015 - 1962 + 1);
    EXPECT_EQ(g66.werte[g66.anz_werte].x_wert, QStringLiteral("2015"));
    EXPECT_NEAR(double(g66.werte[1].y_wert[1]), 25880.0 / 8120.0, 1e-12);
    EXPECT_NEAR(double(g66.werte[g66.anz_werte].y_wert[1]), 53813.0 / 25520.0, 1e-12);
    EXPECT_EQ(g66.werte[2000 - 1961].y_wert[1], fehlwert);
}
