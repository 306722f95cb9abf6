#include "chart/farbverlaeufe.h"
#include "chart_fixture.h"

#include <cmath>

using platform::BrushStyle;
using platform::PenStyle;
using platform::TColor;

TEST(Farben, helpers_shift_each_channel_only_within_its_range) {
    using namespace zeichne;
    EXPECT_EQ(dunkler(0x202020, 64), 0x202020) << "channels below b stay";
    EXPECT_EQ(dunkler(0x808080, 64), 0x404040);
    EXPECT_EQ(dunkler(0x10FF40, 64), 0x10BF00);
    EXPECT_EQ(heller(0xC0C0C0, 62), 0xFEFEFE);
    EXPECT_EQ(heller(0xC0C0C0, 63), 0xC0C0C0) << "a channel that would reach 255 stays";
    EXPECT_EQ(heller(0x00C010, 63), 0x3FC04F);
    EXPECT_EQ(tcolor_to_cardinal(0x0000FF), 0xFFFF0000u) << "red";
    EXPECT_EQ(tcolor_to_cardinal(0xFFB900), 0xFF00B9FFu) << "sky blue";
    EXPECT_EQ(tcolor_to_cardinal(static_cast<TColor>(0x8000000F)), 0xFFF0F0F0u) << "system colour resolved";
    EXPECT_EQ(gdip_heller(0x80102030, 15), 0xFF1F2F3Fu) << "alpha becomes opaque";
    EXPECT_EQ(gdip_heller(0xFFF0F0F0, 15), 0xFFF0F0F0u);
    EXPECT_EQ(dunkler(static_cast<TColor>(0x8000000F), 0x40), 0xB0B0B0) << "system colour resolved";
}

TEST_F(ChartTest, style_sets_follow_farbig_and_repeat_for_series_11_to_25) {
    d.hintergrund = 0xFFFFFF;
    d.farbig = true;
    z->init_stile_farben_canvas();
    EXPECT_EQ(z->farben[1], 0x0000FF);
    EXPECT_EQ(z->farben[10], 0x416783);
    EXPECT_EQ(z->fuellstile[3], BrushStyle::Solid);
    EXPECT_EQ(z->hg_y_farbe, 0xEBEBEB);
    EXPECT_EQ(z->stile[2], PenStyle::Dot);
    EXPECT_TRUE(cv.ops.empty()) << "a white background is not painted";

    d.farbig = false;
    z->init_stile_farben_canvas();
    EXPECT_EQ(z->farben[3], 0xFFFFFF);
    EXPECT_EQ(z->fuellstile[3], BrushStyle::FDiagonal);
    EXPECT_EQ(z->fuellstile[5], BrushStyle::DiagCross);
    EXPECT_EQ(z->musterstiftfarbe[6], 0xFFFFFF);
    EXPECT_EQ(z->musterstiftfarbe[7], 0x000000);
    EXPECT_EQ(z->hg_y_farbe, 0xFFFFFF);
    for (int i = 11; i <= 25; ++i) {
        const int k = (i - 1) % 10 + 1;
        EXPECT_EQ(z->farben[i], z->farben[k]) << i;
        EXPECT_EQ(z->fuellstile[i], z->fuellstile[k]) << i;
        EXPECT_EQ(z->stile[i], z->stile[k]) << i;
        EXPECT_EQ(z->mu[i], z->mu[k]) << i;
        if (k != 1) {
            EXPECT_GT(z->mu[i][1], 0) << "series " << i << " has a dash pattern";
        }
    }
}

TEST_F(ChartTest, black_background_paints_the_whole_area_in_the_current_brush_style) {
    d.hintergrund = 0;
    d.farbig = true;
    z->komplettrect = {2, 3, 400, 300};
    cv.brush.style = BrushStyle::Solid;
    z->init_stile_farben_canvas();
    ASSERT_EQ(cv.ops.size(), 1u);
    const auto &op = cv.ops[0];
    EXPECT_EQ(op.art, Art::Rectangle);
    EXPECT_EQ(op.pts, (QVector<QPointF>{{2, 3}, {400, 300}}));
    EXPECT_EQ(op.brush.color, 0);
    EXPECT_EQ(op.pen.color, 0);
    EXPECT_EQ(z->hg_y_farbe, 0xB4B4B4);
}

