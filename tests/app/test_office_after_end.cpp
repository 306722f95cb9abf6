#include "app/office_question.h"
#include "app/uquarvel.h"
#include "common/message_dialogs.h"
#include "common/office_env.h"
#include "foundation/meldung.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "output/r_puffer.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "platform/system/clipboard.h"
#include "sheet/com_calc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <set>
#include <thread>

#include <signal.h>
#include <unistd.h>

// The office is the user's and outlives the program: a run leaves its
// document open there, and the user goes on working and closes it later.
// Whatever the program leaves registered or switched on in the office must
// not harm it then, however the program ended: here the program runs in a
// child process, on an office of its own started as the user starts one, and
// ends normally, gives its session up, or is killed before one office call of
// the run after the other; then the user closes every document, keeping his
// own, and ends the office, which must answer to the end and end by itself.
namespace {

using message_dialogs::answering_dialogs;

// The program's runs: "Excel-Test" on each back-end, "Word-Test", and a
// chart's picture copied to the clipboard while the office is connected.
enum class Road { excel_2000, excel_2007, word, clipboard };
enum class End { closed, given_up, killed };

const char *road_name(Road r) {
    return r == Road::excel_2000   ? "excel_2000"
           : r == Road::excel_2007 ? "excel_2007"
           : r == Road::word       ? "word"
                                   : "clipboard";
}
const char *end_name(End e) { return e == End::closed ? "closed" : e == End::given_up ? "given_up" : "killed"; }

// What the child reports on its standard output.
const QString call_line = QStringLiteral("office call ");
const QString killed_line = QStringLiteral("killed before office call ");

// The registry as the user set it: the Excel 2000 back-end by CurVer, the
// 2007 one by the office's own keys.
QString registry(Road r) {
    return r == Road::excel_2000
               ? QStringLiteral("[HKEY_CLASSES_ROOT\\Excel.Application\\CurVer]\n@=Excel.Application.11\n")
               : QStringLiteral("; the office's own keys only\n");
}

const QString user_text = QStringLiteral("Eigener Text des Benutzers");

// Connects as the user does (the office's own Python), first waiting for the
// office to answer; then runs the step named in argv[2].
const QString user_script = QStringLiteral(R"PY(
import os, sys, time, uno
from com.sun.star.beans import PropertyValue
pipe, step, arg = sys.argv[1], sys.argv[2], sys.argv[3]
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
end = time.time() + float(sys.argv[4])
while True:
    try:
        ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        break
    except Exception:
        if time.time() > end:
            sys.exit("the office does not answer")
        time.sleep(0.2)
desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p
def documents():
    e = desktop.Components.createEnumeration()
    docs = []
    while e.hasMoreElements():
        docs.append(e.nextElement())
    return docs
def own(d):
    return d.supportsService("com.sun.star.text.TextDocument") and d.Text.String == USER_TEXT
if step == "begin":
    # The user's own unsaved document, open beside the program's.
    doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
    doc.Text.String = USER_TEXT
    print("begun")
else:
    # The user works on: a formula typed into a new spreadsheet, one set
    # through the API, what the clipboard holds pasted into a new text.
    helper = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
    calc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
    frame = calc.CurrentController.Frame
    helper.executeDispatch(frame, ".uno:GoToCell", "", 0, (prop("ToPoint", "$A$1"),))
    helper.executeDispatch(frame, ".uno:EnterString", "", 0, (prop("StringName", "=1+2"),))
    sheet = calc.Sheets.getByIndex(0)
    sheet.getCellByPosition(0, 1).setFormula("=2+3")
    print("formulas", sheet.getCellByPosition(0, 0).Value, sheet.getCellByPosition(0, 1).Value)
    calc.close(True)
    text = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
    helper.executeDispatch(text.CurrentController.Frame, ".uno:Paste", "", 0, ())
    print("pasted pictures", text.GraphicObjects.Count)
    text.close(True)
    # Every document of the program closed without saving, as the user does,
    # the office asked after each whether it still answers; then the user's
    # own stored and closed, and the office ended.
    docs = documents()
    print("documents", len(docs))
    mine = [d for d in docs if own(d)]
    for d in docs:
        if d in mine:
            continue
        kind = d.ImplementationName
        locked = d.hasControllersLocked()
        shown = d.CurrentController.Frame.ContainerWindow.isVisible() if d.CurrentController else False
        d.close(True)
        print("closed", kind, "locked" if locked else "unlocked", "shown" if shown else "hidden",
              "still", len(documents()))
    for d in mine:
        d.storeToURL(uno.systemPathToFileUrl(arg), (prop("FilterName", "Text"),))
        d.close(True)
        print("stored and closed the own document")
    try:
        print("terminate", desktop.terminate())
    except Exception as e:
        # The office may drop the connection while it ends.
        print("terminate:", type(e).__name__)
# Python's own end tears its bridge down against an office that is gone.
sys.stdout.flush()
os._exit(0)
)PY")
                                  .replace(QStringLiteral("USER_TEXT"), QLatin1Char('"') + user_text + QLatin1Char('"'));

// The user's office: started from the office's start program in a process
// group of its own, on a copy of a profile that has started once. Ended and
// reaped always.
class UserOffice {
public:
    UserOffice(const QString &profile_template, const QString &name) {
        copy_folder(profile_template, dir_.filePath(QStringLiteral("profile")));
        pipe_ = office_env::unique_pipe(QStringLiteral("quarvel-test-user-") + name);
        log_ = dir_.filePath(QStringLiteral("office.log"));
        start(dir_.filePath(QStringLiteral("profile")));
    }
    // The first start, making the profile the others copy.
    explicit UserOffice(const QString &new_profile) : pipe_(office_env::unique_pipe(QStringLiteral("quarvel-test-first"))) {
        log_ = dir_.filePath(QStringLiteral("office.log"));
        start(new_profile);
    }
    ~UserOffice() { end_group(); }
    UserOffice(const UserOffice &) = delete;
    UserOffice &operator=(const UserOffice &) = delete;

