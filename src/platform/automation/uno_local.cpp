#include "platform/automation/uno_local.h"

#include "platform/automation/uno_objects.h"

#include <mutex>
#include <vector>

namespace Uno {

namespace {

std::mutex handlers_mutex;
std::vector<std::function<void()>> &disconnect_handlers() {
    static auto *h = new std::vector<std::function<void()>>;
    return *h;
}

}  // namespace

// Belongs to no connection: the office reaches it through whichever
// connection it was handed over on.
Automation::Variant local_object(const css::uno::Any &object) { return office_object(object, nullptr); }

void on_disconnect(std::function<void()> handler) {
    std::lock_guard lock(handlers_mutex);
    disconnect_handlers().push_back(std::move(handler));
}

void run_disconnect_handlers() {
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(handlers_mutex);
        handlers = disconnect_handlers();
    }
    for (const auto &h : handlers)
        h();
}

}  // namespace Uno
