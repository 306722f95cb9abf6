#include "app/uquarvel.h"
#include "common/print_qt.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "output/output_fixture.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "output/word_fake.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using output_test::answering_dialogs;
using output_test::Shown;

namespace {

const QString header = QStringLiteral("---------- Word-Button geklickt ----------");
const Shown finished{"Information", "Word-Export beendet"};

// The main window of a fresh program start with an empty output buffer.
class WordTestRun : public ::testing::Test {
protected:
    void SetUp() override {
        Tools::init();
        meldung::init();
        Typendef::init();
        R_puffer::dr_zeile = 0;
        window = std::make_unique<Tanwendung>();
        uquarvel::anwendung = window.get();
        window->show();
    }
    void TearDown() override {
        uquarvel::anwendung = nullptr;
        window.reset();
        R_print::wordmemo = nullptr;
        R_print::WordParagraphFormat.reset();
        R_print::WordFont.reset();
        R_print::WordDoc.reset();
        R_print::WordApp.reset();
        Typendef::prot_export = false;
        R_puffer::dr_zeile = 0;
    }
    std::vector<Shown> click(TteklBitBtn *button) {
        return answering_dialogs([button] { QTest::mouseClick(button, Qt::LeftButton); });
    }
    QStringList memo() const { return window->Memo1->toPlainText().split(QLatin1Char('\n')); }

    std::unique_ptr<Tanwendung> window;
};

TEST_F(WordTestRun, each_run_logs_its_steps_and_adds_its_row_to_the_buffer) {
    word_fake::Word word;
    EXPECT_EQ(click(window->bword), std::vector<Shown>{finished});
    QStringList erwartet = QStringList{header} + output_test::word_test_protokoll(1);
    ASSERT_EQ(memo().size(), 44);
    EXPECT_EQ(memo(), erwartet);
    EXPECT_EQ(word.z->mit(QStringLiteral("Selection.TypeText(\"Test 2018\r\")")).size(), 1);
    EXPECT_EQ(Typendef::ohne_briefkopf_schrift, "Courier New");

    word.z->calls.clear();
    EXPECT_EQ(click(window->bword), std::vector<Shown>{finished});
    erwartet += QStringList{header} + output_test::word_test_protokoll(2);
    ASSERT_EQ(memo().size(), 44 + 45);
    EXPECT_EQ(memo(), erwartet);
    EXPECT_EQ(word.z->mit(QStringLiteral("Selection.TypeText(\"Test 2018\r\")")).size(), 2);
    EXPECT_EQ(R_puffer::dr_zeile, 2);
}

TEST_F(WordTestRun, a_failed_connection_still_ends_with_the_closing_message) {
    word_fake::Word word;
    word.z->verbindung_verweigert = true;
    const auto shown = click(window->bword);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Fehler");
    EXPECT_TRUE(shown[0].text.startsWith("Es konnte keine Verbindung zu Microsoft Word hergestellt werden!"));
    EXPECT_EQ(shown[1], finished);
}

// Regression: the runs wait with the message loop running; a click then must
// not start a run inside the run (it would type into its own new document
// while the outer one goes on in the wrong one).
TEST_F(WordTestRun, no_run_starts_while_a_run_is_under_way) {
    word_fake::Word word;
    int geklickt = 0;
    QTimer t;
    t.setInterval(300);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget())
            return;
        ++geklickt;
        window->bword->click();
        window->bexcel->click();
    });
    t.start();
    EXPECT_EQ(click(window->bword), std::vector<Shown>{finished});
    t.stop();
    EXPECT_GT(geklickt, 3);
    EXPECT_EQ(memo().count(header), 1);
    EXPECT_EQ(memo().filter(QStringLiteral("Excel")).size(), 0);
    EXPECT_EQ(word.z->mit(QStringLiteral("Documents.Add")).size(), 1);
}

}  // namespace
