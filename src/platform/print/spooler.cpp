#include "platform/print/spooler.h"

#include "platform/calls/call_thread.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The PPD calls are the only way to learn a queue's trays and imageable
// areas from a PPD; CUPS marks them deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Spooler {

namespace {

using Clock = std::chrono::steady_clock;

std::string technical_text(Error::Cause cause, int os_error, const QString &scheduler_text) {
    if (!scheduler_text.isEmpty()) return scheduler_text.toStdString();
    if (os_error != 0) return std::strerror(os_error);
    return cause == Error::timeout ? "no answer in time" : "failed";
}

}  // namespace

Error::Error(Cause cause, int os_error, const QString &scheduler_text)
    : std::runtime_error(technical_text(cause, os_error, scheduler_text)), cause_(cause), os_error_(os_error),
      text_(scheduler_text) {}

namespace {

std::atomic<int> limit_msec{30000};

// A wait without progress is looked at once a slice.
constexpr double slice_s = 0.2;
// A job that cannot be finished is cancelled, with a short time of its own:
// the scheduler may be the reason.
constexpr std::chrono::milliseconds cleanup_time{2000};
// The waiting side ends a call that has not ended itself this long after
// its limit (a wait outside the requests: a name lookup).
constexpr std::chrono::milliseconds backstop{2000};

// How one call's transfer moves, shared by the call and its waiter: the
// time of the last progress (a byte sent or received, an answer) and how
// long it may wait for the next.
class Progress {
public:
    explicit Progress(Clock::duration limit) : limit_(limit.count()) { moved(); }
    void moved() { last_ = Clock::now().time_since_epoch().count(); }
    Clock::time_point last() const { return Clock::time_point(Clock::duration(last_.load())); }
    Clock::duration limit() const { return Clock::duration(limit_.load()); }
    bool stalled() const { return cut_ || Clock::now() - last() >= limit(); }
    // The waiter gave up: every wait ends at its next slice.
    void cut() { cut_ = true; }
    // From now on with another limit.
    void restart(Clock::duration limit) {
        limit_ = limit.count();
        moved();
    }
    int limit_msec() const {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(limit()).count());
    }

private:
    std::atomic<Clock::rep> last_{0};
    std::atomic<Clock::rep> limit_;
    std::atomic<bool> cut_{false};
};
using ProgressPtr = std::shared_ptr<Progress>;

// The scheduler's requests, one at a time, apart from the office's calls.
// Never destroyed, as a call may be under way when the program ends.
Calls::CallThread &scheduler_calls() {
    static Calls::CallThread *thread = new Calls::CallThread;
    return *thread;
}

// Runs one call's requests on the scheduler's call thread and waits for
// them as for an office call: the window repaints and handles its events
// meanwhile. Each request ends itself after the limit without progress;
// the work owns what it uses, since a call given up on may end later.
template <class F>
void away(F work, std::optional<Clock::duration> limit = {}) {
    const auto progress =
        std::make_shared<Progress>(limit.value_or(std::chrono::milliseconds(limit_msec.load())));
    try {
        scheduler_calls().run([work, progress] {
            progress->moved();
            work(progress);
        }, [progress](Clock::time_point started) {
            return Clock::now() - std::max(started, progress->last()) >= progress->limit() + backstop;
        }, [progress] { progress->cut(); });
    } catch (const Calls::GivenUp &) {
        throw Error(Error::timeout, 0, {});
    }
}

// CUPS_SERVER may change between calls (tests point it elsewhere); libcups
// keeps the first server it saw unless told again.
void follow_environment() { cupsSetServer(nullptr); }

// The scheduler's reason for the last refusal; nothing when the last
// request did not end in one (the text would be stale or "successful-ok").
QString last_error() {
    if (cupsLastError() <= IPP_STATUS_OK_CONFLICTING) return {};
    return QString::fromUtf8(cupsLastErrorString());
}

