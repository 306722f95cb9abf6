#pragma once

#include "platform/canvas/canvas.h"

#include <functional>
#include <vector>

namespace platform {

// A canvas that draws nothing and records every operation with the state it
// was drawn in, for tests of what a routine draws. Text metrics come from two
// functions that a test may replace.
class RecordingCanvas final : public Canvas {
public:
    enum class Art { Line, Rectangle, Polygon, Polyline, Pixel, Text, Stretch,
                     GpLine, GpFillPolygon, GpDrawPolygon, GpFillPie };

    struct Op {
        Art art;
        QVector<QPointF> pts;  // end points, corners, or the box corners
        QString text;
        Pen pen;
        Brush brush;
        Font font;
        TColor color = 0;      // pixel colour
        ARGB argb = 0;         // GDI+ colour
        double width = 0;      // GDI+ pen width
        double start = 0, sweep = 0;
        qint64 bild = 0;       // cacheKey of a stretched picture
        QVector<int> vorschub = {}; // advances of a text drawn character by character
    };

    using Mass = std::function<int(const Font &, const QString &)>;

    // Default metrics: each character is as wide as the font size, a line
    // twice the size high.
    Mass breite = [](const Font &f, const QString &s) { return f.size * static_cast<int>(s.size()); };
    Mass hoehe = [](const Font &f, const QString &) { return 2 * f.size; };
    TRect clip{0, 0, 1000, 800};
    QRectF gp_bounds{0, 0, 1000, 800};

    std::vector<Op> ops;
    std::vector<Op> alle(Art a) const;

    void rectangle(int x1, int y1, int x2, int y2) override;
    void polygon(const QVector<QPoint> &pts) override;
    void polyline(const QVector<QPoint> &pts) override;
    void set_pixel(int x, int y, TColor c) override;
    int text_width(const QString &s) override { return breite(font, s); }
    int text_height(const QString &s) override { return hoehe(font, s); }
    void stretch_draw(const TRect &r, const QImage &pic) override;
    TRect clip_rect() const override { return clip; }

    QRectF gp_visible_clip_bounds() const override { return gp_bounds; }
    void gp_draw_line(ARGB c, double width, QPointF a, QPointF b) override;
    void gp_fill_polygon(ARGB c, const QVector<QPointF> &pts) override;
    void gp_draw_polygon(ARGB c, double width, const QVector<QPointF> &pts) override;
    void gp_fill_pie(ARGB c, QRectF box, double start, double sweep) override;

protected:
    void draw_line(QPoint from, QPoint to) override;
    void draw_text(int x, int y, const QString &s) override;
    void draw_text_advances(int x, int y, const QString &s, const QVector<int> &advances) override;

private:
    Op &neu(Art a);
};

}  // namespace platform
