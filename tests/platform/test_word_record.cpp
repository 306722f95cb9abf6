// The Word server's record of a document held against the office's document
// after every call: the pictures in line and floating, the text before each
// floating picture's anchor, the whole text. What the server answers is read
// the way a user of Word reads it (Shapes(i).Select, Selection.Start,
// Range(0, Start).Text); what the office has is read through UNO.

#include "common/office_docs.h"
#include "common/office_env.h"
#include "common/seeds.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "platform/word/word_server.h"
#include "platform/word/word_wrappers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace Automation;
using namespace WordServer;

namespace {

using office_docs::close_text_documents;
using office_docs::text_documents;

// Paragraph ends as Word reads them.
QString word_text(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return t;
}

// What a user finds in a document: the pictures in line, each floating
// picture's and text box's anchor as Word's position and the text before it, the text and
// its length in Word's positions (a picture in line is one, the last
// paragraph end too).
struct Seen {
    int in_line = 0;
    QStringList anchors;  // "position: text before" of pictures and text boxes, sorted
    QString text;
    int length = 0;
    bool operator==(const Seen &) const = default;
    QString describe() const {
        QStringList a;
        for (const QString &t : anchors)
            a << QStringLiteral("\"%1\"").arg(QString(t).replace('\r', QStringLiteral("\\r")));
        return QStringLiteral("im Text %1, Anker nach [%2], Text \"%3\", Länge %4")
            .arg(in_line)
            .arg(a.join(", "), QString(text).replace('\r', QStringLiteral("\\r")))
            .arg(length);
    }
};

Seen office_seen(const Variant &doc) {
    Seen seen;
    const Variant text = doc.invoke("getText");
    seen.text = word_text(text.invoke("getString").toString());
    const Variant graphics = doc.invoke("getGraphicObjects");
    std::vector<Variant> in_line, floating;
    for (int i = 0, n = graphics.invoke("getCount").toInt(); i < n; ++i) {
        const Variant g = graphics.invoke("getByIndex", {i});
        (g.get("AnchorType").toInt() == 1 ? in_line : floating).push_back(g.invoke("getAnchor"));
    }
    seen.in_line = int(in_line.size());
    const Variant frames = doc.invoke("getTextFrames");
    for (int i = 0, n = frames.invoke("getCount").toInt(); i < n; ++i)
        floating.push_back(frames.invoke("getByIndex", {i}).invoke("getAnchor"));
    for (const Variant &anchor : floating) {
        const Variant before = text.invoke("createTextCursorByRange", {text.invoke("getStart")});
        before.invoke("gotoRange", {anchor.invoke("getStart"), true});
        const QString t = word_text(before.invoke("getString").toString());
        // The text leaves out pictures in line: each before the anchor is a position.
        int pos = int(t.size());
        for (const Variant &p : in_line)
            pos += text.invoke("compareRegionStarts", {p, anchor}).toInt() > 0;
        seen.anchors << QStringLiteral("%1: %2").arg(pos).arg(t);
    }
    seen.anchors.sort();
    seen.length = int(seen.text.size()) + seen.in_line + 1;
    return seen;
}

class WordRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        office_env::use();
        close_text_documents();
        app.Connect();
        png = office_docs::small_png(dir.path());
        ASSERT_FALSE(png.isEmpty());
    }
    void TearDown() override {
        wdoc.Disconnect();
        app.Disconnect();
        if (office_env::available())
            close_text_documents();
    }
    void add_document(bool updating) {
        app.Set_ScreenUpdating(true);
        wdoc.Disconnect();
        close_text_documents();
        app.Documents().invoke("Add", {Variant(), Variant(), Variant(), true});
        wdoc.ConnectTo(app.ActiveDocument());
        app.Set_ScreenUpdating(updating);
        const auto docs = text_documents();
        ASSERT_EQ(docs.size(), 1u);
        doc = docs.front();
    }
    Variant selection() const { return app.Selection(); }
    void type(const QString &text) const { selection().invoke("TypeText", {text}); }
    int start() const { return selection().get("Start").toInt(); }
    int content_end() const { return wdoc.Content().get("End").toInt(); }
    // The insertion point at pos, nothing selected.
    void caret(int pos) const {
        selection().put("End", pos);
        selection().put("Start", pos);
    }
    // As the Word road puts the insertion point at the end.
    void to_end() const {
        selection().put("Start", content_end() + 1);
        selection().put("Start", start() + 1);
    }
    void add_picture(const Variant &range) const {
        wdoc.InlineShapes().invoke("AddPicture", {png, false, true, range});
    }
    // The document as the server answers for it; the selection as it was.
    Seen server_seen() const {
        const Variant sel = selection();
        const int from = sel.get("Start").toInt(), to = sel.get("End").toInt();
        Seen seen;
        seen.in_line = wdoc.InlineShapes().get("Count").toInt();
        for (int i = 1, n = wdoc.Shapes().get("Count").toInt(); i <= n; ++i) {
            wdoc.Shapes().invoke("Item", {i}).invoke("Select");
            const Variant pos = sel.get("Start");
            seen.anchors << QStringLiteral("%1: %2").arg(pos.toInt()).arg(wdoc.Range(0, pos).get("Text").toString());
        }
        seen.anchors.sort();
        seen.length = content_end();
        seen.text = wdoc.Content().get("Text").toString();
        seen.text.chop(1);  // the last paragraph end, which the office's text leaves out
        sel.put("End", to);
        sel.put("Start", from);
        sel.put("End", to);
        return seen;
    }
    // The record against the office; the office's document. The server is
    // read first: text it kept back reaches the office then.
    Seen check(const std::string &after) const {
        const Seen server = server_seen();
        const Seen office = office_seen(doc);
        EXPECT_EQ(server.describe().toStdString(), office.describe().toStdString()) << "after " << after;
        return office;
    }

    // A floating picture anchored at pos of `text`, the insertion point there.
    void anchored_at(const QString &text, int pos) const {
        type(text);
        caret(pos);
        add_picture(selection().get("Range"));
        wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape");
        caret(pos);
        check("ConvertToShape");
    }

    QTemporaryDir dir;
    QString png;
    TWordApplication app;
    TWordDocument wdoc;
    Variant doc;
};

