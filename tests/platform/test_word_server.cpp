#include "common/failing_calls.h"
#include "common/office_docs.h"
#include "common/poppler.h"
#include "common/office_env.h"
#include "common/print_qt.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "platform/word/word_fields.h"
#include "platform/word/word_server.h"
#include "platform/word/word_wrappers.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>

using namespace Automation;
using namespace WordServer;

namespace {

using office_docs::desktop;

Variant property(const QString &name, const Variant &value) {
    auto p = Uno::create_struct("com.sun.star.beans.PropertyValue");
    p.put("Name", name);
    p.put("Value", value);
    return p;
}

using office_docs::close_text_documents;
using office_docs::text_documents;

bool locked(const Variant &doc) { return doc.invoke("hasControllersLocked").toBool(); }

// The paragraphs of a text, each with the page style it starts (empty: none).
struct Paragraph {
    QString text;
    QString page_style;
};

std::vector<Paragraph> paragraphs(const Variant &text) {
    std::vector<Paragraph> result;
    const auto e = text.invoke("createEnumeration");
    while (e.invoke("hasMoreElements").toBool()) {
        const auto p = e.invoke("nextElement");
        if (p.invoke("supportsService", {"com.sun.star.text.Paragraph"}).toBool())
            result.push_back({p.invoke("getString").toString(), p.get("PageDescName").toString()});
    }
    return result;
}

QStringList texts(const Variant &doc) {
    QStringList t;
    for (const auto &p : paragraphs(doc.invoke("getText")))
        t << p.text;
    return t;
}

Variant page_style(const Variant &doc, const QString &name) {
    return doc.invoke("getStyleFamilies").invoke("getByName", {"PageStyles"}).invoke("getByName", {name});
}

using failing_calls::FailingCalls;
using failing_calls::Fault;

// A PNG of the given size at 96 pixels per inch.
QString write_png(const QString &folder, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const QString file = folder + QStringLiteral("/bild %1x%2.png").arg(width).arg(height);
    EXPECT_TRUE(image.save(file));
    return file;
}

using office_docs::picture_to_clipboard;

// Runs a python-docx script on a stored document; its output lines.
QStringList read_docx(const QString &file, const QString &script) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import sys, docx\nd = docx.Document(sys.argv[1])\n") + script, file});
    if (!py.waitForFinished(60000)) {
        py.kill();
        py.waitForFinished(5000);
        ADD_FAILURE() << "python-docx did not finish";
        return {};
    }
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed().split('\n');
}

void store_docx(const Variant &doc, const QString &file) {
    doc.invoke("storeToURL", {QUrl::fromLocalFile(file).toString(),
                              Variant::array({property("FilterName", "MS Word 2007 XML")})});
}

int hmm(double points) { return int(std::lround(points * 2540.0 / 72.0)); }

// One Word connection to the test office, which holds no other text document.
class WordServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        office_env::use();
        close_text_documents();
        app.Connect();
    }
    void TearDown() override {
        set_failure_hook(nullptr);
        font.Disconnect();
        paragraph.Disconnect();
        wdoc.Disconnect();
        app.Disconnect();
        if (office_env::available())
            close_text_documents();
    }
    // A new document as the Word road makes it; `doc` is it read through UNO.
    void add_document() {
        app.Documents().invoke("Add", {Variant(), Variant(), Variant(), true});
        wdoc.ConnectTo(app.ActiveDocument());
        font.ConnectTo(selection().get("Font"));
        paragraph.ConnectTo(selection().get("ParagraphFormat"));
        const auto docs = text_documents();
        ASSERT_EQ(docs.size(), 1u);
        doc = docs.front();
    }
    Variant selection() const { return app.Selection(); }
    int start() const { return selection().get("Start").toInt(); }
    int content_end() const { return wdoc.Content().get("End").toInt(); }
    void type(const QString &text) const { selection().invoke("TypeText", {text}); }
    float cm(float centimeters) const { return app.CentimetersToPoints(centimeters); }
    // The title routine of the Word road: a field whose code gets the title.
    void set_title(const QString &field, const QString &quoted) const {
        const auto sel = selection();
        sel.get("Fields").invoke("Add", {sel.get("Range"), wdFieldEmpty, field, true});
        app.ActiveWindow().get("View").put("ShowFieldCodes", true);
        sel.invoke("HomeKey", {wdLine});
        sel.invoke("MoveRight", {wdCharacter, 8});
        type(quoted);
        app.ActiveWindow().get("View").put("ShowFieldCodes", false);
        sel.get("Fields").invoke("Update");
        sel.invoke("HomeKey", {wdLine});
        sel.invoke("Delete", {wdCharacter, 100});
    }
    // The first page of the Word road's plain page.
    void plain_page() const {
        const auto ps = wdoc.PageSetup();
        ps.put("Orientation", wdOrientPortrait);
        ps.put("TopMargin", double(cm(2.2f)));
        ps.put("LeftMargin", double(cm(2.2f)));
        ps.put("RightMargin", double(cm(0.6f)));
        ps.put("BottomMargin", double(cm(1.0f)));
        font.Set_Name("Courier New");
        font.Set_Size(10);
        paragraph.Set_SpaceBeforeAuto(0);
        paragraph.Set_SpaceAfterAuto(0);
        paragraph.Set_SpaceBefore(0);
        paragraph.Set_SpaceAfter(0);
        paragraph.Set_LineSpacingRule(wdLineSpaceSingle);
    }
    // A later page of the Word road: a section break, then the new section's set-up.
    Variant next_section() const {
        const auto sel = selection();
        sel.invoke("InsertBreak", {wdSectionBreakNextPage});
        sel.put("Start", start() + 1);
        return wdoc.Range(start(), content_end()).get("PageSetup");
    }

    TWordApplication app;
    TWordDocument wdoc;
    TWordFont font;
    TWordParagraphFormat paragraph;
    Variant doc;
};

}  // namespace

TEST(WordWrappers, creating_starts_nothing_and_attached_wrappers_raise_unattached) {
    TWordApplication app;
    TWordDocument wdoc;
    TWordFont font;
    TWordParagraphFormat format;
    EXPECT_FALSE(app.connected());
    EXPECT_THROW(wdoc.PageSetup(), Error);
    EXPECT_THROW(format.Set_SpaceAfter(0), Error);
    try {
        font.Set_Bold(1);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.object, "TWordFont");
        EXPECT_EQ(e.message, "nicht verbunden");
    }
    EXPECT_THROW(wdoc.ConnectTo(Variant()), Error);
}

TEST(WordWrappers, use_before_connect_reaches_the_office_and_disconnect_closes_nothing) {
    REQUIRE_TEST_OFFICE();
    office_env::use();
    close_text_documents();
    TWordApplication app;
    EXPECT_EQ(app.Version(), "16.0");
    EXPECT_TRUE(app.connected());
    EXPECT_TRUE(app.Build().startsWith("7."));
    app.Documents().invoke("Add");
    app.Disconnect();
    EXPECT_EQ(text_documents().size(), 1u);
    EXPECT_EQ(app.Documents().get("Count").toInt(), 1);
    app.Disconnect();
    close_text_documents();
}

TEST(WordWrappers, failed_connect_is_an_automation_error_with_source_and_code) {
    Uno::Options o = office_env::options();
    o.soffice = QStringLiteral("/nonexistent/soffice");
    o.pipe = office_env::unique_pipe("quarvel-no-office");
    Uno::disconnect();
    Uno::set_options(o);
    TWordApplication app;
    try {
        app.Connect();
        FAIL() << "connected";
    } catch (const EOleException &e) {
        EXPECT_EQ(e.ErrorCode, int(0x80080005u));
        EXPECT_EQ(QString::asprintf("%.8X", unsigned(e.ErrorCode)), "80080005");
        EXPECT_EQ(e.Source, "Word.Application");
        EXPECT_TRUE(e.message.startsWith("Ausführung des Servers fehlgeschlagen")) << e.message.toStdString();
    }
    EXPECT_FALSE(app.connected());
    Uno::set_options(office_env::options());
}

