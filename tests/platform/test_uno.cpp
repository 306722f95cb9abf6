#include "common/office_env.h"
#include "foundation/user_action.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <map>
#include <signal.h>
#include <thread>
#include <unistd.h>

using namespace Automation;

namespace {

class UnoTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        office_env::use();
        smgr = CreateOleObject("com.sun.star.ServiceManager");
        desktop = smgr.invoke("createInstance", {"com.sun.star.frame.Desktop"});
        doc = desktop.invoke("LoadComponentFromURL",
                             {"private:factory/scalc", "_blank", 0, Variant::array()});
        sheet = doc.invoke("sheets").invoke("getbyindex", {0});
    }
    void TearDown() override {
        if (doc.isObject())
            doc.invoke("close", {true});
    }
    Variant smgr, desktop, doc, sheet;
};

// What connecting raises, or "connected".
QString connection_failure() {
    try {
        CreateOleObject("com.sun.star.ServiceManager");
    } catch (const Error &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("connected");
}

}  // namespace

TEST_F(UnoTest, names_are_case_insensitive_and_methods_double_as_properties) {
    const Variant sheets = doc.get("Sheets");
    EXPECT_GE(sheets.invoke("GETCOUNT").toInt(), 1);
    EXPECT_EQ(doc.invoke("getsheets").invoke("getCount").toInt(), sheets.invoke("getcount").toInt());
    EXPECT_FALSE(sheet.invoke("getname").toString().isEmpty());
}

TEST_F(UnoTest, values_texts_and_formulas_round_trip) {
    sheet.invoke("getcellrangebyname", {"B1:B1"}).invoke("setvalue", {2.5});
    sheet.invoke("getcellrangebyname", {"C1:C1"}).put("string", "Text");
    sheet.invoke("getcellrangebyname", {"A1:A1"}).put("formula", "=SUM(B1:C1)");
    EXPECT_DOUBLE_EQ(sheet.invoke("getcellbyposition", {1, 0}).invoke("getValue").toDouble(), 2.5);
    EXPECT_EQ(sheet.invoke("getcellbyposition", {2, 0}).get("String").toString(), "Text");
    EXPECT_EQ(sheet.invoke("getcellbyposition", {0, 0}).get("formulalocal").toString(),
              "=SUM(B1:C1)");
    EXPECT_DOUBLE_EQ(sheet.invoke("getcellbyposition", {0, 0}).invoke("getvalue").toDouble(), 2.5);
}

TEST_F(UnoTest, many_objects_of_one_type_reuse_what_was_learnt) {
    for (int row = 1; row <= 50; ++row)
        sheet.invoke("getcellrangebyname", {QStringLiteral("D%1:D%1").arg(row)})
            .invoke("setvalue", {double(row)});
    EXPECT_DOUBLE_EQ(sheet.invoke("getcellbyposition", {3, 49}).invoke("getvalue").toDouble(), 50.0);
    // A range of several cells has the same static type as one cell but no setValue.
    try {
        sheet.invoke("getcellrangebyname", {"D1:D2"}).invoke("setvalue", {1.0});
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.operation, "setvalue");
        EXPECT_EQ(e.message, "unbekannter Name");
    }
}

TEST_F(UnoTest, structs_by_name_and_integers_for_enums) {
    Variant addr = smgr.invoke("Bridge_GetStruct", {"com.sun.star.table.CellRangeAddress"});
    addr.put("Sheet", 0);
    addr.put("startcolumn", 4);
    addr.put("StartRow", 0);
    addr.put("EndColumn", 4);
    addr.put("EndRow", 0);
    sheet.invoke("getcellbyposition", {4, 0}).invoke("setvalue", {7.0});
    sheet.invoke("insertCells", {addr, 1});  // CellInsertMode DOWN
    EXPECT_DOUBLE_EQ(sheet.invoke("getcellbyposition", {4, 1}).invoke("getvalue").toDouble(), 7.0);
    EXPECT_EQ(addr.get("STARTCOLUMN").toInt(), 4);

    const Variant cell = sheet.invoke("getcellbyposition", {4, 1});
    cell.put("HoriJustify", 2);  // CellHoriJustify CENTER
    EXPECT_EQ(cell.get("HoriJustify").toInt(), 2);

    Variant size = Uno::create_struct("com.sun.star.awt.Size");
    size.put("Width", 300);
    EXPECT_EQ(size.get("width").toInt(), 300);
    EXPECT_THROW(size.get("Depth"), Error);
    EXPECT_THROW(Uno::create_struct("com.sun.star.awt.NoSuchStruct"), Error);
}

