#include "platform/print/spooler_connection.h"

#include <algorithm>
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

// Every destination the scheduler lists: the queues and their instances.
struct Destinations {
    cups_dest_t *list = nullptr;
    int count = 0;
    // No scheduler: no queues; one that does not answer: Error. (Made
    // empty first, so that the list is freed when fetching it raises.)
    explicit Destinations(const ProgressPtr &progress) : Destinations() {
        const auto scheduler = connect_scheduler(progress);
        if (*scheduler)
            fetch(*scheduler);
        else if (scheduler->timed_out())
            scheduler->throw_failure();
    }
    explicit Destinations(const Connection &scheduler) : Destinations() { fetch(scheduler); }
    ~Destinations() { cupsFreeDests(count, list); }

private:
    Destinations() = default;
    void fetch(const Connection &scheduler) {
        // The library's list makes more than one request and, after one ran
        // out, waits about a second more on the next: one request of our own
        // first finds a scheduler that does not answer within the time.
        Ipp request = request_in_german(IPP_OP_CUPS_GET_DEFAULT);
        const Ipp probe = scheduler.ask([&](http_t *http) { return Ipp(cupsDoRequest(http, request.release(), "/")); });
        if (!probe && scheduler.failed_on_connection()) scheduler.throw_failure();
        int listed = 0;
        scheduler.ask([&](http_t *http) {
            listed = cupsGetDests2(http, &list);
            count = std::max(listed, 0);
        });
        if (listed <= 0 && scheduler.failed_on_connection()) scheduler.throw_failure();
    }
};

// A copy of one destination and, once asked for, its IPP description;
// both freed together.
struct OwnedDestination {
    cups_dest_t *dest = nullptr;
    cups_dinfo_t *info = nullptr;
    ~OwnedDestination() {
        if (info) cupsFreeDestInfo(info);
        if (dest) cupsFreeDests(1, dest);
    }
};

// A queue's destination, looked up in the list of all: asking the
// scheduler for one name waits far beyond the time limit when it is stuck.
cups_dest_t *copy_destination(const Connection &scheduler, const char *name) {
    const Destinations all(scheduler);
    cups_dest_t *copy = nullptr;
    if (cups_dest_t *found = cupsGetDest(name, nullptr, all.count, all.list)) cupsCopyDest(found, 0, &copy);
    return copy;
}

double to_points(int hundredths_mm) { return hundredths_mm / 2540.0 * 72.0; }

