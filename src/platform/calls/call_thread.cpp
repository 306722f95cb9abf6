#include "platform/calls/call_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Calls {

using Clock = CallThread::Clock;

namespace {

// One thread of a CallThread. While its work runs code of ours it holds
// `hold`; it lets go only inside CallThread::outside. Whoever abandons it
// takes `hold` first, so that work of ours is never half done when the
// caller moves on.
struct Worker {
    const CallThread::Shared *owner = nullptr;
    std::mutex hold;
    std::atomic<bool> abandoned{false};
    // Calls of CallThread::outside under way on this thread, the outermost
    // one let go of `hold`; only the thread itself counts.
    int outside_depth = 0;
};

// One piece of work; the waiting side holds it as long as the worker does.
struct Task {
    std::function<void()> work;
    std::exception_ptr error;
    bool started = false;
    bool done = false;
    // The waiter decided to give up before the work had ended.
    bool giving_up = false;
    Clock::time_point start;
    std::shared_ptr<Worker> taken_by;
    std::mutex m;
    std::condition_variable cv;
};

thread_local Worker *this_worker = nullptr;

bool on_ui_thread() {
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// After on_give_up the work has this long to end; then, within the rest of
// the grace, it is abandoned as soon as it is inside a call that left the
// program, and at the end of the grace whatever it does.
constexpr auto unwind_time = CallThread::grace - std::chrono::milliseconds(500);

}  // namespace

// What the workers share with the object; an abandoned worker keeps it
// alive until its stuck work returns.
struct CallThread::Shared {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Task>> queue;
    bool stop = false;
    std::thread thread;
    std::shared_ptr<Worker> live;

    // With m held.
    void start_worker(const std::shared_ptr<Shared> &self) {
        auto worker = std::make_shared<Worker>();
        worker->owner = this;
        live = worker;
        thread = std::thread([s = self, worker] { s->loop(worker); });
    }

    void loop(const std::shared_ptr<Worker> &worker) {
        this_worker = worker.get();
        for (;;) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return worker->abandoned || stop || !queue.empty(); });
                // Work queued behind given-up work belongs to the next worker.
                if (worker->abandoned || queue.empty()) return;
                task = std::move(queue.front());
                queue.pop_front();
                // The waiter looks once a slice whether its work has started:
                // no wake-up for it here.
                std::lock_guard task_lock(task->m);
                task->started = true;
                task->start = Clock::now();
                task->taken_by = worker;
            }
            {
                std::lock_guard hold(worker->hold);
                try {
                    task->work();
                } catch (...) {
                    task->error = std::current_exception();
                }
                // Let go of what the work holds before the waiter learns it is done.
                task->work = nullptr;
            }
            {
                std::lock_guard task_lock(task->m);
                task->done = true;
            }
            task->cv.notify_all();
        }
    }

    enum class Abandoned { yes, not_yet, ended };
    // Leaves the work's thread to itself and starts a fresh one for the
    // work queued behind; not yet while the work runs code of ours, unless
    // forced.
    Abandoned abandon(const std::shared_ptr<Task> &task, bool force, const std::shared_ptr<Shared> &self) {
        std::lock_guard lock(m);
        std::shared_ptr<Worker> worker;
        {
            std::lock_guard task_lock(task->m);
            if (task->done) return Abandoned::ended;
            worker = task->taken_by;
        }
        std::unique_lock hold(worker->hold, std::try_to_lock);
        if (!hold.owns_lock() && !force) return Abandoned::not_yet;
        worker->abandoned = true;
        thread.detach();
        start_worker(self);
        cv.notify_all();
        return Abandoned::yes;
    }
};

