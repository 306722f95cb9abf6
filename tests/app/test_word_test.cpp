/*
 * Tests the "Word-Test" button of the main window, first against a fake Word and then against a
 * test office. WordTestRun builds a fresh window over reset global state, presses the button and
 * returns the dialogs the press showed, so each test compares the memo log, the output buffer row
 * counter and the office calls a run made. WordTestOffice runs the same presses against the test
 * office, closing its text documents before and after each test. It checks the documents both
 * through the office API and by storing them as .docx and reading them back with python-docx.
 */
#include "app/uquarvel.h"
#include "common/office_env.h"
#include "common/print_qt.h"
#include "common/systemtexte.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "output/output_fixture.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "output/word_docs.h"
#include "output/word_fake.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using Automation::Variant;
using output_test::answering_dialogs;
using output_test::Shown;

namespace {

// Header line of a run's log; the re-entry test counts it in the memo to prove only one run took
// place.
const QString header = systemtexte::word_test().value(0);
// Closing message every press must end with, also after a failure.
const Shown finished{"Information", systemtexte::meldung(QStringLiteral("Word-Export"))};

// The main window of a fresh program start with an empty output buffer.
class WordTestRun : public ::testing::Test {
protected:
    // Global state is reset before the window exists, so the window starts from an empty buffer
    // with row counter 0.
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
        // The global pointer is cleared before the window is destroyed, so it never refers to a
        // deleted window.
        uquarvel::anwendung = nullptr;
        window.reset();
        R_print::wordmemo = nullptr;
        output_test::release_word_wrappers();
        Typendef::prot_export = false;
        R_puffer::dr_zeile = 0;
    }
    // Returns the dialogs shown during the click, in order; tests compare the whole list, so an
    // extra or missing message fails.
    std::vector<Shown> click(TteklBitBtn *button) {
        return answering_dialogs([button] { QTest::mouseClick(button, Qt::LeftButton); });
    }
    // One list entry per memo line; the first run writes 44 lines and the second adds 45.
    QStringList memo() const { return window->Memo1->toPlainText().split(QLatin1Char('\n')); }

    std::unique_ptr<Tanwendung> window;
};

TEST_F(WordTestRun, each_run_logs_its_steps_and_adds_its_row_to_the_buffer) {
    word_fake::Word word;
    EXPECT_EQ(click(window->bword), std::vector<Shown>{finished});
    QStringList erwartet = systemtexte::word_test(1);
    ASSERT_EQ(memo().size(), 44);
    EXPECT_EQ(memo(), erwartet);
    EXPECT_EQ(word.z->mit(QStringLiteral("Selection.TypeText(\"Test 2018\r\")")).size(), 1);
    EXPECT_EQ(Typendef::ohne_briefkopf_schrift, "Courier New");

    // After clearing, the recorded calls are only the second run's, so a count of 2 means that run
    // typed the line twice, once for each buffer row.
    word.z->calls.clear();
    EXPECT_EQ(click(window->bword), std::vector<Shown>{finished});
    erwartet += systemtexte::word_test(2);
    ASSERT_EQ(memo().size(), 44 + 45);
    EXPECT_EQ(memo(), erwartet);
    EXPECT_EQ(word.z->mit(QStringLiteral("Selection.TypeText(\"Test 2018\r\")")).size(), 2);
    // One row per run: two presses leave the counter at 2.
    EXPECT_EQ(R_puffer::dr_zeile, 2);
}

