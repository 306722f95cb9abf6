#include "platform/canvas/canvas.h"

#include <array>

namespace platform {

namespace {
// The system's default colours, by system colour index, as $00BBGGRR.
constexpr std::array<TColor, 31> system_farben = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};
}  // namespace

TColor color_to_rgb(TColor c) {
    if (c >= 0)
        return c;
    const unsigned index = static_cast<unsigned>(c) & 0xFF;
    return index < system_farben.size() ? system_farben[index] : clBlack;
}

void Canvas::line_to(int x, int y) {
    draw_line(pen_pos, QPoint(x, y));
    pen_pos = QPoint(x, y);
}

void Canvas::text_out(int x, int y, const QString &s) {
    draw_text(x, y, s);
    pen_pos = QPoint(x + text_width(s), y);
}

void Canvas::ext_text_out(int x, int y, const QString &s, const int *abstaende) {
    QVector<int> advances;
    advances.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i)
        advances << (abstaende ? abstaende[i] : text_width(s.mid(i, 1)));
    draw_text_advances(x, y, s, advances);
}

void Canvas::gp_draw_lines_over(const QVector<ARGB> &c, const QVector<double> &widths, QPointF a, QPointF b) {
    for (qsizetype k = 0; k < c.size() && k < widths.size(); ++k)
        gp_draw_line(c[k], widths[k], a, b);
}

}  // namespace platform
