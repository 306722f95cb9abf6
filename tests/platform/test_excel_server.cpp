#include "common/failing_calls.h"
#include "common/office_docs.h"
#include "common/office_env.h"
#include "common/office_user.h"
#include "common/seeds.h"
#include "platform/automation/automation.h"
#include "platform/excel/excel_server.h"
#include "platform/excel/excel_wrappers.h"
#include "platform/automation/uno_provider.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <random>
#include <signal.h>
#include <variant>

using namespace Automation;
using namespace ExcelServer;

namespace {

Variant put(const Variant &range, int dispid, const Variant &value) {
    return call(range, CallKind::Put, Member(dispid), {value});
}

QString formula_local(const TExcelWorksheet &ws, const QString &cell) {
    return call(ws.Range(cell, cell), CallKind::Get, Member(dispid_formula_local)).toString();
}

using failing_calls::FailingCalls;
using failing_calls::Fault;

bool locked(const Variant &doc) {
    return doc.invoke("hasControllersLocked").toBool() || doc.invoke("isActionLocked").toBool();
}

// One Excel connection with a new workbook on a test office; the office holds
// no other spreadsheet, so the test finds the workbook's document through UNO.
class ExcelServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        connect(office_env::Ui::English);
    }
    void TearDown() override {
        set_failure_hook(nullptr);
        app.Disconnect();
        office_docs::close_spreadsheets();
        qputenv("LC_ALL", "C.UTF-8");
    }
    void connect(office_env::Ui ui) {
        office_env::use(ui);
        office_docs::close_spreadsheets();
        app.Connect();
    }
    void add_workbook() {
        const int lcid = app.LanguageSettings().get("LanguageID", {msoLanguageIDUI}).toInt();
        app.Set_Visible(lcid, true);
        wkbk.ConnectTo(app.Workbooks().invoke("Add", {xlWBATWorksheet, lcid}));
        ws.ConnectTo(wkbk.Worksheets().get("Item", {1}));
        const auto docs = office_docs::spreadsheets();
        ASSERT_EQ(docs.size(), 1u);
        doc = docs.front();
    }

public:  // for the steps of a table's rows
    TExcelApplication app;
    TExcelWorkbook wkbk;
    TExcelWorksheet ws;
    Variant doc;
    QString first_name;  // of the new workbook's sheet
    QString title;       // of the new workbook, as the office names it
    Variant held;        // a range taken before the user's change
    Variant held_sheets;       // the workbook's Worksheets, taken before
    TExcelWorksheet held_sheet;  // another worksheet, taken before
    // A user beside the program, through a connection of its own, at the
    // workbook made last.
    OfficeUser &user() {
        if (!user_)
            user_ = std::make_unique<OfficeUser>(qEnvironmentVariable("QUARVEL_UNO_PIPE"));
        if (user_row_ != row) {
            (*user_)({{"op", "attach"}, {"title", title}});
            user_row_ = row;
        }
        return *user_;
    }
    int row = 0;  // of a table, each with a workbook of its own

private:
    std::unique_ptr<OfficeUser> user_;
    int user_row_ = -1;
};

}  // namespace

TEST(ExcelLanguageId, locale_tags_map_to_windows_language_ids) {
    const struct {
        const char *tag;
        int id;
    } rows[] = {{"de-DE", 0x407}, {"de-CH", 0x807}, {"fr-FR", 0x40C}, {"it-IT", 0x410},
                {"en-GB", 0x809}, {"en-US", 0x409}, {"cs-CZ", 0x405}, {"de", 0x407},
                {"de-AT", 0xC07}, {"es", 0xC0A},    {"zh-TW", 0x404}, {"pt_BR", 0x416},
                {"zh-Hant-TW", 0x404}, {"tlh", 0x409}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.tag);
        EXPECT_EQ(language_id(r.tag), r.id);
    }
}

TEST(ExcelWrappers, creating_starts_nothing_and_use_before_connect_raises) {
    TExcelApplication app;
    TExcelWorkbook wkbk;
    TExcelWorksheet ws;
    EXPECT_FALSE(app.connected());
    EXPECT_THROW(app.Workbooks(), Error);
    EXPECT_THROW(wkbk.Worksheets(), Error);
    try {
        ws.Set_Name("x");
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.object, "TExcelWorksheet");
        EXPECT_EQ(e.message, "nicht verbunden");
    }
    EXPECT_THROW(wkbk.ConnectTo(Variant()), Error);
}

TEST_F(ExcelServerTest, new_workbook_has_one_sheet_and_stays_open_after_disconnect) {
    EXPECT_EQ(app.Workbooks().get("Count").toInt(), 0);
    add_workbook();
    EXPECT_EQ(app.Workbooks().get("Count").toInt(), 1);
    EXPECT_EQ(doc.invoke("getSheets").invoke("getCount").toInt(), 1);
    EXPECT_EQ(wkbk.Worksheets().get("Count").toInt(), 1);
    ws.Set_Name("Test");
    EXPECT_EQ(ws.Get_Name(), "Test");
    app.Disconnect();
    wkbk.Disconnect();
    ws.Disconnect();
    ASSERT_EQ(office_docs::spreadsheets().size(), 1u);
    EXPECT_EQ(doc.invoke("getSheets").invoke("getByIndex", {0}).invoke("getName").toString(), "Test");
}

TEST_F(ExcelServerTest, language_id_and_standard_font_come_from_the_office) {
    EXPECT_EQ(app.LanguageSettings().get("LanguageID", {msoLanguageIDUI}).toInt(), 0x409);
    EXPECT_EQ(app.Get_StandardFont(0x409), "Liberation Sans");
    EXPECT_DOUBLE_EQ(app.Get_StandardFontSize(0x409), 10.0);
    // The font is read from a hidden document that is closed again.
    EXPECT_TRUE(office_docs::spreadsheets().empty());
    app.Disconnect();
    connect(office_env::Ui::German);
    EXPECT_EQ(app.LanguageSettings().get("LanguageID", {msoLanguageIDUI}).toInt(), 0x407);
}

TEST_F(ExcelServerTest, window_settings_in_points_apply_to_workbooks_opened_later) {
    const double ppi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    app.Set_WindowState(0x409, xlNormal);
    app.Set_Left(0x409, 0);
    app.Set_Top(0x409, 0);
    app.Set_Width(0x409, 500 * 72 / ppi);
    app.Set_Height(0x409, 400 * 72 / ppi);
    add_workbook();
    const Variant window =
        doc.invoke("getCurrentController").invoke("getFrame").invoke("getContainerWindow");
    Variant rect = window.invoke("getPosSize");
    EXPECT_EQ(rect.get("X").toInt(), 0);
    EXPECT_EQ(rect.get("Y").toInt(), 0);
    EXPECT_EQ(rect.get("Width").toInt(), 500);
    EXPECT_EQ(rect.get("Height").toInt(), 400);
    EXPECT_FALSE(window.get("IsMaximized").toBool());
    // Later settings reach the open workbook.
    app.Set_Height(0x409, 300 * 72 / ppi);
    rect = window.invoke("getPosSize");
    EXPECT_EQ(rect.get("Width").toInt(), 500);
    EXPECT_EQ(rect.get("Height").toInt(), 300);
    EXPECT_THROW(app.Set_WindowState(0x409, 17), Error);
}

TEST_F(ExcelServerTest, screen_updating_locks_once_and_unlocks_once) {
    add_workbook();
    const auto locked = [&] {
        return doc.invoke("hasControllersLocked").toBool() || doc.invoke("isActionLocked").toBool();
    };
    app.Set_ScreenUpdating(0x409, false);
    app.Set_ScreenUpdating(0x409, false);
    EXPECT_TRUE(locked());
    EXPECT_FALSE(app.DefaultInterface().get("ScreenUpdating", {0x409}).toBool());
    app.Set_ScreenUpdating(0x409, true);
    EXPECT_FALSE(locked());
    app.Set_ScreenUpdating(0x409, true);
    EXPECT_FALSE(locked());
    EXPECT_TRUE(app.DefaultInterface().get("ScreenUpdating").toBool());
}

// A lock step the office refuses halfway is taken or given back on the next
// switch; one refusing workbook does not keep the others from switching.
TEST_F(ExcelServerTest, screen_updating_survives_refused_lock_steps) {
    add_workbook();
    {
        FailingCalls refuse(Fault::every("addActionLock"));
        EXPECT_THROW(app.Set_ScreenUpdating(0x409, false), Error);
    }
    EXPECT_TRUE(doc.invoke("hasControllersLocked").toBool());
    app.Set_ScreenUpdating(0x409, false);
    EXPECT_TRUE(doc.invoke("isActionLocked").toBool());
    {
        FailingCalls refuse(Fault::every("removeActionLock"));
        EXPECT_THROW(app.Set_ScreenUpdating(0x409, true), Error);
    }
    EXPECT_FALSE(doc.invoke("hasControllersLocked").toBool());
    EXPECT_TRUE(doc.invoke("isActionLocked").toBool());
    app.Set_ScreenUpdating(0x409, true);
    EXPECT_FALSE(locked(doc));

    // Two workbooks, the first refusing: the second switches all the same.
    wkbk.ConnectTo(app.Workbooks().invoke("Add", {xlWBATWorksheet}));
    const auto docs = office_docs::spreadsheets();
    ASSERT_EQ(docs.size(), 2u);
    {
        FailingCalls refuse(Fault::of("lockControllers"));
        EXPECT_THROW(app.Set_ScreenUpdating(0x409, false), Error);
    }
    EXPECT_EQ(int(locked(docs[0])) + int(locked(docs[1])), 1);
    app.Set_ScreenUpdating(0x409, false);
    EXPECT_TRUE(locked(docs[0]) && locked(docs[1]));
    {
        FailingCalls refuse(Fault::of("unlockControllers"));
        EXPECT_THROW(app.Set_ScreenUpdating(0x409, true), Error);
    }
    EXPECT_EQ(int(locked(docs[0])) + int(locked(docs[1])), 1);
    app.Set_ScreenUpdating(0x409, true);
    EXPECT_FALSE(locked(docs[0]));
    EXPECT_FALSE(locked(docs[1]));
}

// The workbooks stay open after a run, so an application let go with redrawing
// off must not leave them locked: replaced by the next run's connection (after
// a run that failed before switching redrawing on) or disconnected.
TEST_F(ExcelServerTest, letting_go_of_the_application_unlocks_its_workbooks) {
    const auto any_locked = [] {
        for (const Variant &d : office_docs::spreadsheets())
            if (locked(d))
                return true;
        return false;
    };
    add_workbook();
    app.Set_ScreenUpdating(0x409, false);
    ASSERT_TRUE(any_locked());
    app = TExcelApplication();
    EXPECT_FALSE(any_locked());

    // A workbook added while redrawing is off is locked from the start.
    app.Connect();
    app.Set_ScreenUpdating(0x409, false);
    wkbk.ConnectTo(app.Workbooks().invoke("Add", {xlWBATWorksheet}));
    ASSERT_EQ(office_docs::spreadsheets().size(), 2u);
    ASSERT_TRUE(any_locked());
    app.Disconnect();
    EXPECT_FALSE(any_locked());
    EXPECT_EQ(office_docs::spreadsheets().size(), 2u);
}

