#include "chart_fixture.h"

#include <functional>

using Typendef::diag_record;
using Typendef::diag_typ;

namespace {
const QString standard_etext =
    QStringLiteral("Hier wurde noch keine Erläuterung vergeben!#Das wird aber nachgeholt!");
}

TEST_F(ChartTest, init_graph_clears_the_record_and_sets_the_defaults) {
    d.titel1 = QStringLiteral("alt");
    d.werte[500].y_wert[25] = 7;
    d.werte[3].x_wert = QStringLiteral("x");
    d.hintergrund = 0xFFFFFF;
    d.farbig = true;
    d.gruppe[25].beschr = QStringLiteral("g");
    zeichne::balk[500][25].anzeige = QStringLiteral("a");
    zeichne::balk[1][1].x2 = 9;

    zeichne::init_graph();

    EXPECT_TRUE(d.titel1.isEmpty());
    EXPECT_EQ(d.werte[500].y_wert[25], 0);
    EXPECT_TRUE(d.werte[3].x_wert.isEmpty());
    EXPECT_TRUE(d.gruppe[25].beschr.isEmpty());
    EXPECT_TRUE(zeichne::balk[500][25].anzeige.isEmpty());
    EXPECT_EQ(zeichne::balk[1][1].x2, 0);
    // Print styles are the document output's to set.
    EXPECT_EQ(d.hintergrund, 0);
    EXPECT_FALSE(d.farbig);
    EXPECT_EQ(d.allg_font_size, 0);
    EXPECT_EQ(d.flaechen_pen_style, platform::PenStyle::Solid);

    EXPECT_EQ(d.max_vorgabe, -11111);
    EXPECT_EQ(d.y_teiler, 12);
    EXPECT_TRUE(d.logarith_erlaubt && d.logarith && d.ab0_erlaubt && d.erlaeut);
    EXPECT_FALSE(d.ab0);
    EXPECT_TRUE(d.titel_darstellen && d.linke_y_achse && d.einbalk_mit_y_achse);
    EXPECT_EQ(d.anz_datenreihen, 1);
    EXPECT_EQ(d.anz_werte, 0);
    EXPECT_EQ(d.nachkomma_anzeige, 2);
    EXPECT_EQ(d.art, diag_typ::balken);
}

TEST_F(ChartTest, init_graph_keeps_the_record_in_place) {
    diag_record *vorher = &zeichne::gdaten;
    zeichne::init_graph();
    EXPECT_EQ(vorher, &zeichne::gdaten);
}

TEST_F(ChartTest, record_copies_only_by_explicit_assignment) {
    static_assert(!std::is_copy_constructible_v<diag_record>);
    static_assert(std::is_copy_assignable_v<diag_record>);
    d.titel1 = QStringLiteral("Rechner");
    d.werte[2].y_wert[3] = 4.5L;
    zeichne::rechnergdaten = d;
    EXPECT_EQ(zeichne::rechnergdaten.titel1, QStringLiteral("Rechner"));
    EXPECT_EQ(zeichne::rechnergdaten.werte[2].y_wert[3], 4.5L);
}

