#include "platform/calls/call_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using Calls::CallThread;
using namespace std::chrono_literals;

namespace {

// A flag one thread sets and another waits for, a minute at most.
class Latch {
public:
    void set() {
        std::lock_guard lock(m_);
        set_ = true;
        cv_.notify_all();
    }
    bool wait() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, 60s, [this] { return set_; });
    }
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

// Work that stays inside until let go; a minute at most, so that a failing
// test still ends.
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

}  // namespace

// Two callers of one thread: the first one's work gets stuck, the second
// one's waits behind it. Only the stuck work is given up on; the other is
// done on a fresh thread, although it waited in the queue far longer than
// its own limit, which counts from when it starts.
TEST(CallThread, a_stuck_callers_work_is_abandoned_and_the_other_callers_work_is_done) {
    CallThread calls;
    Held held;
    std::thread::id stuck_on;
    std::atomic<bool> told{false};
    auto first = std::async(std::launch::async, [&] {
        try {
            calls.run([&] {
                stuck_on = std::this_thread::get_id();
                held.hold();
            }, 300, [&] { told = true; });
            return false;
        } catch (const Calls::GivenUp &) {
            return true;
        }
    });
    ASSERT_TRUE(held.wait_inside());

    const auto queued = CallThread::Clock::now();
    std::thread::id done_on;
    auto second = std::async(std::launch::async, [&] {
        calls.run([&] { done_on = std::this_thread::get_id(); }, 100, {});
        return CallThread::Clock::now();
    });

    ASSERT_EQ(first.wait_for(60s), std::future_status::ready);
    EXPECT_TRUE(first.get()) << "the stuck work was not given up on";
    EXPECT_TRUE(told);
    ASSERT_EQ(second.wait_for(60s), std::future_status::ready);
    const auto finished = second.get();
    EXPECT_GT(finished - queued, 100ms) << "the second work did not wait behind the stuck one";
    EXPECT_NE(done_on, std::thread::id());
    EXPECT_NE(done_on, stuck_on);
    // The abandoned work is still inside, on its own thread.
    EXPECT_TRUE(held.inside());

    // Later work goes to the fresh thread too; the abandoned one, let go,
    // ends by itself.
    std::thread::id later_on;
    calls.run([&] { later_on = std::this_thread::get_id(); }, 10000, {});
    EXPECT_EQ(later_on, done_on);
    held.let_go();
    EXPECT_TRUE(held.wait_left());
}

// Work that ends in time keeps its thread; its exception reaches the caller;
// work of the thread itself runs at once.
TEST(CallThread, work_in_time_keeps_the_thread_and_passes_its_exception) {
    CallThread calls;
    std::thread::id first, second, inner;
    calls.run([&] { first = std::this_thread::get_id(); }, 10000, {});
    EXPECT_THROW(calls.run([] { throw std::runtime_error("kaputt"); }, 10000, {}), std::runtime_error);
    calls.run([&] {
        second = std::this_thread::get_id();
        calls.run([&] { inner = std::this_thread::get_id(); }, 10000, {});
    }, 10000, {});
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(first, second);
    EXPECT_EQ(inner, second);
}

namespace {

// What given-up work did once it came back.
struct LateWork {
    std::atomic<bool> went_on{false}, outside_ran{false}, outside_raised{false}, nested_ran{false},
        nested_raised{false};
    std::atomic<bool> current{true}, given_up{false};
    Latch ended;
};

bool raises_given_up(CallThread &calls, const std::function<void()> &work, int limit_ms,
                     const std::function<void()> &on_give_up = {}) {
    try {
        calls.run(work, limit_ms, on_give_up);
    } catch (const Calls::GivenUp &) {
        return true;
    }
    return false;
}

}  // namespace

