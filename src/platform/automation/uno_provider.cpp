#include "platform/automation/uno_provider.h"
#include "platform/automation/uno_local.h"

#include "platform/automation/automation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <map>
#include <set>
#include <vector>

#include <com/sun/star/beans/Property.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XEventListener.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XTypeProvider.hpp>
#include <com/sun/star/reflection/InvocationTargetException.hpp>
#include <com/sun/star/reflection/ParamMode.hpp>
#include <com/sun/star/reflection/XIdlArray.hpp>
#include <com/sun/star/reflection/XIdlClass.hpp>
#include <com/sun/star/reflection/XIdlField2.hpp>
#include <com/sun/star/reflection/XIdlMethod.hpp>
#include <com/sun/star/reflection/XIdlReflection.hpp>
#include <com/sun/star/reflection/theCoreReflection.hpp>
#include <com/sun/star/script/CannotConvertException.hpp>
#include <com/sun/star/script/Converter.hpp>
#include <com/sun/star/script/XTypeConverter.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>

extern char **environ;

namespace Uno {

using namespace css;
using namespace css::uno;
using rtl::OUString;
using Automation::CallKind;
using Automation::Error;
using Automation::Variant;

namespace {

QString q(const OUString &s) {
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(s.getStr()), s.getLength());
}

OUString u(const QString &s) {
    return OUString(reinterpret_cast<const sal_Unicode *>(s.utf16()), s.size());
}

QString office_message(const Exception &e) {
    QString m = q(e.Message);
    // The office appends a source position to some messages in debug builds.
    const int at = m.indexOf(QLatin1String(" at /"));
    return at > 0 ? m.left(at) : m;
}

// The process's own UNO runtime: reflection, type conversion, connections.
struct Runtime {
    Reference<XComponentContext> ctx;
    Reference<reflection::XIdlReflection> reflection;
    Reference<script::XTypeConverter> converter;
    Reference<connection::XConnector> connector;
    Reference<bridge::XBridgeFactory2> bridges;
};

Runtime &runtime() {
    static std::once_flag once;
    // Never destroyed: the UNO libraries may be torn down before our statics.
    static Runtime &rt = *new Runtime;
    static QString failure;
    std::call_once(once, [] {
        // A write to the pipe of an office that died would otherwise end
        // this program; the bridge reports the broken pipe as an error.
        ::signal(SIGPIPE, SIG_IGN);
        // Without it the first remote call fails with a disposed bridge.
        if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP"))
            qputenv("URE_BOOTSTRAP",
                    "vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc");
        try {
            rt.ctx = cppu::defaultBootstrap_InitialComponentContext();
            rt.reflection = reflection::theCoreReflection::get(rt.ctx);
            rt.converter = script::Converter::create(rt.ctx);
            rt.connector = connection::Connector::create(rt.ctx);
            rt.bridges = bridge::BridgeFactory::create(rt.ctx);
        } catch (const Exception &e) {
            failure = office_message(e);
        }
    });
    if (!rt.ctx.is() || !rt.bridges.is())
        throw Error(QStringLiteral("UNO-Laufzeit starten"), QStringLiteral("LibreOffice"),
                    failure.isEmpty() ? QStringLiteral("nicht verfügbar") : failure);
    return rt;
}

// An office this program started, leader of its own process group. A thread
// of its own waits for its end, so that an office that ends on its own leaves
// no zombie. It is reaped under the lock that signals take: a signal goes only
// to the group while its number is still ours, never to a later process that
// was given the same number.
struct Child {
    pid_t pid = 0;
    QString pipe;  // where it accepts connections
    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    int status = 0;
    // A document was opened or created in it through this program.
    std::atomic<bool> holds_documents{false};

    std::optional<int> end_status() {
        std::lock_guard lock(m);
        return ended ? std::optional<int>(status) : std::nullopt;
    }
    bool wait_end(int ms) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended; });
    }
    bool signal(int sig) {
        std::lock_guard lock(m);
        return !ended && ::kill(-pid, sig) == 0;
    }
};

