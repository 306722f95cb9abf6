#pragma once

#include "common/message_dialogs.h"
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

using message_dialogs::answering_dialogs;
using message_dialogs::Shown;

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
