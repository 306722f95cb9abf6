#pragma once

#include "common/office_docs.h"
#include "platform/automation/uno_provider.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

// The test offices that scripts/services.sh starts. Tests talk to them only;
// without them a test fails instead of starting an office on the user's profile.
namespace office_env {

enum class Ui { English, German };

inline bool available() { return !qEnvironmentVariableIsEmpty("QUARVEL_UNO_PIPE"); }

// A pipe name of this test run alone: the test offices' folder tag (one per
// run of the test command) and this process, so that suites side by side and
// tests of one suite in parallel never share a pipe.
inline QString unique_pipe(const QString &base) {
    const QString offices = qEnvironmentVariable("QUARVEL_TEST_OFFICE_DIR");
    const QString tag = offices.mid(offices.lastIndexOf(QLatin1Char('.')) + 1);
    return QStringLiteral("%1-%2-%3").arg(base, tag).arg(QCoreApplication::applicationPid());
}

// Limits for starting an office and for one call of normal work: generous, so
// that a busy machine never fails a test. A test of what happens when an office
// stops answering sets a short call limit once its office answers
// (Uno::set_call_timeout) and gives the generous one back before it goes on.
constexpr int start_limit_ms = 60000;
constexpr int call_limit_ms = 60000;

// Options for one of the two test offices. Nothing is
// started on their pipes: a test that finds its office gone fails saying so,
// and an office started in its place would outlive the test. A test that wants
// an office of its own sets its own pipe and profile and startOffice.
inline Uno::Options options(Ui ui = Ui::English) {
    Uno::Options o = Uno::options_from_environment();
    if (ui == Ui::German) {
        o.pipe = qEnvironmentVariable("QUARVEL_TEST_UNO_PIPE_DE");
        o.profile = qEnvironmentVariable("QUARVEL_TEST_UNO_PROFILE_DE");
    }
    o.startTimeoutMs = start_limit_ms;
    o.callTimeoutMs = call_limit_ms;
    o.startOffice = false;
    return o;
}

// Points the provider at a test office; the next service manager connects there.
inline void use(Ui ui = Ui::English) {
    Uno::disconnect();
    Uno::set_options(options(ui));
}

// A new office profile in the folder `profile` that skips the office's
// first-start wizard.
inline bool new_profile(const QString &profile) {
    QDir(profile).mkpath("user");
    QFile xcu(QDir(profile).filePath("user/registrymodifications.xcu"));
    if (!xcu.open(QIODevice::WriteOnly))
        return false;
    xcu.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)");
    return true;
}

// An office of its own, started on first use with its profile in the folder
// `profile` and a pipe named after `pipe` and this process: killing it leaves
// the shared test offices alone. The profile skips the office's first-start
// wizard.
inline void use_own_office(const QString &profile, const QString &pipe) {
    ASSERT_TRUE(new_profile(profile));
    Uno::disconnect();
    Uno::Options o = options();
    o.pipe = unique_pipe(pipe);
    o.profile = profile;
    o.startOffice = true;
    Uno::set_options(o);
}

// Ends the office use_own_office started as the user ends it, its documents
// unsaved; killed when it does not end so.
inline void end_own_office() {
    try {
        for (const char *service : {"com.sun.star.text.TextDocument", "com.sun.star.sheet.SpreadsheetDocument"})
            for (const auto &doc : office_docs::documents(service)) {
                doc.invoke("setModified", {false});
                doc.invoke("close", {true});
            }
        office_docs::desktop().invoke("terminate");
    } catch (const std::exception &e) {
        printf("office not ended by its desktop: %s\n", e.what());
    }
    for (int sig : {0, SIGKILL}) {
        if (sig)
            Uno::signal_office(sig);
        for (QDeadlineTimer limit(30000); Uno::office_pid() != 0 && !limit.hasExpired();)
            QThread::msleep(100);
    }
    Uno::disconnect();
}

// A start program in `folder` that never opens an office: it sleeps for
// `seconds` and, with `starts` given, first adds a line to that file.
inline QString silent_start_program(const QString &folder, int seconds, const QString &starts = {}) {
    const QString program = QDir(folder).filePath(QStringLiteral("soffice"));
    QFile f(program);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n");
    if (!starts.isEmpty())
        f.write("echo start >> '" + QFile::encodeName(starts) + "'\n");
    f.write("exec sleep " + QByteArray::number(seconds) + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

}  // namespace office_env

#define REQUIRE_TEST_OFFICE()                                                            \
    do {                                                                                 \
        if (!office_env::available())                                                    \
            FAIL() << "no test office: run through scripts/test (scripts/services.sh)"; \
    } while (0)