TEST_F(UnoTest, property_values_array_reaches_the_office) {
    Variant hidden = smgr.invoke("Bridge_GetStruct", {"com.sun.star.beans.PropertyValue"});
    hidden.put("Name", "Hidden");
    hidden.put("Value", true);
    Variant doc2 = desktop.invoke("loadComponentFromURL",
                                  {"private:factory/scalc", "_blank", 0, Variant::array({hidden})});
    EXPECT_TRUE(doc2.isObject());
    doc2.invoke("close", {true});
}

TEST_F(UnoTest, by_reference_integers_pass_their_value) {
    int x = 0, y = 0, w = 640, h = 639;
    const Variant window =
        doc.invoke("getcurrentcontroller").invoke("getframe").invoke("getcontainerwindow");
    window.invoke("setpossize", {Variant::byRef(&x), Variant::byRef(&y), Variant::byRef(&w),
                                 Variant::byRef(&h), 15});
    const Variant rect = window.invoke("getPosSize");
    EXPECT_EQ(rect.get("Width").toInt(), 640);
    EXPECT_EQ(rect.get("Height").toInt(), 639);
}

TEST_F(UnoTest, office_failure_arrives_with_operation_object_and_message) {
    try {
        sheet.invoke("getcellrangebyname", {"no such range"});
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.operation, "getcellrangebyname");
        EXPECT_EQ(e.object, "com.sun.star.sheet.XSpreadsheet");
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
    EXPECT_THROW(sheet.invoke("noSuchMethod"), Error);
    EXPECT_THROW(sheet.invoke("getcellbyposition", {1}), Error);
}

TEST_F(UnoTest, unknown_service_gives_an_empty_result) {
    const Variant none = smgr.invoke("createInstance", {"com.sun.star.nothing.Here"});
    EXPECT_TRUE(none.isClear());
}

TEST_F(UnoTest, objects_of_an_old_connection_do_not_take_down_the_new_one) {
    // Held past the reconnection and let go only afterwards, as program globals are.
    Variant old_sheet = sheet;
    Variant old_smgr = smgr;
    office_env::use();
    const Variant fresh = CreateOleObject("com.sun.star.ServiceManager");
    old_sheet.clear();
    old_smgr.clear();
    doc.clear();
    sheet.clear();
    const Variant desk = fresh.invoke("createInstance", {"com.sun.star.frame.Desktop"});
    doc = desk.invoke("LoadComponentFromURL", {"private:factory/scalc", "_blank", 0, Variant::array()});
    EXPECT_GE(doc.invoke("getsheets").invoke("getcount").toInt(), 1);
}

TEST_F(UnoTest, a_closed_document_fails_alone_and_the_connection_stays) {
    const Variant other =
        desktop.invoke("LoadComponentFromURL", {"private:factory/scalc", "_blank", 0, Variant::array()});
    other.invoke("close", {true});
    // The closed document answers that it is gone, as a lost connection would.
    EXPECT_THROW(other.invoke("getCurrentController"), Error);
    EXPECT_THROW(other.invoke("getArgs"), Error);
    EXPECT_TRUE(Uno::connected());
    // The other objects of the connection go on working, and so does a new one.
    sheet.invoke("getcellbyposition", {0, 0}).invoke("setvalue", {4.0});
    EXPECT_DOUBLE_EQ(sheet.invoke("getcellbyposition", {0, 0}).invoke("getvalue").toDouble(), 4.0);
    const Variant again = CreateOleObject("com.sun.star.ServiceManager");
    EXPECT_TRUE(desktop.invoke("getcomponents").isObject());
    EXPECT_TRUE(again.invoke("createInstance", {"com.sun.star.frame.Desktop"}).isObject());
    EXPECT_GE(doc.invoke("getsheets").invoke("getcount").toInt(), 1);
}

