#include "platform/automation/office_object.h"

#include "platform/automation/uno_provider.h"
#include "platform/calls/call_thread.h"

#include <QtGlobal>

#include <exception>

namespace Automation {

namespace detail {

int office_call_timeout(const ObjectPtr &smgr) { return smgr ? smgr->callTimeoutMs() : 0; }

void abort_office_calls(const ObjectPtr &smgr) {
    if (smgr)
        smgr->abortCalls();
}

// An error the object raised itself passes as it is; one from deeper down (the
// office, a helper) is named after the member and object the caller called.
Variant dispatch_as(const Object &self, const Member &member, const std::function<Variant()> &call) {
    try {
        return call();
    } catch (const Error &e) {
        if (e.operation == member.text() && e.object == self.typeName())
            throw;
        throw Error(member.text(), self.typeName(), QString::fromUtf8(e.what()));
    }
}

}  // namespace detail

const Variant &connected_interface(const Variant &intf, const char *wrapper) {
    if (!intf.isObject() || !intf.object())
        throw Error(QStringLiteral("DefaultInterface"), QString::fromLatin1(wrapper),
                    QStringLiteral("nicht verbunden"));
    return intf;
}

void connect_to(Variant &intf, const Variant &object, const char *wrapper) {
    if (!object.isObject() || !object.object())
        throw Error(QStringLiteral("ConnectTo"), QString::fromLatin1(wrapper),
                    QStringLiteral("kein Objekt übergeben"));
    intf = object;
}

void lock_document(const Variant &model, ScreenLocks &locks, bool with_action_lock) {
    if (!locks.controllers) {
        model.invoke(QStringLiteral("lockControllers"));
        locks.controllers = true;
    }
    if (with_action_lock && !locks.action) {
        model.invoke(QStringLiteral("addActionLock"));
        locks.action = true;
    }
}

void unlock_document(const Variant &model, ScreenLocks &locks, const std::function<void()> &before) {
    std::exception_ptr failure;
    const auto step = [&](const std::function<void()> &work) {
        try {
            work();
        } catch (const Calls::GivenUp &) {
            throw;  // nothing more of given-up work goes to the office
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    if (before)
        step(before);
    if (locks.action)
        step([&] {
            model.invoke(QStringLiteral("removeActionLock"));
            locks.action = false;
        });
    if (locks.controllers)
        step([&] {
            model.invoke(QStringLiteral("unlockControllers"));
            locks.controllers = false;
        });
    if (failure)
        std::rethrow_exception(failure);
}

void log_unlock_failure(const char *server, const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        qWarning("%s: Sperre eines Dokuments nicht aufgehoben: %s", server, e.what());
    } catch (...) {
        qWarning("%s: Sperre eines Dokuments nicht aufgehoben", server);
    }
}

void close_unfinished(const Variant &model, const char *what) {
    try {
        model.invoke(QStringLiteral("close"), {true});
    } catch (const std::exception &e) {
        qWarning("%s: %s", what, e.what());
    }
}

int count_documents(const Variant &desktop, const QString &service) {
    const Variant components =
        desktop.invoke(QStringLiteral("getComponents")).invoke(QStringLiteral("createEnumeration"));
    int n = 0;
    while (components.invoke(QStringLiteral("hasMoreElements")).toBool()) {
        const Variant c = components.invoke(QStringLiteral("nextElement"));
        if (c.isObject() && c.object() && c.invoke(QStringLiteral("supportsService"), {service}).toBool())
            ++n;
    }
    return n;
}

Variant office_struct(const QString &type) { return Uno::create_struct(type); }

Variant property_value(const QString &name, const Variant &value) {
    Variant p = office_struct(QStringLiteral("com.sun.star.beans.PropertyValue"));
    p.put(QStringLiteral("Name"), name);
    p.put(QStringLiteral("Value"), value);
    return p;
}

}  // namespace Automation
