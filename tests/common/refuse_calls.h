#pragma once

#include "platform/automation/automation.h"

#include <memory>

namespace refuse_calls {

// Makes the office refuse the next `times` calls of a member, whatever object
// they go to; a server's own calls on the office pass through here too.
struct Refuse {
    explicit Refuse(const char *name, int times = 1000) {
        using namespace Automation;
        auto left = std::make_shared<int>(times);
        set_failure_hook([name = QString::fromLatin1(name), left](const Object &, CallKind, const Member &m) {
            if (*left > 0 && m.name.compare(name, Qt::CaseInsensitive) == 0) {
                --*left;
                throw Error(m.name, QStringLiteral("Test"), QStringLiteral("verweigert"));
            }
        });
    }
    ~Refuse() { Automation::set_failure_hook(nullptr); }
    Refuse(const Refuse &) = delete;
    Refuse &operator=(const Refuse &) = delete;
};

}  // namespace refuse_calls