    const QString &pipe() const { return pipe_; }
    qint64 group() const { return group_; }
    QString folder() const { return dir_.path(); }

    // The user's step "begin" or "end", what it printed in `output`; false
    // when it failed (`failure` says how).
    bool user(const char *step, QString &output, QString &failure, int answer_limit_s = 60) {
        QProcess py;
        py.setProcessChannelMode(QProcess::MergedChannels);
        py.setStandardInputFile(QProcess::nullDevice());
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), user_script, pipe_, QString::fromLatin1(step), own_file(),
                  QString::number(answer_limit_s)});
        if (!py.waitForStarted(60000)) {
            failure = QStringLiteral("python3 did not start");
            return false;
        }
        // Generous: the office closes documents and ends in seconds.
        const bool ended = py.waitForFinished(180000);
        if (!ended) {
            py.kill();
            py.waitForFinished(10000);
        }
        output = QString::fromUtf8(py.readAll()).trimmed();
        if (!ended)
            failure = QStringLiteral("the office did not answer the user within 180 s");
        else if (py.exitStatus() != QProcess::NormalExit || py.exitCode() != 0)
            failure = QStringLiteral("the user's calls failed");
        return failure.isEmpty();
    }
    QString own_file() const { return dir_.filePath(QStringLiteral("own.txt")); }

    // Waits for the office to end by itself; "" when it ended with exit
    // code 0, else what happened.
    QString wait_for_end() {
        if (!proc_.waitForFinished(120000))
            return QStringLiteral("the office did not end within 120 s");
        if (proc_.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("the office's start program died");
        if (proc_.exitCode() != 0)
            return QStringLiteral("the office ended with exit code %1").arg(proc_.exitCode());
        return {};
    }
    QString log_tail() const {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray all = f.readAll();
        return QString::fromUtf8(all.right(3000));
    }
    // Signals the office's process group while its start program is not
    // yet reaped: a group whose leader is gone may be another's by now.
    void signal(int sig) {
        if (group_ > 0 && proc_.state() != QProcess::NotRunning)
            ::kill(pid_t(-group_), sig);
    }
    void end_group() {
        signal(SIGCONT);
        signal(SIGKILL);
        group_ = 0;
        if (proc_.state() != QProcess::NotRunning)
            proc_.waitForFinished(30000);
        // The office leaves its pipe's socket behind, even when it ends by itself.
        QFile::remove(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(getuid()).arg(pipe_));
    }

    static void copy_folder(const QString &from, const QString &to) {
        QDir().mkpath(to);
        const QDir src(from);
        for (const QFileInfo &fi : src.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString target = QDir(to).filePath(fi.fileName());
            if (fi.isDir())
                copy_folder(fi.filePath(), target);
            else if (fi.fileName() != QLatin1String(".lock"))
                QFile::copy(fi.filePath(), target);
        }
    }

private:
    void start(const QString &profile) {
        proc_.setStandardInputFile(QProcess::nullDevice());
        proc_.setStandardOutputFile(log_);
        proc_.setStandardErrorFile(log_, QIODevice::Append);
        proc_.setChildProcessModifier([] { setsid(); });
        proc_.start(QStringLiteral("/usr/lib/libreoffice/program/soffice"),
                    {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                     QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe_), QStringLiteral("--headless"),
                     QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nodefault")});
        if (proc_.waitForStarted(60000))
            group_ = proc_.processId();
    }

    QTemporaryDir dir_;
    QString pipe_;
    QString log_;
    QProcess proc_;
    qint64 group_ = 0;
};

QString first_profile_folder() {
    static QTemporaryDir dir;
    return dir.path();
}

// A profile that has started once, for every office of the test: a first
// start on a new profile is slow.
const QString &profile_template() {
    static const QString folder = [] {
        const QString profile = QDir(first_profile_folder()).filePath(QStringLiteral("profile"));
        if (!office_env::new_profile(profile))
            return QString();
        UserOffice first(profile);
        QString out, failure;
        // The first start on a busy machine: a generous limit.
        if (!first.user("begin", out, failure, 300) || !first.user("end", out, failure) ||
            !first.wait_for_end().isEmpty())
            return QString();
        return profile;
    }();
    return folder;
}

// One run of the program in a child process.
struct ChildRun {
    bool started = false;
    bool killed = false;      // ended by SIGKILL
    bool ended_well = false;  // exit code 0
    QStringList calls;        // the office calls it made, in order
    QString killed_before;    // the call it was killed before
    QString output;
};

ChildRun run_child(Road road, End end, long at, const UserOffice &office, const QString &registry_file) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUARVEL_CHILD_ROAD"), QString::fromLatin1(road_name(road)));
    env.insert(QStringLiteral("QUARVEL_CHILD_END"), QString::fromLatin1(end_name(end)));
    env.insert(QStringLiteral("QUARVEL_CHILD_AT"), QString::number(at));
    env.insert(QStringLiteral("QUARVEL_CHILD_PIPE"), office.pipe());
    env.insert(QStringLiteral("QUARVEL_CHILD_OFFICE_GROUP"), QString::number(office.group()));
    env.insert(QStringLiteral("QUARVEL_REGISTRY"), registry_file);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setStandardInputFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=OfficeAfterEnd.DISABLED_program_run")});
    ChildRun r;
    r.started = child.waitForStarted(60000);
    if (!r.started)
        return r;
    // A run takes seconds; given up, it waits out its call limits.
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished(30000);
        r.output = QStringLiteral("the program's run did not end within 300 s\n");
    }
    r.output += QString::fromUtf8(child.readAll());
    r.killed = child.exitStatus() == QProcess::CrashExit;
    r.ended_well = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    for (const QString &line : r.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(call_line))
            r.calls << line.mid(call_line.size()).section(QLatin1Char(' '), 1);
        else if (line.startsWith(killed_line))
            r.killed_before = line.mid(killed_line.size());
    }
    return r;
}

