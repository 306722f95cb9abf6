// The office is the user's and outlives the program: killed at any moment
// after the workbook was written, the program leaves nothing in the office
// that the office calls later, so that the user closes the workbook and ends
// the office without losing anything.
#include "excel_fixture.h"
#include "sheet_fixture.h"

#include "common/office_env.h"
#include "common/testordner.h"
#include "sheet/com_calc.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Run as a child of the test below: this program, the test's filter, the
// office's pipe and profile in the environment, QUARVEL_TEST_KILLED the
// registry's CurVer. Writes through the spreadsheet layer, says so, then
// waits to be killed.
TEST(ExcelKilledChild, DISABLED_writes_then_waits) {
    const QString curver = qEnvironmentVariable("QUARVEL_TEST_KILLED");
    ASSERT_FALSE(curver.isEmpty());
    meldung::init();
    Typendef::init();
    com_calc::init();
    office_env::use();
    sheet_test::RegistryFile registry(
        QStringLiteral("[HKEY_CLASSES_ROOT\\Excel.Application\\CurVer]\n@=%1\n").arg(curver));
    bool ok = false;
    sheet_test::answering_dialogs([&] { ok = com_calc::init_calc(false, false, true, true); });
    ASSERT_TRUE(ok);
    ASSERT_TRUE(com_calc::set_cell_number(QStringLiteral("A1"), 1.5, com_calc::main_sheet));
    ASSERT_TRUE(com_calc::set_cell_text(QStringLiteral("B1"), QStringLiteral("Text"), com_calc::main_sheet));
    ASSERT_TRUE(com_calc::set_cell_formula(QStringLiteral("C1"), QStringLiteral("=A1*2"), com_calc::main_sheet));
    std::printf("geschrieben\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(5));
}

// An office of the test's own, in a process group of its own; ended and
// reaped however the test ends.
class OwnOffice {
public:
    OwnOffice() {
        QDir(profile_.path()).mkpath(QStringLiteral("user"));
        QFile xcu(QDir(profile_.path()).filePath(QStringLiteral("user/registrymodifications.xcu")));
        xcu.open(QIODevice::WriteOnly);
        xcu.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooLocale" oor:op="fuse"><value>en-US</value></prop></item>
<item oor:path="/org.openoffice.Office.Linguistic/General"><prop oor:name="UILocale" oor:op="fuse"><value>en-US</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)");
        xcu.close();
        pipe = office_env::unique_pipe(QStringLiteral("quarvel-test-killed"));
        office_.setProcessChannelMode(QProcess::MergedChannels);
        office_.setChildProcessModifier([] { setsid(); });
        office_.start(QStringLiteral("/usr/lib/libreoffice/program/soffice"),
                      {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile_.path()).toString(),
                       QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe), QStringLiteral("--headless"),
                       QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nodefault")});
    }
    ~OwnOffice() {
        if (office_.state() != QProcess::NotRunning && office_.processId() > 0) {
            ::kill(-pid_t(office_.processId()), SIGKILL);
            office_.waitForFinished(30000);
        }
        // A process of the office's group that outlived its starter.
        if (group_ > 0 && ::kill(-pid_t(group_), 0) == 0)
            ::kill(-pid_t(group_), SIGKILL);
    }
    bool answers() {
        group_ = office_.processId();
        return group_ > 0 && QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                               {testordner() + QStringLiteral("/common/office_user.py"), pipe,
                                                QStringLiteral("--wait"), QString::number(office_env::start_limit_ms / 1000)}) == 0;
    }
    // Whether the office ended by itself within the limit: exit code 0.
    bool ended(int limit_ms) { return office_.waitForFinished(limit_ms); }
    QProcess &process() { return office_; }
    QString profile() const { return profile_.path(); }
    QString pipe;

private:
    QTemporaryDir profile_;
    QProcess office_;
    qint64 group_ = 0;
};

class ExcelKilledTest : public ::testing::TestWithParam<int> {};

}  // namespace

// Each back-end, killed with SIGKILL once the workbook is written (the Excel
// 2000 back-end holds its worksheet until the program ends); then the user
// closes the workbook and ends the office. Regression: the office aborted
// while it destroyed the document, calling a listener of the program gone.
TEST_P(ExcelKilledTest, office_ends_by_itself_after_the_program_was_killed) {
    REQUIRE_TEST_OFFICE();
    OwnOffice office;
    ASSERT_TRUE(office.answers()) << office.process().readAll().toStdString();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUARVEL_UNO_PIPE"), office.pipe);
    env.insert(QStringLiteral("QUARVEL_UNO_PROFILE"), office.profile());
    env.insert(QStringLiteral("QUARVEL_TEST_KILLED"), QStringLiteral("Excel.Application.%1").arg(GetParam()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=ExcelKilledChild.DISABLED_writes_then_waits")});
    QByteArray out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(office_env::start_limit_ms * 2);
    while (!out.contains("geschrieben\n") && child.state() != QProcess::NotRunning &&
           std::chrono::steady_clock::now() < deadline) {
        child.waitForReadyRead(1000);
        out += child.readAll();
    }
    const bool written = out.contains("geschrieben\n");
    if (child.state() != QProcess::NotRunning)
        ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(30000);
    ASSERT_TRUE(written) << out.toStdString();

    // The user, through a connection of its own: every document closed, the office ended.
    QProcess user;
    user.setProcessChannelMode(QProcess::MergedChannels);
    user.start(QStringLiteral("/usr/bin/python3"),
               {testordner() + QStringLiteral("/common/office_user.py"), office.pipe, QStringLiteral("--end")});
    ASSERT_TRUE(user.waitForFinished(office_env::call_limit_ms)) << "the office does not answer the user";
    const QByteArray said = user.readAll();
    EXPECT_EQ(user.exitCode(), 0) << said.toStdString();
    EXPECT_EQ(said.trimmed().toStdString(), "closed 1");
    ASSERT_TRUE(office.ended(office_env::call_limit_ms)) << "the office does not end";
    const QString log = QString::fromUtf8(office.process().readAll());
    EXPECT_EQ(office.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(office.process().exitCode(), 0) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("terminate called"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("abort"), Qt::CaseInsensitive)) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Excel, ExcelKilledTest, ::testing::Values(11, 16),
                         [](const auto &info) { return info.param >= 12 ? "excel_2007" : "excel_2000"; });