TEST_F(ChartTest, dash_patterns_scale_by_mul_and_div) {
    struct Row { const char *name; int mul, div; int p2_1, p2_2, p9_3; };
    const Row rows[] = {
        {"two_thirds", 2, 3, 21, 6, 16},
        {"div_1_unchanged", 5, 1, 32, 10, 24},
        {"div_0_unchanged", 5, 0, 32, 10, 24},
        {"double", 4, 2, 64, 20, 48},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        d.muster_mul = r.mul;
        d.muster_div = r.div;
        z->init_stile_farben_canvas();
        EXPECT_EQ(z->mu[2][1], r.p2_1);
        EXPECT_EQ(z->mu[2][2], r.p2_2);
        EXPECT_EQ(z->mu[2][3], 0);
        EXPECT_EQ(z->mu[9][3], r.p9_3);
        EXPECT_EQ(z->mu[1][1], 0) << "pattern 1 is solid";
    }
}

namespace {
QVector<QPointF> strecke(int x1, int y1, int x2, int y2) { return {QPointF(x1, y1), QPointF(x2, y2)}; }
}  // namespace

TEST_F(ChartTest, hatched_rectangle_draws_two_frames_and_lines_cut_at_the_lower_edge) {
    struct Row { const char *name; BrushStyle stil; QVector<QVector<QPointF>> linien; };
    const QVector<QVector<QPointF>> rueck = {strecke(0, 0, 8, 8), strecke(4, 0, 8, 4), strecke(0, 4, 6, 10),
                                             strecke(0, 8, 2, 10)};
    const QVector<QVector<QPointF>> vor = {strecke(8, 0, 0, 8), strecke(4, 0, 0, 4), strecke(8, 4, 2, 10),
                                           strecke(8, 8, 6, 10)};
    const Row rows[] = {
        {"backward_diagonal", BrushStyle::BDiagonal, rueck},
        {"forward_diagonal", BrushStyle::FDiagonal, vor},
        {"diagonal_cross", BrushStyle::DiagCross, rueck + vor},
        {"solid_has_frames_only", BrushStyle::Solid, {}},
        {"clear_has_frames_only", BrushStyle::Clear, {}},
        {"cross_gets_no_lines", BrushStyle::Cross, {}},
    };
    d.schraffur = 4;
    d.hintergrund = 0xFFFFFF;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        cv.ops.clear();
        cv.brush = {0x00FFFF, r.stil};
        cv.pen.color = 0x0000FF;
        z->rechteck(0, 10, 8, 0);

        const auto polys = cv.alle(Art::Polygon);
        ASSERT_EQ(polys.size(), 2u);
        EXPECT_EQ(polys[0].pts, (QVector<QPointF>{{0, 10}, {0, 0}, {8, 0}, {8, 10}}));
        EXPECT_EQ(polys[0].brush, (platform::Brush{0x00FFFF, BrushStyle::Solid}));
        EXPECT_EQ(polys[0].pen.color, 0x000000);
        EXPECT_EQ(polys[1].pts, (QVector<QPointF>{{1, 9}, {1, 1}, {7, 1}, {7, 9}}));
        EXPECT_EQ(polys[1].brush.style, BrushStyle::Clear);

        QVector<QVector<QPointF>> linien;
        for (const auto &op : cv.alle(Art::Line)) {
            linien << op.pts;
            EXPECT_EQ(op.pen.color, 0x0000FF) << "hatch lines take the caller's pen";
        }
        EXPECT_EQ(linien, r.linien);
        EXPECT_EQ(cv.brush, (platform::Brush{0x00FFFF, r.stil}));
        EXPECT_EQ(cv.pen.color, 0x0000FF);
    }
}