TEST(WordFieldCode, names_and_arguments_as_word_reads_them) {
    const struct {
        const char *name;
        const char *code;
        const char *field;
        const char *argument;  // nullptr: none
    } rows[] = {
        {"quoted", " TITLE \"Rente 2018\" \\* MERGEFORMAT ", "TITLE", "Rente 2018"},
        {"escaped quote and backslash", " TITEL \"a\\\"b\\\\c\" \\* MERGEFORMAT ", "TITEL", "a\"b\\c"},
        {"empty argument", " TITEL \"\" \\* MERGEFORMAT ", "TITEL", ""},
        {"no argument", " TITLE  \\* MERGEFORMAT ", "TITLE", nullptr},
        {"bare word", " TITLE Rente", "TITLE", "Rente"},
        {"unclosed quote", " TITLE \"offen", "TITLE", "offen"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const FieldCode code = parse_field_code(QString::fromUtf8(r.code));
        EXPECT_EQ(code.name, r.field);
        ASSERT_EQ(code.argument.has_value(), r.argument != nullptr);
        if (r.argument) {
            EXPECT_EQ(*code.argument, QString::fromUtf8(r.argument));
        }
    }
    EXPECT_EQ(field_code("TITEL ", true), " TITEL  \\* MERGEFORMAT ");
}

// The calls of the Word road's test run: one open document, unlocked, the
// insertion point at its start, the title empty, A4 with the plain margins.
TEST_F(WordServerTest, word_test_run_leaves_an_open_unlocked_document_at_its_start) {
    add_document();
    app.ActiveWindow().get("ActivePane").get("View").get("Zoom").put("PageFit", wdPageFitBestFit);
    app.Set_Visible(true);
    app.Activate();
    app.ActiveWindow().put("WindowState", wdWindowStateMaximize);
    app.Set_WindowState(wdWindowStateNormal);
    app.Set_Left(0);
    app.Set_Top(0);
    app.Set_Width(480);
    app.Set_Height(500);
    wdoc.Activate();
    set_title("TITEL ", "\"\"");
    set_title("TITLE ", "\"\"");
    app.Set_ScreenUpdating(false);
    EXPECT_TRUE(locked(doc));
    plain_page();
    type("Test 2018\r");
    selection().invoke("HomeKey", {wdStory, wdMove});
    app.Set_ScreenUpdating(true);
    app.Disconnect();
    app.Set_ScreenUpdating(true);
    EXPECT_EQ(app.Documents().get("Count").toInt(), 1);
    app.Disconnect();

    EXPECT_FALSE(locked(doc));
    EXPECT_EQ(texts(doc), QStringList({"Test 2018", ""}));
    EXPECT_EQ(doc.invoke("getDocumentProperties").get("Title").toString(), "");
    EXPECT_EQ(doc.invoke("getTextFields").invoke("createEnumeration").invoke("hasMoreElements").toBool(), false);
    const auto text = doc.invoke("getText");
    const auto view = doc.invoke("getCurrentController").invoke("getViewCursor");
    EXPECT_EQ(text.invoke("compareRegionStarts", {view, text.invoke("getStart")}).toInt(), 0);
    const auto first = text.invoke("createEnumeration").invoke("nextElement");
    EXPECT_EQ(first.get("CharFontName").toString(), "Courier New");
    EXPECT_DOUBLE_EQ(first.get("CharHeight").toDouble(), 10.0);
    EXPECT_EQ(first.get("ParaTopMargin").toInt(), 0);
    EXPECT_EQ(first.get("ParaBottomMargin").toInt(), 0);
    EXPECT_EQ(first.get("ParaLineSpacing").get("Height").toInt(), 100);
    const auto style = page_style(doc, paragraphs(text).front().page_style);
    EXPECT_NEAR(style.get("Width").toInt(), 21000, 1);
    EXPECT_NEAR(style.get("Height").toInt(), 29700, 1);
    EXPECT_FALSE(style.get("IsLandscape").toBool());
    EXPECT_NEAR(style.get("TopMargin").toInt(), 2200, 1);
    EXPECT_NEAR(style.get("LeftMargin").toInt(), 2200, 1);
    EXPECT_NEAR(style.get("RightMargin").toInt(), 600, 1);
    EXPECT_NEAR(style.get("BottomMargin").toInt(), 1000, 1);

    QTemporaryDir dir;
    const QString file = dir.filePath("word-test.docx");
    store_docx(doc, file);
    const QStringList lines = read_docx(file,
        "s = d.sections[0]\n"
        "print(len(d.sections), s.page_width.twips, s.page_height.twips)\n"
        "print(s.top_margin.twips, s.left_margin.twips, s.right_margin.twips, s.bottom_margin.twips)\n"
        "print('|'.join(p.text for p in d.paragraphs))\n"
        "r = d.paragraphs[0].runs[0]\n"
        "print(r.font.name, r.font.size.pt)\n"
        "print(repr(d.core_properties.title))\n");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "1 11906 16838");
    // 2.2, 0.6 and 1 cm to a twip.
    EXPECT_EQ(lines[1], "1247 1247 340 567");
    EXPECT_EQ(lines[2], "Test 2018|");
    EXPECT_EQ(lines[3], "Courier New 10.0");
    EXPECT_EQ(lines[4], "''");
}

TEST_F(WordServerTest, window_settings_reach_the_documents_window_and_view) {
    const double ppi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    app.Set_WindowState(wdWindowStateNormal);
    app.Set_Left(0);
    app.Set_Top(0);
    app.Set_Width(int(std::lround(480 * 72 / ppi)));
    app.Set_Height(500);
    add_document();
    const auto controller = doc.invoke("getCurrentController");
    const auto window = controller.invoke("getFrame").invoke("getContainerWindow");
    // Word starts invisible; its place holds once it is shown.
    EXPECT_FALSE(app.Get_Visible());
    app.Set_Visible(true);
    EXPECT_TRUE(window.invoke("isVisible").toBool());
    const auto rect = window.invoke("getPosSize");
    EXPECT_EQ(rect.get("X").toInt(), 0);
    EXPECT_EQ(rect.get("Y").toInt(), 0);
    EXPECT_EQ(rect.get("Width").toInt(), 480);
    EXPECT_EQ(rect.get("Height").toInt(), int(std::lround(500 * ppi / 72)));
    // A headless office has no window manager to maximize: only the way back is seen.
    app.ActiveWindow().put("WindowState", wdWindowStateMaximize);
    app.Set_WindowState(wdWindowStateNormal);
    EXPECT_EQ(app.ActiveWindow().get("WindowState").toInt(), wdWindowStateNormal);
    EXPECT_FALSE(window.get("IsMaximized").toBool());
    app.ActiveWindow().get("ActivePane").get("View").get("Zoom").put("PageFit", wdPageFitBestFit);
    const auto settings = controller.invoke("getViewSettings");
    EXPECT_EQ(settings.get("ZoomType").toInt(), 1);  // page width
    EXPECT_EQ(app.ActiveWindow().get("ActivePane").get("View").get("Zoom").get("PageFit").toInt(), wdPageFitBestFit);
    app.ActiveWindow().get("View").put("ShowFieldCodes", true);
    EXPECT_TRUE(settings.get("ShowFieldCommands").toBool());
}

// The title reaches the document verbatim through the field's escaped argument;
// the field itself goes whole.
TEST_F(WordServerTest, title_field_sets_the_title_and_is_deleted_whole) {
    add_document();
    set_title("TITLE ", "\"Rente \\\"2018\\\" C:\\\\x\"");
    EXPECT_EQ(doc.invoke("getDocumentProperties").get("Title").toString(), "Rente \"2018\" C:\\x");
    EXPECT_EQ(texts(doc), QStringList({""}));
    EXPECT_EQ(content_end(), 1);
    type("Text\r");
    selection().invoke("HomeKey", {wdStory});

    // With codes shown the field reads "{ TITLE  \* MERGEFORMAT }" to MoveRight.
    const auto sel = selection();
    sel.get("Fields").invoke("Add", {sel.get("Range"), wdFieldEmpty, "TITLE ", true});
    app.ActiveWindow().get("View").put("ShowFieldCodes", true);
    sel.invoke("HomeKey", {wdLine});
    EXPECT_EQ(sel.invoke("MoveRight", {wdCharacter, int(QString("{ TITLE  \\* MERGEFORMAT }").size())}).toInt(), 25);
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(sel.get("Fields").get("Count").toInt(), 0);
    sel.invoke("HomeKey", {wdLine});
    sel.invoke("MoveRight", {wdCharacter, 3});
    EXPECT_EQ(sel.get("Fields").get("Count").toInt(), 1);
    app.ActiveWindow().get("View").put("ShowFieldCodes", false);
    EXPECT_EQ(sel.get("Fields").invoke("Update").toInt(), 0);
    // A TITLE without argument shows the title as it is.
    EXPECT_EQ(doc.invoke("getDocumentProperties").get("Title").toString(), "Rente \"2018\" C:\\x");
    EXPECT_EQ(texts(doc).front(), "Rente \"2018\" C:\\xText");
    EXPECT_EQ(content_end(), 7);
}

