#include "platform/automation/uno_session.h"

#include "platform/automation/uno_runtime.h"

#include <mutex>
#include <signal.h>
#include <thread>

namespace Uno {

using namespace css;
using namespace css::uno;

namespace {

void dispose(const Reference<lang::XComponent> &bridge) {
    try {
        if (bridge.is())
            bridge->dispose();
    } catch (const Exception &e) {
        qWarning("Trennen der UNO-Verbindung: %s", qUtf8Printable(office_message(e)));
    }
}

std::mutex question_mutex;
std::function<bool()> end_question;

}  // namespace

void Session::close_connection() {
    try {
        if (connection.is())
            connection->close();
    } catch (const Exception &e) {
        qWarning("Schließen der Verbindung zu LibreOffice: %s", qUtf8Printable(office_message(e)));
    }
}

void Session::abort(bool end_office) {
    dead = true;
    close_connection();
    std::shared_ptr<Child> office = end_office ? child : nullptr;
    Reference<lang::XComponent> to_dispose = disposing.exchange(true) ? nullptr : bridge;
    std::thread([office, to_dispose] {
        // Not forever: an office that does not end is reported, not waited for.
        if (office && office->signal(SIGKILL) && !office->wait_end(3000))
            qWarning("LibreOffice (Prozess %d) endet nicht", int(office->pid));
        dispose(to_dispose);
    }).detach();
}

void Session::close() {
    dead = true;
    close_connection();
    if (!disposing.exchange(true))
        dispose(bridge);
}

bool may_end_office(Session &s) {
    if (!s.child || !s.child->holds_documents || s.child->end_status())
        return true;
    std::function<bool()> ask;
    {
        std::lock_guard lock(question_mutex);
        ask = end_question;
    }
    return !ask || ask();
}

void set_end_question(std::function<bool()> ask) {
    std::lock_guard lock(question_mutex);
    end_question = std::move(ask);
}

}  // namespace Uno
