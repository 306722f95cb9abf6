#include "calls/held_work.h"
#include "common/no_hang.h"
#include "platform/calls/call_thread.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

using Calls::CallThread;
using namespace std::chrono_literals;

using namespace held_work;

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
// work of the thread itself runs at once, work for another call thread on
// that one. Off the call threads a call that leaves the program just runs.
TEST(CallThread, work_in_time_keeps_the_thread_and_passes_its_exception) {
    CallThread calls, other;
    std::thread::id first, second, inner, on_other;
    bool current_in_work = false, other_current_in_work = true;
    calls.run([&] {
        first = std::this_thread::get_id();
        current_in_work = calls.is_current();
        other_current_in_work = other.is_current();
    }, 10000, {});
    EXPECT_THROW(calls.run([] { throw std::runtime_error("kaputt"); }, 10000, {}), std::runtime_error);
    calls.run([&] {
        second = std::this_thread::get_id();
        calls.run([&] { inner = std::this_thread::get_id(); }, 10000, {});
        other.run([&] { on_other = std::this_thread::get_id(); }, 10000, {});
    }, 10000, {});
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(first, second);
    EXPECT_EQ(inner, second);
    EXPECT_NE(on_other, std::thread::id());
    EXPECT_NE(on_other, second) << "another call thread's work ran on this one";
    EXPECT_TRUE(current_in_work);
    EXPECT_FALSE(other_current_in_work);
    EXPECT_FALSE(calls.is_current());

    std::thread::id outside_on;
    CallThread::outside([&] { outside_on = std::this_thread::get_id(); });
    EXPECT_EQ(outside_on, std::this_thread::get_id());
}

// A limit of 0 is none: work that takes a while is waited for to its end,
// and the give-up call is not made.
TEST(CallThread, a_limit_of_zero_never_gives_up) {
    CallThread calls;
    Latch told;
    bool ended = false;
    EXPECT_FALSE(raises_given_up(calls, [&] {
        told.wait_for(1s);
        ended = true;
    }, 0, [&] { told.set(); }));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(told.is_set()) << "work without a limit was given up on";
}

// Calls are done first come, first served: a call made from an event while
// the window waits for its own call, both queued behind held work, is done
// second. Its give-up decision is asked only once its work has started, and
// given the time it started.
TEST(CallThread, calls_are_done_in_the_order_made_and_their_waits_count_from_the_start_of_their_work) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CallThread calls;
    Held first;
    auto held = std::async(std::launch::async, [&] { calls.run([&] { first.hold(); }, 60000, {}); });
    ASSERT_TRUE(first.wait_inside());

    std::string order;  // written on the call thread, read once the calls are done
    std::atomic<Clock::time_point> let_go_at{}, started_given{};
    std::atomic<bool> began{false}, asked_before_it_began{false};
    Latch asked;
    QTimer::singleShot(0, [&] {
        // Runs while the event's call waits, so that both are queued by then.
        QTimer::singleShot(0, [&] {
            let_go_at = Clock::now();
            first.let_go();
        });
        calls.run([&] {
            began = true;
            order += 'b';
            asked.wait();
        }, [&](Clock::time_point started) {
            if (!began) asked_before_it_began = true;
            started_given = started;
            asked.set();
            return false;
        }, {});
    });
    calls.run([&] { order += 'a'; }, 60000, {});
    ASSERT_EQ(held.wait_for(60s), std::future_status::ready);
    held.get();
    EXPECT_EQ(order, "ab");
    EXPECT_TRUE(asked.is_set());
    EXPECT_FALSE(asked_before_it_began);
    EXPECT_TRUE(started_given.load() >= let_go_at.load()) << "the wait counted from before the work started";
}

namespace {

// What given-up work did once it came back.
struct LateWork {
    std::atomic<bool> went_on{false}, outside_ran{false}, outside_raised{false}, nested_ran{false},
        nested_raised{false}, taken_for_a_failure{false};
    std::atomic<bool> current{true}, given_up{false};
    std::atomic<bool> destructor_call_ran{false}, destructor_call_raised{false};
    Latch ended, captures_gone;
};

// Captured by the work and let go of with it; calls out of the program from
// its destructor, as the release of an office object does.
class CallingOnDestruction {
public:
    explicit CallingOnDestruction(LateWork &late) : late_(late) {}
    CallingOnDestruction(const CallingOnDestruction &) = delete;
    CallingOnDestruction &operator=(const CallingOnDestruction &) = delete;
    ~CallingOnDestruction() {
        try {
            CallThread::outside([this] { late_.destructor_call_ran = true; });
        } catch (const Calls::GivenUp &) {
            late_.destructor_call_raised = true;
        }
        late_.captures_gone.set();
    }

private:
    LateWork &late_;
};

}  // namespace