std::shared_ptr<Child> watch_child(pid_t pid, const QString &pipe) {
    auto c = std::make_shared<Child>();
    c->pid = pid;
    c->pipe = pipe;
    std::thread([c] {
        siginfo_t info{};
        int r;
        // Waits for the end without reaping: until reaped below, the number stays ours.
        do
            r = ::waitid(P_PID, id_t(c->pid), &info, WEXITED | WNOWAIT);
        while (r < 0 && errno == EINTR);
        int status = 0;
        {
            std::lock_guard lock(c->m);
            while (::waitpid(c->pid, &status, 0) < 0 && errno == EINTR) {
            }
            c->ended = true;
            c->status = status;
        }
        c->cv.notify_all();
    }).detach();
    return c;
}

struct Session;
std::mutex sessions_mutex;
// Every connection made, so that the end of the program can let go of the
// references of each: an object of an old connection kept in a global keeps
// its connection alive until static destruction, when releasing a UNO
// reference blocks on the runtime's torn-down locks.
std::vector<std::weak_ptr<Session>> &sessions() {
    static auto *s = new std::vector<std::weak_ptr<Session>>;
    return *s;
}

// One connection to one office process.
struct Session {
    Reference<connection::XConnection> connection;
    Reference<lang::XComponent> bridge;
    Any serviceManager;  // typed XMultiServiceFactory
    std::atomic<bool> dead{false};
    std::shared_ptr<Child> child;  // the office we started; null when attached to one
    std::atomic<int> callTimeoutMs{0};

    // Drops the bridge so that waiting calls return, and ends our own office
    // unless told to keep it (a hung office cannot be reused; the next
    // connection starts a fresh one).
    void abort(bool end_office = true) {
        dead = true;
        if (child && end_office && child->signal(SIGKILL)) {
            // Not forever: waiting here must not hang the caller in turn.
            if (!child->wait_end(3000))
                qWarning("LibreOffice (Prozess %d) endet nicht", int(child->pid));
        }
        try {
            if (bridge.is())
                bridge->dispose();
        } catch (const Exception &e) {
            qWarning("Abbruch der UNO-Verbindung: %s", qUtf8Printable(office_message(e)));
        }
    }
};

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

// Everything that holds a UNO reference lets go of it in one step before the
// process ends: released later, during static destruction, the UNO runtime is
// already gone and the release crashes.
class Holder {
public:
    Holder();
    virtual ~Holder();
    virtual void release_now() = 0;
    // The connection whose office the reference lives in; null for none.
    virtual const Session *session_of() const { return nullptr; }

protected:
    // Called first thing by the most derived destructor: once its members
    // start going, another thread must no longer find the object.
    void unregister();
};

std::mutex live_mutex;
std::set<Holder *> &live() {
    static auto *l = new std::set<Holder *>;
    return *l;
}

Holder::Holder() {
    std::lock_guard lock(live_mutex);
    live().insert(this);
}

Holder::~Holder() { unregister(); }

void Holder::unregister() {
    std::lock_guard lock(live_mutex);
    live().erase(this);
}

// Lets go of every object of a connection that is closed or dead. A proxy of
// an old bridge that is released only after a new bridge to the same office
// exists takes the new bridge down with it (both map the office's objects
// under the same ids), so this happens before the next connection.
void release_objects_of(Session *s) {
    {
        std::lock_guard lock(live_mutex);
        for (Holder *h : live())
            if (h->session_of() == s)
                h->release_now();
    }
    s->serviceManager.clear();
}

std::mutex session_mutex;
std::shared_ptr<Session> current_session;
std::function<bool()> end_office_question;

// An office of ours that stopped answering is ended, unless it holds
// documents opened here and the question says to keep it.
bool may_end_office(Session &s) {
    if (!s.child || !s.child->holds_documents || s.child->end_status())
        return true;
    std::function<bool()> ask;
    {
        std::lock_guard lock(session_mutex);
        ask = end_office_question;
    }
    return !ask || ask();
}

std::optional<Options> configured;
std::shared_ptr<Child> started;  // the office of the current or last connection

// ---- type information, learnt once per interface type ----

struct Interface {
    QHash<QString, Reference<reflection::XIdlMethod>> methods;     // by lower-case name
    QHash<QString, Reference<reflection::XIdlField2>> attributes;  // by lower-case name
};

// How a name is reached on objects of one static type.
struct Target {
    enum How { Method, Attribute, Property } how = Method;
    bool onStatic = false;  // a member of the static type: no interface query needed
    OUString iface;
    Reference<reflection::XIdlMethod> method;
    std::vector<Type> params;
    std::vector<reflection::ParamMode> modes;
    Reference<reflection::XIdlField2> field;
    OUString property;
    Type valueType;
};