TEST_F(ChartTest, hatched_rectangle_on_black_background_draws_white) {
    d.schraffur = 4;
    d.hintergrund = 0;
    cv.brush = {0x000000, BrushStyle::FDiagonal};
    cv.pen.color = 0x0000FF;
    z->rechteck(0, 10, 8, 0);
    EXPECT_EQ(cv.alle(Art::Polygon)[0].pen.color, 0xFFFFFF);
    for (const auto &op : cv.alle(Art::Line))
        EXPECT_EQ(op.pen.color, 0xFFFFFF);
    EXPECT_EQ(cv.pen.color, 0x0000FF);
}

// A spacing of 0 (the value after a reset) looped for ever.
TEST_F(ChartTest, hatched_rectangle_without_spacing_draws_no_hatch_lines) {
    d.schraffur = 0;
    cv.brush = {0xFFFFFF, BrushStyle::DiagCross};
    z->rechteck(0, 100, 80, 0);
    EXPECT_EQ(cv.alle(Art::Polygon).size(), 2u);
    EXPECT_TRUE(cv.alle(Art::Line).empty());
}

TEST_F(ChartTest, filled_rectangle_takes_the_gradient_picture_of_its_colour_number) {
    farbverlaeufe.erzeugen();
    struct Row {
        const char *name;
        int xl, yu, xr, yo;
        bool erlaube_3d, waagerecht, rund;
        int color_nr;
        const QImage *bild;
    };
    const Row rows[] = {
        {"column_12", 10, 100, 40, 20, true, true, true, 12, &farbverlaeufe.ibar[12]},
        {"column_1", 10, 100, 40, 20, true, true, true, 1, &farbverlaeufe.ibar[1]},
        {"column_13", 10, 100, 40, 20, true, true, true, 13, &farbverlaeufe.ibar[13]},
        {"bar_5", 10, 100, 40, 20, true, false, true, 5, &farbverlaeufe.isenk[5]},
        {"bar_11_has_none", 10, 100, 40, 20, true, false, true, 11, nullptr},
        {"bar_13_has_none", 10, 100, 40, 20, true, false, true, 13, nullptr},
        {"colour_0_has_none", 10, 100, 40, 20, true, true, true, 0, nullptr},
        {"colour_14_has_none", 10, 100, 40, 20, true, true, true, 14, nullptr},
        {"flat_without_3d", 10, 100, 40, 20, false, true, true, 3, nullptr},
        {"column_of_height_1", 10, 21, 40, 20, true, true, true, 3, nullptr},
        {"bar_of_width_1", 10, 100, 11, 20, true, false, true, 3, nullptr},
        {"rund_off", 10, 100, 40, 20, true, true, false, 3, nullptr},
        {"edges_given_upside_down", 10, 20, 40, 100, true, true, true, 2, &farbverlaeufe.ibar[2]},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        cv.ops.clear();
        zeichne::rund = r.rund;
        cv.pen = {0x123456, PenStyle::Dash, 2};
        cv.brush = {0x00FF00, BrushStyle::Solid};
        z->zeichne_rechteck(r.xl, r.yu, r.xr, r.yo, r.erlaube_3d, r.waagerecht, r.color_nr);

        const auto polys = cv.alle(Art::Polygon);
        ASSERT_EQ(polys.size(), 1u);
        const int yu = std::max(r.yu, r.yo), yo = std::min(r.yu, r.yo);
        EXPECT_EQ(polys[0].pts, (QVector<QPointF>{QPointF(r.xl, yu), QPointF(r.xl, yo), QPointF(r.xr, yo),
                                                  QPointF(r.xr, yu)}));
        const auto bilder = cv.alle(Art::Stretch);
        if (r.bild) {
            ASSERT_EQ(bilder.size(), 1u);
            EXPECT_EQ(bilder[0].bild, r.bild->cacheKey());
            EXPECT_EQ(bilder[0].pts, (QVector<QPointF>{QPointF(r.xl + 1, yo + 1), QPointF(r.xr, yu)}));
        } else {
            EXPECT_TRUE(bilder.empty());
        }
        EXPECT_EQ(cv.pen, (platform::Pen{0x123456, PenStyle::Dash, 2}));
        EXPECT_EQ(cv.brush, (platform::Brush{0x00FF00, BrushStyle::Solid}));
    }
    zeichne::rund = true;
}

