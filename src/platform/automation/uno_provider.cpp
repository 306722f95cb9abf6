#include "platform/automation/uno_provider.h"

#include "foundation/user_action.h"
#include "platform/automation/automation.h"
#include "platform/automation/office_process.h"
#include "platform/automation/uno_local.h"
#include "platform/automation/uno_objects.h"
#include "platform/automation/uno_runtime.h"
#include "platform/automation/uno_session.h"
#include "platform/calls/call_thread.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/lang/XEventListener.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <cppuhelper/implbase1.hxx>

// The sessions: connecting to an office (attached or started), the current
// connection, letting a connection go, and the end of the program.
namespace Uno {

using namespace css;
using namespace css::uno;
using rtl::OUString;
using Automation::Error;
using Automation::Variant;

namespace {

std::mutex sessions_mutex;
// Every connection made, so that the end of the program can let go of the
// references of each: an object of an old connection kept in a global keeps
// its connection alive until static destruction, when releasing a UNO
// reference blocks on the runtime's torn-down locks.
std::vector<std::weak_ptr<Session>> &sessions() {
    static auto *s = new std::vector<std::weak_ptr<Session>>;
    return *s;
}

class BridgeListener : public cppu::WeakImplHelper1<lang::XEventListener> {
public:
    explicit BridgeListener(std::weak_ptr<Session> s) : session_(std::move(s)) {}
    void SAL_CALL disposing(const lang::EventObject &) override {
        if (auto s = session_.lock())
            s->dead = true;
    }

private:
    std::weak_ptr<Session> session_;
};

std::mutex session_mutex;
std::shared_ptr<Session> current_session;
std::optional<Options> configured;
std::shared_ptr<Child> started;  // the office of the current or last connection
// The failure of the last connection and the user action it happened in:
// one press of a button waits for an office at most once, however many
// connections its road asks for (a version query, then the connect). Asking
// anew (disconnect, other options) tries again.
std::optional<Error> failed_connection;
std::uint64_t failed_in = 0;

void remember_failure(const Error &e) {
    std::lock_guard lock(session_mutex);
    failed_connection = e;
    failed_in = UserAction::current();
}

// One attempt to reach an office on the pipe; false when none listens there.
// A session cut meanwhile keeps nothing and raises.
bool attach(Session &s, const Options &o) {
    Runtime &rt = runtime();
    Reference<connection::XConnection> connection;
    try {
        connection = rt.connector->connect(u(QStringLiteral("pipe,name=%1").arg(o.pipe)));
    } catch (const connection::NoConnectException &) {
        return false;
    }
    if (!s.keep_connection(connection))
        throw RuntimeException("abgebrochen");
    Reference<lang::XComponent> bridge(rt.bridges->createBridge(OUString(), "urp", connection, nullptr), UNO_QUERY);
    if (!s.keep_bridge(bridge))
        throw RuntimeException("abgebrochen");
    Reference<XComponentContext> ctx(Reference<bridge::XBridge>(bridge, UNO_QUERY_THROW)
                                         ->getInstance("StarOffice.ComponentContext"),
                                     UNO_QUERY);
    if (!ctx.is()) {
        bridge->dispose();
        return false;
    }
    Reference<lang::XMultiServiceFactory> smgr(ctx->getServiceManager(), UNO_QUERY_THROW);
    s.serviceManager <<= smgr;
    return true;
}

// The start limit of one connection attempt, for every step of it: an office
// that took the connection and does not answer holds a step for ever, so when
// the limit passes the session is cut (its connection closed, an office
// started for it ended) and the waiting step returns.
class StartLimit {
public:
    StartLimit(std::shared_ptr<Session> s, std::chrono::steady_clock::time_point at)
        : thread_([this, s = std::move(s), at] {
              std::unique_lock lock(m_);
              if (cv_.wait_until(lock, at, [this] { return done_; }))
                  return;
              passed_ = true;
              lock.unlock();
              s->abort();
          }) {}
    ~StartLimit() { finish(); }
    StartLimit(const StartLimit &) = delete;
    StartLimit &operator=(const StartLimit &) = delete;

