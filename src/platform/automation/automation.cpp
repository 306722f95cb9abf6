#include "platform/automation/automation.h"

#include "platform/automation/uno_provider.h"
#include "platform/calls/call_thread.h"

#include <QHash>
#include <atomic>

namespace Automation {

QString Member::text() const {
    return dispid >= 0 ? QStringLiteral("DispID %1").arg(dispid) : name;
}

Object::~Object() = default;

namespace {

std::atomic<bool> calls_closed{false};
// Calls handed to the call thread whose work has not ended.
std::atomic<int> calls_away{0};

FailureHook failure_hook;

QHash<QString, Factory> &factories() {
    static QHash<QString, Factory> f;
    return f;
}

}  // namespace

void run_waiting(const std::function<void()> &work, int timeoutMs,
                 const std::function<void()> &onTimeout, const QString &what) {
    if (calls_closed)
        throw Error(what, QString(), QStringLiteral("das Programm endet"));
    Calls::CallThread &worker = Calls::office_calls();
    if (worker.is_current()) {
        work();
        return;
    }
    // Work given up on goes no further: nothing of it runs beside the work
    // that took its place, and no clean-up of it takes this for an office
    // failure.
    if (Calls::CallThread::given_up())
        throw Calls::GivenUp();
    // Counted until the work ends, also when its caller gave up on it.
    ++calls_away;
    auto counted = [work] {
        struct Done {
            ~Done() { --calls_away; }
        } done;
        work();
    };
    try {
        worker.run(counted, timeoutMs, onTimeout);
    } catch (const Calls::GivenUp &) {
        throw Error(what, QString(),
                    QStringLiteral("keine Antwort innerhalb von %1 s").arg(timeoutMs / 1000.0));
    }
}

Variant call(const Variant &target, CallKind kind, const Member &member, Args args) {
    const ObjectPtr obj = target.object();
    if (!obj)
        throw Error(member.text(), target.kindName(),
                    QStringLiteral("Variant enthält kein Objekt"));
    if (failure_hook)
        failure_hook(*obj, kind, member);
    if (!calls_closed && calls_away == 0 && Calls::on_ui_thread() && obj->runsHere(kind, member, args))
        return obj->dispatch(kind, member, args);
    // Shared with the job: a call abandoned after its time limit may still finish later.
    struct State {
        Args args;
        Variant result;
    };
    auto state = std::make_shared<State>(State{std::move(args), {}});
    run_waiting([obj, kind, member, state] {
        state->result = obj->dispatch(kind, member, state->args);
    }, obj->callTimeoutMs(), [obj] { obj->abortCalls(); },
                QStringLiteral("%1 (%2)").arg(member.text(), obj->typeName()));
    return state->result;
}

void register_class(const QString &progid, Factory factory) {
    factories().insert(progid.toLower(), std::move(factory));
}

Variant CreateOleObject(const QString &progid) {
    if (progid.compare(QLatin1String("com.sun.star.ServiceManager"), Qt::CaseInsensitive) == 0)
        return Uno::service_manager();
    const auto it = factories().constFind(progid.toLower());
    if (it == factories().constEnd())
        throw Error(QStringLiteral("CreateOleObject"), progid,
                    QStringLiteral("Ungültige Klassenzeichenfolge"));
    return (*it)();
}

void close_calls() { calls_closed = true; }

void set_failure_hook(FailureHook hook) { failure_hook = std::move(hook); }

}  // namespace Automation
