#include "platform/print/spooler_connection.h"

#include <cerrno>
#include <cstring>
#include <linux/sockios.h>
#include <sys/ioctl.h>

// The transport of every scheduler call: the errors it ends in, the time
// limit, the connections that watch their own progress, and the call thread.
namespace Spooler {

namespace {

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

std::atomic<int> time_limit_ms{30000};

// A wait without progress is looked at once a slice.
constexpr double wait_slice_s = 0.2;
// The waiting side ends a call that has not ended itself this long after
// its limit (a wait outside the requests: a name lookup).
constexpr std::chrono::milliseconds backstop{2000};

// CUPS_SERVER may change between calls (tests point it elsewhere); libcups
// keeps the first server it saw unless told again.
void follow_cups_server_variable() { cupsSetServer(nullptr); }

// The scheduler's reason for the last refusal; nothing when the last
// request did not end in one (the text would be stale or "successful-ok").
QString refusal_text() {
    if (cupsLastError() <= IPP_STATUS_OK_CONFLICTING) return {};
    return QString::fromUtf8(cupsLastErrorString());
}

}  // namespace

void set_time_limit(int msec) { time_limit_ms = std::max(1, msec); }
int time_limit() { return time_limit_ms; }

void run_scheduler_call(std::function<void(const ProgressPtr &)> work, std::optional<Clock::duration> limit) {
    const auto progress =
        std::make_shared<Progress>(limit.value_or(std::chrono::milliseconds(time_limit_ms.load())));
    try {
        // The scheduler's requests, one at a time, apart from the office's calls.
        Calls::scheduler_calls().run([work, progress] {
            progress->moved();
            work(progress);
        }, [progress](Clock::time_point started) {
            return Clock::now() - std::max(started, progress->last_moved()) >= progress->limit() + backstop;
        }, [progress] { progress->stop_waits(); });
    } catch (const Calls::GivenUp &) {
        throw Error(Error::timeout, 0, {});
    }
}

Connection::Connection(const char *host, int port, http_encryption_t encryption, ProgressPtr progress)
    : progress_(std::move(progress)) {
    try {
        // A name lookup may outlast the call: a call given up on meanwhile
        // asks the scheduler nothing more.
        Calls::CallThread::outside([&] {
            http_ = httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1,
                                 std::max(1, progress_->limit_msec()), nullptr);
        });
    } catch (const Calls::GivenUp &) {
        if (http_) httpClose(http_);
        throw;
    }
    if (!http_) return;
    httpSetTimeout(http_, wait_slice_s, keep_waiting, this);
    mark_progress_if_moved();
}

Connection::~Connection() {
    if (http_) httpClose(http_);
}

void Connection::wait_by(ProgressPtr progress) {
    progress_ = std::move(progress);
    mark_progress_if_moved();
}

void Connection::throw_failure() const {
    if (timed_out()) throw Error(Error::timeout, 0, {});
    // The library closes what it tried before it returns: errno then
    // no longer tells why.
    if (!http_) throw Error(Error::unreachable, 0, {});
    // After the scheduler closed the connection the library writes on
    // to the descriptor it closed itself: that EBADF is not the cause.
    if (const int e = httpError(http_)) throw Error(Error::connection, e == EBADF ? 0 : e, {});
    throw Error(Error::refused, 0, refusal_text());
}

// Marks progress when the scheduler moved anything since the last look.
void Connection::mark_progress_if_moved() {
    TransferState now{httpGetActivity(http_), httpGetState(http_), httpGetRemaining(http_), httpGetReady(http_),
                      std::nullopt, httpGetFd(http_)};
    int unsent = 0;
    if (now.fd >= 0 && ::ioctl(now.fd, SIOCOUTQ, &unsent) == 0) now.unsent = unsent;
    // Bytes of our own queued are no progress of the scheduler's: a
    // request written to one that does not read it waits no longer.
    const bool queued = now.fd == last_state_.fd && now.unsent > last_state_.unsent;
    if (now != last_state_ && !queued) progress_->moved();
    last_state_ = now;
}

// Called when a wait's slice ends without data: wait on while the
// transfer moves.
int Connection::keep_waiting(http_t *, void *connection) {
    auto *self = static_cast<Connection *>(connection);
    self->mark_progress_if_moved();
    return !self->progress_->stalled() && !Calls::CallThread::given_up();
}

std::unique_ptr<Connection> connect_scheduler(const ProgressPtr &progress) {
    follow_cups_server_variable();
    return std::make_unique<Connection>(cupsServer(), ippPort(), cupsEncryption(), progress);
}

// Requests ask for the scheduler's texts in German: its reasons reach the
// user. (The library would ask in the language of the program's locale.)
Ipp request_in_german(ipp_op_t op) {
    Ipp request(ippNewRequest(op));
    if (ipp_attribute_t *lang = ippFindAttribute(request.get(), "attributes-natural-language", IPP_TAG_LANGUAGE))
        ippSetString(request.get(), &lang, 0, "de");
    return request;
}

}  // namespace Spooler