std::mutex cache_mutex;
QHash<QString, std::shared_ptr<const Interface>> interfaces;
QHash<QString, Target> targets;  // static type | call kind | lower-case name
QHash<QString, QHash<QString, Reference<reflection::XIdlField2>>> struct_fields;

std::shared_ptr<const Interface> interface_info(const OUString &typeName) {
    const QString key = q(typeName);
    {
        std::lock_guard lock(cache_mutex);
        if (auto it = interfaces.constFind(key); it != interfaces.constEnd())
            return *it;
    }
    auto info = std::make_shared<Interface>();
    if (auto cls = runtime().reflection->forName(typeName); cls.is()) {
        for (const auto &m : cls->getMethods())
            info->methods.insert(q(m->getName()).toLower(), m);
        for (const auto &f : cls->getFields())
            info->attributes.insert(q(f->getName()).toLower(),
                                    Reference<reflection::XIdlField2>(f, UNO_QUERY));
    }
    std::lock_guard lock(cache_mutex);
    interfaces.insert(key, info);
    return info;
}

Target method_target(const OUString &iface, const Reference<reflection::XIdlMethod> &m) {
    Target t;
    t.how = Target::Method;
    t.iface = iface;
    t.method = m;
    const auto types = m->getParameterTypes();
    const auto infos = m->getParameterInfos();
    for (sal_Int32 i = 0; i < types.getLength(); ++i) {
        t.params.emplace_back(TypeClass(types[i]->getTypeClass()), types[i]->getName());
        t.modes.push_back(infos[i].aMode);
    }
    return t;
}

Target attribute_target(const OUString &iface, const Reference<reflection::XIdlField2> &f) {
    Target t;
    t.how = Target::Attribute;
    t.iface = iface;
    t.field = f;
    t.valueType = Type(TypeClass(f->getType()->getTypeClass()), f->getType()->getName());
    return t;
}

// Finds a member of one interface type for a call of the given kind.
std::optional<Target> find_in(const OUString &iface, CallKind kind, const QString &lname,
                              int argc) {
    const auto info = interface_info(iface);
    switch (kind) {
    case CallKind::Method:
        if (auto m = info->methods.value(lname); m.is())
            return method_target(iface, m);
        break;
    case CallKind::Get:
        if (auto f = info->attributes.value(lname); f.is() && argc == 0)
            return attribute_target(iface, f);
        if (auto m = info->methods.value(QLatin1String("get") + lname); m.is())
            if (m->getParameterTypes().getLength() == argc)
                return method_target(iface, m);
        break;
    case CallKind::Put:
        if (auto f = info->attributes.value(lname);
            f.is() && f->getAccessMode() != reflection::FieldAccessMode_READONLY)
            return attribute_target(iface, f);
        if (auto m = info->methods.value(QLatin1String("set") + lname); m.is())
            if (m->getParameterTypes().getLength() == argc + 1)
                return method_target(iface, m);
        break;
    }
    return std::nullopt;
}

// ---- the late-bound objects ----

class UnoObject;
Variant to_variant(const Any &a, const std::shared_ptr<Session> &s);
Any to_any(const Variant &v);

Any convert(const Variant &v, const Type &t) {
    Any a = to_any(v);
    if (t.getTypeClass() == TypeClass_ANY || a.getValueType() == t)
        return a;
    if (!a.hasValue() && t.getTypeClass() == TypeClass_INTERFACE) {
        Reference<XInterface> none;
        return Any(&none, t);
    }
    return runtime().converter->convertTo(a, t);
}

class StructObject : public Automation::Object, public Holder {
public:
    explicit StructObject(Any value) : value_(std::move(value)) {}
    ~StructObject() override { unregister(); }
    void release_now() override { value_.clear(); }
    QString typeName() const override { return q(value_.getValueTypeName()); }
    const Any &value() const { return value_; }

