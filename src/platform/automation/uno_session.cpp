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

std::shared_ptr<Child> Session::child() const {
    std::lock_guard lock(m_);
    return child_;
}

bool Session::start_child(const std::shared_ptr<Child> &office) {
    {
        std::lock_guard lock(m_);
        if (!dead) {
            child_ = office;
            return true;
        }
    }
    // Its own thread reaps it.
    if (office->signal(SIGKILL) && !office->wait_end(3000))
        qWarning("LibreOffice (Prozess %d) endet nicht", int(office->pid));
    return false;
}

void Session::share_child(const std::shared_ptr<Child> &office) {
    std::lock_guard lock(m_);
    child_ = office;
}

bool Session::keep_connection(const Reference<connection::XConnection> &c) {
    {
        std::lock_guard lock(m_);
        if (!dead) {
            connection = c;
            return true;
        }
    }
    try {
        c->close();
    } catch (const Exception &e) {
        qWarning("Schließen der Verbindung zu LibreOffice: %s", qUtf8Printable(office_message(e)));
    }
    return false;
}

bool Session::keep_bridge(const Reference<lang::XComponent> &b) {
    {
        std::lock_guard lock(m_);
        if (!dead) {
            bridge = b;
            return true;
        }
    }
    dispose(b);
    return false;
}

void Session::close_connection() {
    Reference<connection::XConnection> c;
    {
        std::lock_guard lock(m_);
        c = connection;
    }
    try {
        if (c.is())
            c->close();
    } catch (const Exception &e) {
        qWarning("Schließen der Verbindung zu LibreOffice: %s", qUtf8Printable(office_message(e)));
    }
}

void Session::abort(bool end_office) {
    std::shared_ptr<Child> office;
    Reference<lang::XComponent> to_dispose;
    {
        std::lock_guard lock(m_);
        dead = true;
        if (end_office)
            office = child_;
        if (!disposing.exchange(true))
            to_dispose = bridge;
    }
    close_connection();
    std::thread([office, to_dispose] {
        // Not forever: an office that does not end is reported, not waited for.
        if (office && office->signal(SIGKILL) && !office->wait_end(3000))
            qWarning("LibreOffice (Prozess %d) endet nicht", int(office->pid));
        dispose(to_dispose);
    }).detach();
}

void Session::close() {
    Reference<lang::XComponent> to_dispose;
    {
        std::lock_guard lock(m_);
        dead = true;
        if (!disposing.exchange(true))
            to_dispose = bridge;
    }
    close_connection();
    dispose(to_dispose);
}

bool may_end_office(Session &s) {
    const std::shared_ptr<Child> office = s.child();
    if (!office || !office->holds_documents || office->end_status())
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
