#include "platform/word/word_server.h"

#include "platform/automation/automation.h"
#include "platform/word/word_application.h"

#include <mutex>

namespace WordServer {

namespace {

Automation::Variant create_application() {
    return Automation::Variant(std::make_shared<WordApplication>(office_state()));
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