// Positions count as Word's, the office's text agrees with them at every step.
TEST_F(WordServerTest, positions_count_paragraph_ends_breaks_fields_and_pictures_as_one) {
    add_document();
    QTemporaryDir dir;
    picture_to_clipboard(write_png(dir.path(), 40, 30));
    const auto sel = selection();
    // The office's own count: its cursor goes exactly Word's length less the last mark.
    const auto office_length = [&] {
        const auto c = doc.invoke("getText").invoke("createTextCursor");
        int n = 0;
        while (c.invoke("goRight", {1, false}).toBool())
            ++n;
        return n + 1;
    };
    struct Step {
        const char *name;
        std::function<void()> act;
        int start;
        int end;
        QStringList paragraphs;
    };
    const Step steps[] = {
        {"new document", [] {}, 0, 1, {""}},
        {"control codes but tab and CR dropped", [&] { type(QString("ab\x01\x0b\tc\rd\n\x1f")); }, 6, 7, {"ab\tc", "d"}},
        {"start past the end lands before the last mark", [&] { sel.put("Start", 100); }, 6, 7, {"ab\tc", "d"}},
        {"start back takes in the text up to the end", [&] { sel.put("Start", 2); }, 2, 7, {"ab\tc", "d"}},
        {"typing in the middle", [&] { sel.invoke("Collapse", {wdCollapseStart}); type("X"); }, 3, 8, {"abX\tc", "d"}},
        {"section break is one", [&] { sel.put("Start", 8); sel.invoke("InsertBreak", {wdSectionBreakNextPage}); }, 8, 9,
         {"abX\tc", "d", ""}},
        {"picture is one", [&] { sel.invoke("Paste"); }, 9, 10, {"abX\tc", "d", ""}},
        {"made floating it is none", [&] { wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape"); }, 8, 9,
         {"abX\tc", "d", ""}},
        {"field is one", [&] { sel.get("Fields").invoke("Add", {sel.get("Range"), wdFieldEmpty, "TITLE ", false}); },
         9, 10, {"abX\tc", "d", ""}},
        {"delete takes the field whole and keeps the last mark",
         [&] { sel.put("Start", 8); sel.invoke("Delete", {wdCharacter, 100}); }, 8, 9, {"abX\tc", "d", ""}},
        {"home key to the paragraph start", [&] { sel.put("Start", 4); sel.invoke("HomeKey", {wdLine}); }, 0, 9,
         {"abX\tc", "d", ""}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(start(), s.start);
        EXPECT_EQ(content_end(), s.end);
        EXPECT_EQ(texts(doc), s.paragraphs);
        EXPECT_EQ(office_length(), s.end);
    }
    EXPECT_EQ(paragraphs(doc.invoke("getText")).size(), 3u);
}

// Each section has a page style of its own; a break starts one as a copy of
// the current one, a range's page set-up changes only the sections it touches.
TEST_F(WordServerTest, section_breaks_give_pages_of_their_own_setup) {
    add_document();
    plain_page();
    type("eins\r");
    const auto chart = next_section();
    chart.put("Orientation", wdOrientLandscape);
    chart.put("TopMargin", double(cm(1.5f)));
    chart.put("BottomMargin", double(cm(2.2f)));
    chart.put("LeftMargin", double(cm(2.2f)));
    chart.put("RightMargin", double(cm(1.5f)));
    type("zwei\r");
    // Two breaks in a row leave a page without text between them.
    const auto empty = next_section();
    empty.put("Orientation", wdOrientPortrait);
    const auto plain = next_section();
    plain.put("Orientation", wdOrientPortrait);
    plain.put("TopMargin", double(cm(3.0f)));
    plain.put("LeftMargin", double(cm(2.0f)));
    type("drei\r");
    EXPECT_EQ(wdoc.Sections().get("Count").toInt(), 4);

    const auto ps = paragraphs(doc.invoke("getText"));
    EXPECT_EQ(texts(doc), QStringList({"eins", "", "zwei", "", "", "drei", ""}));
    ASSERT_EQ(ps.size(), 7u);
    // Each section's first paragraph starts the section's own page style.
    QSet<QString> styles;
    for (const int i : {0, 2, 4, 5}) {
        EXPECT_FALSE(ps[i].page_style.isEmpty()) << i;
        styles.insert(ps[i].page_style);
    }
    EXPECT_EQ(styles.size(), 4);
    for (const int i : {1, 3, 6})
        EXPECT_TRUE(ps[i].page_style.isEmpty()) << i;

    const auto landscape = page_style(doc, ps[2].page_style);
    EXPECT_TRUE(landscape.get("IsLandscape").toBool());
    EXPECT_NEAR(landscape.get("Width").toInt(), 29700, 1);
    EXPECT_NEAR(landscape.get("Height").toInt(), 21000, 1);
    EXPECT_NEAR(landscape.get("TopMargin").toInt(), 1500, 1);
    const auto last = page_style(doc, ps[5].page_style);
    EXPECT_FALSE(last.get("IsLandscape").toBool());
    EXPECT_NEAR(last.get("Width").toInt(), 21000, 1);
    EXPECT_NEAR(last.get("TopMargin").toInt(), 3000, 1);
    EXPECT_NEAR(last.get("LeftMargin").toInt(), 2000, 1);
    // Right and bottom come along from the section before.
    EXPECT_NEAR(last.get("RightMargin").toInt(), 1500, 1);
    EXPECT_NEAR(last.get("BottomMargin").toInt(), 2200, 1);
    // The first section is untouched.
    const auto first = page_style(doc, ps[0].page_style);
    EXPECT_NEAR(first.get("TopMargin").toInt(), 2200, 1);
    EXPECT_NEAR(first.get("RightMargin").toInt(), 600, 1);

    QTemporaryDir dir;
    const QString file = dir.filePath("sections.docx");
    store_docx(doc, file);
    const QStringList lines = read_docx(file,
        "for s in d.sections:\n"
        "    print(int(s.orientation), s.page_width.twips, s.top_margin.twips, s.right_margin.twips, s.bottom_margin.twips)\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "0 11906 1247 340 567");
    EXPECT_EQ(lines[1], "1 16838 850 850 1247");
    EXPECT_EQ(lines[2], "0 11906 850 850 1247");
    EXPECT_EQ(lines[3], "0 11906 1701 850 1247");
}

// Bold, underline and size switches hold for the text typed after them.
TEST_F(WordServerTest, font_switches_format_the_text_typed_next) {
    add_document();
    plain_page();
    type("a");
    font.Set_Bold(1);
    type("b");
    font.Set_Bold(0);
    font.Set_Underline(1);
    type("c");
    font.Set_Underline(0);
    font.Set_Size(6);
    type("d\r");
    type("e\r");
    EXPECT_EQ(font.Get_Bold(), 0);
    EXPECT_FLOAT_EQ(font.Get_Size(), 6.0f);
    EXPECT_EQ(font.Get_Name(), "Courier New");

    const auto text = doc.invoke("getText");
    const auto run = [&](int from, int n) {
        const auto c = text.invoke("createTextCursor");
        c.invoke("goRight", {from, false});
        c.invoke("goRight", {n, true});
        return c;
    };
    EXPECT_DOUBLE_EQ(run(0, 1).get("CharWeight").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(run(1, 1).get("CharWeight").toDouble(), 150.0);
    EXPECT_EQ(run(2, 1).get("CharUnderline").toInt(), 1);
    EXPECT_DOUBLE_EQ(run(2, 1).get("CharWeight").toDouble(), 100.0);
    EXPECT_EQ(run(3, 1).get("CharUnderline").toInt(), 0);
    EXPECT_DOUBLE_EQ(run(3, 1).get("CharHeight").toDouble(), 6.0);
    // The next paragraph keeps the format, also after a section break.
    EXPECT_DOUBLE_EQ(run(5, 1).get("CharHeight").toDouble(), 6.0);
    EXPECT_EQ(run(5, 1).get("CharFontName").toString(), "Courier New");
    next_section();
    type("f");
    EXPECT_DOUBLE_EQ(run(8, 1).get("CharHeight").toDouble(), 6.0);
    EXPECT_EQ(run(8, 1).get("CharFontName").toString(), "Courier New");
}

// The chart of a chart page: pasted in line, made floating, 4:3 within the
// margins of a landscape page with 2.2 cm margins.
TEST_F(WordServerTest, pasted_chart_becomes_a_floating_picture_of_the_size_set) {
    add_document();
    QTemporaryDir dir;
    picture_to_clipboard(write_png(dir.path(), 360, 270));
    type("Seite\r");
    const auto sel = selection();
    sel.put("Start", content_end() + 1);
    sel.put("Start", start() + 1);
    sel.invoke("Paste");
    EXPECT_EQ(wdoc.InlineShapes().get("Count").toInt(), 1);
    EXPECT_NEAR(wdoc.InlineShapes().invoke("Item", {1}).get("Width").toDouble(), 270.0, 0.1);
    wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape").invoke("Select");
    auto shape = sel.get("ShapeRange");
    shape.get("WrapFormat").put("Side", wdWrapBoth);
    shape.get("WrapFormat").put("Type", wdWrapTopBottom);
    const float breit = std::round(cm(29.7f) - cm(2.2f) - cm(1.5f));
    const float hoch = std::round(cm(21.0f) - cm(2.2f) - cm(1.5f));
    EXPECT_EQ(breit, 737.0f);
    EXPECT_EQ(hoch, 490.0f);
    shape.put("Height", double(hoch));
    shape.put("Width", double(hoch / 0.75f));
    shape.put("RelativeHorizontalPosition", wdRelativeHorizontalPositionMargin);
    shape.put("RelativeVerticalPosition", wdRelativeVerticalPositionMargin);
    shape.put("Left", double(cm(0)));
    shape.put("Top", double(cm(0)));
    shape.get("WrapFormat").put("Type", wdWrapTopBottom);
    sel.put("Start", content_end() + 1);
    sel.put("Start", start() + 1);
    type("danach\r");
    EXPECT_EQ(wdoc.InlineShapes().get("Count").toInt(), 0);
    EXPECT_EQ(wdoc.Shapes().get("Count").toInt(), 1);
    // About 653.3 x 490 points, to the twip the office keeps sizes in.
    EXPECT_NEAR(shape.get("Width").toDouble(), 490.0 / 0.75, 0.05);
    EXPECT_NEAR(shape.get("Height").toDouble(), 490.0, 0.05);

    const auto graphics = doc.invoke("getGraphicObjects");
    ASSERT_EQ(graphics.invoke("getCount").toInt(), 1);
    const auto g = graphics.invoke("getByIndex", {0});
    EXPECT_EQ(g.get("AnchorType").toInt(), 4);            // at the character
    EXPECT_EQ(g.get("HoriOrientRelation").toInt(), 8);    // the page's text area
    EXPECT_EQ(g.get("VertOrientRelation").toInt(), 8);
    EXPECT_EQ(g.get("HoriOrientPosition").toInt(), 0);
    EXPECT_EQ(g.get("Surround").toInt(), 0);              // above and below only
    // The office keeps sizes in twips: to 1/100 mm.
    EXPECT_NEAR(g.get("Size").get("Width").toInt(), hmm(490.0 / 0.75), 1);
    EXPECT_NEAR(g.get("Size").get("Height").toInt(), hmm(490.0), 1);
    EXPECT_EQ(texts(doc), QStringList({"Seite", "danach", ""}));

    QTemporaryDir out;
    const QString file = out.filePath("chart.docx");
    store_docx(doc, file);
    const QStringList lines = read_docx(file,
        "from docx.oxml.ns import qn\n"
        "anchors = d.element.body.findall('.//' + qn('wp:anchor'))\n"
        "print(len(anchors), len(d.inline_shapes))\n"
        "e = anchors[0].find(qn('wp:extent'))\n"
        "print(int(e.get('cx')) / 12700)\n"
        "print(int(e.get('cy')) / 12700)\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "1 0");
    EXPECT_NEAR(lines[1].toDouble(), 490.0 / 0.75, 0.05);
    EXPECT_NEAR(lines[2].toDouble(), 490.0, 0.05);
}

// A floating picture put back in line; when the office refuses the new
// in-line one, the floating one stays, and Word's collections say so too.
TEST_F(WordServerTest, a_floating_picture_put_in_line_is_counted_where_the_office_has_it) {
    QTemporaryDir dir;
    picture_to_clipboard(write_png(dir.path(), 40, 30));
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "done");
        add_document();
        type("vorher\r");
        const auto sel = selection();
        sel.invoke("Paste");
        wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape").invoke("Select");
        const auto shape = sel.get("ShapeRange");
        bool raised = false;
        {
            std::vector<Fault> faults;
            if (refused)
                faults.push_back(Fault::every("insertTextContent"));
            FailingCalls failing(faults, {failing_calls::Counted::office});
            try {
                shape.invoke("ConvertToInlineShape");
            } catch (const Error &) {
                raised = true;
            }
        }
        EXPECT_EQ(raised, refused);
        const auto graphics = doc.invoke("getGraphicObjects");
        EXPECT_EQ(graphics.invoke("getCount").toInt(), 1);
        EXPECT_EQ(wdoc.Shapes().get("Count").toInt(), refused ? 1 : 0);
        EXPECT_EQ(wdoc.InlineShapes().get("Count").toInt(), refused ? 0 : 1);
        // As a character, or still at one.
        EXPECT_EQ(graphics.invoke("getByIndex", {0}).get("AnchorType").toInt(), refused ? 4 : 1);
        sel.put("Start", content_end() + 1);
        sel.put("Start", start() + 1);
        type("danach");
        EXPECT_EQ(texts(doc), QStringList({"vorher", "danach"}));
        wdoc.Disconnect();
        font.Disconnect();
        paragraph.Disconnect();
        close_text_documents();
    }
}

// A picture after "abc" made floating, or made floating and put back in
// line, with each office call of the conversion failing in turn and with
// every removal refused, screen updating on and off: the conversion raises,
// the office keeps the picture (both, when neither could be taken out again),
// Word's collections count each one as in line or floating where the office
// has it, and typing on lands after the text.
TEST_F(WordServerTest, a_picture_survives_each_failing_call_of_its_conversion_and_is_counted_as_the_office_has_it) {
    QTemporaryDir dir;
    const QString png = write_png(dir.path(), 40, 30);
    for (const bool to_shape : {true, false}) {
        for (const bool updating : {false, true}) {
            const std::string setting = std::string(to_shape ? "ConvertToShape" : "ConvertToInlineShape") +
                                        (updating ? ", screen updating on" : ", screen updating off");
            // The picture to convert, on a new document.
            const auto prepare = [&] {
                add_document();
                app.Set_ScreenUpdating(updating);
                type("abc");
                wdoc.InlineShapes().invoke("AddPicture", {png});
                if (to_shape)
                    return wdoc.InlineShapes().invoke("Item", {1});
                wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape").invoke("Select");
                return selection().get("ShapeRange");
            };
            // The conversion with call `fail` of it refused (0: none, -1:
            // every removal); its calls, and what it raised.
            const auto convert = [&](const Variant &picture, int fail, QStringList &calls) {
                std::vector<Fault> faults;
                if (fail < 0)
                    faults.push_back(Fault::every("removeTextContent"));
                else if (fail > 0)
                    faults.push_back(Fault::at(fail));
                // The office's calls: the Word call itself is not one.
                FailingCalls failing(faults, {failing_calls::Counted::office});
                QString raised;
                try {
                    picture.invoke(to_shape ? "ConvertToShape" : "ConvertToInlineShape");
                } catch (const Error &e) {
                    raised = QString::fromUtf8(e.what());
                }
                calls = failing.record().labels();
                return raised;
            };
            QStringList clean;
            {
                SCOPED_TRACE(setting + ", clean");
                EXPECT_EQ(convert(prepare(), 0, clean).toStdString(), "");
                app.Set_ScreenUpdating(true);
                EXPECT_EQ(doc.invoke("getGraphicObjects").invoke("getCount").toInt(), 1);
                wdoc.Disconnect();
                close_text_documents();
            }
            ASSERT_GT(clean.size(), 5);
            printf("%s: %lld calls\n", setting.c_str(), (long long)clean.size());
            for (int k = -1; k <= int(clean.size()); ++k) {
                if (k == 0)
                    continue;
                const std::string which = k < 0 ? std::string("every removal refused")
                                                : "call " + std::to_string(k) + " " + clean[k - 1].toStdString();
                SCOPED_TRACE(setting + ", " + which);
                const Variant picture = prepare();
                QStringList calls;
                const QString raised = convert(picture, k, calls);
                EXPECT_FALSE(raised.isEmpty());
                app.Set_ScreenUpdating(true);
                const auto office = office_docs::pictures(doc);
                const int in_line = wdoc.InlineShapes().get("Count").toInt();
                const int floating = wdoc.Shapes().get("Count").toInt();
                printf("  %s: office %d (%s), InlineShapes %d, Shapes %d\n", which.c_str(), int(office.size()),
                       qPrintable([&] {
                           QStringList l;
                           for (const auto &p : office)
                               l << p.text();
                           return l.join(", ");
                       }()),
                       in_line, floating);
                // One refusal leaves one picture; every removal refused, the
                // old one and the new one stay.
                EXPECT_EQ(office.size(), k > 0 ? 1u : 2u);
                EXPECT_EQ(in_line + floating, int(office.size()));
                EXPECT_EQ(in_line, std::count_if(office.begin(), office.end(),
                                                 [](const office_docs::Picture &p) { return p.anchor_type == 1; }));
                EXPECT_EQ(floating, std::count_if(office.begin(), office.end(),
                                                  [](const office_docs::Picture &p) { return p.anchor_type == 4; }));
                // Each counted one is the office's own: its size reads.
                for (int i = 1; i <= in_line; ++i)
                    EXPECT_NEAR(wdoc.InlineShapes().invoke("Item", {i}).get("Width").toDouble(), 30.0, 0.1);
                for (int i = 1; i <= floating; ++i)
                    EXPECT_NEAR(wdoc.Shapes().invoke("Item", {i}).get("Width").toDouble(), 30.0, 0.1);
                // In the first paragraph, after "abc".
                for (const auto &p : office) {
                    EXPECT_EQ(p.paragraph, 0);
                    EXPECT_EQ(p.offset, 3);
                }
                app.Set_ScreenUpdating(updating);
                const auto sel = selection();
                sel.put("Start", content_end() + 1);
                sel.put("Start", start() + 1);
                type("danach");
                app.Set_ScreenUpdating(true);
                EXPECT_EQ(texts(doc), QStringList({"abcdanach"}));
                EXPECT_EQ(office_docs::pictures(doc), office);
                wdoc.Disconnect();
                close_text_documents();
            }
        }
    }
}

// The steps of a chart row of the Word road, pasted from the clipboard: on a
// landscape page of its own, or in the text at 16.44 x 11.4 cm. Rows after
// it follow, and the document shows it in its place with screen updating on
// or off (the document locked): read from the document exported as PDF.
TEST_F(WordServerTest, pasted_charts_stay_on_their_page_and_in_their_place_whatever_the_lock_state) {
    QTemporaryDir dir;
    const QString png = write_png(dir.path(), 360, 270);
    const QString pdf = dir.filePath("ansicht.pdf");
    for (const bool updating : {true, false}) {
        for (const bool own_page : {true, false}) {
            SCOPED_TRACE(std::string(updating ? "screen updating on" : "screen updating off") +
                         (own_page ? ", own page" : ", in the text"));
            add_document();
            app.Set_ScreenUpdating(updating);
            plain_page();
            const auto sel = selection();
            type("vorher\r");
            if (own_page) {
                const auto ps = next_section();
                ps.put("Orientation", wdOrientLandscape);
            } else {
                type("im Text\r");
            }
            picture_to_clipboard(png);
            sel.put("Start", content_end() + 1);
            sel.put("Start", start() + 1);
            sel.invoke("Paste");
            wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape").invoke("Select");
            auto shape = sel.get("ShapeRange");
            shape.get("WrapFormat").put("Side", wdWrapBoth);
            shape.get("WrapFormat").put("Type", wdWrapTopBottom);
            if (own_page) {
                shape.put("Height", 490.0);
                shape.put("Width", 490.0 / 0.75);
                shape.put("RelativeHorizontalPosition", wdRelativeHorizontalPositionMargin);
                shape.put("RelativeVerticalPosition", wdRelativeVerticalPositionMargin);
                shape.put("Left", 0.0);
                shape.put("Top", 0.0);
                shape.get("WrapFormat").put("Type", wdWrapTopBottom);
            } else {
                shape.put("Height", double(cm(11.4f)));
                shape.put("Width", double(cm(16.44f)));
            }
            sel.put("Start", content_end() + 1);
            sel.put("Start", start() + 1);
            if (own_page)
                next_section().put("Orientation", wdOrientPortrait);
            type("danach\r");
            app.Set_ScreenUpdating(true);

            doc.invoke("storeToURL", {QUrl::fromLocalFile(pdf).toString(),
                                      Variant::array({property("FilterName", "writer_pdf_Export")})});
            const auto pages = poppler::seiteninhalt(pdf);
            ASSERT_EQ(pages.size(), own_page ? 3u : 1u) << poppler::beschreibung(pages);
            const poppler::Seite &page = pages[own_page ? 1 : 0];
            ASSERT_EQ(page.bilder.size(), 1u) << poppler::beschreibung(pages);
            const poppler::Kasten &b = page.bilder[0];
            if (own_page) {
                EXPECT_GT(page.breite, page.hoehe);
                EXPECT_TRUE(page.texte.empty());
                EXPECT_EQ(pages[0].texte.size(), 1u);
                EXPECT_EQ(pages[2].texte.size(), 1u);
                EXPECT_TRUE(pages[0].bilder.empty());
                EXPECT_TRUE(pages[2].bilder.empty());
                // At the margins the section took over: 2.2 cm from the top.
                EXPECT_NEAR(b.oben, cm(2.2f), 1.5);
                EXPECT_NEAR(b.hoehe, 490.0, 1.5);
            } else {
                QStringList order;
                for (const auto &t : page.texte)
                    order << t.text;
                EXPECT_EQ(order, QStringList({"vorher", "im Text", "danach"}));
                ASSERT_EQ(page.texte.size(), 3u);
                EXPECT_LE(page.texte[1].oben + page.texte[1].hoehe, b.oben + 1);
                EXPECT_GE(page.texte[2].oben, b.oben + b.hoehe - 1);
                EXPECT_NEAR(b.hoehe, cm(11.4f), 1.5);
            }
            wdoc.Disconnect();
            font.Disconnect();
            paragraph.Disconnect();
            close_text_documents();
        }
    }
}

// A picture added as a link stays a link when the document is stored, made
// floating or not; saved with the document, its bytes are in the file.
TEST_F(WordServerTest, add_picture_links_or_embeds_as_asked_in_the_stored_file) {
    QTemporaryDir dir;
    const QString png = write_png(dir.path(), 200, 100);
    struct Case {
        bool link, save, floating;
        bool linked;
    };
    const Case cases[] = {
        {true, false, false, true}, {true, false, true, true}, {false, true, true, false}, {true, true, true, false}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("link %1, save %2, floating %3").arg(c.link).arg(c.save).arg(c.floating).toStdString());
        add_document();
        app.Set_ScreenUpdating(false);
        type("Text\r");
        wdoc.InlineShapes().invoke("AddPicture", {png, c.link, c.save, wdoc.Paragraphs().get("Last").get("Range")});
        if (c.floating)
            wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape").invoke("Select");
        const QString file = dir.filePath(QString("bild-%1.doc").arg(++n));
        wdoc.SaveAs(file, wdFormatDocument);
        wdoc.Close(false, false, false);
        app.Set_ScreenUpdating(true);
        QFile stored(file);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        EXPECT_EQ(bytes.contains(QByteArray("\x89PNG", 4)), !c.linked);
        const auto reopened = office_docs::open_hidden(file);
        const auto graphics = reopened.invoke("getGraphicObjects");
        ASSERT_EQ(graphics.invoke("getCount").toInt(), 1);
        EXPECT_EQ(graphics.invoke("getByIndex", {0}).get("Graphic").get("Linked").toBool(), c.linked);
        reopened.invoke("close", {true});
        wdoc.Disconnect();
        font.Disconnect();
        paragraph.Disconnect();
    }
}

// The document as the office holds it: per paragraph its text, page style,
// spacing and own character format, and its runs with their format (runs of
// equal format joined).
QStringList read_back(const Variant &doc) {
    QStringList out;
    const auto paras = doc.invoke("getText").invoke("createEnumeration");
    const auto font = [](const Variant &o) {
        return QString("%1/%2/%3/%4/%5/%6/%7/%8")
            .arg(o.get("CharFontName").toString())
            .arg(o.get("CharHeight").toDouble())
            .arg(o.get("CharWeight").toDouble())
            .arg(o.get("CharPosture").toInt())
            .arg(o.get("CharUnderline").toInt())
            .arg(o.get("CharFontFamily").toInt())
            .arg(o.get("CharFontPitch").toInt())
            .arg(o.get("CharFontCharSet").toInt());
    };
    while (paras.invoke("hasMoreElements").toBool()) {
        const auto p = paras.invoke("nextElement");
        const auto spacing = p.get("ParaLineSpacing");
        QString line = QString("[%1] %2 %3 top %4 bottom %5 spacing %6/%7 own %8 |")
                           .arg(p.invoke("getString").toString(), p.get("PageStyleName").toString(),
                                p.get("PageDescName").toString())
                           .arg(p.get("ParaTopMargin").toInt())
                           .arg(p.get("ParaBottomMargin").toInt())
                           .arg(spacing.get("Mode").toInt())
                           .arg(spacing.get("Height").toInt())
                           .arg(font(p));
        QString last, text;
        const auto flush_run = [&] {
            if (!text.isEmpty())
                line += QString(" \"%1\" %2").arg(text, last);
            text.clear();
        };
        const auto portions = p.invoke("createEnumeration");
        while (portions.invoke("hasMoreElements").toBool()) {
            const auto r = portions.invoke("nextElement");
            if (r.get("TextPortionType").toString() != "Text")
                continue;
            const QString f = font(r);
            if (f != last)
                flush_run();
            last = f;
            text += r.invoke("getString").toString();
        }
        flush_run();
        out << line;
    }
    return out;
}

// Typed while screen updating is off, the text reaches the office in few
// calls; the document must be the one typing on gives: the same paragraphs,
// page styles, spacing and format of each run and paragraph. Positions read
// meanwhile count the gathered text.
TEST_F(WordServerTest, text_typed_with_screen_updating_off_gives_the_same_document) {
    std::vector<QStringList> documents;
    for (const bool updating : {true, false}) {
        SCOPED_TRACE(updating ? "screen updating on" : "screen updating off");
        add_document();
        app.Set_ScreenUpdating(updating);
        plain_page();
        const auto sel = selection();
        for (int i = 1; i <= 40; ++i) {
            if (i % 13 == 0) {
                next_section();
                if (i == 26) {
                    // A refresh right after a break, then a section with no text.
                    app.Set_ScreenUpdating(true);
                    app.Set_ScreenUpdating(updating);
                    next_section();
                }
                continue;
            }
            if (i % 7 == 0) {
                type("\r");  // an empty row
                continue;
            }
            if (i % 11 == 0)
                font.Set_Bold(1);  // switched on in an empty paragraph
            if (i % 3 == 0) {
                // A space opening the paragraph, and spaces meeting across a switch.
                type(" ");
                font.Set_Bold(1);
                type(" beidseits ");
                font.Set_Bold(0);
                type(" \t ");
            }
            if (i % 4 == 0)
                type("Zeilen\vwechsel ");  // a control character the stored format lacks
            type(QString("Zeile %1:  zwei  Leerzeichen,\tTab, <&> \"Ä€ß\" ").arg(i));
            font.Set_Bold(1);
            type("fett");
            font.Set_Bold(0);
            font.Set_Underline(1);
            type(" unterstrichen");
            font.Set_Underline(0);
            font.Set_Size(6);
            type("klein");
            font.Set_Size(10);
            if (i % 5 == 0)
                font.Set_Italic(-1);
            type(" Ende ");
            font.Set_Italic(0);
            type("\r");
            EXPECT_EQ(start(), content_end() - 1);
        }
        type("ohne Absatzende");
        const int end = content_end();
        EXPECT_EQ(wdoc.Range(0, end).get("Text").toString().size(), end);
        app.Set_ScreenUpdating(true);
        documents.push_back(read_back(doc));
        wdoc.Disconnect();
        font.Disconnect();
        paragraph.Disconnect();
        close_text_documents();
    }
    ASSERT_EQ(documents[0].size(), documents[1].size());
    EXPECT_GT(documents[0].size(), 40);
    for (int i = 0; i < documents[0].size(); ++i)
        EXPECT_EQ(documents[1][i].toStdString(), documents[0][i].toStdString()) << "paragraph " << i;
}

TEST_F(WordServerTest, paste_special_inserts_in_line_and_an_empty_clipboard_is_an_error) {
    add_document();
    QTemporaryDir dir;
    picture_to_clipboard(write_png(dir.path(), 40, 30));
    const auto sel = selection();
    sel.invoke("PasteSpecial", {Variant(), false, wdInLine, false, wdPasteEnhancedMetafile});
    EXPECT_EQ(wdoc.InlineShapes().get("Count").toInt(), 1);
    EXPECT_EQ(start(), 1);
    EXPECT_THROW(sel.invoke("PasteSpecial", {Variant(), true, wdInLine, false, wdPasteEnhancedMetafile}), Error);

    Uno::service_manager()
        .invoke("createInstance", {"com.sun.star.datatransfer.clipboard.SystemClipboard"})
        .invoke("setContents", {Variant(), Variant()});
    try {
        sel.invoke("Paste");
        FAIL() << "pasted";
    } catch (const Error &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("Die Zwischenablage enthält kein Bild."), -1) << e.what();
    }
    EXPECT_EQ(content_end(), 2);
}

// The letterhead text box: typed into while selected, then back to the main text.
TEST_F(WordServerTest, text_box_takes_the_typed_lines_and_the_main_text_goes_on) {
    add_document();
    plain_page();
    const auto sel = selection();
    const double left = cm(1.0f);
    wdoc.Shapes()
        .invoke("AddTextbox", {msoTextOrientationHorizontal, left, double(cm(0.5f)), double(cm(20.5f) - left),
                               double(cm(5.0f))})
        .invoke("Select");
    auto shape = sel.get("ShapeRange");
    shape.put("LockAnchor", -1);
    shape.get("WrapFormat").put("Type", wdWrapNone);
    shape.get("Line").put("Visible", 0);
    shape.invoke("ZOrder", {msoSendBehindText});
    shape.get("TextFrame").get("TextRange").invoke("Select");
    sel.invoke("Collapse", {wdCollapseStart});
    font.Set_Bold(-1);
    type("Zeile 1");
    type("\r");
    type("Zeile 3");
    font.Set_Bold(0);
    sel.get("Sections").get("First").get("Range").invoke("Select");
    sel.put("Start", content_end() + 1);
    type("Haupttext\r");

    EXPECT_EQ(texts(doc), QStringList({"Haupttext", ""}));
    const auto frames = doc.invoke("getTextFrames");
    ASSERT_EQ(frames.invoke("getCount").toInt(), 1);
    const auto frame = frames.invoke("getByIndex", {0});
    EXPECT_EQ(frame.invoke("getText").invoke("getString").toString(), "Zeile 1\nZeile 3");
    const auto in_box = frame.invoke("getText").invoke("createTextCursor");
    in_box.invoke("goRight", {3, true});
    EXPECT_DOUBLE_EQ(in_box.get("CharWeight").toDouble(), 150.0);
    EXPECT_EQ(frame.get("Surround").toInt(), 1);
    EXPECT_FALSE(frame.get("Opaque").toBool());
    EXPECT_EQ(frame.get("TopBorder").get("LineWidth").toInt(), 0);
    EXPECT_EQ(frame.get("HoriOrientPosition").toInt(), hmm(left));
    EXPECT_NEAR(frame.get("Size").get("Height").toInt(), hmm(cm(5.0f)), 1);
    const auto main = doc.invoke("getText").invoke("createTextCursor");
    main.invoke("goRight", {4, true});
    EXPECT_DOUBLE_EQ(main.get("CharWeight").toDouble(), 100.0);
    EXPECT_EQ(main.get("CharFontName").toString(), "Courier New");
}

TEST_F(WordServerTest, add_picture_takes_a_local_file_at_its_own_size) {
    add_document();
    QTemporaryDir dir;
    const QString png = write_png(dir.path(), 200, 100);
    const auto last = wdoc.Paragraphs().get("Last").get("Range");
    const auto picture = wdoc.InlineShapes().invoke("AddPicture", {png, false, true, last});
    EXPECT_NEAR(picture.get("Width").toDouble(), 150.0, 0.05);
    EXPECT_NEAR(picture.get("Height").toDouble(), 75.0, 0.05);
    EXPECT_EQ(content_end(), 2);
    EXPECT_EQ(doc.invoke("getGraphicObjects").invoke("getCount").toInt(), 1);
    try {
        wdoc.InlineShapes().invoke("AddPicture", {dir.filePath("fehlt.png"), false, true, last});
        FAIL() << "added";
    } catch (const Error &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QString("Die Datei \"%1\" wurde nicht gefunden.").arg(dir.filePath("fehlt.png"))), -1)
            << e.what();
    }
}

