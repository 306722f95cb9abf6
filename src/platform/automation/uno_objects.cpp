/*
 * Wraps office UNO references and UNO struct values as late-bound Automation objects and resolves
 * each call by name through reflection. Resolution first tries a cached target, then the members
 * of the object's static type, then every type the object reports through XTypeProvider, and last
 * its property set. Values cross over through to_any and to_variant, and every interface or struct
 * returned is wrapped in a new object of the same session. Each object registers in a live set so
 * that release_objects_of and release_all_objects can clear its references from another thread.
 * The type caches are shared under cache_mutex, and forget_types clears them.
 */
#include "platform/automation/uno_objects.h"

#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "platform/automation/uno_runtime.h"
#include "platform/automation/uno_session.h"
#include "platform/calls/call_thread.h"

#include <QHash>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include <com/sun/star/beans/Property.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XTypeProvider.hpp>
#include <com/sun/star/reflection/InvocationTargetException.hpp>
#include <com/sun/star/reflection/ParamMode.hpp>
#include <com/sun/star/reflection/XIdlArray.hpp>
#include <com/sun/star/reflection/XIdlClass.hpp>
#include <com/sun/star/reflection/XIdlField2.hpp>
#include <com/sun/star/reflection/XIdlMethod.hpp>
#include <com/sun/star/script/CannotConvertException.hpp>

