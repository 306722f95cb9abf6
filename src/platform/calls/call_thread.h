#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A thread that carries out work for callers who wait for it, first come,
// first served; a waiting user-interface thread keeps processing its events.
// Work that gets stuck is given up on alone: it keeps its thread, and the
// work queued behind it moves to a fresh one. Only that fresh thread is the
// call thread from then on: the given-up work, should it come back, is told
// so at its next call and goes no further.
namespace Calls {

// The caller stopped waiting for its work (see CallThread::run); also
// raised inside work that was given up, where it goes on calling. No
// failure of the work's own: it is no std::exception, so that no handler
// for failures takes it for one and goes on. A catch (...) in code that
// runs on a call thread lets it pass: catch (const GivenUp &) { throw; }
// before it.
class GivenUp {};

class CallThread {
public:
    using Clock = std::chrono::steady_clock;
    // Asked every slice once the work has started: whether to stop waiting.
    using GiveUp = std::function<bool(Clock::time_point started)>;

    // After on_give_up has returned, how long work has to end before it is
    // left to itself.
    static constexpr std::chrono::milliseconds grace{3000};

    CallThread();
    // Ends the thread once the work queued has been done; a thread whose
    // work was given up on ends by itself when that work returns.
    ~CallThread();
    CallThread(const CallThread &) = delete;
    CallThread &operator=(const CallThread &) = delete;

    // Runs work on this thread and waits for it; exceptions of work pass
    // through. When give_up says so, on_give_up is called (it should make
    // the work return soon; it may take as long as it likes, a question to
    // the user), the work gets the grace from when on_give_up returned to
    // end, and GivenUp is raised unless the work succeeded meanwhile. Work
    // still running is abandoned from half a second before the end of the
    // grace on, as soon as it is inside outside(), and at the end of the
    // grace whatever it does. Work that has ended is never given up on:
    // that is looked at after every pass of the event loop. Called from
    // this thread itself, work runs at once; called from work that was given
    // up, it raises GivenUp without running it.
    //
    // A call made while this thread waits for another (from an event) also
    // gives up on the outer work when that is due, so that neither waits on
    // the other for ever. During the outer on_give_up it abandons the outer
    // work once that is inside outside() and on_give_up has run for the
    // grace less half a second; work that is in code of its own is left
    // alone, and the call, should it still wait behind that work when
    // on_give_up has run for the grace, raises GivenUp without running.
    //
    // So every wait ends: past its give-up point at most on_give_up's own
    // time and the grace later; a call from an event during on_give_up that
    // waits behind the work given up on, at most the grace after on_give_up
    // began, and once its own work has started, by its own limit (each
    // bound plus a slice of 10 ms and the longest event handled meanwhile).
    //
    // An exception of give_up or on_give_up counts as giving up, from when
    // it was raised (on_give_up is not called after give_up failed): the
    // work is left the grace as above, and the exception reaches the caller
    // in place of GivenUp, whatever the work did. Should the fresh thread
    // for the work queued behind given-up work fail to start, those calls
    // fail with that error, and a later call tries again.
    //
    // What the work holds, the function object and its captures (office
    // references among them), is let go of before its caller learns that
    // the work has ended or failed: once run returns or raises, nothing of
    // the work is left, so that a capture may point into the caller's scope
    // and its destructor may still call out while the caller's connection
    // is there. Only work given up on keeps what it holds until it ends by
    // itself, on its own thread.
    void run(std::function<void()> work, const GiveUp &give_up, const std::function<void()> &on_give_up);
    // The same with a limit counted from when the work starts; 0: none.
    void run(std::function<void()> work, int limit_ms, const std::function<void()> &on_give_up);

    // Whether this thread is the live thread of this object.
    bool is_current() const;

    // For work: runs f, a call that leaves the program and may not come
    // back in time (an office or scheduler request). Only while such a call
    // is under way is the work given up on before the grace is over: the
    // rest of the work can never run beside the thread that takes its
    // place. Work that was given up raises GivenUp here, before f and after
    // it, also in a call made within f. Off the call threads, f just runs.
    static void outside(const std::function<void()> &f);
    // Whether this thread runs work that was given up.
    static bool given_up();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

// The call threads of the program, one a kind of peer, made on first use
// and never destroyed: an object let go of during static destruction may
// still make a call, and a thread must not be joined while exit runs.
CallThread &office_calls();
CallThread &scheduler_calls();

// Whether this is the thread of the application's event loop.
bool on_ui_thread();

}  // namespace Calls