// A picture after "abc" made floating, then something put in at its anchor,
// at the paragraph's end or amid its text: the office keeps the anchor before
// what goes in, unless it begins with a paragraph end, which splits the
// paragraph and takes the anchor along; a section break at the end of the
// text appends a paragraph and splits none.
TEST_F(WordRecordTest, put_in_at_a_floating_pictures_anchor_the_record_keeps_it_where_the_office_has_it) {
    const auto typed = [this](const QString &text) { return [this, text] { type(text); }; };
    const struct {
        const char *name;
        QString after;  // text after the anchor
        std::function<void()> put_in;
        QString anchor_after;  // the office's text before the anchor
    } rows[] = {
        {"text", "", typed("def"), "abc"},
        {"a space", "", typed(" "), "abc"},
        {"a letter", "", typed("x"), "abc"},
        {"a row and its end", "", typed("Zeile\r"), "abc"},
        {"a lone paragraph end", "", typed("\r"), "abc\r"},
        {"a paragraph end, then text", "", typed("\rdef"), "abc\r"},
        {"a lone paragraph end amid the text", "def", typed("\r"), "abc\r"},
        {"a row and its end amid the text", "def", typed("Zeile\r"), "abc"},
        {"a section break at the end", "",
         [this] { selection().invoke("InsertBreak", {wdSectionBreakNextPage}); }, "abc"},
        {"a section break amid the text", "def",
         [this] { selection().invoke("InsertBreak", {wdSectionBreakNextPage}); }, "abc\r"},
        {"a picture in line", "def", [this] { add_picture(selection().get("Range")); }, "abc"},
    };
    for (const bool updating : {true, false}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (updating ? ", screen updating on" : ", screen updating off"));
            add_document(updating);
            anchored_at("abc" + row.after, 3);
            row.put_in();
            const Seen office = check("put in");
            ASSERT_EQ(office.anchors.size(), 1);
            EXPECT_EQ(office.anchors[0], QStringLiteral("%1: %2").arg(row.anchor_after.size()).arg(row.anchor_after));
            // Where the insertion point is, typing on lands.
            type("!");
            check("TypeText !");
        }
    }
}

