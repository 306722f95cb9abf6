#pragma once

#include "platform/automation/uno_provider.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The test offices that scripts/services.sh starts. Tests talk to them only;
// without them a test fails instead of starting an office on the user's profile.
namespace office_env {

enum class Ui { English, German };

inline bool available() { return !qEnvironmentVariableIsEmpty("QUARVEL_UNO_PIPE"); }

// Options for one of the two test offices, with short time limits. Nothing is
// started on their pipes: a test that finds its office gone fails saying so,
// and an office started in its place would outlive the test. A test that wants
// an office of its own sets its own pipe and profile and startOffice.
inline Uno::Options options(Ui ui = Ui::English) {
    Uno::Options o = Uno::options_from_environment();
    if (ui == Ui::German) {
        o.pipe = qEnvironmentVariable("QUARVEL_TEST_UNO_PIPE_DE");
        o.profile = qEnvironmentVariable("QUARVEL_TEST_UNO_PROFILE_DE");
    }
    o.startTimeoutMs = 60000;
    o.callTimeoutMs = 20000;
    o.startOffice = false;
    return o;
}

// Points the provider at a test office; the next service manager connects there.
inline void use(Ui ui = Ui::English) {
    Uno::disconnect();
    Uno::set_options(options(ui));
}

// An office of its own, started on first use with its profile in the folder
// `profile` and a pipe named after `pipe` and this process: killing it leaves
// the shared test offices alone. The profile skips the office's first-start
// wizard.
inline void use_own_office(const QString &profile, const QString &pipe, int callTimeoutMs) {
    QDir(profile).mkpath("user");
    QFile xcu(QDir(profile).filePath("user/registrymodifications.xcu"));
    ASSERT_TRUE(xcu.open(QIODevice::WriteOnly));
    xcu.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)");
    xcu.close();
    Uno::disconnect();
    Uno::Options o = options();
    o.pipe = QStringLiteral("%1-%2").arg(pipe).arg(QCoreApplication::applicationPid());
    o.profile = profile;
    o.callTimeoutMs = callTimeoutMs;
    o.startOffice = true;
    Uno::set_options(o);
}

}  // namespace office_env

#define REQUIRE_TEST_OFFICE()                                                            \
    do {                                                                                 \
        if (!office_env::available())                                                    \
            FAIL() << "no test office: run through scripts/test (scripts/services.sh)"; \
    } while (0)
