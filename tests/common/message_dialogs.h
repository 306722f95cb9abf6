#pragma once

#include "foundation/meldung.h"
#include "foundation/tekledit.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace message_dialogs {

// A message dialog as the user saw it.
struct Shown {
    QString title;
    QString text;
    bool operator==(const Shown &) const = default;
};

inline void PrintTo(const Shown &s, std::ostream *os) {
    *os << "{" << s.title.toStdString() << ": " << s.text.toStdString() << "}";
}

// Runs `action`, answering every message dialog it shows with the button
// named `answer` ("Yes", "No"), else OK, else its only button, and recording
// what the dialogs said.
inline std::vector<Shown> answering_dialogs(const std::function<void()> &action,
                                            const QString &answer = QString()) {
    std::vector<Shown> shown;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *form = qobject_cast<meldung::TMsgForm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        shown.push_back({form->windowTitle(), form->Message ? form->Message->Caption() : QString()});
        const auto buttons = form->findChildren<QPushButton *>();
        for (QPushButton *b : buttons)
            if ((!answer.isEmpty() && b->objectName() == answer) || b->objectName() == QLatin1String("OK") ||
                buttons.size() == 1) {
                b->click();
                return;
            }
        form->reject();
    });
    timer.start();
    action();
    return shown;
}

}  // namespace message_dialogs
