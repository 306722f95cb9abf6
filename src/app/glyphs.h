#pragma once

#include <QPixmap>

// Button glyphs of 64 x 32 pixels: the 32 x 32 picture for the enabled button
// on the left, the one for the disabled button on the right.
QPixmap spreadsheet_glyph();
QPixmap document_glyph();
