#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <cstdint>

// A drawing surface with the state and operations of the Windows canvas
// (GDI) and the anti-aliased shapes of GDI+. Coordinates of the canvas
// operations are device pixels; those of the anti-aliased operations are
// GDI+ units (see gp_visible_clip_bounds).
namespace platform {

// Windows colour value $00BBGGRR; negative values are system colours.
using TColor = std::int32_t;
// GDI+ colour $AARRGGBB.
using ARGB = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// A system colour ($80000000 + index) becomes its RGB value; any other
// value is returned unchanged.
TColor color_to_rgb(TColor c);

inline int rot(TColor c) { return c & 0xFF; }
inline int gruen(TColor c) { return (c >> 8) & 0xFF; }
inline int blau(TColor c) { return (c >> 16) & 0xFF; }
inline TColor rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Same order as the original enumerations; solid is 0 so that a cleared
// record holds a solid pen.
enum class PenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class BrushStyle : std::uint8_t {
    Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross
};

enum FontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct Font {
    QString name = QStringLiteral("Tahoma");
    int size = 8;  // points
    std::uint8_t style = 0;  // FontStyle bits
    TColor color = clBlack;
    // Angle of the text line in tenths of a degree, counter-clockwise: 900
    // reads upwards, turned about the top left corner of the text cell.
    int escapement = 0;
    bool bold() const { return style & fsBold; }
    friend bool operator==(const Font &, const Font &) = default;
};

struct Pen {
    TColor color = clBlack;
    PenStyle style = PenStyle::Solid;
    int width = 1;
    friend bool operator==(const Pen &, const Pen &) = default;
};

struct Brush {
    TColor color = clWhite;
    BrushStyle style = BrushStyle::Solid;
    friend bool operator==(const Brush &, const Brush &) = default;
};

// Rectangle by its edges, as the original: Right and Bottom are edges, and
// Width() is Right - Left (unlike QRect::width()).
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    Font font;
    Pen pen;
    Brush brush;
    QPoint pen_pos;

    void move_to(int x, int y) { pen_pos = QPoint(x, y); }
    // Draws from the current point up to, not including, (x, y).
    void line_to(int x, int y);
    // Interior in the brush, outline in the pen; covers Left..Right-1.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void polygon(const QVector<QPoint> &pts) = 0;
    virtual void polyline(const QVector<QPoint> &pts) = 0;
    virtual void set_pixel(int x, int y, TColor c) = 0;
    // (x, y) is the top left corner of the text cell; with a solid brush
    // the cell is painted in the brush colour first.
    void text_out(int x, int y, const QString &s);
    // Text with one advance a character (the font's own when null), as
    // ExtTextOut without options: no cell background, the current point stays.
    void ext_text_out(int x, int y, const QString &s, const int *abstaende);
    virtual int text_width(const QString &s) = 0;
    virtual int text_height(const QString &s) = 0;
    virtual void stretch_draw(const TRect &r, const QImage &pic) = 0;
    virtual TRect clip_rect() const = 0;

    // Anti-aliased operations in GDI+ units.
    virtual QRectF gp_visible_clip_bounds() const = 0;
    virtual void gp_draw_line(ARGB c, double width, QPointF a, QPointF b) = 0;
    // Strokes of one line, each drawn over the one before (a DrawLine each,
    // in that order); a canvas may draw them as one.
    virtual void gp_draw_lines_over(const QVector<ARGB> &c, const QVector<double> &widths, QPointF a, QPointF b);
    virtual void gp_fill_polygon(ARGB c, const QVector<QPointF> &pts) = 0;
    virtual void gp_draw_polygon(ARGB c, double width, const QVector<QPointF> &pts) = 0;
    // Angles in degrees, clockwise from the positive x axis.
    virtual void gp_fill_pie(ARGB c, QRectF box, double start, double sweep) = 0;

protected:
    virtual void draw_line(QPoint from, QPoint to) = 0;
    virtual void draw_text(int x, int y, const QString &s) = 0;
    virtual void draw_text_advances(int x, int y, const QString &s, const QVector<int> &advances) = 0;
};

}  // namespace platform
