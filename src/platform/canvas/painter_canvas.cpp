#include "platform/canvas/painter_canvas.h"

#include <QPagedPaintDevice>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <utility>

namespace platform {

namespace {

QColor qfarbe(TColor c) {
    const TColor v = color_to_rgb(c);
    return QColor(rot(v), gruen(v), blau(v));
}

QColor qfarbe_argb(ARGB c) {
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
}

Qt::BrushStyle schraffur(BrushStyle s) {
    switch (s) {
    case BrushStyle::Solid: return Qt::SolidPattern;
    case BrushStyle::Clear: return Qt::NoBrush;
    case BrushStyle::Horizontal: return Qt::HorPattern;
    case BrushStyle::Vertical: return Qt::VerPattern;
    case BrushStyle::FDiagonal: return Qt::BDiagPattern;  // "/" lines
    case BrushStyle::BDiagonal: return Qt::FDiagPattern;  // "\" lines
    case BrushStyle::Cross: return Qt::CrossPattern;
    case BrushStyle::DiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

// Dash and gap lengths in pixels of the one-pixel pen styles.
std::span<const int> strichmuster(PenStyle s) {
    static constexpr std::array<int, 2> dash{18, 6}, dot{3, 3};
    static constexpr std::array<int, 4> dash_dot{9, 6, 3, 6};
    static constexpr std::array<int, 6> dash_dot_dot{9, 3, 3, 3, 3, 3};
    switch (s) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dash_dot;
    case PenStyle::DashDotDot: return dash_dot_dot;
    default: return {};
    }
}

// Windows rounds a point size to pixels half away from zero.
int mul_div(int a, int b, int c) {
    const long long n = static_cast<long long>(a) * b;
    return static_cast<int>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

}  // namespace

PainterCanvas::PainterCanvas(QPaintDevice &device, int font_dpi, double gp_scale, bool seite)
    : device_(device), seite_(seite), font_dpi_(font_dpi), gp_scale_(gp_scale) {
    p_.begin(&device_);
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

PainterCanvas::PainterCanvas(QImage &image, int font_dpi) : PainterCanvas(image, font_dpi, 1.0, false) {
    bild_ = &image;
}

PainterCanvas::PainterCanvas(QPagedPaintDevice &device)
    : PainterCanvas(device, device.logicalDpiY(), device.logicalDpiY() / 100.0, true) {
    // The PDF engine learns of the pen only when it changes; until then it
    // writes the position anew for every glyph, four times the page data of
    // the same text after the first pen change (a chart's lines). Both pens
    // are the painter's default: what is drawn stays the same.
    p_.setPen(Qt::NoPen);
    p_.setPen(QPen());
}

PainterCanvas::~PainterCanvas() {
    if (p_.isActive())
        p_.end();
}

void PainterCanvas::fill(int x, int y, int w, int h, TColor c) {
    if (w > 0 && h > 0)
        p_.fillRect(x, y, w, h, qfarbe(c));
}

void PainterCanvas::fill_brush(const QPolygonF &shape) {
    if (brush.style == BrushStyle::Clear)
        return;
    p_.setPen(Qt::NoPen);
    p_.setBrush(QBrush(qfarbe(brush.color), schraffur(brush.style)));
    p_.drawPolygon(shape, Qt::OddEvenFill);
}

namespace {
// Visits the pixels of a one-pixel line from `from` up to, not including, `to`.
template <class F>
void bresenham(QPoint from, QPoint to, F besuche) {
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        besuche(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}
}  // namespace

// One-pixel line without its last pixel; styled pens leave gaps that take
// the brush colour when the brush is solid.
void PainterCanvas::cosmetic_line(QPoint from, QPoint to) {
    const std::span<const int> muster = strichmuster(pen.style);
    if (muster.empty() && seite_) {
        // On a page a pixel is too small to matter: one line instead of a
        // rectangle per pixel keeps the print data small.
        QPoint letzt = from;
        bresenham(from, to, [&letzt](int x, int y) { letzt = QPoint(x, y); });
        if (from == to)
            return;
        p_.setPen(QPen(qfarbe(pen.color), 1, Qt::SolidLine, Qt::SquareCap));
        p_.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(letzt) + QPointF(0.5, 0.5));
        return;
    }
    const bool luecken_fuellen = brush.style == BrushStyle::Solid;
    std::size_t element = 0;
    int rest = muster.empty() ? 0 : muster[0];
    bresenham(from, to, [&](int x, int y) {
        if (muster.empty() || element % 2 == 0)
            fill(x, y, 1, 1, pen.color);
        else if (luecken_fuellen)
            fill(x, y, 1, 1, brush.color);
        if (!muster.empty() && --rest == 0) {
            element = (element + 1) % muster.size();
            rest = muster[element];
        }
    });
}

void PainterCanvas::draw_line(QPoint from, QPoint to) {
    if (pen.style == PenStyle::Clear)
        return;
    if (pen.width <= 1) {
        if (pen.style == PenStyle::Solid && from != to && (from.x() == to.x() || from.y() == to.y())) {
            // A straight run in one fill; the end pixel stays out.
            const QPoint schritt((to.x() > from.x()) - (to.x() < from.x()),
                                 (to.y() > from.y()) - (to.y() < from.y()));
            const QPoint letzt = to - schritt;
            fill(std::min(from.x(), letzt.x()), std::min(from.y(), letzt.y()),
                 std::abs(letzt.x() - from.x()) + 1, std::abs(letzt.y() - from.y()) + 1, pen.color);
            return;
        }
        cosmetic_line(from, to);
        return;
    }
    if (pen.width == 2 && !seite_ && from != to && (from.x() == to.x() || from.y() == to.y())) {
        // The pixels the painter sets for a straight two-pixel line with round
        // ends, in two fills instead of a stroked outline: the run itself,
        // and beside it (below or right) the run without its first pixel.
        const int x = std::min(from.x(), to.x()), y = std::min(from.y(), to.y());
        if (from.y() == to.y()) {
            const int n = std::abs(to.x() - from.x()) + 1;
            fill(x, y, n, 1, pen.color);
            fill(x + 1, y + 1, n - 1, 1, pen.color);
        } else {
            const int n = std::abs(to.y() - from.y()) + 1;
            fill(x, y, 1, n, pen.color);
            fill(x + 1, y + 1, 1, n - 1, pen.color);
        }
        return;
    }
    p_.setPen(QPen(qfarbe(pen.color), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
}

void PainterCanvas::rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const bool mit_stift = pen.style != PenStyle::Clear;
    const int w = x2 - x1 - (mit_stift ? 0 : 1), h = y2 - y1 - (mit_stift ? 0 : 1);
    if (w <= 0 || h <= 0)
        return;
    fill_brush(QPolygonF(QRectF(x1, y1, w, h)));
    if (!mit_stift)
        return;
    if (pen.width > 1) {
        p_.setPen(QPen(qfarbe(pen.color), pen.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(x1 + 0.5, y1 + 0.5, w - 1, h - 1));
        return;
    }
    if (pen.style == PenStyle::Solid) {
        fill(x1, y1, w, 1, pen.color);
        fill(x1, y2 - 1, w, 1, pen.color);
        fill(x1, y1, 1, h, pen.color);
        fill(x2 - 1, y1, 1, h, pen.color);
        return;
    }
    const QPoint ecken[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}};
    for (int i = 0; i < 4; ++i)
        cosmetic_line(ecken[i], ecken[(i + 1) % 4]);
}

void PainterCanvas::polygon(const QVector<QPoint> &pts) {
    if (pts.size() < 2)
        return;
    fill_brush(QPolygonF(QPolygon(pts)));
    if (pen.style == PenStyle::Clear)
        return;
    if (pen.width > 1) {
        p_.setPen(QPen(qfarbe(pen.color), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.setBrush(Qt::NoBrush);
        p_.drawPolygon(QPolygonF(QPolygon(pts)).translated(0.5, 0.5));
        return;
    }
    for (qsizetype i = 0; i < pts.size(); ++i)
        draw_line(pts[i], pts[(i + 1) % pts.size()]);
}

void PainterCanvas::polyline(const QVector<QPoint> &pts) {
    for (qsizetype i = 1; i < pts.size(); ++i)
        draw_line(pts[i - 1], pts[i]);
    if (!pts.isEmpty())
        pen_pos = pts.last();
}

void PainterCanvas::set_pixel(int x, int y, TColor c) { fill(x, y, 1, 1, c); }

const QFontMetrics &PainterCanvas::metrics() {
    if (!metrics_font_ || !(*metrics_font_ == font)) {
        qfont_ = QFont(font.name);
        // A size of 0 takes the canvas's default size, as the system's
        // default height would.
        const int punkte = font.size != 0 ? std::abs(font.size) : Font{}.size;
        qfont_.setPixelSize(std::max(1, mul_div(punkte, font_dpi_, 72)));
        qfont_.setBold(font.style & fsBold);
        qfont_.setItalic(font.style & fsItalic);
        qfont_.setUnderline(font.style & fsUnderline);
        qfont_.setStrikeOut(font.style & fsStrikeOut);
        fm_.emplace(qfont_, &device_);
        metrics_font_ = font;
    }
    return *fm_;
}

int PainterCanvas::text_width(const QString &s) { return metrics().horizontalAdvance(s); }

int PainterCanvas::text_height(const QString &) {
    const QFontMetrics &fm = metrics();
    return fm.ascent() + fm.descent();
}

void PainterCanvas::draw_text(int x, int y, const QString &s) {
    const QFontMetrics &fm = metrics();
    p_.save();
    p_.translate(x, y);
    p_.rotate(-font.escapement / 10.0);
    if (brush.style == BrushStyle::Solid)
        fill(0, 0, fm.horizontalAdvance(s), fm.ascent() + fm.descent(), brush.color);
    p_.setFont(qfont_);
    p_.setPen(qfarbe(font.color));
    p_.drawText(0, fm.ascent(), s);
    p_.restore();
}

void PainterCanvas::draw_text_advances(int x, int y, const QString &s, const QVector<int> &advances) {
    const QFontMetrics &fm = metrics();
    p_.save();
    p_.translate(x, y);
    p_.rotate(-font.escapement / 10.0);
    // Glyph by glyph an underlined font would break the line into one piece
    // per glyph: the line is drawn once under the whole run.
    QFont glyphen = qfont_;
    glyphen.setUnderline(false);
    p_.setFont(glyphen);
    p_.setPen(qfarbe(font.color));
    int dx = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        p_.drawText(dx, fm.ascent(), s.mid(i, 1));
        dx += advances.value(i);
    }
    if (qfont_.underline() && dx > 0)
        p_.fillRect(0, fm.ascent() + fm.underlinePos(), dx, std::max(1, fm.lineWidth()), qfarbe(font.color));
    p_.restore();
}

void PainterCanvas::stretch_draw(const TRect &r, const QImage &pic) {
    if (pic.isNull())
        return;
    p_.drawImage(QRectF(r.Left, r.Top, r.Width(), r.Height()), pic);
}

TRect PainterCanvas::clip_rect() const { return TRect{0, 0, device_.width(), device_.height()}; }

QRectF PainterCanvas::gp_visible_clip_bounds() const {
    return QRectF(0, 0, device_.width() / gp_scale_, device_.height() / gp_scale_);
}

// GDI+ puts pixel centres on whole coordinates.
QPointF PainterCanvas::gp(QPointF p) const { return p * gp_scale_ + QPointF(0.5, 0.5); }

void PainterCanvas::gp_draw_line(ARGB c, double width, QPointF a, QPointF b) {
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setPen(QPen(qfarbe_argb(c), width * gp_scale_, Qt::SolidLine, Qt::FlatCap));
    p_.drawLine(gp(a), gp(b));
    p_.setRenderHint(QPainter::Antialiasing, false);
}

// On a bitmap, strokes narrowing on one line are drawn as one band: each
// pixel takes the colours of the strokes over it, each blended as far as
// its stroke reaches past the pixel centre, and the band's own edges and
// ends are smoothed alike. One pass instead of one anti-aliased shape per
// stroke, which were most of a large line chart's time.
void PainterCanvas::gp_draw_lines_over(const QVector<ARGB> &c, const QVector<double> &widths, QPointF a,
                                       QPointF b) {
    const qsizetype n = std::min(c.size(), widths.size());
    bool band = bild_ && bild_->format() == QImage::Format_RGB32 && n > 1 && p_.transform().isIdentity() &&
                !p_.hasClipping();
    for (qsizetype k = 0; band && k < n; ++k)
        band = (c[k] >> 24) == 0xFF && widths[k] > 0 && (k == 0 || widths[k] <= widths[k - 1]);
    const QPointF pa = gp(a), pb = gp(b);
    const QPointF richtung = pb - pa;
    const double laenge = std::hypot(richtung.x(), richtung.y());
    if (!band || laenge < 1e-9) {
        Canvas::gp_draw_lines_over(c, widths, a, b);
        return;
    }
    const double ux = richtung.x() / laenge, uy = richtung.y() / laenge;  // along
    const double nx = -uy, ny = ux;                                        // across
    const double r = widths[0] * gp_scale_ / 2;

    // The colour by distance from the middle, in sixteenths of a pixel; the
    // same for every segment of a series.
    constexpr int teile = 16;
    const int stellen = int(std::ceil((r + 1) * teile)) + 1;
    const bool neu = farbtafel_farben_ != c || farbtafel_breiten_ != widths ||
                     farbtafel_.size() != std::size_t(stellen);
    if (neu) {
        farbtafel_farben_ = c;
        farbtafel_breiten_ = widths;
        farbtafel_.resize(stellen);
    }
    for (int i = 0; neu && i < stellen; ++i) {
        const double d = double(i) / teile;
        double rot = (c[0] >> 16) & 0xFF, gruen = (c[0] >> 8) & 0xFF, blau = c[0] & 0xFF;
        for (qsizetype k = 1; k < n; ++k) {
            const double deckung = std::clamp(widths[k] * gp_scale_ / 2 - d + 0.5, 0.0, 1.0);
            rot += (((c[k] >> 16) & 0xFF) - rot) * deckung;
            gruen += (((c[k] >> 8) & 0xFF) - gruen) * deckung;
            blau += ((c[k] & 0xFF) - blau) * deckung;
        }
        farbtafel_[i] = {float(rot), float(gruen), float(blau), qRgb(qRound(rot), qRound(gruen), qRound(blau))};
    }

    // The painter's anti-aliased flat ends reach half a pixel past the end
    // points; the band ends there too.
    const double rand = r + 0.5;
    const QPointF va = pa - QPointF(ux, uy) * 0.5, vb = pb + QPointF(ux, uy) * 0.5;
    const double ex[4] = {va.x() + nx * r, vb.x() + nx * r, vb.x() - nx * r, va.x() - nx * r};
    const double ey[4] = {va.y() + ny * r, vb.y() + ny * r, vb.y() - ny * r, va.y() - ny * r};
    const int y0 = std::max(0, int(std::floor(*std::min_element(ey, ey + 4))) - 1);
    const int y1 = std::min(bild_->height() - 1, int(std::ceil(*std::max_element(ey, ey + 4))) + 1);
    const int xmin = std::max(0, int(std::floor(*std::min_element(ex, ex + 4))) - 1);
    const int xmax = std::min(bild_->width() - 1, int(std::ceil(*std::max_element(ex, ex + 4))) + 1);
    // The x range of a row where s0 + x * ds lies within lo .. hi.
    auto bereich = [](double s0, double ds, double lo, double hi, double &von, double &bis) {
        if (std::abs(ds) < 1e-12) {
            if (s0 < lo || s0 > hi)
                return false;
            return true;
        }
        double x1 = (lo - s0) / ds, x2 = (hi - s0) / ds;
        if (x1 > x2)
            std::swap(x1, x2);
        von = std::max(von, x1);
        bis = std::min(bis, x2);
        return true;
    };
    for (int y = y0; y <= y1; ++y) {
        const double cy = y + 0.5 - pa.y();
        // At pixel centre x + 0.5: u along, v across.
        const double u0 = (0.5 - pa.x()) * ux + cy * uy, v0 = (0.5 - pa.x()) * nx + cy * ny;
        double von = xmin, bis = xmax;
        if (!bereich(v0, nx, -rand, rand, von, bis) || !bereich(u0, ux, -1, laenge + 1, von, bis))
            continue;
        const int xa = std::max(xmin, int(std::floor(von))), xb = std::min(xmax, int(std::ceil(bis)));
        auto *zeile = reinterpret_cast<QRgb *>(bild_->scanLine(y));
        for (int x = xa; x <= xb; ++x) {
            const double u = u0 + x * ux, v = std::abs(v0 + x * nx);
            const double deckung = std::clamp(rand - v, 0.0, 1.0) * std::clamp(u + 1, 0.0, 1.0) *
                                   std::clamp(laenge + 1 - u, 0.0, 1.0);
            if (deckung <= 0)
                continue;
            const Farbe &f = farbtafel_[std::min(stellen - 1, int(v * teile + 0.5))];
            if (deckung >= 1) {
                zeile[x] = f.voll;
                continue;
            }
            const QRgb alt = zeile[x];
            auto misch = [deckung](int unten, float oben) { return int(unten + (oben - unten) * deckung + 0.5); };
            zeile[x] = qRgb(misch(qRed(alt), f.rot), misch(qGreen(alt), f.gruen), misch(qBlue(alt), f.blau));
        }
    }
}

void PainterCanvas::gp_fill_polygon(ARGB c, const QVector<QPointF> &pts) {
    QPolygonF poly;
    for (const QPointF &q : pts)
        poly << gp(q);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setPen(Qt::NoPen);
    p_.setBrush(qfarbe_argb(c));
    p_.drawPolygon(poly, Qt::OddEvenFill);
    p_.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::gp_draw_polygon(ARGB c, double width, const QVector<QPointF> &pts) {
    QPolygonF poly;
    for (const QPointF &q : pts)
        poly << gp(q);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setPen(QPen(qfarbe_argb(c), width * gp_scale_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p_.setBrush(Qt::NoBrush);
    p_.drawPolygon(poly);
    p_.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::gp_fill_pie(ARGB c, QRectF box, double start, double sweep) {
    const QRectF r(gp(box.topLeft()), box.size() * gp_scale_);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setPen(Qt::NoPen);
    p_.setBrush(qfarbe_argb(c));
    // Qt counts angles counter-clockwise in sixteenths of a degree.
    p_.drawPie(r, qRound(-start * 16), qRound(-sweep * 16));
    p_.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace platform
