#include "platform/calls/call_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace Calls {

// One piece of work; the waiting side holds it as long as the worker does.
struct CallThread::Task {
    std::function<void()> work;
    std::exception_ptr error;
    bool started = false;
    bool done = false;
    Clock::time_point start;
    // The worker that took it.
    const std::atomic<bool> *taken_by = nullptr;
    std::mutex m;
    std::condition_variable cv;
};

// What the workers share with the object; an abandoned worker keeps it
// alive until its stuck work returns.
struct CallThread::Shared {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Task>> queue;
    bool stop = false;
    std::thread worker;
    std::shared_ptr<std::atomic<bool>> worker_abandoned;
};

namespace {

thread_local const void *current_shared = nullptr;

bool on_ui_thread() {
    auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

CallThread::CallThread() : shared_(std::make_shared<Shared>()) {
    std::lock_guard lock(shared_->m);
    start_worker();
}

CallThread::~CallThread() {
    std::thread worker;
    {
        std::lock_guard lock(shared_->m);
        shared_->stop = true;
        worker = std::move(shared_->worker);
    }
    shared_->cv.notify_all();
    if (worker.joinable()) worker.join();
}

// With the lock held.
void CallThread::start_worker() {
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    shared_->worker_abandoned = abandoned;
    shared_->worker = std::thread([s = shared_, abandoned] {
        current_shared = s.get();
        for (;;) {
            std::shared_ptr<Task> task;
            {
                std::unique_lock lock(s->m);
                s->cv.wait(lock, [&] { return *abandoned || s->stop || !s->queue.empty(); });
                // Work queued behind given-up work belongs to the next worker.
                if (*abandoned || s->queue.empty()) return;
                task = std::move(s->queue.front());
                s->queue.pop_front();
                std::lock_guard task_lock(task->m);
                task->started = true;
                task->start = Clock::now();
                task->taken_by = abandoned.get();
            }
            task->cv.notify_all();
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
    });
}

void CallThread::abandon(const std::shared_ptr<Task> &task) {
    std::lock_guard lock(shared_->m);
    {
        std::lock_guard task_lock(task->m);
        if (task->done || task->taken_by != shared_->worker_abandoned.get()) return;
    }
    *shared_->worker_abandoned = true;
    shared_->worker.detach();
    start_worker();
    shared_->cv.notify_all();
}

bool CallThread::is_current() const { return current_shared == shared_.get(); }

void CallThread::run(std::function<void()> work, const GiveUp &give_up, const std::function<void()> &on_give_up) {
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
    shared_->cv.notify_all();

    const bool pump = on_ui_thread();
    const auto wait = [&task](Clock::duration d) {
        std::unique_lock lock(task->m);
        return task->cv.wait_for(lock, d, [&task] { return task->done; });
    };
    // Short slices: quick work costs one wake-up, long work keeps the window alive.
    while (!wait(std::chrono::milliseconds(10))) {
        if (pump) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Clock::time_point started;
        {
            std::lock_guard lock(task->m);
            if (!task->started) continue;
            started = task->start;
        }
        if (!give_up || !give_up(started)) continue;
        if (on_give_up) on_give_up();
        // A moment to unwind before the work is left to itself.
        const auto grace = Clock::now() + std::chrono::seconds(3);
        while (!wait(std::chrono::milliseconds(10)) && Clock::now() < grace)
            if (pump) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        abandon(task);
        throw GivenUp();
    }
    if (task->error) std::rethrow_exception(task->error);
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
