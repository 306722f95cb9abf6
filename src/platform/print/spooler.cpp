#include "platform/print/spooler.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <sys/mman.h>
#include <unistd.h>

// The PPD calls are the only way to learn a queue's trays and imageable
// areas from a PPD; CUPS marks them deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Spooler {

Error::Error(int os_error, const QString &scheduler_text)
    : std::runtime_error(scheduler_text.toStdString()), os_error_(os_error), text_(scheduler_text) {}

namespace {

std::atomic<int> limit_msec{30000};

// CUPS_SERVER may change between calls (tests point it elsewhere); libcups
// keeps the first server it saw unless told again.
void follow_environment() { cupsSetServer(nullptr); }

QString last_error() { return QString::fromUtf8(cupsLastErrorString()); }

// Past the time limit a wait gives up instead of waiting again.
int give_up(http_t *, void *) { return 0; }

// One connection of our own per call: its waits carry the time limit, and a
// stuck connection is never reused.
class Connection {
public:
    Connection(const char *host, int port) {
        http_ = httpConnect2(host, port, nullptr, AF_UNSPEC, cupsEncryption(), 1, limit_msec, nullptr);
        if (http_)
            httpSetTimeout(http_, limit_msec / 1000.0, give_up, nullptr);
        else
            connect_error_ = errno;
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    http_t *get() const { return http_; }
    // Whether the last call failed on the connection rather than being
    // refused by an answer.
    bool broken() const { return !http_ || httpError(http_) != 0; }
    [[noreturn]] void fail() const {
        const int e = http_ ? httpError(http_) : connect_error_;
        throw Error(e, last_error());
    }

private:
    http_t *http_ = nullptr;
    int connect_error_ = 0;
};

std::unique_ptr<Connection> scheduler() {
    follow_environment();
    return std::make_unique<Connection>(cupsServer(), ippPort());
}

struct Dests {
    cups_dest_t *list = nullptr;
    int count = 0;
    // No scheduler: no queues; one that does not answer: Error.
    Dests() {
        const auto c = scheduler();
        if (*c) read(*c);
    }
    explicit Dests(const Connection &c) { read(c); }
    ~Dests() { cupsFreeDests(count, list); }

private:
    void read(const Connection &c) {
        count = cupsGetDests2(c.get(), &list);
        if (count <= 0 && c.broken()) c.fail();
        if (count < 0) count = 0;
    }
};

struct NamedDest {
    cups_dest_t *dest = nullptr;
    cups_dinfo_t *info = nullptr;
    ~NamedDest() {
        if (info) cupsFreeDestInfo(info);
        if (dest) cupsFreeDests(1, dest);
    }
};

// A queue's destination, looked up in the list of all: asking the
// scheduler for one name waits far beyond the time limit when it is stuck.
cups_dest_t *find_dest(const Connection &c, const char *name) {
    const Dests all(c);
    cups_dest_t *copy = nullptr;
    if (cups_dest_t *d = cupsGetDest(name, nullptr, all.count, all.list)) cupsCopyDest(d, 0, &copy);
    return copy;
}

// A request to the queue (and the job, when given) as this user; the
// target comes first, as the protocol asks.
ipp_t *queue_request(ipp_op_t op, const QByteArray &queue, int job = 0) {
    ipp_t *request = ippNewRequest(op);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    if (job > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// Create-Job with the options; the job's id, 0 when it was refused. (The
// library's own call looks the queue up by name first.)
int create_job(const Connection &c, const QByteArray &queue, const QByteArray &title, int n,
               cups_option_t *options) {
    ipp_t *request = queue_request(IPP_OP_CREATE_JOB, queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cupsEncodeOptions2(request, n, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, n, options, IPP_TAG_JOB);
    ipp_t *response = cupsDoRequest(c.get(), request, "/");
    int id = 0;
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) id = ippGetInteger(a, 0);
    ippDelete(response);
    return id;
}

int px(double points, int dpi) { return int(std::lround(points / 72.0 * dpi)); }
int mm(double points) { return int(std::lround(points / 72.0 * 25.4)); }
double pt_of(int hundredths_mm) { return hundredths_mm / 2540.0 * 72.0; }

std::optional<DeviceInfo> from_ppd(const char *file) {
    ppd_file_t *ppd = ppdOpenFile(file);
    ::unlink(file);
    if (!ppd) return std::nullopt;
    ppdMarkDefaults(ppd);

    DeviceInfo info;
    info.color = ppd->color_device != 0;
    // A PPD may offer only the default resolution, without choices.
    const char *res = nullptr;
    if (ppd_choice_t *c = ppdFindMarkedChoice(ppd, "Resolution"))
        res = c->choice;
    else if (ppd_attr_t *a = ppdFindAttr(ppd, "DefaultResolution", nullptr))
        res = a->value;
    if (res) {
        int x = 0, y = 0;
        const int n = std::sscanf(res, "%dx%d", &x, &y);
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
    if (ppd_option_t *size = ppdFindOption(ppd, "PageSize"))
        info.default_size = QString::fromUtf8(size->defchoice);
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

QString ppd_name_of(const char *pwg) {
    const pwg_media_t *m = pwgMediaForPWG(pwg);
    return QString::fromUtf8(m && m->ppd ? m->ppd : pwg);
}

PaperSize paper_from(const cups_size_t &s) {
    PaperSize p;
    p.pwg = QString::fromUtf8(s.media);
    p.name = ppd_name_of(s.media);
    p.sheet = QSizeF(pt_of(s.width), pt_of(s.length));
    p.imageable = QRectF(QPointF(pt_of(s.left), pt_of(s.top)),
                         QPointF(pt_of(s.width - s.right), pt_of(s.length - s.bottom)));
    return p;
}

DeviceInfo from_ipp(http_t *http, cups_dest_t *dest, cups_dinfo_t *dinfo) {
    DeviceInfo info;
    info.ipp = true;
    const unsigned flags = CUPS_MEDIA_FLAGS_DEFAULT;
    const int n = cupsGetDestMediaCount(http, dest, dinfo, flags);
    for (int i = 0; i < n; ++i) {
        cups_size_t s;
        if (cupsGetDestMediaByIndex(http, dest, dinfo, i, flags, &s)) {
            const PaperSize p = paper_from(s);
            // Borderless variants repeat a name; the first one counts.
            if (!info.size(p.name)) info.sizes << p;
        }
    }
    // The printer's own media-default; the library's default media call
    // answers with the first size it knows when the queue names none.
    if (ipp_attribute_t *a = cupsFindDestDefault(http, dest, dinfo, "media"))
        if (const char *m = ippGetString(a, 0, nullptr)) info.default_size = ppd_name_of(m);
    if (ipp_attribute_t *a = cupsFindDestSupported(http, dest, dinfo, "media-source"))
        for (int i = 0; i < ippGetCount(a); ++i) info.input_slots << QString::fromUtf8(ippGetString(a, i, nullptr));
    if (ipp_attribute_t *a = cupsFindDestDefault(http, dest, dinfo, "media-source"))
        info.default_slot = QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t *a = cupsFindDestDefault(http, dest, dinfo, "printer-resolution")) {
        ipp_res_t units = IPP_RES_PER_INCH;
        int y = 0;
        int x = ippGetResolution(a, 0, &y, &units);
        if (units == IPP_RES_PER_CM) {
            x = int(std::lround(x * 2.54));
            y = int(std::lround(y * 2.54));
        }
        if (x > 0) {
            info.xdpi = x;
            info.ydpi = y > 0 ? y : x;
        }
    }
    if (ipp_attribute_t *a = cupsFindDestSupported(http, dest, dinfo, "print-color-mode"))
        info.color = ippContainsString(a, "color") != 0;
    return info;
}

// The IPP printer a queue passes its jobs to, when it is one.
std::optional<QByteArray> ipp_device(cups_dest_t *dest) {
    const char *uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    if (!uri) return std::nullopt;
    const QByteArray u(uri);
    if (!u.startsWith("ipp://") && !u.startsWith("ipps://")) return std::nullopt;
    return u;
}

}  // namespace

void set_time_limit(int msec) { limit_msec = std::max(1, msec); }
int time_limit() { return limit_msec; }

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
    const auto c = scheduler();
    if (!*c) return std::nullopt;
    const QByteArray name = queue.toUtf8();
    char file[1024] = "";
    time_t modtime = 0;
    if (cupsGetPPD3(c->get(), name.constData(), &modtime, file, sizeof file) == HTTP_STATUS_OK)
        return from_ppd(file);
    if (c->broken()) c->fail();

    // No PPD: the destination's IPP attributes.
    NamedDest d;
    d.dest = find_dest(*c, name.constData());
    if (!d.dest) return std::nullopt;
    if (const auto uri = ipp_device(d.dest)) {
        char scheme[32], user[256], host[256], resource[1024];
        int port = 0;
        if (httpSeparateURI(HTTP_URI_CODING_ALL, uri->constData(), scheme, sizeof scheme, user, sizeof user, host,
                            sizeof host, &port, resource, sizeof resource) >= HTTP_URI_STATUS_OK) {
            Connection device(host, port);
            if (!device) device.fail();
            cups_dest_t *at_device = nullptr;
            cupsCopyDest(d.dest, 0, &at_device);
            at_device->num_options = cupsAddOption("printer-uri-supported", uri->constData(),
                                                   at_device->num_options, &at_device->options);
            NamedDest dd;
            dd.dest = at_device;
            dd.info = cupsCopyDestInfo(device.get(), dd.dest);
            if (!dd.info) device.fail();
            return from_ipp(device.get(), dd.dest, dd.info);
        }
    }
    d.info = cupsCopyDestInfo(c->get(), d.dest);
    if (!d.info) c->fail();
    return from_ipp(c->get(), d.dest, d.info);
}

DeviceMode default_mode(const DeviceInfo &info) {
    DeviceMode m;
    for (const int size : {11, 8})
        if (info.default_size.compare(paper_name(size), Qt::CaseInsensitive) == 0)
            m.paper_size = std::int16_t(size);
    const qsizetype slot = info.input_slots.indexOf(info.default_slot);
    if (slot >= 0) m.default_source = std::int16_t(slot + 1);
    return m;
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
    PaperSize p;
    p.name = name;
    p.sheet = sheet;
    p.imageable = QRectF(QPointF(0, 0), sheet);
    return p;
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
    std::unique_ptr<Connection> http;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;

    // A job that cannot be finished is cancelled, on a new connection:
    // the old one may be stuck.
    void cancel_quietly() {
        const auto c = scheduler();
        if (!*c || cupsCancelJob2(c->get(), queue.constData(), id, 0) > IPP_STATUS_OK_CONFLICTING)
            qWarning("Druckauftrag %d nicht abgebrochen: %s", id, cupsLastErrorString());
    }
};

Job::Job(const QString &queue, const QString &title, const DeviceInfo &info,
         const DeviceMode &mode)
    : d(std::make_unique<Impl>()) {
    d->queue = queue.toUtf8();
    d->title = title.toUtf8();
    d->http = scheduler();
    if (!*d->http) d->http->fail();
    http_t *http = d->http->get();

    const PaperSize paper = paper_of(info, mode);
    cups_option_t *options = nullptr;
    int n = 0;
    n = cupsAddOption("copies", QByteArray::number(std::max<int>(1, mode.copies)).constData(), n,
                      &options);
    const bool slot = mode.default_source >= 1 && mode.default_source <= info.input_slots.size();
    if (!info.ipp) {
        n = cupsAddOption("media", paper.name.toUtf8().constData(), n, &options);
        if (slot)
            n = cupsAddOption("InputSlot", info.input_slots[mode.default_source - 1].toUtf8().constData(), n,
                              &options);
        d->id = create_job(*d->http, d->queue, d->title, n, options);
    } else {
        QByteArray media = paper.pwg.toUtf8();
        if (media.isEmpty())
            if (const pwg_media_t *m = pwgMediaForPPD(paper.name.toUtf8().constData())) media = m->pwg;
        if (!media.isEmpty()) n = cupsAddOption("media", media.constData(), n, &options);
        if (slot)
            n = cupsAddOption("media-source", info.input_slots[mode.default_source - 1].toUtf8().constData(), n,
                              &options);
        NamedDest dest;
        dest.dest = find_dest(*d->http, d->queue.constData());
        if (dest.dest) dest.info = cupsCopyDestInfo(http, dest.dest);
        if (dest.info &&
            cupsCreateDestJob(http, dest.dest, dest.info, &d->id, d->title.constData(), n, options) >
                IPP_STATUS_OK_CONFLICTING)
            d->id = 0;
    }
    cupsFreeOptions(n, options);
    if (d->id <= 0) d->http->fail();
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
    if (d->open) d->cancel_quietly();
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
    const auto failed = [this](int os_error) {
        const Error e(os_error, last_error());
        d->cancel_quietly();
        throw e;
    };
    // Send-Document in one request from a file: the library's piecewise
    // calls report a connection lost while the answer is awaited as success.
    const int fd = ::memfd_create("quarvel-druck", MFD_CLOEXEC);
    if (fd < 0) failed(errno);
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    for (qsizetype done = 0; done < pdf.size();) {
        const ssize_t n = ::write(fd, pdf.constData() + done, size_t(pdf.size() - done));
        if (n < 0) failed(errno);
        done += n;
    }
    ::lseek(fd, 0, SEEK_SET);

    ipp_t *request = queue_request(IPP_OP_SEND_DOCUMENT, d->queue, d->id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, d->title.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    ipp_t *response = cupsDoIORequest(d->http->get(), request, "/", fd, -1);
    const bool ok = response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    if (!ok) failed(httpError(d->http->get()));
}

void Job::abort() {
    if (!d->open) return;
    d->writer.reset();
    d->open = false;
    const auto c = scheduler();
    if (!*c) c->fail();
    if (cupsCancelJob2(c->get(), d->queue.constData(), d->id, 0) > IPP_STATUS_OK_CONFLICTING) c->fail();
}

}  // namespace Spooler
