// The window calls of the Word road and of the Excel back-end on an office of
// its own, shown on a virtual X display of its own where no window manager
// runs, or where one starts in the middle of the calls, as on a server or in
// CI. The test runs itself again on that display; there it starts the office.

#include "common/office_docs.h"
#include "common/office_env.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "platform/excel/excel_server.h"
#include "platform/excel/excel_wrappers.h"
#include "platform/word/word_server.h"
#include "platform/word/word_wrappers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace Automation;

namespace {

// The children get the standard channels only, not this test's office pipes.
void standard_channels_only() {
    for (int fd = 3; fd < 1024; ++fd)
        ::close(fd);
}

// Ends a process this test started and waits for it.
struct Ended {
    QProcess &p;
    ~Ended() {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
};

// A window manager on the display: the root window names the window it checks with.
bool window_manager_runs() {
    QProcess xprop;
    xprop.setChildProcessModifier(standard_channels_only);
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
    if (!xprop.waitForFinished(30000)) {
        xprop.kill();
        xprop.waitForFinished(3000);
        return false;
    }
    return xprop.readAllStandardOutput().contains("window id");
}

struct Place {
    int x, y, width, height;
    bool visible;
};

// The office's window of its only document of `service`, as the office has it.
Place office_place(const char *service) {
    const std::vector<Variant> docs = office_docs::documents(service);
    if (docs.size() != 1)
        throw Error("office_place", service, QString("%1 Dokumente").arg(docs.size()));
    const Variant window = docs.front().invoke("getCurrentController").invoke("getFrame").invoke("getContainerWindow");
    const Variant r = window.invoke("getPosSize");
    return {r.get("X").toInt(), r.get("Y").toInt(), r.get("Width").toInt(), r.get("Height").toInt(),
            window.invoke("isVisible").toBool()};
}

// A window the user can see and use: its corner on the screen, its size
// at most the screen's, not squeezed to a line. (A window manager's frame
// may move it a little.)
void expect_usable(const Place &p, const QSize &screen, const char *after) {
    SCOPED_TRACE(after);
    const QString place = QString("%1,%2 %3x%4").arg(p.x).arg(p.y).arg(p.width).arg(p.height);
    EXPECT_TRUE(p.x >= 0 && p.x < screen.width() && p.y >= 0 && p.y < screen.height()) << place.toStdString();
    EXPECT_TRUE(p.width >= 100 && p.width <= screen.width() && p.height >= 100 && p.height <= screen.height())
        << place.toStdString();
}

// Ends the test's office as the user ends it, its documents unsaved; killed
// only when it does not end.
struct EndOffice {
    ~EndOffice() { office_env::end_own_office(); }
};

// The calls on the display this process was started on (QUARVEL_X11_WINDOW:
// "ohne" no window manager, "dazwischen" one started once the document's
// window is maximised).
void window_calls_on_this_display(bool manager_in_between) {
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    office_env::use_own_office(profile.path(), QStringLiteral("quarvel-test-fenster"));
    ASSERT_FALSE(window_manager_runs());
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize size = screen->geometry().size();
    const double ppi = screen->logicalDotsPerInch();
    // Word and Excel take points; the window has pixels.
    const auto pixels = [&](double points) { return int(std::lround(points * ppi / 72.0)); };

    QProcess manager;
    Ended end_manager{manager};
    EndOffice end_office;

    using namespace WordServer;
    TWordApplication app;
    TWordDocument wdoc;
    app.Connect();
    const auto word_step = [&](const char *name, const std::function<void()> &call) {
        call();
        expect_usable(office_place("com.sun.star.text.TextDocument"), size, name);
    };
    // The Word road's order (the document's window maximised in a normal
    // application window, then the application window's place).
    app.Documents().invoke("Add", {Variant(), Variant(), Variant(), true});
    app.ActiveWindow().get("ActivePane").get("View").get("Zoom").put("PageFit", wdPageFitBestFit);
    word_step("Visible", [&] { app.Set_Visible(true); });
    word_step("Activate", [&] { app.Activate(); });
    word_step("ActiveWindow.WindowState = wdWindowStateMaximize",
              [&] { app.ActiveWindow().put("WindowState", wdWindowStateMaximize); });
    EXPECT_EQ(app.ActiveWindow().get("WindowState").toInt(), wdWindowStateMaximize);
    if (manager_in_between) {
        manager.setChildProcessModifier(standard_channels_only);
        manager.start(QStringLiteral("openbox"), {"--sm-disable"});
        ASSERT_TRUE(manager.waitForStarted(60000));
        QDeadlineTimer limit(60000);
        while (!window_manager_runs() && !limit.hasExpired())
            QThread::msleep(200);
        ASSERT_TRUE(window_manager_runs()) << "openbox did not start";
    }
    word_step("WindowState = wdWindowStateNormal", [&] { app.Set_WindowState(wdWindowStateNormal); });
    word_step("Left = 0", [&] { app.Set_Left(0); });
    word_step("Top = 0", [&] { app.Set_Top(0); });
    word_step("Width = sx div 4", [&] { app.Set_Width(size.width() / 4); });
    word_step("Height = 500", [&] { app.Set_Height(500); });
    wdoc.ConnectTo(app.ActiveDocument());
    word_step("Visible again", [&] { app.Set_Visible(true); });
    word_step("Activate again", [&] {
        app.Activate();
        wdoc.Activate();
    });
    EXPECT_EQ(app.ActiveWindow().get("WindowState").toInt(), wdWindowStateNormal);
    const Place word = office_place("com.sun.star.text.TextDocument");
    EXPECT_TRUE(word.visible);
    EXPECT_EQ(word.width, pixels(size.width() / 4));
    EXPECT_EQ(word.height, pixels(500));
    // A window manager places the frame at the top left, the window inside it.
    if (!manager_in_between) {
        EXPECT_EQ(word.x, 0);
        EXPECT_EQ(word.y, 0);
    }
    // The office is alive and takes text.
    app.Selection().invoke("TypeText", {"Test 2018"});
    EXPECT_EQ(office_docs::text_documents().front().invoke("getText").invoke("getString").toString().toStdString(),
              "Test 2018");
    wdoc.Disconnect();
    app.Disconnect();

    // The Excel back-end's order: the application's state and place first,
    // then the workbook, which takes them.
    using namespace ExcelServer;
    TExcelApplication excel;
    excel.Connect();
    const int lcid = excel.LanguageSettings().get("LanguageID", {msoLanguageIDUI}).toInt();
    excel.Set_Visible(lcid, true);
    excel.Set_WindowState(lcid, xlNormal);
    excel.Set_Left(lcid, 0);
    excel.Set_Top(lcid, 0);
    excel.Set_Width(lcid, 500 * 72 / ppi);
    excel.Set_Height(lcid, 500 * 72 / ppi);
    const Variant workbook = excel.Workbooks().invoke("Add", {xlWBATWorksheet, lcid});
    const Place sheet = office_place("com.sun.star.sheet.SpreadsheetDocument");
    expect_usable(sheet, size, "Workbooks.Add");
    EXPECT_EQ(sheet.width, 500);
    EXPECT_EQ(sheet.height, 500);
    workbook.get("Worksheets").get("Item", {1}).put("Name", QString("Test"));
    EXPECT_EQ(office_docs::spreadsheets().front().invoke("getSheets").invoke("getByIndex", {0}).invoke("getName")
                  .toString().toStdString(),
              "Test");
    excel.Disconnect();
    EXPECT_NE(Uno::office_pid(), 0) << "the office has ended";
}

// Whether the X display shows the office's container `window`: mapped, and
// every window above it too.
bool viewable_on_display(const Variant &window) {
    const Variant handle =
        window.invoke("getWindowHandle", {Variant::array(std::vector<Variant>(16, Variant(0))), 6 /* SYSTEM_XWINDOW */});
    const auto id = xcb_window_t(handle.get("WindowHandle").toInt());
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        throw Error("viewable_on_display", "X", "keine Verbindung zum Bildschirm");
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
        xcb_get_window_attributes_reply(c.get(), xcb_get_window_attributes(c.get(), id), nullptr), &std::free);
    if (!a)
        throw Error("viewable_on_display", "X", "kein Fenster");
    return a->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Every connection the X display still takes, held until the end of the scope.
struct DisplayFull {
    std::vector<xcb_connection_t *> held;
    bool full = false;
    DisplayFull() {
        for (int k = 0; k < 1000 && !full; ++k) {
            xcb_connection_t *c = xcb_connect(nullptr, nullptr);
            full = xcb_connection_has_error(c);
            if (full)
                xcb_disconnect(c);
            else
                held.push_back(c);
        }
    }
    ~DisplayFull() {
        for (xcb_connection_t *c : held)
            xcb_disconnect(c);
    }
};

// Word's and Excel's window calls in turn, each followed by what the user
// sees of the window (QUARVEL_X11_WINDOW: "versteckt" the program hides a
// minimised window, "voll" the display takes no connection when the
// servers first set a state). Visible hides and shows the window, whatever
// its state; a minimised window is not shown, on a display without a window
// manager not mapped.
void hidden_windows_on_this_display(bool display_full_first) {
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    office_env::use_own_office(profile.path(), QStringLiteral("quarvel-test-versteckt"));
    ASSERT_FALSE(window_manager_runs());
    EndOffice end_office;

    enum Call { show, hide, normal, maximise, minimise, normal_display_full };
    struct Step {
        const char *name;
        Call call;
        bool shown;
    };
    std::vector<Step> steps;
    if (display_full_first)
        steps.push_back({"WindowState normal, the display full", normal_display_full, true});
    const std::vector<Step> rest = {
        {"minimised", minimise, false},
        {"Visible = False", hide, false},
        {"WindowState normal", normal, false},
        {"maximised", maximise, false},
        {"minimised again", minimise, false},
        {"WindowState normal again", normal, false},
        {"Visible = True", show, true},
        {"minimised once more", minimise, false},
        {"Visible = True while minimised", show, false},
        {"WindowState normal once more", normal, true},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());

    const auto run = [&](const char *server, const char *service, const std::function<void(Call)> &call) {
        SCOPED_TRACE(server);
        for (const Step &step : steps) {
            SCOPED_TRACE(step.name);
            if (step.call == normal_display_full) {
                DisplayFull display;
                ASSERT_TRUE(display.full) << "the display took every connection";
                call(normal);
            } else {
                call(step.call);
            }
            const std::vector<Variant> docs = office_docs::documents(service);
            ASSERT_EQ(docs.size(), 1u);
            const Variant window = docs.front().invoke("getCurrentController").invoke("getFrame").invoke("getContainerWindow");
            EXPECT_EQ(window.invoke("isVisible").toBool(), step.shown) << "the office's own answer";
            EXPECT_EQ(viewable_on_display(window), step.shown) << "the X display";
        }
    };

    {
        using namespace WordServer;
        TWordApplication app;
        app.Connect();
        app.Documents().invoke("Add", {Variant(), Variant(), Variant(), true});
        app.Set_Visible(true);
        run("Word", "com.sun.star.text.TextDocument", [&](Call c) {
            switch (c) {
            case show: app.Set_Visible(true); break;
            case hide: app.Set_Visible(false); break;
            case minimise: app.Set_WindowState(wdWindowStateMinimize); break;
            case maximise: app.Set_WindowState(wdWindowStateMaximize); break;
            default: app.Set_WindowState(wdWindowStateNormal); break;
            }
        });
        app.Disconnect();
    }
    {
        using namespace ExcelServer;
        TExcelApplication excel;
        excel.Connect();
        const int lcid = excel.LanguageSettings().get("LanguageID", {msoLanguageIDUI}).toInt();
        excel.Set_Visible(lcid, true);
        excel.Workbooks().invoke("Add", {xlWBATWorksheet, lcid});
        run("Excel", "com.sun.star.sheet.SpreadsheetDocument", [&](Call c) {
            switch (c) {
            case show: excel.Set_Visible(lcid, true); break;
            case hide: excel.Set_Visible(lcid, false); break;
            case minimise: excel.Set_WindowState(lcid, xlMinimized); break;
            case maximise: excel.Set_WindowState(lcid, xlMaximized); break;
            default: excel.Set_WindowState(lcid, xlNormal); break;
            }
        });
        excel.Disconnect();
    }
    EXPECT_NE(Uno::office_pid(), 0) << "the office has ended";
}

// Runs `test` of this program again on a virtual X display of its own without
// a window manager, with QUARVEL_X11_WINDOW set to `role`.
void run_on_own_display(const char *test, const char *role) {
    QProcess xvfb;
    xvfb.setChildProcessModifier(standard_channels_only);
    // A free display of its own choice, its number written to standard
    // output. Few clients: a test fills the display up.
    xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-dpi", "96", "-maxclients",
                                        "64", "-screen", "0", "1280x1024x24"});
    ASSERT_TRUE(xvfb.waitForStarted(60000));
    Ended end_xvfb{xvfb};
    QDeadlineTimer ready(60000);
    while (!xvfb.canReadLine() && !ready.hasExpired())
        xvfb.waitForReadyRead(100);
    const QByteArray number = xvfb.readLine().trimmed();
    ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start";

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":" + QString::fromLatin1(number));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QUARVEL_X11_WINDOW", role);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setChildProcessModifier(standard_channels_only);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OfficeWindowX11.") + test});
    ASSERT_TRUE(child.waitForStarted(60000));
    Ended end_child{child};
    if (!child.waitForFinished(300000))
        FAIL() << "the calls on the virtual display did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.constData();
}

