#include "foundation/guarded.h"

#include "foundation/meldung.h"

QString exception_text(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

void run_guarded(const std::function<void()> &action) {
    try {
        action();
    } catch (...) {
        const QString text = exception_text(std::current_exception());
        try {
            meldung::melderror(text, nullptr);
        } catch (...) {
            // The error dialog itself failed; there is nothing left to show it with.
            qCritical("%s", qUtf8Printable(text));
        }
    }
}
