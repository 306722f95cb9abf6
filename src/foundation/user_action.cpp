#include "foundation/user_action.h"

#include <mutex>

namespace {

std::mutex m;
int depth = 0;
std::uint64_t last = 0;
std::uint64_t open = 0;

}  // namespace

UserAction::UserAction() {
    std::lock_guard lock(m);
    if (depth++ == 0)
        open = ++last;
}

UserAction::~UserAction() {
    std::lock_guard lock(m);
    if (--depth == 0)
        open = 0;
}

std::uint64_t UserAction::current() {
    std::lock_guard lock(m);
    return open;
}
