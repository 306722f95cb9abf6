#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

// A thread that carries out work for callers who wait for it, first come,
// first served; a waiting user-interface thread keeps processing its events.
// Work that gets stuck is given up on alone: it keeps its thread, and the
// work queued behind it moves to a fresh one.
namespace Calls {

// The caller stopped waiting for its work (see CallThread::run).
class GivenUp : public std::runtime_error {
public:
    GivenUp() : std::runtime_error("work given up") {}
};

class CallThread {
public:
    using Clock = std::chrono::steady_clock;
    // Asked every slice once the work has started: whether to stop waiting.
    using GiveUp = std::function<bool(Clock::time_point started)>;

    CallThread();
    // Ends the thread once the work queued has been done; a thread whose
    // work was given up on ends by itself when that work returns.
    ~CallThread();
    CallThread(const CallThread &) = delete;
    CallThread &operator=(const CallThread &) = delete;

    // Runs work on this thread and waits for it; exceptions of work pass
    // through. When give_up says so, on_give_up is called (it should make
    // the work return soon), the work gets a moment to end, and GivenUp is
    // raised; work still running then is abandoned. Called from this thread
    // itself, work runs at once.
    void run(std::function<void()> work, const GiveUp &give_up, const std::function<void()> &on_give_up);
    // The same with a limit counted from when the work starts; 0: none.
    void run(std::function<void()> work, int limit_ms, const std::function<void()> &on_give_up);

    bool is_current() const;

private:
    struct Shared;
    struct Task;
    void start_worker();
    void abandon(const std::shared_ptr<Task> &task);
    std::shared_ptr<Shared> shared_;
};

}  // namespace Calls
