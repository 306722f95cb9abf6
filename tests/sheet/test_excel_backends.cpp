#include "excel_fixture.h"
#include "sheet_fixture.h"

#include "common/office_docs.h"
#include "common/office_env.h"
#include "platform/automation/automation.h"
#include "platform/excel/excel_server.h"
#include "sheet/com_calc.h"

#include <QGuiApplication>
#include <QScreen>

using namespace com_calc;
using Automation::Variant;
using sheet_test::answering_dialogs;
using sheet_test::RegistryFile;
using sheet_test::Shown;
using sheet_test::StepLog;

namespace {

QString curver(const QString &value) {
    return QStringLiteral("[HKEY_CLASSES_ROOT\\Excel.Application\\CurVer]\n@=%1\n").arg(value);
}

// Calls of the Excel server's objects, as "Object.Member" or "Object.#dispid".
struct CallRecorder {
    CallRecorder() {
        Automation::set_failure_hook([this](const Automation::Object &o, Automation::CallKind,
                                            const Automation::Member &m) {
            calls << o.typeName() + (m.dispid >= 0 ? QStringLiteral(".#%1").arg(m.dispid)
                                                   : QLatin1Char('.') + m.name);
        });
    }
    ~CallRecorder() { Automation::set_failure_hook(nullptr); }
    QStringList calls;
};

// Makes one Excel member fail as the office refusing it would.
struct Refuse {
    Refuse(const QString &object, const Automation::Member &member) {
        Automation::set_failure_hook([object, member](const Automation::Object &o, Automation::CallKind,
                                                      const Automation::Member &m) {
            if (o.typeName() == object && m.dispid == member.dispid &&
                m.name.compare(member.name, Qt::CaseInsensitive) == 0)
                throw Automation::Error(m.text(), object, QStringLiteral("verweigert"));
        });
    }
    ~Refuse() { Automation::set_failure_hook(nullptr); }
};

// One of the two Excel versions, on the English test office without other
// spreadsheets, the step log on.
class ExcelBackendTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        meldung::init();
        Typendef::init();
        com_calc::init();
        office_env::use();
        office_docs::close_spreadsheets();
        registry = std::make_unique<RegistryFile>(curver(QStringLiteral("Excel.Application.%1").arg(GetParam())));
        log = std::make_unique<StepLog>(true);
    }
    void TearDown() override {
        Automation::set_failure_hook(nullptr);
        sheet_test::release_excel_wrappers();
        log.reset();
        registry.reset();
        if (office_env::available())
            office_docs::close_spreadsheets();
    }
    bool excel_2007() const { return GetParam() >= 12; }
    // Connects with a new workbook, answering the messages.
    bool connect(std::vector<Shown> *shown = nullptr, bool warn = false) {
        bool ok = false;
        auto s = answering_dialogs([&] { ok = init_calc(false, warn, true, true); });
        if (shown)
            *shown = s;
        return ok;
    }
    Variant the_document() {
        const auto docs = office_docs::spreadsheets();
        EXPECT_EQ(docs.size(), 1u);
        return docs.empty() ? Variant() : docs.front();
    }
    std::unique_ptr<RegistryFile> registry;
    std::unique_ptr<StepLog> log;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Excel, ExcelBackendTest, ::testing::Values(11, 16),
                         [](const auto &info) { return info.param >= 12 ? "excel_2007" : "excel_2000"; });

TEST_P(ExcelBackendTest, texts_keep_their_apostrophes_and_get_the_text_format) {
    ASSERT_TRUE(connect());
    const Variant doc = the_document();
    const struct {
        const char *cell, *text, *stored;
    } rows[] = {{"A1", "'abc", "'abc"}, {"A2", "''abc", "''abc"}, {"A3", "'", ""},
                {"A4", "2018", "2018"}, {"A5", "=1+1", "=1+1"},   {"A6", "Test", "Test"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.cell);
        EXPECT_TRUE(set_cell_text(r.cell, r.text, main_sheet));
        const Variant cell = office_docs::cell(doc, r.cell);
        EXPECT_EQ(cell.invoke("getString").toString(), r.stored);
        EXPECT_EQ(office_docs::format_of(doc, cell), "@");
    }
}

