#include "platform/word/word_server.h"

#include "platform/automation/automation.h"

#include <mutex>

namespace WordServer {

namespace {

Automation::Variant create_application() {
    throw Automation::Error(QStringLiteral("CreateOleObject"), QStringLiteral("Word.Application"),
                            QStringLiteral("noch nicht verfügbar"));
}

}  // namespace

void register_class() {
    static std::once_flag once;
    std::call_once(once, [] {
        Automation::register_class(QStringLiteral("Word.Application"), create_application);
        Automation::register_class(QStringLiteral("Word.Application.16"), create_application);
    });
}

}  // namespace WordServer
