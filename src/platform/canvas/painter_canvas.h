#pragma once

#include "platform/canvas/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace platform {

// The canvas on a bitmap, a PDF page or a printer page. GDI's pixel rules
// live here: a line leaves out its last pixel, a rectangle covers x1..x2-1
// (one less without a pen), text is anchored at its top and paints its cell
// in the brush colour when the brush is solid, styled pen gaps take the
// solid brush colour, pens wider than 1 draw solid with round ends.
class PainterCanvas final : public Canvas {
public:
    // A bitmap: font sizes refer to the screen's 96 pixels per inch, one
    // GDI+ unit is one pixel.
    explicit PainterCanvas(QImage &image, int font_dpi = 96);
    // A PDF or printer page: font sizes refer to the device resolution, one
    // GDI+ unit is 1/100 inch.
    explicit PainterCanvas(QPagedPaintDevice &device);
    ~PainterCanvas() override;

    PainterCanvas(const PainterCanvas &) = delete;
    PainterCanvas &operator=(const PainterCanvas &) = delete;

    void rectangle(int x1, int y1, int x2, int y2) override;
    void polygon(const QVector<QPoint> &pts) override;
    void polyline(const QVector<QPoint> &pts) override;
    void set_pixel(int x, int y, TColor c) override;
    int text_width(const QString &s) override;
    int text_height(const QString &s) override;
    void stretch_draw(const TRect &r, const QImage &pic) override;
    TRect clip_rect() const override;

    QRectF gp_visible_clip_bounds() const override;
    void gp_draw_line(ARGB c, double width, QPointF a, QPointF b) override;
    void gp_draw_lines_over(const QVector<ARGB> &c, const QVector<double> &widths, QPointF a, QPointF b) override;
    void gp_fill_polygon(ARGB c, const QVector<QPointF> &pts) override;
    void gp_draw_polygon(ARGB c, double width, const QVector<QPointF> &pts) override;
    void gp_fill_pie(ARGB c, QRectF box, double start, double sweep) override;

    QPainter &painter() { return p_; }

protected:
    void draw_line(QPoint from, QPoint to) override;
    void draw_text(int x, int y, const QString &s) override;
    void draw_text_advances(int x, int y, const QString &s, const QVector<int> &advances) override;

private:
    PainterCanvas(QPaintDevice &device, int font_dpi, double gp_scale, bool seite);

    const QFontMetrics &metrics();
    void fill(int x, int y, int w, int h, TColor c);
    void fill_brush(const QPolygonF &shape);
    void cosmetic_line(QPoint from, QPoint to);
    QPointF gp(QPointF p) const;

    QPaintDevice &device_;
    bool seite_;  // a PDF or printer page rather than a bitmap
    QPainter p_;
    int font_dpi_;
    double gp_scale_;
    std::optional<Font> metrics_font_;
    QFont qfont_;
    std::optional<QFontMetrics> fm_;
    QImage *bild_ = nullptr;  // the bitmap, drawn on directly where that is faster
    struct Farbe {
        float rot, gruen, blau;
        QRgb voll;
    };
    std::vector<Farbe> farbtafel_;
    QVector<ARGB> farbtafel_farben_;
    QVector<double> farbtafel_breiten_;
};

}  // namespace platform
