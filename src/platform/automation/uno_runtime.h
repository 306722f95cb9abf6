#pragma once

#include <QString>

#include <com/sun/star/bridge/XBridgeFactory2.hpp>
#include <com/sun/star/connection/XConnector.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/reflection/XIdlReflection.hpp>
#include <com/sun/star/script/XTypeConverter.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

// What the provider's pieces (office process, sessions, objects) share: this
// process's own UNO runtime and the conversion of the office's texts.
namespace Uno {

inline QString q(const rtl::OUString &s) {
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(s.getStr()), s.getLength());
}

inline rtl::OUString u(const QString &s) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode *>(s.utf16()), s.size());
}

// The office's message without the source position that some builds add;
// a closed object that says nothing else is named so.
QString office_message(const css::uno::Exception &e);
QString office_message(const css::lang::DisposedException &e);
// The same for an exception the office raised inside a call; without a
// message, its type.
QString office_message(const css::uno::Any &thrown);

// The process's own UNO runtime: reflection, type conversion, connections.
struct Runtime {
    css::uno::Reference<css::uno::XComponentContext> ctx;
    css::uno::Reference<css::reflection::XIdlReflection> reflection;
    css::uno::Reference<css::script::XTypeConverter> converter;
    css::uno::Reference<css::connection::XConnector> connector;
    css::uno::Reference<css::bridge::XBridgeFactory2> bridges;
};

// Bootstrapped on first use; raises Automation::Error when that failed.
Runtime &runtime();

}  // namespace Uno