// A new workbook whose setting up fails is closed, not left open hidden.
TEST_F(ExcelServerTest, failed_add_closes_the_new_document) {
    app.Set_Left(0x409, 0);
    app.Set_ScreenUpdating(0x409, false);
    for (const char *step : {"getSheets", "setPosSize", "addActionLock"}) {
        SCOPED_TRACE(step);
        {
            FailingCalls refuse(Fault::every(step));
            EXPECT_THROW(app.Workbooks().invoke("Add", {xlWBATWorksheet}), Error);
        }
        EXPECT_TRUE(office_docs::spreadsheets().empty());
        EXPECT_EQ(app.Workbooks().get("Count").toInt(), 0);
    }
    // The application goes on working with the next workbook.
    app.Set_ScreenUpdating(0x409, true);
    add_workbook();
    EXPECT_FALSE(locked(doc));
}

TEST_F(ExcelServerTest, values_texts_and_the_apostrophe_rule) {
    add_workbook();
    put(ws.Range("C4", "C4"), dispid_value2, 2018.0);
    put(ws.Range("D4", "D4"), dispid_value, 1.5);
    EXPECT_DOUBLE_EQ(office_docs::cell(doc, "C4").invoke("getValue").toDouble(), 2018.0);
    EXPECT_DOUBLE_EQ(office_docs::cell(doc, "D4").invoke("getValue").toDouble(), 1.5);

    const struct {
        const char *cell, *sent, *stored;
        bool text_format;
    } rows[] = {
        {"A1", "'abc", "abc", false},   // the apostrophe marks text and is not stored
        {"A2", "''abc", "'abc", false},
        {"A3", "'", "", false},
        {"A4", "'2018", "2018", false},  // text, not a number
        {"A5", "2018", "2018", true},   // a text cell keeps digits as text
        {"A6", "=1+1", "=1+1", true},   // and a formula's text
        {"A7", "Test", "Test", true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.cell);
        if (r.text_format)
            put(ws.Range(r.cell, r.cell), dispid_number_format, "@");
        put(ws.Range(r.cell, r.cell), dispid_value2, r.sent);
        const Variant cell = office_docs::cell(doc, r.cell);
        EXPECT_EQ(cell.invoke("getString").toString(), r.stored);
        EXPECT_NE(cell.invoke("getType").toInt(), 1) << "stored as a number";  // CellContentType VALUE
        if (r.text_format) {
            EXPECT_EQ(office_docs::format_of(doc, cell), "@");
        }
    }
    // Without the text format a text of digits is a number, as typed in Excel.
    put(ws.Range("B1", "B1"), dispid_value2, "2018");
    EXPECT_DOUBLE_EQ(office_docs::cell(doc, "B1").invoke("getValue").toDouble(), 2018.0);
}

TEST_F(ExcelServerTest, english_formulas_with_commas_reach_the_office) {
    add_workbook();
    put(ws.Range("B2", "B2"), dispid_value2, 2.4);
    const struct {
        const char *formula, *local;
    } rows[] = {
        {"=sum(b1:c1)", "=SUM(B1:C1)"},
        {"=round(b2,0)", "=ROUND(B2,0)"},
        {"=if(b3=0,1,0)", "=IF(B3=0,1,0)"},
        {"=vlookup(b6,c6:c7,1,0)", "=VLOOKUP(B6,C6:C7,1,0)"},
        {"=and(B8=0,c8=0)", "=AND(B8=0,C8=0)"},
        {"=date(2010,1,1)", "=DATE(2010,1,1)"},
        {"=find(\"A,B\",A20)", "=FIND(\"A,B\",A20)"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.formula);
        put(ws.Range("A1", "A1"), dispid_formula, r.formula);
        EXPECT_EQ(formula_local(ws, "A1"), r.local);
    }
    put(ws.Range("A1", "A1"), dispid_formula, "=round(b2,0)");
    EXPECT_DOUBLE_EQ(office_docs::cell(doc, "A1").invoke("getValue").toDouble(), 2.0);
    // A formula text without "=" is a value, with Excel's apostrophe rule.
    put(ws.Range("A2", "A2"), dispid_formula, "'=x");
    EXPECT_EQ(office_docs::cell(doc, "A2").invoke("getString").toString(), "=x");
}

TEST_F(ExcelServerTest, german_office_answers_formula_local_in_german) {
    app.Disconnect();
    connect(office_env::Ui::German);
    add_workbook();
    put(ws.Range("A1", "A1"), dispid_formula, "=sum(b1:c1)");
    put(ws.Range("A7", "A7"), dispid_formula, "=and(B8=0,c8=0)");
    put(ws.Range("A8", "A8"), dispid_formula, "=round(1.5,0)");
    EXPECT_EQ(formula_local(ws, "A1"), "=SUMME(B1:C1)");
    EXPECT_EQ(formula_local(ws, "A7"), "=UND(B8=0;C8=0)");
    EXPECT_EQ(formula_local(ws, "A8"), "=RUNDEN(1,5;0)");
}

TEST_F(ExcelServerTest, clear_empties_contents_and_formats) {
    add_workbook();
    for (int row = 1; row <= 12; ++row) {
        const QString a = QStringLiteral("A%1").arg(row);
        put(ws.Range(a, a), dispid_number_format, "@");
        put(ws.Range(a, a), dispid_formula, "=today()");
    }
    call(ws.Range("A1", "A12"), CallKind::Method, Member(dispid_clear));
    for (int row = 1; row <= 12; ++row) {
        const Variant cell = office_docs::cell(doc, QStringLiteral("A%1").arg(row));
        EXPECT_EQ(cell.invoke("getType").toInt(), 0) << row;  // CellContentType EMPTY
        EXPECT_NE(office_docs::format_of(doc, cell), "@") << row;
    }
}

TEST_F(ExcelServerTest, number_formats_in_the_regional_settings_and_excel_language) {
    add_workbook();
    const struct {
        const char *name;
        const char *locale;
        const char *format, *stored;
    } rows[] = {
        {"german", "de_DE.UTF-8", "#.##0,00 €;[rot]-#.##0,00 €",
         "#.##0,00 €;[ROT]-#.##0,00 €"},
        {"english", "C.UTF-8", "#,##0.00 €;[red]-#,##0.00 €", "#,##0.00 €;[RED]-#,##0.00 €"},
        {"czech_colour_word", "C.UTF-8", "0.0%;[červené]-0.0%", "0.0%;[RED]-0.0%"},
        {"text", "C.UTF-8", "@", "@"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        qputenv("LC_ALL", r.locale);
        put(ws.Range("B3", "B3"), dispid_number_format, r.format);
        EXPECT_EQ(office_docs::format_of(doc, office_docs::cell(doc, "B3")), r.stored);
    }
    put(ws.Range("A1", "B2"), dispid_number_format, "@");
    EXPECT_EQ(office_docs::format_of(doc, office_docs::cell(doc, "B2")), "@");
}

TEST_F(ExcelServerTest, faults_arrive_as_errors_naming_the_excel_member) {
    add_workbook();
    try {
        ws.Range("no such cell", "no such cell");
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.operation, "Range");
        EXPECT_EQ(e.object, "Worksheet");
    }
    EXPECT_THROW(call(ws.Range("A1", "A1"), CallKind::Get, Member(dispid_value2)), Error);
    EXPECT_THROW(call(ws.Range("A1", "A1"), CallKind::Put, Member(4711), {1}), Error);
    EXPECT_THROW(app.DefaultInterface().get("Quit"), Error);
    EXPECT_THROW(app.Workbooks().invoke("Add", {"template.xlt"}), Error);
    EXPECT_THROW(wkbk.Worksheets().get("Item", {2}), Error);
}

