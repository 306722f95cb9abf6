#pragma once

#include "foundation/meldung.h"
#include "foundation/tekledit.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Answers every message dialog that opens while it lives, with the button
// named `antwort`, and keeps their texts. Unlike a one-shot answer it cannot
// outlive the test that expects no message at all.
class Meldungen {
public:
    explicit Meldungen(const char *button = "OK") : antwort(QString::fromLatin1(button)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *form = qobject_cast<meldung::TMsgForm *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible() || form->property("beantwortet").toBool())
                return;
            form->setProperty("beantwortet", true);
            texte << form->Message->Caption();
            titel << form->windowTitle();
            if (QWidget *f = form->focusWidget())
                fokus << f->objectName();
            form->findChild<QPushButton *>(antwort)->click();
        });
        timer_.start(10);
    }

    QString antwort;
    QStringList texte;
    QStringList titel;
    QStringList fokus;  // the button that had the focus when the dialog opened

private:
    QTimer timer_;
};
