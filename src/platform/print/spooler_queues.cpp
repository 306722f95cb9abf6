#include "platform/print/spooler_connection.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cups/ppd.h>
#include <unistd.h>

// The PPD calls are the only way to learn a queue's trays and imageable
// areas from a PPD; CUPS marks them deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

// The scheduler's queues and what each says of its device: its PPD, or
// without one the IPP attributes of the queue or of the IPP printer it
// passes its jobs to.
namespace Spooler {

namespace {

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

}  // namespace Spooler
