#pragma once

#include "platform/automation/uno_options.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>

// The office as a process of ours: finding its start program, starting it
// apart from this program, signalling and reaping it.
namespace Uno {

// An office this program started, leader of its own process group. A thread
// of its own waits for its end, so that an office that ends on its own leaves
// no zombie. It is reaped under the lock that signals take: a signal goes only
// to the group while its number is still ours, never to a later process that
// was given the same number.
struct Child {
    pid_t pid = 0;
    QString pipe;  // where it accepts connections
    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    int status = 0;
    // A document was opened or created in it through this program.
    std::atomic<bool> holds_documents{false};

    std::optional<int> end_status();
    bool wait_end(int ms);
    bool signal(int sig);
};

// Starts the thread that waits for the end of the office `pid`.
std::shared_ptr<Child> watch_child(pid_t pid, const QString &pipe);

// QUARVEL_SOFFICE, else soffice on the PATH, else the office's program folder.
QString find_soffice();

// Starts the office to accept connections on o.pipe; raises
// Automation::Error when it cannot be started at all.
pid_t start_office(const Options &o);

}  // namespace Uno
