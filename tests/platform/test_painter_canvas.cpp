#include "platform/canvas/painter_canvas.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace {

constexpr QRgb weiss = 0xFFFFFFFF, schwarz = 0xFF000000, rot_rgb = 0xFFFF0000, gruen_rgb = 0xFF00FF00;

struct Bild {
    QImage img{20, 20, QImage::Format_RGB32};
    Bild() { img.fill(Qt::white); }
    QRgb at(int x, int y) const { return img.pixel(x, y); }
};

}  // namespace

TEST(PainterCanvas, line_leaves_out_its_last_pixel) {
    struct Row { const char *name; QPoint a, b, letzter, ausgelassen; };
    const Row rows[] = {
        {"horizontal_right", {1, 1}, {6, 1}, {5, 1}, {6, 1}},
        {"horizontal_left", {6, 3}, {1, 3}, {2, 3}, {1, 3}},
        {"vertical_down", {2, 4}, {2, 9}, {2, 8}, {2, 9}},
        {"diagonal", {10, 10}, {14, 14}, {13, 13}, {14, 14}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Bild b;
        {
            PainterCanvas cv(b.img);
            cv.move_to(r.a.x(), r.a.y());
            cv.line_to(r.b.x(), r.b.y());
            EXPECT_EQ(cv.pen_pos, r.b);
        }
        EXPECT_EQ(b.at(r.a.x(), r.a.y()), schwarz);
        EXPECT_EQ(b.at(r.letzter.x(), r.letzter.y()), schwarz);
        EXPECT_EQ(b.at(r.ausgelassen.x(), r.ausgelassen.y()), weiss);
    }
}

TEST(PainterCanvas, rectangle_covers_left_to_right_minus_one_and_one_less_without_pen) {
    Bild b;
    {
        PainterCanvas cv(b.img);
        cv.brush.color = 0x0000FF;  // red as $00BBGGRR
        cv.rectangle(2, 2, 7, 6);
        cv.pen.style = PenStyle::Clear;
        cv.rectangle(10, 2, 15, 6);
    }
    // With a pen: frame on x 2 and 6, y 2 and 5; inside in the brush.
    EXPECT_EQ(b.at(2, 2), schwarz);
    EXPECT_EQ(b.at(6, 5), schwarz);
    EXPECT_EQ(b.at(4, 3), rot_rgb);
    EXPECT_EQ(b.at(7, 3), weiss);
    EXPECT_EQ(b.at(4, 6), weiss);
    // Without a pen: filled on x 10..13, y 2..4.
    EXPECT_EQ(b.at(10, 2), rot_rgb);
    EXPECT_EQ(b.at(13, 4), rot_rgb);
    EXPECT_EQ(b.at(14, 3), weiss);
    EXPECT_EQ(b.at(12, 5), weiss);
}

TEST(PainterCanvas, polygon_outline_includes_every_corner) {
    Bild b;
    {
        PainterCanvas cv(b.img);
        cv.brush.color = 0x00FF00;
        cv.polygon({{2, 10}, {2, 2}, {10, 2}, {10, 10}});
    }
    for (QPoint p : {QPoint(2, 10), QPoint(2, 2), QPoint(10, 2), QPoint(10, 10)})
        EXPECT_EQ(b.at(p.x(), p.y()), schwarz) << p.x() << "," << p.y();
    EXPECT_EQ(b.at(6, 6), gruen_rgb);
    EXPECT_EQ(b.at(11, 6), weiss);
}

TEST(PainterCanvas, text_with_solid_brush_paints_its_cell_and_clear_brush_does_not) {
    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    int breite = 0, hoehe = 0;
    {
        PainterCanvas cv(img);
        cv.font.name = QStringLiteral("Arial");
        cv.font.size = 12;
        cv.brush.color = 0x00FF00;
        cv.text_out(5, 5, QStringLiteral("Wert"));
        breite = cv.text_width(QStringLiteral("Wert"));
        hoehe = cv.text_height(QStringLiteral("Wert"));
        EXPECT_EQ(cv.pen_pos, QPoint(5 + breite, 5));
        cv.brush.style = BrushStyle::Clear;
        cv.text_out(100, 5, QStringLiteral("Wert"));
    }
    ASSERT_GT(breite, 10);
    ASSERT_GT(hoehe, 10);
    // The cell starts at the given point (text anchored at its top).
    EXPECT_EQ(img.pixel(5, 5), gruen_rgb);
    EXPECT_EQ(img.pixel(5 + breite - 1, 5 + hoehe - 1), gruen_rgb);
    EXPECT_EQ(img.pixel(5 + breite, 5), weiss);
    EXPECT_EQ(img.pixel(5, 4), weiss);
    EXPECT_EQ(img.pixel(100, 5), weiss);
}

TEST(PainterCanvas, font_size_is_in_points_of_the_font_resolution) {
    QImage img(10, 10, QImage::Format_RGB32);
    PainterCanvas cv(img);
    cv.font.name = QStringLiteral("Arial");
    cv.font.size = 36;
    const int h96 = cv.text_height(QStringLiteral("X"));
    cv.font.size = 18;
    const int h96_halb = cv.text_height(QStringLiteral("X"));
    // 36 points at 96 dpi are 48 pixels of character height.
    EXPECT_GE(h96, 48);
    EXPECT_LE(h96, 60);
    EXPECT_NEAR(h96_halb * 2, h96, 3);
}

TEST(PainterCanvas, styled_pen_gaps_take_a_solid_brush_colour) {
    Bild b;
    {
        PainterCanvas cv(b.img);
        cv.pen.style = PenStyle::Dot;
        cv.brush.color = 0x0000FF;
        cv.move_to(0, 1);
        cv.line_to(12, 1);
        cv.brush.style = BrushStyle::Clear;
        cv.move_to(0, 3);
        cv.line_to(12, 3);
    }
    EXPECT_EQ(b.at(0, 1), schwarz);
    EXPECT_EQ(b.at(3, 1), rot_rgb);
    EXPECT_EQ(b.at(6, 1), schwarz);
    EXPECT_EQ(b.at(3, 3), weiss);
}

TEST(PainterCanvas, anti_aliased_shapes_use_argb_and_gdiplus_units) {
    Bild b;
    {
        PainterCanvas cv(b.img);
        EXPECT_EQ(cv.gp_visible_clip_bounds(), QRectF(0, 0, 20, 20));
        EXPECT_EQ(cv.clip_rect(), (TRect{0, 0, 20, 20}));
        cv.gp_fill_pie(0xFF0000FF, QRectF(2, 2, 8, 8), 0, 360);
        cv.gp_fill_polygon(0xFF00FF00, {{12, 12}, {12, 18}, {18, 18}, {18, 12}});
        cv.gp_draw_line(0x80000000, 3, {0, 16}, {10, 16});
    }
    EXPECT_EQ(b.at(6, 6), 0xFF0000FF);
    EXPECT_EQ(b.at(15, 15), gruen_rgb);
    // Half-transparent black over white.
    EXPECT_NEAR(qRed(b.at(5, 16)), 127, 2);
}

TEST(PainterCanvas, a_straight_two_pixel_line_sets_the_pixels_of_the_painters_round_ended_stroke) {
    struct Row {
        const char *name;
        QPoint a, b;
    };
    const Row rows[] = {{"right", {3, 8}, {15, 8}},  {"left", {15, 9}, {3, 9}}, {"down", {7, 2}, {7, 17}},
                        {"up", {12, 17}, {12, 2}}, {"one_pixel", {5, 5}, {6, 5}}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        Bild canvas, painter;
        {
            PainterCanvas cv(canvas.img);
            cv.pen = Pen{0x0000FF, PenStyle::Solid, 2};
            cv.move_to(r.a.x(), r.a.y());
            cv.line_to(r.b.x(), r.b.y());
        }
        {
            QPainter p(&painter.img);
            p.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(r.a) + QPointF(0.5, 0.5), QPointF(r.b) + QPointF(0.5, 0.5));
        }
        EXPECT_EQ(canvas.img, painter.img);
        EXPECT_NE(canvas.img.pixel(r.a), weiss);
    }
}