// A span deleted takes along the pictures the office takes: anchored inside
// it, or at an end of whole paragraphs it takes; a lone paragraph end spares
// both ends; a picture at an end of the whole text goes with all of it. A
// picture in line put in at an anchor later goes first, as if it had never
// been there: the anchor stays where the span then ends; one that stood there
// before the anchor goes with the text.
TEST_F(WordRecordTest, a_span_deleted_takes_from_the_record_the_pictures_the_office_takes) {
    // A picture in line at the anchor, right after it.
    enum class InLine { none, later, before };
    const struct {
        const char *name;
        QString text;
        int anchor, from, to;
        bool taken;  // as the office does it
        InLine in_line = InLine::none;
        bool by_picture = false;  // the span replaced by a picture, as AddPicture over a range does
    } rows[] = {
        {"inside", "ab\rcd\ref", 4, 3, 5, true},
        {"at the start, within a paragraph", "ab\rcd\ref", 3, 3, 5, false},
        {"at the start of a paragraph taken whole", "ab\rcd\ref", 3, 3, 6, true},
        {"at the end, within a paragraph", "ab\rcd\ref", 5, 3, 5, false},
        {"at the end of a paragraph taken from the one before", "ab\rcd\ref", 5, 2, 5, true},
        {"at the end of the span, amid a paragraph", "ab\rcd\ref", 4, 0, 4, false},
        {"an empty paragraph joined to the one before", "ab\r\rcd", 3, 2, 3, false},
        {"an empty paragraph joined to the one after", "ab\r\rcd", 3, 3, 4, false},
        {"at the start of the whole text", "abc", 0, 0, 3, true},
        {"at the end of the whole text", "abc", 3, 0, 3, true},
        {"at the start of all but the last character", "abc", 0, 0, 2, false},
        {"over a picture put in at the anchor later", "abcdef", 3, 2, 4, false, InLine::later},
        {"over a picture that stood there before the anchor", "abcdef", 3, 2, 4, true, InLine::before},
        {"from the start over a picture put in at the anchor later", "abcdef", 3, 0, 4, false, InLine::later},
        {"replaced by a picture, over one put in at the anchor later", "abcdef", 3, 2, 4, false, InLine::later,
         true},
        {"replaced by a picture, over one that stood there before the anchor", "abcdef", 3, 2, 4, true,
         InLine::before, true},
    };
    for (const bool updating : {true, false}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (updating ? ", screen updating on" : ", screen updating off"));
            add_document(updating);
            if (row.in_line == InLine::before) {
                type(row.text);
                caret(row.anchor);
                add_picture(selection().get("Range"));
                // A second picture put in there and made floating: its anchor
                // stands right before the first.
                anchored_at("", row.anchor);
            } else {
                anchored_at(row.text, row.anchor);
            }
            if (row.in_line == InLine::later)
                add_picture(selection().get("Range"));
            check("the picture in line");
            caret(row.from);
            selection().put("End", row.to);
            if (row.by_picture)
                add_picture(selection().get("Range"));
            else
                selection().invoke("Delete");
            EXPECT_EQ(check("Delete").anchors.size(), row.taken ? 0 : 1);
            type("!");
            check("TypeText !");
        }
    }
}