// One connection of our own per call: its waits end once the transfer
// has not moved for the limit, and a stuck connection is never reused.
class Connection {
public:
    Connection(const char *host, int port, http_encryption_t encryption, ProgressPtr progress)
        : progress_(std::move(progress)) {
        // A call given up on asks the scheduler nothing more: the call that
        // took its place may be asking it now.
        if (Calls::CallThread::given_up()) throw Calls::GivenUp();
        http_ = httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1, std::max(1, progress_->limit_msec()),
                             nullptr);
        // The name lookup may outlast the call.
        if (Calls::CallThread::given_up()) {
            if (http_) httpClose(http_);
            throw Calls::GivenUp();
        }
        if (!http_) return;
        httpSetTimeout(http_, slice_s, on_wait, this);
        look();
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    http_t *get() const {
        if (Calls::CallThread::given_up()) throw Calls::GivenUp();
        return http_;
    }
    Progress &progress() const { return *progress_; }
    // A later call on the same connection waits by its own progress.
    void follow(ProgressPtr progress) {
        progress_ = std::move(progress);
        look();
    }
    bool timed_out() const { return progress_->stalled(); }
    // Whether the last call failed on the connection rather than being
    // refused by an answer.
    bool broken() const { return !http_ || httpError(http_) != 0; }
    // The failure of the last call, by its cause.
    [[noreturn]] void fail() const {
        if (timed_out()) throw Error(Error::timeout, 0, {});
        // The library closes what it tried before it returns: errno then
        // no longer tells why.
        if (!http_) throw Error(Error::unreachable, 0, {});
        // After the scheduler closed the connection the library writes on
        // to the descriptor it closed itself: that EBADF is not the cause.
        if (const int e = httpError(http_)) throw Error(Error::connection, e == EBADF ? 0 : e, {});
        throw Error(Error::refused, 0, last_error());
    }

private:
    // What tells that the transfer moved: bytes read or written (the
    // library's activity, the part of the message left, the bytes read
    // ahead), the message's state, and bytes the system still has to send.
    struct Seen {
        time_t activity = 0;
        http_state_t state = HTTP_STATE_ERROR;
        size_t remaining = 0, ready = 0;
        int unsent = -1;
        int fd = -1;
        friend bool operator==(const Seen &, const Seen &) = default;
    };

    // Marks progress when the scheduler moved anything since the last look.
    void look() {
        Seen now{httpGetActivity(http_), httpGetState(http_), httpGetRemaining(http_), httpGetReady(http_), -1,
                 httpGetFd(http_)};
        if (now.fd >= 0 && ::ioctl(now.fd, SIOCOUTQ, &now.unsent) != 0) now.unsent = -1;
        // Bytes of our own queued are no progress of the scheduler's: a
        // request written to one that does not read it waits no longer.
        const bool queued = now.fd == seen_.fd && now.unsent > seen_.unsent;
        if (now != seen_ && !queued) progress_->moved();
        seen_ = now;
    }

    // Called when a wait's slice ends without data: wait on while the
    // transfer moves.
    static int on_wait(http_t *, void *connection) {
        auto *c = static_cast<Connection *>(connection);
        c->look();
        return !c->progress_->stalled() && !Calls::CallThread::given_up();
    }

    http_t *http_ = nullptr;
    ProgressPtr progress_;
    Seen seen_;
};

std::unique_ptr<Connection> scheduler(const ProgressPtr &progress) {
    follow_environment();
    return std::make_unique<Connection>(cupsServer(), ippPort(), cupsEncryption(), progress);
}

// Requests ask for the scheduler's texts in German: its reasons reach the
// user. (The library would ask in the language of the program's locale.)
ipp_t *new_request(ipp_op_t op) {
    ipp_t *request = ippNewRequest(op);
    if (ipp_attribute_t *lang = ippFindAttribute(request, "attributes-natural-language", IPP_TAG_LANGUAGE))
        ippSetString(request, &lang, 0, "de");
    return request;
}

