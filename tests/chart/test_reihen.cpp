#include "chart/farbverlaeufe.h"
#include "chart_fixture.h"
#include "druck.h"

#include <cmath>
#include <vector>

using platform::ARGB;
using platform::BrushStyle;
using platform::PenStyle;
using Typendef::diag_typ;
using zeichne::dunkler;
using zeichne::gdip_heller;
using zeichne::tcolor_to_cardinal;

namespace {
constexpr long double fehlt = Typendef::fehlwert;
using Punkte = QVector<QPointF>;
Punkte saeule(double xl, double yu, double xr, double yo) { return {{xl, yu}, {xl, yo}, {xr, yo}, {xr, yu}}; }
}  // namespace

// A plot area from (0, 500) up 100 pixels for values 0 ... 100, categories
// 70 apart starting 35 from the axis.
class Reihen : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        d.logarith = false;
        d.hintergrund = 0xFFFFFF;
        d.farbig = true;
        d.nachkomma_anzeige = 0;
        d.linien_grafik_dicke = 2;
        d.dicke = 2;
        d.zeig_legend_eintr.fill(true);
        for (int j = 1; j <= 25; ++j)
            d.legend[j] = QStringLiteral("S%1").arg(j);
        for (int i = 1; i <= 500; ++i)
            d.werte[i].x_wert = QStringLiteral("R%1").arg(i);
    }
    void zeichnen(diag_typ art, int ursprung_y = 500, long double min = 0, long double diff = 100, int hoehe = 100) {
        d.art = art;
        z->init_stile_farben_canvas();
        z->zeichne_datenreihen(0, 500, ursprung_y, 70, 35, hoehe, 700, min, diff, 0, 4);
    }
    std::vector<Punkte> polygone() const {
        std::vector<Punkte> r;
        for (const auto &op : cv.alle(Art::Polygon))
            r.push_back(op.pts);
        return r;
    }
    const Typendef::balk_rect &b(int i, int j) const { return zeichne::balk[i][j]; }
};

TEST_F(Reihen, three_column_series_share_six_sevenths_of_the_category_step) {
    zeilen({{10, 20, 30}});
    d.werte[1].x_wert = QStringLiteral("Jan\r2024");
    zeichnen(diag_typ::balken);
    EXPECT_EQ(polygone(), (std::vector<Punkte>{saeule(5, 500, 25, 490), saeule(25, 500, 45, 480),
                                               saeule(45, 500, 65, 470)}));
    EXPECT_EQ(b(1, 2).x1, 25);
    EXPECT_EQ(b(1, 2).x2, 45);
    EXPECT_EQ(b(1, 2).y1, 480);
    EXPECT_EQ(b(1, 2).y2, 500);
    EXPECT_EQ(b(1, 2).anzeige, QStringLiteral("20 (Jan · 2024)"));
}

TEST_F(Reihen, a_negative_column_hangs_from_the_zero_line_with_an_ordered_hit_rectangle) {
    zeilen({{-20}});
    zeichnen(diag_typ::balken, 450, -50, 150, 150);
    EXPECT_EQ(polygone(), (std::vector<Punkte>{saeule(5, 470, 65, 450)}));
    EXPECT_EQ(b(1, 1).y1, 450);
    EXPECT_EQ(b(1, 1).y2, 470);
}

TEST_F(Reihen, only_a_single_series_is_drawn_with_its_legend_entry_hidden) {
    zeilen({{10}});
    d.zeig_legend_eintr[1] = false;
    zeichnen(diag_typ::balken);
    EXPECT_EQ(polygone().size(), 1u);

    cv.ops.clear();
    zeilen({{10, 20}});
    zeichnen(diag_typ::balken);
    EXPECT_EQ(polygone(), (std::vector<Punkte>{saeule(35, 500, 65, 480)})) << "series 2 only";
}

TEST_F(Reihen, stacked_columns_skip_missing_values_and_show_the_sum) {
    zeilen({{10, fehlt, 5}});
    zeichnen(diag_typ::stapelbalken);
    EXPECT_EQ(polygone(), (std::vector<Punkte>{saeule(5, 500, 65, 490), saeule(5, 490, 65, 485)}));
    EXPECT_EQ(b(1, 3).y1, 485);
    EXPECT_EQ(b(1, 3).y2, 490);
    EXPECT_EQ(b(1, 3).anzeige, QStringLiteral("S3: \r5 (R1)\r15 (Summe)"));
    EXPECT_EQ(b(1, 2).anzeige, QString());
}