// ScreenUpdating is one switch for the office: off locks each document this
// server opened once, on from any connection unlocks all, and letting go of
// the server's last object unlocks them too.
TEST_F(WordServerTest, screen_updating_is_one_switch_per_office) {
    add_document();
    app.Documents().invoke("Add");
    const auto docs = text_documents();
    ASSERT_EQ(docs.size(), 2u);
    app.Set_ScreenUpdating(false);
    app.Set_ScreenUpdating(false);
    for (const auto &d : docs)
        EXPECT_TRUE(locked(d));
    {
        TWordApplication other;
        EXPECT_FALSE(other.Get_ScreenUpdating());
        other.Set_ScreenUpdating(true);
    }
    for (const auto &d : docs)
        EXPECT_FALSE(locked(d));
    app.Set_ScreenUpdating(false);
    EXPECT_TRUE(locked(docs[0]));
    font.Disconnect();
    paragraph.Disconnect();
    wdoc.Disconnect();
    app.Disconnect();
    for (const auto &d : docs)
        EXPECT_FALSE(locked(d));
}

// A refused lock step is taken or given back on the next switch; a document
// closed by the user no longer counts and keeps no one from switching.
TEST_F(WordServerTest, screen_updating_survives_refused_steps_and_closed_documents) {
    add_document();
    {
        FailingCalls refuse(Fault::every("lockControllers"));
        EXPECT_THROW(app.Set_ScreenUpdating(false), Error);
    }
    EXPECT_FALSE(locked(doc));
    app.Set_ScreenUpdating(false);
    app.Set_ScreenUpdating(false);
    EXPECT_TRUE(locked(doc));
    {
        FailingCalls refuse(Fault::every("unlockControllers"));
        EXPECT_THROW(app.Set_ScreenUpdating(true), Error);
    }
    EXPECT_TRUE(locked(doc));
    app.Set_ScreenUpdating(true);
    EXPECT_FALSE(locked(doc));
    // Once each: a second lock would need a second unlock.
    doc.invoke("lockControllers");
    EXPECT_TRUE(locked(doc));
    doc.invoke("unlockControllers");

    // The user closes the active document while screen updating is off.
    app.Documents().invoke("Add");
    app.Set_ScreenUpdating(false);
    for (const auto &d : text_documents())
        if (d.invoke("getURL").toString() == doc.invoke("getURL").toString() && d.invoke("getTitle").toString() != doc.invoke("getTitle").toString())
            d.invoke("close", {true});
    EXPECT_THROW(type("x"), Error);
    font.Set_Bold(1);
    EXPECT_THROW(type("y\r"), Error);
    // The office is still the test office: typing into a closed document did not bring it down.
    EXPECT_EQ(Uno::office_pid(), 0);
    app.Set_ScreenUpdating(true);
    const auto docs = text_documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_FALSE(locked(docs.front()));
    EXPECT_EQ(app.Documents().get("Count").toInt(), 1);
}

