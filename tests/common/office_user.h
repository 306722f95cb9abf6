#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include "common/testordner.h"

// A user beside the program in the same office, through a connection of its
// own (python3-uno, tests/common/office_user.py): acts as the office's user
// interface does and reads cells back.
class OfficeUser {
public:
    explicit OfficeUser(const QString &pipe) {
        py_.setProcessChannelMode(QProcess::SeparateChannels);
        py_.start(QStringLiteral("/usr/bin/python3"), {testordner() + QStringLiteral("/common/office_user.py"), pipe});
        started_ = py_.waitForStarted(60000);
    }
    ~OfficeUser() {
        py_.closeWriteChannel();
        if (!py_.waitForFinished(10000)) {
            py_.kill();
            py_.waitForFinished(10000);
        }
    }
    OfficeUser(const OfficeUser &) = delete;
    OfficeUser &operator=(const OfficeUser &) = delete;

    struct Answer {
        QJsonValue ok;
        QString error;  // the office's refusal, or the helper's failure
    };
    // Generous limit: the office may be busy; a silent helper fails the request.
    Answer ask(const QJsonObject &request) {
        if (!started_)
            return {{}, QStringLiteral("python3 startet nicht")};
        py_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        while (!py_.canReadLine()) {
            if (!py_.waitForReadyRead(60000))
                return {{}, QStringLiteral("keine Antwort: ") + QString::fromUtf8(py_.readAllStandardError())};
        }
        const QJsonObject a = QJsonDocument::fromJson(py_.readLine()).object();
        return {a.value(QStringLiteral("ok")), a.value(QStringLiteral("error")).toString()};
    }
    // A request that must go through.
    QJsonValue operator()(const QJsonObject &request) {
        const Answer a = ask(request);
        EXPECT_TRUE(a.error.isEmpty()) << QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString() << ": "
                                       << a.error.toStdString();
        return a.ok;
    }

private:
    QProcess py_;
    bool started_ = false;
};
