#pragma once

#include "common/print_qt.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"
#include "sheet/com_calc.h"
#include "sheet/excel_2007_com.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace sheet_test {

// A message dialog as the user saw it.
struct Shown {
    QString title;
    QString text;
    bool operator==(const Shown &) const = default;
};

inline void PrintTo(const Shown &s, std::ostream *os) {
    *os << "{" << s.title.toStdString() << ": " << s.text.toStdString() << "}";
}

// Runs `action`, answering every message dialog it shows with OK (or its
// only button) and recording what the dialogs said.
inline std::vector<Shown> answering_dialogs(const std::function<void()> &action) {
    std::vector<Shown> shown;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&shown] {
        auto *form = qobject_cast<meldung::TMsgForm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        shown.push_back({form->windowTitle(), form->Message ? form->Message->Caption() : QString()});
        const auto buttons = form->findChildren<QPushButton *>();
        for (QPushButton *b : buttons)
            if (b->objectName() == QLatin1String("OK") || buttons.size() == 1) {
                b->click();
                return;
            }
        form->reject();
    });
    timer.start();
    action();
    return shown;
}

// Points the registry stand-in at a file of its own for one test.
class RegistryFile {
public:
    explicit RegistryFile(const QString &content) {
        path_ = dir_.filePath(QStringLiteral("registry.ini"));
        QFile f(path_);
        f.open(QIODevice::WriteOnly);
        f.write(content.toUtf8());
        old_ = qgetenv("QUARVEL_REGISTRY");
        had_ = qEnvironmentVariableIsSet("QUARVEL_REGISTRY");
        qputenv("QUARVEL_REGISTRY", path_.toLocal8Bit());
    }
    ~RegistryFile() {
        if (had_)
            qputenv("QUARVEL_REGISTRY", old_);
        else
            qunsetenv("QUARVEL_REGISTRY");
    }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray old_;
    bool had_ = false;
};

// The step log of the spreadsheet layer, on or off, into a memo of its own.
class StepLog {
public:
    explicit StepLog(bool on) {
        Typendef::prot_export = on;
        excel_2007_com::excelmemo = &memo_;
    }
    ~StepLog() {
        excel_2007_com::excelmemo = nullptr;
        Typendef::prot_export = false;
    }
    QStringList lines() const {
        const QString t = memo_.toPlainText();
        return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    }

private:
    QPlainTextEdit memo_;
};

}  // namespace sheet_test
