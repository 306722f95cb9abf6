#include "platform/automation/uno_runtime.h"

#include "platform/automation/variant.h"

#include <QRegularExpression>

#include <mutex>

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/reflection/theCoreReflection.hpp>
#include <com/sun/star/script/Converter.hpp>
#include <cppuhelper/bootstrap.hxx>

namespace Uno {

using namespace css;
using namespace css::uno;

namespace {

// Some office builds add the source position of the failure: after the
// reason (" at ./sfx2/source/...", " at /...") or as the whole message.
QString without_position(const rtl::OUString &message) {
    static const QRegularExpression position(QStringLiteral("(^|\\s)at \\.{0,2}/\\S"));
    QString m = q(message);
    if (const auto found = position.match(m); found.hasMatch())
        m = m.left(found.capturedStart()).trimmed();
    return m;
}

QString closed() { return QStringLiteral("das Objekt ist geschlossen"); }

}  // namespace

QString office_message(const Exception &e) { return without_position(e.Message); }

QString office_message(const lang::DisposedException &e) {
    const QString m = without_position(e.Message);
    return m.isEmpty() ? closed() : m;
}

QString office_message(const Any &thrown) {
    Exception e;
    if (!(thrown >>= e))
        return q(thrown.getValueTypeName());
    if (const QString m = without_position(e.Message); !m.isEmpty())
        return m;
    if (thrown.isExtractableTo(cppu::UnoType<lang::DisposedException>::get()))
        return closed();
    return q(thrown.getValueTypeName());
}

Runtime &runtime() {
    static std::once_flag once;
    // Never destroyed: the UNO libraries may be torn down before our statics.
    static Runtime &rt = *new Runtime;
    static QString failure;
    std::call_once(once, [] {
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
        throw Automation::Error(QStringLiteral("UNO-Laufzeit starten"), QStringLiteral("LibreOffice"),
                                failure.isEmpty() ? QStringLiteral("nicht verfügbar") : failure);
    return rt;
}

}  // namespace Uno
