#include "platform/print/spooler.h"

#include "platform/print/spooler_caps.h"
#include "platform/print/spooler_connection.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

// Print jobs at the scheduler: Create-Job with the mode's options, the
// pages drawn as PDF and sent with Send-Document, and the cancel.
namespace Spooler {

namespace {

// A job that cannot be finished is cancelled, with a short time of its own:
// the scheduler may be the reason.
constexpr std::chrono::milliseconds cleanup_time{2000};

// A request to the queue (and the job, when given) as this user; the
// target comes first, as the protocol asks.
Ipp queue_request(ipp_op_t op, const QByteArray &queue, int job = 0) {
    Ipp request = request_in_german(op);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    if (job > 0) ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// The job's options as the library lists them; freed with the list.
struct JobOptions {
    int count = 0;
    cups_option_t *list = nullptr;
    ~JobOptions() { cupsFreeOptions(count, list); }
    void add(const char *name, const QByteArray &value) {
        count = cupsAddOption(name, value.constData(), count, &list);
    }
};

// Create-Job with the options; the job's id, 0 when it was refused. (The
// library's own call looks the queue up by name first.)
int create_job(const Connection &scheduler, const QByteArray &queue, const QByteArray &title,
               const JobOptions &options) {
    Ipp request = queue_request(IPP_OP_CREATE_JOB, queue);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cupsEncodeOptions2(request.get(), options.count, options.list, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request.get(), options.count, options.list, IPP_TAG_JOB);
    // The library frees the request it is given.
    const Ipp response = scheduler.ask([&](http_t *http) { return Ipp(cupsDoRequest(http, request.release(), "/")); });
    int id = 0;
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
        if (ipp_attribute_t *a = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER)) id = ippGetInteger(a, 0);
    return id;
}

// The job at the scheduler: used by the call thread only, and kept by a
// call until it ends, also when its caller gave up on it.
struct JobAtScheduler {
    QByteArray queue;
    QByteArray title;
    int id = 0;
    // The connection Create-Job went on; Send-Document follows on it.
    std::unique_ptr<Connection> connection;

    // A queue without a PPD takes the same request; its options are IPP
    // attributes already.
    void create(const JobOptions &options, const ProgressPtr &progress) {
        connection = connect_scheduler(progress);
        if (!*connection) connection->throw_failure();
        id = create_job(*connection, queue, title, options);
        if (id <= 0) connection->throw_failure();
    }

    // Send-Document in pieces: each piece the system takes is progress, so
    // a slow transfer that keeps moving is never cut.
    void send(const QByteArray &pdf, const ProgressPtr &progress) {
        connection->wait_by(progress);
        Ipp request = queue_request(IPP_OP_SEND_DOCUMENT, queue, id);
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.constData());
        ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     CUPS_FORMAT_PDF);
        ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
        // The length of the whole message: the request and the document.
        http_status_t status = connection->ask([&](http_t *http) {
            return cupsSendRequest(http, request.get(), "/", ippLength(request.get()) + size_t(pdf.size()));
        });
        request.reset();
        constexpr qsizetype piece = 16384;
        for (qsizetype done = 0; status == HTTP_STATUS_CONTINUE && done < pdf.size();) {
            const qsizetype length = std::min(piece, pdf.size() - done);
            status = connection->ask(
                [&](http_t *http) { return cupsWriteRequestData(http, pdf.constData() + done, size_t(length)); });
            done += length;
            if (status == HTTP_STATUS_CONTINUE) progress->moved();
        }
        Ipp response;
        if (status == HTTP_STATUS_CONTINUE)
            response = connection->ask([](http_t *http) { return Ipp(cupsGetResponse(http, "/")); });
        const bool answered = response != nullptr;
        const bool ok = answered && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
        if (ok) return;
        try {
            // No answer at all is a connection that ended, whatever the
            // library noted as the last error.
            if (!answered && !connection->timed_out() && !connection->failed_on_connection())
                throw Error(Error::connection, 0, {});
            connection->throw_failure();
        } catch (const Error &) {
            cancel_quietly(progress);
            throw;
        }
    }