namespace Uno {

using namespace css;
using namespace css::uno;
using rtl::OUString;
using Automation::CallKind;
using Automation::Error;
using Automation::Variant;

namespace {

// Everything that holds a UNO reference lets go of it in one step before the
// process ends: released later, during static destruction, the UNO runtime is
// already gone and the release crashes.
//
// The release runs on another thread than the calls: a connection is let go
// of on the window's thread while a call of it that was abandoned after its
// time limit may still run on its own. So what an object holds is read and
// changed only under its lock `held_`, and that lock is never held while the
// office is called or a new object is made: a call works on copies, which it
// lets go of itself when it returns at last (its bridge is disposed by then).
class Holder {
public:
    Holder();
    virtual ~Holder();
    // Takes held_.
    virtual void release_now() = 0;
    // The connection whose office the reference lives in; null for none.
    virtual const Session *session_of() const { return nullptr; }

protected:
    // Called first thing by the most derived destructor: once its members
    // start going, another thread must no longer find the object.
    void unregister();
    // Mutable so that const readers such as ref() and value() can lock it.
    mutable std::mutex held_;
};

// Guards the live set; release_objects_of and release_all_objects hold it while they call
// release_now, so the lock order is live_mutex, then held_.
std::mutex live_mutex;
std::set<Holder *> &live() {
    // Allocated once and never freed, so the set stays usable while static objects are being
    // destroyed.
    static auto *l = new std::set<Holder *>;
    return *l;
}

// Registration covers the object from construction until unregister; a walk of the set blocks
// construction and destruction until it ends.
Holder::Holder() {
    std::lock_guard lock(live_mutex);
    live().insert(this);
}

// Runs after the derived destructor has already unregistered; erasing a pointer that is no longer
// in the set changes nothing.
Holder::~Holder() { unregister(); }

void Holder::unregister() {
    std::lock_guard lock(live_mutex);
    live().erase(this);
}

// ---- type information, learnt once per interface type ----

struct Interface {
    // Lower-case keys make lookups case-insensitive; when two members differ only in case,
    // QHash::insert keeps the later one.
    QHash<QString, Reference<reflection::XIdlMethod>> methods;     // by lower-case name
    QHash<QString, Reference<reflection::XIdlField2>> attributes;  // by lower-case name
};

// How a name is reached on objects of one static type.
struct Target {
    // Method goes through XIdlMethod::invoke, Attribute through the field's get and set, and
    // Property through XPropertySet by property name.
    enum How { Method, Attribute, Property } how = Method;
    bool onStatic = false;  // a member of the static type: no interface query needed
    OUString iface;
    Reference<reflection::XIdlMethod> method;
    // Parallel to modes, with one entry per method parameter, both filled by method_target.
    std::vector<Type> params;
    std::vector<reflection::ParamMode> modes;
    Reference<reflection::XIdlField2> field;
    OUString property;
    Type valueType;
};

std::mutex cache_mutex;
QHash<QString, std::shared_ptr<const Interface>> interfaces;
// Keyed by the string that resolve_and_call builds from the static type, the call kind, the
// lower-case name and the argument count; a hit skips every reflection lookup.
QHash<QString, Target> targets;  // static type | call kind | lower-case name
QHash<QString, QHash<QString, Reference<reflection::XIdlField2>>> struct_fields;

// Looks up under the lock, builds without it, then inserts; two threads may both build the same
// entry, and the later insert replaces an equal table.
std::shared_ptr<const Interface> interface_info(const OUString &typeName) {
    const QString key = q(typeName);
    {
        std::lock_guard lock(cache_mutex);
        if (auto it = interfaces.constFind(key); it != interfaces.constEnd())
            return *it;
    }
    auto info = std::make_shared<Interface>();
    // An unknown type name gives an empty class reference; the empty Interface is cached all the
    // same, so the name is not looked up again.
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
    // Relies on getParameterInfos having one entry for each parameter type.
    for (sal_Int32 i = 0; i < types.getLength(); ++i) {
        // Rebuilt as a Type from type class and name, the form convert compares against.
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
    // Get first takes an attribute when there are no arguments, else a method "get"+name whose
    // parameter count equals argc; for example, reading Text with no arguments tries the attribute
    // "text", then a zero-parameter "gettext". Put takes a writable attribute, else "set"+name
    // with argc+1 parameters, since the value is the last parameter.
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
// Declared ahead because the conversions and the two object classes refer to each other.
Variant to_variant(const Any &a, const std::shared_ptr<Session> &s);
Any to_any(const Variant &v);

// Returns the value unchanged when the target is ANY or the type already matches. An empty value
// for an interface parameter becomes a null reference of that interface type. Anything else goes
// to the runtime's type converter, whose exception reaches the caller; for example, an Int 5 for a
// short parameter arrives as a 32-bit long and is converted to a short.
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

// A UNO struct or exception held by value, whose fields are read and written by name through
// reflection.
class StructObject : public Automation::Object, public Holder {
public:
    // type_ is taken before value_ can be cleared, so typeName and field lookup keep working after
    // release_now.
    explicit StructObject(Any value) : value_(std::move(value)), type_(value_.getValueTypeName()) {}
    ~StructObject() override { unregister(); }
    void release_now() override {
        std::lock_guard lock(held_);
        value_.clear();
    }
    QString typeName() const override { return q(type_); }
    Any value() const {
        std::lock_guard lock(held_);
        return value_;
    }

    // Put writes one field, and every other kind reads a field, ignoring its arguments. field_of
    // runs before the try, so an unknown field keeps its own Error text. A returned interface gets
    // a null session, so only release_all_objects reaches it.
    Variant dispatch(CallKind kind, const Automation::Member &member, Automation::Args &args) override {
        const auto field = field_of(member.name);
        try {
            if (kind == CallKind::Put) {
                if (args.size() != 1)
                    throw Error(member.text(), typeName(), QStringLiteral("falsche Parameteranzahl"));
                const Type t(TypeClass(field->getType()->getTypeClass()), field->getType()->getName());
                // Converted before held_ is taken, since the converter is a runtime call; only the
                // field write happens under the lock.
                const Any v = convert(args.back(), t);
                std::lock_guard lock(held_);
                field->set(value_, v);
                return {};
            }
            // value() hands back a copy made under the lock, and the field is read from that copy.
            return to_variant(field->get(value()), nullptr);
        } catch (const Exception &e) {
            throw Error(member.text(), typeName(), office_message(e));
        }
    }

private:
    // Same caching pattern as interface_info: the lock is dropped while reflection runs and taken
    // again to insert. A concurrent insert of the same type is simply replaced.
    Reference<reflection::XIdlField2> field_of(const QString &name) {
        const QString type = typeName();
        std::unique_lock lock(cache_mutex);
        auto it = struct_fields.find(type);
        if (it == struct_fields.end()) {
            lock.unlock();
            QHash<QString, Reference<reflection::XIdlField2>> fields;
            if (auto cls = runtime().reflection->forName(type_); cls.is())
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
    const OUString type_;
};

// What a failed call says when its connection is gone, whichever step and
// call the office was lost in.
QString connection_lost() { return QStringLiteral("die Verbindung zu LibreOffice ist getrennt"); }

// Stands for one office object of a session; the shared session_ keeps its connection alive while
// any such object exists.
class UnoObject : public Automation::Object, public Holder {
public:
    UnoObject(Any ref, std::shared_ptr<Session> s, bool serviceManager = false)
        : ref_(std::move(ref)), type_(ref_.getValueTypeName()), session_(std::move(s)),
          serviceManager_(serviceManager) {}
    ~UnoObject() override { unregister(); }
    // Clears the reference and both per-object caches; a later dispatch then finds an empty self
    // and reports the lost connection.
    void release_now() override {
        std::lock_guard lock(held_);
        ref_.clear();
        queried_.clear();
        types_.reset();
    }

    const Session *session_of() const override { return session_.get(); }
    QString typeName() const override { return q(type_); }
    Any ref() const {
        std::lock_guard lock(held_);
        return ref_;
    }
    // 0 for an object without a session, such as one made by local_object.
    int callTimeoutMs() const override { return session_ ? session_->callTimeoutMs.load() : 0; }
    void abortCalls() override {
        if (session_)
            session_->abort(may_end_office(*session_));
    }

    Variant dispatch(CallKind kind, const Automation::Member &member, Automation::Args &args) override {
        // Only calls by name are resolved; a dispatch id of zero or more is refused.
        if (member.dispid >= 0)
            throw Error(member.text(), typeName(), QStringLiteral("Aufruf über DispID nicht möglich"));
        // One copy of the reference serves the whole call, so a concurrent release_now cannot pull
        // it away partway through.
        const Any self = ref();
        if ((session_ && session_->dead) || !self.hasValue())
            throw Error(member.name, typeName(), connection_lost());
        const QString lname = member.name.toLower();
        // Handled here without asking the office: only on the service manager object, as a method
        // call, with the name matched case-insensitively and exactly one argument, the struct type
        // name.
        if (serviceManager_ && kind == CallKind::Method && lname == QLatin1String("bridge_getstruct")) {
            if (args.size() != 1)
                throw Error(member.name, typeName(), QStringLiteral("falsche Parameteranzahl"));
            return struct_object(args[0].toString());
        }
        try {
            Variant result;
            // The office may not answer: the caller may give up meanwhile.
            Calls::CallThread::outside([&] { result = resolve_and_call(self, kind, member.name, lname, args); });
            // After loadComponentFromURL returns an object, the session's office child is marked
            // as holding documents.
            if (lname == QLatin1String("loadcomponentfromurl") && result.isObject() && session_)
                if (const auto office = session_->child())
                    office->holds_documents = true;
            return result;
        } catch (const lang::DisposedException &e) {
            note_disposed(e);
            throw failure(member.name, office_message(e));
        } catch (const reflection::InvocationTargetException &e) {
            // The method's own exception arrives wrapped in TargetException; its message is used
            // when it is a UNO Exception, else the wrapper's message, and an empty result falls
            // back to the wrapped type name.
            const QString msg = e.TargetException.isExtractableTo(cppu::UnoType<Exception>::get())
                                    ? office_message(e.TargetException)
                                    : office_message(e);
            if (lang::DisposedException disposed; e.TargetException >>= disposed)
                note_disposed(disposed);
            throw failure(member.name, msg.isEmpty() ? q(e.TargetException.getValueTypeName()) : msg);
        } catch (const Exception &e) {
            throw failure(member.name, office_message(e));
        }
    }

private:
    // A document the user closed raises this too; only when the bridge itself
    // raised it is the connection gone.
    void note_disposed(const lang::DisposedException &e) {
        // Only a DisposedException whose Context is this session's bridge marks the session dead.
        if (session_ && session_->bridge.is() && e.Context.is() && e.Context == session_->bridge)
            session_->dead = true;
    }

    // The office's words, unless the connection is gone: then its words are
    // about the bridge ("Binary URP bridge disposed during call") and go to
    // the console only.
    Error failure(const QString &name, const QString &officeText) const {
        if (!session_ || !session_->dead)
            return Error(name, typeName(), officeText);
        qWarning("%s (%s): %s", qUtf8Printable(name), qUtf8Printable(typeName()), qUtf8Printable(officeText));
        return Error(name, typeName(), connection_lost());
    }

    // The order of the names tried follows a late-bound call that may be a
    // method or a property read, as script callers write them without knowing.
    static std::vector<CallKind> candidates(CallKind kind, int argc) {
        // For example, obj.Name() with no arguments is also tried as a property read, obj.Item(1)
        // only as a method, a read tries Get before Method, and a write only Put.
        if (kind == CallKind::Method)
            return argc == 0 ? std::vector{CallKind::Method, CallKind::Get}
                             : std::vector{CallKind::Method};
        if (kind == CallKind::Get)
            return {CallKind::Get, CallKind::Method};
        return {CallKind::Put};
    }

    Variant resolve_and_call(const Any &self, CallKind kind, const QString &name, const QString &lname,
                             Automation::Args &args) {
        // The value of a Put is not counted; for example, obj.Item(2) = x has two arguments and an
        // argc of 1.
        const int argc = static_cast<int>(args.size()) - (kind == CallKind::Put ? 1 : 0);
        // The count is part of the key, so one name called with different argument counts caches
        // separate targets.
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(q(type_)).arg(int(kind)).arg(lname).arg(argc);
        std::optional<Target> cached;
        {
            std::lock_guard lock(cache_mutex);
            if (auto it = targets.constFind(key); it != targets.constEnd())
                cached = *it;
        }
        // A cached target that this object cannot serve gives nothing and falls through to the
        // full search; the cache entry stays.
        if (cached)
            if (auto r = perform(self, *cached, kind, args))
                return *r;
        // A member of the static type is marked onStatic so perform uses self without
        // queryInterface; it is remembered before it is performed.
        for (CallKind k : candidates(kind, argc))
            if (auto t = find_in(type_, k, lname, argc)) {
                t->onStatic = true;
                remember(key, *t);
                if (auto r = perform(self, *t, kind, args))
                    return *r;
                // Only an object let go of meanwhile lacks a member of its own type.
                throw Error(name, typeName(), connection_lost());
            }
        // Targets found through XTypeProvider are remembered only after a call on them succeeds.
        for (CallKind k : candidates(kind, argc))
            for (const Type &iface : all_types(self))
                if (auto t = find_in(iface.getTypeName(), k, lname, argc))
                    if (auto r = perform(self, *t, kind, args)) {
                        remember(key, *t);
                        return *r;
                    }
        // Property reads and writes without index arguments come last, since they need
        // XPropertySet and a scan of all properties.
        if (argc == 0 && kind != CallKind::Method)
            if (auto t = find_property(self, lname))
                if (auto r = perform(self, *t, kind, args)) {
                    remember(key, *t);
                    return *r;
                }
        // A method call without arguments may still be a property read, performed as Get.
        if (argc == 0 && kind == CallKind::Method)
            if (auto t = find_property(self, lname))
                if (auto r = perform(self, *t, CallKind::Get, args)) {
                    remember(key, *t);
                    return *r;
                }
        throw Error(name, typeName(), QStringLiteral("unbekannter Name"));
    }

    // Replaces any earlier target stored under the same key.
    static void remember(const QString &key, const Target &t) {
        std::lock_guard lock(cache_mutex);
        targets.insert(key, t);
    }

    // The object as the interface that declares the member; empty when the
    // object does not have it. Each interface is asked for once per object;
    // an object let go of meanwhile keeps nothing.
    Any as_interface(const Any &self, const OUString &iface) {
        {
            // Also returns a cached empty Any for an interface the object lacks, so it is not
            // queried again.
            std::lock_guard lock(held_);
            if (auto it = queried_.find(iface); it != queried_.end())
                return it->second;
        }
        Reference<XInterface> x;
        self >>= x;
        // queryInterface may be a remote call, so it runs outside held_.
        Any a = x.is() ? x->queryInterface(Type(TypeClass_INTERFACE, iface)) : Any();
        std::lock_guard lock(held_);
        // Cached only while the reference is still held; after a concurrent release_now, storing
        // it would put a reference back into a released object.
        if (ref_.hasValue())
            queried_.emplace(iface, a);
        return a;
    }

    // Same pattern as as_interface; an object without XTypeProvider gets an empty list, which is
    // cached as well.
    std::vector<Type> all_types(const Any &self) {
        {
            std::lock_guard lock(held_);
            if (types_)
                return *types_;
        }
        std::vector<Type> types;
        Reference<lang::XTypeProvider> tp(
            as_interface(self, cppu::UnoType<lang::XTypeProvider>::get().getTypeName()), UNO_QUERY);
        if (tp.is())
            for (const Type &t : tp->getTypes())
                types.push_back(t);
        std::lock_guard lock(held_);
        if (ref_.hasValue())
            types_ = types;
        return types;
    }

    std::optional<Target> find_property(const Any &self, const QString &lname) {
        Reference<beans::XPropertySet> ps(
            as_interface(self, cppu::UnoType<beans::XPropertySet>::get().getTypeName()), UNO_QUERY);
        if (!ps.is())
            return std::nullopt;
        // The info may be null, and then no property is found.
        const auto info = ps->getPropertySetInfo();
        if (!info.is())
            return std::nullopt;
        // A linear, case-insensitive scan; the Target it yields is cached by resolve_and_call
        // under the call's key.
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
    std::optional<Variant> perform(const Any &self, const Target &t, CallKind kind, Automation::Args &args) {
        // A missing XPropertySet or an UnknownPropertyException gives nothing, so the search moves
        // on. A write takes the last argument, so any index arguments are ignored.
        if (t.how == Target::Property) {
            Reference<beans::XPropertySet> ps(
                as_interface(self, cppu::UnoType<beans::XPropertySet>::get().getTypeName()), UNO_QUERY);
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
        // onStatic targets use self directly; others need the declaring interface, and an object
        // without it gives nothing.
        Any obj = t.onStatic ? self : as_interface(self, t.iface);
        if (!obj.hasValue())
            return std::nullopt;
        if (t.how == Target::Attribute) {
            if (kind == CallKind::Put) {
                t.field->set(obj, convert(args.back(), t.valueType));
                return Variant();
            }
            return to_variant(t.field->get(obj), session_);
        }
        // The count must match exactly, including out parameters.
        if (args.size() != t.params.size())
            throw Error(q(t.method->getName()), typeName(),
                        QStringLiteral("%1 Parameter erwartet, %2 übergeben")
                            .arg(t.params.size()).arg(args.size()));
        // Sized to the arguments; out slots stay void and are filled by invoke.
        Sequence<Any> in(static_cast<sal_Int32>(args.size()));
        Any *p = in.getArray();
        for (size_t i = 0; i < args.size(); ++i) {
            if (t.modes[i] == reflection::ParamMode_OUT)
                continue;
            try {
                // Positions are numbered from 1, so a failing third argument is reported as
                // parameter 3.
                p[i] = convert(args[i], t.params[i]);
            } catch (const Exception &e) {
                throw Error(q(t.method->getName()), typeName(),
                            QStringLiteral("Parameter %1: %2").arg(i + 1).arg(office_message(e)));
            }
        }
        const Any result = t.method->invoke(obj, in);
        // Out and inout values that invoke left in `in` are written back only to arguments passed
        // by reference.
        for (size_t i = 0; i < args.size(); ++i)
            if (t.modes[i] != reflection::ParamMode_IN && args[i].isByRef())
                args[i].writeBack(to_variant(in[static_cast<sal_Int32>(i)], session_));
        return to_variant(result, session_);
    }

    Any ref_;
    const OUString type_;  // the static type, kept when the reference goes
    const std::shared_ptr<Session> session_;
    const bool serviceManager_;
    // Keyed by interface name and cleared by release_now.
    std::map<OUString, Any> queried_;
    std::optional<std::vector<Type>> types_;
};

// Empty and Null both become void, Int becomes a 32-bit long, and a Date travels as its double. A
// null object becomes an empty XInterface reference, while objects of another kind are refused.
// Arrays become a Sequence<Any> read from lowBound on: with lowBound 1 and count 3, at(1)..at(3)
// fill indices 0..2, and nested arrays become nested sequences.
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
    // Reached only for a kind outside the listed ones.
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
    // Enums are returned as their integer value.
    case TypeClass_ENUM: return Variant(int(*static_cast<const sal_Int32 *>(a.getValue())));
    case TypeClass_UNSIGNED_LONG:
    case TypeClass_HYPER:
    // Unsigned 32-bit and 64-bit values stay int when they fit and become double otherwise; for
    // example, an unsigned long of 3000000000 becomes 3e9.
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
    // A Type value becomes its name as a string.
    case TypeClass_TYPE: return Variant(q(static_cast<const Type *>(a.getValue())->getTypeName()));
    case TypeClass_STRUCT:
    // The struct is copied into a new StructObject without a session.
    case TypeClass_EXCEPTION: return Variant(std::make_shared<StructObject>(a));
    case TypeClass_INTERFACE: {
        // A null interface becomes a null object rather than a wrapper.
        if (!*static_cast<XInterface *const *>(a.getValue()))
            return Variant(Automation::ObjectPtr());
        // Each returned interface gets a new wrapper, so the same office object may arrive as
        // different objects; same_object compares them.
        return Variant(std::make_shared<UnoObject>(a, s));
    }
    case TypeClass_SEQUENCE: {
        // The sequence is read through the reflection class of its own type, element by element,
        // with the same session.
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

}  // namespace

// Only the objects: the connection's own reference to its service manager
// goes with the connection.
void release_objects_of(const Session *s) {
    // Holds live_mutex for the whole walk, so no holder is created or destroyed meanwhile; each
    // release_now then takes that object's held_.
    std::lock_guard lock(live_mutex);
    for (Holder *h : live())
        if (h->session_of() == s)
            h->release_now();
}

// Also reaches objects without a session: structs and objects made by local_object.
void release_all_objects() {
    std::lock_guard lock(live_mutex);
    for (Holder *h : live())
        h->release_now();
}

// Clears the three caches, together with the reflection references their entries hold.
void forget_types() {
    std::lock_guard lock(cache_mutex);
    interfaces.clear();
    targets.clear();
    struct_fields.clear();
}

Variant office_object(const Any &ref, std::shared_ptr<Session> s, bool serviceManager) {
    return Variant(std::make_shared<UnoObject>(ref, std::move(s), serviceManager));
}

bool same_object(const Variant &a, const Variant &b) {
    // Yields an empty reference for anything but a UnoObject, or for one already released, so such
    // a comparison gives false.
    const auto reference = [](const Variant &v) {
        Reference<XInterface> x;
        if (const auto *o = v.isObject() ? dynamic_cast<const UnoObject *>(v.object().get()) : nullptr)
            o->ref() >>= x;
        return x;
    };
    const Reference<XInterface> x = reference(a), y = reference(b);
    if (!x.is() || !y.is())
        return false;
    // The same proxy pointer decides without asking the office.
    if (x.get() == y.get())
        return true;
    // Two proxies may stand for one object: UNO compares their XInterface,
    // which may ask the office.
    bool same = false;
    try {
        // Reference equality queries both for XInterface, which may be a remote call, so it runs
        // like an office call.
        Calls::CallThread::outside([&] { same = x == y; });
    } catch (const Exception &e) {
        throw Error(QStringLiteral("Identität"), a.object()->typeName(), office_message(e));
    }
    return same;
}

Variant struct_object(const QString &typeName) {
    // Only struct and exception types are accepted; any other name, including an unknown one, is
    // refused.
    auto cls = runtime().reflection->forName(u(typeName));
    if (!cls.is() || (cls->getTypeClass() != TypeClass_STRUCT && cls->getTypeClass() != TypeClass_EXCEPTION))
        throw Error(QStringLiteral("Bridge_GetStruct"), typeName, QStringLiteral("unbekannter Struct-Typ"));
    Any value;
    // Fills value with a default-constructed instance of the type, whose fields are then set by
    // name.
    cls->createObject(value);
    return Variant(std::make_shared<StructObject>(value));
}

}  // namespace Uno