TEST_P(ExcelBackendTest, numbers_and_formulas_with_the_neutral_separator) {
    ASSERT_TRUE(connect());
    const Variant doc = the_document();
    CallRecorder recorder;
    EXPECT_TRUE(set_cell_number("B2", 2.44, main_sheet));
    EXPECT_TRUE(set_cell_formula("B3", "=round(B2°°1)", main_sheet));
    EXPECT_TRUE(set_cell_formula("B4", "=if(B2>1°°\"a,b\"°°0)", main_sheet));
    EXPECT_DOUBLE_EQ(office_docs::cell(doc, "B3").invoke("getValue").toDouble(), 2.4);
    EXPECT_EQ(office_docs::cell(doc, "B3").get("FormulaLocal").toString(), "=ROUND(B2,1)");
    EXPECT_EQ(office_docs::cell(doc, "B4").invoke("getString").toString(), "a,b");
    // Excel 2000 writes numbers through Value, Excel 2007 through Value2.
    const QString number_write = excel_2007() ? "Range.#1388" : "Range.#6";
    EXPECT_TRUE(recorder.calls.contains(number_write)) << recorder.calls.join(' ').toStdString();
    EXPECT_EQ(recorder.calls.count("Range.#261"), 2);
}

TEST_P(ExcelBackendTest, sheet_name_and_the_discovered_names) {
    ASSERT_TRUE(connect());
    EXPECT_TRUE(set_sheet_name("Test", main_sheet));
    EXPECT_EQ(the_document().invoke("getSheets").invoke("getByIndex", {0}).invoke("getName").toString(), "Test");
    EXPECT_EQ(lcid, 0x409);
    EXPECT_EQ(red, "red");
    EXPECT_EQ(format_date_local, "MTJ/");
    const QStringList names = {fkt_sum,     fkt_round, fkt_if,      fkt_subtotal, fkt_sumproduct, fkt_vlookup,
                               fkt_and,     fkt_date,  fkt_isblank, fkt_today,    fkt_iserror,    fkt_find};
    EXPECT_EQ(names, (QStringList{"SUM", "ROUND", "IF", "SUBTOTAL", "SUMPRODUCT", "VLOOKUP", "AND", "DATE",
                                  "ISBLANK", "TODAY", "ISERROR", "FIND"}));
    EXPECT_EQ(fkt_separator, ",");
    EXPECT_TRUE(funktionen_uebersetzt);
}

TEST_P(ExcelBackendTest, second_sheet_text_formats_the_main_sheet_cell) {
    ASSERT_TRUE(connect());
    const Variant doc = the_document();
    // No operation connects the second worksheet: the 2000 unit swallows the
    // failed write, the 2007 unit passes it on.
    if (excel_2007()) {
        EXPECT_THROW(set_cell_text("D5", "x", second_sheet), std::exception);
    } else {
        EXPECT_TRUE(set_cell_text("D5", "x", second_sheet));
    }
    EXPECT_EQ(office_docs::format_of(doc, office_docs::cell(doc, "D5")), "@");
    EXPECT_EQ(office_docs::cell(doc, "D5").invoke("getType").toInt(), 0);
    EXPECT_THROW(set_cell_number("D6", 1.0, second_sheet), std::exception);
    EXPECT_THROW(set_sheet_name("Zwei", third_sheet), std::exception);
}

TEST_P(ExcelBackendTest, small_window_at_the_top_left_in_screen_pixels) {
    ASSERT_TRUE(connect());
    const Variant rect = the_document()
                             .invoke("getCurrentController")
                             .invoke("getFrame")
                             .invoke("getContainerWindow")
                             .invoke("getPosSize");
    EXPECT_EQ(rect.get("X").toInt(), 0);
    EXPECT_EQ(rect.get("Y").toInt(), 0);
    EXPECT_EQ(rect.get("Width").toInt(), standard_excel_width);
    EXPECT_EQ(rect.get("Height").toInt(), standard_excel_height);
}

TEST_P(ExcelBackendTest, open_workbook_with_the_warning_refuses_and_keeps_it) {
    Variant mine = office_docs::desktop().invoke(
        "loadComponentFromURL", {"private:factory/scalc", "_blank", 0, Variant::array()});
    std::vector<Shown> shown;
    EXPECT_FALSE(connect(&shown, true));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (Shown{"Warnung", warnmeldung_wenn_bereits_offen}));
    EXPECT_EQ(office_docs::spreadsheets().size(), 1u);
    // Without the warning the new workbook joins the open one.
    EXPECT_TRUE(connect());
    EXPECT_EQ(office_docs::spreadsheets().size(), 2u);
}

TEST_P(ExcelBackendTest, failing_standard_font) {
    Refuse refuse("Application", Automation::Member("StandardFont"));
    std::vector<Shown> shown;
    const bool ok = connect(&shown);
    if (excel_2007()) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(excel_standardfont_name, "Calibri");
        EXPECT_EQ(excel_standardfont_size, 10);
        EXPECT_FALSE(log->lines().contains("Standardfont ermittelt."));
        EXPECT_TRUE(log->lines().contains("Standardfont Size ermittelt."));
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(shown, (std::vector<Shown>{Shown{"Fehler", msg_standardfont_error}}));
    }
}