// One scenario: a fresh office with the user's own document, the program's
// run in a child that ends as `end` says at office call `at`, then the user
// closes everything and ends the office. Returns the child's run; failures
// are the test's.
ChildRun scenario(Road road, End end, long at) {
    const std::string what = std::string(road_name(road)) + ", " + end_name(end) +
                             (at > 0 ? " at office call " + std::to_string(at) : std::string());
    SCOPED_TRACE(what);
    ChildRun r;
    if (profile_template().isEmpty()) {
        ADD_FAILURE() << "the first office did not start and end";
        return r;
    }
    UserOffice office(profile_template(), QStringLiteral("%1-%2-%3").arg(road_name(road)).arg(end_name(end)).arg(at));
    QFile reg(QDir(office.folder()).filePath(QStringLiteral("registry.ini")));
    if (!reg.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "no registry file";
        return r;
    }
    reg.write(registry(road).toUtf8());
    reg.close();
    QString out, failure;
    if (!office.user("begin", out, failure, 300)) {
        ADD_FAILURE() << "the office did not start: " << failure.toStdString() << "\n" << out.toStdString();
        return r;
    }
    r = run_child(road, end, at, office, reg.fileName());
    if (!r.started) {
        ADD_FAILURE() << "the program did not start";
        return r;
    }
    if (end == End::killed)
        EXPECT_TRUE(r.killed) << r.output.toStdString();
    else
        EXPECT_TRUE(r.ended_well) << r.output.toStdString();
    // A given-up run may have left the office stopped.
    office.signal(SIGCONT);
    const bool answered = office.user("end", out, failure);
    const QString ended = answered ? office.wait_for_end() : QString();
    const bool stored = QFile::exists(office.own_file());
    QFile own(office.own_file());
    const QString own_text = own.open(QIODevice::ReadOnly) ? QString::fromUtf8(own.readAll()).trimmed() : QString();
    EXPECT_TRUE(answered && ended.isEmpty() && stored && own_text == user_text)
        << (r.killed_before.isEmpty() ? std::string() : "killed before " + r.killed_before.toStdString() + "\n")
        << (answered ? ended.toStdString() : failure.toStdString()) << "\nthe user's steps:\n"
        << out.toStdString() << "\nthe user's own document " << (stored ? "stored: " : "lost")
        << own_text.toStdString() << "\nthe office's log:\n"
        << office.log_tail().toStdString();
    std::cout << what << (r.killed_before.isEmpty() ? "" : " (" + r.killed_before.toStdString() + ")") << ": "
              << (answered && ended.isEmpty() ? "the office ended by itself" : "the office failed")
              << (out.contains(QStringLiteral(" locked ")) ? ", a document of the run had its controllers locked" : "")
              << (out.contains(QStringLiteral(" hidden ")) ? ", a document of the run was hidden" : "")
              << std::endl;
    return r;
}