// Each row: what the user does in the office (or nothing), then one server
// call. The call raises in German where Excel raises, with the exact text, and
// the office, read back, holds what Excel would: a refused call changes no cell.
TEST_F(ExcelServerTest, calls_raise_where_excel_raises_and_write_where_excel_writes) {
    using Step = std::function<void(ExcelServerTest &)>;
    const auto sheets = [](ExcelServerTest &t) { return t.doc.invoke("getSheets"); };
    const auto sheet_name = [&](ExcelServerTest &t, int i) {
        return sheets(t).invoke("getByIndex", {i}).invoke("getName").toString();
    };
    const auto delete_ours = [&](ExcelServerTest &t) {
        sheets(t).invoke("insertNewByName", {"UserSheet", 1});
        sheets(t).invoke("removeByName", {sheet_name(t, 0)});
    };
    const auto user_sheet_untouched = [&](ExcelServerTest &t) {
        ASSERT_EQ(sheets(t).invoke("getCount").toInt(), 1);
        EXPECT_EQ(sheet_name(t, 0), "UserSheet");
        EXPECT_EQ(office_docs::cell(t.doc, "A1").invoke("getType").toInt(), 0);  // CellContentType EMPTY
        EXPECT_EQ(office_docs::cell(t.doc, "B2").invoke("getType").toInt(), 0);
    };
    const auto rename_to = [](const char *name) {
        return Step([name](ExcelServerTest &t) { t.ws.Set_Name(QString::fromUtf8(name)); });
    };
    const auto name_kept = [&](ExcelServerTest &t) {
        EXPECT_EQ(sheet_name(t, 0), t.first_name);
        EXPECT_EQ(t.ws.Get_Name(), t.first_name);
    };
    const auto write = [](const char *address, int dispid, Variant value) {
        return Step([=](ExcelServerTest &t) {
            const QString a = QString::fromUtf8(address);
            put(t.ws.Range(a.section(':', 0, 0), a.section(':', -1)), dispid, value);
        });
    };
    // The office's own calls, as the user's typing leaves the cells.
    const auto typed = [](std::vector<std::pair<const char *, Variant>> cells) {
        return Step([=](ExcelServerTest &t) {
            for (const auto &[address, value] : cells) {
                const Variant cell = office_docs::cell(t.doc, address);
                if (value.kind() == Variant::Kind::String)
                    cell.invoke("setFormula", {value});
                else
                    cell.invoke("setValue", {value});
            }
        });
    };
    const auto then = [](Step first, Step second) {
        return Step([=](ExcelServerTest &t) {
            first(t);
            second(t);
        });
    };
    // Each cell as the user sees it (office_docs::seen).
    const auto holds = [](std::vector<std::pair<const char *, const char *>> cells) {
        return Step([=](ExcelServerTest &t) {
            for (const auto &[address, seen] : cells)
                EXPECT_EQ(office_docs::seen(t.doc, address).toStdString(), seen) << address;
        });
    };
    const auto raises = [](Step step, const char *error) {
        return Step([=](ExcelServerTest &t) {
            try {
                step(t);
                ADD_FAILURE() << "no error, expected " << error;
            } catch (const Error &e) {
                EXPECT_EQ(e.what(), QString::fromUtf8(error).replace("{Mappe}", t.title).toStdString());
            }
        });
    };
    const auto cell_error = [](int code) {
        return Step([code](ExcelServerTest &t) {
            EXPECT_EQ(office_docs::cell(t.doc, "A1").invoke("getError").toInt(), code);
        });
    };
    const Step nothing = [](ExcelServerTest &) {};
    const Step c1_to_c4 = typed({{"C1", 10.0}, {"C2", 20.0}, {"C3", 30.0}, {"C4", 40.0}});
    const Step five_in_a1 = typed({{"A1", 5.0}});
    const Step five_kept = holds({{"A1", "Zahl 5 | General"}});
    const auto formatted = [](const char *address, const char *format) {
        return Step([=](ExcelServerTest &t) {
            put(t.ws.Range(address, address), dispid_number_format, format);
        });
    };
    const Step refer_to_c1_to_c4 = holds({{"A1", "Formel =C1 = 10 | General"},
                                          {"A2", "Formel =C2 = 20.00 | 0.00 eigen"},
                                          {"A3", "Formel =C3 = 30 | General"},
                                          {"A4", "Formel =C4 = 40 | General"}});
    // The sheet the caller holds as Worksheets(1) is renamed "Alt"; a new
    // sheet takes its old name and, from it, its code name; "Alt" is deleted.
    const auto new_sheet_takes_the_code_name = [&](ExcelServerTest &t) {
        sheets(t).invoke("getByIndex", {0}).invoke("setName", {"Alt"});
        t.held_sheet.ConnectTo(t.wkbk.Worksheets().get("Item", {"Alt"}));
        sheets(t).invoke("insertNewByName", {"Sheet1", 1});
        ASSERT_EQ(sheets(t).invoke("getByIndex", {1}).get("CodeName").toString(),
                  sheets(t).invoke("getByIndex", {0}).get("CodeName").toString());
        sheets(t).invoke("removeByName", {"Alt"});
    };
    const auto close_workbook = [](ExcelServerTest &t) {
        t.held_sheets = t.wkbk.Worksheets();
        t.doc.invoke("close", {true});
    };
    const char *const gone_sheet1 =
        "DispID 1388 (Range): das Arbeitsblatt „Sheet1“ gibt es nicht mehr, es wurde in LibreOffice gelöscht";
    // The user protects the sheet in the office (Tools, Protect Sheet), after
    // unlocking the cells given.
    const auto protect_unlocking = [&](const char *unlocked) {
        return Step([=](ExcelServerTest &t) {
            if (unlocked) {
                const Variant cells = office_docs::cell(t.doc, unlocked);
                Variant protection = cells.get("CellProtection");
                protection.put("IsLocked", false);
                cells.put("CellProtection", protection);
            }
            sheets(t).invoke("getByIndex", {0}).invoke("protect", {""});
        });
    };
    const Step protect = protect_unlocking(nullptr);
    const Step unprotect = [&](ExcelServerTest &t) { sheets(t).invoke("getByIndex", {0}).invoke("unprotect", {""}); };
    const auto clear = [](const char *address) {
        return Step([=](ExcelServerTest &t) {
            const QString a = QString::fromUtf8(address);
            call(t.ws.Range(a.section(':', 0, 0), a.section(':', -1)), CallKind::Method, Member(dispid_clear));
        });
    };
    const auto protected_sheet1 = [](int dispid) {
        return QStringLiteral("DispID %1 (Range): das Arbeitsblatt „Sheet1“ ist in LibreOffice geschützt")
            .arg(dispid)
            .toStdString();
    };
    const std::string protected_value2 = protected_sheet1(dispid_value2),
                             protected_formula = protected_sheet1(dispid_formula),
                             protected_number_format = protected_sheet1(dispid_number_format),
                             protected_clear = protected_sheet1(dispid_clear);
    const Step a1_a2_empty = holds({{"A1", "leer | General"}, {"A2", "leer | General"}});
    // Requests of the user beside the program, in turn.
    const auto user_acts = [](std::vector<QJsonObject> requests) {
        return Step([=](ExcelServerTest &t) {
            for (const QJsonObject &r : requests)
                t.user()(r);
        });
    };
    const Step delete_ours_by_the_user =
        user_acts({{{"op", "insert_sheet"}, {"name", "UserSheet"}, {"pos", 1}}, {{"op", "remove_sheet"}, {"name", "Sheet1"}}});
    const struct {
        const char *name;
        Step user;          // in the office
        Step server;        // the next call
        const char *error;  // the exact error raised, or none; {Mappe} is the workbook's title
        Step check;         // the office read back, and further calls
    } rows[] = {
        {"workbook_closed_then_application_settings",
         [](ExcelServerTest &t) { t.doc.invoke("close", {true}); },
         [](ExcelServerTest &t) {
             t.app.Set_ScreenUpdating(0x409, false);
             t.app.Set_Visible(0x409, true);
             t.app.Set_WindowState(0x409, xlNormal);
             t.app.Set_Left(0x409, 10);
         },
         nullptr,
         [](ExcelServerTest &t) {
             EXPECT_EQ(t.app.Workbooks().get("Count").toInt(), 0);
             // The next workbook gets what the application holds.
             t.wkbk.ConnectTo(t.app.Workbooks().invoke("Add", {xlWBATWorksheet}));
             const auto docs = office_docs::spreadsheets();
             ASSERT_EQ(docs.size(), 1u);
             EXPECT_TRUE(locked(docs.front()));
             t.app.Set_ScreenUpdating(0x409, true);
             EXPECT_FALSE(locked(docs.front()));
         }},
        // Regressions: once the watched last cell was gone with the rows or
        // columns the user deleted through the sheet's end, the sheet's
        // deletion went unheard and the write landed in A1 of the user's
        // sheet that took its place. The user acts through a connection of
        // its own.
        {"rows_deleted_through_the_end_then_worksheet_deleted",
         then(user_acts({{{"op", "rows"}, {"sheet", "Sheet1"}, {"insert", false}, {"at", 19}, {"count", "end"}}}),
              then(write("A1", dispid_value2, 1), delete_ours_by_the_user)),
         write("A1", dispid_value2, 42), gone_sheet1, user_sheet_untouched},
        {"columns_deleted_through_the_end_then_worksheet_deleted",
         then(user_acts({{{"op", "columns"}, {"sheet", "Sheet1"}, {"insert", false}, {"at", 10}, {"count", "end"}}}),
              then(write("A1", dispid_value2, 1), delete_ours_by_the_user)),
         write("A1", dispid_value2, 42), gone_sheet1, user_sheet_untouched},
        {"last_row_deleted_then_worksheet_deleted_range_held_from_before",
         then(user_acts({{{"op", "rows"}, {"sheet", "Sheet1"}, {"insert", false}, {"at", 1048575}, {"count", 1}}}),
              delete_ours_by_the_user),
         [](ExcelServerTest &t) { put(t.held, dispid_value2, "Text"); }, gone_sheet1, user_sheet_untouched},
        {"rows_deleted_through_the_end_then_workbook_closed",
         then(user_acts({{{"op", "rows"}, {"sheet", "Sheet1"}, {"insert", false}, {"at", 0}, {"count", "end"}}}),
              then(write("A1", dispid_value2, 1), close_workbook)),
         [](ExcelServerTest &t) { put(t.held, dispid_value2, 42); },
         "DispID 1388 (Range): die Arbeitsmappe „{Mappe}“ wurde in LibreOffice geschlossen", nothing},
        // All rows of the sheet deleted, then a sheet put before it: the
        // office's sheet object answers for the first sheet from then on.
        // Regression: the write landed in A1 of the user's new sheet.
        {"all_rows_deleted_then_a_sheet_put_before_it",
         user_acts({{{"op", "rows"}, {"sheet", "Sheet1"}, {"insert", false}, {"at", 0}, {"count", "end"}},
                    {{"op", "insert_sheet"}, {"name", "Vorne"}, {"pos", 0}}}),
         then(write("A1", dispid_value2, 5), [](ExcelServerTest &t) { EXPECT_EQ(t.ws.Get_Name(), "Sheet1"); }),
         nullptr,
         [&](ExcelServerTest &t) {
             EXPECT_EQ(t.user()({{"op", "sheets"}}).toArray(), QJsonArray({"Vorne", "Sheet1"}));
             EXPECT_EQ(office_docs::seen(t.doc, "A1", 1).toStdString(), "Zahl 5 | General");
             EXPECT_EQ(office_docs::seen(t.doc, "A1", 0).toStdString(), "leer | General");
         }},
        // A sheet moved behind others, a copy of it put before it: Excel
        // writes where the worksheet went, never into the copy.
        {"worksheet_moved_and_copied_by_the_user",
         user_acts({{{"op", "insert_sheet"}, {"name", "Vorne"}, {"pos", 0}},
                    {{"op", "insert_sheet"}, {"name", "Hinten"}, {"pos", 2}},
                    {{"op", "move_sheet"}, {"name", "Sheet1"}, {"pos", 3}},
                    {{"op", "copy_sheet"}, {"name", "Sheet1"}, {"new", "Kopie"}, {"pos", 0}}}),
         then(write("A1", dispid_value2, 7), [](ExcelServerTest &t) { put(t.held, dispid_value2, 8); }), nullptr,
         [&](ExcelServerTest &t) {
             EXPECT_EQ(t.user()({{"op", "sheets"}}).toArray(),
                       QJsonArray({"Kopie", "Vorne", "Hinten", "Sheet1"}));
             EXPECT_EQ(office_docs::seen(t.doc, "A1", 3).toStdString(), "Zahl 7 | General");
             EXPECT_EQ(office_docs::seen(t.doc, "B2", 3).toStdString(), "Zahl 8 | General");
             for (int i : {0, 1, 2})
                 EXPECT_TRUE(t.user()({{"op", "cells"}, {"sheet", sheet_name(t, i)}}).toObject().isEmpty()) << i;
         }},
        // The original deleted after the copy was made: the copy took its
        // place and its contents, the held worksheet is gone.
        {"worksheet_copied_renamed_and_deleted_by_the_user",
         then(write("A1", dispid_value2, 1),
              user_acts({{{"op", "copy_sheet"}, {"name", "Sheet1"}, {"new", "Kopie"}, {"pos", 1}},
                         {{"op", "rename_sheet"}, {"name", "Sheet1"}, {"new", "Umbenannt"}},
                         {{"op", "remove_sheet"}, {"name", "Umbenannt"}}})),
         write("A1", dispid_value2, 42), gone_sheet1,
         [&](ExcelServerTest &t) {
             EXPECT_EQ(t.user()({{"op", "sheets"}}).toArray(), QJsonArray({"Kopie"}));
             EXPECT_EQ(office_docs::seen(t.doc, "A1", 0).toStdString(), "Zahl 1 | General");
         }},
        // Regression: a held range said "CodeName (com.sun.star.sheet.XSpreadsheet)",
        // the sheets "getCount (Object): Variant enthält kein Objekt".
        {"workbook_closed_then_its_objects_used", close_workbook,
         [](ExcelServerTest &t) { put(t.held, dispid_value2, 1); },
         "DispID 1388 (Range): die Arbeitsmappe „{Mappe}“ wurde in LibreOffice geschlossen",
         [&](ExcelServerTest &t) {
             raises([](ExcelServerTest &t) { t.held_sheets.get("Count"); },
                    "Count (Worksheets): die Arbeitsmappe „{Mappe}“ wurde in LibreOffice geschlossen")(t);
             raises([](ExcelServerTest &t) { t.held_sheets.get("Item", {1}); },
                    "Item (Worksheets): die Arbeitsmappe „{Mappe}“ wurde in LibreOffice geschlossen")(t);
             raises([](ExcelServerTest &t) { t.wkbk.Worksheets(); },
                    "Worksheets (Workbook): die Arbeitsmappe „{Mappe}“ wurde in LibreOffice geschlossen")(t);
             raises([](ExcelServerTest &t) { t.ws.Get_Name(); },
                    "Name (Worksheet): die Arbeitsmappe „{Mappe}“ wurde in LibreOffice geschlossen")(t);
             raises([](ExcelServerTest &t) { t.ws.Range("A1", "A1"); },
                    "Range (Worksheet): die Arbeitsmappe „{Mappe}“ wurde in LibreOffice geschlossen")(t);
         }},
        {"worksheet_deleted_then_written", delete_ours, write("A1", dispid_value2, 42), gone_sheet1,
         user_sheet_untouched},
        {"worksheet_deleted_then_renamed", delete_ours, rename_to("Test"),
         "Name (Worksheet): das Arbeitsblatt „Sheet1“ gibt es nicht mehr, es wurde in LibreOffice gelöscht",
         user_sheet_untouched},
        {"worksheet_deleted_range_held_from_before", delete_ours,
         [](ExcelServerTest &t) { put(t.held, dispid_value2, "Text"); }, gone_sheet1, user_sheet_untouched},
        // Regression: both writes landed on the new sheet, which the held
        // object then answered for.
        {"worksheet_deleted_after_a_new_sheet_took_its_code_name", new_sheet_takes_the_code_name,
         write("A1", dispid_value2, 41), gone_sheet1,
         [&](ExcelServerTest &t) {
             raises([](ExcelServerTest &t) { put(t.held_sheet.Range("B1", "B1"), dispid_value2, 42); },
                    "DispID 1388 (Range): das Arbeitsblatt „Alt“ gibt es nicht mehr, es wurde in LibreOffice "
                    "gelöscht")(t);
             raises([](ExcelServerTest &t) { t.held_sheet.Get_Name(); },
                    "Name (Worksheet): das Arbeitsblatt „Alt“ gibt es nicht mehr, es wurde in LibreOffice "
                    "gelöscht")(t);
             ASSERT_EQ(sheets(t).invoke("getCount").toInt(), 1);
             EXPECT_EQ(sheet_name(t, 0), "Sheet1");
             holds({{"A1", "leer | General"}, {"B1", "leer | General"}})(t);
         }},
        {"worksheet_renamed_by_the_user",
         [&](ExcelServerTest &t) { sheets(t).invoke("getByIndex", {0}).invoke("setName", {"Benutzer"}); },
         [](ExcelServerTest &t) {
             EXPECT_EQ(t.ws.Get_Name(), "Benutzer");
             put(t.ws.Range("A1", "A1"), dispid_value2, 5);
         },
         nullptr,
         [&](ExcelServerTest &t) {
             EXPECT_EQ(sheet_name(t, 0), "Benutzer");
             EXPECT_DOUBLE_EQ(office_docs::cell(t.doc, "A1").invoke("getValue").toDouble(), 5.0);
         }},
        {"worksheet_renamed_and_its_old_name_taken_by_a_new_sheet",
         [&](ExcelServerTest &t) {
             sheets(t).invoke("getByIndex", {0}).invoke("setName", {"Alt"});
             sheets(t).invoke("insertNewByName", {"Sheet1", 0});
         },
         then(write("A1", dispid_value2, 5), rename_to("Neu")), nullptr,
         [&](ExcelServerTest &t) {
             EXPECT_EQ(sheet_name(t, 0), "Sheet1");
             EXPECT_EQ(sheet_name(t, 1), "Neu");
             EXPECT_EQ(office_docs::seen(t.doc, "A1", 1).toStdString(), "Zahl 5 | General");
             EXPECT_EQ(office_docs::seen(t.doc, "A1", 0).toStdString(), "leer | General");
         }},
        {"name_with_slash", nothing, rename_to("a/b"),
         "Name (Worksheet): LibreOffice nimmt den Blattnamen „a/b“ nicht an, das Blatt heißt weiter „Sheet1“",
         name_kept},
        {"name_empty", nothing, rename_to(""),
         "Name (Worksheet): LibreOffice nimmt den Blattnamen „“ nicht an, das Blatt heißt weiter „Sheet1“",
         name_kept},
        {"name_with_brackets", nothing, rename_to("x[1]"),
         "Name (Worksheet): LibreOffice nimmt den Blattnamen „x[1]“ nicht an, das Blatt heißt weiter „Sheet1“",
         name_kept},
        {"name_of_another_sheet", [&](ExcelServerTest &t) { sheets(t).invoke("insertNewByName", {"Andere", 1}); },
         rename_to("Andere"),
         "Name (Worksheet): LibreOffice nimmt den Blattnamen „Andere“ nicht an, das Blatt heißt weiter „Sheet1“",
         name_kept},
        // Regression: the cells that a refused formula was written to held
        // it afterwards, showing the office's error code.
        {"formula_operand_missing", five_in_a1, write("A1", dispid_formula, "=1+"),
         "DispID 261 (Range): die Formel „=1+“ ist fehlerhaft (LibreOffice: Err:520)",
         five_kept},
        {"formula_operator_doubled", five_in_a1, write("A1", dispid_formula, "=1+*2"),
         "DispID 261 (Range): die Formel „=1+*2“ ist fehlerhaft (LibreOffice: Err:510)",
         five_kept},
        {"formula_in_r1c1_notation", five_in_a1, write("A1", dispid_formula, "=RC[-1]"),
         "DispID 261 (Range): die Formel „=RC[-1]“ ist fehlerhaft (LibreOffice: Err:509)",
         five_kept},
        {"formula_as_a_value_operand_missing", five_in_a1, write("A1", dispid_value2, "=1+"),
         "DispID 1388 (Range): die Formel „=1+“ ist fehlerhaft (LibreOffice: Err:520)",
         five_kept},
        {"formula_in_a_range", typed({{"A1", 5.0}, {"B2", "alt"}}), write("A1:B2", dispid_formula, "=1+"),
         "DispID 261 (Range): die Formel „=1+“ ist fehlerhaft (LibreOffice: Err:520)",
         holds({{"A1", "Zahl 5 | General"}, {"B1", "leer | General"}, {"A2", "leer | General"},
                {"B2", "Text alt | General"}})},
        // Regression: "=" alone passed and every cell held "=" showing 0.
        {"formula_of_an_equals_sign_alone", typed({{"B1", "alt"}, {"A2", "=1+1"}}),
         write("A1:B2", dispid_formula, "="), "DispID 261 (Range): die Formel „=“ ist unvollständig",
         holds({{"A1", "leer | General"}, {"B1", "Text alt | General"}, {"A2", "Formel =1+1 = 2 | General"},
                {"B2", "leer | General"}})},
        {"value_of_an_equals_sign_alone", five_in_a1, write("A1", dispid_value2, "="),
         "DispID 1388 (Range): die Formel „=“ ist unvollständig", five_kept},
        {"formula_dividing_by_zero", nothing, write("A1", dispid_formula, "=1/0"), nullptr, cell_error(532)},
        {"formula_with_an_unknown_name", nothing, write("A1", dispid_formula, "=nosuchname"), nullptr,
         cell_error(525)},
        {"formula_over_a_range_dividing_by_zero", five_in_a1, write("A1:A2", dispid_formula, "=1/B1"),
         nullptr, holds({{"A1", "Formel =1/B1 = Err:532 | General"}, {"A2", "Formel =1/B2 = Err:532 | General"}})},
        // Regression: a cell formatted apart from the range's top-left cell
        // got the formula as parsed at its own place: A2 =C1.
        {"formula_over_cells_formatted_apart", then(c1_to_c4, formatted("A2", "0.00")),
         write("A1:A4", dispid_formula, "=C1"), nullptr, refer_to_c1_to_c4},
        {"formula_as_a_value_over_cells_formatted_apart", then(c1_to_c4, formatted("A3", "0.00")),
         write("A1:A4", dispid_value2, "=C1"), nullptr,
         holds({{"A1", "Formel =C1 = 10 | General"}, {"A2", "Formel =C2 = 20 | General"},
                {"A3", "Formel =C3 = 30.00 | 0.00 eigen"}, {"A4", "Formel =C4 = 40 | General"}})},
        {"formula_over_two_format_blocks", then(c1_to_c4, then(formatted("A2", "@"), formatted("A3", "0.00"))),
         write("A1:A4", dispid_formula, "=$C$1+C1"), nullptr,
         holds({{"A1", "Formel =$C$1+C1 = 20 | General"}, {"A2", "Formel =$C$1+C2 = 30 | @ eigen"},
                {"A3", "Formel =$C$1+C3 = 40.00 | 0.00 eigen"}, {"A4", "Formel =$C$1+C4 = 50 | General"}})},
        // Regression: the apostrophe gave the cells the text format "@", so
        // that a later "12" stayed a text.
        {"apostrophe_text_over_a_range", nothing, write("A1:B1", dispid_value2, "'007"), nullptr,
         then(holds({{"A1", "Text 007 | General"}, {"B1", "Text 007 | General"}}),
              then(write("A1:B1", dispid_value2, "12"),
                   holds({{"A1", "Zahl 12 | General"}, {"B1", "Zahl 12 | General"}})))},
        // A sheet the user protected: every write to a locked cell raises and
        // changes no cell, as in Excel. Regressions: the single cell and the
        // formula were written; a number for a range raised the office's
        // "setDataArray (com.sun.star.table.XCellRange):
        // com.sun.star.uno.RuntimeException"; a text for a range raised that
        // too after it had written the first cell.
        {"protected_sheet_number_in_a_cell", protect, write("A1", dispid_value2, 5), protected_value2.c_str(),
         a1_a2_empty},
        {"protected_sheet_text_in_a_cell", protect, write("A1", dispid_value2, "abc"), protected_value2.c_str(),
         a1_a2_empty},
        {"protected_sheet_formula_in_a_range", protect, write("A1:A2", dispid_formula, "=1"), protected_formula.c_str(),
         a1_a2_empty},
        {"protected_sheet_number_in_a_range", protect, write("A1:A2", dispid_value2, 5), protected_value2.c_str(),
         a1_a2_empty},
        {"protected_sheet_text_in_a_range", protect, write("A1:A2", dispid_value2, "abc"), protected_value2.c_str(),
         a1_a2_empty},
        {"protected_sheet_number_format", protect, write("A1", dispid_number_format, "0.00"),
         protected_number_format.c_str(), a1_a2_empty},
        {"protected_sheet_cleared", then(five_in_a1, protect), clear("A1"), protected_clear.c_str(), five_kept},
        // Excel's protection refuses formatting also of unlocked cells; their
        // contents are the user's to change. Regression: both went through.
        {"protected_sheet_number_format_of_unlocked_cells", protect_unlocking("B1:B2"),
         write("B1:B2", dispid_number_format, "0.00"), protected_number_format.c_str(),
         holds({{"B1", "leer | General"}, {"B2", "leer | General"}})},
        {"protected_sheet_clear_of_unlocked_cells", then(typed({{"B1", 5.0}}), protect_unlocking("B1:B2")),
         clear("B1"), protected_clear.c_str(), holds({{"B1", "Zahl 5 | General"}})},
        {"protected_sheet_unlocked_cells_emptied_by_a_value", then(typed({{"B1", 5.0}}), protect_unlocking("B1:B2")),
         write("B1:B2", dispid_value2, Variant()), nullptr, holds({{"B1", "leer | General"}})},
        {"protected_sheet_emptied_by_a_value", then(five_in_a1, protect), write("A1:A2", dispid_value2, Variant()),
         protected_value2.c_str(), five_kept},
        // Cells the user unlocked before protecting stay writable.
        {"protected_sheet_unlocked_cells",
         protect_unlocking("B1:B2"),
         then(write("B1:B2", dispid_value2, "abc"), then(write("B2", dispid_formula, "=1+1"), write("B1", dispid_value2, Variant()))),
         nullptr,
         holds({{"B1", "leer | General"}, {"B2", "Formel =1+1 = 2 | General"}, {"A1", "leer | General"}})},
        {"protected_sheet_range_over_locked_and_unlocked_cells", protect_unlocking("B1:B2"),
         write("A1:B2", dispid_value2, "abc"), protected_value2.c_str(),
         holds({{"A1", "leer | General"}, {"B1", "leer | General"}, {"A2", "leer | General"},
                {"B2", "leer | General"}})},
        // The protection counts when the range is used, not when it was made:
        // the range held from before raises, and writes once unprotected.
        {"protected_sheet_range_held_from_before", protect,
         [](ExcelServerTest &t) { put(t.held, dispid_value2, 5); }, protected_value2.c_str(),
         then(holds({{"B2", "leer | General"}}),
              then(unprotect, then([](ExcelServerTest &t) { put(t.held, dispid_value2, 5); },
                                   holds({{"B2", "Zahl 5 | General"}}))))},
        {"apostrophe_text_in_a_cell_of_its_own_format", formatted("C1", "0.00"), write("C1", dispid_value2, "'12"),
         nullptr,
         then(holds({{"C1", "Text 12 | 0.00 eigen"}}),
              then(write("C1", dispid_value2, "12"), holds({{"C1", "Zahl 12 | 0.00 eigen"}})))},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        app.Disconnect();  // each row with an application of its own
        office_docs::close_spreadsheets();
        app.Connect();
        add_workbook();
        ++row;
        first_name = ws.Get_Name();
        title = doc.invoke("getTitle").toString();
        held = ws.Range("B2", "B2");
        r.user(*this);
        if (r.error) {
            raises(r.server, r.error)(*this);
        } else {
            try {
                r.server(*this);
            } catch (const Error &e) {
                ADD_FAILURE() << e.what();
            }
        }
        try {
            r.check(*this);
            app.Set_ScreenUpdating(0x409, true);
        } catch (const Error &e) {
            ADD_FAILURE() << "after the step: " << e.what();
        }
    }
}