// As the user meets it: a document closed in the office, then used.
TEST_F(UnoTest, a_closed_document_names_no_source_file) {
    const Variant other =
        desktop.invoke("LoadComponentFromURL", {"private:factory/scalc", "_blank", 0, Variant::array()});
    other.invoke("close", {true});
    for (const char *method : {"lockControllers", "getCurrentController", "getArgs"}) {
        SCOPED_TRACE(method);
        try {
            other.invoke(method);
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            const QString shown = QString::fromUtf8(e.what());
            EXPECT_FALSE(shown.contains(".cxx") || shown.contains("at ./") || shown.contains("at /")) << e.what();
            EXPECT_EQ(e.message, "das Objekt ist geschlossen") << e.what();
        }
    }
}

TEST(UnoStart, missing_office_program_fails_at_once) {
    REQUIRE_TEST_OFFICE();
    Uno::Options o = office_env::options();
    o.soffice = "/nonexistent/soffice";
    o.pipe = office_env::unique_pipe("quarvel-test-nobody-listens");
    o.startOffice = true;
    Uno::disconnect();
    Uno::set_options(o);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(CreateOleObject("com.sun.star.ServiceManager"), Error);
    // Well inside the start limit: the start ended, no waiting for an answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(o.startTimeoutMs / 2));
}

TEST(UnoStart, office_that_never_answers_fails_after_the_time_limit) {
    REQUIRE_TEST_OFFICE();
    QTemporaryDir dir;
    const QString fake = office_env::silent_start_program(dir.path(), 30);
    ASSERT_FALSE(fake.isEmpty());
    Uno::Options o = office_env::options();
    o.soffice = fake;
    o.pipe = office_env::unique_pipe("quarvel-test-silent");
    o.startOffice = true;
    o.startTimeoutMs = 1500;
    Uno::disconnect();
    Uno::set_options(o);
    const auto start = std::chrono::steady_clock::now();
    const QString failure = connection_failure();
    EXPECT_TRUE(failure.contains("antwortet nicht innerhalb von 1.5 s")) << failure.toStdString();
    // Given up at the limit, long before the silent start program ends by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A press whose road connects twice waited the whole start limit twice for
// an office that never answers. The failure is kept for the user action it
// happened in, also while the program waits meanwhile, and for no other.
TEST(UnoStart, an_office_that_failed_to_start_is_waited_for_once_per_user_action) {
    REQUIRE_TEST_OFFICE();
    QTemporaryDir dir;
    const QString starts = dir.filePath("starts");
    const QString fake = office_env::silent_start_program(dir.path(), 30, starts);
    ASSERT_FALSE(fake.isEmpty());
    Uno::Options o = office_env::options();
    o.soffice = fake;
    o.pipe = office_env::unique_pipe("quarvel-test-once");
    o.startOffice = true;
    o.startTimeoutMs = 1500;
    Uno::disconnect();
    Uno::set_options(o);
    const auto failure = connection_failure;
    const auto started = [&] {
        QFile file(starts);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("start\n")) : 0;
    };

    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        const UserAction action;
        const QString first = failure();
        EXPECT_TRUE(first.contains("antwortet nicht innerhalb von 1.5 s")) << first.toStdString();
        QEventLoop idle;
        QTimer::singleShot(50, &idle, &QEventLoop::quit);
        idle.exec();
        EXPECT_EQ(failure(), first);
        EXPECT_EQ(started(), press);
    }
    // Outside of one every connection tries.
    failure();
    failure();
    EXPECT_EQ(started(), 4);
    Uno::disconnect();
    office_env::use();
}

// An office of its own: reached again after a disconnect it stays the one to
// end when it hangs, and when it ends it leaves no zombie behind.
TEST(UnoStart, office_started_here_is_kept_across_reconnects_and_reaped_when_it_ends) {
    REQUIRE_TEST_OFFICE();
    QTemporaryDir profile;
    Uno::Options o = office_env::options();
    o.pipe = office_env::unique_pipe("quarvel-test-own");
    o.profile = profile.path();
    o.startOffice = true;
    Uno::disconnect();
    Uno::set_options(o);
    CreateOleObject("com.sun.star.ServiceManager");
    const pid_t pid = pid_t(Uno::office_pid());
    ASSERT_GT(pid, 0);

    Uno::disconnect();
    const Variant smgr = CreateOleObject("com.sun.star.ServiceManager");
    EXPECT_TRUE(smgr.invoke("createInstance", {"com.sun.star.frame.Desktop"}).isObject());
    EXPECT_EQ(Uno::office_pid(), pid);

    ASSERT_TRUE(Uno::signal_office(SIGKILL));
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        // A zombie still takes signals; a process waited for is no more.
        gone = ::kill(pid, 0) != 0 && errno == ESRCH;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone);
    // Its number is free now and may be another process's: nothing signals it.
    EXPECT_EQ(Uno::office_pid(), 0);
    EXPECT_FALSE(Uno::signal_office(SIGKILL));
    Uno::disconnect();
    office_env::use();
}

