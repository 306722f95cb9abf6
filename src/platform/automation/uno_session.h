#pragma once

#include "platform/automation/office_process.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Any.hxx>

// One connection to one office process, as the objects of that connection
// see it. Connecting, letting go and the end of the program are in
// uno_provider.cpp.
namespace Uno {

struct Session {
    // Set once by attach (keep_connection, keep_bridge), read by abort() from
    // the thread that gives up on a call.
    css::uno::Reference<css::connection::XConnection> connection;
    css::uno::Reference<css::lang::XComponent> bridge;
    css::uno::Any serviceManager;  // typed XMultiServiceFactory
    std::atomic<bool> dead{false};
    std::atomic<int> callTimeoutMs{0};
    // The bridge is disposed once. Disposing waits until no call of the
    // connection runs, also one abandoned after its time limit that is held
    // inside a call back of ours: for such a connection only a thread of its
    // own waits, never the caller.
    std::atomic<bool> disposing{false};

    // The office we started; null when attached to one.
    std::shared_ptr<Child> child() const;
    // An office just started for this session becomes its own; a session
    // cut meanwhile (abort) takes none: the office is ended at once, false.
    bool start_child(const std::shared_ptr<Child> &office);
    // An office started for an earlier session, reached again.
    void share_child(const std::shared_ptr<Child> &office);
    // The connection and the bridge of a session being connected; false, and
    // the session keeps nothing, when it was cut meanwhile.
    bool keep_connection(const css::uno::Reference<css::connection::XConnection> &c);
    bool keep_bridge(const css::uno::Reference<css::lang::XComponent> &b);

    // Cuts the connection at once, so that waiting calls return; ends our own
    // office unless told to keep it (a hung office cannot be reused; the next
    // connection starts a fresh one) and disposes the bridge on a thread of
    // its own.
    void abort(bool end_office = true);
    // Closes the connection and disposes the bridge unless abort does.
    void close();

private:
    void close_connection();

    // Orders abort() against the steps of connecting, which run on another
    // thread: what is started or connected after a cut is undone at once.
    mutable std::mutex m_;
    std::shared_ptr<Child> child_;
};

// An office of ours that stopped answering is ended, unless it holds
// documents opened here and the question says to keep it.
bool may_end_office(Session &s);
// The question may_end_office asks; null: none, the office is ended.
void set_end_question(std::function<bool()> ask);

}  // namespace Uno
