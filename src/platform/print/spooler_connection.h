#pragma once

#include "platform/print/spooler.h"

#include <atomic>
#include <chrono>
#include <cups/cups.h>
#include <functional>
#include <memory>
#include <optional>

// The way to the scheduler: one connection per call whose waits end after
// the time limit without progress, and the call thread the requests run on
// while the window keeps working.
namespace Spooler {

using Clock = std::chrono::steady_clock;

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

// Runs one call's requests on the scheduler's call thread and waits for
// them as for an office call: the window repaints and handles its events
// meanwhile. Each request ends itself after the limit (the time limit
// unless given) without progress; the work owns what it uses, since a call
// given up on may end later. A call given up on raises Error(timeout).
void away(std::function<void(const ProgressPtr &)> work, std::optional<Clock::duration> limit = {});

// One connection of our own per call: its waits end once the transfer
// has not moved for the limit, and a stuck connection is never reused.
class Connection {
public:
    Connection(const char *host, int port, http_encryption_t encryption, ProgressPtr progress);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    http_t *get() const;
    Progress &progress() const { return *progress_; }
    // A later call on the same connection waits by its own progress.
    void follow(ProgressPtr progress);
    bool timed_out() const { return progress_->stalled(); }
    // Whether the last call failed on the connection rather than being
    // refused by an answer.
    bool broken() const { return !http_ || httpError(http_) != 0; }
    // The failure of the last call, by its cause.
    [[noreturn]] void fail() const;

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

    void look();
    static int on_wait(http_t *, void *connection);

    http_t *http_ = nullptr;
    ProgressPtr progress_;
    Seen seen_;
};

// A connection to the scheduler CUPS_SERVER names now.
std::unique_ptr<Connection> scheduler(const ProgressPtr &progress);

// A request that asks for the scheduler's texts in German.
ipp_t *new_request(ipp_op_t op);

}  // namespace Spooler