// Work given up on that comes back late, whether it was stuck in a call
// that left the program, in one made within another one or in code of its
// own, goes no further: it learns it was given up, the call thread is
// another one now, and a call it makes, also within a call that left the
// program or from a destructor of what it captured, raises at once instead
// of running beside the work of the thread that took its place (held there
// meanwhile). No handler for failures takes that for one, also where the
// call it was stuck in ends with an error of its own. Only code of its
// own or of a call that left the program (a callback within it) that it
// was held in goes on, up to its next call.
TEST(CallThread, work_given_up_that_comes_back_runs_no_further_call) {
    for (const Where where :
         {Where::in_a_call, Where::own_code, Where::in_an_inner_call, Where::in_a_call_after_an_inner_one,
          Where::in_a_call_that_fails}) {
        SCOPED_TRACE(name(where));
        CallThread calls;
        Held stuck, next;
        LateWork late;
        auto first = std::async(std::launch::async, [&] {
            const auto captured = std::make_shared<CallingOnDestruction>(late);
            return raises_given_up(calls, [&, captured] {
                try {
                    hold_at(where, stuck, [&] {
                        late.went_on = true;
                        CallThread::outside([&] { late.outside_ran = true; });
                    });
                } catch (const std::exception &) {
                    late.taken_for_a_failure = true;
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
        ASSERT_TRUE(late.captures_gone.wait());
        EXPECT_TRUE(next.inside());
        EXPECT_EQ(late.went_on, where == Where::own_code || where == Where::in_a_call_after_an_inner_one)
            << "work went on after the call it was stuck in";
        EXPECT_FALSE(late.outside_ran) << "a call left the program from given-up work";
        EXPECT_TRUE(late.outside_raised);
        EXPECT_FALSE(late.taken_for_a_failure);
        EXPECT_FALSE(late.current);
        EXPECT_TRUE(late.given_up);
        EXPECT_FALSE(late.nested_ran);
        EXPECT_TRUE(late.nested_raised);
        EXPECT_FALSE(late.destructor_call_ran) << "a destructor of given-up work's captures called out";
        EXPECT_TRUE(late.destructor_call_raised);

        next.let_go();
        ASSERT_EQ(second.wait_for(60s), std::future_status::ready);
        second.get();
        bool later_ran = false;
        calls.run([&] { later_ran = calls.is_current() && !CallThread::given_up(); }, 10000, {});
        EXPECT_TRUE(later_ran);
    }
}

// Given-up work that comes back while calls wait in the queue for the
// thread that took its place takes none of them: its thread ends, and they
// are done one after the other on the fresh thread.
TEST(CallThread, given_up_work_that_comes_back_takes_no_call_queued_for_the_fresh_thread) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CallThread calls;
    Held stuck, next;
    std::atomic<pid_t> stuck_tid{0};
    auto first = std::async(std::launch::async, [&] {
        return raises_given_up(calls, [&] {
            stuck_tid = gettid();
            CallThread::outside([&] { stuck.hold(); });
        }, 300);
    });
    ASSERT_EQ(first.wait_for(60s), std::future_status::ready);
    ASSERT_TRUE(first.get()) << "the stuck work was not given up on";
    std::thread::id next_on;
    auto second = std::async(std::launch::async, [&] {
        calls.run([&] {
            next_on = std::this_thread::get_id();
            next.hold();
        }, 60000, {});
    });
    ASSERT_TRUE(next.wait_inside());

    // Runs within the wait of the call below, once it is queued: the stuck
    // work comes back, and the fresh thread's work ends only when the
    // stuck work's thread has ended or has taken the call.
    std::atomic<bool> last_ran{false};
    const auto thread_alive = [](pid_t tid) { return ::access(("/proc/self/task/" + std::to_string(tid)).c_str(), F_OK) == 0; };
    QTimer::singleShot(0, [&] {
        stuck.let_go();
        stuck.wait_left();
        process_events_until([&] { return last_ran || !thread_alive(stuck_tid); });
        next.let_go();
    });
    std::thread::id last_on;
    bool last_beside_next = true;
    calls.run([&] {
        last_on = std::this_thread::get_id();
        last_beside_next = next.inside();
        last_ran = true;
    }, 60000, {});
    EXPECT_FALSE(thread_alive(stuck_tid)) << "the given-up work's thread did not end";
    EXPECT_EQ(last_on, next_on) << "the call ran on the given-up work's thread";
    EXPECT_FALSE(last_beside_next) << "the call ran beside the fresh thread's work";
    ASSERT_EQ(second.wait_for(60s), std::future_status::ready);
    second.get();
}

// A call made from an event while the window thread waits for stuck work
// queues behind that work; its wait, the only loop that still runs, gives
// up on the stuck work when that is due, so that the call is done on a
// fresh thread and the outer wait ends with GivenUp, both long before the
// stuck work is let go (after a minute, so that a failing test ends). The
// outer limit falls due only once the event's call waits, however late the
// event comes. Should the outer give-up call fail there, its exception
// reaches the outer caller in place of GivenUp, not the event's call.
TEST(CallThread, a_call_from_an_event_behind_stuck_work_ends_both_waits) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    for (const bool give_up_call_fails : {false, true}) {
        SCOPED_TRACE(give_up_call_fails ? "the give-up call fails" : "the give-up call returns");
        CallThread calls;
        Held stuck;
        std::atomic<bool> inner_ran{false}, inner_given_up{false}, inner_failed{false}, inner_returned{false};
        std::atomic<bool> stuck_inside_then{false}, inner_calling{false};
        QTimer::singleShot(50, [&] {
            inner_calling = true;
            try {
                calls.run([&] { inner_ran = true; }, 200, {});
            } catch (const Calls::GivenUp &) {
                inner_given_up = true;
            } catch (const std::exception &) {
                inner_failed = true;
            }
            stuck_inside_then = stuck.inside();
            inner_returned = true;
        });
        bool outer_given_up = false;
        std::string outer_failure;
        try {
            calls.run([&] { CallThread::outside([&] { stuck.hold(); }); },
                      [&](Clock::time_point started) { return inner_calling && Clock::now() - started >= 300ms; },
                      [&] {
                          if (give_up_call_fails) throw std::runtime_error("Rückfrage gescheitert");
                      });
        } catch (const Calls::GivenUp &) {
            outer_given_up = true;
        } catch (const std::runtime_error &e) {
            outer_failure = e.what();
        }
        EXPECT_EQ(outer_given_up, !give_up_call_fails);
        EXPECT_EQ(outer_failure, give_up_call_fails ? "Rückfrage gescheitert" : "");
        EXPECT_TRUE(inner_returned);
        EXPECT_TRUE(inner_ran);
        EXPECT_FALSE(inner_given_up);
        EXPECT_FALSE(inner_failed) << "the outer give-up call's exception reached the event's call";
        EXPECT_TRUE(stuck_inside_then) << "the event's call waited until the stuck work was let go";
        EXPECT_TRUE(stuck.inside());
        stuck.let_go();
        EXPECT_TRUE(stuck.wait_left());
    }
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

// Work let go by the give-up call ends within the grace: when it succeeded
// its result counts (the office did the work: told of a failure, the
// caller might have it done twice); a failure of its own reaches the caller
// as GivenUp.
TEST(CallThread, work_that_ends_within_the_grace_keeps_its_result_and_fails_as_given_up) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the work fails" : "the work succeeds");
        CallThread calls;
        Held stuck;
        int result = 0;
        bool told = false, given_up = false;
        try {
            calls.run([&] {
                CallThread::outside([&] { stuck.hold(); });
                if (fails) throw std::runtime_error("Verbindung getrennt");
                result = 42;
            }, 200, [&] {
                told = true;
                stuck.let_go();
                // What is left of the work has the grace.
                stuck.wait_left();
            });
        } catch (const Calls::GivenUp &) {
            given_up = true;
        }
        EXPECT_TRUE(told);
        EXPECT_EQ(given_up, fails);
        EXPECT_EQ(result, fails ? 0 : 42);
    }
}

namespace {

// What a capture of the work saw when it was let go of.
struct Release {
    Latch caller_returned, done;
    std::atomic<bool> after_the_caller_returned{false};
};

// Held by the work alone. Let go of, it gives the caller a second to
// return first, as it would were it woken before the release.
class Capture {
public:
    explicit Capture(Release &release) : release_(release) {}
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;
    ~Capture() {
        release_.after_the_caller_returned = release_.caller_returned.wait_for(1s);
        release_.done.set();
    }

private:
    Release &release_;
};

}  // namespace

// What the work holds, the function object and its captures, is let go of
// before its caller goes on: the capture's destructor has ended when the
// call returns or raises, and the caller had not returned while it ran.
// Whether the caller waits with its events or on a thread without any,
// whether the work returns or raises, and also for work given up on that
// ends within its grace.
TEST(CallThread, what_the_work_holds_is_let_go_of_before_its_caller_goes_on) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    enum class Way { returns_to_the_window, raises_to_a_thread, ends_within_the_grace };
    const struct {
        const char *name;
        Way way;
    } cases[] = {
        {"work that returns to the window's thread waiting with its events", Way::returns_to_the_window},
        {"work that raises to a thread without events", Way::raises_to_a_thread},
        {"work given up on that ends within the grace", Way::ends_within_the_grace},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CallThread calls;
        Release release;
        Latch caller_waiting;
        Held stuck;
        const auto body = [&] {
            switch (c.way) {
            case Way::returns_to_the_window:
                caller_waiting.wait();
                return;
            case Way::raises_to_a_thread:
                throw std::runtime_error("kaputt");
            case Way::ends_within_the_grace:
                CallThread::outside([&] { stuck.hold(); });
                return;
            }
        };
        bool raised = false, released_then = false;
        const auto call = [&] {
            try {
                // Made in the call, so that the work alone holds the capture.
                calls.run(std::function<void()>([&body, capture = std::make_shared<Capture>(release)] {
                    (void)capture;
                    body();
                }), c.way == Way::ends_within_the_grace ? 200 : 0, [&] { stuck.let_go(); });
            } catch (const std::runtime_error &) {
                raised = true;
            }
            released_then = release.done.is_set();
            release.caller_returned.set();
        };
        if (c.way == Way::raises_to_a_thread) {
            auto caller = std::async(std::launch::async, call);
            ASSERT_EQ(caller.wait_for(60s), std::future_status::ready);
            caller.get();
        } else {
            if (c.way == Way::returns_to_the_window)  // handled while the call waits
                QTimer::singleShot(0, [&] { caller_waiting.set(); });
            call();
        }
        EXPECT_EQ(raised, c.way == Way::raises_to_a_thread);
        EXPECT_TRUE(released_then) << "the caller went on before what the work held was let go of";
        ASSERT_TRUE(release.done.wait()) << "what the work held was never let go of";
        EXPECT_FALSE(release.after_the_caller_returned) << "what the work held was let go of after its caller returned";
        stuck.let_go();
    }
}

// Work inside a call that left the program is left to itself from half a
// second before the end of the grace counted from when the give-up call
// returned: not sooner, and not only at the end of the grace.
TEST(CallThread, work_inside_a_call_is_left_to_itself_half_a_second_before_the_grace_ends) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CallThread calls;
    Held stuck;
    // Longer than half a second: counted from its start, the time would be
    // over sooner.
    SlowGiveUp give_up{1s, {}};
    EXPECT_TRUE(raises_given_up(calls, [&] { CallThread::outside([&] { stuck.hold(); }); }, 200, std::ref(give_up)));
    const auto given_up_at = Clock::now();
    EXPECT_TRUE(stuck.inside());
    EXPECT_GE(ms(given_up_at - give_up.returned.load()), ms(CallThread::grace - 500ms))
        << "the work was left to itself before half a second before the end of the grace";
    // Half a second for the wait to look again: the one bound here that
    // falls short on a machine too busy to run it for that long.
    EXPECT_LT(ms(given_up_at - give_up.returned.load()), ms(CallThread::grace))
        << "the work inside a call was left to itself only at the end of the grace";
    stuck.let_go();
    EXPECT_TRUE(stuck.wait_left());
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
// call that left the program, also after a call made within it returned,
// the work makes way for it from half a second before the grace is over;
// in code of its own, also after a call that left the program, it is left
// alone, and the event's call raises GivenUp without running once the
// question has been open for the grace, its work never done. Either way
// both waits end, and nothing runs beside the stuck work's own code.
TEST(CallThread, a_call_from_an_event_during_the_give_up_call_ends_and_runs_only_beside_a_call_outside) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    for (const Where where : {Where::in_a_call, Where::own_code, Where::own_code_after_a_call,
                              Where::in_a_call_after_an_inner_one}) {
        SCOPED_TRACE(name(where));
        CallThread calls;
        Held stuck;
        GiveUpAt decision{200ms};
        std::atomic<bool> inner_ran{false}, inner_given_up{false}, inner_returned{false}, stuck_then{false};
        std::atomic<Clock::time_point> inner_started{}, inner_ended{};
        const auto give_up = [&] {
            QTimer::singleShot(0, [&] {
                try {
                    calls.run([&] {
                        inner_started = Clock::now();
                        inner_ran = true;
                    }, 200, {});
                } catch (const Calls::GivenUp &) {
                    inner_given_up = true;
                }
                inner_ended = Clock::now();
                stuck_then = stuck.inside();
                inner_returned = true;
            });
            // The question stays open until the event's call has ended.
            process_events_until([&] { return inner_returned.load(); });
        };
        bool outer_given_up = false;
        try {
            calls.run([&] { hold_at(where, stuck); }, std::ref(decision), give_up);
        } catch (const Calls::GivenUp &) {
            outer_given_up = true;
        }
        EXPECT_TRUE(outer_given_up);
        EXPECT_TRUE(inner_returned) << "the give-up call waited for ever";
        EXPECT_TRUE(stuck_then);
        // Done after anything still queued: a call withdrawn must not run later.
        calls.run([] {}, 10000, {});
        const bool makes_way = inside_a_call(where);
        EXPECT_EQ(inner_ran, makes_way);
        EXPECT_EQ(inner_given_up, !makes_way);
        if (makes_way) {
            EXPECT_GE(ms(inner_started.load() - decision.decided.load()), ms(CallThread::grace - 500ms))
                << "the work made way before half a second before the end of the grace";
            // Half a second for the event's loop to look again: the one bound
            // here that falls short on a machine too busy to run it for that long.
            EXPECT_LT(ms(inner_started.load() - decision.decided.load()), ms(CallThread::grace))
                << "the work inside a call made way only at the end of the grace";
        } else {
            EXPECT_GE(ms(inner_ended.load() - decision.decided.load()), ms(CallThread::grace))
                << "the event's call gave up before the question had been open for the grace";
        }
        stuck.let_go();
        EXPECT_TRUE(stuck.wait_left());
    }
}

