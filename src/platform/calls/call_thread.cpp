#include "platform/calls/call_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Calls {

using Clock = CallThread::Clock;

namespace {

// One thread of a CallThread. It holds `hold` all its life but inside
// CallThread::outside. Whoever abandons it takes `hold` first, so that work
// of ours is never half done when the caller moves on.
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
    // Alive while it is the live worker.
    const Worker *taken_by = nullptr;
    std::mutex m;
    std::condition_variable cv;
};

thread_local Worker *this_worker = nullptr;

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
        std::lock_guard hold(worker->hold);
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
                task->taken_by = worker.get();
            }
            try {
                task->work();
            } catch (...) {
                task->error = std::current_exception();
            }
            // Let go of what the work holds before the waiter learns it is done.
            task->work = nullptr;
            {
                std::lock_guard task_lock(task->m);
                task->done = true;
            }
            task->cv.notify_all();
        }
    }

    void post(const std::shared_ptr<Task> &task) {
        {
            std::lock_guard lock(m);
            queue.push_back(task);
        }
        cv.notify_one();
    }

    enum class Abandoned { yes, not_yet, ended };
    // Leaves the work's thread to itself and starts a fresh one for the
    // work queued behind; not yet while the work runs code of ours, unless
    // forced.
    Abandoned abandon(Task &task, bool force, const std::shared_ptr<Shared> &self) {
        std::lock_guard lock(m);
        const std::shared_ptr<Worker> worker = live;
        {
            std::lock_guard task_lock(task.m);
            if (task.done) return Abandoned::ended;
            if (task.taken_by != worker.get()) return Abandoned::yes;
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

// What tells that a caller gives up: a function, or a limit from the start.
struct GiveUpRule {
    const CallThread::GiveUp *function = nullptr;
    Clock::duration limit{};
    bool due(Clock::time_point started) const {
        if (function) return *function && (*function)(started);
        return limit > Clock::duration::zero() && Clock::now() - started >= limit;
    }
};

// One caller's wait, on the caller's own stack.
struct Wait {
    Wait(const std::shared_ptr<CallThread::Shared> &s, Task &t, GiveUpRule r, const std::function<void()> &on)
        : shared(s), task(t), rule(r), on_give_up(on) {}
    const std::shared_ptr<CallThread::Shared> &shared;
    Task &task;
    GiveUpRule rule;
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
    Task &task = w.task;
    switch (w.state) {
    case Wait::waiting: {
        Clock::time_point started;
        {
            std::lock_guard lock(task.m);
            if (task.done || !task.started) return;
            started = task.start;
        }
        if (!w.rule.due(started)) return;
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
        if (w.shared->abandon(task, now >= w.grace_end, w.shared) == CallThread::Shared::Abandoned::yes)
            w.state = Wait::given_up;
        return;
    }
    case Wait::given_up:
        return;
    }
}

}  // namespace

bool on_ui_thread() {
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

CallThread &office_calls() {
    static CallThread *thread = new CallThread;
    return *thread;
}

CallThread &scheduler_calls() {
    static CallThread *thread = new CallThread;
    return *thread;
}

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

namespace {

// Hands work to the live worker and waits for it.
void run_on(const std::shared_ptr<CallThread::Shared> &shared, std::function<void()> work, GiveUpRule rule,
            const std::function<void()> &on_give_up) {
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    shared->post(task);
    // Short slices: quick work costs one wake-up, long work keeps the window alive.
    constexpr auto slice = std::chrono::milliseconds(10);
    if (!wait_done(*task, slice)) {
        Wait wait(shared, *task, rule, on_give_up);
        waits_here.push_back(&wait);
        struct Leave {
            ~Leave() { waits_here.pop_back(); }
        } leave;
        const bool pump = on_ui_thread();
        do {
            if (pump) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Outer waits of this thread too: their loops cannot run meanwhile.
            for (size_t i = 0; i < waits_here.size(); ++i) advance(*waits_here[i]);
            if (wait.state == Wait::given_up) throw GivenUp();
        } while (!wait_done(*task, slice));
    }
    // Ended: its own outcome, unless it failed after being given up on. The
    // exception leaves the task, so that the worker, letting go of the task
    // later, no longer shares it with the caller.
    if (std::exception_ptr error = std::exchange(task->error, nullptr)) {
        if (task->giving_up) throw GivenUp();
        std::rethrow_exception(error);
    }
}

}  // namespace

void CallThread::run(std::function<void()> work, const GiveUp &give_up, const std::function<void()> &on_give_up) {
    if (given_up()) throw GivenUp();
    if (is_current()) {
        work();
        return;
    }
    run_on(shared_, std::move(work), GiveUpRule{&give_up, {}}, on_give_up);
}

void CallThread::run(std::function<void()> work, int limit_ms, const std::function<void()> &on_give_up) {
    if (given_up()) throw GivenUp();
    if (is_current()) {
        work();
        return;
    }
    run_on(shared_, std::move(work), GiveUpRule{nullptr, std::chrono::milliseconds(limit_ms)}, on_give_up);
}

}  // namespace Calls