TEST_F(Reihen, stacked_gap_row_is_silver_with_a_black_pen_and_a_column_colour_overrides_the_picture) {
    zeichne::init();
    zeilen({{10}, {20}, {30}});
    d.werte[2].transparent = true;
    d.werte[3].y_farb[1] = 4;
    zeichnen(diag_typ::stapelbalken);
    const auto ops = cv.alle(Art::Polygon);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[1].brush.color, 0xC0C0C0);
    EXPECT_EQ(ops[1].pen.color, 0x000000);
    EXPECT_EQ(ops[2].brush.color, z->farben[1]) << "the series colour is back";
    std::vector<qint64> bilder;
    for (const auto &op : cv.alle(Art::Stretch))
        bilder.push_back(op.bild);
    EXPECT_EQ(bilder, (std::vector<qint64>{farbverlaeufe.ibar[1].cacheKey(), farbverlaeufe.ibar[9].cacheKey(),
                                          farbverlaeufe.ibar[4].cacheKey()}));
}

TEST_F(Reihen, a_gap_row_in_stacked_areas_erases_the_segments_beside_it) {
    zeilen({{10}, {20}, {30}, {40}});
    d.werte[2].transparent = true;
    zeichnen(diag_typ::stapelflaechen);
    const auto loeschen = cv.alle(Art::Polygon);
    ASSERT_EQ(loeschen.size(), 2u);
    EXPECT_EQ(loeschen[0].pts, (Punkte{{35, 500}, {35, 490}, {105, 480}, {105, 500}}));
    EXPECT_EQ(loeschen[1].pts, (Punkte{{105, 500}, {105, 480}, {175, 470}, {175, 500}}));
    for (const auto &op : loeschen) {
        EXPECT_EQ(op.brush, (platform::Brush{0xFFFFFF, BrushStyle::Solid}));
        EXPECT_EQ(op.pen.color, 0xFFFFFF);
    }
    const auto flaechen = cv.alle(Art::GpFillPolygon);
    ASSERT_EQ(flaechen.size(), 2u) << "segment 3 to 4 and the closing edge of row 4";
    EXPECT_EQ(flaechen[0].pts, (Punkte{{175, 500}, {175, 470}, {245, 460}, {245, 500}}));
    EXPECT_EQ(flaechen[1].pts, (Punkte{{245, 500}, {245, 460}, {245, 460}, {245, 500}}))
        << "the last row ends at its own point";
}

TEST_F(Reihen, stacked_area_toward_a_missing_value_falls_to_the_axis_minimum) {
    zeilen({{10, 5}, {20, fehlt}});
    zeichnen(diag_typ::stapelflaechen);
    const auto flaechen = cv.alle(Art::GpFillPolygon);
    ASSERT_GE(flaechen.size(), 3u);
    EXPECT_EQ(flaechen[2].pts, (Punkte{{35, 490}, {35, 485}, {105, 500}, {105, 500}}))
        << "series 2 from 10..15 down to the bottom";
}

TEST_F(Reihen, area_segments_end_at_the_own_point_and_never_reach_toward_a_missing_value) {
    zeilen({{10}});
    zeichnen(diag_typ::flaeche);
    auto flaechen = cv.alle(Art::GpFillPolygon);
    ASSERT_EQ(flaechen.size(), 1u);
    EXPECT_EQ(flaechen[0].pts, (Punkte{{35, 500}, {35, 490}, {35, 490}, {35, 500}})) << "one-row chart";

    cv.ops.clear();
    zeilen({{10}, {fehlt}, {30}, {40}});
    zeichnen(diag_typ::flaeche);
    flaechen = cv.alle(Art::GpFillPolygon);
    ASSERT_EQ(flaechen.size(), 2u) << "no area from row 1 toward the missing row 2";
    EXPECT_EQ(flaechen[0].pts, (Punkte{{175, 500}, {175, 470}, {245, 460}, {245, 500}}));
    EXPECT_EQ(cv.alle(Art::GpLine).size(), 7u) << "the outline of segment 3 to 4";
}

TEST_F(Reihen, black_and_white_lines_are_dash_bands_without_points_or_hit_rectangles) {
    d.farbig = false;
    zeilen({{10}, {20}, {30}});
    zeichnen(diag_typ::linien);
    EXPECT_FALSE(polygone().empty());
    EXPECT_TRUE(cv.alle(Art::GpFillPie).empty());
    EXPECT_TRUE(cv.alle(Art::GpLine).empty());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(b(i, 1).anzeige, QString()) << i;
}