// SaveAs takes local names only, into file URLs, and writes Word 97-2003.
TEST_F(WordServerTest, save_as_writes_a_word_97_file_under_a_local_name) {
    add_document();
    type("Gespeichert\r");
    QTemporaryDir dir;
    const QString file = dir.filePath("Ergebnis #1 ä%20.doc");
    wdoc.SaveAs(file, wdFormatDocument);
    wdoc.Close(false, false, false);
    EXPECT_EQ(app.Documents().get("Count").toInt(), 0);
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.read(4).toHex(), "d0cf11e0");
    const auto loaded = desktop().invoke("loadComponentFromURL",
                                         {QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded), "_blank", 0,
                                          Variant::array({property("Hidden", true)})});
    EXPECT_EQ(texts(loaded).front(), "Gespeichert");
    QString filter;
    const auto args = loaded.invoke("getArgs");
    for (int i = args.lowBound(); i <= args.highBound(); ++i)
        if (args.at(i).get("Name").toString() == "FilterName")
            filter = args.at(i).get("Value").toString();
    EXPECT_EQ(filter, "MS Word 97");
    loaded.invoke("close", {true});

    // A name that looks like a URL stays a name in the current folder.
    add_document();
    ASSERT_TRUE(QDir(dir.path()).mkpath("http:/example.invalid"));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    wdoc.SaveAs(QStringLiteral("http://example.invalid/x.doc"));
    QDir::setCurrent(cwd);
    EXPECT_TRUE(QFile::exists(dir.filePath("http:/example.invalid/x.doc")));
    EXPECT_THROW(wdoc.SaveAs(QStringLiteral("/proc/quarvel-nicht-da/x.doc"), wdFormatDocument), Error);
    // No folder is made on the way, as Word makes none.
    EXPECT_THROW(wdoc.SaveAs(dir.filePath("neu/x.doc"), wdFormatDocument), Error);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("neu")));
    EXPECT_THROW(wdoc.SaveAs(dir.filePath("x.docx"), 12), Error);
    EXPECT_EQ(app.Documents().get("Count").toInt(), 1);
}