// Each row's calls on a display of its own.
void run_rows_on_own_displays(const char *test, std::initializer_list<std::pair<const char *, const char *>> rows) {
    for (const auto &[name, role] : rows) {
        SCOPED_TRACE(name);
        run_on_own_display(test, role);
    }
}

TEST(OfficeWindowX11, the_roads_window_calls_keep_the_office_alive_without_a_window_manager) {
    if (const QString role = qEnvironmentVariable("QUARVEL_X11_WINDOW"); !role.isEmpty())
        return window_calls_on_this_display(role == "dazwischen");
    REQUIRE_TEST_OFFICE();
    // The office's X11 back-end restored its maximised window to an
    // undefined size without a window manager, and aborted on the X error
    // that followed in about half the runs.
    run_rows_on_own_displays("the_roads_window_calls_keep_the_office_alive_without_a_window_manager",
                             {{"no window manager", "ohne"},
                              {"a window manager starts once the document's window is maximised", "dazwischen"}});
}

TEST(OfficeWindowX11, a_window_the_program_hid_stays_hidden_whatever_its_state_without_a_window_manager) {
    if (const QString role = qEnvironmentVariable("QUARVEL_X11_WINDOW"); !role.isEmpty())
        return hidden_windows_on_this_display(role == "voll");
    REQUIRE_TEST_OFFICE();
    run_rows_on_own_displays("a_window_the_program_hid_stays_hidden_whatever_its_state_without_a_window_manager",
                             {{"the program hides a minimised window", "versteckt"},
                              {"the display takes no further connection at the first state", "voll"}});
}

}  // namespace
