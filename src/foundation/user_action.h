#pragma once

#include <cstdint>

// One action of the user, the press of a button, from its start to its last
// message. The layers it reaches keep what they learn during it (an office
// that failed to start) for as long as it lasts and no longer; outside of one
// each request stands alone. An
// inner one joins the outer. Opened on the window's thread, read from any:
// an office call of the action may run on the call thread.
class UserAction {
public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction &) = delete;
    UserAction &operator=(const UserAction &) = delete;

    // The action under way, a number new with each outermost one; 0 for none.
    static std::uint64_t current();
};
