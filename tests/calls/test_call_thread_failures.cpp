#include "calls/held_work.h"
#include "common/no_hang.h"
#include "platform/calls/call_thread.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <dlfcn.h>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

using Calls::CallThread;
using namespace std::chrono_literals;
using namespace held_work;

namespace {

// While set, no thread can be made.
std::atomic<bool> refuse_threads{false};

}  // namespace

// std::thread makes its threads through pthread_create: this program's own
// definition stands in for the library's, so that a test can refuse them.
extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*start)(void *), void *arg) {
    if (refuse_threads) return EAGAIN;
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return create(thread, attr, start, arg);
}

namespace {

enum class Failing { give_up, on_give_up, on_give_up_after_letting_go };

// A give-up decision or give-up call that fails (a question to the user that
// cannot be shown, an office that cannot be ended) after the limit.
struct FailingGiveUp {
    Failing failing;
    Held &stuck;
    std::atomic<Clock::time_point> raised{};
    std::atomic<bool> called{false};
    [[noreturn]] void raise() {
        raised = Clock::now();
        throw std::runtime_error("Rückfrage gescheitert");
    }
    bool decide(Clock::time_point started) {
        if (Clock::now() - started < 200ms) return false;
        if (failing == Failing::give_up) raise();
        return true;
    }
    void call() {
        called = true;
        if (failing == Failing::on_give_up_after_letting_go) {
            stuck.let_go();
            stuck.wait_left();
        }
        raise();
    }
};

}  // namespace

// A give-up decision or call that raises counts as giving up from then: its
// exception reaches the caller in place of GivenUp, whatever the work did,
// once the work has had the grace (its half-second less inside a call that
// left the program) or has ended. The give-up call is not made after the
// decision failed. The caller's next call is done, on a fresh thread while
// the work is still stuck, and the object goes without waiting for it.
TEST(CallThreadFailures, a_give_up_that_raises_reaches_the_caller_once_the_work_is_left_to_itself) {
    const struct {
        const char *name;
        Failing failing;
        Where where;
    } cases[] = {
        {"the decision raises, the work in code of its own", Failing::give_up, Where::own_code},
        {"the give-up call raises, the work in code of its own", Failing::on_give_up, Where::own_code},
        {"the give-up call raises, the work inside a call", Failing::on_give_up, Where::in_a_call},
        {"the give-up call lets the work go and raises", Failing::on_give_up_after_letting_go, Where::in_a_call},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto calls = std::make_unique<CallThread>();
        Held stuck;
        FailingGiveUp give_up{c.failing, stuck};
        std::string failure;
        bool given_up = false;
        try {
            calls->run([&] { hold_at(c.where, stuck); },
                       [&](Clock::time_point started) { return give_up.decide(started); }, [&] { give_up.call(); });
        } catch (const std::runtime_error &e) {
            failure = e.what();
        } catch (const Calls::GivenUp &) {
            given_up = true;
        }
        const auto returned = Clock::now();
        const bool still_stuck = c.failing != Failing::on_give_up_after_letting_go;
        EXPECT_EQ(failure, "Rückfrage gescheitert");
        EXPECT_FALSE(given_up);
        EXPECT_EQ(give_up.called, c.failing != Failing::give_up);
        EXPECT_EQ(stuck.inside(), still_stuck);
        if (still_stuck) {
            EXPECT_GE(ms(returned - give_up.raised.load()), ms(CallThread::grace - (inside_a_call(c.where) ? 500ms : 0ms)))
                << "the failure reached the caller before the work had its grace";
        }

        std::thread::id next_on;
        bool stuck_then = false;
        calls->run([&] {
            next_on = std::this_thread::get_id();
            stuck_then = stuck.inside();
        }, 10000, {});
        EXPECT_NE(next_on, std::thread::id());
        EXPECT_EQ(stuck_then, still_stuck) << "the next call waited for the stuck work";
        calls.reset();
        EXPECT_EQ(stuck.inside(), still_stuck) << "the object waited for the stuck work as it went";
        stuck.let_go();
        EXPECT_TRUE(stuck.wait_left());
    }
}

// When the thread that should take over from given-up work cannot be made,
// the call waiting behind that work fails with the reason instead of
// waiting for ever, and its work is not done later; the next call makes a
// thread again.
TEST(CallThreadFailures, a_fresh_thread_that_cannot_be_made_fails_the_calls_behind_and_the_next_makes_one) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CallThread calls;
    Held stuck;
    std::atomic<bool> behind_calling{false}, behind_ran{false}, behind_given_up{false};
    std::string behind_failure;
    QTimer::singleShot(0, [&] {
        behind_calling = true;
        refuse_threads = true;
        try {
            calls.run([&] { behind_ran = true; }, 10000, {});
        } catch (const std::system_error &e) {
            behind_failure = e.code() == std::errc::resource_unavailable_try_again ? "no thread" : e.what();
        } catch (const Calls::GivenUp &) {
            behind_given_up = true;
        }
        refuse_threads = false;
    });
    std::thread::id stuck_on;
    bool given_up = false;
    {
        // A call behind that waits for ever holds this wait inside it: the
        // program ends rather than hang. Made before threads are refused.
        no_hang::Watchdog watchdog(60s, [] {
            std::cerr << "the call behind waits for a thread that was never made, the test program ends" << std::endl;
            std::_Exit(1);
        });
        try {
            calls.run([&] {
                stuck_on = std::this_thread::get_id();
                CallThread::outside([&] { stuck.hold(); });
            }, [&](Clock::time_point started) { return behind_calling && Clock::now() - started >= 100ms; }, {});
        } catch (const Calls::GivenUp &) {
            given_up = true;
        }
    }
    refuse_threads = false;
    EXPECT_TRUE(given_up);
    EXPECT_EQ(behind_failure, "no thread");
    EXPECT_FALSE(behind_ran);
    EXPECT_FALSE(behind_given_up);
    EXPECT_TRUE(stuck.inside());

    std::thread::id next_on;
    EXPECT_TRUE(no_hang::within(60s, [&] {
        calls.run([&] { next_on = std::this_thread::get_id(); }, 10000, {});
    })) << "the next call waited for a thread that was never made";
    EXPECT_NE(next_on, std::thread::id());
    EXPECT_NE(next_on, stuck_on);
    EXPECT_FALSE(behind_ran) << "work whose caller was told it failed ran later all the same";
    stuck.let_go();
    EXPECT_TRUE(stuck.wait_left());
}