TEST_F(ChartTest, nach_init_derives_the_kind_from_the_switches) {
    struct Row {
        const char *name;
        std::function<void(diag_record &)> fill;
        int diagr_typ;
        diag_typ art;
        bool ab0, ab0_erlaubt, logarith;
    };
    const Row rows[] = {
        {"reset_only_gives_columns", [](diag_record &) {}, 0, diag_typ::balken, false, true, true},
        {"two_series_stay_columns", [](diag_record &r) { r.anz_datenreihen = 2; }, 0, diag_typ::balken, false,
         true, true},
        {"three_series_become_lines", [](diag_record &r) { r.anz_datenreihen = 3; }, 0, diag_typ::linien, false,
         true, true},
        {"three_series_with_balkentyp_stay_columns",
         [](diag_record &r) { r.anz_datenreihen = 3; r.balkentyp = true; }, 0, diag_typ::balken, false, true,
         true},
        {"linientyp_with_one_series", [](diag_record &r) { r.linientyp = true; }, 0, diag_typ::linien, false,
         true, true},
        {"areas_leave_the_axis_switches", [](diag_record &r) { r.flaechentyp = true; }, 0, diag_typ::flaeche,
         false, true, true},
        {"quer_wins_over_everything",
         [](diag_record &r) {
             r.quer = r.verteilung = r.stapeln = r.flaechentyp = r.linientyp = true;
             r.anz_datenreihen = 5;
         },
         0, diag_typ::querbalken, true, false, false},
        {"verteilung_wins_over_stapeln", [](diag_record &r) { r.verteilung = r.stapeln = true; }, 0,
         diag_typ::einbalken, true, false, false},
        {"distribution_with_a_negative_first_value_not_from_0",
         [](diag_record &r) {
             r.verteilung = true;
             r.anz_werte = 3;
             r.werte[3].y_wert[1] = -0.5L;
         },
         0, diag_typ::einbalken, false, false, false},
        {"stacked_columns_from_0", [](diag_record &r) { r.stapeln = true; }, 0, diag_typ::stapelbalken, true,
         false, false},
        {"stacked_areas", [](diag_record &r) { r.stapeln = r.flaechentyp = true; }, 0, diag_typ::stapelflaechen,
         true, false, false},
        {"stacked_903_keeps_its_ab0", [](diag_record &r) { r.stapeln = true; }, 903, diag_typ::stapelbalken,
         false, false, false},
        {"stacked_907_keeps_its_ab0_true",
         [](diag_record &r) { r.stapeln = true; r.ab0 = true; }, 907, diag_typ::stapelbalken, true, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        zeichne::init_graph();
        zeichne::diagr_typ = r.diagr_typ;
        r.fill(d);
        zeichne::nach_init();
        EXPECT_EQ(d.art, r.art);
        EXPECT_EQ(d.ab0, r.ab0);
        EXPECT_EQ(d.ab0_erlaubt, r.ab0_erlaubt);
        EXPECT_EQ(d.logarith, r.logarith);
        EXPECT_EQ(d.logarith_erlaubt, r.logarith);
    }
}

TEST_F(ChartTest, nach_init_supplies_the_default_explanation_only_when_empty) {
    zeichne::nach_init();
    EXPECT_EQ(d.etext, standard_etext);
    EXPECT_EQ(d.anz_legend_effektiv, 0);

    zeichne::init_graph();
    d.etext = QStringLiteral("Eigener Text");
    zeichne::nach_init();
    EXPECT_EQ(d.etext, QStringLiteral("Eigener Text"));
}

TEST_F(ChartTest, nach_init_shows_legend_entries_of_series_with_values_and_the_two_markers) {
    zeilen({{0, 3, 0, -11111, 0, 0, 0}, {-11111, 0, 0, -11111, 0, 5, 0}});
    d.anz_legend = 7;
    d.legend[1] = QStringLiteral("nur 0 und fehlend");
    d.legend[2] = QStringLiteral("mit Wert");
    d.legend[3] = QStringLiteral("}Hintergrund");
    d.legend[4] = QStringLiteral("|Senkrechte");
    d.legend[5];  // empty
    d.legend[6] = QStringLiteral("nur Export");
    d.reihe_nur_exportieren[6] = true;
    d.legend[7] = QStringLiteral("");
    d.zeig_legend_eintr[7] = true;  // stale from an earlier chart
    zeichne::nach_init();

    const bool erwartet[] = {false, true, true, true, false, false, false};
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(d.zeig_legend_eintr[i], erwartet[i - 1]) << "entry " << i;
    EXPECT_EQ(d.anz_legend_effektiv, 3);
}

TEST_F(ChartTest, nach_init_clips_counts_beyond_the_bounds) {
    d.anz_werte = 100000;
    d.anz_legend = 99;
    d.verteilung = true;
    d.legend[25] = QStringLiteral("letzte");
    d.werte[500].y_wert[25] = 1;
    d.werte[500].y_wert[1] = -1;
    zeichne::nach_init();
    EXPECT_TRUE(d.zeig_legend_eintr[25]);
    EXPECT_EQ(d.anz_legend_effektiv, 1);
    EXPECT_FALSE(d.ab0);
}