TEST(PainterCanvas, strokes_over_one_another_on_a_bitmap_give_the_pixels_of_each_stroke_drawn_alone) {
    struct Row {
        const char *name;
        QPointF a, b;
    };
    const Row rows[] = {
        {"horizontal", {10, 60}, {110, 60}},     {"vertical", {60, 10}, {60, 110}},
        {"diagonal", {15, 15}, {105, 105}},      {"steep", {50, 5}, {70, 115}},
        {"shallow_back", {110, 70}, {10, 50}},   {"short", {60, 60}, {63.5, 61}},
        {"half_pixel", {10.5, 40.25}, {100.5, 80.75}},
    };
    // Seven strokes from wide and dark to narrow and light, as a line series has them.
    QVector<ARGB> farben;
    QVector<double> breiten;
    for (int k = 0; k < 7; ++k) {
        farben << (0xFF000000u | (std::uint32_t(40 + 20 * k) << 16) | (std::uint32_t(10 + 15 * k) << 8) |
                   std::uint32_t(90 + 15 * k));
        breiten << 16 - k;
    }
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QImage einzeln(120, 120, QImage::Format_RGB32), band(120, 120, QImage::Format_RGB32);
        for (QImage *bild : {&einzeln, &band}) {
            bild->fill(Qt::white);
            // Something under the line that the strokes blend with.
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 60; ++x)
                    bild->setPixel(x, y, qRgb(30, 200, 120));
        }
        {
            PainterCanvas cv(einzeln);
            for (int k = 0; k < 7; ++k)
                cv.gp_draw_line(farben[k], breiten[k], r.a, r.b);
        }
        {
            PainterCanvas cv(band);
            cv.gp_draw_lines_over(farben, breiten, r.a, r.b);
        }
        int sichtbar = 0, gezeichnet = 0;
        long long summe = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const QRgb p = einzeln.pixel(x, y), q = band.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
                summe += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                         std::abs(qBlue(p) - qBlue(q));
                if (d > 64)
                    ++sichtbar;
                if (q != (x < 60 ? qRgb(30, 200, 120) : qRgb(255, 255, 255)))
                    ++gezeichnet;
            }
        // The chart pictures' tolerance; of a line's own pixels only a few
        // corner pixels of its slanted ends may differ visibly.
        ASSERT_GT(gezeichnet, 20) << "the band was drawn";
        EXPECT_LE(sichtbar, 3) << "visibly different pixels";
        EXPECT_LT(summe / (3.0 * 120 * 120), 0.5) << "mean difference per channel";
    }
}

