#pragma once

#include <QString>

namespace Uno {

// How an office is reached: read by the connection and by the start of an
// office of ours.
struct Options {
    QString soffice;  // the office's start program
    QString pipe;     // the pipe the office accepts connections on
    QString profile;  // the office's user profile folder; empty: the user's own
    int startTimeoutMs = 30000;  // attach or start, until the office answers
    int callTimeoutMs = 20000;   // one call, until it counts as unanswered
    bool startOffice = true;     // false: only attach to an office already on the pipe
};

}  // namespace Uno
