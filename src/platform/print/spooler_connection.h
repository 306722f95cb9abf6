#pragma once

#include "platform/calls/call_thread.h"
#include "platform/print/spooler.h"

#include <atomic>
#include <chrono>
#include <cups/cups.h>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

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
    void moved() { last_moved_ = Clock::now().time_since_epoch().count(); }
    Clock::time_point last_moved() const { return Clock::time_point(Clock::duration(last_moved_.load())); }
    Clock::duration limit() const { return Clock::duration(limit_.load()); }
    bool stalled() const { return waits_stopped_ || Clock::now() - last_moved() >= limit(); }
    // The waiter gave up: every wait ends at its next slice.
    void stop_waits() { waits_stopped_ = true; }
    // From now on with another limit.
    void restart(Clock::duration limit) {
        limit_ = limit.count();
        moved();
    }
    int limit_msec() const {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(limit()).count());
    }

private:
    std::atomic<Clock::rep> last_moved_{0};
    std::atomic<Clock::rep> limit_;
    // Set once the waiter gave up: the call is over however the transfer moves.
    std::atomic<bool> waits_stopped_{false};
};
using ProgressPtr = std::shared_ptr<Progress>;

// Runs one call's requests on the scheduler's call thread and waits for
// them as for an office call: the window repaints and handles its events
// meanwhile. Each request ends itself after the limit (the time limit
// unless given) without progress; the work owns what it uses, since a call
// given up on may end later. A call given up on raises Error(timeout). Its
// requests go through Connection::ask, the call thread's way out of the
// program: the rest of a call given up on never runs beside the next.
void run_scheduler_call(std::function<void(const ProgressPtr &)> work, std::optional<Clock::duration> limit = {});

// A request or an answer of the library's, freed with its holder.
struct IppDelete {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// One connection of our own per call: its waits end once the transfer
// has not moved for the limit, and a stuck connection is never reused.
class Connection {
public:
    Connection(const char *host, int port, http_encryption_t encryption, ProgressPtr progress);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    // Runs f(http), the library's requests on this connection, as a call
    // that leaves the program (Calls::CallThread::outside): a call given up
    // on raises GivenUp before f and after it. What f gets from the library
    // is owned once f returns; a pointer returned would be lost to GivenUp.
    template <class F>
    auto ask(F &&f) const;
    // A later call on the same connection waits by its own progress.
    void wait_by(ProgressPtr progress);
    bool timed_out() const { return progress_->stalled(); }
    // Whether the last call failed on the connection rather than being
    // refused by an answer.
    bool failed_on_connection() const { return !http_ || httpError(http_) != 0; }
    // The failure of the last call, by its cause.
    [[noreturn]] void throw_failure() const;

private:
    // What tells that the transfer moved: bytes read or written (the
    // library's activity, the part of the message left, the bytes read
    // ahead), the message's state, and bytes the system still has to send.
    struct TransferState {
        time_t activity = 0;
        http_state_t state = HTTP_STATE_ERROR;
        size_t remaining = 0, ready = 0;
        // Nothing when the system does not tell.
        std::optional<int> unsent;
        int fd = -1;
        friend bool operator==(const TransferState &, const TransferState &) = default;
    };

    void mark_progress_if_moved();
    static int keep_waiting(http_t *, void *connection);

    http_t *http_ = nullptr;
    ProgressPtr progress_;
    TransferState last_state_;
};

template <class F>
auto Connection::ask(F &&f) const {
    using Result = std::invoke_result_t<F &, http_t *>;
    static_assert(!std::is_pointer_v<Result>, "what the library hands over is owned before the request returns");
    if constexpr (std::is_void_v<Result>) {
        Calls::CallThread::outside([&] { f(http_); });
    } else {
        std::optional<Result> result;
        Calls::CallThread::outside([&] { result.emplace(f(http_)); });
        return std::move(*result);
    }
}

// A connection to the scheduler CUPS_SERVER names now.
std::unique_ptr<Connection> connect_scheduler(const ProgressPtr &progress);

// A request that asks for the scheduler's texts in German.
Ipp request_in_german(ipp_op_t op);

}  // namespace Spooler