// A document whose text gave up (the office refused a hand-over's clean-up
// too) closes unsaved, whichever way that is asked for; closing with saving
// is refused with the story's message and leaves it open. A sound document
// closed with saving stores the text kept back for it.
TEST_F(WordServerTest, a_document_whose_text_gave_up_closes_unsaved_and_refuses_to_save) {
    const QString refusal = "Das Dokument nimmt keinen Text mehr an";
    const auto give_up = [&] {
        add_document();
        app.Set_ScreenUpdating(false);
        type("eins\rzwei\rdrei");
        {
            // Once the hand-over's text is in, its clean-up is refused too.
            FailingCalls refuse({Fault::every("collapseToEnd"), Fault::every("gotoStart")},
                                {failing_calls::Counted::all, failing_calls::Name("insertDocumentFromURL")});
            EXPECT_THROW(app.Set_ScreenUpdating(true), Error);
            EXPECT_GT(refuse.record().position("insertDocumentFromURL"), 0);
        }
        try {
            type("x");
            ADD_FAILURE() << "typed into a story that gave up";
        } catch (const Error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(refusal)) << e.what();
        }
    };
    const struct {
        const char *name;
        Variant save_changes;
    } unsaved[] = {{"SaveChanges omitted", Variant()}, {"wdDoNotSaveChanges", 0}, {"False", false}};
    for (const auto &row : unsaved) {
        SCOPED_TRACE(row.name);
        give_up();
        for (const Variant &save : {Variant(-1), Variant(true)}) {
            try {
                wdoc.Close(save);
                ADD_FAILURE() << "closed with saving";
            } catch (const Error &e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(refusal)) << e.what();
            }
            EXPECT_EQ(app.Documents().get("Count").toInt(), 1);
            EXPECT_EQ(text_documents().size(), 1u);
            EXPECT_NO_THROW(app.ActiveDocument());
        }
        EXPECT_NO_THROW(wdoc.Close(row.save_changes));
        EXPECT_TRUE(text_documents().empty());
        EXPECT_EQ(app.Documents().get("Count").toInt(), 0);
        EXPECT_THROW(app.ActiveDocument(), Error);
        wdoc.Disconnect();
        font.Disconnect();
        paragraph.Disconnect();
        close_text_documents();
    }

    add_document();
    QTemporaryDir dir;
    const QString file = dir.filePath("gespeichert.doc");
    type("eins\r");
    wdoc.SaveAs(file, wdFormatDocument);
    app.Set_ScreenUpdating(false);
    type("zwei\rdrei");
    wdoc.Close(-1);  // wdSaveChanges
    app.Set_ScreenUpdating(true);
    EXPECT_TRUE(text_documents().empty());
    const auto loaded = desktop().invoke("loadComponentFromURL",
                                         {QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded), "_blank", 0,
                                          Variant::array({property("Hidden", true)})});
    EXPECT_EQ(texts(loaded), QStringList({"eins", "zwei", "drei"}));
    loaded.invoke("close", {true});
}

