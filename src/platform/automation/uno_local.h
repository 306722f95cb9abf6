#pragma once

#include "platform/automation/variant.h"

#include <com/sun/star/uno/Any.hxx>

#include <functional>

namespace Uno {

// An object of this program, written in C++ UNO (a transferable, a listener),
// as a late-bound argument of calls into the office. The office calls it back
// on a bridge thread while the call that handed it over may still wait.
Automation::Variant local_object(const css::uno::Any &object);

// Runs the handler each time before a connection is let go (disconnect, a
// dead one replaced) while its objects still reach the office: an object of
// ours that the office keeps would outlive the connection as a dead proxy
// there, and every office call that touches it would fail. Not at the end of
// the program: a remote call then races the runtime's teardown.
void on_disconnect(std::function<void()> handler);
// The connection, before it lets go: runs the handlers in their order.
void run_disconnect_handlers();

}  // namespace Uno
