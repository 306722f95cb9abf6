#include "platform/calls/call_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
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

// One thread of a CallThread and where its work is: in code of ours, inside
// CallThread::outside, or abandoned. Only work inside outside() is
// abandoned without forcing: the rest of the work can then never run
// beside the thread that takes its place, since its way back into code of
// ours finds it abandoned.
struct Worker {
    enum State { own, away, abandoned };
    const CallThread::Shared *owner = nullptr;
    std::atomic<State> state{own};
    // Calls of CallThread::outside under way on this thread, the outermost
    // one changes the state; only the thread itself counts.
    int outside_depth = 0;
    bool is_abandoned() const { return state.load() == abandoned; }
    // From one state to another unless abandoned meanwhile.
    bool move(State from, State to) { return state.compare_exchange_strong(from, to); }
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

// After the give-up call has returned the work has this long to end; then,
// within the rest of the grace, it is abandoned as soon as it is inside a
// call that left the program, and at the end of the grace whatever it does.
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
    // None while the thread that should take over failed to start.
    std::shared_ptr<Worker> live;

    // With m held. Should the thread fail to start, nothing changes.
    void start_worker(const std::shared_ptr<Shared> &self) {
        auto worker = std::make_shared<Worker>();
        worker->owner = this;
        thread = std::thread([s = self, worker] { s->loop(worker); });
        live = std::move(worker);
    }

    void loop(const std::shared_ptr<Worker> &worker) {
        this_worker = worker.get();
        for (;;) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return worker->is_abandoned() || stop || !queue.empty(); });
                // Work queued behind given-up work belongs to the next worker.
                if (worker->is_abandoned() || queue.empty()) return;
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

    void post(const std::shared_ptr<Task> &task, const std::shared_ptr<Shared> &self) {
        {
            std::lock_guard lock(m);
            // The thread that took over from given-up work may have failed to start.
            if (!live) start_worker(self);
            queue.push_back(task);
        }
        cv.notify_one();
    }

    // Takes work out of the queue before it starts; false once it has.
    bool withdraw(const Task &task) {
        std::lock_guard lock(m);
        const auto it = std::find_if(queue.begin(), queue.end(), [&](const auto &t) { return t.get() == &task; });
        if (it == queue.end()) return false;
        queue.erase(it);
        return true;
    }

    enum class Abandoned { yes, not_yet, ended };
    // Leaves the work's thread to itself and starts a fresh one for the
    // work queued behind; not yet while the work runs code of ours, unless
    // forced.
    Abandoned abandon(Task &task, bool force, const std::shared_ptr<Shared> &self) {
        std::exception_ptr no_thread;
        std::deque<std::shared_ptr<Task>> unserved;
        {
            std::lock_guard lock(m);
            const std::shared_ptr<Worker> worker = live;
            {
                std::lock_guard task_lock(task.m);
                if (task.done) return Abandoned::ended;
                if (!worker || task.taken_by != worker.get()) return Abandoned::yes;
            }
            if (!worker->move(Worker::away, Worker::abandoned)) {
                if (!force) return Abandoned::not_yet;
                worker->state = Worker::abandoned;
            }
            thread.detach();
            live = nullptr;
            try {
                start_worker(self);
            } catch (...) {
                // Without a thread the work queued behind would wait for
                // ever: it fails with the reason, and the next call tries
                // again.
                no_thread = std::current_exception();
                unserved.swap(queue);
            }
        }
        cv.notify_all();
        for (const auto &t : unserved) {
            // As done work: let go of before its caller learns of the failure.
            t->work = nullptr;
            {
                std::lock_guard task_lock(t->m);
                t->error = no_thread;
                t->done = true;
            }
            t->cv.notify_all();
        }
        return Abandoned::yes;
    }
};

