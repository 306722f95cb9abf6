#include "chart_fixture.h"

#include <functional>

using Typendef::diag_record;
using Typendef::diag_typ;

namespace {

struct Achse {
    long double schritt, min, max;
};

}  // namespace

class Skala : public ChartTest {
protected:
    Achse achse() {
        long double mn, mx, xmx, s, a, b, diff;
        z->bestimme_min_max(mn, mx, xmx);
        z->bestimme_achsen_schrittweite(s, a, b, diff, mn, mx);
        EXPECT_NEAR(static_cast<double>(diff), static_cast<double>(b - a), 1e-9);
        return {s, a, b};
    }
    void expect_achse(const Achse &ist, const Achse &soll) {
        EXPECT_NEAR(static_cast<double>(ist.schritt), static_cast<double>(soll.schritt), 1e-9);
        EXPECT_NEAR(static_cast<double>(ist.min), static_cast<double>(soll.min), 1e-9);
        EXPECT_NEAR(static_cast<double>(ist.max), static_cast<double>(soll.max), 1e-9);
    }
};

TEST_F(Skala, value_axis_gets_a_nice_step_and_headroom) {
    struct Row {
        const char *name;
        std::initializer_list<std::initializer_list<long double>> werte;
        std::function<void(diag_record &)> fill;
        Achse soll;
    };
    auto linear = [](diag_record &r) { r.logarith = false; };
    const Row rows[] = {
        {"linear_0_47", {{0}, {47}}, linear, {5, 0, 50}},
        {"linear_max_on_a_tick_gets_two_steps", {{0}, {60}}, linear, {5, 0, 70}},
        {"linear_negative_minimum_one_step_down", {{-3.2L}, {10}}, linear, {1, -4, 12}},
        {"linear_1200_1850", {{1200}, {1850}}, linear, {50, 1200, 1950}},
        {"linear_1200_1850_from_0", {{1200}, {1850}}, [](diag_record &r) { r.logarith = false; r.ab0 = true; },
         {200, 0, 2000}},
        {"logarithmic_50_1000", {{50}, {1000}}, [](diag_record &) {}, {20, 20, 1060}},
        {"logarithmic_minimum_on_a_step", {{500}, {1000}}, [](diag_record &) {}, {50, 500, 1150}},
        {"percentage_fixed_axis",
         {{30}, {90}},
         [](diag_record &r) { r.art = diag_typ::einbalken; r.prozent_verteilung = true; r.logarith = false; },
         {10, 0, 100}},
        {"percentage_from_sums_up_to_100",
         {{30}, {60}},
         [](diag_record &r) {
             r.art = diag_typ::einbalken;
             r.prozent_verteilung = true;
             r.vorgabe_100prozent = 1;
             r.logarith = false;
         },
         {10, 0, 100}},
        // In double precision these two would end at 1.2 and 3.0.
        {"extended_maximum_on_a_tick", {{0}, {1.2L}}, linear, {0.1L, 0, 1.4L}},
        {"extended_maximum_just_below_a_tick", {{0}, {2.6L}}, linear, {0.2L, 0, 2.6L}},
        {"max_vorgabe_raises_the_maximum", {{0}, {20}},
         [](diag_record &r) { r.logarith = false; r.max_vorgabe = 47; }, {5, 0, 50}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        zeichne::init_graph();
        zeilen(r.werte);
        r.fill(d);
        expect_achse(achse(), r.soll);
    }
}

TEST_F(Skala, min_max_follows_the_kind_of_chart) {
    struct Row {
        const char *name;
        std::initializer_list<std::initializer_list<long double>> werte;
        std::function<void(diag_record &)> fill;
        long double min, max, x_max;
    };
    const Row rows[] = {
        {"single_column_adds_the_missing_mark_to_the_negative_sum", {{5}, {-11111}, {-3}, {7}},
         [](diag_record &r) { r.art = diag_typ::einbalken; }, -11114, 12, 0},
        {"single_column_percentage_reaches_100", {{30}, {20}},
         [](diag_record &r) {
             r.art = diag_typ::einbalken;
             r.prozent_verteilung = true;
             r.vorgabe_100prozent = 1;
         },
         0, 100, 0},
        {"stacked_small_minimum_becomes_0", {{8, 5}, {20, 5}}, [](diag_record &r) { r.stapeln = true; }, 0, 25,
         0},
        {"stacked_minimum_keeps_95_percent", {{400, 5}, {420, 5}}, [](diag_record &r) { r.stapeln = true; }, 380,
         425, 0},
        {"stacked_from_0", {{400, 5}}, [](diag_record &r) { r.stapeln = r.ab0 = true; }, 0, 405, 0},
        {"stacked_skips_missing_values_and_export_series", {{-11111, 300, 1000}, {400, 5, 1000}},
         [](diag_record &r) { r.stapeln = true; r.reihe_nur_exportieren[3] = true; }, 285, 405, 0},
        {"transparent_row_is_left_out", {{10}, {500}, {20}},
         [](diag_record &r) { r.werte[2].transparent = true; }, 10, 20, 0},
        {"export_series_moves_an_unstacked_range", {{10, 700}, {20, 1}},
         [](diag_record &r) { r.reihe_nur_exportieren[2] = true; }, 1, 700, 0},
        {"missing_values_are_not_a_minimum", {{-11111, 20}, {30, -11111}}, [](diag_record &) {}, 20, 30, 0},
        {"xy_rows_give_the_largest_x", {{10, 20}, {30, 5}},
         [](diag_record &r) {
             r.werte[1].x_wert = QStringLiteral("XY");
             r.werte[1].x_punkt[2] = 64;
             r.werte[2].x_punkt[1] = 99;  // not an XY row
         },
         5, 30, 64},
        {"background_series_raises_the_maximum", {{10}, {20}},
         [](diag_record &r) {
             r.hintergrund_y_zeigen = true;
             r.hintergrund_y_werte[2] = 80;
         },
         10, 80, 0},
        {"no_values_keep_the_starting_range", {}, [](diag_record &) {}, 9999999, 1, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        zeichne::init_graph();
        zeilen(r.werte);
        r.fill(d);
        long double mn, mx, xmx;
        z->bestimme_min_max(mn, mx, xmx);
        EXPECT_NEAR(static_cast<double>(mn), static_cast<double>(r.min), 1e-9);
        EXPECT_NEAR(static_cast<double>(mx), static_cast<double>(r.max), 1e-9);
        EXPECT_NEAR(static_cast<double>(xmx), static_cast<double>(r.x_max), 1e-9);
    }
}

// Each of these looped for ever in the step search; they must end with an
// axis that can be drawn.
TEST_F(Skala, scaling_ends_for_input_that_has_no_step) {
    struct Row {
        const char *name;
        std::initializer_list<std::initializer_list<long double>> werte;
        std::function<void(diag_record &)> fill;
        Achse soll;
    };
    const Row rows[] = {
        {"logarithmic_chart_without_values", {}, [](diag_record &) {}, {0.1L, 0.1L, 1.3L}},
        {"linear_chart_without_values", {}, [](diag_record &r) { r.logarith = false; }, {0.1L, 0, 1.2L}},
        {"stacked_chart_without_values", {}, [](diag_record &r) { r.stapeln = true; r.logarith = false; },
         {0.1L, 0, 1.2L}},
        {"logarithmic_data_reaching_0", {{0}, {40}}, [](diag_record &) {}, {5, 5, 55}},
        {"logarithmic_negative_data", {{-20}, {40}}, [](diag_record &) {}, {5, 5, 55}},
        {"divisor_0_scales_as_1", {{0}, {47}}, [](diag_record &r) { r.logarith = false; r.y_teiler = 0; },
         {50, 0, 50}},
        {"negative_divisor_scales_as_1", {{0}, {47}}, [](diag_record &r) { r.logarith = false; r.y_teiler = -4; },
         {50, 0, 50}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        zeichne::init_graph();
        zeilen(r.werte);
        r.fill(d);
        const Achse a = achse();
        expect_achse(a, r.soll);
        if (d.logarith) {
            EXPECT_GT(a.min, 0) << "a logarithmic axis needs a positive lower end";
        }
    }
}

TEST_F(Skala, halving_the_divisor_down_to_0_always_gives_a_step) {
    zeilen({{0}, {47}});
    d.logarith = false;
    long double letzter = 0;
    for (int teiler : {12, 6, 3, 1, 0}) {
        SCOPED_TRACE(teiler);
        d.y_teiler = teiler;
        const Achse a = achse();
        EXPECT_GE(a.schritt, letzter);
        letzter = a.schritt;
    }
    EXPECT_NEAR(static_cast<double>(letzter), 50.0, 1e-9);
}

TEST_F(Skala, numeric_x_axis_uses_the_same_divisor_and_recomputes_the_value_range) {
    z->min_y_achse = -10;
    z->max_y_achse = 40;
    long double schritt, max;
    z->bestimme_x_achsen_schrittweite(schritt, max, 47);
    EXPECT_NEAR(static_cast<double>(schritt), 5.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(max), 50.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(z->diff_y_achse), 50.0, 1e-9);
    z->bestimme_x_achsen_schrittweite(schritt, max, 60);
    EXPECT_NEAR(static_cast<double>(max), 70.0, 1e-9);
}

TEST(GenutzteNachkomma, counts_the_decimals_a_value_really_uses) {
    struct Row { const char *name; long double r; int n; };
    const Row rows[] = {
        {"half", 2.5L, 1},        {"whole", 3, 0},          {"eighth", 0.125L, 3},
        {"below_four", 0.00001L, 0}, {"step_0_05", 0.05L, 2}, {"hundreds", 200, 0},
        {"negative_quarter", -0.25L, 2}, {"four", 0.0005L, 4},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(zeichne::Zeichnung::bestimme_genutzte_nachkomma(r.r), r.n);
    }
}

TEST_F(Skala, free_room_spreads_the_categories_with_half_a_step_at_each_end) {
    struct Row { const char *name; int werte, breite, abstand; int schritt, frei, abstand_danach; };
    const Row rows[] = {
        {"eleven_in_1000", 11, 1000, 10, 91, 0, 45},
        {"five_in_600", 5, 600, 12, 120, 0, 60},
        {"remainder_is_split", 4, 112, 40, 10, 1, 40},
        {"one_row", 1, 600, 12, 1, 0, 12},
        {"no_rows", 0, 600, 12, 1, 0, 12},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        d.anz_werte = r.werte;
        for (auto rechne : {&zeichne::Zeichnung::ermittle_freiraum, &zeichne::Zeichnung::ermittle_freiraum_quer}) {
            int schritt = -1, frei = -1, abstand = r.abstand;
            ((*z).*rechne)(schritt, frei, abstand, r.breite);
            EXPECT_EQ(schritt, r.schritt);
            EXPECT_EQ(frei, r.frei);
            EXPECT_EQ(abstand, r.abstand_danach);
        }
    }
}

TEST_F(Skala, legend_fills_rows_of_cells_that_fit_the_width) {
    d.legende_font_size = 10;
    d.anz_legend = 5;
    for (int i = 1; i <= 5; ++i) {
        d.legend[i] = QString(QChar(u'A' + i - 1));
        d.zeig_legend_eintr[i] = true;
    }
    d.anz_legend_effektiv = 5;
    cv.font.style = platform::fsBold;
    int hoehe, breite, rand, zeile, breitester = -1, vert, horiz;
    // A cell is the widest text (10) plus seven X (70): two fit into 170.
    z->bestimme_legende(hoehe, breite, rand, zeile, breitester, vert, horiz, 170);
    EXPECT_EQ(horiz, 2);
    EXPECT_EQ(vert, 3);
    EXPECT_EQ(breitester, 10);
    EXPECT_EQ(rand, 10);
    EXPECT_EQ(zeile, 20);
    EXPECT_EQ(hoehe, 3 * 20 + 2 * 10);
    EXPECT_EQ(breite, 160);
    EXPECT_EQ(cv.font.size, 10);
    EXPECT_EQ(cv.font.style, 0);

    // In a line chart the background entry does not count; its prefix is
    // not measured.
    d.art = diag_typ::linien;
    d.legend[5] = QStringLiteral("}Hinter");
    z->bestimme_legende(hoehe, breite, rand, zeile, breitester, vert, horiz, 1000);
    EXPECT_EQ(horiz, 4);
    EXPECT_EQ(vert, 1);
    EXPECT_EQ(breitester, 60);
}

TEST_F(Skala, legend_without_entries_takes_no_room) {
    int hoehe = 1, breite = 1, rand = 1, zeile = 1, breitester = 77, vert = 1, horiz = 1;
    z->bestimme_legende(hoehe, breite, rand, zeile, breitester, vert, horiz, 500);
    EXPECT_EQ(hoehe + breite + rand + zeile + vert + horiz, 0);
    EXPECT_EQ(breitester, 77);
}

TEST_F(Skala, title_shrinks_to_fit_and_centres_both_lines) {
    d.allg_font_size = 10;
    d.titel1 = QStringLiteral("0123456789");
    d.titel2 = QStringLiteral("abc");
    z->nutzrect.Top = 5;
    int h, b, x, y, x1, y1, s1, x2, y2, s2, gesamt;
    // Width at size s is 10 s + 2 s: size 13 does not fit into 100, 8 does.
    z->bestimme_titel(h, b, x, y, x1, y1, s1, x2, y2, s2, gesamt, 100, 50);
    EXPECT_EQ(s1, 8);
    EXPECT_EQ(s2, 8);
    EXPECT_EQ(h, 10 + 10 + 16 + 16);
    EXPECT_EQ(b, 80 + 16);
    EXPECT_EQ(x, 100 - 48);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(x1, 100 - 40);
    EXPECT_EQ(y1, 16);
    EXPECT_EQ(x2, 100 - 12);
    EXPECT_EQ(y2, 32);
    EXPECT_EQ(gesamt, 52 + 1 + 10);
    EXPECT_EQ(cv.font.size, 8);
    EXPECT_EQ(cv.font.style, 0);

    z->bestimme_titel(h, b, x, y, x1, y1, s1, x2, y2, s2, gesamt, 10, 0);
    EXPECT_EQ(s1, 3) << "never below size 3";

    d.titel2.clear();
    z->bestimme_titel(h, b, x, y, x1, y1, s1, x2, y2, s2, gesamt, 1000, 0);
    EXPECT_EQ(s1, 13);
    EXPECT_EQ(s2, 11);
    EXPECT_EQ(h, 10 + 10 + 26) << "one line only";

    d.titel_darstellen = false;
    z->bestimme_titel(h, b, x, y, x1, y1, s1, x2, y2, s2, gesamt, 1000, 0);
    EXPECT_EQ(gesamt, 0);
}

TEST_F(Skala, category_label_lines_count_breaks_markers_and_numeric_axes) {
    struct Row { const char *name; const char *x_wert; bool vorverlegt; long double x_max; int zeilen, quer; };
    const Row rows[] = {
        {"one_line", "2020", false, 0, 1, 1},
        {"two_lines", "2020\rJan", false, 0, 2, 2},
        {"three_lines", "a\rb\rc", false, 0, 3, 3},
        {"more_breaks_still_three", "a\rb\rc\rd", false, 0, 3, 3},
        {"marker_adds_a_line", "a\rb\rc", true, 0, 4, 3},
        {"numeric_axis_needs_two", "x", false, 5, 2, 1},
    };
    cv.font.size = 10;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        d.anz_werte = 2;
        d.werte[1].x_wert = QStringLiteral("z");
        d.werte[2].x_wert = QString::fromUtf8(r.x_wert);
        d.werte[2].vorverlegt = r.vorverlegt;
        int text_h, zeilen, tick, abstand;
        z->bestimme_beschr_hoehe(text_h, zeilen, tick, abstand, r.x_max);
        EXPECT_EQ(zeilen, r.zeilen);
        EXPECT_EQ(text_h, 20);
        EXPECT_EQ(tick, 10);
        EXPECT_EQ(abstand, 4);
        z->bestimme_beschr_hoehe_quer(text_h, zeilen, tick, abstand);
        EXPECT_EQ(zeilen, r.quer);
    }
}

TEST_F(Skala, bar_labels_measure_the_widest_line_and_x_title_its_size) {
    cv.font.size = 10;
    d.anz_werte = 2;
    d.werte[1].x_wert = QStringLiteral("kurz\rdie lange Zeile");
    d.werte[2].x_wert = QStringLiteral("mittellang");
    int text, tick, abstand, rand;
    z->bestimme_quer_beschr_breite(text, tick, abstand, rand);
    EXPECT_EQ(text, 150);
    EXPECT_EQ(tick, 10);
    EXPECT_EQ(abstand, 5);
    EXPECT_EQ(rand, 2);

    int hoehe = -1, breite = -1;
    z->bestimme_titel_x(hoehe, breite);
    EXPECT_EQ(hoehe + breite, 0);
    d.x_titel = QStringLiteral("Jahr");
    d.x_titel_font_size = 12;
    z->bestimme_titel_x(hoehe, breite);
    EXPECT_EQ(hoehe, 24);
    EXPECT_EQ(breite, 48);
    EXPECT_EQ(cv.font.size, 12);
}

TEST_F(Skala, value_labels_in_euro_never_show_a_single_decimal) {
    struct Row { const char *name; long double schritt; const char *suff; int n; };
    const Row rows[] = {
        {"euro_half_step", 0.5L, "€", 2},
        {"euro_with_blanks", 0.5L, " € ", 2},
        {"euro_quarter_stays", 0.25L, " €", 2},
        {"euro_whole_stays", 5, " €", 0},
        {"percent_half_step", 0.5L, " %", 1},
        {"no_suffix", 0.5L, "", 1},
        {"euro_in_words", 0.5L, "EUR", 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        d.suff = QString::fromUtf8(r.suff);
        EXPECT_EQ(z->achsen_nachkomma(r.schritt), r.n);
    }
}

TEST_F(Skala, value_label_column_measures_the_wider_end_of_the_axis) {
    d.achsen_beschr_size = 10;
    d.allg_font_size = 12;
    int text, tick, abstand, rand, ueberstand;
    z->bestimme_beschr_breite(text, tick, abstand, rand, ueberstand, -4, 1200, 0, QStringLiteral(" €"));
    EXPECT_EQ(text, 70) << "\"1.200 €\"";
    EXPECT_EQ(tick, 10);
    EXPECT_EQ(abstand, 5);
    EXPECT_EQ(rand, 2);
    EXPECT_EQ(ueberstand, 10);
    EXPECT_EQ(cv.font.size, 12);

    z->bestimme_beschr_breite(text, tick, abstand, rand, ueberstand, -12000, 50, 2, QString());
    EXPECT_EQ(text, 100) << "\"-12.000,00\"";
}