TEST(PainterCanvas, stretch_draw_fills_the_rectangle_without_its_right_and_bottom_edge) {
    QImage pic(2, 2, QImage::Format_RGB888);
    pic.fill(Qt::red);
    Bild b;
    {
        PainterCanvas cv(b.img);
        cv.stretch_draw(TRect{3, 3, 9, 7}, pic);
    }
    EXPECT_EQ(b.at(3, 3), rot_rgb);
    EXPECT_EQ(b.at(8, 6), rot_rgb);
    EXPECT_EQ(b.at(9, 6), weiss);
    EXPECT_EQ(b.at(8, 7), weiss);
}

TEST(PainterCanvas, pdf_page_measures_fonts_at_its_resolution_and_gdiplus_in_hundredths_of_an_inch) {
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("a.pdf")));
    pdf.setResolution(600);
    PainterCanvas cv(pdf);
    const TRect clip = cv.clip_rect();
    const QRectF gp = cv.gp_visible_clip_bounds();
    EXPECT_NEAR(clip.Width() / gp.width(), 6.0, 1e-9);
    cv.font.name = QStringLiteral("Arial");
    cv.font.size = 12;
    // 12 points at 600 dpi are 100 pixels of character height.
    EXPECT_GE(cv.text_height(QStringLiteral("X")), 100);
}

TEST(PainterCanvas, printer_page_uses_the_printer_resolution) {
    QTemporaryDir dir;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(dir.filePath(QStringLiteral("d.pdf")));
    const int dpi = drucker.resolution();
    PainterCanvas cv(drucker);
    EXPECT_NEAR(cv.clip_rect().Width() / cv.gp_visible_clip_bounds().width(), dpi / 100.0, 1e-9);
    cv.font.name = QStringLiteral("Arial");
    cv.font.size = 12;
    EXPECT_GE(cv.text_height(QStringLiteral("X")), 12 * dpi / 72);
    cv.rectangle(100, 100, 2000, 1000);
}

TEST(ColorToRgb, system_colours_resolve_and_plain_colours_stay) {
    EXPECT_EQ(color_to_rgb(0x123456), 0x123456);
    EXPECT_EQ(color_to_rgb(static_cast<TColor>(0x8000000F)), 0xF0F0F0);  // button face
    EXPECT_EQ(color_to_rgb(static_cast<TColor>(0x80000005)), 0xFFFFFF);  // window
}
