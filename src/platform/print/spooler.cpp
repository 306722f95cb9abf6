#include "platform/print/spooler.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cmath>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

// The PPD calls are the only way to learn a queue's trays and imageable
// areas from a PPD; CUPS marks them deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Spooler {

namespace {

// CUPS_SERVER may change between calls (tests point it elsewhere); libcups
// keeps the first server it saw unless told again.
void follow_environment() { cupsSetServer(nullptr); }

QString last_error() { return QString::fromUtf8(cupsLastErrorString()); }

struct Dests {
    cups_dest_t *list = nullptr;
    int count = 0;
    Dests() {
        follow_environment();
        count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list);
        if (count < 0) count = 0;
    }
    ~Dests() { cupsFreeDests(count, list); }
};

int px(double points, int dpi) { return int(std::lround(points / 72.0 * dpi)); }
int mm(double points) { return int(std::lround(points / 72.0 * 25.4)); }

}  // namespace

const PaperSize *DeviceInfo::size(const QString &name) const {
    for (const PaperSize &s : sizes)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

QStringList queues() {
    Dests d;
    QStringList out;
    for (int i = 0; i < d.count; ++i)
        if (!d.list[i].instance) out << QString::fromUtf8(d.list[i].name);
    return out;
}

QString default_queue() {
    Dests d;
    for (int i = 0; i < d.count; ++i)
        if (d.list[i].is_default && !d.list[i].instance) return QString::fromUtf8(d.list[i].name);
    return {};
}

std::optional<DeviceInfo> device_info(const QString &queue) {
    follow_environment();
    const QByteArray name = queue.toUtf8();
    const char *file = cupsGetPPD(name.constData());
    if (!file) return std::nullopt;
    ppd_file_t *ppd = ppdOpenFile(file);
    ::unlink(file);
    if (!ppd) return std::nullopt;
    ppdMarkDefaults(ppd);

    DeviceInfo info;
    info.color = ppd->color_device != 0;
    if (ppd_choice_t *res = ppdFindMarkedChoice(ppd, "Resolution")) {
        int x = 0, y = 0;
        const int n = std::sscanf(res->choice, "%dx%d", &x, &y);
        if (n >= 1 && x > 0) {
            info.xdpi = x;
            info.ydpi = n == 2 && y > 0 ? y : x;
        }
    }
    if (ppd_option_t *slot = ppdFindOption(ppd, "InputSlot")) {
        for (int i = 0; i < slot->num_choices; ++i)
            info.input_slots << QString::fromUtf8(slot->choices[i].choice);
        info.default_slot = QString::fromUtf8(slot->defchoice);
    }
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t &s = ppd->sizes[i];
        PaperSize p;
        p.name = QString::fromUtf8(s.name);
        p.sheet = QSizeF(s.width, s.length);
        // PPD areas count from the bottom left corner.
        p.imageable = QRectF(QPointF(s.left, s.length - s.top), QPointF(s.right, s.length - s.bottom));
        info.sizes << p;
    }
    ppdClose(ppd);
    return info;
}

QString paper_name(int paper_size) {
    switch (paper_size) {
    case 11: return QStringLiteral("A5");
    case 8: return QStringLiteral("A3");
    default: return QStringLiteral("A4");
    }
}

namespace {

PaperSize paper_of(const DeviceInfo &info, const DeviceMode &mode) {
    const QString name = paper_name(mode.paper_size);
    if (const PaperSize *p = info.size(name)) return *p;
    // A queue without that size: the whole sheet of the standard size.
    const QPageSize::PageSizeId id = mode.paper_size == 11 ? QPageSize::A5
                                     : mode.paper_size == 8 ? QPageSize::A3
                                                            : QPageSize::A4;
    const QSizeF sheet = QPageSize(id).size(QPageSize::Point);
    return PaperSize{name, sheet, QRectF(QPointF(0, 0), sheet)};
}

// Margins of the imageable area in points for the orientation: a landscape
// sheet is the upright one turned, its left margin the upright top one.
QMarginsF margins_of(const PaperSize &p, bool landscape) {
    const double left = p.imageable.left(), top = p.imageable.top();
    const double right = p.sheet.width() - p.imageable.right();
    const double bottom = p.sheet.height() - p.imageable.bottom();
    if (!landscape) return QMarginsF(left, top, right, bottom);
    return QMarginsF(top, right, bottom, left);
}

}  // namespace