TEST_F(WordTestRun, a_failed_connection_still_ends_with_the_closing_message) {
    word_fake::Word word;
    // The fake refuses the connection, so the press shows an error and then still the closing
    // message.
    word.z->verbindung_verweigert = true;
    const auto shown = click(window->bword);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Fehler");
    // Only the text before the %1 placeholder is compared, since the part filled in after it
    // varies.
    EXPECT_TRUE(shown[0].text.startsWith(
        systemtexte::meldung(QStringLiteral("Es konnte keine Verbindung zu Microsoft Word hergestellt werden!\r\rInterner"))
            .section(QStringLiteral("%1"), 0, 0)))
        << shown[0].text.toStdString();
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
    // Every 300 ms while a run waits, both buttons are clicked; ticks with a modal dialog open are
    // skipped and not counted.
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
    // More than three clicks show the timer fired repeatedly during the run.
    EXPECT_GT(geklickt, 3);
    // One header, no Excel line and one added document prove none of the clicks started a nested
    // run.
    EXPECT_EQ(memo().count(header), 1);
    EXPECT_EQ(memo().filter(QStringLiteral("Excel")).size(), 0);
    EXPECT_EQ(word.z->mit(QStringLiteral("Documents.Add")).size(), 1);
}

// An office that starts but never answers: the road's version query and its
// connect each waited the whole start limit for it, and the window showed
// nothing for twice that time. Within one press it is waited for once.
TEST_F(WordTestRun, an_office_that_never_answers_is_waited_for_once_per_press) {
    REQUIRE_TEST_OFFICE();
    QTemporaryDir dir;
    const QString starts = dir.filePath(QStringLiteral("starts"));
    // The returned program records each start as a "start" line in the file `starts`.
    const QString fake = office_env::silent_start_program(dir.path(), 120, starts);
    ASSERT_FALSE(fake.isEmpty());
    Uno::Options o = office_env::options();
    o.soffice = fake;
    o.pipe = office_env::unique_pipe(QStringLiteral("quarvel-test-asleep"));
    o.startOffice = true;
    // With a 10000 ms limit, a single wait puts the first message between 10000 and 20000 ms after
    // the press.
    o.startTimeoutMs = 10000;
    Uno::disconnect();
    Uno::set_options(o);

    QElapsedTimer press;
    qint64 first_message_ms = -1;
    QTimer look;
    look.setInterval(10);
    // Polls every 10 ms and records the elapsed time when the first modal dialog appears.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (first_message_ms < 0 && QApplication::activeModalWidget())
            first_message_ms = press.elapsed();
    });
    look.start();
    press.start();
    const auto shown = click(window->bword);
    look.stop();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Fehler");
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("LibreOffice antwortet nicht innerhalb von 10 s")))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[1], finished);
    QFile started(starts);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll(), "start\n");
    // One wait of the start limit, not two.
    EXPECT_GE(first_message_ms, o.startTimeoutMs);
    EXPECT_LT(first_message_ms, 2 * o.startTimeoutMs);

    // The program waits for the user; a new press tries again.
    QEventLoop idle;
    // Lets pending events run for 50 ms before the second press.
    QTimer::singleShot(50, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_EQ(click(window->bword).size(), 2u);
    started.seek(0);
    // A second "start" line shows the new press started the program again instead of reusing the
    // failed state.
    EXPECT_EQ(started.readAll(), "start\nstart\n");
    // Restores the test office settings for later tests.
    office_env::use();
}

}  // namespace

namespace {

// "Word-Test" as a user runs it, on the real server and a test office without
// text documents.
class WordTestOffice : public WordTestRun {
protected:
    // Text documents are closed before the window is made, so the document count starts at zero.
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        office_env::use();
        word_docs::close_text_documents();
        WordTestRun::SetUp();
    }
    void TearDown() override {
        WordTestRun::TearDown();
        // Cleanup runs only when the office is still reachable.
        if (office_env::available()) {
            office_env::use();
            word_docs::close_text_documents();
        }
    }
};