// A value written to a range goes to every cell as Excel's rules for one cell
// give it, each cell read by its own format.
TEST_F(ExcelServerTest, a_value_for_a_range_reaches_every_cell_by_its_format) {
    add_workbook();
    const struct {
        const char *name;
        Variant value;
        int dispid;
        // A1, B1, B2 (text format), A3, as the office shows them
        const char *shown[4];
        int type_a1;  // CellContentType of A1
    } rows[] = {
        {"number", 2.5, dispid_value2, {"2.5", "2.5", "2.5", "2.5"}, 1},
        {"digits", "2018", dispid_value2, {"2018", "2018", "2018", "2018"}, 1},
        {"apostrophe", "'2018", dispid_value2, {"2018", "2018", "2018", "2018"}, 2},
        {"text", "Test", dispid_value2, {"Test", "Test", "Test", "Test"}, 2},
        {"percent", "50%", dispid_value2, {"0.5", "0.5", "50%", "0.5"}, 1},
        {"formula_moves_with_the_cell", "=C1*2", dispid_formula, {"0", "0", "0", "0"}, 3},
        {"formula_as_a_value", "=1+1", dispid_value2, {"2", "2", "=1+1", "2"}, 3},
        {"empty", Variant(), dispid_value2, {"", "", "", ""}, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // The office gives a text of digits the text format, as for one cell.
        put(ws.Range("A1", "B3"), dispid_number_format, "General");
        put(ws.Range("B2", "B2"), dispid_number_format, "@");
        put(ws.Range("A1", "B3"), r.dispid, r.value);
        const char *cells[] = {"A1", "B1", "B2", "A3"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(office_docs::cell(doc, cells[i]).invoke("getString").toString(), QString::fromUtf8(r.shown[i]))
                << cells[i];
        EXPECT_EQ(office_docs::cell(doc, "A1").invoke("getType").toInt(), r.type_a1);
        if (r.type_a1 == 2) {  // a text stays a text also where the format is not
            EXPECT_EQ(office_docs::cell(doc, "A3").invoke("getType").toInt(), 2);
        }
    }
    // The references of a formula are relative to each cell, as in Excel.
    put(ws.Range("C1", "C3"), dispid_value2, 4);
    put(ws.Range("C2", "C2"), dispid_value2, 7);
    put(ws.Range("A1", "A3"), dispid_formula, "=C1*2");
    EXPECT_EQ(formula_local(ws, "A2"), "=C2*2");
    EXPECT_DOUBLE_EQ(office_docs::cell(doc, "A2").invoke("getValue").toDouble(), 14.0);
    EXPECT_DOUBLE_EQ(office_docs::cell(doc, "A3").invoke("getValue").toDouble(), 8.0);
    EXPECT_EQ(office_docs::format_of(doc, office_docs::cell(doc, "B2")), "@");
}

namespace {

// A cell reference of a generated formula, to this sheet or to "Andere",
// each coordinate relative or absolute ("$"), 0-based.
struct Ref {
    bool other_sheet;
    int column, row;
    bool column_absolute, row_absolute;

    // As Excel writes it in a cell `dc` columns right and `dr` rows below the
    // cell the formula was made for: relative coordinates move with the cell.
    QString at(int dc, int dr) const {
        const int c = column + (column_absolute ? 0 : dc), r = row + (row_absolute ? 0 : dr);
        return QStringLiteral("%1%2%3%4%5")
            .arg(other_sheet ? QStringLiteral("Andere!") : QString(), column_absolute ? QStringLiteral("$") : QString())
            .arg(QChar('A' + c))
            .arg(row_absolute ? QStringLiteral("$") : QString())
            .arg(r + 1);
    }
};

// A formula of literal pieces and references; without references it is the
// same in every cell (also one the office cannot compile).
struct Formula {
    std::vector<std::variant<QString, Ref>> pieces;
    QString at(int dc, int dr) const {
        QString text;
        for (const auto &p : pieces)
            text += std::holds_alternative<QString>(p) ? std::get<QString>(p) : std::get<Ref>(p).at(dc, dr);
        return text;
    }
};

// A rectangle of A1:E6, 0-based corner and size.
struct Area {
    int left = 0, top = 0, columns = 0, rows = 0;

    bool holds(int column, int row) const {
        return column >= left && column < left + columns && row >= top && row < top + rows;
    }
    QString address() const {
        return QStringLiteral("%1%2:%3%4")
            .arg(QChar('A' + left))
            .arg(top + 1)
            .arg(QChar('A' + left + columns - 1))
            .arg(top + rows);
    }
};

// One generated write: a range, the member and the value; a formula is the
// value of the range's top-left cell and of each other cell as Excel fills it.
struct RangeWrite : Area {
    int dispid;
    Variant value;
    std::optional<Formula> formula;

    Variant value_at(int dc, int dr) const { return formula ? Variant(formula->at(dc, dr)) : value; }
    QString text() const {
        const char *member = dispid == dispid_value2   ? "Value2"
                             : dispid == dispid_value ? "Value"
                             : dispid == dispid_formula ? "Formula"
                                                        : "NumberFormat";
        const QString v = value.kind() == Variant::Kind::String ? "\"" + value.toString() + "\""
                          : value.isEmpty()                       ? QStringLiteral("Empty")
                                                                  : value.toString();
        return QStringLiteral("Range(\"%1\").%2 = %3").arg(address(), QString::fromLatin1(member), v);
    }
};

// The cells the user unlocked before protecting the sheet, every third
// seed; drawn apart from the writes, so that each seed keeps its writes.
std::optional<Area> protection_of(unsigned seed) {
    if (seed % 3 != 0)
        return std::nullopt;
    std::mt19937 random(seed * 7919u + 17);
    const auto pick = [&](int k) { return int(random() % unsigned(k)); };
    Area u{pick(5), pick(6), 0, 0};
    u.columns = 1 + pick(5 - u.left);
    u.rows = 1 + pick(6 - u.top);
    return u;
}

std::vector<RangeWrite> range_writes_of(unsigned seed, int n) {
    std::mt19937 random(seed);
    const auto pick = [&](int k) { return int(random() % unsigned(k)); };
    const auto ref = [&](bool same_flags_as_last, const Ref &last) {
        // References stay in the numbers in G1:P12 of this sheet (the written
        // cells lie in A1:E6, so no formula refers to itself) or in A1:J12 of
        // "Andere", wherever a cell of the range moves them.
        Ref r{pick(3) == 0, 6 + pick(2), pick(8), pick(2) == 0, pick(2) == 0};
        if (r.other_sheet)
            r.column = pick(8);
        if (same_flags_as_last) {  // a range's corners, in order whichever cell gets it
            r.other_sheet = last.other_sheet;
            r.column = last.column + pick(2);
            r.row = last.row + pick(3);
            r.column_absolute = last.column_absolute;
            r.row_absolute = last.row_absolute;
        }
        return r;
    };
    const auto formula = [&]() {
        Formula f;
        const Ref a = ref(false, {});
        switch (pick(9)) {
        case 0: f.pieces = {QStringLiteral("="), a}; break;
        case 1: f.pieces = {QStringLiteral("="), a, QStringLiteral("*2")}; break;
        case 2: f.pieces = {QStringLiteral("="), a, QStringLiteral("+"), ref(false, {})}; break;
        case 3: f.pieces = {QStringLiteral("=sum("), a, QStringLiteral(":"), ref(true, a), QStringLiteral(")")}; break;
        case 4:
            f.pieces = {QStringLiteral("=IF("), a, QStringLiteral(">10,"), ref(false, {}),
                        QStringLiteral(",\"klein\")")};
            break;
        case 5: f.pieces = {QStringLiteral("=1/0")}; break;          // a result error, stored
        case 6: f.pieces = {QStringLiteral("=nosuchname")}; break;   // another one
        default: {  // refused: the office cannot compile it
            const char *refused[] = {"=1+", "=", "=RC[-1]", "=1+*2"};
            f.pieces = {QString::fromUtf8(refused[pick(4)])};
        }
        }
        return f;
    };
    const Variant numbers[] = {0, 1.5, -3, 2018, 1e6};
    const char *texts[] = {"Text", "2018", "1.5", "50%", "007", "TRUE", "1,5", "", "'007", "'abc", "'=1+1", "''x", "'"};
    const char *formats[] = {"General", "0.00", "@", "0%", "#,##0.00"};
    const int members[] = {dispid_value2, dispid_value2, dispid_value, dispid_formula};
    std::vector<RangeWrite> writes;
    for (int i = 0; i < n; ++i) {
        RangeWrite w;
        w.left = pick(5);
        w.top = pick(6);
        w.columns = 1 + pick(std::min(3, 5 - w.left));
        w.rows = 1 + pick(std::min(3, 6 - w.top));
        w.dispid = members[pick(4)];
        switch (pick(6)) {
        case 0: w.dispid = dispid_number_format; w.value = formats[pick(5)]; break;
        case 1: w.value = numbers[pick(5)]; break;
        case 2: break;  // empty
        case 3: w.value = QString::fromUtf8(texts[pick(13)]); break;
        default: w.formula = formula(); w.value = w.formula->at(0, 0); break;
        }
        writes.push_back(w);
    }
    return writes;
}

}  // namespace

// Generated lists of writes to ranges whose cells carry different formats:
// values, texts with and without an apostrophe, texts read as formulas,
// formulas with relative, absolute and mixed references to this and another
// sheet, refused formulas, number formats. Each goes to one workbook as one
// range write and to another one cell by cell, each cell getting what Excel
// fills into it; both must raise alike, and hold alike what the user sees.
// Every third seed the user protected the sheet, some cells unlocked: Excel
// refuses a write that touches a locked cell and writes nothing, so the
// cells are written locked ones first. A handful of seeds by default;
// QUARVEL_EXCEL_RANGE_SEEDS ("first-last") tries others.
TEST_F(ExcelServerTest, generated_range_writes_hold_what_the_same_writes_cell_by_cell_hold) {
    qputenv("LC_ALL", "C.UTF-8");
    // A new workbook and its document, the one that is not `other`.
    const auto workbook = [&](TExcelWorkbook &book, TExcelWorksheet &sheet, const Variant &other,
                              const std::optional<Area> &unlocked) {
        book.ConnectTo(app.Workbooks().invoke("Add", {xlWBATWorksheet}));
        sheet.ConnectTo(book.Worksheets().get("Item", {1}));
        Variant doc;
        for (const Variant &d : office_docs::spreadsheets())
            if (!Uno::same_object(d, other))
                doc = d;
        // The same numbers for the references in both workbooks.
        doc.invoke("getSheets").invoke("insertNewByName", {"Andere", 1});
        std::vector<Variant> rows;
        for (int r = 0; r < 12; ++r) {
            std::vector<Variant> row;
            for (int c = 0; c < 10; ++c)
                row.push_back(double(r * 10 + c));
            rows.push_back(Variant::array(row));
        }
        for (const char *area : {"G1:P12", "A1:J12"})
            doc.invoke("getSheets")
                .invoke("getByIndex", {QByteArray(area) == "G1:P12" ? 0 : 1})
                .invoke("getCellRangeByName", {area})
                .invoke("setDataArray", {Variant::array(rows)});
        if (unlocked) {
            const Variant cells = office_docs::cell(doc, unlocked->address());
            Variant protection = cells.get("CellProtection");
            protection.put("IsLocked", false);
            cells.put("CellProtection", protection);
            doc.invoke("getSheets").invoke("getByIndex", {0}).invoke("protect", {""});
        }
        return doc;
    };
    for_each_seed("QUARVEL_EXCEL_RANGE_SEEDS", 6, [&](unsigned seed) {
        office_docs::close_spreadsheets();
        TExcelWorkbook book_range, book_cells;
        TExcelWorksheet by_range, by_cells;
        const std::optional<Area> unlocked = protection_of(seed);
        const Variant doc_range = workbook(book_range, by_range, Variant(), unlocked);
        const Variant doc_cells = workbook(book_cells, by_cells, doc_range, unlocked);
        const auto cell_of = [](int c, int r) { return QStringLiteral("%1%2").arg(QChar('A' + c)).arg(r + 1); };
        QStringList done;
        if (unlocked)
            done << QStringLiteral("geschützt, %1 nicht gesperrt").arg(unlocked->address());
        bool held = true;
        const auto alike = [&](const QString &at) {
            const std::string by_range = office_docs::seen(doc_range, at).toStdString();
            const std::string by_cells = office_docs::seen(doc_cells, at).toStdString();
            EXPECT_EQ(by_range, by_cells) << at.toStdString() << ", seed " << seed << ": "
                                          << done.join("; ").toStdString();
            return by_range == by_cells;
        };
        for (const RangeWrite &w : range_writes_of(seed, 16)) {
            done << w.text();
            QString raised_range, raised_cells;
            try {
                put(by_range.Range(w.address(), Variant()), w.dispid, w.value);
            } catch (const Error &e) {
                raised_range = QString::fromUtf8(e.what());
            }
            // A cell formatted as text takes a text as it is, also one that
            // starts with "="; Formula puts a formula into it all the same.
            // Cells that take a formula go first, locked ones before all:
            // where one refuses the write, the range write must have written
            // nothing.
            struct Cell {
                int dc, dr;
                bool text, locked;
            };
            std::vector<Cell> cells;
            for (int dr = 0; dr < w.rows; ++dr)
                for (int dc = 0; dc < w.columns; ++dc) {
                    const Variant cell = office_docs::cell(doc_cells, cell_of(w.left + dc, w.top + dr));
                    cells.push_back({dc, dr,
                                     w.dispid != dispid_formula && office_docs::format_of(doc_cells, cell) == "@",
                                     unlocked && !unlocked->holds(w.left + dc, w.top + dr)});
                }
            std::stable_partition(cells.begin(), cells.end(), [](const Cell &c) { return !c.text; });
            std::stable_partition(cells.begin(), cells.end(), [](const Cell &c) { return c.locked; });
            for (const Cell &c : cells) {
                const QString at = cell_of(w.left + c.dc, w.top + c.dr);
                try {
                    put(by_cells.Range(at, at), w.dispid, c.text ? w.value : w.value_at(c.dc, c.dr));
                } catch (const Error &e) {
                    raised_cells = QString::fromUtf8(e.what());
                    break;
                }
            }
            EXPECT_EQ(raised_range.toStdString(), raised_cells.toStdString())
                << "seed " << seed << ": " << done.join("; ").toStdString();
            held = held && raised_range == raised_cells;
            for (int dr = 0; dr < w.rows; ++dr)
                for (int dc = 0; dc < w.columns; ++dc)
                    held = alike(cell_of(w.left + dc, w.top + dr)) && held;
        }
        // Nothing written elsewhere either.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 7; ++c)
                held = alike(cell_of(c, r)) && held;
        return held;
    });
}

// A range write that takes more than one office call is all or nothing:
// made to fail at each of its office calls in turn, it raises that failure,
// every cell in and around the range holds what it held before, as the user
// sees it, and the office's undo is as it was, no step of it left open.
TEST_F(ExcelServerTest, a_range_write_failing_at_any_office_call_leaves_every_cell_as_it_was) {
    add_workbook();
    const auto set_up = [&] {
        office_docs::cell(doc, "A1:D5").invoke("clearContents", {1023});
        for (const auto &[address, format] :
             std::initializer_list<std::pair<const char *, const char *>>{{"B2", "@"}, {"A3", "0.00"}, {"C3", "0%"}})
            put(ws.Range(address, address), dispid_number_format, format);
        for (const auto &[address, typed] : std::initializer_list<std::pair<const char *, Variant>>{
                 {"A1", 5.0}, {"B1", "alt"}, {"C1", "=A1*2"}, {"B2", "007"}, {"A3", 1.5}, {"B4", "=SUM(A1:A3)"},
                 {"D1", 4.0}, {"D2", 8.0}, {"D3", "rechts"}}) {
            const Variant cell = office_docs::cell(doc, address);
            if (typed.kind() == Variant::Kind::String)
                cell.invoke("setFormula", {typed});
            else
                cell.invoke("setValue", {typed});
        }
    };
    std::vector<QString> around;
    for (int r = 1; r <= 5; ++r)
        for (const char *c : {"A", "B", "C", "D"})
            around.push_back(QStringLiteral("%1%2").arg(QLatin1String(c)).arg(r));
    const auto seen_around = [&] {
        QStringList cells;
        for (const QString &at : around)
            cells << at + ": " + office_docs::seen(doc, at);
        return cells;
    };
    const struct {
        const char *name;
        int dispid;
        Variant value;
    } writes[] = {
        {"text over cells formatted apart", dispid_value2, "50%"},
        {"text marked with an apostrophe", dispid_value2, "'007"},
        {"formula", dispid_formula, "=D1*2"},
        {"text read as a formula over a cell formatted as text", dispid_value2, "=D1+1"},
    };
    const Variant undo = doc.invoke("getUndoManager");
    for (const auto &w : writes) {
        SCOPED_TRACE(w.name);
        const failing_calls::Options counted(failing_calls::Counted::office,
                                             failing_calls::Name(Member(w.dispid).text(), "Range"));
        // The first write learns what later ones know: each of them makes the same calls.
        set_up();
        put(ws.Range("A1", "C4"), w.dispid, w.value);
        set_up();
        const QStringList before = seen_around();
        failing_calls::Record clean;
        {
            FailingCalls count(std::vector<Fault>{}, counted);
            put(ws.Range("A1", "C4"), w.dispid, w.value);
            clean = count.record();
        }
        ASSERT_NE(seen_around(), before) << "the write changes nothing";
        // Calls of the office's interfaces (their names begin with X): a
        // struct's fields are read in this process.
        std::vector<long> office_calls;
        for (size_t i = 0; i < clean.calls.size(); ++i)
            if (clean.calls[i].type.section('.', -1).startsWith('X'))
                office_calls.push_back(long(i) + 1);
        ASSERT_GT(office_calls.size(), 3u);
        const long calls = long(clean.calls.size());
        for (const long k : office_calls) {
            set_up();
            const QString top_step = undo.invoke("getCurrentUndoActionTitle").toString();
            QString raised, failed;
            {
                FailingCalls fail(Fault::at(k), counted);
                try {
                    put(ws.Range("A1", "C4"), w.dispid, w.value);
                } catch (const Error &e) {
                    raised = QString::fromUtf8(e.what());
                }
                failed = fail.record().failed_label();
            }
            SCOPED_TRACE(QStringLiteral("call %1 of %2: %3").arg(k).arg(calls).arg(failed).toStdString());
            EXPECT_TRUE(raised.startsWith(Member(w.dispid).text() + " (Range): ") &&
                        raised.endsWith(failing_calls::text))
                << raised.toStdString();
            EXPECT_EQ(seen_around().join('\n').toStdString(), before.join('\n').toStdString());
            // The office's undo of an array written leaves its values in cells
            // that were empty; emptying them again is a step of its own.
            Variant titles = undo.invoke("getAllUndoActionTitles");
            QString top = undo.invoke("getCurrentUndoActionTitle").toString();
            if (top != top_step && top == "Delete" && titles.count() > 1)
                top = titles.at(titles.lowBound() + 1).toString();
            EXPECT_EQ(top.toStdString(), top_step.toStdString());
            EXPECT_THROW(undo.invoke("leaveUndoContext"), Error) << "a step of the undo left open";
        }
    }
}

// Excel's rules for a workbook that a user changes beside the program, as the
// generated test below holds the server to them: a Worksheet object stays
// bound to its sheet whatever its name or place; once the sheet is deleted
// every use of it raises, and once the workbook is closed every use of any of
// its objects; a Range object follows its cells as rows and columns are
// inserted or deleted before or inside it. The default protection refuses
// formatting, and any write to a locked cell. A Range whose every cell was
// deleted is not used again (Excel raises there; the office knows no such
// state), nor one whose sheet the user took back a change of (the office's
// undo restores where its ranges stood, Excel's has no such rule).
namespace beside {

constexpr int max_rows = 1048576, max_columns = 1024;  // the office's sheet

struct Rect {
    int top, left, bottom, right;  // from 0
    bool holds(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
    QString address() const {
        const auto cell = [](int r, int c) {
            QString col;
            for (int n = c + 1; n > 0; n = (n - 1) / 26)
                col.prepend(QChar('A' + (n - 1) % 26));
            return col + QString::number(r + 1);
        };
        return cell(top, left) + ":" + cell(bottom, right);
    }
};

// What a cell shows: a number, a text, or a formula and its value.
struct Cell {
    enum Kind { number, text, formula } kind;
    double value = 0;
    QString words;  // the text, or the formula
    bool operator==(const Cell &) const = default;
};

struct Sheet {
    int id;
    QString name;
    std::map<std::pair<int, int>, Cell> cells;
    bool protect = false;
    Rect unlocked{-1, -1, -1, -1};
};

// Rows (or columns) [at, at + count) inserted (count > 0) or deleted
// (count < 0): where index i goes, or nothing where it was deleted.
std::optional<int> moved(int i, int at, int count) {
    if (i < at)
        return i;
    if (count > 0)
        return i + count;
    if (i < at - count)
        return std::nullopt;
    return i + count;
}

struct Model {
    std::vector<Sheet> sheets;  // in the workbook's order
    bool closed = false;
    int next_id = 0;
    Sheet *find(int id) {
        for (Sheet &s : sheets)
            if (s.id == id)
                return &s;
        return nullptr;
    }
    int index(const QString &name) const {
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].name == name)
                return int(i);
        return -1;
    }
};

// A held object of the server: a worksheet, or a range of one.
struct Held {
    Variant object;
    int sheet;
    std::optional<Rect> rect;  // a range's cells
};

}  // namespace beside

// Random writes of the server (numbers, texts, formulas, empty, formats,
// Clear; through held ranges and new ones) and random actions of a user
// through a connection of its own (rows and columns inserted or deleted
// anywhere, through the sheet's end too; sheets inserted, moved, copied,
// renamed, deleted, protected with some cells unlocked and unprotected; a
// change of rows or columns taken back; the workbook closed), each step
// judged against Excel's rules above: the cells of every sheet and the
// sheets' names read back through the office, and which write raises with
// which message. QUARVEL_EXCEL_BESIDE_SEEDS=first-last, _STEPS=n.
TEST_F(ExcelServerTest, generated_writes_beside_a_user_land_where_excel_writes) {
    using namespace beside;
    const int steps = qEnvironmentVariableIsSet("QUARVEL_EXCEL_BESIDE_STEPS")
                          ? qEnvironmentVariableIntValue("QUARVEL_EXCEL_BESIDE_STEPS")
                          : 40;
    for_each_seed("QUARVEL_EXCEL_BESIDE_SEEDS", 10, [&](unsigned seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        const auto chance = [&](int percent) { return pick(100) < percent; };
        QStringList done;  // the steps so far, printed with a failure
        bool held_up = true;
        const auto fail = [&](const QString &what) {
            if (held_up)
                ADD_FAILURE() << "seed " << seed << ": " << what.toStdString() << "\nsteps:\n"
                              << done.join('\n').toStdString();
            held_up = false;
        };

        app.Disconnect();
        office_docs::close_spreadsheets();
        app.Connect();
        add_workbook();
        ++row;
        title = doc.invoke("getTitle").toString();
        Model m;
        m.sheets.push_back({m.next_id++, ws.Get_Name(), {}});
        std::vector<Held> held{{Variant(), 0, std::nullopt}};
        held.front().object = wkbk.Worksheets().get("Item", {1});
        std::optional<std::pair<int, std::map<std::pair<int, int>, Cell>>> undoable;  // a sheet's cells before
        int names = 0;

        // The office read back against the model.
        const auto judge = [&] {
            if (m.closed)
                return;
            QStringList expected_names;
            for (const Sheet &s : m.sheets)
                expected_names << s.name;
            QStringList names_seen;
            for (const QJsonValue &n : user()({{"op", "sheets"}}).toArray())
                names_seen << n.toString();
            if (names_seen != expected_names)
                return fail("sheets " + names_seen.join(',') + ", expected " + expected_names.join(','));
            for (const Sheet &s : m.sheets) {
                const QJsonObject seen = user()({{"op", "cells"}, {"sheet", s.name}}).toObject();
                std::map<std::pair<int, int>, Cell> got;
                for (auto it = seen.begin(); it != seen.end(); ++it) {
                    const QStringList at = it.key().split(',');
                    const QJsonArray v = it.value().toArray();
                    const QString f = v.at(1).toString();
                    Cell c{Cell::text, 0, v.at(0).toString()};
                    if (f.startsWith('='))
                        c = Cell{Cell::formula, v.at(0).toDouble(), f};
                    else if (v.at(0).isDouble())
                        c = Cell{Cell::number, v.at(0).toDouble(), {}};
                    got[{at[0].toInt(), at[1].toInt()}] = c;
                }
                if (got != s.cells) {
                    QStringList diff;
                    for (const auto &[at, c] : got)
                        if (!s.cells.count(at) || !(s.cells.at(at) == c))
                            diff << QStringLiteral("%1,%2 is %3/%4").arg(at.first).arg(at.second).arg(c.value).arg(c.words);
                    for (const auto &[at, c] : s.cells)
                        if (!got.count(at))
                            diff << QStringLiteral("%1,%2 empty, expected %3/%4").arg(at.first).arg(at.second).arg(c.value).arg(c.words);
                    return fail("sheet " + s.name + ": " + diff.join("; "));
                }
            }
        };
        const auto unprotected_sheet = [&]() -> Sheet * {
            std::vector<Sheet *> open;
            for (Sheet &s : m.sheets)
                if (!s.protect)
                    open.push_back(&s);
            return open.empty() ? nullptr : open[size_t(pick(int(open.size())))];
        };
        // Rows (or columns) changed on sheet s: its cells and the ranges held on it follow.
        const auto lines_changed = [&](Sheet &s, bool rows, int at, int count) {
            std::map<std::pair<int, int>, Cell> cells;
            for (const auto &[pos, c] : s.cells) {
                const auto i = moved(rows ? pos.first : pos.second, at, count);
                if (i)
                    cells[rows ? std::pair{*i, pos.second} : std::pair{pos.first, *i}] = c;
            }
            s.cells = std::move(cells);
            for (auto h = held.begin(); h != held.end();) {
                if (h->sheet != s.id || !h->rect) {
                    ++h;
                    continue;
                }
                Rect &r = *h->rect;
                int &first = rows ? r.top : r.left, &last = rows ? r.bottom : r.right;
                std::optional<int> a, b;
                for (int i = first; i <= last; ++i)
                    if (const auto to = moved(i, at, count)) {
                        a = a ? a : to;
                        b = to;
                    }
                if (!a) {
                    h = held.erase(h);  // every cell deleted: not used again
                    continue;
                }
                if (count > 0 && first < at && at <= last)
                    b = last + count;  // inserted inside: the range grows
                first = *a;
                last = *b;
                ++h;
            }
        };

        for (int step = 0; step < steps && held_up; ++step) {
            const bool user_turn = chance(45);
            if (user_turn && !m.closed) {
                const int kind = pick(100);
                QJsonObject r;
                if (kind < 40) {
                    Sheet *s = unprotected_sheet();
                    if (!s)
                        continue;
                    const bool rows = chance(50), insert = chance(45);
                    const int at = rows ? pick(16) : pick(9);
                    const bool to_end = !insert && chance(25);
                    const int size = rows ? max_rows : max_columns;
                    const int count = to_end ? size - at : 1 + pick(3);
                    r = {{"op", rows ? "rows" : "columns"}, {"sheet", s->name}, {"insert", insert}, {"at", at},
                         {"count", to_end ? QJsonValue("end") : QJsonValue(count)}};
                    undoable = {s->id, s->cells};
                    lines_changed(*s, rows, at, insert ? count : -count);
                } else if (kind < 47 && undoable) {
                    r = {{"op", "undo"}};
                    Sheet *s = m.find(undoable->first);
                    s->cells = undoable->second;
                    std::erase_if(held, [&](const Held &h) { return h.sheet == s->id && h.rect; });
                } else if (kind < 55) {
                    const QString name = QStringLiteral("N%1").arg(++names);
                    const int pos = pick(int(m.sheets.size()) + 1);
                    r = {{"op", "insert_sheet"}, {"name", name}, {"pos", pos}};
                    m.sheets.insert(m.sheets.begin() + pos, Sheet{m.next_id++, name, {}});
                } else if (kind < 63) {
                    const int from = pick(int(m.sheets.size()));
                    const int pos = pick(int(m.sheets.size()) + 1);
                    r = {{"op", "move_sheet"}, {"name", m.sheets[size_t(from)].name}, {"pos", pos}};
                    Sheet s = m.sheets[size_t(from)];
                    m.sheets.insert(m.sheets.begin() + pos, s);
                    m.sheets.erase(m.sheets.begin() + (pos <= from ? from + 1 : from));
                } else if (kind < 70) {
                    Sheet *s = unprotected_sheet();
                    if (!s)
                        continue;
                    const QString name = QStringLiteral("K%1").arg(++names);
                    const int pos = pick(int(m.sheets.size()) + 1);
                    r = {{"op", "copy_sheet"}, {"name", s->name}, {"new", name}, {"pos", pos}};
                    Sheet copy{m.next_id++, name, s->cells};
                    m.sheets.insert(m.sheets.begin() + pos, copy);
                } else if (kind < 77) {
                    Sheet &s = m.sheets[size_t(pick(int(m.sheets.size())))];
                    const QString name = QStringLiteral("R%1").arg(++names);
                    r = {{"op", "rename_sheet"}, {"name", s.name}, {"new", name}};
                    s.name = name;
                } else if (kind < 87) {
                    if (m.sheets.size() < 2)
                        continue;
                    const int i = pick(int(m.sheets.size()));
                    r = {{"op", "remove_sheet"}, {"name", m.sheets[size_t(i)].name}};
                    m.sheets.erase(m.sheets.begin() + i);
                } else if (kind < 97) {
                    Sheet &s = m.sheets[size_t(pick(int(m.sheets.size())))];
                    if (s.protect) {
                        r = {{"op", "unprotect"}, {"sheet", s.name}};
                        s.protect = false;
                    } else {
                        const int top = pick(10), left = pick(5);
                        s.unlocked = {top, left, top + pick(4), left + pick(3)};
                        r = {{"op", "protect"}, {"sheet", s.name}, {"unlocked", QJsonArray{s.unlocked.address()}}};
                        s.protect = true;
                    }
                } else {
                    r = {{"op", "close"}};
                    m.closed = true;
                }
                if (r.value("op") != "undo" && !r.value("op").toString().startsWith("rows") &&
                    !r.value("op").toString().startsWith("columns"))
                    undoable.reset();
                if (r.value("op") == "undo")
                    undoable.reset();
                done << "user " + QString::fromUtf8(QJsonDocument(r).toJson(QJsonDocument::Compact));
                const OfficeUser::Answer a = user().ask(r);
                if (!a.error.isEmpty())
                    fail("the user's step refused: " + a.error);
                judge();
                continue;
            }
            // The server: a held object, maybe a new worksheet or a new range of a held worksheet.
            if (chance(15) && !m.closed) {
                const int i = pick(int(m.sheets.size()));
                done << QStringLiteral("server Worksheets(%1)").arg(i + 1);
                held.push_back({wkbk.Worksheets().get("Item", {i + 1}), m.sheets[size_t(i)].id, std::nullopt});
            }
            Held h = held[size_t(pick(int(held.size())))];
            Sheet *s = m.closed ? nullptr : m.find(h.sheet);
            const QString gone = m.closed ? QStringLiteral("wurde in LibreOffice geschlossen")
                                          : QStringLiteral("es wurde in LibreOffice gelöscht");
            if (!h.rect && chance(20)) {
                done << "server Name";
                try {
                    TExcelWorksheet w;
                    w.ConnectTo(h.object);
                    const QString name = w.Get_Name();
                    if (!s)
                        fail("Name answered " + name + ", expected an error");
                    else if (name != s->name)
                        fail("Name answered " + name + ", expected " + s->name);
                } catch (const Error &e) {
                    if (s || !QString::fromUtf8(e.what()).contains(gone))
                        fail(QStringLiteral("Name raised ") + e.what());
                }
                continue;
            }
            bool fresh = false;
            if (!h.rect) {
                const int top = pick(12), left = pick(6);
                h.rect = Rect{top, left, top + pick(3), left + pick(3)};
                fresh = true;
            }
            const Rect r = *h.rect;
            enum { number, text, formula, empty, format, clear } what = decltype(what)(pick(6));
            const int n = 1 + pick(999);
            const char *names_of[] = {"number", "text", "formula", "empty", "format", "Clear"};
            done << QStringLiteral("server %1range %2 of sheet %3: %4 %5")
                        .arg(fresh ? "new " : "held ")
                        .arg(r.address())
                        .arg(h.sheet)
                        .arg(names_of[what])
                        .arg(n);
            // What Excel does: raise (with these words), or write.
            QString raises;
            if (!s) {
                raises = gone;
            } else if (s->protect) {
                bool locked = what == format || what == clear;
                for (int y = r.top; y <= r.bottom && !locked; ++y)
                    for (int x = r.left; x <= r.right && !locked; ++x)
                        locked = !s->unlocked.holds(y, x);
                if (locked)
                    raises = QStringLiteral("ist in LibreOffice geschützt");
            }
            try {
                Variant range = h.object;
                if (fresh) {
                    const QString a = r.address();
                    TExcelWorksheet w;
                    w.ConnectTo(h.object);
                    range = w.Range(a.section(':', 0, 0), a.section(':', 1));
                }
                if (what == clear)
                    call(range, CallKind::Method, Member(dispid_clear));
                else if (what == format)
                    put(range, dispid_number_format, "0.00");
                else if (what == formula)
                    put(range, dispid_formula, QStringLiteral("=%1+1").arg(n));
                else
                    put(range, dispid_value2,
                        what == number ? Variant(n) : what == text ? Variant(QStringLiteral("t%1").arg(n)) : Variant());
                if (!raises.isEmpty()) {
                    fail("no error, expected one saying " + raises);
                    continue;
                }
                if (fresh)
                    held.push_back({range, h.sheet, r});
                for (int y = r.top; y <= r.bottom; ++y)
                    for (int x = r.left; x <= r.right; ++x) {
                        auto &cells = s->cells;
                        if (what == number)
                            cells[{y, x}] = {Cell::number, double(n), {}};
                        else if (what == text)
                            cells[{y, x}] = {Cell::text, 0, QStringLiteral("t%1").arg(n)};
                        else if (what == formula)
                            cells[{y, x}] = {Cell::formula, double(n + 1), QStringLiteral("=%1+1").arg(n)};
                        else if (what == empty || what == clear)
                            cells.erase({y, x});
                    }
                undoable.reset();  // the office's undo would take back this write first
            } catch (const Error &e) {
                if (raises.isEmpty() || !QString::fromUtf8(e.what()).contains(raises))
                    fail(QStringLiteral("raised ") + e.what() + (raises.isEmpty() ? "" : ", expected " + raises));
            }
            judge();
        }
        app.Disconnect();
        return held_up;
    });
}

// The program's warnings while it lives, from any thread.
class Warnings {
public:
    Warnings() {
        std::lock_guard lock(mutex());
        seen().clear();
        previous() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &m) {
            {
                std::lock_guard lock(mutex());
                seen() << m;
            }
            previous()(type, context, m);
        });
    }
    ~Warnings() { qInstallMessageHandler(previous()); }
    QStringList lines() const {
        std::lock_guard lock(mutex());
        return seen();
    }