// The device as the PPD fetched to file describes it; the file is removed.
std::optional<DeviceInfo> describe_by_ppd(const char *file) {
    ppd_file_t *ppd = ppdOpenFile(file);
    ::unlink(file);
    if (!ppd) return std::nullopt;
    ppdMarkDefaults(ppd);

    DeviceInfo info;
    info.color = ppd->color_device != 0;
    // A PPD may offer only the default resolution, without choices.
    const char *resolution = nullptr;
    if (ppd_choice_t *choice = ppdFindMarkedChoice(ppd, "Resolution"))
        resolution = choice->choice;
    else if (ppd_attr_t *attr = ppdFindAttr(ppd, "DefaultResolution", nullptr))
        resolution = attr->value;
    if (resolution) {
        int x = 0, y = 0;
        const int n = std::sscanf(resolution, "%dx%d", &x, &y);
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

// The PPD name of a PWG media name; the name itself when it has none.
QString ppd_size_name(const char *pwg) {
    const pwg_media_t *m = pwgMediaForPWG(pwg);
    return QString::fromUtf8(m && m->ppd ? m->ppd : pwg);
}

// A size of IPP media (in hundredths of a millimetre) in points.
PaperSize paper_of_media(const cups_size_t &s) {
    PaperSize p;
    p.pwg = QString::fromUtf8(s.media);
    p.name = ppd_size_name(s.media);
    p.sheet = QSizeF(to_points(s.width), to_points(s.length));
    p.imageable = QRectF(QPointF(to_points(s.left), to_points(s.top)),
                         QPointF(to_points(s.width - s.right), to_points(s.length - s.bottom)));
    return p;
}

// The device as the destination's IPP attributes describe it.
DeviceInfo describe_by_ipp(http_t *http, cups_dest_t *dest, cups_dinfo_t *dinfo) {
    DeviceInfo info;
    info.ipp = true;
    const unsigned flags = CUPS_MEDIA_FLAGS_DEFAULT;
    const int media_count = cupsGetDestMediaCount(http, dest, dinfo, flags);
    for (int i = 0; i < media_count; ++i) {
        cups_size_t s;
        if (cupsGetDestMediaByIndex(http, dest, dinfo, i, flags, &s)) {
            const PaperSize p = paper_of_media(s);
            // Borderless variants repeat a name; the first one counts.
            if (!info.size(p.name)) info.sizes << p;
        }
    }
    // The printer's own media-default; the library's default media call
    // answers with the first size it knows when the queue names none.
    if (ipp_attribute_t *a = cupsFindDestDefault(http, dest, dinfo, "media"))
        if (const char *m = ippGetString(a, 0, nullptr)) info.default_size = ppd_size_name(m);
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
std::optional<QByteArray> ipp_printer_uri(cups_dest_t *dest) {
    const char *uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    if (!uri) return std::nullopt;
    const QByteArray u(uri);
    if (!u.startsWith("ipp://") && !u.startsWith("ipps://")) return std::nullopt;
    return u;
}

// The device as the IPP printer at uri describes it; nothing when the URI
// cannot be taken apart. An ipps printer is reached only encrypted.
std::optional<DeviceInfo> describe_by_ipp_printer(const QByteArray &uri, cups_dest_t *dest,
                                                  const ProgressPtr &progress) {
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.constData(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return std::nullopt;
    const http_encryption_t encryption =
        std::strcmp(scheme, "ipps") == 0 ? HTTP_ENCRYPTION_ALWAYS : cupsEncryption();
    Connection device(host, port, encryption, progress);
    if (!device) device.throw_failure();
    OwnedDestination at_device;
    cupsCopyDest(dest, 0, &at_device.dest);
    at_device.dest->num_options = cupsAddOption("printer-uri-supported", uri.constData(),
                                                at_device.dest->num_options, &at_device.dest->options);
    device.ask([&](http_t *http) { at_device.info = cupsCopyDestInfo(http, at_device.dest); });
    if (!at_device.info) device.throw_failure();
    return device.ask([&](http_t *http) { return describe_by_ipp(http, at_device.dest, at_device.info); });
}

std::optional<DeviceInfo> describe_queue(const QByteArray &name, const ProgressPtr &progress) {
    const auto scheduler = connect_scheduler(progress);
    if (!*scheduler) {
        if (scheduler->timed_out()) scheduler->throw_failure();
        return std::nullopt;
    }
    char file[1024] = "";
    time_t modtime = 0;
    http_status_t fetched = HTTP_STATUS_ERROR;
    try {
        fetched = scheduler->ask(
            [&](http_t *http) { return cupsGetPPD3(http, name.constData(), &modtime, file, sizeof file); });
    } catch (const Calls::GivenUp &) {
        // The library names the file it wrote to.
        if (*file) ::unlink(file);
        throw;
    }
    if (fetched == HTTP_STATUS_OK) return describe_by_ppd(file);
    if (scheduler->failed_on_connection()) scheduler->throw_failure();

    // No PPD: the destination's IPP attributes.
    OwnedDestination queue;
    queue.dest = copy_destination(*scheduler, name.constData());
    if (!queue.dest) return std::nullopt;
    if (const auto uri = ipp_printer_uri(queue.dest))
        if (auto info = describe_by_ipp_printer(*uri, queue.dest, progress)) return info;
    scheduler->ask([&](http_t *http) { queue.info = cupsCopyDestInfo(http, queue.dest); });
    if (!queue.info) scheduler->throw_failure();
    return scheduler->ask([&](http_t *http) { return describe_by_ipp(http, queue.dest, queue.info); });
}

}  // namespace

QStringList queues() {
    const auto out = std::make_shared<QStringList>();
    run_scheduler_call([out](const ProgressPtr &progress) {
        const Destinations all(progress);
        for (int i = 0; i < all.count; ++i)
            if (!all.list[i].instance) *out << QString::fromUtf8(all.list[i].name);
    });
    return *out;
}

QString default_queue() {
    const auto out = std::make_shared<QString>();
    run_scheduler_call([out](const ProgressPtr &progress) {
        const Destinations all(progress);
        for (int i = 0; i < all.count; ++i)
            if (all.list[i].is_default && !all.list[i].instance) {
                *out = QString::fromUtf8(all.list[i].name);
                return;
            }
    });
    return *out;
}

std::optional<DeviceInfo> device_info(const QString &queue) {
    const auto out = std::make_shared<std::optional<DeviceInfo>>();
    run_scheduler_call([out, name = queue.toUtf8()](const ProgressPtr &progress) {
        *out = describe_queue(name, progress);
    });
    return *out;
}

}  // namespace Spooler
