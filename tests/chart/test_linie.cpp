#include "chart_fixture.h"

#include <cmath>

using platform::BrushStyle;
using platform::PenStyle;

namespace {
using Quad = QVector<QPointF>;
Quad quad(QPoint a, QPoint b, QPoint c, QPoint e) { return {QPointF(a), QPointF(b), QPointF(c), QPointF(e)}; }
// The band piece of a horizontal line of half width 2 from x1 to x2 at y 0.
Quad stueck(int x1, int x2) { return quad({x1, -2}, {x2, -2}, {x2, 2}, {x1, 2}); }
}  // namespace

class Linie : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        d.dicke = 2;
        d.farbig = false;
        d.hintergrund = 0xFFFFFF;
        z->init_stile_farben_canvas();
    }
    QVector<Quad> stuecke() const {
        QVector<Quad> r;
        for (const auto &op : cv.alle(Art::Polygon))
            r << op.pts;
        return r;
    }
};

TEST_F(Linie, init_linien_starts_the_pattern_with_a_black_band_without_outline) {
    z->init_linien(4);
    EXPECT_EQ(z->index, 1);
    EXPECT_EQ(z->lastxa, -1);
    EXPECT_EQ(z->musterzaehler, 32);
    EXPECT_TRUE(z->an);
    EXPECT_FALSE(z->angebrochen);
    EXPECT_EQ(cv.brush, (platform::Brush{0x000000, BrushStyle::Solid}));
    EXPECT_EQ(cv.pen.style, PenStyle::Clear);
}

TEST_F(Linie, dash_runs_over_into_the_next_segment_with_its_corner_filled) {
    z->init_linien(2);  // 32 dash, 10 gap
    z->linie(0, 0, 20, 0, 2);
    EXPECT_EQ(stuecke(), QVector<Quad>{stueck(0, 20)});
    EXPECT_EQ(z->musterzaehler, 12);
    EXPECT_TRUE(z->angebrochen);

    cv.ops.clear();
    z->linie(20, 0, 50, 0, 2);
    const QPoint a(20, -2), b(20, 2), m_plus(32, -2), m_minus(32, 2);
    const QVector<Quad> soll{
        quad(a, b, a, b), quad(a, a, b, b),                          // corner to the previous piece
        quad(a, b, m_plus, m_minus), quad(a, m_plus, m_minus, b),   // and to the rest of the dash
        stueck(20, 32),                                              // the remaining 12 pixels
        stueck(42, 50),                                              // the next dash after a gap of 10
    };
    EXPECT_EQ(stuecke(), soll);
    EXPECT_EQ(z->musterzaehler, 24);
    EXPECT_TRUE(z->angebrochen);
    EXPECT_TRUE(z->an);
    for (const auto &op : cv.alle(Art::Polygon)) {
        EXPECT_EQ(op.pen.style, PenStyle::Clear);
        EXPECT_EQ(op.brush.color, 0x000000);
    }
}

TEST_F(Linie, gap_running_past_a_segment_end_leaves_the_corner_unfilled) {
    z->init_linien(2);
    z->linie(0, 0, 36, 0, 2);
    z->linie(36, 0, 60, 0, 2);
    EXPECT_EQ(stuecke(), (QVector<Quad>{stueck(0, 32), stueck(42, 60)}));
}

TEST_F(Linie, vertical_segment_draws_nothing_and_keeps_the_pattern_position) {
    z->init_linien(2);
    z->linie(0, 0, 20, 0, 2);
    cv.ops.clear();
    const int zaehler = z->musterzaehler, index = z->index, lastxa = z->lastxa;
    z->linie(20, 0, 20, 40, 2);
    EXPECT_TRUE(cv.ops.empty());
    EXPECT_EQ(z->musterzaehler, zaehler);
    EXPECT_EQ(z->index, index);
    EXPECT_EQ(z->lastxa, lastxa);
    EXPECT_TRUE(z->angebrochen);
}

TEST_F(Linie, solid_line_joins_each_segment_to_the_last_by_two_corner_quads) {
    z->init_linien(1);
    z->linie(0, 0, 20, 0, 1);
    z->linie(20, 0, 40, 20, 1);
    const auto s = stuecke();
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], stueck(0, 20));
    // Slope 1: the edge offset of half width 2 rounds to (1, 1).
    const QPoint a(20, -2), b(20, 2), p_plus(21, -1), p_minus(19, 1);
    EXPECT_EQ(s[1], quad(a, b, p_plus, p_minus));
    EXPECT_EQ(s[2], quad(a, p_plus, p_minus, b));
    EXPECT_EQ(s[3], quad(p_plus, {41, 19}, {39, 21}, p_minus));
}

// Series 11 to 25 had no pattern, and `linie` took pieces of length 0 for
// ever; they now repeat the patterns of series 1 to 10.
TEST_F(Linie, series_beyond_10_draw_the_pattern_of_series_1_to_10) {
    z->init_linien(15);
    z->linie(0, 0, 200, 0, 15);
    const QVector<Quad> soll{stueck(0, 32),    stueck(44, 52),   stueck(64, 72), stueck(84, 116),
                             stueck(128, 136), stueck(148, 156), stueck(168, 200)};
    EXPECT_EQ(stuecke(), soll);
}

TEST_F(Linie, pattern_scaled_to_nothing_is_drawn_solid) {
    d.muster_mul = 1;
    d.muster_div = 100;
    z->init_stile_farben_canvas();
    ASSERT_EQ(z->mu[4][1], 0);
    z->init_linien(4);
    z->linie(0, 0, 100, 0, 4);
    EXPECT_EQ(stuecke(), QVector<Quad>{stueck(0, 100)});
}

TEST_F(Linie, zero_width_keeps_the_pattern_positions_and_finite_corners) {
    d.dicke = 0;
    z->init_linien(2);
    z->linie(0, 0, 100, 0, 2);
    const auto s = stuecke();
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], quad({0, 0}, {32, 0}, {32, 0}, {0, 0}));
    EXPECT_EQ(s[1], quad({42, 0}, {74, 0}, {74, 0}, {42, 0}));
    EXPECT_EQ(s[2], quad({84, 0}, {100, 0}, {100, 0}, {84, 0}));
}