    Variant dispatch(CallKind kind, const Automation::Member &member, Automation::Args &args) override {
        const auto field = field_of(member.name);
        try {
            if (kind == CallKind::Put) {
                if (args.size() != 1)
                    throw Error(member.text(), typeName(), QStringLiteral("falsche Parameteranzahl"));
                const Type t(TypeClass(field->getType()->getTypeClass()), field->getType()->getName());
                field->set(value_, convert(args.back(), t));
                return {};
            }
            return to_variant(field->get(value_), nullptr);
        } catch (const Exception &e) {
            throw Error(member.text(), typeName(), office_message(e));
        }
    }

private:
    Reference<reflection::XIdlField2> field_of(const QString &name) {
        const QString type = typeName();
        std::unique_lock lock(cache_mutex);
        auto it = struct_fields.find(type);
        if (it == struct_fields.end()) {
            lock.unlock();
            QHash<QString, Reference<reflection::XIdlField2>> fields;
            if (auto cls = runtime().reflection->forName(value_.getValueTypeName()); cls.is())
                for (const auto &f : cls->getFields())
                    fields.insert(q(f->getName()).toLower(),
                                  Reference<reflection::XIdlField2>(f, UNO_QUERY));
            lock.lock();
            it = struct_fields.insert(type, fields);
        }
        auto f = it->value(name.toLower());
        if (!f.is())
            throw Error(name, type, QStringLiteral("unbekanntes Feld"));
        return f;
    }
    Any value_;
};

class UnoObject : public Automation::Object, public Holder {
public:
    UnoObject(Any ref, std::shared_ptr<Session> s, bool serviceManager = false)
        : ref_(std::move(ref)), session_(std::move(s)), serviceManager_(serviceManager) {}
    ~UnoObject() override { unregister(); }
    void release_now() override {
        ref_.clear();
        queried_.clear();
        types_.reset();
    }

    const Session *session_of() const override { return session_.get(); }
    QString typeName() const override { return q(ref_.getValueTypeName()); }
    const Any &ref() const { return ref_; }
    int callTimeoutMs() const override { return session_ ? session_->callTimeoutMs.load() : 0; }
    void abortCalls() override {
        if (auto s = session_) {
            const bool end_office = may_end_office(*s);
            std::thread([s, end_office] { s->abort(end_office); }).detach();
        }
    }

    Variant dispatch(CallKind kind, const Automation::Member &member, Automation::Args &args) override {
        if (member.dispid >= 0)
            throw Error(member.text(), typeName(), QStringLiteral("Aufruf über DispID nicht möglich"));
        if (session_ && session_->dead)
            throw Error(member.name, typeName(),
                        QStringLiteral("die Verbindung zu LibreOffice ist getrennt"));
        const QString lname = member.name.toLower();
        if (serviceManager_ && kind == CallKind::Method && lname == QLatin1String("bridge_getstruct")) {
            if (args.size() != 1)
                throw Error(member.name, typeName(), QStringLiteral("falsche Parameteranzahl"));
            return create_struct(args[0].toString());
        }
        try {
            Variant result = resolve_and_call(kind, member.name, lname, args);
            if (lname == QLatin1String("loadcomponentfromurl") && result.isObject() && session_ &&
                session_->child)
                session_->child->holds_documents = true;
            return result;
        } catch (const lang::DisposedException &e) {
            note_disposed(e);
            throw Error(member.name, typeName(), office_message(e));
        } catch (const reflection::InvocationTargetException &e) {
            Exception inner;
            const QString msg = (e.TargetException >>= inner) ? office_message(inner) : office_message(e);
            if (lang::DisposedException disposed; e.TargetException >>= disposed)
                note_disposed(disposed);
            throw Error(member.name, typeName(),
                        msg.isEmpty() ? q(e.TargetException.getValueTypeName()) : msg);
        } catch (const Exception &e) {
            throw Error(member.name, typeName(), office_message(e));
        }
    }

private:
    // A document the user closed raises this too; only when the bridge itself
    // raised it is the connection gone.
    void note_disposed(const lang::DisposedException &e) {
        if (session_ && session_->bridge.is() && e.Context.is() && e.Context == session_->bridge)
            session_->dead = true;
    }

    // The order of the names tried follows a late-bound call that may be a
    // method or a property read, as script callers write them without knowing.
    static std::vector<CallKind> candidates(CallKind kind, int argc) {
        if (kind == CallKind::Method)
            return argc == 0 ? std::vector{CallKind::Method, CallKind::Get}
                             : std::vector{CallKind::Method};
        if (kind == CallKind::Get)
            return {CallKind::Get, CallKind::Method};
        return {CallKind::Put};
    }