// Prints one line with the section count, orientation, page size and margins in twips, then one
// line per paragraph: its text followed by text/font/size for each run.
const QString docx_lesen = QStringLiteral(R"PY(
import sys, docx
d = docx.Document(sys.argv[1])
s = d.sections[0]
print(len(d.sections), int(s.orientation), s.page_width.twips, s.page_height.twips,
      s.top_margin.twips, s.left_margin.twips, s.right_margin.twips, s.bottom_margin.twips)
for p in d.paragraphs:
    print('|'.join([p.text] + ['%s/%s/%s' % (r.text, r.font.name, r.font.size.pt if r.font.size else None)
                               for r in p.runs]))
)PY");

// Expects `zeilen` lines of "Test 2018" and then an empty paragraph; for zeilen = 2 the texts are
// "Test 2018", "Test 2018", "".
void erwarte_word_test_dokument(const Variant &doc, int zeilen) {
    QStringList texte(zeilen, QStringLiteral("Test 2018"));
    texte << QString();
    EXPECT_EQ(word_docs::texte(doc), texte);
    for (const auto &a : word_docs::absaetze(doc))
        for (const auto &l : a.laeufe) {
            EXPECT_EQ(l.schrift, "Courier New");
            EXPECT_DOUBLE_EQ(l.hoehe, 10.0);
        }
    // Each paragraph, the empty last one included, must have zero top and bottom margin and the
    // given line spacing.
    const auto paras = doc.invoke("getText").invoke("createEnumeration");
    while (paras.invoke("hasMoreElements").toBool()) {
        const auto p = paras.invoke("nextElement");
        EXPECT_EQ(p.get("ParaTopMargin").toInt(), 0);
        EXPECT_EQ(p.get("ParaBottomMargin").toInt(), 0);
        const auto ls = p.get("ParaLineSpacing");
        EXPECT_EQ(ls.get("Mode").toInt(), 0);
        EXPECT_EQ(ls.get("Height").toInt(), 100);
    }
    EXPECT_FALSE(doc.invoke("hasControllersLocked").toBool());
    EXPECT_EQ(doc.invoke("getDocumentProperties").get("Title").toString(), "");
    const Variant text = doc.invoke("getText");
    const Variant cursor = doc.invoke("getCurrentController").invoke("getViewCursor");
    // compareRegionStarts returns 0 when both positions are equal, so the view cursor must stand
    // at the start of the text.
    EXPECT_EQ(text.invoke("compareRegionStarts", {cursor, text.invoke("getStart")}).toInt(), 0);

    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("word-test.docx"));
    word_docs::store_docx(doc, datei);
    // First line of the script's output: one section with the expected orientation, page size and
    // margins.
    QStringList erwartet = {QStringLiteral("1 0 11906 16838 1247 1247 340 567")};
    for (int i = 0; i < zeilen; ++i)
        erwartet << QStringLiteral("Test 2018|Test 2018/Courier New/10.0");
    const QStringList gelesen = word_docs::python(docx_lesen, datei).split(QLatin1Char('\n'));
    // The last, empty paragraph has no run.
    EXPECT_EQ(gelesen.mid(0, zeilen + 1), erwartet);
}

TEST_F(WordTestOffice, first_run_makes_one_open_document_and_a_second_run_one_with_two_lines) {
    EXPECT_EQ(click(window->bword), std::vector<Shown>{finished});
    EXPECT_EQ(memo(), systemtexte::word_test(1));
    auto docs = word_docs::text_documents();
    ASSERT_EQ(docs.size(), 1u);
    {
        SCOPED_TRACE("first run");
        erwarte_word_test_dokument(docs.front(), 1);
    }

    EXPECT_EQ(click(window->bword), std::vector<Shown>{finished});
    EXPECT_EQ(memo().size(), 44 + 45);
    EXPECT_EQ(memo().mid(44), systemtexte::word_test(2));
    docs = word_docs::text_documents();
    ASSERT_EQ(docs.size(), 2u);
    for (const auto &d : docs)
        if (word_docs::texte(d).size() == 3) {
            SCOPED_TRACE("second run");
            erwarte_word_test_dokument(d, 2);
        }
}

}  // namespace
