#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <functional>

// Answers the next modal dialog as a user would: once it is shown, `answer`
// gets it (to read it, type into it, press a button). Gives up after a minute
// so a missing dialog fails the test instead of hanging it.
inline void when_dialog_shows(std::function<void(QDialog *)> answer) {
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(60000);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, deadline] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}