    // On a new connection: the job's own may be stuck.
    void cancel(const ProgressPtr &progress) {
        const auto scheduler = connect_scheduler(progress);
        if (!*scheduler) scheduler->throw_failure();
        if (scheduler->ask([&](http_t *http) { return cupsCancelJob2(http, queue.constData(), id, 0); }) >
            IPP_STATUS_OK_CONFLICTING)
            scheduler->throw_failure();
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

}  // namespace

struct Job::Impl {
    std::shared_ptr<JobAtScheduler> at_scheduler = std::make_shared<JobAtScheduler>();
    // Created and neither ended nor aborted: the destructor cancels it.
    bool unfinished = false;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
};

Job::Job(const QString &queue, const QString &title, const DeviceInfo &info,
         const DeviceMode &mode)
    : d(std::make_unique<Impl>()) {
    d->at_scheduler->queue = queue.toUtf8();
    d->at_scheduler->title = title.toUtf8();

    const PaperSize paper = paper_of(info, mode);
    const auto options = std::make_shared<JobOptions>();
    options->add("copies", QByteArray::number(std::max<int>(1, mode.copies)));
    const bool has_slot = mode.default_source >= 1 && mode.default_source <= info.input_slots.size();
    if (!info.ipp) {
        options->add("media", paper.name.toUtf8());
        if (has_slot) options->add("InputSlot", info.input_slots[mode.default_source - 1].toUtf8());
    } else {
        QByteArray media = paper.pwg.toUtf8();
        if (media.isEmpty())
            if (const pwg_media_t *pwg = pwgMediaForPPD(paper.name.toUtf8().constData())) media = pwg->pwg;
        if (!media.isEmpty()) options->add("media", media);
        if (has_slot) options->add("media-source", info.input_slots[mode.default_source - 1].toUtf8());
    }
    run_scheduler_call([at_scheduler = d->at_scheduler, options](const ProgressPtr &progress) {
        at_scheduler->create(*options, progress);
    });
    d->unfinished = true;

    d->buffer.open(QIODevice::WriteOnly);
    d->writer = std::make_unique<QPdfWriter>(&d->buffer);
    d->writer->setTitle(title);
    d->writer->setCreator(QStringLiteral("Quarvel"));
    d->writer->setResolution(info.xdpi);
    const bool landscape = is_landscape(mode);
    d->writer->setPageLayout(QPageLayout(QPageSize(paper.sheet, QPageSize::Point, paper.name),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         margins_of(paper, landscape), QPageLayout::Point));
}

Job::~Job() {
    if (!d->unfinished) return;
    try {
        run_scheduler_call([at_scheduler = d->at_scheduler](const ProgressPtr &progress) {
            at_scheduler->cancel_quietly(progress);
        }, cleanup_time);
    } catch (const std::exception &e) {
        qWarning("Druckauftrag %d nicht abgebrochen: %s", d->at_scheduler->id, e.what());
    }
}

int Job::id() const { return d->at_scheduler->id; }

QPdfWriter &Job::writer() { return *d->writer; }

void Job::new_page() { d->writer->newPage(); }

void Job::end() {
    if (!d->unfinished) return;
    // The painter on the writer has ended: the buffer holds the whole PDF.
    d->writer.reset();
    d->unfinished = false;
    run_scheduler_call([at_scheduler = d->at_scheduler, pdf = d->buffer.data()](const ProgressPtr &progress) {
        at_scheduler->send(pdf, progress);
    });
}

void Job::abort() {
    if (!d->unfinished) return;
    d->writer.reset();
    d->unfinished = false;
    run_scheduler_call([at_scheduler = d->at_scheduler](const ProgressPtr &progress) {
        at_scheduler->cancel(progress);
    });
}

}  // namespace Spooler
