#include "platform/print/spooler_connection.h"

#include "platform/calls/call_thread.h"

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

std::atomic<int> limit_msec{30000};

// A wait without progress is looked at once a slice.
constexpr double slice_s = 0.2;
// The waiting side ends a call that has not ended itself this long after
// its limit (a wait outside the requests: a name lookup).
constexpr std::chrono::milliseconds backstop{2000};

// The scheduler's requests, one at a time, apart from the office's calls.
// Never destroyed, as a call may be under way when the program ends.
Calls::CallThread &scheduler_calls() {
    static Calls::CallThread *thread = new Calls::CallThread;
    return *thread;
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

}  // namespace

void set_time_limit(int msec) { limit_msec = std::max(1, msec); }
int time_limit() { return limit_msec; }

void away(std::function<void(const ProgressPtr &)> work, std::optional<Clock::duration> limit) {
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

Connection::Connection(const char *host, int port, http_encryption_t encryption, ProgressPtr progress)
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

Connection::~Connection() {
    if (http_) httpClose(http_);
}

http_t *Connection::get() const {
    if (Calls::CallThread::given_up()) throw Calls::GivenUp();
    return http_;
}

void Connection::follow(ProgressPtr progress) {
    progress_ = std::move(progress);
    look();
}

void Connection::fail() const {
    if (timed_out()) throw Error(Error::timeout, 0, {});
    // The library closes what it tried before it returns: errno then
    // no longer tells why.
    if (!http_) throw Error(Error::unreachable, 0, {});
    // After the scheduler closed the connection the library writes on
    // to the descriptor it closed itself: that EBADF is not the cause.
    if (const int e = httpError(http_)) throw Error(Error::connection, e == EBADF ? 0 : e, {});
    throw Error(Error::refused, 0, last_error());
}

// Marks progress when the scheduler moved anything since the last look.
void Connection::look() {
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
int Connection::on_wait(http_t *, void *connection) {
    auto *c = static_cast<Connection *>(connection);
    c->look();
    return !c->progress_->stalled() && !Calls::CallThread::given_up();
}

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

}  // namespace Spooler