    Variant resolve_and_call(CallKind kind, const QString &name, const QString &lname,
                             Automation::Args &args) {
        const int argc = static_cast<int>(args.size()) - (kind == CallKind::Put ? 1 : 0);
        const OUString stat = ref_.getValueTypeName();
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(q(stat)).arg(int(kind)).arg(lname).arg(argc);
        std::optional<Target> cached;
        {
            std::lock_guard lock(cache_mutex);
            if (auto it = targets.constFind(key); it != targets.constEnd())
                cached = *it;
        }
        if (cached)
            if (auto r = perform(*cached, kind, args))
                return *r;
        for (CallKind k : candidates(kind, argc))
            if (auto t = find_in(stat, k, lname, argc)) {
                t->onStatic = true;
                remember(key, *t);
                if (auto r = perform(*t, kind, args))
                    return *r;
                // Only an object let go of meanwhile lacks a member of its own type.
                throw Error(name, typeName(),
                            QStringLiteral("die Verbindung zu LibreOffice ist getrennt"));
            }
        for (CallKind k : candidates(kind, argc))
            for (const Type &iface : all_types())
                if (auto t = find_in(iface.getTypeName(), k, lname, argc))
                    if (auto r = perform(*t, kind, args)) {
                        remember(key, *t);
                        return *r;
                    }
        if (argc == 0 && kind != CallKind::Method)
            if (auto t = find_property(lname))
                if (auto r = perform(*t, kind, args)) {
                    remember(key, *t);
                    return *r;
                }
        if (argc == 0 && kind == CallKind::Method)
            if (auto t = find_property(lname))
                if (auto r = perform(*t, CallKind::Get, args)) {
                    remember(key, *t);
                    return *r;
                }
        throw Error(name, typeName(), QStringLiteral("unbekannter Name"));
    }

    static void remember(const QString &key, const Target &t) {
        std::lock_guard lock(cache_mutex);
        targets.insert(key, t);
    }

    // The object as the interface that declares the member; empty when the
    // object does not have it. Each interface is asked for once per object.
    Any as_interface(const OUString &iface) {
        auto it = queried_.find(iface);
        if (it != queried_.end())
            return it->second;
        Reference<XInterface> x;
        ref_ >>= x;
        Any a = x.is() ? x->queryInterface(Type(TypeClass_INTERFACE, iface)) : Any();
        queried_.emplace(iface, a);
        return a;
    }

    const std::vector<Type> &all_types() {
        if (!types_) {
            types_.emplace();
            Reference<lang::XTypeProvider> tp(
                as_interface(cppu::UnoType<lang::XTypeProvider>::get().getTypeName()), UNO_QUERY);
            if (tp.is())
                for (const Type &t : tp->getTypes())
                    types_->push_back(t);
        }
        return *types_;
    }

    std::optional<Target> find_property(const QString &lname) {
        Reference<beans::XPropertySet> ps(
            as_interface(cppu::UnoType<beans::XPropertySet>::get().getTypeName()), UNO_QUERY);
        if (!ps.is())
            return std::nullopt;
        const auto info = ps->getPropertySetInfo();
        if (!info.is())
            return std::nullopt;
        for (const beans::Property &p : info->getProperties())
            if (q(p.Name).toLower() == lname) {
                Target t;
                t.how = Target::Property;
                t.property = p.Name;
                t.valueType = p.Type;
                return t;
            }
        return std::nullopt;
    }

    // Carries out the call; nothing when this object lacks what the target
    // needs (another implementation behind the same static type).
    std::optional<Variant> perform(const Target &t, CallKind kind, Automation::Args &args) {
        if (t.how == Target::Property) {
            Reference<beans::XPropertySet> ps(
                as_interface(cppu::UnoType<beans::XPropertySet>::get().getTypeName()), UNO_QUERY);
            if (!ps.is())
                return std::nullopt;
            try {
                if (kind == CallKind::Put) {
                    ps->setPropertyValue(t.property, convert(args.back(), t.valueType));
                    return Variant();
                }
                return to_variant(ps->getPropertyValue(t.property), session_);
            } catch (const beans::UnknownPropertyException &) {
                return std::nullopt;
            }
        }
        Any obj = t.onStatic ? ref_ : as_interface(t.iface);
        if (!obj.hasValue())
            return std::nullopt;
        if (t.how == Target::Attribute) {
            if (kind == CallKind::Put) {
                t.field->set(obj, convert(args.back(), t.valueType));
                return Variant();
            }
            return to_variant(t.field->get(obj), session_);
        }
        if (args.size() != t.params.size())
            throw Error(q(t.method->getName()), typeName(),
                        QStringLiteral("%1 Parameter erwartet, %2 übergeben")
                            .arg(t.params.size()).arg(args.size()));
        Sequence<Any> in(static_cast<sal_Int32>(args.size()));
        Any *p = in.getArray();
        for (size_t i = 0; i < args.size(); ++i) {
            if (t.modes[i] == reflection::ParamMode_OUT)
                continue;
            try {
                p[i] = convert(args[i], t.params[i]);
            } catch (const Exception &e) {
                throw Error(q(t.method->getName()), typeName(),
                            QStringLiteral("Parameter %1: %2").arg(i + 1).arg(office_message(e)));
            }
        }
        const Any result = t.method->invoke(obj, in);
        for (size_t i = 0; i < args.size(); ++i)
            if (t.modes[i] != reflection::ParamMode_IN && args[i].isByRef())
                args[i].writeBack(to_variant(in[static_cast<sal_Int32>(i)], session_));
        return to_variant(result, session_);
    }