// A font set in an empty paragraph formats its end at once, as Word gives its
// line the new height: stored or closed with saving right after, the last
// paragraph's end has it, with screen updating on and off.
TEST_F(WordServerTest, a_font_set_in_an_empty_last_paragraph_is_stored_with_its_end) {
    QTemporaryDir dir;
    int n = 0;
    for (const bool updating : {true, false}) {
        for (const bool close : {false, true}) {
            SCOPED_TRACE(std::string(updating ? "screen updating on" : "screen updating off") +
                         (close ? ", Close with saving" : ", SaveAs"));
            add_document();
            app.Set_ScreenUpdating(updating);
            type("abc\r");
            const QString file = dir.filePath(QString("marke-%1.doc").arg(++n));
            if (close)
                wdoc.SaveAs(file, wdFormatDocument);
            font.Set_Size(20);
            font.Set_Bold(1);
            if (close) {
                wdoc.Close(-1);  // wdSaveChanges
            } else {
                wdoc.SaveAs(file, wdFormatDocument);
                wdoc.Close(false, false, false);
            }
            app.Set_ScreenUpdating(true);
            wdoc.Disconnect();
            font.Disconnect();
            paragraph.Disconnect();
            const auto loaded = office_docs::open_hidden(file);
            const auto paras = loaded.invoke("getText").invoke("createEnumeration");
            std::vector<Variant> all;
            while (paras.invoke("hasMoreElements").toBool())
                all.push_back(paras.invoke("nextElement"));
            ASSERT_EQ(all.size(), 2u);
            EXPECT_EQ(all[1].invoke("getString").toString().toStdString(), "");
            EXPECT_EQ(all[1].get("CharHeight").toDouble(), 20.0);
            EXPECT_EQ(all[1].get("CharWeight").toDouble(), 150.0);
            loaded.invoke("close", {true});
        }
    }
}

// Bold set on a span "a\r\rb" that begins amid the first paragraph's text:
// by Word's rule the paragraph ends in it are bold too, and a document stored
// right after holds them so (w:pPr/w:rPr/w:b), with screen updating on and off.
TEST_F(WordServerTest, bold_set_on_a_span_is_stored_on_its_paragraph_ends) {
    QTemporaryDir dir;
    for (const bool updating : {true, false}) {
        SCOPED_TRACE(updating ? "screen updating on" : "screen updating off");
        close_text_documents();
        add_document();
        app.Set_ScreenUpdating(updating);
        type("xa\r\rby");
        wdoc.Range(1, 5).invoke("Select");
        EXPECT_EQ(wdoc.Range(1, 5).get("Text").toString().toStdString(), "a\r\rb");
        font.Set_Bold(1);
        const QString file = dir.filePath(QString("spanne-%1.docx").arg(updating));
        store_docx(doc, file);
        app.Set_ScreenUpdating(true);
        // Each paragraph: whether its end is bold, then each run of text and whether it is bold.
        const QStringList lines = read_docx(file,
            "from docx.oxml.ns import qn\n"
            "for p in d.paragraphs:\n"
            "    rpr = p._p.pPr.find(qn('w:rPr')) if p._p.pPr is not None else None\n"
            "    b = rpr.find(qn('w:b')) if rpr is not None else None\n"
            "    end = b is not None and b.get(qn('w:val')) not in ('0', 'false')\n"
            "    print(('Ende fett' if end else 'Ende normal') + ''.join(\n"
            "        ' %s:%s' % (r.text, 'fett' if r.bold else 'normal') for r in p.runs if r.text))\n");
        EXPECT_EQ(lines, QStringList({"Ende fett x:normal a:fett", "Ende fett", "Ende normal b:fett y:normal"}))
            << lines.join(" | ").toStdString();
    }
}

