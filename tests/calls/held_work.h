#pragma once

#include "platform/calls/call_thread.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

// Latches for the call thread's tests: every wait has a limit, so that a
// failing test still ends.
namespace held_work {

using Clock = Calls::CallThread::Clock;
using namespace std::chrono_literals;

// A flag one thread sets and another waits for, a minute at most.
class Latch {
public:
    void set() {
        std::lock_guard lock(m_);
        set_ = true;
        cv_.notify_all();
    }
    bool wait() { return wait_for(60s); }
    bool wait_for(std::chrono::milliseconds d) {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, d, [this] { return set_; });
    }
    bool is_set() {
        std::lock_guard lock(m_);
        return set_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool set_ = false;
};

// Work that stays inside until let go; a minute at most.
class Held {
public:
    void hold() {
        entered_.set();
        let_go_.wait();
        left_.set();
    }
    bool wait_inside() { return entered_.wait(); }
    bool inside() { return entered_.is_set() && !left_.is_set(); }
    void let_go() { let_go_.set(); }
    bool wait_left() { return left_.wait(); }

private:
    Latch entered_, let_go_, left_;
};

inline bool raises_given_up(Calls::CallThread &calls, const std::function<void()> &work, int limit_ms,
                            const std::function<void()> &on_give_up = {}) {
    try {
        calls.run(work, limit_ms, on_give_up);
    } catch (const Calls::GivenUp &) {
        return true;
    }
    return false;
}

// A give-up call that keeps the window working for a while, as a question
// to the user does, then lets the work go on (when given) and notes when it
// returned.
struct SlowGiveUp {
    std::chrono::milliseconds lasts;
    std::function<void()> at_the_end;
    std::atomic<Clock::time_point> returned{};
    void operator()() {
        if (lasts > 0ms) {
            QEventLoop loop;
            QTimer::singleShot(lasts, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (at_the_end) at_the_end();
        returned = Clock::now();
    }
};

// Milliseconds, whole ones cut off: a bound on them holds for the time.
inline long long ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// A give-up decision at a limit from the start that notes when it was
// made: the give-up call's time counts from no earlier.
struct GiveUpAt {
    std::chrono::milliseconds limit;
    std::function<bool()> also = {};
    std::atomic<Clock::time_point> decided{};
    bool operator()(Clock::time_point started) {
        const auto now = Clock::now();
        if (now - started < limit || (also && !also())) return false;
        decided = now;
        return true;
    }
};

// Keeps the window working until done says so, a minute at most: a give-up
// call that holds its question open.
inline void process_events_until(const std::function<bool()> &done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(60s, &loop, &QEventLoop::quit);
    loop.exec();
}

// Where work stays until let go: in code of its own or inside a call that
// leaves the program, also one made within another; `then` runs right after,
// where the work goes on.
enum class Where {
    own_code,
    in_a_call,
    in_an_inner_call,
    own_code_after_a_call,
    in_a_call_after_an_inner_one,
    in_a_call_that_fails,  // the office's call ends with an error of its own once let go
};

inline bool inside_a_call(Where where) {
    return where == Where::in_a_call || where == Where::in_an_inner_call || where == Where::in_a_call_after_an_inner_one ||
           where == Where::in_a_call_that_fails;
}

inline const char *name(Where where) {
    switch (where) {
    case Where::own_code: return "in code of its own";
    case Where::in_a_call: return "in a call that left the program";
    case Where::in_an_inner_call: return "in a call made within another one";
    case Where::own_code_after_a_call: return "in code of its own after a call that left the program";
    case Where::in_a_call_after_an_inner_one: return "in a call after one made within it returned";
    case Where::in_a_call_that_fails: return "in a call that left the program and fails";
    }
    return "";
}

inline void hold_at(Where where, Held &held, const std::function<void()> &then = [] {}) {
    using Calls::CallThread;
    switch (where) {
    case Where::own_code:
        held.hold();
        then();
        return;
    case Where::in_a_call:
        CallThread::outside([&] { held.hold(); });
        then();
        return;
    case Where::in_an_inner_call:
        CallThread::outside([&] {
            CallThread::outside([&] { held.hold(); });
            then();
        });
        return;
    case Where::own_code_after_a_call:
        CallThread::outside([] {});
        held.hold();
        then();
        return;
    case Where::in_a_call_after_an_inner_one:
        CallThread::outside([&] {
            CallThread::outside([] {});
            held.hold();
            then();
        });
        return;
    case Where::in_a_call_that_fails:
        CallThread::outside([&] {
            held.hold();
            throw std::runtime_error("the office's call failed");
        });
        then();
        return;
    }
}

}  // namespace held_work