// A call from an event during the give-up call to another call thread does
// not wait behind the work given up on: however long it waits behind work
// of its own thread, it is not withdrawn as a call behind that work is.
TEST(CallThread, a_call_to_another_call_thread_during_the_give_up_call_waits_for_that_thread) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CallThread calls, other;
    Held stuck, busy;
    auto busy_caller = std::async(std::launch::async, [&] { other.run([&] { busy.hold(); }, 0, {}); });
    ASSERT_TRUE(busy.wait_inside());
    std::atomic<bool> other_ran{false}, other_given_up{false}, other_returned{false};
    const auto give_up = [&] {
        // The other thread's work ends once the question has been open
        // longer than the grace.
        QTimer::singleShot(CallThread::grace + 1s, [&] { busy.let_go(); });
        QTimer::singleShot(0, [&] {
            try {
                other.run([&] { other_ran = true; }, 0, {});
            } catch (const Calls::GivenUp &) {
                other_given_up = true;
            }
            other_returned = true;
        });
        process_events_until([&] { return other_returned.load(); });
    };
    EXPECT_TRUE(raises_given_up(calls, [&] { stuck.hold(); }, 200, give_up));
    EXPECT_TRUE(other_returned);
    EXPECT_TRUE(other_ran);
    EXPECT_FALSE(other_given_up) << "a call to another call thread was withdrawn";
    busy.let_go();
    ASSERT_EQ(busy_caller.wait_for(60s), std::future_status::ready);
    stuck.let_go();
    EXPECT_TRUE(stuck.wait_left());
}