    Any ref_;
    std::shared_ptr<Session> session_;
    bool serviceManager_;
    std::map<OUString, Any> queried_;
    std::optional<std::vector<Type>> types_;
};

Any to_any(const Variant &v) {
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null: return Any();
    case Variant::Kind::Bool: return Any(v.toBool());
    case Variant::Kind::Int: return Any(sal_Int32(v.toInt()));
    case Variant::Kind::Double:
    case Variant::Kind::Date: return Any(v.toDouble());
    case Variant::Kind::String: return Any(u(v.toString()));
    case Variant::Kind::Object: {
        const auto o = v.object();
        if (!o)
            return Any(Reference<XInterface>());
        if (auto uo = dynamic_cast<const UnoObject *>(o.get()))
            return uo->ref();
        if (auto so = dynamic_cast<const StructObject *>(o.get()))
            return so->value();
        throw Error(QStringLiteral("Parameterübergabe"), o->typeName(),
                    QStringLiteral("kein Objekt von LibreOffice"));
    }
    case Variant::Kind::Array: {
        Sequence<Any> seq(v.count());
        Any *p = seq.getArray();
        for (int i = 0; i < v.count(); ++i)
            p[i] = to_any(v.at(v.lowBound() + i));
        return Any(seq);
    }
    }
    return Any();
}

Variant to_variant(const Any &a, const std::shared_ptr<Session> &s) {
    switch (a.getValueTypeClass()) {
    case TypeClass_VOID: return Variant();
    case TypeClass_BOOLEAN: return Variant(bool(*static_cast<const sal_Bool *>(a.getValue())));
    case TypeClass_BYTE: return Variant(int(*static_cast<const sal_Int8 *>(a.getValue())));
    case TypeClass_SHORT: return Variant(int(*static_cast<const sal_Int16 *>(a.getValue())));
    case TypeClass_UNSIGNED_SHORT: return Variant(int(*static_cast<const sal_uInt16 *>(a.getValue())));
    case TypeClass_LONG:
    case TypeClass_ENUM: return Variant(int(*static_cast<const sal_Int32 *>(a.getValue())));
    case TypeClass_UNSIGNED_LONG:
    case TypeClass_HYPER:
    case TypeClass_UNSIGNED_HYPER: {
        sal_Int64 h = 0;
        if (a.getValueTypeClass() == TypeClass_UNSIGNED_LONG)
            h = *static_cast<const sal_uInt32 *>(a.getValue());
        else
            h = *static_cast<const sal_Int64 *>(a.getValue());
        if (h >= INT32_MIN && h <= INT32_MAX)
            return Variant(int(h));
        return Variant(double(h));
    }
    case TypeClass_FLOAT: return Variant(double(*static_cast<const float *>(a.getValue())));
    case TypeClass_DOUBLE: return Variant(*static_cast<const double *>(a.getValue()));
    case TypeClass_CHAR: return Variant(QString(QChar(*static_cast<const sal_Unicode *>(a.getValue()))));
    case TypeClass_STRING: return Variant(q(*static_cast<const OUString *>(a.getValue())));
    case TypeClass_TYPE: return Variant(q(static_cast<const Type *>(a.getValue())->getTypeName()));
    case TypeClass_STRUCT:
    case TypeClass_EXCEPTION: return Variant(std::make_shared<StructObject>(a));
    case TypeClass_INTERFACE: {
        if (!*static_cast<XInterface *const *>(a.getValue()))
            return Variant(Automation::ObjectPtr());
        return Variant(std::make_shared<UnoObject>(a, s));
    }
    case TypeClass_SEQUENCE: {
        const auto arr = runtime().reflection->forName(a.getValueTypeName())->getArray();
        std::vector<Variant> items;
        const sal_Int32 n = arr->getLen(a);
        items.reserve(n);
        for (sal_Int32 i = 0; i < n; ++i)
            items.push_back(to_variant(arr->get(a, i), s));
        return Variant::array(std::move(items));
    }
    default:
        throw Error(QStringLiteral("Rückgabewert"), q(a.getValueTypeName()),
                    QStringLiteral("Typ wird nicht unterstützt"));
    }
}