namespace {

// The processes whose command line names `text` (a profile folder), with
// their process groups.
std::map<pid_t, pid_t> processes_naming(const QString &text) {
    std::map<pid_t, pid_t> found;
    const QByteArray needle = text.toLocal8Bit();
    for (const QFileInfo &proc : QDir("/proc").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(proc.fileName().toInt(&number));
        QFile cmdline(proc.filePath() + "/cmdline");
        if (!number || !cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains(needle))
            continue;
        const pid_t group = ::getpgid(pid);
        if (group >= 0)
            found[pid] = group;
    }
    return found;
}

}  // namespace

// The office on the pipe took the connection and answers nothing (stopped:
// hung, and the user chose to keep it). A connection with the start allowed
// fails at the start limit and leaves no process behind: no office started
// beside the hung one, nor a start program waiting to hand over to it.
TEST(UnoStart, an_office_stopped_on_its_pipe_fails_at_the_start_limit_and_nothing_is_left_running) {
    REQUIRE_TEST_OFFICE();
    QTemporaryDir profile;
    office_env::use_own_office(profile.path(), "quarvel-test-stopped");
    CreateOleObject("com.sun.star.ServiceManager");
    const pid_t hung = pid_t(Uno::office_pid());
    ASSERT_GT(hung, 0);
    struct EndOffice {
        ~EndOffice() {
            Uno::signal_office(SIGKILL);
            for (int i = 0; i < 200 && Uno::office_pid() != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(Uno::office_pid(), 0) << "the stopped office was not reaped";
            Uno::disconnect();
            office_env::use();
        }
    } end_office;
    Uno::disconnect();
    ASSERT_TRUE(Uno::signal_office(SIGSTOP));

    Uno::Options o = Uno::options();
    o.startTimeoutMs = 2000;
    Uno::set_options(o);
    const auto start = std::chrono::steady_clock::now();
    const QString failure = connection_failure();
    EXPECT_TRUE(failure.contains("antwortet nicht innerhalb von 2 s")) << failure.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // Whatever the attempt started has ended (and its own thread reaped it):
    // what names the profile is the stopped office's group alone.
    std::map<pid_t, pid_t> others;
    for (int i = 0; i < 200; ++i) {
        others.clear();
        for (const auto &[pid, group] : processes_naming(profile.path()))
            if (group != hung)
                others[pid] = group;
        if (others.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const auto &[pid, group] : others)
        ADD_FAILURE() << "left running: process " << pid << " in group " << group;
    EXPECT_EQ(Uno::office_pid(), hung);
}

TEST(UnoStart, no_office_is_started_where_starting_is_off) {
    REQUIRE_TEST_OFFICE();
    Uno::Options o = office_env::options();
    o.pipe = office_env::unique_pipe("quarvel-test-gone");
    Uno::disconnect();
    Uno::set_options(o);
    try {
        CreateOleObject("com.sun.star.ServiceManager");
        ADD_FAILURE() << "connected";
    } catch (const Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("hier wird keines gestartet")) << e.what();
    }
    EXPECT_EQ(Uno::office_pid(), 0);
    office_env::use();
}

namespace {

// The descriptors of the first process whose command line starts with `name`
// (number -> what it refers to), and that process's number.
std::map<int, QString> descriptors_of(const QByteArray &name, pid_t *pid) {
    for (const QFileInfo &proc : QDir("/proc").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(proc.filePath() + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().startsWith(name))
            continue;
        std::map<int, QString> fds;
        for (const QFileInfo &fd : QDir(proc.filePath() + "/fd").entryInfoList(QDir::System | QDir::NoDotAndDotDot))
            fds[fd.fileName().toInt()] = fd.symLinkTarget();
        *pid = pid_t(proc.fileName().toInt());
        return fds;
    }
    return {};
}

// The blocked and the ignored signals of a process among the standard ones
// (the C library keeps two real-time signals of its own ignored), as /proc
// shows them: bit n - 1 for signal n.
struct SignalMasks {
    quint64 blocked = ~0ull;
    quint64 ignored = ~0ull;
};

SignalMasks signal_masks_of(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    SignalMasks m;
    if (!status.open(QIODevice::ReadOnly))
        return m;
    constexpr quint64 standard = (1ull << 31) - 1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigBlk:"))
            m.blocked = line.mid(7).trimmed().toULongLong(nullptr, 16) & standard;
        if (line.startsWith("SigIgn:"))
            m.ignored = line.mid(7).trimmed().toULongLong(nullptr, 16) & standard;
    }
    return m;
}

}  // namespace