namespace {

// Calls a function when the thread that set it ends.
struct AtThreadEnd {
    std::function<void()> call;
    ~AtThreadEnd() {
        if (call) call();
    }
};
thread_local AtThreadEnd at_thread_end;

}  // namespace

// The object's thread ends with the object: its destructor returns after
// that thread. A thread whose work was given up ends when that work returns,
// by itself: the destructor does not wait for it.
TEST(CallThread, the_live_thread_ends_with_the_object_and_a_given_up_one_with_its_work) {
    auto calls = std::make_unique<CallThread>();
    Held stuck;
    Latch given_up_thread_ended, live_thread_ended, destructor_returned;
    std::atomic<bool> ended_while_destroyed{false};
    EXPECT_TRUE(raises_given_up(*calls, [&] {
        at_thread_end.call = [&] { given_up_thread_ended.set(); };
        CallThread::outside([&] { stuck.hold(); });
    }, 200));
    calls->run([&] {
        at_thread_end.call = [&] {
            // Time for the destructor to return first, were it not waiting.
            ended_while_destroyed = !destructor_returned.wait_for(1s);
            live_thread_ended.set();
        };
    }, 10000, {});
    calls.reset();
    destructor_returned.set();
    EXPECT_TRUE(live_thread_ended.is_set()) << "the destructor returned before the thread ended";
    EXPECT_TRUE(ended_while_destroyed);
    EXPECT_TRUE(stuck.inside()) << "the destructor waited for the given-up work";
    EXPECT_FALSE(given_up_thread_ended.is_set());
    stuck.let_go();
    EXPECT_TRUE(given_up_thread_ended.wait()) << "the given-up thread did not end when its work returned";
    // Neither thread may outlive the latches it sets.
    EXPECT_TRUE(live_thread_ended.wait());
}