TEST_F(Reihen, colour_lines_take_seven_strokes_and_fifteen_discs_the_last_from_the_row_before) {
    zeilen({{10}, {20}, {30}});
    zeichnen(diag_typ::linien);
    const auto striche = cv.alle(Art::GpLine);
    ASSERT_EQ(striche.size(), 14u);
    ARGB farbe = tcolor_to_cardinal(dunkler(z->farben[1], 50));
    for (int k = 0; k < 7; ++k) {
        farbe = gdip_heller(farbe, 15);
        EXPECT_EQ(striche[k].argb, farbe) << k;
        EXPECT_EQ(striche[k].width, 8 - k) << k;
        EXPECT_EQ(striche[k].pts, (Punkte{{35, 490}, {105, 480}})) << k;
    }
    const auto scheiben = cv.alle(Art::GpFillPie);
    ASSERT_EQ(scheiben.size(), 45u);
    EXPECT_EQ(scheiben[0].pts, (Punkte{{35 - 8, 490 - 8 - 1}, {35 - 8 + 16, 490 - 8 - 1 + 16}}));
    EXPECT_EQ(scheiben[14].pts, (Punkte{{35 - 1, 490 - 1 - 1}, {35 - 1 + 2, 490 - 1 - 1 + 2}}));
    EXPECT_EQ(scheiben[44].pts[0], QPointF(175 - 1, 470 - 2));
    EXPECT_EQ(b(3, 1).anzeige, QStringLiteral("30 (R3)"));
    EXPECT_EQ(b(3, 1).x1, 175 - 8);
    EXPECT_EQ(b(3, 1).y2, 470 + 8);
}

TEST_F(Reihen, colour_line_rows_before_and_at_a_gap_draw_nothing_and_points_name_their_series) {
    zeilen({{10, 40}, {20, 50}, {30, 60}, {35, 65}});
    d.werte[3].transparent = true;
    zeichnen(diag_typ::linien);
    // Per series only the segment 1 to 2, with its two points; none toward or from the gap.
    const auto striche = cv.alle(Art::GpLine);
    ASSERT_EQ(striche.size(), 14u);
    for (const auto &op : striche)
        EXPECT_EQ(op.pts[1].x(), 105) << "ends at row 2";
    EXPECT_EQ(cv.alle(Art::GpFillPie).size(), 60u);
    EXPECT_EQ(b(1, 2).anzeige, QStringLiteral("S2: \r40 (R1)")) << "several series: the legend text first";
    EXPECT_EQ(b(2, 1).anzeige, QStringLiteral("S1: \r20 (R2)"));
    EXPECT_EQ(b(3, 1).anzeige, QString());
}

TEST_F(Reihen, stacked_sum_counts_only_the_series_shown_in_the_legend) {
    zeilen({{10, 5, 7}});
    d.zeig_legend_eintr[2] = false;
    zeichnen(diag_typ::stapelbalken);
    EXPECT_EQ(b(1, 3).anzeige, QStringLiteral("S3: \r7 (R1)\r17 (Summe)"));
    EXPECT_EQ(b(1, 2).anzeige, QString()) << "the hidden series is not drawn";
}

TEST_F(Reihen, hatched_stacked_columns_are_outlined_and_hatched_not_shaded) {
    zeichne::init();
    d.farbig = false;
    d.schraffur = 4;
    zeilen({{10, 20, 30}});
    zeichnen(diag_typ::stapelbalken);
    // Series 3 of the black-and-white set is hatched "/": outline and hatch lines, no picture.
    EXPECT_EQ(z->fuellstile[3], BrushStyle::FDiagonal);
    EXPECT_EQ(cv.alle(Art::Stretch).size(), 2u) << "series 1 and 2 shaded";
    EXPECT_FALSE(cv.alle(Art::Line).empty()) << "hatch lines";
    bool umriss = false;
    for (const auto &op : cv.alle(Art::Polygon))
        umriss = umriss || (op.pts == saeule(6, 469, 64, 441) && op.brush.style == BrushStyle::Clear);
    EXPECT_TRUE(umriss) << "the inner outline of the hatched column";
}

TEST_F(Reihen, a_point_after_the_last_value_is_drawn_only_for_a_value) {
    zeilen({{10}, {fehlt}});
    zeichnen(diag_typ::linien);
    EXPECT_EQ(cv.alle(Art::GpFillPie).size(), 15u) << "row 1 only";
    EXPECT_EQ(b(2, 1).anzeige, QString());
    EXPECT_TRUE(cv.alle(Art::GpLine).empty());
}

