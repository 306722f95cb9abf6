#include "chart/zeichne.h"
#include "platform/canvas/painter_canvas.h"

#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

namespace {

// Passes every operation on to a bitmap canvas without being one, so that
// the series are drawn disc by disc as on any other canvas.
class Weiterreichen final : public platform::Canvas {
public:
    explicit Weiterreichen(platform::PainterCanvas &ziel) : ziel_(ziel) {}
    void rectangle(int x1, int y1, int x2, int y2) override { sync().rectangle(x1, y1, x2, y2); }
    void polygon(const QVector<QPoint> &pts) override { sync().polygon(pts); }
    void polyline(const QVector<QPoint> &pts) override { sync().polyline(pts); }
    void set_pixel(int x, int y, platform::TColor c) override { sync().set_pixel(x, y, c); }
    int text_width(const QString &s) override { return sync().text_width(s); }
    int text_height(const QString &s) override { return sync().text_height(s); }
    void stretch_draw(const platform::TRect &r, const QImage &pic) override { sync().stretch_draw(r, pic); }
    platform::TRect clip_rect() const override { return ziel_.clip_rect(); }
    QRectF gp_visible_clip_bounds() const override { return ziel_.gp_visible_clip_bounds(); }
    void gp_draw_line(platform::ARGB c, double w, QPointF a, QPointF b) override { ziel_.gp_draw_line(c, w, a, b); }
    // The lines as on the bitmap itself: only the points are compared here.
    void gp_draw_lines_over(const QVector<platform::ARGB> &c, const QVector<double> &w, QPointF a,
                            QPointF b) override {
        ziel_.gp_draw_lines_over(c, w, a, b);
    }
    void gp_fill_polygon(platform::ARGB c, const QVector<QPointF> &p) override { ziel_.gp_fill_polygon(c, p); }
    void gp_draw_polygon(platform::ARGB c, double w, const QVector<QPointF> &p) override {
        ziel_.gp_draw_polygon(c, w, p);
    }
    void gp_fill_pie(platform::ARGB c, QRectF box, double start, double sweep) override {
        ziel_.gp_fill_pie(c, box, start, sweep);
    }

protected:
    void draw_line(QPoint from, QPoint to) override {
        sync().move_to(from.x(), from.y());
        ziel_.line_to(to.x(), to.y());
    }
    void draw_text(int x, int y, const QString &s) override { sync().text_out(x, y, s); }
    void draw_text_advances(int x, int y, const QString &s, const QVector<int> &a) override {
        sync().ext_text_out(x, y, s, a.constData());
    }

private:
    platform::PainterCanvas &sync() {
        ziel_.font = font;
        ziel_.pen = pen;
        ziel_.brush = brush;
        return ziel_;
    }
    platform::PainterCanvas &ziel_;
};

QImage linienbild(bool direkt) {
    QImage bild(240, 160, QImage::Format_RGB32);
    bild.fill(Qt::white);
    platform::PainterCanvas pc(bild);
    Weiterreichen weiter(pc);
    platform::Canvas &cv = direkt ? static_cast<platform::Canvas &>(weiter) : pc;
    zeichne::Zeichnung z(cv, {0, 0, 240, 160}, {0, 0, 240, 160}, zeichne::gdaten);
    z.init_stile_farben_canvas();
    z.zeichne_datenreihen(10, 150, 150, 50, 20, 120, 220, 0, 100, 0, 1);
    return bild;
}

}  // namespace

TEST(ReihenBild, a_copied_point_picture_gives_the_pixels_of_the_fifteen_discs) {
    zeichne::init_graph();
    zeichne::deltax = zeichne::deltay = 1;
    auto &d = zeichne::gdaten;
    d.logarith = false;
    d.farbig = true;
    d.hintergrund = 0xFFFFFF;
    d.linien_grafik_dicke = 3;
    d.art = Typendef::diag_typ::linien;
    d.anz_datenreihen = 2;
    d.anz_werte = 4;
    d.zeig_legend_eintr.fill(true);
    const long double werte[4][2] = {{10, 80}, {60, 40}, {30, 90}, {95, 5}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 2; ++j)
            d.werte[i].y_wert[j] = werte[i - 1][j - 1];

    const QImage kopiert = linienbild(false), direkt = linienbild(true);
    int abweichung = 0, farbig = 0;
    for (int y = 0; y < kopiert.height(); ++y)
        for (int x = 0; x < kopiert.width(); ++x) {
            const QRgb a = kopiert.pixel(x, y), b = direkt.pixel(x, y);
            abweichung = std::max({abweichung, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))});
            if (b != qRgb(255, 255, 255))
                ++farbig;
        }
    EXPECT_GT(farbig, 1000) << "lines and points were drawn";
    EXPECT_LE(abweichung, 2) << "the same pixels within rounding";
}