struct Dests {
    cups_dest_t *list = nullptr;
    int count = 0;
    // No scheduler: no queues; one that does not answer: Error.
    explicit Dests(const ProgressPtr &progress) {
        const auto c = scheduler(progress);
        if (*c)
            read(*c);
        else if (c->timed_out())
            c->fail();
    }
    explicit Dests(const Connection &c) { read(c); }
    ~Dests() { cupsFreeDests(count, list); }

private:
    void read(const Connection &c) {
        // The library's list makes more than one request and, after one ran
        // out, waits about a second more on the next: one request of our own
        // first finds a scheduler that does not answer within the time.
        ipp_t *probe = cupsDoRequest(c.get(), new_request(IPP_OP_CUPS_GET_DEFAULT), "/");
        if (!probe && c.broken()) c.fail();
        ippDelete(probe);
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
    ipp_t *request = new_request(op);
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

// The device as the IPP printer at uri describes it; nothing when the URI
// cannot be taken apart. An ipps printer is reached only encrypted.
std::optional<DeviceInfo> from_device(const QByteArray &uri, cups_dest_t *dest, const ProgressPtr &progress) {
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.constData(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return std::nullopt;
    const http_encryption_t encryption =
        std::strcmp(scheme, "ipps") == 0 ? HTTP_ENCRYPTION_ALWAYS : cupsEncryption();
    Connection device(host, port, encryption, progress);
    if (!device) device.fail();
    NamedDest at_device;
    cupsCopyDest(dest, 0, &at_device.dest);
    at_device.dest->num_options = cupsAddOption("printer-uri-supported", uri.constData(),
                                                at_device.dest->num_options, &at_device.dest->options);
    at_device.info = cupsCopyDestInfo(device.get(), at_device.dest);
    if (!at_device.info) device.fail();
    return from_ipp(device.get(), at_device.dest, at_device.info);
}

std::optional<DeviceInfo> describe(const QByteArray &name, const ProgressPtr &progress) {
    const auto c = scheduler(progress);
    if (!*c) {
        if (c->timed_out()) c->fail();
        return std::nullopt;
    }
    char file[1024] = "";
    time_t modtime = 0;
    if (cupsGetPPD3(c->get(), name.constData(), &modtime, file, sizeof file) == HTTP_STATUS_OK)
        return from_ppd(file);
    if (c->broken()) c->fail();

    // No PPD: the destination's IPP attributes.
    NamedDest d;
    d.dest = find_dest(*c, name.constData());
    if (!d.dest) return std::nullopt;
    if (const auto uri = ipp_device(d.dest))
        if (auto info = from_device(*uri, d.dest, progress)) return info;
    d.info = cupsCopyDestInfo(c->get(), d.dest);
    if (!d.info) c->fail();
    return from_ipp(c->get(), d.dest, d.info);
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
    const auto out = std::make_shared<QStringList>();
    away([out](const ProgressPtr &progress) {
        const Dests d(progress);
        for (int i = 0; i < d.count; ++i)
            if (!d.list[i].instance) *out << QString::fromUtf8(d.list[i].name);
    });
    return *out;
}

QString default_queue() {
    const auto out = std::make_shared<QString>();
    away([out](const ProgressPtr &progress) {
        const Dests d(progress);
        for (int i = 0; i < d.count; ++i)
            if (d.list[i].is_default && !d.list[i].instance) {
                *out = QString::fromUtf8(d.list[i].name);
                return;
            }
    });
    return *out;
}

std::optional<DeviceInfo> device_info(const QString &queue) {
    const auto out = std::make_shared<std::optional<DeviceInfo>>();
    away([out, name = queue.toUtf8()](const ProgressPtr &progress) { *out = describe(name, progress); });
    return *out;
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

namespace {

// The job at the scheduler: used by the call thread only, and kept by a
// call until it ends, also when its caller gave up on it.
struct Remote {
    QByteArray queue;
    QByteArray title;
    int id = 0;
    std::unique_ptr<Connection> http;

    // A queue without a PPD takes the same request; its options are IPP
    // attributes already.
    void create(int n, cups_option_t *options, const ProgressPtr &progress) {
        http = scheduler(progress);
        if (!*http) http->fail();
        id = create_job(*http, queue, title, n, options);
        if (id <= 0) http->fail();
    }

    // Send-Document in pieces: each piece the system takes is progress, so
    // a slow transfer that keeps moving is never cut.
    void send(const QByteArray &pdf, const ProgressPtr &progress) {
        http->follow(progress);
        ipp_t *request = queue_request(IPP_OP_SEND_DOCUMENT, queue, id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
        ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
        // The length of the whole message: the request and the document.
        http_status_t status =
            cupsSendRequest(http->get(), request, "/", ippLength(request) + size_t(pdf.size()));
        ippDelete(request);
        constexpr qsizetype piece = 16384;
        for (qsizetype done = 0; status == HTTP_STATUS_CONTINUE && done < pdf.size();) {
            const qsizetype n = std::min(piece, pdf.size() - done);
            status = cupsWriteRequestData(http->get(), pdf.constData() + done, size_t(n));
            done += n;
            if (status == HTTP_STATUS_CONTINUE) progress->moved();
        }
        ipp_t *response = status == HTTP_STATUS_CONTINUE ? cupsGetResponse(http->get(), "/") : nullptr;
        const bool answered = response != nullptr;
        const bool ok = answered && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
        ippDelete(response);
        if (ok) return;
        try {
            // No answer at all is a connection that ended, whatever the
            // library noted as the last error.
            if (!answered && !http->timed_out() && !http->broken()) throw Error(Error::connection, 0, {});
            http->fail();
        } catch (const Error &) {
            cancel_quietly(progress);
            throw;
        }
    }

    // On a new connection: the job's own may be stuck.
    void cancel(const ProgressPtr &progress) {
        const auto c = scheduler(progress);
        if (!*c) c->fail();
        if (cupsCancelJob2(c->get(), queue.constData(), id, 0) > IPP_STATUS_OK_CONFLICTING) c->fail();
    }

    // A job that cannot be finished is cancelled, with a little time of its
    // own after the call's has run out.
    void cancel_quietly(const ProgressPtr &progress) {
        progress->restart(cleanup_time);
        try {
            cancel(progress);
        } catch (const Error &e) {
            qWarning("Druckauftrag %d nicht abgebrochen: %s", id, e.what());
        }
    }
};

struct Options {
    int n = 0;
    cups_option_t *list = nullptr;
    ~Options() { cupsFreeOptions(n, list); }
    void add(const char *name, const QByteArray &value) { n = cupsAddOption(name, value.constData(), n, &list); }
};

}  // namespace

struct Job::Impl {
    std::shared_ptr<Remote> remote = std::make_shared<Remote>();
    bool open = false;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
};

Job::Job(const QString &queue, const QString &title, const DeviceInfo &info,
         const DeviceMode &mode)
    : d(std::make_unique<Impl>()) {
    d->remote->queue = queue.toUtf8();
    d->remote->title = title.toUtf8();

    const PaperSize paper = paper_of(info, mode);
    const auto options = std::make_shared<Options>();
    options->add("copies", QByteArray::number(std::max<int>(1, mode.copies)));
    const bool slot = mode.default_source >= 1 && mode.default_source <= info.input_slots.size();
    if (!info.ipp) {
        options->add("media", paper.name.toUtf8());
        if (slot) options->add("InputSlot", info.input_slots[mode.default_source - 1].toUtf8());
    } else {
        QByteArray media = paper.pwg.toUtf8();
        if (media.isEmpty())
            if (const pwg_media_t *m = pwgMediaForPPD(paper.name.toUtf8().constData())) media = m->pwg;
        if (!media.isEmpty()) options->add("media", media);
        if (slot) options->add("media-source", info.input_slots[mode.default_source - 1].toUtf8());
    }
    away([remote = d->remote, options](const ProgressPtr &progress) {
        remote->create(options->n, options->list, progress);
    });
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
    if (!d->open) return;
    try {
        away([remote = d->remote](const ProgressPtr &progress) { remote->cancel_quietly(progress); }, cleanup_time);
    } catch (const std::exception &e) {
        qWarning("Druckauftrag %d nicht abgebrochen: %s", d->remote->id, e.what());
    }
}

int Job::id() const { return d->remote->id; }

QPdfWriter &Job::writer() { return *d->writer; }

void Job::new_page() { d->writer->newPage(); }

void Job::end() {
    if (!d->open) return;
    // The painter on the writer has ended: the buffer holds the whole PDF.
    d->writer.reset();
    d->open = false;
    away([remote = d->remote, pdf = d->buffer.data()](const ProgressPtr &progress) { remote->send(pdf, progress); });
}

void Job::abort() {
    if (!d->open) return;
    d->writer.reset();
    d->open = false;
    away([remote = d->remote](const ProgressPtr &progress) { remote->cancel(progress); });
}

}  // namespace Spooler