// The program's call threads: one for the office and one for the scheduler,
// the same on every use, each doing its work on a thread of its own, which
// is not the thread of the event loop.
TEST(CallThread, the_programs_call_threads_are_one_a_kind_apart_from_the_event_loop) {
    EXPECT_EQ(&Calls::office_calls(), &Calls::office_calls());
    EXPECT_EQ(&Calls::scheduler_calls(), &Calls::scheduler_calls());
    EXPECT_NE(&Calls::office_calls(), &Calls::scheduler_calls());
    std::thread::id office, scheduler;
    bool office_on_ui_thread = true, scheduler_on_ui_thread = true;
    Calls::office_calls().run([&] {
        office = std::this_thread::get_id();
        office_on_ui_thread = Calls::on_ui_thread();
        Calls::scheduler_calls().run([&] {
            scheduler = std::this_thread::get_id();
            scheduler_on_ui_thread = Calls::on_ui_thread();
        }, 10000, {});
    }, 10000, {});
    EXPECT_NE(office, std::thread::id());
    EXPECT_NE(scheduler, std::thread::id());
    EXPECT_NE(office, scheduler);
    EXPECT_FALSE(office_on_ui_thread);
    EXPECT_FALSE(scheduler_on_ui_thread);
    EXPECT_TRUE(Calls::on_ui_thread());
    EXPECT_FALSE(std::async(std::launch::async, [] { return Calls::on_ui_thread(); }).get());
}

// They are never destroyed: a call made while the program ends, from a
// handler run at exit or the destructor of an object let go of then, is
// still done. In a process of its own, where nothing used them before the
// handler was registered, so that anything destroyed at exit that was made
// since is gone when it runs.
TEST(CallThreadDeathTest, the_programs_call_threads_serve_calls_made_at_exit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] {
                no_hang::Watchdog no_hang(60s, [] { std::_Exit(2); });
                int done = 0;
                Calls::office_calls().run([&] { ++done; }, 10000, {});
                Calls::scheduler_calls().run([&] { ++done; }, 10000, {});
                std::_Exit(done == 2 ? 3 : 4);
            });
            Calls::office_calls().run([] {}, 10000, {});
            Calls::scheduler_calls().run([] {}, 10000, {});
            std::exit(0);
        },
        testing::ExitedWithCode(3), "");
}