private:
    static std::mutex &mutex() {
        static std::mutex m;
        return m;
    }
    static QStringList &seen() {
        static QStringList s;
        return s;
    }
    static QtMessageHandler &previous() {
        static QtMessageHandler h = nullptr;
        return h;
    }
};

// A range write of several office calls holds no step of the office's undo
// open: given up midway (the office silent past the call limit, the
// connection dropped), the user's next edits are steps of their own that
// Edit > Undo takes back. Regression: the step "Excel: A1:C4 (1)" stayed
// open for good and took in every later edit of the user.
TEST_F(ExcelServerTest, a_range_write_given_up_midway_leaves_no_undo_step_open) {
    add_workbook();
    title = doc.invoke("getTitle").toString();
    put(ws.Range("B2", "B2"), dispid_number_format, "@");
    put(ws.Range("A3", "A3"), dispid_number_format, "0.00");
    const Variant range = ws.Range("A1", "C4");
    OfficeUser &beside = user();
    // The second array of the write waits past the short limit.
    std::atomic<int> arrays{0};
    set_failure_hook([&](const Object &, CallKind, const Member &m) {
        if (m.text().compare("setDataArray", Qt::CaseInsensitive) == 0 && ++arrays == 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    });
    Uno::set_call_timeout(1000);
    EXPECT_THROW(put(range, dispid_value2, "50%"), Error);
    set_failure_hook(nullptr);
    Uno::set_call_timeout(office_env::call_limit_ms);
    EXPECT_GE(arrays.load(), 2);
    beside({{"op", "type"}, {"sheet", "Sheet1"}, {"cell", "Z9"}, {"text", "mein"}});
    EXPECT_EQ(beside({{"op", "undo"}}).toString(), "Input");
    EXPECT_FALSE(beside({{"op", "cells"}, {"sheet", "Sheet1"}, {"area", "Z9"}}).toObject().contains("0,0"));
    EXPECT_FALSE(beside({{"op", "in_undo_context"}}).toBool());
    app.Disconnect();
}

// A failing write takes back its own steps only: an edit the user made
// meanwhile stays. A refused formula writes nothing and has nothing to take
// back. Regressions: the user's edit went into the write's undo step and was
// taken back with it.
TEST_F(ExcelServerTest, a_failing_write_never_takes_back_an_edit_of_the_user) {
    add_workbook();
    title = doc.invoke("getTitle").toString();
    put(ws.Range("B2", "B2"), dispid_number_format, "@");
    put(ws.Range("A3", "A3"), dispid_number_format, "0.00");
    Warnings warnings;
    {
        const failing_calls::Options meanwhile(
            failing_calls::Counted::office, failing_calls::Name(Member(dispid_value2).text(), "Range"),
            [&] { office_docs::cell(doc, "E5").invoke("setFormula", {"mein"}); });
        failing_calls::FailingCalls fail(failing_calls::Fault::of(failing_calls::Name("setDataArray"), 2), meanwhile);
        EXPECT_THROW(put(ws.Range("A1", "C4"), dispid_value2, "50%"), Error);
        ASSERT_GT(fail.record().failed, 0);
    }
    EXPECT_EQ(office_docs::seen(doc, "E5").toStdString(), "Text mein | General");
    EXPECT_THROW(doc.invoke("getUndoManager").invoke("leaveUndoContext"), Error) << "a step of the undo left open";
    const qsizetype after_failure = warnings.lines().size();
    for (const char *formula : {"=1+", "=RC[-1]", "=1+*2"}) {
        EXPECT_THROW(put(ws.Range("A1", "C4"), dispid_formula, formula), Error) << formula;
        EXPECT_THROW(put(ws.Range("A1", "A1"), dispid_formula, formula), Error) << formula;
        EXPECT_THROW(put(ws.Range("A1", "C4"), dispid_value2, formula), Error) << formula;
    }
    EXPECT_EQ(warnings.lines().mid(after_failure), QStringList());
}

// A large range is written in a few office calls: well within a call limit
// that a few calls per cell would pass many times over, the connection kept.
TEST_F(ExcelServerTest, a_large_range_is_written_within_a_short_call_limit) {
    add_workbook();
    Uno::set_call_timeout(15000);
    struct Restore {
        ~Restore() { Uno::set_call_timeout(office_env::call_limit_ms); }
    } restore;
    for (const Variant &value : {Variant(1.5), Variant("Text")}) {
        SCOPED_TRACE(value.toString().toStdString());
        put(ws.Range("A1", "Z2520"), dispid_value2, value);  // 65,520 cells
        ASSERT_TRUE(Uno::connected());
        for (const char *at : {"A1", "Z1", "M1260", "A2520", "Z2520"})
            EXPECT_EQ(office_docs::cell(doc, at).invoke("getString").toString(), value.toString()) << at;
        EXPECT_EQ(office_docs::cell(doc, "A2521").invoke("getType").toInt(), 0);
        EXPECT_EQ(office_docs::cell(doc, "AA1").invoke("getType").toInt(), 0);
    }
}

// An office of its own, killed in the middle: the next call fails within the
// time limit, and the next connection starts a fresh office.
TEST(ExcelServerOffice, office_killed_midway_gives_an_error_and_the_next_connect_works) {
    REQUIRE_TEST_OFFICE();
    QTemporaryDir profile;
    Uno::Options o = office_env::options();
    o.pipe = office_env::unique_pipe("quarvel-test-excel-kill");
    o.profile = profile.path();
    o.startOffice = true;
    Uno::disconnect();
    Uno::set_options(o);
    TExcelApplication app;
    app.Connect();
    TExcelWorkbook wkbk;
    wkbk.ConnectTo(app.Workbooks().invoke("Add", {xlWBATWorksheet}));
    const qint64 first = Uno::office_pid();
    ASSERT_GT(first, 0);
    Uno::set_call_timeout(5000);
    ASSERT_TRUE(Uno::signal_office(SIGKILL));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(wkbk.Worksheets().get("Item", {1}), Error);
    // Within the short limit, not the minute of normal work.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    Uno::set_call_timeout(office_env::call_limit_ms);
    app.Disconnect();
    app.Connect();
    EXPECT_NE(Uno::office_pid(), first);
    wkbk.ConnectTo(app.Workbooks().invoke("Add", {xlWBATWorksheet}));
    EXPECT_EQ(wkbk.Worksheets().get("Count").toInt(), 1);
    Uno::signal_office(SIGKILL);
    Uno::disconnect();
    office_env::use();
}