// An office that kept our output pipe open would hold a test runner reading
// it until the office ends. One that inherited our ignored SIGPIPE and
// SIGXFSZ would carry on past a broken pipe or the file-size limit where it
// expects to be ended.
TEST(UnoStart, office_gets_null_streams_default_signals_and_none_of_our_descriptors) {
    REQUIRE_TEST_OFFICE();
    int ours[2];
    ASSERT_EQ(::pipe(ours), 0);  // inheritable, as a runner's pipe is
    const QByteArray name = "quarvel-fake-office-" + QByteArray::number(::getpid());
    QTemporaryDir dir;
    const QString fake = dir.filePath("soffice");
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/bash\nexec -a " + name + " sleep 300\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Uno::Options o = office_env::options();
    o.soffice = fake;
    o.pipe = office_env::unique_pipe("quarvel-test-fds");
    o.startOffice = true;
    Uno::disconnect();
    Uno::set_options(o);
    // Once its descriptors are seen the fake office is ended, which ends the
    // start at once, however long the machine took to get there.
    std::map<int, QString> seen;
    SignalMasks masks;
    QTimer look;
    look.setInterval(100);
    QObject::connect(&look, &QTimer::timeout, [&] {
        pid_t fake_pid = 0;
        if (seen.empty() && !(seen = descriptors_of(name, &fake_pid)).empty()) {
            masks = signal_masks_of(fake_pid);
            ::kill(fake_pid, SIGKILL);
        }
    });
    look.start();
    EXPECT_THROW(CreateOleObject("com.sun.star.ServiceManager"), Error);
    look.stop();
    ::close(ours[0]);
    ::close(ours[1]);
    const std::map<int, QString> expected{{0, "/dev/null"}, {1, "/dev/null"}, {2, "/dev/null"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(masks.blocked, 0u);
    EXPECT_EQ(masks.ignored, 0u) << "SIGPIPE and SIGXFSZ are ignored by the test program";
    office_env::use();
}

namespace {

// Kept to the end of the program, as a program's globals are.
Variant kept_to_the_end;

}  // namespace

// Run by the next test in a process of its own: holds an object of a
// connection that is no longer the current one until the program ends.
TEST(UnoExit, helper_holds_an_old_connection_to_the_end) {
    if (qEnvironmentVariableIsEmpty("QUARVEL_TEST_EXIT_HELPER"))
        GTEST_SKIP() << "run by objects_of_an_old_connection_kept_to_the_end_let_the_program_end";
    office_env::use();
    kept_to_the_end = Variant::array({CreateOleObject("com.sun.star.ServiceManager")});
    office_env::use();
    EXPECT_TRUE(CreateOleObject("com.sun.star.ServiceManager").invoke("createInstance", {"com.sun.star.frame.Desktop"}).isObject());
}

// Released during static destruction, the old connection's references
// blocked on the UNO runtime's torn-down locks: the program never ended.
TEST(UnoExit, objects_of_an_old_connection_kept_to_the_end_let_the_program_end) {
    REQUIRE_TEST_OFFICE();
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUARVEL_TEST_EXIT_HELPER", "1");
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=UnoExit.helper_holds_an_old_connection_to_the_end"});
    ASSERT_TRUE(helper.waitForStarted(10000));
    const bool ended = helper.waitForFinished(60000);
    if (!ended) {
        helper.kill();
        helper.waitForFinished(5000);
    }
    const QByteArray out = helper.readAll();
    ASSERT_TRUE(ended) << out.toStdString();
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
