#include "app/office_question.h"

#include "foundation/meldung.h"
#include "platform/automation/uno_provider.h"

#include <QCoreApplication>
#include <QThread>

namespace office_question {

const QString text = QStringLiteral(
    "LibreOffice antwortet nicht. Soll es beendet werden? Dabei gehen alle nicht "
    "gespeicherten Dokumente darin verloren.");

void install() {
    Uno::set_end_office_question([] {
        // A dialog needs the user-interface thread; elsewhere nobody can answer.
        auto *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            return true;
        return meldung::frage(text, 7) == 6;
    });
}

}  // namespace office_question