DeviceCaps device_caps(const DeviceInfo &info, const DeviceMode &mode) {
    const PaperSize paper = paper_of(info, mode);
    const bool landscape = mode.orientation == 2;
    const QMarginsF m = margins_of(paper, landscape);
    const QSizeF sheet = landscape ? paper.sheet.transposed() : paper.sheet;
    const double w = sheet.width() - m.left() - m.right();
    const double h = sheet.height() - m.top() - m.bottom();

    DeviceCaps c;
    c.logpixelsx = info.xdpi;
    c.logpixelsy = info.ydpi;
    c.physicaloffsetx = px(m.left(), info.xdpi);
    c.physicaloffsety = px(m.top(), info.ydpi);
    c.horzres = px(w, info.xdpi);
    c.vertres = px(h, info.ydpi);
    c.physicalwidth = px(sheet.width(), info.xdpi);
    c.physicalheight = px(sheet.height(), info.ydpi);
    c.horzsize = mm(w);
    c.vertsize = mm(h);
    if (info.color) {
        c.numcolors = -1;
        c.bitspixel = 24;
        c.planes = 1;
    } else {
        c.numcolors = 2;
        c.bitspixel = 1;
        c.planes = 1;
    }
    return c;
}

struct Job::Impl {
    QByteArray queue;
    QByteArray title;
    int id = 0;
    bool open = false;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
};

Job::Job(const QString &queue, const QString &title, const DeviceInfo &info,
         const DeviceMode &mode)
    : d(std::make_unique<Impl>()) {
    follow_environment();
    d->queue = queue.toUtf8();
    d->title = title.toUtf8();

    const PaperSize paper = paper_of(info, mode);
    cups_option_t *options = nullptr;
    int n = 0;
    n = cupsAddOption("copies", QByteArray::number(std::max<int>(1, mode.copies)).constData(), n,
                      &options);
    n = cupsAddOption("media", paper.name.toUtf8().constData(), n, &options);
    if (mode.default_source >= 1 && mode.default_source <= info.input_slots.size())
        n = cupsAddOption("InputSlot", info.input_slots[mode.default_source - 1].toUtf8().constData(),
                          n, &options);
    d->id = cupsCreateJob(CUPS_HTTP_DEFAULT, d->queue.constData(), d->title.constData(), n, options);
    cupsFreeOptions(n, options);
    if (d->id <= 0) throw Error(last_error().toStdString());
    d->open = true;

    d->buffer.open(QIODevice::WriteOnly);
    d->writer = std::make_unique<QPdfWriter>(&d->buffer);
    d->writer->setTitle(title);
    d->writer->setCreator(QStringLiteral("Quarvel"));
    d->writer->setResolution(info.xdpi);
    const bool landscape = mode.orientation == 2;
    d->writer->setPageLayout(QPageLayout(QPageSize(paper.sheet, QPageSize::Point, paper.name),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         margins_of(paper, landscape), QPageLayout::Point));
}

Job::~Job() {
    if (d->open) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, d->queue.constData(), d->id, 0);
    }
}

int Job::id() const { return d->id; }

QPdfWriter &Job::writer() { return *d->writer; }

void Job::new_page() { d->writer->newPage(); }

void Job::end() {
    if (!d->open) return;
    // The painter on the writer has ended: the buffer holds the whole PDF.
    d->writer.reset();
    d->open = false;
    const QByteArray &pdf = d->buffer.data();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, d->queue.constData(), d->id, d->title.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        const QString why = last_error();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, d->queue.constData(), d->id, 0);
        throw Error(why.toStdString());
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) !=
        HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, d->queue.constData());
        const QString why = last_error();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, d->queue.constData(), d->id, 0);
        throw Error(why.toStdString());
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, d->queue.constData()) > IPP_STATUS_OK_CONFLICTING)
        throw Error(last_error().toStdString());
}

void Job::abort() {
    if (!d->open) return;
    d->writer.reset();
    d->open = false;
    if (cupsCancelJob2(CUPS_HTTP_DEFAULT, d->queue.constData(), d->id, 0) > IPP_STATUS_OK_CONFLICTING)
        throw Error(last_error().toStdString());
}

}  // namespace Spooler