// With screen updating on typed text goes to the office at once: when its
// hand-over fails and the story gives up there, that call raises with the
// refusal every later call gives, and the office keeps what went in.
TEST_F(WordServerTest, a_hand_over_that_gives_the_story_up_raises_in_the_typing_call) {
    const QString refusal = "Das Dokument nimmt keinen Text mehr an";
    const struct {
        const char *name;
        QString before;  // typed beforehand, handed over whole
        QString typed;   // its hand-over's clean-up refused
        QStringList left;
    } rows[] = {
        {"a new document", "", "a\rb", {"a", ""}},
        {"after a paragraph typed before", "eins\r", "a\rb\rc", {"eins", "a", "b", ""}},
        {"into a paragraph holding text", "eins", "a\rb", {"einsa", ""}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        add_document();
        if (!row.before.isEmpty())
            type(row.before);
        {
            // Once the hand-over's text is in, its clean-up is refused too.
            FailingCalls refuse({Fault::every("collapseToEnd"), Fault::every("gotoStart")},
                                {failing_calls::Counted::all, failing_calls::Name("insertDocumentFromURL")});
            try {
                type(row.typed);
                ADD_FAILURE() << "the failed hand-over was reported as done";
            } catch (const Error &e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(refusal)) << e.what();
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(failing_calls::text)) << e.what();
            }
            EXPECT_GT(refuse.record().position("insertDocumentFromURL"), 0);
        }
        EXPECT_EQ(texts(doc), row.left);
        // Nothing follows later either: the story refuses.
        EXPECT_THROW(type("x"), Error);
        EXPECT_EQ(texts(doc), row.left);
        EXPECT_NO_THROW(wdoc.Close(false));
        EXPECT_TRUE(text_documents().empty());
        wdoc.Disconnect();
        font.Disconnect();
        paragraph.Disconnect();
        close_text_documents();
    }
}

// Text taken out of the document outside Word: a deletion reaching past the
// office's text raises and takes nothing, rather than a part of what it named.
TEST_F(WordServerTest, a_deletion_past_text_removed_outside_word_raises_and_takes_nothing) {
    add_document();
    type("eins zwei drei");
    selection().invoke("HomeKey", {wdStory, wdMove});
    type("x");
    const auto user = doc.invoke("getText").invoke("createTextCursor");
    user.invoke("gotoEnd", {false});
    user.invoke("goLeft", {5, true});
    user.invoke("setString", {""});
    ASSERT_EQ(texts(doc), QStringList({"xeins zwei"}));
    selection().put("Start", 1);
    selection().put("End", 12);
    try {
        selection().invoke("Delete");
        ADD_FAILURE() << "deleted past the office's text";
    } catch (const Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("außerhalb von Word")) << e.what();
    }
    EXPECT_EQ(texts(doc), QStringList({"xeins zwei"}));
}

TEST_F(WordServerTest, active_document_is_the_one_this_server_made_active) {
    add_document();
    type("eins");
    // A document of the user's, made current on the desktop.
    const auto user = desktop().invoke("loadComponentFromURL", {"private:factory/swriter", "_blank", 0, Variant::array()});
    user.invoke("getCurrentController").invoke("getFrame").invoke("activate");
    EXPECT_EQ(app.Documents().get("Count").toInt(), 2);
    type("zwei");
    EXPECT_EQ(texts(doc).front(), "einszwei");
    EXPECT_EQ(texts(user).front(), "");
    wdoc.Close();
    EXPECT_THROW(app.ActiveDocument(), Error);
    EXPECT_EQ(app.Documents().get("Count").toInt(), 1);
}

TEST_F(WordServerTest, faults_arrive_as_errors_naming_the_word_member) {
    add_document();
    const struct {
        const char *name;
        std::function<void()> call;
        const char *operation;
        const char *object;
    } rows[] = {
        {"unknown member", [&] { selection().invoke("Sing"); }, "Sing", "Selection"},
        {"unsupported break", [&] { selection().invoke("InsertBreak", {7}); }, "InsertBreak", "Selection"},
        {"unknown unit", [&] { selection().invoke("HomeKey", {4}); }, "HomeKey", "Selection"},
        {"unknown orientation", [&] { wdoc.PageSetup().put("Orientation", 3); }, "Orientation", "PageSetup"},
        {"no shape selected", [&] { selection().get("ShapeRange"); }, "ShapeRange", "Selection"},
        {"office refuses typing",
         [&] {
             FailingCalls r(Fault::every("insertString"));
             selection().invoke("TypeText", {"x"});
         },
         "TypeText", "Selection"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            r.call();
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.operation, r.operation);
            EXPECT_EQ(e.object, r.object);
        }
    }
    // Nothing was typed by the refused call, and the next one goes through.
    type("ok");
    EXPECT_EQ(texts(doc).front(), "ok");
    EXPECT_EQ(content_end(), 3);
}

// The office fails once the new document is made (it dies, say): Add raises
// and closes that document, with screen updating on or off. Its clean-up
// once handed over the text of a document that had none and ended the program.
TEST_F(WordServerTest, new_document_that_fails_halfway_raises_and_is_closed) {
    for (const bool updating : {true, false}) {
        SCOPED_TRACE(updating ? "screen updating on" : "screen updating off");
        app.Set_ScreenUpdating(updating);
        try {
            FailingCalls r(Fault::of("getCurrentController"));
            app.Documents().invoke("Add", {Variant(), Variant(), Variant(), true});
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.operation, "Add");
            EXPECT_EQ(e.object, "Documents");
        }
        EXPECT_TRUE(text_documents().empty());
        EXPECT_EQ(app.Documents().get("Count").toInt(), 0);
        // The next one is made as ever.
        add_document();
        EXPECT_EQ(locked(doc), !updating);
        app.Set_ScreenUpdating(true);
        wdoc.Disconnect();
        font.Disconnect();
        paragraph.Disconnect();
        close_text_documents();
    }
}

// A format the gathering has no exact counterpart for makes it hand its text
// over: TypeText then goes to the call thread, never to the office from the
// window's thread while it waits for nothing.
TEST_F(WordServerTest, typing_that_makes_the_gathering_reach_the_office_leaves_the_window_thread) {
    add_document();
    app.Set_ScreenUpdating(false);
    type("gesammelt ");
    font.Set_Underline(3);  // double: the stored format has it, the gathering not
    const auto sel = selection();
    QStringList from_window;
    set_failure_hook([&](const Object &o, CallKind, const Member &m) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread() && o.typeName() != "Selection")
            from_window << o.typeName() + "." + m.name;
    });
    sel.invoke("TypeText", {"doppelt"});
    set_failure_hook(nullptr);
    EXPECT_TRUE(from_window.isEmpty()) << from_window.join(", ").toStdString();
    app.Set_ScreenUpdating(true);
    EXPECT_EQ(texts(doc).front(), "gesammelt doppelt");
}

// Quit ends the office only when it holds no document of any kind. On an
// office of its own, since it ends.
TEST(WordServerOffice, quit_ends_the_office_only_without_documents) {
    REQUIRE_TEST_OFFICE();
    QTemporaryDir profile;
    Uno::Options o = office_env::options();
    o.pipe = office_env::unique_pipe("quarvel-quit");
    o.profile = profile.path();
    o.startOffice = true;
    Uno::disconnect();
    Uno::set_options(o);
    {
        TWordApplication app;
        app.Connect();
        const qint64 pid = Uno::office_pid();
        ASSERT_GT(pid, 0);
        app.Documents().invoke("Add");
        TWordDocument wdoc;
        wdoc.ConnectTo(app.ActiveDocument());
        app.Quit();
        EXPECT_EQ(app.Documents().get("Count").toInt(), 1);
        wdoc.Close();
        wdoc.Disconnect();
        app.Quit();
        app.Disconnect();
        bool ended = false;
        for (int i = 0; i < 600 && !ended; ++i) {
            ended = ::kill(pid_t(pid), 0) != 0 || QFile::exists(QStringLiteral("/proc/%1/status").arg(pid)) == false;
            if (!ended) {
                QFile status(QStringLiteral("/proc/%1/status").arg(pid));
                ended = status.open(QIODevice::ReadOnly) && status.readAll().contains("State:\tZ");
            }
            if (!ended)
                QThread::msleep(100);
        }
        EXPECT_TRUE(ended);
        if (!ended)
            ::kill(-pid_t(pid), SIGKILL);
    }
    Uno::disconnect();
    Uno::set_options(office_env::options());
}
