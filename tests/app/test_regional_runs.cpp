#include "app/uquarvel.h"
#include "common/message_dialogs.h"
#include "common/office_docs.h"
#include "common/office_env.h"
#include "common/regional_env.h"
#include "foundation/datum_f.h"
#include "foundation/meldung.h"
#include "foundation/string_f.h"
#include "foundation/tekledit.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "output/output_fixture.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "output/word_docs.h"
#include "sheet/com_calc.h"
#include "sheet/excel_fixture.h"
#include "sheet/sheet_fixture.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using Automation::Variant;
using message_dialogs::answering_dialogs;
using message_dialogs::Shown;

namespace {

// What the user sees of the two runs and of the German formatting routines.
struct Outcome {
    std::vector<Shown> messages;
    QStringList memo;
    QStringList sheet;     // name, then C3 and C4 as shown
    QStringList document;  // the paragraphs of the Word-Test document
    QStringList formatted;
};

// A fresh program start in `setting` with an office of its own started
// there; "Excel-Test", then "Word-Test" clicked as a user clicks them.
Outcome runs_in(const QString &setting) {
    Outcome o;
    regional_env::Setting s(setting);
    s.ready();
    if (::testing::Test::HasFatalFailure())
        return o;
    Tools::init();
    meldung::init();
    Typendef::init();
    com_calc::init();
    R_puffer::dr_zeile = 0;
    sheet_test::RegistryFile registry(QStringLiteral("; the office's own keys only\n"));
    {
        Tanwendung window;
        uquarvel::anwendung = &window;
        window.show();
        for (auto *button : {window.bexcel, window.bword}) {
            const auto shown = answering_dialogs([button] { QTest::mouseClick(button, Qt::LeftButton); });
            o.messages.insert(o.messages.end(), shown.begin(), shown.end());
        }
        o.memo = window.Memo1->toPlainText().split(QLatin1Char('\n'));
        uquarvel::anwendung = nullptr;
    }
    const auto sheets = office_docs::spreadsheets();
    if (sheets.size() == 1) {
        const Variant doc = sheets.front();
        o.sheet << doc.invoke("getSheets").invoke("getByIndex", {0}).invoke("getName").toString();
        for (const char *cell : {"C3", "C4"})
            o.sheet << office_docs::cell(doc, cell).invoke("getString").toString();
    }
    const auto texts = word_docs::text_documents();
    if (texts.size() == 1)
        o.document = word_docs::texte(texts.front());
    long double betrag = 1234567.891L;
    String_f::runde(betrag, 2);
    o.formatted << String_f::tausender(1234567) << String_f::komma_2(-1234.5L, 12)
                << String_f::komma_2(betrag, 0) << String_f::mk_beschrift(98765.4321L, 2, QStringLiteral(" €"))
                << Datum_f::date_to_string(Datum_f::als_datum(24, 12, 2018))
                << Datum_f::date_to_string(Datum_f::string_to_date(QStringLiteral("1.2.2003")));

    sheet_test::release_excel_wrappers();
    excel_2007_com::excelmemo = nullptr;
    R_print::wordmemo = nullptr;
    output_test::release_word_wrappers();
    Typendef::prot_export = false;
    R_puffer::dr_zeile = 0;
    return o;
}

void expect_same(const Outcome &a, const Outcome &german) {
    EXPECT_EQ(a.messages, german.messages);
    EXPECT_EQ(a.memo, german.memo);
    EXPECT_EQ(a.sheet, german.sheet);
    EXPECT_EQ(a.document, german.document);
    EXPECT_EQ(a.formatted, german.formatted);
}

}  // namespace

// The regional setting changes the spreadsheet's number formats only: the
// program's own texts, numbers and dates, its step log and the documents of
// the two runs are German and the same as in de_DE.
TEST(RegionalRuns, step_log_cells_document_and_formatting_stay_german_in_every_setting) {
    REQUIRE_TEST_OFFICE();
    const Outcome german = runs_in(QStringLiteral("de_DE"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(german.messages.size(), 2u);
    EXPECT_EQ(german.messages[0].text, "Excel-Export beendet");
    EXPECT_EQ(german.messages[1].text, "Word-Export beendet");
    EXPECT_EQ(german.memo.first(), "---------- Excel-Button geklickt ----------");
    EXPECT_EQ(german.memo.size(), 33 + 44);  // both runs, every step
    EXPECT_EQ(german.sheet, (QStringList{"Test", "Test", "2018"}));
    EXPECT_EQ(german.document.value(0), "Test 2018");
    EXPECT_EQ(german.formatted.value(0), "1.234.567");
    EXPECT_EQ(german.formatted.value(4), "24.12.2018");
    for (const char *setting : {"fr_FR", "de_CH"}) {
        SCOPED_TRACE(setting);
        const Outcome other = runs_in(QString::fromLatin1(setting));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        expect_same(other, german);
    }
}