TEST_F(Reihen, grey_last_segment_treats_rows_after_the_last_as_missing_and_tapers_along_its_slope) {
    z->max_x_achse = 700;
    d.letzte_grau = true;
    zeilen({{10}, {20}, {30}});
    for (int i = 1; i <= 3; ++i)
        d.werte[i].x_punkt[1] = 100 * i;
    d.werte[4].y_wert[1] = 50;  // left over from an earlier chart
    zeichnen(diag_typ::linien);
    const auto striche = cv.alle(Art::GpLine);
    ASSERT_EQ(striche.size(), 7u + 7u + 8u);
    const ARGB grau = gdip_heller(tcolor_to_cardinal(dunkler(z->farben[9], 50)), 15);
    EXPECT_NE(striche[0].argb, grau);
    EXPECT_EQ(striche[7].argb, grau) << "the segment into the last row is grey";
    // Taper from (335, 470): length (8 - n + 1) * 335 / 800 (x of the end point over the plot) along
    // the slope 10 / 100.
    EXPECT_EQ(striche[14].pts[0], QPointF(335, 470));
    EXPECT_NEAR(striche[14].pts[1].x(), 335 + 335.0 / 800, 1e-9);
    EXPECT_NEAR(striche[21].pts[1].x(), 335 + 8 * 335.0 / 800, 1e-9);
    EXPECT_NEAR(striche[21].pts[1].y(), 470 - 0.1 * 8 * 335.0 / 800, 1e-9);
    EXPECT_EQ(striche[21].width, 1);
    // "the start colour is dunkler(farben[9], 50) ... in that colour": the taper
    // is drawn in the dark grey the segment's strokes start from.
    for (int k = 14; k < 22; ++k)
        EXPECT_EQ(striche[k].argb, tcolor_to_cardinal(dunkler(z->farben[9], 50))) << k;
    EXPECT_EQ(cv.alle(Art::GpFillPie).size(), 30u) << "no point at the grey end";
    EXPECT_EQ(b(3, 1).anzeige, QString());
}

TEST_F(Reihen, grey_last_segment_without_horizontal_extent_draws_no_taper) {
    z->max_x_achse = 700;
    d.letzte_grau = true;
    zeilen({{10}, {20}});
    d.werte[1].x_punkt[1] = 100;
    d.werte[2].x_punkt[1] = 100;
    zeichnen(diag_typ::linien);
    const auto striche = cv.alle(Art::GpLine);
    EXPECT_EQ(striche.size(), 7u);
    for (const auto &op : striche)
        for (const QPointF &p : op.pts)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

TEST_F(Reihen, grey_test_of_the_last_rows_of_a_full_chart_stays_inside_the_rows) {
    z->max_x_achse = 700;
    d.letzte_grau = true;
    for (int i = 1; i <= 500; ++i) {
        d.werte[i].y_wert[1] = i % 90;
        d.werte[i].x_punkt[1] = i;
    }
    d.anz_werte = 500;
    zeichnen(diag_typ::linien);
    const auto striche = cv.alle(Art::GpLine);
    ASSERT_EQ(striche.size(), 499u * 7 + 8);
    EXPECT_EQ(striche[498 * 7].argb, gdip_heller(tcolor_to_cardinal(dunkler(z->farben[9], 50)), 15));
}

TEST_F(Reihen, log_scale_puts_values_at_or_below_zero_on_the_axis_bottom) {
    d.logarith = true;
    zeilen({{0}, {8}, {-3}});
    zeichnen(diag_typ::balken);  // log2 from 0 to 4 over 100 pixels
    EXPECT_EQ(polygone(), (std::vector<Punkte>{saeule(5, 500, 65, 500), saeule(75, 500, 135, 425),
                                               saeule(145, 500, 205, 500)}));
}

TEST_F(Reihen, horizontal_bars_put_series_one_on_top_of_each_group) {
    zeilen({{50, 100}});
    d.art = diag_typ::querbalken;
    z->init_stile_farben_canvas();
    z->zeichne_datenreihen_quer(100, 500, 500, 70, 35, 400, 0, 100);
    EXPECT_EQ(polygone(), (std::vector<Punkte>{saeule(100, 465, 300, 435), saeule(100, 495, 500, 465)}));
    EXPECT_TRUE(b(1, 1).anzeige.isEmpty()) << "no hit rectangles";
}

TEST_F(Reihen, background_series_is_a_step_area_centred_on_each_category) {
    d.anz_werte = 2;
    d.hintergrund_y_werte[1] = 50;
    d.hintergrund_y_werte[2] = fehlt;
    z->init_stile_farben_canvas();
    z->zeichne_hintergrundreihe(0, 500, 500, 40, 20, 100, 0, 100, 0, 0);
    const auto flaechen = cv.alle(Art::Polygon);
    ASSERT_EQ(flaechen.size(), 1u);
    EXPECT_EQ(flaechen[0].pts, (Punkte{{1, 500}, {1, 450}, {41, 450}, {41, 500}}));
    EXPECT_EQ(flaechen[0].pen.style, PenStyle::Clear);
    EXPECT_EQ(flaechen[0].brush, (platform::Brush{z->hg_y_farbe, BrushStyle::Solid}));
    const auto linien = cv.alle(Art::Line);
    ASSERT_EQ(linien.size(), 1u);
    EXPECT_EQ(linien[0].pts, (Punkte{{1, 450}, {41, 450}}));
    EXPECT_EQ(linien[0].pen.style, PenStyle::Solid);
}