// Which kill points a test takes: every one, or at most `most` spread
// evenly; `part` of `parts` takes every parts-th of them, so that one run's
// points can be shared by several tests of reasonable length. Point
// `calls + 1` kills the program after its run, with its message shown.
struct Points {
    bool every = true;
    long most = 0;
    long part = 0, parts = 1;
};

std::vector<long> kill_points(long calls, const Points &p) {
    std::set<long> points;
    const long last = calls + 1;
    if (p.every || last <= p.most) {
        for (long k = 1; k <= last; ++k)
            points.insert(k);
    } else {
        for (long i = 0; i < p.most; ++i)
            points.insert(1 + (last - 1) * i / (p.most - 1));
    }
    std::vector<long> mine;
    for (const long k : points)
        if (k % p.parts == p.part)
            mine.push_back(k);
    return mine;
}

// The program closed normally, its session given up (where its document is
// held and at the end of its run; in the first part only), and killed before
// each chosen office call.
void every_end(Road road, const Points &chosen) {
    const ChildRun clean = scenario(road, End::closed, 0);
    ASSERT_TRUE(clean.ended_well) << clean.output.toStdString();
    const long calls = clean.calls.size();
    ASSERT_GT(calls, 0) << clean.output.toStdString();
    std::cout << road_name(road) << ": " << calls << " office calls" << std::endl;
    if (chosen.part == 0)
        for (const long at : {calls / 2, calls})
            scenario(road, End::given_up, at);
    const std::vector<long> points = kill_points(calls, chosen);
    std::cout << road_name(road) << ": killed before " << points.size() << " of " << calls + 1
              << " points (every office call and after the run)" << std::endl;
    for (const long k : points) {
        const ChildRun r = scenario(road, End::killed, k);
        if (k <= calls) {
            EXPECT_EQ(r.killed_before, QStringLiteral("%1 %2").arg(k).arg(clean.calls.value(k - 1)))
                << "the run differs from the clean one";
        }
    }
}

}  // namespace