TEST(Farbverlaeufe, pictures_run_from_dark_ends_to_a_light_middle) {
    Tfarbverlaeufe f;
    f.erzeugen();
    for (int k = 1; k <= 13; ++k) {
        SCOPED_TRACE(k);
        const QImage &b = f.ibar[k];
        ASSERT_EQ(b.size(), QSize(207, 25));
        EXPECT_EQ(b.format(), QImage::Format_RGB32) << "the bitmap's format: stretched without a conversion";
        EXPECT_EQ(b.pixel(0, 0), b.pixel(206, 24)) << "symmetric";
        EXPECT_EQ(b.pixel(50, 0), b.pixel(50, 24)) << "constant across";
        if (k <= 10) {
            const QImage &s = f.isenk[k];
            ASSERT_EQ(s.size(), QSize(25, 207));
            EXPECT_EQ(s.pixel(3, 40), b.pixel(40, 3)) << "same colours as the column picture";
        }
    }
    EXPECT_EQ(f.ibar[1].pixel(0, 0) & 0xFFFFFF, 0xCD0000u);
    EXPECT_EQ(f.ibar[1].pixel(103, 0) & 0xFFFFFF, 0xFF8686u);
    EXPECT_EQ(f.ibar[13].pixel(0, 0) & 0xFFFFFF, 0x141414u);
    // 9, 11, 12 and 13 hold the light colour over about the middle fifth.
    EXPECT_EQ(f.ibar[9].pixel(103 - 18, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(f.ibar[1].pixel(103 - 18, 0) & 0xFFFFFF, 0xFF8686u);
}

TEST_F(ChartTest, polygon_goes_through_gdiplus_in_its_units_with_a_dark_outline) {
    zeichne::deltax = 2;
    zeichne::deltay = 4;
    cv.brush.color = 0x0000FF;
    z->zeichne_polygon({10, 20}, {10, 80}, {31, 80}, {31, 40}, true);
    const auto f = cv.alle(Art::GpFillPolygon);
    const auto o = cv.alle(Art::GpDrawPolygon);
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(o.size(), 1u);
    // linksunten above linksoben: the two are swapped; 15.5 rounds to 16.
    const QVector<QPointF> soll{{5, 20}, {5, 5}, {16, 20}, {16, 10}};
    EXPECT_EQ(f[0].pts, soll);
    EXPECT_EQ(o[0].pts, soll);
    EXPECT_EQ(f[0].argb, 0xFFFF0000u);
    EXPECT_EQ(o[0].argb, 0xFF303030u);
    EXPECT_EQ(z->gdip_brush.color, 0xFFFF0000u);
    ASSERT_EQ(cv.ops.size(), 2u);
    EXPECT_EQ(cv.ops[0].art, Art::GpFillPolygon) << "filled before outlined";
}

TEST(ZeichneInit, start_makes_all_23_pictures_and_the_two_switches) {
    zeichne::rund = false;
    zeichne::abgeschraegt = true;
    zeichne::init();
    EXPECT_TRUE(zeichne::rund);
    EXPECT_FALSE(zeichne::abgeschraegt);
    int bilder = 0;
    for (const QImage &b : farbverlaeufe.ibar)
        bilder += !b.isNull();
    for (const QImage &b : farbverlaeufe.isenk)
        bilder += !b.isNull();
    EXPECT_EQ(bilder, 23);
}