TEST_P(ExcelBackendTest, failing_window_step_warns_and_connects) {
    Refuse refuse("Application", Automation::Member("Left"));
    std::vector<Shown> shown;
    EXPECT_TRUE(connect(&shown));
    EXPECT_EQ(shown, (std::vector<Shown>{Shown{"Warnung", msg_no_resize}}));
    EXPECT_FALSE(log->lines().contains("ExcelApp_2007.left[lcid]:=0 ausgeführt."));
    EXPECT_TRUE(set_cell_number("C4", 2018.0, main_sheet));
}

TEST_P(ExcelBackendTest, failing_discovery_ends_the_connection_and_is_tried_again) {
    {
        Refuse refuse("Range", Automation::Member(ExcelServer::dispid_formula_local));
        std::vector<Shown> shown;
        EXPECT_FALSE(connect(&shown));
        EXPECT_EQ(shown, (std::vector<Shown>{Shown{"Fehler", msg_no_excel_worksheet}}));
        EXPECT_FALSE(funktionen_uebersetzt);
        if (excel_2007()) {
            EXPECT_TRUE(log->lines().last().startsWith("Fehler aufgetreten: ")) << log->lines().last().toStdString();
            EXPECT_TRUE(log->lines().contains("ExcelApp_2007.ScreenUpdating[lcid] := false ausgeführt."));
        } else {
            EXPECT_EQ(log->lines().size(), 3);  // the registry's lines only
        }
        // Redrawing stays off until the disconnect switches it on.
        const Variant doc = the_document();
        EXPECT_TRUE(doc.invoke("hasControllersLocked").toBool());
        EXPECT_TRUE(disconnect_calc());
        EXPECT_FALSE(doc.invoke("hasControllersLocked").toBool());
    }
    office_docs::close_spreadsheets();
    EXPECT_TRUE(connect());
    EXPECT_TRUE(funktionen_uebersetzt);
    EXPECT_EQ(fkt_sum, "SUM");
    EXPECT_EQ(office_docs::cell(the_document(), "A1").invoke("getType").toInt(), 0);
}

// A run that failed with redrawing off leaves its workbook open; the next
// run's connection replaces the old one and so unlocks it.
TEST_P(ExcelBackendTest, next_connection_after_a_failed_one_unlocks_the_workbook) {
    {
        Refuse refuse("Range", Automation::Member(ExcelServer::dispid_formula_local));
        EXPECT_FALSE(connect());
    }
    const Variant first = the_document();
    ASSERT_TRUE(first.invoke("hasControllersLocked").toBool());
    EXPECT_TRUE(connect());
    EXPECT_FALSE(first.invoke("hasControllersLocked").toBool());
    EXPECT_FALSE(first.invoke("isActionLocked").toBool());
}

TEST_P(ExcelBackendTest, disconnect_leaves_the_workbook_open) {
    ASSERT_TRUE(connect());
    EXPECT_TRUE(set_cell_number("C4", 2018.0, main_sheet));
    EXPECT_TRUE(disconnect_calc());
    EXPECT_EQ(office_docs::spreadsheets().size(), 1u);
    if (excel_2007()) {
        // The 2007 unit frees its application, workbook and worksheet wrappers.
        EXPECT_EQ(excel_2007_com::ExcelApp_2007, nullptr);
        EXPECT_EQ(excel_2007_com::ws_2007, nullptr);
        EXPECT_THROW(set_cell_number("C5", 1.0, main_sheet), std::exception);
    } else {
        EXPECT_NE(excel_2000_com::ExcelApp_2000, nullptr);
        EXPECT_FALSE(excel_2000_com::ExcelApp_2000->connected());
        EXPECT_TRUE(excel_2000_com::ws_2000->connected());
    }
}

TEST_P(ExcelBackendTest, step_log_of_a_second_connection) {
    ASSERT_TRUE(connect());
    EXPECT_TRUE(disconnect_calc());
    const int first = log->lines().size();
    office_docs::close_spreadsheets();
    ASSERT_TRUE(connect());
    const QStringList second = log->lines().mid(first);
    if (excel_2007()) {
        EXPECT_EQ(second.size(), 3 + 22);
        EXPECT_FALSE(second.contains("uebersetze_funktionen_excel_2007 ausgeführt."));
        EXPECT_EQ(second.last(), "ExcelApp_2007.ScreenUpdating[lcid] := true ausgeführt.");
    } else {
        EXPECT_EQ(second.size(), 3);
    }
}
