#include "platform/calls/call_thread.h"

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

// Work that stays inside until let go; a minute at most, so that a failing
// test still ends.
class Held {
public:
    void hold() {
        std::unique_lock lock(m_);
        inside_ = true;
        cv_.notify_all();
        cv_.wait_for(lock, 60s, [this] { return let_go_; });
        inside_ = false;
        left_ = true;
        cv_.notify_all();
    }
    bool wait_inside() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, 60s, [this] { return inside_; });
    }
    bool inside() {
        std::lock_guard lock(m_);
        return inside_;
    }
    void let_go() {
        std::lock_guard lock(m_);
        let_go_ = true;
        cv_.notify_all();
    }
    bool wait_left() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, 60s, [this] { return left_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool inside_ = false, let_go_ = false, left_ = false;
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