// Work given up on that comes back late, whether it was stuck in a call
// that left the program or in code of its own, goes no further: it learns
// it was given up, the call thread is another one now, and a call it makes
// raises at once instead of running beside the work of the thread that
// took its place (held there meanwhile).
TEST(CallThread, work_given_up_that_comes_back_runs_no_further_call) {
    for (const bool in_a_call : {true, false}) {
        SCOPED_TRACE(in_a_call ? "stuck in a call that left the program" : "stuck in code of its own");
        CallThread calls;
        Held stuck, next;
        LateWork late;
        auto first = std::async(std::launch::async, [&] {
            return raises_given_up(calls, [&] {
                try {
                    if (in_a_call)
                        CallThread::outside([&] { stuck.hold(); });
                    else
                        stuck.hold();
                    late.went_on = true;
                    CallThread::outside([&] { late.outside_ran = true; });
                } catch (const Calls::GivenUp &) {
                    late.outside_raised = true;
                }
                late.current = calls.is_current();
                late.given_up = CallThread::given_up();
                try {
                    calls.run([&] { late.nested_ran = true; }, 10000, {});
                } catch (const Calls::GivenUp &) {
                    late.nested_raised = true;
                }
                late.ended.set();
            }, 300);
        });
        ASSERT_EQ(first.wait_for(60s), std::future_status::ready);
        EXPECT_TRUE(first.get()) << "the stuck work was not given up on";

        auto second = std::async(std::launch::async, [&] { calls.run([&] { next.hold(); }, 60000, {}); });
        ASSERT_TRUE(next.wait_inside());
        stuck.let_go();
        ASSERT_TRUE(late.ended.wait()) << "the given-up work waited behind the live work";
        EXPECT_TRUE(next.inside());
        EXPECT_EQ(late.went_on, !in_a_call) << "work went on after the call it was stuck in";
        EXPECT_FALSE(late.outside_ran) << "a call left the program from given-up work";
        EXPECT_TRUE(late.outside_raised);
        EXPECT_FALSE(late.current);
        EXPECT_TRUE(late.given_up);
        EXPECT_FALSE(late.nested_ran);
        EXPECT_TRUE(late.nested_raised);

        next.let_go();
        ASSERT_EQ(second.wait_for(60s), std::future_status::ready);
        second.get();
        bool later_ran = false;
        calls.run([&] { later_ran = calls.is_current() && !CallThread::given_up(); }, 10000, {});
        EXPECT_TRUE(later_ran);
    }
}

// A call made from an event while the window thread waits for stuck work
// queues behind that work; its wait, the only loop that still runs, gives
// up on the stuck work when that is due, so that the call is done on a
// fresh thread and the outer wait ends with GivenUp, both long before the
// stuck work is let go (after a minute, so that a failing test ends). The
// outer limit falls due only once the event's call waits, however late the
// event comes.
TEST(CallThread, a_call_from_an_event_behind_stuck_work_ends_both_waits) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CallThread calls;
    Held stuck;
    std::atomic<bool> inner_ran{false}, inner_given_up{false}, inner_returned{false};
    std::atomic<bool> stuck_inside_then{false}, inner_calling{false};
    QTimer::singleShot(50, [&] {
        inner_calling = true;
        try {
            calls.run([&] { inner_ran = true; }, 200, {});
        } catch (const Calls::GivenUp &) {
            inner_given_up = true;
        }
        stuck_inside_then = stuck.inside();
        inner_returned = true;
    });
    bool outer_given_up = false;
    try {
        calls.run([&] { CallThread::outside([&] { stuck.hold(); }); },
                  [&](CallThread::Clock::time_point started) {
                      return inner_calling && CallThread::Clock::now() - started >= 300ms;
                  },
                  {});
    } catch (const Calls::GivenUp &) {
        outer_given_up = true;
    }
    EXPECT_TRUE(outer_given_up);
    EXPECT_TRUE(inner_returned);
    EXPECT_TRUE(inner_ran);
    EXPECT_FALSE(inner_given_up);
    EXPECT_TRUE(stuck_inside_then) << "the event's call waited until the stuck work was let go";
    EXPECT_TRUE(stuck.inside());
    stuck.let_go();
    EXPECT_TRUE(stuck.wait_left());
}

// Work that ends while an event handled during the wait runs past the
// limit has finished: its result counts, nothing is given up, and the
// give-up call is not made.
TEST(CallThread, work_that_ends_during_a_long_event_is_not_given_up) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CallThread calls;
    constexpr auto limit = 300ms;
    Latch in_handler, work_ended;
    std::atomic<CallThread::Clock::time_point> started{};
    std::atomic<bool> told{false}, handled{false};
    QTimer::singleShot(0, [&] {
        // A handler that outlasts the limit, as a nested dialog would.
        in_handler.set();
        work_ended.wait();
        std::this_thread::sleep_until(started.load() + limit + 200ms);
        handled = true;
    });
    int result = 0;
    const bool given_up = raises_given_up(calls, [&] {
        started = CallThread::Clock::now();
        in_handler.wait();
        result = 42;
        work_ended.set();
    }, int(limit.count()), [&] { told = true; });
    EXPECT_TRUE(handled) << "the event did not run during the wait";
    EXPECT_FALSE(given_up);
    EXPECT_FALSE(told);
    EXPECT_EQ(result, 42);
    // The same with a give-up call and an exception of the work's own.
    Latch in_second_handler, failed;
    QTimer::singleShot(0, [&] {
        in_second_handler.set();
        failed.wait();
        std::this_thread::sleep_until(started.load() + limit + 200ms);
    });
    try {
        calls.run([&] {
            started = CallThread::Clock::now();
            in_second_handler.wait();
            failed.set();
            throw std::runtime_error("eigener Fehler");
        }, int(limit.count()), [&] { told = true; });
        ADD_FAILURE() << "the work's exception did not arrive";
    } catch (const Calls::GivenUp &) {
        ADD_FAILURE() << "finished work was given up on";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "eigener Fehler");
    }
    EXPECT_FALSE(told);
}