    // Stops the watch; whether the limit had passed.
    bool finish() {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return passed_;
    }
    bool passed() {
        std::lock_guard lock(m_);
        return passed_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    bool passed_ = false;
    std::thread thread_;
};

void release_all_at_exit();

std::shared_ptr<Session> connect_session(const Options &o) {
    auto s = std::make_shared<Session>();
    {
        std::lock_guard lock(sessions_mutex);
        std::erase_if(sessions(), [](const std::weak_ptr<Session> &w) { return w.expired(); });
        sessions().push_back(s);
    }
    s->callTimeoutMs = o.callTimeoutMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.startTimeoutMs);
    auto work = [s, o, deadline] {
        StartLimit limit(s, deadline);
        const auto too_late = [&] {
            return Error(QStringLiteral("LibreOffice starten"), o.pipe,
                         QStringLiteral("LibreOffice antwortet nicht innerhalb von %1 s").arg(o.startTimeoutMs / 1000.0));
        };
        // Cut by the limit or given up by the caller: nothing more is started.
        const auto stop_if_cut = [&] {
            if (limit.passed())
                throw too_late();
            if (s->dead || Calls::CallThread::given_up())
                throw Error(QStringLiteral("LibreOffice starten"), o.pipe, QStringLiteral("abgebrochen"));
        };
        const auto connected = [&] {
            if (limit.finish())
                throw too_late();
            stop_if_cut();
        };
        try {
            if (attach(*s, o))
                return connected();
        } catch (const Exception &e) {
            stop_if_cut();
            // An office that was ended a moment ago may still take the
            // connection and then drop it: start a fresh one.
            qWarning("LibreOffice auf %s antwortet nicht: %s", qUtf8Printable(o.pipe),
                     qUtf8Printable(office_message(e)));
        }
        stop_if_cut();
        if (!o.startOffice)
            throw Error(QStringLiteral("LibreOffice starten"), o.pipe,
                        QStringLiteral("auf der Pipe läuft kein LibreOffice, und hier wird keines gestartet"));
        const std::shared_ptr<Child> child = watch_child(start_office(o), o.pipe);
        if (!s->start_child(child))
            stop_if_cut();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (const auto status = child->end_status()) {
                // The start program hands over to an office already running on the profile.
                if (!(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) {
                    stop_if_cut();
                    throw Error(QStringLiteral("LibreOffice starten"), o.soffice,
                                QStringLiteral("LibreOffice hat sich beim Start beendet"));
                }
            }
            stop_if_cut();
            try {
                if (attach(*s, o))
                    return connected();
            } catch (const Exception &) {
                // still starting up: the pipe exists before the office answers
            }
        }
    };
    try {
        Automation::run_waiting(work, o.startTimeoutMs + 5000, [s] { s->abort(); },
                                QStringLiteral("Verbindung zu LibreOffice"));
    } catch (const Exception &e) {
        throw Error(QStringLiteral("Verbindung zu LibreOffice"), o.pipe, office_message(e));
    }
    Reference<lang::XComponent> bridge = s->bridge;
    bridge->addEventListener(new BridgeListener(s));
    // The connections go when the application object does, at the end of
    // main: the office runtime's objects made after this point are torn down
    // before an atexit handler runs, and a bridge closing its pipe then
    // crashed while converting its write error. The atexit handler stays for
    // a program without an application object.
    static std::once_flag at_exit;
    std::call_once(at_exit, [] {
        std::atexit(release_all_at_exit);
        qAddPostRoutine(release_all_at_exit);
    });
    return s;
}

// Lets go of every object of a connection that is closed or dead, then of the
// connection. A proxy of an old bridge that is released only after a new
// bridge to the same office exists takes the new bridge down with it (both
// map the office's objects under the same ids), so this happens before the
// next connection.
void drop_session(Session &s) {
    run_disconnect_handlers();
    release_objects_of(&s);
    s.serviceManager.clear();
    s.close();
}

void release_all_at_exit() {
    Automation::close_calls();
    release_all_objects();
    // Held here first: a connection whose last owner went before its bridge
    // was disposed would leave the bridge's threads running into exit.
    std::vector<std::shared_ptr<Session>> all;
    {
        std::lock_guard lock(sessions_mutex);
        for (const auto &w : sessions())
            if (auto s = w.lock())
                all.push_back(std::move(s));
    }
    {
        std::lock_guard lock(session_mutex);
        current_session.reset();
    }
    for (const auto &s : all) {
        s->close();
        s->serviceManager.clear();
        s->bridge.clear();
        s->connection.clear();
    }
    forget_types();
}

}  // namespace

Options options_from_environment() {
    Options o;
    o.soffice = find_soffice();
    o.pipe = qEnvironmentVariable("QUARVEL_UNO_PIPE", QStringLiteral("quarvel-%1").arg(::getuid()));
    o.profile = qEnvironmentVariable("QUARVEL_UNO_PROFILE");
    bool ok = false;
    if (int ms = qEnvironmentVariableIntValue("QUARVEL_UNO_START_TIMEOUT_MS", &ok); ok && ms > 0)
        o.startTimeoutMs = ms;
    if (int ms = qEnvironmentVariableIntValue("QUARVEL_UNO_CALL_TIMEOUT_MS", &ok); ok && ms > 0)
        o.callTimeoutMs = ms;
    return o;
}

Options options() {
    std::lock_guard lock(session_mutex);
    if (!configured)
        configured = options_from_environment();
    return *configured;
}

void set_options(const Options &o) {
    std::lock_guard lock(session_mutex);
    configured = o;
    failed_connection.reset();
}

void set_call_timeout(int ms) {
    std::lock_guard lock(session_mutex);
    if (!configured)
        configured = options_from_environment();
    configured->callTimeoutMs = ms;
    if (current_session)
        current_session->callTimeoutMs = ms;
}

Variant create_struct(const QString &typeName) { return struct_object(typeName); }

Variant service_manager() {
    const Options o = options();
    std::shared_ptr<Session> s, dead;
    {
        std::lock_guard lock(session_mutex);
        if (current_session && !current_session->dead)
            s = current_session;
        else if (current_session)
            dead.swap(current_session);
    }
    if (dead)
        drop_session(*dead);
    if (!s) {
        {
            std::lock_guard lock(session_mutex);
            if (failed_connection && failed_in != 0 && failed_in == UserAction::current())
                throw *failed_connection;
        }
        try {
            s = connect_session(o);
        } catch (const Error &e) {
            remember_failure(e);
            throw;
        }
        std::lock_guard lock(session_mutex);
        // Attached again to the office we started, still running on that pipe:
        // it stays ours, to be ended when it hangs.
        if (!s->child() && started && started->pipe == o.pipe && !started->end_status())
            s->share_child(started);
        current_session = s;
        started = s->child();
    }
    return office_object(s->serviceManager, s, true);
}

qint64 office_pid() {
    std::lock_guard lock(session_mutex);
    return started && !started->end_status() ? started->pid : 0;
}

void set_end_office_question(std::function<bool()> ask) { set_end_question(std::move(ask)); }

bool signal_office(int sig) {
    std::shared_ptr<Child> c;
    {
        std::lock_guard lock(session_mutex);
        c = started;
    }
    return c && c->signal(sig);
}

bool connected() {
    std::lock_guard lock(session_mutex);
    return current_session && !current_session->dead;
}

void disconnect() {
    std::shared_ptr<Session> s;
    {
        std::lock_guard lock(session_mutex);
        s.swap(current_session);
        failed_connection.reset();
    }
    if (s)
        drop_session(*s);
}

}  // namespace Uno
