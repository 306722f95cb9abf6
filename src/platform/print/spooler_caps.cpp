/*
 * Turns a queue's described papers and a device mode into the numbers GDI's capability query would
 * give. device_caps takes the paper from paper_of, which falls back to a margin-free standard
 * sheet when the queue lacks that size. It then turns the margins for landscape with margins_of
 * and converts points to rounded device pixels and millimetres. default_mode maps the device's
 * default size name and slot name onto Windows codes.
 */
#include "platform/print/spooler_caps.h"

#include <QPageSize>
#include <cmath>

// The device-capability arithmetic: paper codes and names, a new device
// mode's defaults, and what GetDeviceCaps answers for a paper and orientation.
namespace Spooler {

namespace {

// Rounds to the nearest pixel: an A4 width of 595.28 points at 300 dpi gives 2480.33, so 2480.
int to_pixels(double points, int dpi) { return int(std::lround(points / 72.0 * dpi)); }
int to_millimetres(double points) { return int(std::lround(points / 72.0 * 25.4)); }

}  // namespace

// Case-insensitive; with duplicate names the first in PPD order wins, and nullptr means the queue
// has no such size.
const PaperSize *DeviceInfo::size(const QString &name) const {
    for (const PaperSize &s : sizes)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

DeviceMode default_mode(const DeviceInfo &info) {
    DeviceMode mode;
    // Only A5 and A3 are matched; any other default size, A4 included, keeps the A4 code the mode
    // starts with.
    for (const std::int16_t size : {paper_a5, paper_a3})
        if (info.default_size.compare(paper_name(size), Qt::CaseInsensitive) == 0)
            mode.paper_size = size;
    // The tray code is one-based, so the first slot gives 1; a default slot missing from the list
    // leaves 0.
    const qsizetype slot = info.input_slots.indexOf(info.default_slot);
    if (slot >= 0) mode.default_source = std::int16_t(slot + 1);
    return mode;
}

QString paper_name(int paper_size) {
    switch (paper_size) {
    case paper_a5: return QStringLiteral("A5");
    case paper_a3: return QStringLiteral("A3");
    default: return QStringLiteral("A4");
    }
}

PaperSize paper_of(const DeviceInfo &info, const DeviceMode &mode) {
    const QString name = paper_name(mode.paper_size);
    if (const PaperSize *p = info.size(name)) return *p;
    // A queue without that size: the whole sheet of the standard size.
    const QPageSize::PageSizeId id = mode.paper_size == paper_a5   ? QPageSize::A5
                                     : mode.paper_size == paper_a3 ? QPageSize::A3
                                                                   : QPageSize::A4;
    const QSizeF sheet = QPageSize(id).size(QPageSize::Point);
    PaperSize p;
    p.name = name;
    p.sheet = sheet;
    p.imageable = QRectF(QPointF(0, 0), sheet);
    return p;
}

QMarginsF margins_of(const PaperSize &p, bool landscape) {
    const double left = p.imageable.left(), top = p.imageable.top();
    const double right = p.sheet.width() - p.imageable.right();
    const double bottom = p.sheet.height() - p.imageable.bottom();
    if (!landscape) return QMarginsF(left, top, right, bottom);
    // Upright margins left 12, top 18, right 12, bottom 24 become 18, 12, 24, 12.
    return QMarginsF(top, right, bottom, left);
}

DeviceCaps device_caps(const DeviceInfo &info, const DeviceMode &mode) {
    const PaperSize paper = paper_of(info, mode);
    const bool landscape = is_landscape(mode);
    const QMarginsF m = margins_of(paper, landscape);
    // The sheet is transposed to match the turned margins, so width and height stay consistent
    // with them.
    const QSizeF sheet = landscape ? paper.sheet.transposed() : paper.sheet;
    const double w = sheet.width() - m.left() - m.right();
    const double h = sheet.height() - m.top() - m.bottom();

    DeviceCaps c;
    c.logpixelsx = info.xdpi;
    c.logpixelsy = info.ydpi;
    c.physicaloffsetx = to_pixels(m.left(), info.xdpi);
    c.physicaloffsety = to_pixels(m.top(), info.ydpi);
    c.horzres = to_pixels(w, info.xdpi);
    c.vertres = to_pixels(h, info.ydpi);
    c.physicalwidth = to_pixels(sheet.width(), info.xdpi);
    c.physicalheight = to_pixels(sheet.height(), info.ydpi);
    c.horzsize = to_millimetres(w);
    c.vertsize = to_millimetres(h);
    c.numcolors = info.color ? -1 : 2;
    c.bitspixel = info.color ? 24 : 1;
    c.planes = 1;
    return c;
}

}  // namespace Spooler