// Continuing: a span over the anchor deleted takes the picture with it in
// the office and in the record; a floating picture put back in line goes
// where the office had its anchor; a picture put over the last paragraph
// leaves the anchor at its start before it.
TEST_F(WordRecordTest, after_typing_at_an_anchor_deleting_and_converting_follow_the_office) {
    for (const bool updating : {true, false}) {
        const std::string mode = updating ? "screen updating on" : "screen updating off";
        const auto prepare = [&] {
            add_document(updating);
            type("abc");
            add_picture(selection().get("Range"));
            wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape");
            type("def");
        };
        {
            SCOPED_TRACE(mode + ", deleted");
            prepare();
            selection().put("Start", 2);
            selection().put("End", 5);
            selection().invoke("Delete");
            const Seen office = check("Delete");
            EXPECT_TRUE(office.anchors.isEmpty());
            EXPECT_EQ(wdoc.Shapes().get("Count").toInt(), 0);
            type("x");
            EXPECT_EQ(check("TypeText x").text.toStdString(), "abxf");
        }
        {
            SCOPED_TRACE(mode + ", put back in line");
            prepare();
            wdoc.Shapes().invoke("Item", {1}).invoke("Select");
            selection().get("ShapeRange").invoke("ConvertToInlineShape");
            check("ConvertToInlineShape");
            // Typed right after the picture, in the office's place of it.
            type("X");
            const Seen office = check("TypeText X");
            EXPECT_EQ(office.in_line, 1);
            EXPECT_EQ(office.text.toStdString(), "abcXdef");
            const auto pictures = office_docs::pictures(doc);
            ASSERT_EQ(pictures.size(), 1u);
            EXPECT_EQ(pictures[0].offset, 3);
        }
        {
            SCOPED_TRACE(mode + ", a picture over the last paragraph");
            add_document(updating);
            type("Zeile 1\r");
            add_picture(wdoc.Paragraphs().get("Last").get("Range"));
            wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape");
            check("ConvertToShape");
            add_picture(wdoc.Paragraphs().get("Last").get("Range"));
            const Seen office = check("AddPicture over the last paragraph");
            ASSERT_EQ(office.anchors.size(), 1);
            EXPECT_EQ(office.anchors[0].toStdString(), "8: Zeile 1\r");
            to_end();
            type("Zeile 2\r");
            check("TypeText Zeile 2");
        }
    }
}

// The Word road's order for a chart in the text: rows typed after the chart
// leave its anchor after the rows before it.
TEST_F(WordRecordTest, rows_typed_after_a_placed_chart_leave_its_anchor_where_the_office_has_it) {
    for (const bool updating : {true, false}) {
        SCOPED_TRACE(updating ? "screen updating on" : "screen updating off");
        add_document(updating);
        type("Zeile 1\r");
        to_end();
        add_picture(selection().get("Range"));
        wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape").invoke("Select");
        const Variant shape = selection().get("ShapeRange");
        shape.get("WrapFormat").put("Side", wdWrapBoth);
        shape.get("WrapFormat").put("Type", wdWrapTopBottom);
        shape.put("Height", 100.0);
        shape.put("Width", 133.0);
        to_end();
        type("Zeile 2\r");
        type("Zeile 3\r");
        const Seen office = check("Zeile 3");
        ASSERT_EQ(office.anchors.size(), 1);
        EXPECT_EQ(office.anchors[0].toStdString(), "8: Zeile 1\r");
    }
}

// Word keeps lengths of paragraphs and pages in twips; the office converts
// them to 1/100 mm.
double points_of_twips(int hmm) { return std::lround(hmm * 1440.0 / 2540.0) / 20.0; }

// The paragraphs of the office's main text.
std::vector<Variant> office_paragraphs(const Variant &doc) {
    std::vector<Variant> paras;
    const Variant e = doc.invoke("getText").invoke("createEnumeration");
    while (e.invoke("hasMoreElements").toBool())
        paras.push_back(e.invoke("nextElement"));
    return paras;
}

// One value of each paragraph of the office's main text, in 1/100 mm.
std::vector<int> office_spacing(const Variant &doc, const char *property) {
    std::vector<int> values;
    for (const Variant &p : office_paragraphs(doc))
        values.push_back(p.get(property).toInt());
    return values;
}