namespace {

// One caller's wait, on the caller's own stack.
struct Wait {
    Wait(const std::shared_ptr<CallThread::Shared> &s, Task &t, const CallThread::GiveUp &g,
         const std::function<void()> &on)
        : shared(s), task(t), give_up(g), on_give_up(on) {}
    const std::shared_ptr<CallThread::Shared> &shared;
    Task &task;
    const CallThread::GiveUp &give_up;
    const std::function<void()> &on_give_up;
    // telling: in the give-up call; unwinding: after it.
    enum { waiting, telling, unwinding, given_up } state = waiting;
    Clock::time_point told_at;
    // Until then the work may end by itself; at the end of the grace it is
    // abandoned whatever it does.
    Clock::time_point unwound_by, grace_end;
    // What give_up or on_give_up raised: the caller's, in place of GivenUp.
    std::exception_ptr failure;
};

// The waits under way on this thread, the outermost first: a call made from
// an event while another waits has the only loop that still runs.
thread_local std::vector<Wait *> waits_here;

bool wait_done(Task &task, Clock::duration d) {
    std::unique_lock lock(task.m);
    return task.cv.wait_for(lock, d, [&task] { return task.done; });
}

bool is_done(Task &task) {
    std::lock_guard lock(task.m);
    return task.done;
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
        // A give-up call that fails counts as giving up; its exception goes
        // to the caller of this wait, not to a call from an event whose loop
        // made it.
        try {
            if (!w.give_up || !w.give_up(started)) return;
        } catch (...) {
            w.failure = std::current_exception();
        }
        {
            std::lock_guard lock(task.m);
            if (task.done) return;
            task.giving_up = true;
        }
        w.state = Wait::telling;
        w.told_at = Clock::now();
        try {
            if (w.on_give_up && !w.failure) w.on_give_up();
        } catch (...) {
            w.failure = std::current_exception();
        }
        // A call from an event meanwhile may have abandoned the work.
        if (w.state != Wait::telling) return;
        const auto now = Clock::now();
        w.state = Wait::unwinding;
        w.unwound_by = now + unwind_time;
        w.grace_end = now + CallThread::grace;
        return;
    }
    case Wait::telling:
        // Only a call from an event during the give-up call comes here: the
        // work, held up by what the give-up call waits for, makes way for it
        // once inside a call that left the program, never in code of ours.
        if (is_done(task) || Clock::now() < w.told_at + unwind_time) return;
        if (w.shared->abandon(task, false, w.shared) == CallThread::Shared::Abandoned::yes)
            w.state = Wait::given_up;
        return;
    case Wait::unwinding: {
        if (is_done(task)) return;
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

// Whether work of this thread's object is held in a give-up call that has
// lasted the grace: a call made from an event meanwhile, queued behind that
// work, goes no further.
bool held_behind_a_give_up_call(const CallThread::Shared *shared) {
    const auto now = Clock::now();
    for (Wait *w : waits_here)
        if (w->state == Wait::telling && w->shared.get() == shared && now >= w->told_at + CallThread::grace &&
            !is_done(w->task))
            return true;
    return false;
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
    return this_worker && this_worker->owner == shared_.get() && !this_worker->is_abandoned();
}

bool CallThread::given_up() { return this_worker && this_worker->is_abandoned(); }

void CallThread::outside(const std::function<void()> &f) {
    Worker *w = this_worker;
    if (!w) {
        f();
        return;
    }
    // Calls back into this program come on this thread, within f: only the
    // outermost call leaves.
    if (w->outside_depth == 0 ? !w->move(Worker::own, Worker::away) : w->is_abandoned()) throw GivenUp();
    ++w->outside_depth;
    // An inner call leaves the state to the outer one, but looks all the same.
    const auto back = [w] {
        return --w->outside_depth > 0 ? !w->is_abandoned() : w->move(Worker::away, Worker::own);
    };
    try {
        f();
    } catch (...) {
        if (!back()) throw GivenUp();
        throw;
    }
    if (!back()) throw GivenUp();
}

void CallThread::run(std::function<void()> work, int limit_ms, const std::function<void()> &on_give_up) {
    run(std::move(work), GiveUp([limit = std::chrono::milliseconds(limit_ms)](Clock::time_point started) {
            return limit > limit.zero() && Clock::now() - started >= limit;
        }), on_give_up);
}

void CallThread::run(std::function<void()> work, const GiveUp &give_up, const std::function<void()> &on_give_up) {
    if (given_up()) throw GivenUp();
    if (is_current()) {
        work();
        return;
    }
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    shared_->post(task, shared_);
    // Short slices: quick work costs one wake-up, long work keeps the window alive.
    constexpr auto slice = std::chrono::milliseconds(10);
    std::exception_ptr give_up_failed;
    if (!wait_done(*task, slice)) {
        Wait wait(shared_, *task, give_up, on_give_up);
        waits_here.push_back(&wait);
        struct Leave {
            ~Leave() { waits_here.pop_back(); }
        } leave;
        const bool pump = on_ui_thread();
        do {
            if (pump) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Outer waits of this thread too: their loops cannot run meanwhile.
            for (size_t i = 0; i < waits_here.size(); ++i) advance(*waits_here[i]);
            if (wait.state == Wait::given_up) {
                if (wait.failure) std::rethrow_exception(wait.failure);
                throw GivenUp();
            }
            if (held_behind_a_give_up_call(shared_.get()) && shared_->withdraw(*task)) throw GivenUp();
        } while (!wait_done(*task, slice));
        give_up_failed = wait.failure;
    }
    if (give_up_failed) std::rethrow_exception(give_up_failed);
    // Ended: its own outcome, unless it failed after being given up on. The
    // exception leaves the task, so that the worker, letting go of the task
    // later, no longer shares it with the caller.
    if (std::exception_ptr error = std::exchange(task->error, nullptr)) {
        if (task->giving_up) throw GivenUp();
        std::rethrow_exception(error);
    }
}

}  // namespace Calls
