#include "app/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

struct Colours {
    QColor frame, paper, accent, light_accent, line;
};

const Colours enabled_sheet{QColor(0x1D, 0x6F, 0x42), Qt::white, QColor(0x21, 0x8A, 0x52),
                            QColor(0xC8, 0xE6, 0xD2), QColor(0x9C, 0xB8, 0xA6)};
const Colours enabled_document{QColor(0x2B, 0x57, 0x9A), Qt::white, QColor(0x2B, 0x57, 0x9A),
                               QColor(0xD6, 0xE2, 0xF3), QColor(0x7F, 0x9C, 0xC8)};
const Colours disabled{QColor(0x9A, 0x9A, 0x9A), QColor(0xF2, 0xF2, 0xF2),
                       QColor(0xAE, 0xAE, 0xAE), QColor(0xE2, 0xE2, 0xE2),
                       QColor(0xC4, 0xC4, 0xC4)};

// A sheet with a header row, a row-number column and a grid of cells.
void draw_sheet(QPainter &p, const Colours &c) {
    const QRect sheet(3, 4, 26, 24);
    p.fillRect(sheet, c.paper);
    p.fillRect(QRect(3, 4, 26, 5), c.accent);
    p.fillRect(QRect(3, 9, 5, 19), c.light_accent);
    p.setPen(c.line);
    for (int y = 13; y < 28; y += 5)
        p.drawLine(4, y, 28, y);
    for (int x = 8; x < 29; x += 7)
        p.drawLine(x, 9, x, 27);
    p.fillRect(QRect(16, 19, 6, 4), c.light_accent);
    p.setPen(c.frame);
    p.drawRect(sheet.adjusted(0, 0, -1, -1));
}

// A page with a folded corner, a heading and lines of text.
void draw_document(QPainter &p, const Colours &c) {
    QPainterPath page;
    page.moveTo(6.5, 2.5);
    page.lineTo(19.5, 2.5);
    page.lineTo(25.5, 8.5);
    page.lineTo(25.5, 29.5);
    page.lineTo(6.5, 29.5);
    page.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(page, c.paper);
    p.setPen(c.frame);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(19.5, 2.5);
    fold.lineTo(19.5, 8.5);
    fold.lineTo(25.5, 8.5);
    p.fillPath(fold, c.light_accent);
    p.drawPath(fold);
    p.fillRect(QRect(9, 6, 8, 2), c.accent);
    p.setPen(c.line);
    for (int y = 12; y <= 26; y += 3)
        p.drawLine(9, y, y == 26 ? 17 : 22, y);
}

QPixmap two_glyphs(void (*draw)(QPainter &, const Colours &), const Colours &on) {
    QPixmap pixmap(64, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    draw(p, on);
    p.translate(32, 0);
    draw(p, disabled);
    return pixmap;
}

}  // namespace

QPixmap spreadsheet_glyph() { return two_glyphs(draw_sheet, enabled_sheet); }

QPixmap document_glyph() { return two_glyphs(draw_document, enabled_document); }