namespace {

// One caller's wait, on the caller's own stack.
struct Wait {
    Wait(std::shared_ptr<CallThread::Shared> s, std::shared_ptr<Task> t, const CallThread::GiveUp &g,
         const std::function<void()> &on)
        : shared(std::move(s)), task(std::move(t)), give_up(g), on_give_up(on) {}
    std::shared_ptr<CallThread::Shared> shared;
    std::shared_ptr<Task> task;
    const CallThread::GiveUp &give_up;
    const std::function<void()> &on_give_up;
    enum { waiting, unwinding, given_up } state = waiting;
    // Until then the work may end by itself; at the end of the grace it is
    // abandoned whatever it does.
    Clock::time_point unwound_by, grace_end;
};

// The waits under way on this thread, the outermost first: a call made from
// an event while another waits has the only loop that still runs.
thread_local std::vector<Wait *> waits_here;

bool wait_done(Task &task, Clock::duration d) {
    std::unique_lock lock(task.m);
    return task.cv.wait_for(lock, d, [&task] { return task.done; });
}

// One look at a wait: gives up on its work when that is due.
void advance(Wait &w) {
    Task &task = *w.task;
    switch (w.state) {
    case Wait::waiting: {
        Clock::time_point started;
        {
            std::lock_guard lock(task.m);
            if (task.done || !task.started) return;
            started = task.start;
        }
        if (!w.give_up || !w.give_up(started)) return;
        {
            std::lock_guard lock(task.m);
            if (task.done) return;
            task.giving_up = true;
        }
        w.state = Wait::unwinding;
        const auto now = Clock::now();
        w.unwound_by = now + unwind_time;
        w.grace_end = now + CallThread::grace;
        if (w.on_give_up) w.on_give_up();
        return;
    }
    case Wait::unwinding: {
        {
            std::lock_guard lock(task.m);
            if (task.done) return;
        }
        const auto now = Clock::now();
        if (now < w.unwound_by) return;
        if (w.shared->abandon(w.task, now >= w.grace_end, w.shared) == CallThread::Shared::Abandoned::yes)
            w.state = Wait::given_up;
        return;
    }
    case Wait::given_up:
        return;
    }
}

}  // namespace

CallThread::CallThread() : shared_(std::make_shared<Shared>()) {
    std::lock_guard lock(shared_->m);
    shared_->start_worker(shared_);
}

CallThread::~CallThread() {
    std::thread thread;
    {
        std::lock_guard lock(shared_->m);
        shared_->stop = true;
        thread = std::move(shared_->thread);
    }
    shared_->cv.notify_all();
    if (thread.joinable()) thread.join();
}

bool CallThread::is_current() const {
    return this_worker && this_worker->owner == shared_.get() && !this_worker->abandoned;
}

bool CallThread::given_up() { return this_worker && this_worker->abandoned; }

void CallThread::outside(const std::function<void()> &f) {
    Worker *w = this_worker;
    if (!w) {
        f();
        return;
    }
    if (w->abandoned) throw GivenUp();
    // Calls back into this program come on this thread, within f.
    if (w->outside_depth++ == 0) w->hold.unlock();
    const auto back = [w] {
        if (--w->outside_depth == 0) w->hold.lock();
    };
    try {
        f();
    } catch (...) {
        back();
        if (w->abandoned) throw GivenUp();
        throw;
    }
    back();
    if (w->abandoned) throw GivenUp();
}

void CallThread::run(std::function<void()> work, const GiveUp &give_up, const std::function<void()> &on_give_up) {
    if (given_up()) throw GivenUp();
    if (is_current()) {
        work();
        return;
    }
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    {
        std::lock_guard lock(shared_->m);
        shared_->queue.push_back(task);
    }
    shared_->cv.notify_one();

    Wait wait(shared_, task, give_up, on_give_up);
    waits_here.push_back(&wait);
    struct Leave {
        ~Leave() { waits_here.pop_back(); }
    } leave;
    const bool pump = on_ui_thread();
    // Short slices: quick work costs one wake-up, long work keeps the window alive.
    while (!wait_done(*task, std::chrono::milliseconds(10))) {
        if (pump) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outer waits of this thread too: their loops cannot run meanwhile.
        for (size_t i = 0; i < waits_here.size(); ++i) advance(*waits_here[i]);
        if (wait.state == Wait::given_up) throw GivenUp();
    }
    // Ended: its own outcome, unless it failed after being given up on.
    if (task->error) {
        if (task->giving_up) throw GivenUp();
        std::rethrow_exception(task->error);
    }
}

void CallThread::run(std::function<void()> work, int limit_ms, const std::function<void()> &on_give_up) {
    GiveUp give_up;
    if (limit_ms > 0)
        give_up = [limit = std::chrono::milliseconds(limit_ms)](Clock::time_point started) {
            return Clock::now() - started >= limit;
        };
    run(std::move(work), give_up, on_give_up);
}

}  // namespace Calls