// The program's side, in the child: as the program starts, then one press of
// the road's button, each message answered; the office calls counted through
// the automation's failure hook, the process killing itself before the
// chosen one (after the run when it is one past the last). Given up: the
// office stopped before the chosen call, which waits out a short call limit,
// and the rest of the run goes on against the dropped connection.
TEST(OfficeAfterEnd, DISABLED_program_run) {
    const QString road = qEnvironmentVariable("QUARVEL_CHILD_ROAD");
    const QString end = qEnvironmentVariable("QUARVEL_CHILD_END");
    const long at = qEnvironmentVariable("QUARVEL_CHILD_AT").toLong();
    const pid_t office = pid_t(qEnvironmentVariable("QUARVEL_CHILD_OFFICE_GROUP").toLong());
    ASSERT_FALSE(road.isEmpty());

    Uno::Options o = office_env::options();
    o.pipe = qEnvironmentVariable("QUARVEL_CHILD_PIPE");
    o.profile.clear();
    o.startOffice = false;
    Uno::disconnect();
    Uno::set_options(o);
    office_question::install();
    Tools::init();
    meldung::init();
    Typendef::init();
    com_calc::init();
    R_puffer::dr_zeile = 0;

    std::atomic<long> count{0};
    Automation::set_failure_hook([&](const Automation::Object &obj, Automation::CallKind kind,
                                     const Automation::Member &m) {
        if (!obj.typeName().startsWith(QLatin1String("com.sun.star.")))
            return;
        const long k = ++count;
        const char *kind_text = kind == Automation::CallKind::Get   ? "get "
                                : kind == Automation::CallKind::Put ? "put "
                                                                    : "";
        const QString label = QString::fromLatin1(kind_text) + obj.typeName() + QLatin1Char('.') + m.text();
        if (k == at && end == QLatin1String("killed")) {
            std::printf("%s%ld %s\n", qPrintable(killed_line), k, qPrintable(label));
            std::fflush(stdout);
            ::kill(getpid(), SIGKILL);
        }
        if (k == at && end == QLatin1String("given_up") && office > 0) {
            ::kill(-office, SIGSTOP);
            Uno::set_call_timeout(3000);
            std::thread([office] {
                std::this_thread::sleep_for(std::chrono::seconds(8));
                ::kill(-office, SIGCONT);
            }).detach();
        }
        std::printf("%s%ld %s\n", qPrintable(call_line), k, qPrintable(label));
        std::fflush(stdout);
    });

    if (road == QLatin1String("clipboard")) {
        Uno::service_manager();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        try {
            Clipboard::assign(picture);
        } catch (const Clipboard::Fehler &e) {
            std::printf("clipboard: %s\n", e.what());
        }
        if (end == QLatin1String("killed") && count < at) {
            std::printf("%s%ld after the run\n", qPrintable(killed_line), at);
            std::fflush(stdout);
            ::kill(getpid(), SIGKILL);
        }
        Automation::set_failure_hook(nullptr);
        return;
    }

    auto *window = new Tanwendung;
    uquarvel::anwendung = window;
    window->show();
    const auto shown = answering_dialogs(
        [&] { QTest::mouseClick(road == QLatin1String("word") ? window->bword : window->bexcel, Qt::LeftButton); });
    for (const auto &s : shown)
        std::printf("message %s: %s\n", qPrintable(s.title), qPrintable(s.text));
    std::fflush(stdout);
    if (end == QLatin1String("killed") && count < at) {
        std::printf("%s%ld after the run\n", qPrintable(killed_line), at);
        std::fflush(stdout);
        ::kill(getpid(), SIGKILL);
    }
    Automation::set_failure_hook(nullptr);
    // Closed as the program closes: the window goes, then the application
    // object at the end of main.
    uquarvel::anwendung = nullptr;
    delete window;
}

// Every office call of "Excel-Test" on the Excel 2000 back-end, in four
// parts of about 70 kill points each.
class OfficeAfterExcel2000 : public ::testing::TestWithParam<long> {};

TEST_P(OfficeAfterExcel2000, every_end_every_call) {
    REQUIRE_TEST_OFFICE();
    every_end(Road::excel_2000, {true, 0, GetParam(), 4});
}

INSTANTIATE_TEST_SUITE_P(Parts, OfficeAfterExcel2000, ::testing::Range(0L, 4L));

// The 2007 back-end's run adds the discovery of the office's function names:
// 24 kill points spread over it.
TEST(OfficeAfterEnd, excel_2007_test_every_end_sampled_calls) {
    REQUIRE_TEST_OFFICE();
    every_end(Road::excel_2007, {false, 24});
}

TEST(OfficeAfterEnd, word_test_every_end_sampled_calls) {
    REQUIRE_TEST_OFFICE();
    every_end(Road::word, {false, 24});
}

TEST(OfficeAfterEnd, clipboard_picture_every_end_every_call) {
    REQUIRE_TEST_OFFICE();
    every_end(Road::clipboard, {});
}
