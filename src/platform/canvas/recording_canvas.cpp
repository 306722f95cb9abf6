#include "platform/canvas/recording_canvas.h"

namespace platform {

namespace {
QVector<QPointF> als_f(const QVector<QPoint> &pts) {
    QVector<QPointF> r;
    r.reserve(pts.size());
    for (const QPoint &p : pts)
        r << QPointF(p);
    return r;
}
}  // namespace

std::vector<RecordingCanvas::Op> RecordingCanvas::alle(Art a) const {
    std::vector<Op> r;
    for (const Op &o : ops)
        if (o.art == a)
            r.push_back(o);
    return r;
}

RecordingCanvas::Op &RecordingCanvas::neu(Art a) {
    ops.push_back(Op{a, {}, {}, pen, brush, font});
    return ops.back();
}

void RecordingCanvas::draw_line(QPoint from, QPoint to) {
    neu(Art::Line).pts = {QPointF(from), QPointF(to)};
}

void RecordingCanvas::rectangle(int x1, int y1, int x2, int y2) {
    neu(Art::Rectangle).pts = {QPointF(x1, y1), QPointF(x2, y2)};
}

void RecordingCanvas::polygon(const QVector<QPoint> &pts) { neu(Art::Polygon).pts = als_f(pts); }

void RecordingCanvas::polyline(const QVector<QPoint> &pts) {
    neu(Art::Polyline).pts = als_f(pts);
    if (!pts.isEmpty())
        pen_pos = pts.last();
}

void RecordingCanvas::set_pixel(int x, int y, TColor c) {
    Op &o = neu(Art::Pixel);
    o.pts = {QPointF(x, y)};
    o.color = c;
}

void RecordingCanvas::draw_text(int x, int y, const QString &s) {
    Op &o = neu(Art::Text);
    o.pts = {QPointF(x, y)};
    o.text = s;
}

void RecordingCanvas::draw_text_advances(int x, int y, const QString &s, const QVector<int> &advances) {
    Op &o = neu(Art::Text);
    o.pts = {QPointF(x, y)};
    o.text = s;
    o.vorschub = advances;
}

void RecordingCanvas::stretch_draw(const TRect &r, const QImage &pic) {
    Op &o = neu(Art::Stretch);
    o.pts = {QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)};
    o.bild = pic.cacheKey();
}

void RecordingCanvas::gp_draw_line(ARGB c, double width, QPointF a, QPointF b) {
    Op &o = neu(Art::GpLine);
    o.pts = {a, b};
    o.argb = c;
    o.width = width;
}

void RecordingCanvas::gp_fill_polygon(ARGB c, const QVector<QPointF> &pts) {
    Op &o = neu(Art::GpFillPolygon);
    o.pts = pts;
    o.argb = c;
}

void RecordingCanvas::gp_draw_polygon(ARGB c, double width, const QVector<QPointF> &pts) {
    Op &o = neu(Art::GpDrawPolygon);
    o.pts = pts;
    o.argb = c;
    o.width = width;
}

void RecordingCanvas::gp_fill_pie(ARGB c, QRectF box, double start, double sweep) {
    Op &o = neu(Art::GpFillPie);
    o.pts = {box.topLeft(), box.bottomRight()};
    o.argb = c;
    o.start = start;
    o.sweep = sweep;
}

}  // namespace platform
