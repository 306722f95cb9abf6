#pragma once

#include "platform/automation/variant.h"

#include <functional>

// Late-bound automation: objects called by member name (case-insensitive) or
// by dispatch id. Every call to an office object goes through Automation::call.
namespace Automation {

enum class CallKind { Method, Get, Put };

// A member by name, or by dispatch id where the object model gives one.
struct Member {
    Member(const QString &n) : name(n) {}
    Member(const char *n) : name(QString::fromUtf8(n)) {}
    explicit Member(int id) : dispid(id) {}
    QString name;
    int dispid = -1;
    QString text() const;
};

class Object {
public:
    virtual ~Object();
    // Names the object in error messages (its interface or class).
    virtual QString typeName() const = 0;
    // Does one call. For Put the value is the last argument. By-reference
    // arguments receive out values. Only Automation::call calls this.
    virtual Variant dispatch(CallKind kind, const Member &member, Args &args) = 0;
    // Longest wait for one call in milliseconds; 0 waits without limit.
    virtual int callTimeoutMs() const { return 0; }
    // True when this call reaches no office and is quick: it then runs on the
    // user-interface thread while no other call is under way, since handing it
    // to the call thread costs more than the call itself.
    virtual bool runsHere(CallKind, const Member &, const Args &) const { return false; }
    // Called from the waiting thread when a call ran past callTimeoutMs: must
    // make the pending call return soon (for an office: drop its connection).
    virtual void abortCalls() {}
};

// The one door for late-bound calls. The object's work runs on the call
// thread while the user-interface thread keeps processing its events, as an
// outgoing COM call does; a call that does not return within the object's time
// limit is aborted. Every failure arrives as Error naming the operation, the
// object and the cause.
Variant call(const Variant &target, CallKind kind, const Member &member, Args args = {});

// Runs work on the office's call thread and waits for it while processing
// events; timeoutMs (0: none) after the work started, onTimeout is called and
// Error raised. Called from the call thread itself, work runs at once.
// Exceptions of work pass through.
void run_waiting(const std::function<void()> &work, int timeoutMs,
                 const std::function<void()> &onTimeout, const QString &what);

// At program end, once the office objects are let go: every later call fails
// at once instead of reaching a connection or thread that is being torn down.
void close_calls();

// CreateOleObject resolves a ProgID to a new object; "com.sun.star.ServiceManager"
// is the office's service manager. Other servers register their ProgIDs.
using Factory = std::function<Variant()>;
void register_class(const QString &progid, Factory factory);
Variant CreateOleObject(const QString &progid);

// Tests: the hook runs before every call and may raise to inject a failure.
using FailureHook = std::function<void(const Object &, CallKind, const Member &)>;
void set_failure_hook(FailureHook hook);

}  // namespace Automation