// ---- finding, starting and reaching the office ----

QString find_soffice() {
    const QString env = qEnvironmentVariable("QUARVEL_SOFFICE");
    if (!env.isEmpty())
        return env;
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!onPath.isEmpty())
        return onPath;
    return QStringLiteral("/usr/lib/libreoffice/program/soffice");
}

bool without_display() {
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    if (qpa == "offscreen" || qpa == "minimal")
        return true;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// An office whose profile folder it cannot write to never answers: say so
// instead of waiting for it.
void check_profile_folder(const QString &profile) {
    const QString dir = QDir(profile).absolutePath();
    if (!QDir().mkpath(dir))
        throw Error(QStringLiteral("LibreOffice starten"), dir,
                    QStringLiteral("der Profilordner kann nicht angelegt werden"));
    if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) != 0)
        throw Error(QStringLiteral("LibreOffice starten"), dir,
                    QStringLiteral("der Profilordner ist nicht beschreibbar: %1")
                        .arg(QString::fromLocal8Bit(strerror(errno))));
}

pid_t start_office(const Options &o) {
    const QFileInfo exe(o.soffice);
    if (o.soffice.isEmpty() || !exe.isFile() || !exe.isExecutable())
        throw Error(QStringLiteral("LibreOffice starten"), o.soffice,
                    QStringLiteral("LibreOffice ist nicht installiert"));
    QStringList args{o.soffice, QStringLiteral("--accept=pipe,name=%1;urp;").arg(o.pipe),
                     QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                     // An office started for automation opens only the documents
                     // it is asked for, no start screen over the user's windows.
                     QStringLiteral("--nodefault")};
    if (!o.profile.isEmpty()) {
        check_profile_folder(o.profile);
        args << QStringLiteral("-env:UserInstallation=") +
                    QUrl::fromLocalFile(QDir(o.profile).absolutePath()).toString(QUrl::FullyEncoded);
    }
    if (without_display())
        args << QStringLiteral("--headless");
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    for (auto &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own session: the office outlives us and a hung one can be ended as a
    // group. Signals start as a fresh program has them: we ignore SIGPIPE, and
    // the spawning thread may block signals.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The office holds nothing of ours: an inherited pipe (a test runner's
    // output, say) would stay open as long as the office runs.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, storage[0].constData(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw Error(QStringLiteral("LibreOffice starten"), o.soffice, QString::fromLocal8Bit(strerror(rc)));
    return pid;
}

// One attempt to reach an office on the pipe; false when none listens there.
bool attach(Session &s, const Options &o) {
    Runtime &rt = runtime();
    try {
        s.connection = rt.connector->connect(u(QStringLiteral("pipe,name=%1").arg(o.pipe)));
    } catch (const connection::NoConnectException &) {
        return false;
    }
    auto bridge = rt.bridges->createBridge(OUString(), "urp", s.connection, nullptr);
    s.bridge.set(bridge, UNO_QUERY);
    Reference<XComponentContext> ctx(bridge->getInstance("StarOffice.ComponentContext"), UNO_QUERY);
    if (!ctx.is()) {
        s.bridge->dispose();
        return false;
    }
    Reference<lang::XMultiServiceFactory> smgr(ctx->getServiceManager(), UNO_QUERY_THROW);
    s.serviceManager <<= smgr;
    return true;
}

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
        try {
            if (attach(*s, o))
                return;
        } catch (const Exception &e) {
            // An office that was ended a moment ago may still take the
            // connection and then drop it: start a fresh one.
            qWarning("LibreOffice auf %s antwortet nicht: %s", qUtf8Printable(o.pipe),
                     qUtf8Printable(office_message(e)));
        }
        if (!o.startOffice)
            throw Error(QStringLiteral("LibreOffice starten"), o.pipe,
                        QStringLiteral("auf der Pipe läuft kein LibreOffice, und hier wird keines gestartet"));
        s->child = watch_child(start_office(o), o.pipe);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (const auto status = s->child->end_status()) {
                // The start program hands over to an office already running on the profile.
                if (!(WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
                    throw Error(QStringLiteral("LibreOffice starten"), o.soffice,
                                QStringLiteral("LibreOffice hat sich beim Start beendet"));
            }
            if (s->dead)
                throw Error(QStringLiteral("LibreOffice starten"), o.pipe, QStringLiteral("abgebrochen"));
            try {
                if (attach(*s, o))
                    return;
            } catch (const Exception &) {
                // still starting up: the pipe exists before the office answers
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                s->abort();
                throw Error(QStringLiteral("LibreOffice starten"), o.pipe,
                            QStringLiteral("LibreOffice antwortet nicht innerhalb von %1 s")
                                .arg(o.startTimeoutMs / 1000.0));
            }
        }
    };
    try {
        Automation::run_waiting(work, o.startTimeoutMs + 5000, [s] { std::thread([s] { s->abort(); }).detach(); },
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

// Lets go of a connection that is no longer current: its objects first, then
// its bridge with the connection and threads behind it.
std::mutex handlers_mutex;
std::vector<std::function<void()>> &disconnect_handlers() {
    static auto *h = new std::vector<std::function<void()>>;
    return *h;
}

// Before a connection goes, while its objects still reach the office.
void run_disconnect_handlers() {
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(handlers_mutex);
        handlers = disconnect_handlers();
    }
    for (const auto &h : handlers)
        h();
}

void drop_session(Session &s) {
    run_disconnect_handlers();
    release_objects_of(&s);
    s.dead = true;
    try {
        if (s.bridge.is())
            s.bridge->dispose();
    } catch (const Exception &e) {
        qWarning("Trennen der UNO-Verbindung: %s", qUtf8Printable(office_message(e)));
    }
}

void release_all_at_exit() {
    Automation::close_calls();
    {
        std::lock_guard lock(live_mutex);
        for (Holder *h : live())
            h->release_now();
    }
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
        s->dead = true;
        try {
            if (s->bridge.is())
                s->bridge->dispose();
        } catch (const Exception &) {
            // the office is gone already; nothing left to release
        }
        s->serviceManager.clear();
        s->bridge.clear();
        s->connection.clear();
    }
    std::lock_guard lock(cache_mutex);
    interfaces.clear();
    targets.clear();
    struct_fields.clear();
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
}

void set_call_timeout(int ms) {
    std::lock_guard lock(session_mutex);
    if (!configured)
        configured = options_from_environment();
    configured->callTimeoutMs = ms;
    if (current_session)
        current_session->callTimeoutMs = ms;
}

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
        s = connect_session(o);
        std::lock_guard lock(session_mutex);
        // Attached again to the office we started, still running on that pipe:
        // it stays ours, to be ended when it hangs.
        if (!s->child && started && started->pipe == o.pipe && !started->end_status())
            s->child = started;
        current_session = s;
        started = s->child;
    }
    return Variant(std::make_shared<UnoObject>(s->serviceManager, s, true));
}

Variant create_struct(const QString &typeName) {
    auto cls = runtime().reflection->forName(u(typeName));
    if (!cls.is() || (cls->getTypeClass() != TypeClass_STRUCT && cls->getTypeClass() != TypeClass_EXCEPTION))
        throw Error(QStringLiteral("Bridge_GetStruct"), typeName, QStringLiteral("unbekannter Struct-Typ"));
    Any value;
    cls->createObject(value);
    return Variant(std::make_shared<StructObject>(value));
}

qint64 office_pid() {
    std::lock_guard lock(session_mutex);
    return started && !started->end_status() ? started->pid : 0;
}

void set_end_office_question(std::function<bool()> ask) {
    std::lock_guard lock(session_mutex);
    end_office_question = std::move(ask);
}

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
    }
    if (s)
        drop_session(*s);
}

void on_disconnect(std::function<void()> handler) {
    std::lock_guard lock(handlers_mutex);
    disconnect_handlers().push_back(std::move(handler));
}

Variant local_object(const Any &object) {
    return Variant(std::make_shared<UnoObject>(object, nullptr));
}

}  // namespace Uno