// Calls after which the record and the office once parted, or the server
// answered other than Word: each row names what it keeps away. Checked with
// screen updating on and off: the record against the office after the calls,
// then what the row expects of the office's document and the answers.
TEST_F(WordRecordTest, calls_that_once_parted_the_record_from_the_office_or_word_agree_with_both) {
    const auto font = [this] { return selection().get("Font"); };
    const auto para = [this] { return selection().get("ParagraphFormat"); };
    const auto textbox = [this] { wdoc.Shapes().invoke("AddTextbox", {msoTextOrientationHorizontal, 10.0, 10.0, 100.0, 50.0}); };
    const auto last_paragraph = [this] { return wdoc.Paragraphs().get("Last").get("Range"); };
    const auto convert_first = [this] { wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape"); };
    // One picture in line and one floating, the record the office's; typing goes on.
    const auto both_pictures_kept = [this] {
        const Seen office = check("the conversion");
        EXPECT_EQ(office.in_line, 1);
        EXPECT_EQ(office.anchors.size(), 1);
        type("x");
        check("TypeText x");
    };
    const int hmm_3_5 = 123, hmm_6 = 212, hmm_12 = 423;  // 3.5, 6 and 12 pt as the office keeps them
    const struct {
        const char *name;
        std::function<void()> calls;
        std::function<void()> expect;
    } rows[] = {
        {"a picture in line beside one of another format survives the conversion of the other",
         [&] {
             type("ab");
             font().put("Bold", true);
             type("c");
             add_picture(last_paragraph());
             add_picture(selection().get("Range"));
             convert_first();
         },
         both_pictures_kept},
        {"the road's chart pasted beside a picture of another size survives the picture's conversion",
         [&] {
             add_picture(last_paragraph());
             selection().invoke("MoveRight", {wdCharacter, 2, wdExtend});
             font().put("Size", 10.0);
             to_end();
             selection().invoke("Paste");
             convert_first();
         },
         both_pictures_kept},
        {"a dotted underline in effect carries the space before into the paragraphs that follow",
         [&] {
             font().put("Underline", 4);
             para().put("SpaceBefore", 3.5);
             selection().invoke("InsertBreak", {wdSectionBreakNextPage});
             type("\r");
         },
         [&] {
             check("TypeText \\r");
             EXPECT_EQ(office_spacing(doc, "ParaTopMargin"), (std::vector<int>{hmm_3_5, hmm_3_5, hmm_3_5}));
             EXPECT_EQ(para().get("SpaceBefore").toDouble(), 3.5);
         }},
        {"a double underline in effect carries the space before into the paragraphs that follow",
         [&] {
             font().put("Underline", 3);
             para().put("SpaceBefore", 3.5);
             selection().invoke("InsertBreak", {wdSectionBreakNextPage});
             type("\r");
         },
         [&] {
             check("TypeText \\r");
             EXPECT_EQ(office_spacing(doc, "ParaTopMargin"), (std::vector<int>{hmm_3_5, hmm_3_5, hmm_3_5}));
         }},
        {"a text box anchored where the text ends leaves the paragraph typed there the format of its own",
         [&] {
             type("\r\r");
             wdoc.Paragraphs().invoke("Item", {1}).get("Range").invoke("Select");
             para().put("SpaceAfter", 6.0);
             caret(2);
             textbox();
             type("\r");
         },
         [&] {
             check("TypeText \\r");
             EXPECT_EQ(office_spacing(doc, "ParaBottomMargin"), (std::vector<int>{hmm_6, 0, 0, 0}));
             EXPECT_EQ(para().get("SpaceAfter").toDouble(), 0.0);
         }},
        {"without the text box the paragraph typed there has the same format",
         [&] {
             type("\r\r");
             wdoc.Paragraphs().invoke("Item", {1}).get("Range").invoke("Select");
             para().put("SpaceAfter", 6.0);
             caret(2);
             type("\r");
         },
         [&] {
             check("TypeText \\r");
             EXPECT_EQ(office_spacing(doc, "ParaBottomMargin"), (std::vector<int>{hmm_6, 0, 0, 0}));
         }},
        {"a text box anchored where the text ends carries the space after of the paragraph into the next",
         [&] {
             type("ab\r");
             para().put("SpaceAfter", 6.0);
             textbox();
             type("\r");
         },
         [&] {
             check("TypeText \\r");
             EXPECT_EQ(office_spacing(doc, "ParaBottomMargin"), (std::vector<int>{0, hmm_6, hmm_6}));
         }},
        {"automatic space before switched off gives the space before set earlier again",
         [&] {
             para().put("SpaceBefore", 6.0);
             para().put("SpaceBeforeAuto", true);
             para().put("SpaceBeforeAuto", false);
         },
         [&] {
             EXPECT_EQ(office_spacing(doc, "ParaTopMargin"), (std::vector<int>{hmm_6}));
             EXPECT_EQ(para().get("SpaceBefore").toDouble(), 6.0);
             EXPECT_EQ(para().get("SpaceBeforeAuto").toInt(), 0);
         }},
        {"automatic space after switched off gives the space after set earlier again",
         [&] {
             type("ab");
             para().put("SpaceAfter", 12.0);
             para().put("SpaceAfterAuto", true);
             para().put("SpaceAfterAuto", false);
             type("\r");
         },
         [&] {
             check("TypeText \\r");
             EXPECT_EQ(office_spacing(doc, "ParaBottomMargin"), (std::vector<int>{hmm_12, hmm_12}));
             EXPECT_EQ(para().get("SpaceAfter").toDouble(), 12.0);
             EXPECT_EQ(para().get("SpaceAfterAuto").toInt(), 0);
         }},
        {"a space before given after automatic spacing switches it off",
         [&] {
             para().put("SpaceBeforeAuto", true);
             para().put("SpaceBefore", 12.0);
         },
         [&] {
             EXPECT_EQ(office_spacing(doc, "ParaTopMargin"), (std::vector<int>{hmm_12}));
             EXPECT_EQ(para().get("SpaceBefore").toDouble(), 12.0);
             EXPECT_EQ(para().get("SpaceBeforeAuto").toInt(), 0);
         }},
        {"automatic spacing switched off after a space given keeps that space",
         [&] {
             para().put("SpaceBeforeAuto", true);
             para().put("SpaceBefore", 12.0);
             para().put("SpaceBeforeAuto", false);
         },
         [&] {
             EXPECT_EQ(office_spacing(doc, "ParaTopMargin"), (std::vector<int>{hmm_12}));
             EXPECT_EQ(para().get("SpaceBefore").toDouble(), 12.0);
         }},
        {"an empty range at the end of the text holds no paragraph end",
         [&] { type("ab\rc"); },
         [&] {
             const int end = content_end();
             EXPECT_EQ(wdoc.Range(end, end).get("Text").toString().toStdString(), "");
             EXPECT_EQ(wdoc.Range(end - 1, end).get("Text").toString().toStdString(), "\r");
             EXPECT_EQ(wdoc.Content().get("Text").toString().toStdString(), "ab\rc\r");
         }},
        {"a page's size and margins answer as the office keeps them, in twips as Word does",
         [&] {},
         [&] {
             const Variant style = doc.invoke("getStyleFamilies").invoke("getByName", {"PageStyles"})
                                       .invoke("getByName", {office_paragraphs(doc).front().get("PageStyleName")});
             const Variant setup = wdoc.PageSetup();
             EXPECT_EQ(setup.get("PageWidth").toDouble(), points_of_twips(style.get("Width").toInt()));
             EXPECT_EQ(setup.get("PageWidth").toDouble(), 595.3);  // A4, 11906 twips
             EXPECT_EQ(setup.get("TopMargin").toDouble(), points_of_twips(style.get("TopMargin").toInt()));
         }},
        {"paragraphs differing in their space after answer their common space before",
         [&] {
             type("a\rb");
             caret(0);
             para().put("SpaceAfter", 6.0);
             selection().put("End", content_end());
         },
         [&] {
             EXPECT_EQ(para().get("SpaceBefore").toDouble(), 0.0);
             EXPECT_EQ(para().get("SpaceAfter").toInt(), wdUndefined);
         }},
        {"an empty range at the end of the text selected places the insertion point before the last paragraph end",
         [&] {
             type("ab");
             const int end = content_end();
             wdoc.Range(end, end).invoke("Select");
         },
         [&] {
             EXPECT_EQ(start(), content_end() - 1);
             EXPECT_EQ(selection().get("End").toInt(), content_end() - 1);
             type("c");
             EXPECT_EQ(check("TypeText c").text.toStdString(), "abc");
         }},
        {"a selection over the last paragraph end collapsed to its end stays before it",
         [&] {
             type("ab");
             caret(1);
             selection().put("End", content_end());
             selection().invoke("Collapse", {wdCollapseEnd});
         },
         [&] {
             EXPECT_EQ(start(), content_end() - 1);
             type("c");
             EXPECT_EQ(check("TypeText c").text.toStdString(), "abc");
         }},
        {"a span starting amid a character outside the Basic Multilingual Plane takes it whole",
         [&] {
             type(QString("a") + QString::fromUcs4(U"\U0001F600") + "b");
             caret(2);
             selection().put("End", 4);
             selection().invoke("Delete");
         },
         [&] {
             EXPECT_EQ(check("Delete").text.toStdString(), "a");
             type("x");
             EXPECT_EQ(check("TypeText x").text.toStdString(), "ax");
         }},
        {"an insertion point placed amid such a character stands before it",
         [&] {
             type(QString("a") + QString::fromUcs4(U"\U0001F600") + "b");
             caret(2);
             type("x");
         },
         [&] {
             EXPECT_EQ(check("TypeText x").text, QString("ax") + QString::fromUcs4(U"\U0001F600") + "b");
             EXPECT_EQ(wdoc.Range(1, 2).get("Text").toString().toStdString(), "x");
             EXPECT_EQ(start(), 2);
         }},
        {"moving right steps over such a character whole",
         [&] {
             type(QString("a") + QString::fromUcs4(U"\U0001F600") + "b");
             caret(1);
             EXPECT_EQ(selection().invoke("MoveRight", {wdCharacter, 1}).toInt(), 1);
         },
         [&] {
             EXPECT_EQ(start(), 3);
             type("x");
             EXPECT_EQ(check("TypeText x").text, QString("a") + QString::fromUcs4(U"\U0001F600") + "xb");
         }},
        {"the font at a caret moved before other text is that text's, and typing there takes it",
         [&] {
             type("ab");
             font().put("Bold", true);
             type("c");
             caret(0);
         },
         [&] {
             EXPECT_EQ(font().get("Bold").toInt(), 0);
             type("x");
             check("TypeText x");
             const Variant text = doc.invoke("getText");
             EXPECT_EQ(text.invoke("getString").toString().toStdString(), "xabc");
             const Variant x = text.invoke("createTextCursor");
             x.invoke("goRight", {1, true});
             EXPECT_EQ(x.get("CharWeight").toDouble(), 100.0);
             to_end();
             EXPECT_EQ(font().get("Bold").toInt(), -1);
         }},
        {"the paragraph format at a caret moved to another paragraph is that paragraph's",
         [&] {
             type("ab\r");
             para().put("SpaceBefore", 12.0);
             selection().invoke("HomeKey", {wdStory});
         },
         [&] {
             EXPECT_EQ(para().get("SpaceBefore").toDouble(), 0.0);
             type("\r");
             check("TypeText \\r");
             EXPECT_EQ(office_spacing(doc, "ParaTopMargin"), (std::vector<int>{0, 0, hmm_12}));
         }},
    };
    office_docs::picture_to_clipboard(png);
    for (const bool updating : {true, false}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (updating ? ", screen updating on" : ", screen updating off"));
            add_document(updating);
            try {
                row.calls();
                row.expect();
            } catch (const Error &e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
}

// One call of a generated list, drawn from the seed; positions and indexes
// are taken modulo what the document holds when the call is made.
struct Step {
    enum Kind { Type, AddPicture, AddPictureLast, ToShape, ToInline, Move, Span, Delete, Break, End } kind;
    QString text;
    int a = 0, b = 0;
};

std::vector<Step> steps_of(unsigned seed, int n) {
    std::mt19937 random(seed);
    const QString pieces[] = {"abc", "x", " ", "Zeile", "\r", "Zeile\r", "a\rb", "\rdef", "ä€"};
    std::vector<Step> steps;
    for (int i = 0; i < n; ++i) {
        Step s{Step::Kind(random() % (Step::End + 1)), {}, 0, 0};
        if (s.kind == Step::Type)
            s.text = pieces[random() % std::size(pieces)];
        s.a = int(random() % 1000);
        s.b = int(random() % 1000);
        steps.push_back(s);
    }
    return steps;
}

// Generated lists of text, pictures, both conversions, moves, deletions and
// section breaks, with screen updating on and off; after every call the
// record must be the office's document. A handful of seeds by default;
// QUARVEL_WORD_RECORD_SEEDS ("first-last") tries others.
TEST_F(WordRecordTest, generated_call_lists_keep_the_record_the_offices_document) {
    // Set, each call's document is printed.
    const bool verbose = qEnvironmentVariableIsSet("QUARVEL_WORD_RECORD_VERBOSE");
    for_each_seed("QUARVEL_WORD_RECORD_SEEDS", 8, [&](unsigned seed) {
        bool held = true;
        for (const bool updating : {true, false}) {
            add_document(updating);
            QStringList done;
            for (const Step &s : steps_of(seed, 24)) {
                const int end = content_end();
                const int in_line = wdoc.InlineShapes().get("Count").toInt();
                const int floating = wdoc.Shapes().get("Count").toInt();
                QString call;
                switch (s.kind) {
                case Step::Type:
                    call = QStringLiteral("TypeText \"%1\"").arg(QString(s.text).replace('\r', QStringLiteral("\\r")));
                    type(s.text);
                    break;
                case Step::AddPicture:
                    call = QStringLiteral("AddPicture Selection.Range");
                    add_picture(selection().get("Range"));
                    break;
                case Step::AddPictureLast:
                    call = QStringLiteral("AddPicture Paragraphs.Last.Range");
                    add_picture(wdoc.Paragraphs().get("Last").get("Range"));
                    break;
                case Step::ToShape:
                    if (in_line == 0)
                        continue;
                    call = QStringLiteral("InlineShapes(%1).ConvertToShape").arg(s.a % in_line + 1);
                    wdoc.InlineShapes().invoke("Item", {s.a % in_line + 1}).invoke("ConvertToShape");
                    break;
                case Step::ToInline:
                    if (floating == 0)
                        continue;
                    call = QStringLiteral("Shapes(%1).Select, ShapeRange.ConvertToInlineShape").arg(s.a % floating + 1);
                    wdoc.Shapes().invoke("Item", {s.a % floating + 1}).invoke("Select");
                    selection().get("ShapeRange").invoke("ConvertToInlineShape");
                    break;
                case Step::Move:
                    call = QStringLiteral("Start = End = %1").arg(s.a % end);
                    caret(s.a % end);
                    break;
                case Step::Span: {
                    const int from = s.a % end, to = std::min(end, from + 1 + s.b % 8);
                    call = QStringLiteral("Start = %1, End = %2").arg(from).arg(to);
                    caret(from);
                    selection().put("End", to);
                    break;
                }
                case Step::Delete:
                    call = QStringLiteral("Delete");
                    selection().invoke("Delete");
                    break;
                case Step::Break:
                    call = QStringLiteral("InsertBreak wdSectionBreakNextPage");
                    selection().invoke("InsertBreak", {wdSectionBreakNextPage});
                    break;
                case Step::End:
                    call = QStringLiteral("to the end");
                    to_end();
                    break;
                }
                done << call;
                const Seen server = server_seen();
                const Seen office = office_seen(doc);
                if (verbose)
                    printf("  %s: %s\n", qPrintable(call), qPrintable(office.describe()));
                if (server == office)
                    continue;
                ADD_FAILURE() << "seed " << seed << (updating ? ", screen updating on" : ", screen updating off")
                              << "\n  calls: " << done.join("; ").toStdString()
                              << "\n  office: " << office.describe().toStdString()
                              << "\n  server: " << server.describe().toStdString();
                held = false;
                break;
            }
        }
        return held;
    });
}

}  // namespace