namespace {

// A give-up call that keeps the window working for a while, as a question
// to the user does, then lets the work go on (when given) and notes when it
// returned.
struct SlowGiveUp {
    std::chrono::milliseconds lasts;
    std::function<void()> at_the_end;
    std::atomic<CallThread::Clock::time_point> returned{};
    void operator()() {
        if (lasts > 0ms) {
            QEventLoop loop;
            QTimer::singleShot(lasts, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (at_the_end) at_the_end();
        returned = CallThread::Clock::now();
    }
};

}  // namespace

// Work held in code of its own past its limit is left its grace counted
// from when the give-up call returned, however long that call took: the
// caller's next call starts no earlier. Only then is the work left to
// itself, and the next call runs on a fresh thread.
TEST(CallThread, work_in_its_own_code_keeps_the_grace_after_the_give_up_call) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    const struct {
        const char *name;
        std::chrono::milliseconds give_up_call;
    } cases[] = {{"give-up call returns at once", 0ms}, {"give-up call outlasts the grace", CallThread::grace + 1s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CallThread calls;
        Held stuck;
        SlowGiveUp give_up{c.give_up_call, {}};
        EXPECT_TRUE(raises_given_up(calls, [&] { stuck.hold(); }, 200, std::ref(give_up)));
        CallThread::Clock::time_point next_started;
        calls.run([&] { next_started = CallThread::Clock::now(); }, 10000, {});
        EXPECT_GE(next_started, give_up.returned.load() + CallThread::grace)
            << "the next call ran beside the given-up work's own code";
        EXPECT_TRUE(stuck.inside());
        stuck.let_go();
        EXPECT_TRUE(stuck.wait_left());
    }
}

// A give-up call that takes seconds (a question to the user) while the work
// is stuck in a call that left the program; the call fails once the
// question is answered and the work cleans up in code of its own. The
// clean-up ends before the caller's next call starts, and its failure
// reaches the caller as GivenUp.
TEST(CallThread, a_slow_give_up_call_leaves_the_work_its_clean_up) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CallThread calls;
    Held stuck;
    Latch next_started;
    std::atomic<bool> cleaned_up{false}, next_during_clean_up{false}, next_after_clean_up{false};
    SlowGiveUp give_up{CallThread::grace + 1s, [&] { stuck.let_go(); }};
    EXPECT_TRUE(raises_given_up(calls, [&] {
        try {
            CallThread::outside([&] {
                stuck.hold();
                throw std::runtime_error("Verbindung getrennt");
            });
        } catch (const std::runtime_error &) {
            // A clean-up that takes a while and would see the next call.
            next_during_clean_up = next_started.wait_for(300ms);
            cleaned_up = true;
            throw;
        }
    }, 200, std::ref(give_up)));
    calls.run([&] {
        next_started.set();
        next_after_clean_up = cleaned_up.load();
    }, 10000, {});
    EXPECT_TRUE(next_after_clean_up) << "the next call ran beside the clean-up";
    EXPECT_FALSE(next_during_clean_up);
}

// A call made from an event during the give-up call (while the question is
// open) queues behind the stuck work, which the question holds up. Inside a
// call that left the program the work makes way for it before the grace is
// over; in code of its own it is left alone, and the event's call raises
// GivenUp without running. Either way both waits end, and nothing runs
// beside the stuck work's own code.
TEST(CallThread, a_call_from_an_event_during_the_give_up_call_ends_and_runs_only_beside_a_call_outside) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    for (const bool in_a_call : {true, false}) {
        SCOPED_TRACE(in_a_call ? "stuck in a call that left the program" : "stuck in code of its own");
        CallThread calls;
        Held stuck;
        std::atomic<bool> inner_ran{false}, inner_given_up{false}, inner_returned{false}, stuck_then{false};
        const auto give_up = [&] {
            QTimer::singleShot(0, [&] {
                try {
                    calls.run([&] { inner_ran = true; }, 200, {});
                } catch (const Calls::GivenUp &) {
                    inner_given_up = true;
                }
                stuck_then = stuck.inside();
                inner_returned = true;
            });
            // The question stays open until the event's call has ended.
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (inner_returned) loop.quit();
            });
            poll.start(10);
            QTimer::singleShot(60s, &loop, &QEventLoop::quit);
            loop.exec();
        };
        EXPECT_TRUE(raises_given_up(calls, [&] {
            if (in_a_call)
                CallThread::outside([&] { stuck.hold(); });
            else
                stuck.hold();
        }, 200, give_up));
        EXPECT_TRUE(inner_returned) << "the give-up call waited for ever";
        EXPECT_TRUE(stuck_then);
        EXPECT_EQ(inner_ran, in_a_call);
        EXPECT_EQ(inner_given_up, !in_a_call);
        stuck.let_go();
        EXPECT_TRUE(stuck.wait_left());
    }
}
