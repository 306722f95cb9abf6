// The Word server's record of a document held against the office's document
// after every call: the pictures in line and floating, the text before each
// floating picture's and text box's anchor, the whole text; in the wider
// lists also the paragraphs, ranges' text, sections and their page set-up,
// the text boxes' text, the selection and the format answered there. What
// the server answers is read the way a user of Word reads it
// (Shapes(i).Select, Selection.Start, Range(0, Start).Text, Selection.Font);
// what the office has is read through UNO.

#include "common/office_docs.h"
#include "common/office_env.h"
#include "common/seeds.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "platform/word/word_server.h"
#include "platform/word/word_wrappers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <tuple>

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

// A story of the office's document as Word counts its positions: what each
// one reads as (a character, nothing for a picture in line, a field its
// shown text, "\r" a paragraph end) and where its paragraphs end.
struct OfficeStory {
    Variant text;
    std::vector<QString> pieces;
    std::vector<Variant> paragraphs;
    std::vector<int> ends;
    std::vector<int> pictures;  // positions of the pictures in line

    int length() const { return int(pieces.size()); }
    QString read(int from, int to) const {
        QString t;
        for (int k = std::max(from, 0); k < std::min(to, length()); ++k)
            t += pieces[size_t(k)];
        return t;
    }
    int paragraph_of(int pos) const {
        const auto it = std::lower_bound(ends.begin(), ends.end(), pos);
        return it == ends.end() ? int(ends.size()) - 1 : int(it - ends.begin());
    }
    int start_of(int paragraph) const { return paragraph == 0 ? 0 : ends[size_t(paragraph - 1)] + 1; }
    // Whether pos stands amid a character outside the Basic Multilingual Plane.
    bool amid(int pos) const {
        return pos > 0 && pos < length() && pieces[size_t(pos)].size() == 1 && pieces[size_t(pos)][0].isLowSurrogate();
    }
    // The office's cursor over from..to in its own steps: a character outside
    // the Basic Multilingual Plane is one step, two positions.
    Variant cursor(int from, int to) const {
        const auto steps = [&](int pos) {
            int n = 0;
            for (int k = 0; k < pos; ++k)
                n += pieces[size_t(k)].size() != 1 || !pieces[size_t(k)][0].isLowSurrogate();
            return n;
        };
        const Variant c = text.invoke("createTextCursor");
        c.invoke("gotoStart", {false});
        if (steps(from) > 0)
            c.invoke("goRight", {steps(from), false});
        if (steps(to) > steps(from))
            c.invoke("goRight", {steps(to) - steps(from), true});
        return c;
    }
};

OfficeStory office_story(const Variant &text) {
    OfficeStory s{text, {}, {}, {}, {}};
    const Variant paragraphs = text.invoke("createEnumeration");
    while (paragraphs.invoke("hasMoreElements").toBool()) {
        const Variant p = paragraphs.invoke("nextElement");
        s.paragraphs.push_back(p);
        const Variant portions = p.invoke("createEnumeration");
        while (portions.invoke("hasMoreElements").toBool()) {
            const Variant r = portions.invoke("nextElement");
            const QString type = r.get("TextPortionType").toString();
            if (type == "Text") {
                for (const QChar c : r.invoke("getString").toString())
                    s.pieces.push_back(QString(c));
            } else if (type == "TextField") {
                s.pieces.push_back(r.invoke("getString").toString());
            } else if (type == "Frame") {
                // An anchor takes no position, a picture in line one.
                const Variant contents = r.invoke("createContentEnumeration", {"com.sun.star.text.TextContent"});
                while (contents.invoke("hasMoreElements").toBool())
                    if (contents.invoke("nextElement").get("AnchorType").toInt() == 1) {
                        s.pictures.push_back(s.length());
                        s.pieces.push_back(QString());
                    }
            }
        }
        s.ends.push_back(s.length());
        s.pieces.push_back("\r");
    }
    return s;
}

QString shown(QString t) { return t.replace('\r', QStringLiteral("\\r")); }

// Word's position of an anchor in the office's main text.
int office_position(const OfficeStory &main, const Variant &anchor) {
    for (int k = 0; k < int(main.paragraphs.size()); ++k) {
        const Variant p = main.paragraphs[size_t(k)];
        if (main.text.invoke("compareRegionEnds", {anchor, p}).toInt() < 0)
            continue;  // after this paragraph
        for (int pos = main.start_of(k); pos <= main.ends[size_t(k)]; ++pos)
            if (!main.amid(pos) &&
                main.text.invoke("compareRegionStarts", {main.cursor(pos, pos), anchor}).toInt() <= 0)
                return pos;
    }
    return main.length() - 1;
}

QString number(double v) { return QString::number(v, 'g', 10); }

// Word keeps lengths of paragraphs and pages in twips; the office converts
// them to 1/100 mm.
double points_of_twips(int hmm) { return std::lround(hmm * 1440.0 / 2540.0) / 20.0; }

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
    const OfficeStory main = office_story(text);
    const Variant graphics = doc.invoke("getGraphicObjects");
    std::vector<Variant> floating;
    for (int i = 0, n = graphics.invoke("getCount").toInt(); i < n; ++i) {
        const Variant g = graphics.invoke("getByIndex", {i});
        if (g.get("AnchorType").toInt() == 1)
            ++seen.in_line;
        else
            floating.push_back(g.invoke("getAnchor"));
    }
    const Variant frames = doc.invoke("getTextFrames");
    for (int i = 0, n = frames.invoke("getCount").toInt(); i < n; ++i)
        floating.push_back(frames.invoke("getByIndex", {i}).invoke("getAnchor"));
    for (const Variant &anchor : floating) {
        const int pos = office_position(main, anchor);
        seen.anchors << QStringLiteral("%1: %2").arg(pos).arg(main.read(0, pos));
    }
    seen.anchors.sort();
    seen.length = main.length();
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
    const auto textbox = [this] {
        wdoc.Shapes().invoke("AddTextbox", {msoTextOrientationHorizontal, 10.0, 10.0, 100.0, 50.0});
    };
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
    // 3.5, 6, 12 and 14 pt (Word's automatic spacing) as the office keeps them
    const int hmm_3_5 = 123, hmm_6 = 212, hmm_12 = 423, hmm_14 = 494;
    // An underline (Word's value) in effect, a space before given, a section
    // break and a paragraph end: three paragraphs, each with the space.
    const auto underlined_break = [&](int underline) {
        return [&, underline] {
            font().put("Underline", underline);
            para().put("SpaceBefore", 3.5);
            selection().invoke("InsertBreak", {wdSectionBreakNextPage});
            type("\r");
        };
    };
    const auto space_before_everywhere = [&] {
        check("TypeText \\r");
        EXPECT_EQ(office_spacing(doc, "ParaTopMargin"), (std::vector<int>{hmm_3_5, hmm_3_5, hmm_3_5}));
        EXPECT_EQ(para().get("SpaceBefore").toDouble(), 3.5);
    };
    // The first of three paragraphs given a space after, then a paragraph end
    // typed in the last one, where a text box may be anchored: the new
    // paragraph has the last one's format, as Word splits it.
    const auto first_of_three_spaced = [&](bool with_box) {
        return [&, with_box] {
            type("\r\r");
            wdoc.Paragraphs().invoke("Item", {1}).get("Range").invoke("Select");
            para().put("SpaceAfter", 6.0);
            caret(2);
            if (with_box)
                textbox();
            type("\r");
        };
    };
    // An insertion point before the last paragraph end: typing goes on there.
    const auto before_the_last_end = [&] {
        EXPECT_EQ(start(), content_end() - 1);
        EXPECT_EQ(selection().get("End").toInt(), content_end() - 1);
        type("c");
        EXPECT_EQ(check("TypeText c").text.toStdString(), "abc");
    };
    const QString wide = QString::fromUcs4(U"\U0001F600");  // outside the Basic Multilingual Plane
    // Each paragraph's space in the office and the answers at the insertion
    // point: the space, automatic spacing off.
    const auto spaced = [&](const char *property, const char *member, const std::vector<int> &hmm, double points) {
        return [&, property, member, hmm, points] {
            check("the calls");
            EXPECT_EQ(office_spacing(doc, property), hmm);
            EXPECT_EQ(para().get(member).toDouble(), points);
            EXPECT_EQ(para().get(QString::fromLatin1(member) + "Auto").toInt(), 0);
        };
    };
    // Deletes the span from..to as a user of Word does: selected, then Delete.
    const auto delete_span = [this](int from, int to) {
        caret(from);
        selection().put("End", to);
        selection().invoke("Delete");
    };
    // After paragraphs were joined: the text left, the office's space of the
    // joined paragraph and the automatic spacing answered there; switched
    // off, the space the office then holds and the server answers.
    const auto joined = [&](const char *property, const char *member, const char *text, int hmm, int automatic,
                            int hmm_off) {
        return [&, property, member, text, hmm, automatic, hmm_off] {
            EXPECT_EQ(check("Delete").text.toStdString(), text);
            EXPECT_EQ(office_spacing(doc, property), (std::vector<int>{hmm}));
            const QString auto_member = QString::fromLatin1(member) + "Auto";
            EXPECT_EQ(para().get(auto_member).toInt(), automatic);
            para().put(auto_member, false);
            EXPECT_EQ(office_spacing(doc, property), (std::vector<int>{hmm_off}));
            EXPECT_EQ(para().get(member).toDouble(), points_of_twips(hmm_off));
        };
    };
    const auto only_the_first_spaced = [&] {
        check("TypeText \\r");
        EXPECT_EQ(office_spacing(doc, "ParaBottomMargin"), (std::vector<int>{hmm_6, 0, 0, 0}));
        EXPECT_EQ(para().get("SpaceAfter").toDouble(), 0.0);
    };
    // Text over five paragraphs, the second and third empty, a picture
    // anchored in the third; a value set on a span from amid the first
    // paragraph's text to amid the last one's. By Word's rule every character
    // and paragraph end of the span takes it: the office's document holds it
    // there, and the answer is the value set, right after and read anew.
    const int span_from = 3, span_to = 27;  // "le eins\r\r\rZeile zwei\rZei"
    const auto span_set = [&](const char *member, const Variant &value) {
        return [&, member, value] {
            type("Zeile eins\r\r\rZeile zwei\rZeile drei");
            caret(12);
            add_picture(selection().get("Range"));
            convert_first();
            wdoc.Range(span_from, span_to).invoke("Select");
            font().put(member, value);
        };
    };
    const auto span_holds = [&](const char *member, const Variant &word, const char *property,
                                const Variant &office) {
        return [&, member, word, property, office] {
            const auto answer = [&] { return font().get(member).toString().toStdString(); };
            EXPECT_EQ(answer(), word.toString().toStdString()) << "right after";
            check("Font." + std::string(member));
            const OfficeStory s = office_story(doc.invoke("getText"));
            ASSERT_EQ(s.read(span_from, span_to).toStdString(), "le eins\r\r\rZeile zwei\rZei");
            for (int q = span_from; q < span_to; ++q) {
                const bool end = s.pieces[size_t(q)] == "\r";
                const Variant at = end ? s.paragraphs[size_t(s.paragraph_of(q))] : s.cursor(q, q + 1);
                EXPECT_EQ(at.get(property).toString().toStdString(), office.toString().toStdString())
                    << (end ? "paragraph end " : "character ") << q;
            }
            caret(0);
            wdoc.Range(span_from, span_to).invoke("Select");
            EXPECT_EQ(answer(), word.toString().toStdString()) << "read anew";
        };
    };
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
         underlined_break(4), space_before_everywhere},
        {"a double underline in effect carries the space before into the paragraphs that follow",
         underlined_break(3), space_before_everywhere},
        {"a text box anchored where the text ends leaves the paragraph typed there the format of its own",
         first_of_three_spaced(true), only_the_first_spaced},
        {"without the text box the paragraph typed there has the same format", first_of_three_spaced(false),
         only_the_first_spaced},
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
         spaced("ParaTopMargin", "SpaceBefore", {hmm_6}, 6.0)},
        {"automatic space after switched off gives the space after set earlier again",
         [&] {
             type("ab");
             para().put("SpaceAfter", 12.0);
             para().put("SpaceAfterAuto", true);
             para().put("SpaceAfterAuto", false);
             type("\r");
         },
         spaced("ParaBottomMargin", "SpaceAfter", {hmm_12, hmm_12}, 12.0)},
        {"automatic space after switched off at text kept back holds for the paragraph typed after it",
         [&] {
             type("ab");
             para().put("SpaceAfter", 12.0);
             para().put("SpaceAfterAuto", true);
             caret(0);
             to_end();
             para().put("SpaceAfterAuto", false);
             type("\rc");
         },
         spaced("ParaBottomMargin", "SpaceAfter", {hmm_12, hmm_12}, 12.0)},
        {"a space before given after automatic spacing switches it off",
         [&] {
             para().put("SpaceBeforeAuto", true);
             para().put("SpaceBefore", 12.0);
         },
         spaced("ParaTopMargin", "SpaceBefore", {hmm_12}, 12.0)},
        {"automatic spacing switched off after a space given keeps that space",
         [&] {
             para().put("SpaceBeforeAuto", true);
             para().put("SpaceBefore", 12.0);
             para().put("SpaceBeforeAuto", false);
         },
         spaced("ParaTopMargin", "SpaceBefore", {hmm_12}, 12.0)},
        {"automatic space before switched on answers True and gives the paragraph Word's 14 pt",
         [&] {
             type("ab\rcd");
             para().put("SpaceBefore", 6.0);
             para().put("SpaceBeforeAuto", true);
             para().put("SpaceAfterAuto", -1);
         },
         [&] {
             check("SpaceAfterAuto");
             EXPECT_EQ(office_spacing(doc, "ParaTopMargin"), (std::vector<int>{0, hmm_14}));
             EXPECT_EQ(office_spacing(doc, "ParaBottomMargin"), (std::vector<int>{0, hmm_14}));
             EXPECT_EQ(para().get("SpaceBeforeAuto").toInt(), -1);
             EXPECT_EQ(para().get("SpaceAfterAuto").toInt(), -1);
             caret(0);
             EXPECT_EQ(para().get("SpaceBeforeAuto").toInt(), 0);
         }},
        // Joined by deleting a paragraph end, paragraphs keep the values of
        // the first one, unless the deletion begins at its start and ends
        // before the last one's end.
        {"a paragraph end deleted after the second paragraph's automatic spacing leaves the first one's space",
         [&] {
             type("ab\rcd");
             para().put("SpaceBefore", 6.0);
             para().put("SpaceBeforeAuto", true);
             delete_span(2, 3);
         },
         joined("ParaTopMargin", "SpaceBefore", "abcd", 0, 0, 0)},
        {"a paragraph end deleted after the first paragraph's automatic spacing keeps it on",
         [&] {
             type("ab");
             para().put("SpaceAfter", 6.0);
             para().put("SpaceAfterAuto", true);
             type("\rcd");
             para().put("SpaceAfter", 12.0);
             delete_span(2, 3);
         },
         joined("ParaBottomMargin", "SpaceAfter", "abcd", hmm_14, -1, hmm_6)},
        {"a deletion from the first paragraph's start keeps the last one's automatic spacing",
         [&] {
             type("ab\rcd");
             para().put("SpaceBefore", 6.0);
             para().put("SpaceBeforeAuto", true);
             delete_span(0, 4);
         },
         joined("ParaTopMargin", "SpaceBefore", "d", hmm_14, -1, hmm_6)},
        {"a deletion from the first paragraph's start to the last one's end keeps the first one's automatic spacing",
         [&] {
             type("ab");
             para().put("SpaceBefore", 6.0);
             para().put("SpaceBeforeAuto", true);
             type("\rcd");
             para().put("SpaceBefore", 12.0);
             delete_span(0, 5);
         },
         joined("ParaTopMargin", "SpaceBefore", "", hmm_14, -1, hmm_6)},
        // Word's characters of a span: its text and paragraph ends; the
        // office's own answer there counts the paragraph after the span in.
        {"a size set on a span over an empty paragraph answers as set, read anew",
         [&] {
             type("a\r\rb");
             selection().invoke("Paste");
             wdoc.Range(0, 3).invoke("Select");
             font().put("Size", 6.0);
             caret(4);
             wdoc.Range(0, 3).invoke("Select");
         },
         [&] {
             check("Range(0, 3).Select");
             EXPECT_EQ(font().get("Size").toDouble(), 6.0);
             EXPECT_EQ(font().get("Bold").toInt(), 0);
             EXPECT_EQ(font().get("Underline").toInt(), 0);
             EXPECT_FALSE(font().get("Name").toString().isEmpty());
             EXPECT_EQ(para().get("SpaceBefore").toDouble(), 0.0);
         }},
        {"an underline set on a span over a text box's anchor answers as set, read anew",
         [&] {
             type("cd\ref");
             textbox();
             wdoc.Range(0, 4).invoke("Select");
             font().put("Underline", 1);
             caret(1);
             wdoc.Range(0, 4).invoke("Select");
         },
         [&] {
             check("Range(0, 4).Select");
             EXPECT_EQ(font().get("Underline").toInt(), 1);
             EXPECT_EQ(font().get("Italic").toInt(), 0);
             EXPECT_NE(font().get("Size").toInt(), wdUndefined);
         }},
        {"bold set on a span from amid a paragraph's text over empty paragraphs and an anchor reaches every end in it",
         span_set("Bold", true), span_holds("Bold", -1, "CharWeight", 150.0)},
        {"italic set on such a span reaches every end in it", span_set("Italic", -1),
         span_holds("Italic", -1, "CharPosture", 2)},
        {"an underline set on such a span reaches every end in it", span_set("Underline", 1),
         span_holds("Underline", 1, "CharUnderline", 1)},
        {"a size set on such a span reaches every end in it", span_set("Size", 14.0),
         span_holds("Size", 14, "CharHeight", 14)},
        {"a font name set on such a span reaches every end in it", span_set("Name", QString("Courier New")),
         span_holds("Name", QString("Courier New"), "CharFontName", QString("Courier New"))},
        {"a picture and text before such a span keep their format",
         [&] {
             add_picture(last_paragraph());
             to_end();
             type("ab\rcd");
             wdoc.Range(2, 5).invoke("Select");
             font().put("Size", 20.0);
         },
         [&] {
             check("Font.Size");
             const OfficeStory s = office_story(doc.invoke("getText"));
             ASSERT_EQ(s.read(0, 7).toStdString(), "ab\rcd\r");
             EXPECT_EQ(s.pictures, std::vector<int>{0});
             EXPECT_NE(s.cursor(0, 1).get("CharHeight").toDouble(), 20.0) << "the picture";
             EXPECT_NE(s.cursor(1, 2).get("CharHeight").toDouble(), 20.0) << "a";
             EXPECT_EQ(s.cursor(2, 3).get("CharHeight").toDouble(), 20.0) << "b";
             EXPECT_EQ(s.paragraphs[0].get("CharHeight").toDouble(), 20.0) << "the first paragraph's end";
             EXPECT_EQ(s.cursor(4, 5).get("CharHeight").toDouble(), 20.0) << "c";
             caret(1);
             EXPECT_NE(font().get("Size").toDouble(), 20.0);
         }},
        {"a span whose text is bold but whose paragraph ends are not answers mixed, and bold once they are",
         [&] {
             type("ab\rcd\ref");
             for (const auto &[from, to] : {std::pair{1, 2}, {3, 5}, {6, 7}}) {
                 wdoc.Range(from, to).invoke("Select");
                 font().put("Bold", true);
             }
         },
         [&] {
             check("Font.Bold");
             // Each: the span, Word's answer by its characters and ends.
             const struct {
                 int from, to, bold;
             } spans[] = {{1, 2, -1}, {1, 3, wdUndefined}, {3, 5, -1}, {3, 6, wdUndefined}, {1, 7, wdUndefined},
                          {2, 3, 0}};
             for (const auto &span : spans) {
                 wdoc.Range(span.from, span.to).invoke("Select");
                 EXPECT_EQ(font().get("Bold").toInt(), span.bold) << span.from << "-" << span.to;
             }
             wdoc.Range(1, 7).invoke("Select");
             font().put("Bold", true);
             caret(0);
             wdoc.Range(1, 7).invoke("Select");
             EXPECT_EQ(font().get("Bold").toInt(), -1);
             wdoc.Range(0, 7).invoke("Select");
             EXPECT_EQ(font().get("Bold").toInt(), wdUndefined);
         }},
        {"a font set in an empty paragraph formats its end at once",
         [&] {
             type("abc\r");
             font().put("Size", 20.0);
             font().put("Underline", 1);
         },
         [&] {
             check("Font.Underline");
             const Variant last = office_paragraphs(doc).back();
             EXPECT_EQ(last.get("CharHeight").toDouble(), 20.0);
             EXPECT_EQ(last.get("CharUnderline").toInt(), 1);
             EXPECT_NE(office_paragraphs(doc).front().get("CharHeight").toDouble(), 20.0);
             EXPECT_EQ(font().get("Size").toDouble(), 20.0);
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
                                       .invoke("getByName", {office_paragraphs(doc).front().get("PageDescName")});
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
         before_the_last_end},
        {"a selection over the last paragraph end collapsed to its end stays before it",
         [&] {
             type("ab");
             caret(1);
             selection().put("End", content_end());
             selection().invoke("Collapse", {wdCollapseEnd});
         },
         before_the_last_end},
        {"a span starting amid a character outside the Basic Multilingual Plane takes it whole",
         [&] {
             type("a" + wide + "b");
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
             type("a" + wide + "b");
             caret(2);
             type("x");
         },
         [&] {
             EXPECT_EQ(check("TypeText x").text, "ax" + wide + "b");
             EXPECT_EQ(wdoc.Range(1, 2).get("Text").toString().toStdString(), "x");
             EXPECT_EQ(start(), 2);
         }},
        {"moving right steps over such a character whole",
         [&] {
             type("a" + wide + "b");
             caret(1);
             EXPECT_EQ(selection().invoke("MoveRight", {wdCharacter, 1}).toInt(), 1);
         },
         [&] {
             EXPECT_EQ(start(), 3);
             type("x");
             EXPECT_EQ(check("TypeText x").text, "a" + wide + "xb");
         }},
        {"a font set in a field's code hidden since holds for the text typed after the field",
         [&] {
             selection().get("Fields").invoke("Add", {selection().get("Range"), wdFieldEmpty, QString("TITLE "), true});
             app.ActiveWindow().get("View").put("ShowFieldCodes", true);
             selection().invoke("HomeKey", {wdLine});
             selection().invoke("MoveRight", {wdCharacter, 8});
             app.ActiveWindow().get("View").put("ShowFieldCodes", false);
             font().put("Name", QString("Courier New"));
             type("ab");
         },
         [&] {
             check("TypeText ab");
             EXPECT_EQ(font().get("Name").toString().toStdString(), "Courier New");
             const Variant ab = office_paragraphs(doc).front().invoke("getEnd");
             const Variant c = doc.invoke("getText").invoke("createTextCursorByRange", {ab});
             c.invoke("goLeft", {2, true});
             EXPECT_EQ(c.invoke("getString").toString().toStdString(), "ab");
             EXPECT_EQ(c.get("CharFontName").toString().toStdString(), "Courier New");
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

// Bold set and taken off over spans of a document of 900 paragraphs, then
// Font.Bold read over spans that cross hundreds of paragraphs: Word's
// answer by its rule, each character and each paragraph end within the span
// bold (True), none (False), or some (undefined). Spans end amid a text, at a
// paragraph's end or after it; a paragraph's whole text without its end and
// a paragraph end alone are among them. QUARVEL_WORD_FONT_SEEDS ("first-last") tries others.
TEST_F(WordRecordTest, font_over_hundreds_of_paragraphs_answers_by_every_character_and_paragraph_end) {
    for_each_seed("QUARVEL_WORD_FONT_SEEDS", 4, [&](unsigned seed) {
        std::mt19937 random(seed);
        add_document(true);
        // The paragraphs' texts, some empty; marks[k] is where paragraph k ends.
        QString text;
        std::vector<int> marks;
        for (int k = 0; k < 900; ++k) {
            text += QString(int(random() % 4), QLatin1Char('a' + k % 26));
            marks.push_back(int(text.size()));
            text += QLatin1Char('\r');
        }
        text += QStringLiteral("z");
        type(text);
        const int length = content_end() - 1;  // the last paragraph end stays out
        EXPECT_EQ(length, int(text.size()));
        std::vector<bool> bold(size_t(length), false);
        const auto start_of = [&](int k) { return k == 0 ? 0 : marks[size_t(k) - 1] + 1; };
        // A span [from, to): amid texts, a paragraph's whole text, its end alone, or whole paragraphs.
        const auto span = [&](int most) {
            const int k = int(random() % 900), l = std::min(899, k + int(random() % unsigned(most)));
            switch (random() % 4) {
            case 0: return std::pair{start_of(k), marks[size_t(l)]};
            case 1: return std::pair{marks[size_t(k)], marks[size_t(k)] + 1};
            case 2: return std::pair{start_of(k), marks[size_t(l)] + 1};
            default: {
                const int from = start_of(k) + int(random() % 3), to = marks[size_t(l)] + int(random() % 3);
                return std::pair{std::min(from, to - 1), std::min(to, length)};
            }
            }
        };
        QStringList done;
        const auto set = [&](std::pair<int, int> s, bool on) {
            if (s.second <= s.first)
                return;
            wdoc.Range(s.first, s.second).invoke("Select");
            selection().get("Font").put("Bold", on);
            std::fill(bold.begin() + s.first, bold.begin() + s.second, on);
            done << QStringLiteral("%1-%2 %3").arg(s.first).arg(s.second).arg(on ? "fett" : "nicht fett");
        };
        // Much of it bold, a few spans set either way, and the ends alone of
        // a few paragraphs with text set either way, their texts staying as
        // they were.
        const auto big = span(900);
        set(big, true);
        for (int i = 0; i < 4; ++i)
            set(span(3), random() % 2 == 0);
        for (int i = 0; i < 6; ++i) {
            const int k = int(random() % 900);
            if (marks[size_t(k)] > start_of(k))
                set({marks[size_t(k)], marks[size_t(k)] + 1}, random() % 2 == 0);
        }
        // As a document made elsewhere holds it: a few paragraphs' whole text
        // bold through a character style, a few a link, in the office.
        const Variant office_text = doc.invoke("getText");
        const auto office_paragraph = [&](int k) {
            const Variant all = office_text.invoke("createEnumeration");
            Variant p;
            for (int i = 0; i <= k; ++i)
                p = all.invoke("nextElement");
            return office_text.invoke("createTextCursorByRange", {p});
        };
        for (int i = 0; i < 5; ++i) {
            const int k = int(random() % 900);
            if (marks[size_t(k)] == start_of(k))
                continue;
            if (i < 3) {
                office_paragraph(k).put("CharStyleName", QStringLiteral("Strong Emphasis"));
                std::fill(bold.begin() + start_of(k), bold.begin() + marks[size_t(k)], true);
                done << QStringLiteral("Absatz %1 fette Zeichenvorlage").arg(k);
            } else {
                office_paragraph(k).put("HyperLinkURL", QStringLiteral("https://example.invalid/"));
                done << QStringLiteral("Absatz %1 Verweis").arg(k);
            }
        }
        bool held = true;
        for (int i = 0; i < 8; ++i) {
            // Half of them within the bold span.
            auto [from, to] = span(900);
            if (i % 2 == 1 && big.second > big.first) {
                from = big.first + int(random() % unsigned(big.second - big.first));
                to = from + 1 + int(random() % unsigned(big.second - from));
            }
            if (to <= from)
                continue;
            const auto n = std::count(bold.begin() + from, bold.begin() + to, true);
            const int word = n == to - from ? -1 : n == 0 ? 0 : wdUndefined;
            wdoc.Range(from, to).invoke("Select");
            const int answer = selection().get("Font").get("Bold").toInt();
            if (answer != word) {
                ADD_FAILURE() << "seed " << seed << ": Bold over " << from << "-" << to << " answered " << answer
                              << ", Word " << word << "\n  set: " << done.join("; ").toStdString();
                held = false;
            }
        }
        return held;
    });
}

// A format over 600 paragraphs, then one paragraph's end given another value
// while its text keeps the first one through a character style, a link, or
// formats of its own set piece by piece (as a document made elsewhere holds
// it): Word answers undefined over any span taking in that end, the first
// value over spans without it. In the last row the first value is the
// office's default, which the office does not count as a format of the
// characters' own.
TEST_F(WordRecordTest, font_over_hundreds_of_paragraphs_counts_an_end_whose_text_a_style_or_link_formats) {
    enum How { Style, Link, Pieces };
    struct Row {
        const char *member;
        int value, end_alone;  // as Word answers them
        const char *node;      // the paragraph's own value in the office, and what it becomes
        Variant own, other;
        How how;
    };
    const Row rows[] = {
        {"Bold", -1, 0, "CharWeight", 150.0, 100.0, Style},
        {"Underline", 1, 0, "CharUnderline", 1, 0, Link},
        {"Italic", 0, -1, "CharPosture", 0, 2, Pieces},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.member);
        add_document(true);
        QString text;
        for (int k = 1; k <= 600; ++k)
            text += QStringLiteral("Zeile %1\r").arg(k);
        type(text + QStringLiteral("Ende"));
        const int end = content_end();
        // Placed away first: the value set answers until the selection moves.
        const auto answer = [&](int from, int to) {
            caret(0);
            wdoc.Range(from, to).invoke("Select");
            return selection().get("Font").get(row.member).toInt();
        };
        wdoc.Range(0, end).invoke("Select");
        selection().get("Font").put(row.member, row.value);
        ASSERT_EQ(answer(0, end), row.value);

        // Paragraph 450 in the office: its end takes the other value, its
        // text the first one again.
        const Variant office_text = doc.invoke("getText");
        const Variant paragraphs = office_text.invoke("createEnumeration");
        Variant odd;
        for (int k = 1; k <= 450; ++k)
            odd = paragraphs.invoke("nextElement");
        ASSERT_EQ(odd.invoke("getString").toString(), QStringLiteral("Zeile 450"));
        ASSERT_EQ(odd.get(row.node).toDouble(), row.own.toDouble());
        odd.put(row.node, row.other);
        const Variant whole = office_text.invoke("createTextCursorByRange", {odd});
        if (row.how == Link) {
            whole.put("HyperLinkURL", QStringLiteral("https://example.invalid/"));
        } else if (row.how == Style) {
            whole.put("CharStyleName", QStringLiteral("Strong Emphasis"));
        } else {
            // "Zeile" and " 450" one after the other: the office keeps
            // them as the characters' own, the paragraph's as it is.
            const Variant piece = office_text.invoke("createTextCursorByRange", {odd.invoke("getStart")});
            piece.invoke("goRight", {5, true});
            piece.put(row.node, row.own);
            piece.invoke("collapseToEnd");
            piece.invoke("goRight", {4, true});
            piece.put(row.node, row.own);
        }
        const Variant portions = odd.invoke("createEnumeration");
        QString shown;
        while (portions.invoke("hasMoreElements").toBool()) {
            const Variant portion = portions.invoke("nextElement");
            ASSERT_EQ(portion.get(row.node).toDouble(), row.own.toDouble()) << "the text shows the first value";
            shown += portion.invoke("getString").toString();
        }
        ASSERT_EQ(shown, QStringLiteral("Zeile 450"));
        ASSERT_EQ(odd.get(row.node).toDouble(), row.other.toDouble()) << "its end holds the other";

        // Where paragraph 450 begins and ends in Word's positions.
        const int begin = int(text.indexOf(QStringLiteral("Zeile 450\r"))), mark = begin + 9;
        EXPECT_EQ(answer(0, end), wdUndefined) << "the whole text";
        EXPECT_EQ(answer(begin - 300, mark + 1), wdUndefined) << "up to and with its end";
        EXPECT_EQ(answer(mark, mark + 1), row.end_alone) << "its end alone";
        EXPECT_EQ(answer(begin, mark), row.value) << "its text without its end";
        EXPECT_EQ(answer(0, begin), row.value) << "the paragraphs before it";
        EXPECT_EQ(answer(mark + 1, end), row.value) << "the paragraphs after it";
    }
}

// Word's answers for the character format the office has at each of
// `looks` (an office object at one character, or a paragraph for its end):
// a value that differs among them is Word's undefined one (for the name an
// empty text).
QStringList font_answers(const std::vector<Variant> &looks) {
    const QStringList names{"CharFontName", "CharHeight", "CharWeight", "CharPosture", "CharUnderline"};
    std::vector<Variant> list;
    for (const QString &n : names)
        list.push_back(n);
    std::vector<Variant> values;
    for (const Variant &at : looks)
        values.push_back(at.invoke("getPropertyValues", {Variant::array(list)}));
    const auto value = [&](int k) { return values.front().at(values.front().lowBound() + k); };
    const auto mixed = [&](int k) {
        for (const Variant &v : values)
            if (v.at(v.lowBound() + k).toString() != value(k).toString())
                return true;
        return false;
    };
    const QString undefined = QString::number(wdUndefined);
    int underline = 1;  // single, and any other line Word has no value for here
    switch (value(4).toInt()) {
    case 0: underline = 0; break;
    case 2: underline = 3; break;
    case 3: underline = 4; break;
    }
    return {"Name=" + (mixed(0) ? QString() : value(0).toString()),
            "Size=" + (mixed(1) ? undefined : number(value(1).toDouble())),
            "Bold=" + (mixed(2) ? undefined : QString::number(value(2).toDouble() > 100 ? -1 : 0)),
            "Italic=" + (mixed(3) ? undefined : QString::number(value(3).toInt() != 0 ? -1 : 0)),
            "Underline=" + (mixed(4) ? undefined : QString::number(underline))};
}

// Word's answers for the paragraph format of the paragraphs first..last.
QStringList paragraph_answers(const OfficeStory &s, int first, int last) {
    QStringList answers;
    const auto uniform = [&](const std::function<QString(const Variant &)> &of) {
        const QString v = of(s.paragraphs[size_t(first)]);
        for (int k = first + 1; k <= last; ++k)
            if (of(s.paragraphs[size_t(k)]) != v)
                return QString::number(wdUndefined);
        return v;
    };
    answers << "SpaceBefore=" +
            uniform([](const Variant &p) { return number(points_of_twips(p.get("ParaTopMargin").toInt())); });
    answers << "SpaceAfter=" +
            uniform([](const Variant &p) { return number(points_of_twips(p.get("ParaBottomMargin").toInt())); });
    answers << "LineSpacingRule=" + uniform([](const Variant &p) {
                   const Variant spacing = p.get("ParaLineSpacing");
                   const int percent = spacing.get("Height").toInt();
                   if (spacing.get("Mode").toInt() != 0)
                       return QStringLiteral("4");
                   return QString::number(percent >= 200 ? 2 : percent >= 150 ? 1 : 0);
               });
    return answers;
}

// Where Word's selection is, as the list's calls place it: an insertion point
// or a span of the main text or of a text box, or a shape; and the character
// format set there since, as Word answers it.
struct Placed {
    int box = -1;  // the text box (by the order made) the selection is in; -1 the main text
    int start = 0, end = 0;
    int shape = 0;  // Shapes(shape) is selected; 0 none
    std::map<QString, QString> set;
    bool same_place(const Placed &o) const {
        return box == o.box && start == o.start && end == o.end && shape == o.shape;
    }
    QString describe() const {
        if (shape)
            return QStringLiteral("Form %1").arg(shape);
        return QStringLiteral("%1 %2-%3")
            .arg(box < 0 ? QStringLiteral("Haupttext") : QStringLiteral("Textfeld %1").arg(box + 1))
            .arg(start)
            .arg(end);
    }
    // n positions put in at `at`: the selection moves on with what it stands before.
    void inserted(int at, int n) {
        if (start >= at)
            start += n;
        if (end >= at)
            end += n;
    }
    void removed(int from, int to) {
        const auto moved = [&](int q) { return q > from ? std::max(from, q - (to - from)) : q; };
        start = moved(start);
        end = moved(end);
    }
};

// Word's rule for a character format set on selected text: every character
// and every paragraph end of the span takes it. Held while the calls after
// it only place the selection or set more of the format on the same span.
struct SpanFormat {
    int box = -1;
    int start = 0, end = 0;
    std::map<QString, QString> set;  // Word's answers, as Placed::set
    // Whether the office's character or paragraph `at` holds Word's `value` of the member `name`.
    static bool holds(const QString &name, const QString &value, const Variant &at) {
        if (name == "Name")
            return at.get("CharFontName").toString() == value;
        if (name == "Size")
            return at.get("CharHeight").toDouble() == value.toDouble();
        if (name == "Bold")
            return (at.get("CharWeight").toDouble() > 100) == (value == "-1");
        if (name == "Italic")
            return (at.get("CharPosture").toInt() != 0) == (value == "-1");
        // Word's single, double and dotted line, the office's 1, 2 and 3.
        const int office[] = {0, 1, -1, 2, 3};
        return at.get("CharUnderline").toInt() == office[value.toInt()];
    }
};

// One call of a wider list, drawn from the seed; positions and indexes are
// taken modulo what the document holds when the call is made.
struct Call {
    enum Kind {
        Type, Move, Span, Collapse, MoveRight, HomeKey, DeleteCount, Break, AddPicture, AddPictureLast, Paste,
        PasteSpecial, ToShape, ToInline, SelectShape, SizeInline, SizeShape, MoveShape, WrapShape, AddTextbox,
        IntoTextbox, BackToMain, SelectRange, FontValue, ParagraphValue, PageSetup, ScreenUpdating, ToEnd, AddField,
        Kinds
    } kind;
    int a = 0, b = 0, c = 0;
};

// Calls whose place the list takes from the office's text (a position amid a
// character outside the Basic Multilingual Plane, a paragraph's start, a
// picture's position).
bool placed_by_office_text(Call::Kind kind) {
    switch (kind) {
    case Call::Move:
    case Call::Span:
    case Call::MoveRight:
    case Call::HomeKey:
    case Call::DeleteCount:
    case Call::AddPictureLast:
    case Call::ToShape:
    case Call::BackToMain:
    case Call::SelectRange: return true;
    default: return false;
    }
}

std::vector<Call> calls_of(unsigned seed, int n) {
    std::mt19937 random(seed);
    // Typing and formats come more often than the rest.
    std::vector<Call::Kind> kinds;
    for (int k = 0; k < Call::Kinds; ++k)
        kinds.push_back(Call::Kind(k));
    for (const Call::Kind k : {Call::Type, Call::Type, Call::Type, Call::FontValue, Call::FontValue,
                               Call::ParagraphValue, Call::Move, Call::Span, Call::ToEnd})
        kinds.push_back(k);
    std::vector<Call> calls;
    for (int i = 0; i < n; ++i)
        calls.push_back({kinds[random() % kinds.size()], int(random() % 1000), int(random() % 1000),
                         int(random() % 1000)});
    return calls;
}

// Wider generated lists: every call the server serves (typing, selections
// placed, spans, collapsed and extended, deletions by count, fonts and
// paragraph formats on an insertion point and on selected text, pictures
// added, pasted, sized and converted both ways, shapes moved and wrapped,
// text boxes typed into, page set-up, section breaks anywhere, fields, screen
// updating switched on and off in the middle), after every call (with screen
// updating off after a stretch of calls, the text kept back across them) held
// against the office read back through UNO: the pictures and anchors, the paragraphs
// and their ranges, ranges' text, the sections and their page set-up, the
// text boxes' text, where the selection is (as a list of Word's rules places
// it), and the character and paragraph format the server answers there (a
// value set at the insertion point since it was placed, else the office's
// text there by Word's rule, automatic spacing where the office has Word's
// 14 pt). QUARVEL_WORD_LIST_SEEDS ("first-last") and
// QUARVEL_WORD_LIST_CALLS (calls a list) try others.
class WordCallListTest : public WordRecordTest {
protected:
    bool list_holds(unsigned seed, int n, bool verbose);
    void SetUp() override {
        WordRecordTest::SetUp();
        if (!IsSkipped())
            office_docs::picture_to_clipboard(png);
    }

    // The server's shapes that are text boxes, by their number among Shapes.
    std::vector<int> text_boxes() const {
        std::vector<int> boxes;
        for (int i = 1, n = wdoc.Shapes().get("Count").toInt(); i <= n; ++i) {
            try {
                wdoc.Shapes().invoke("Item", {i}).get("TextFrame");
                boxes.push_back(i);
            } catch (const Error &) {
                // a picture
            }
        }
        return boxes;
    }

    OfficeStory story_of(const Placed &p) const {
        if (p.box < 0)
            return office_story(doc.invoke("getText"));
        return office_story(doc.invoke("getTextFrames").invoke("getByIndex", {p.box}).invoke("getText"));
    }

    // Puts the server's selection where `p` says, after the checks moved it.
    void restore(const Placed &p) const {
        const Variant sel = selection();
        if (p.shape) {
            wdoc.Shapes().invoke("Item", {p.shape}).invoke("Select");
            return;
        }
        if (p.box >= 0)
            wdoc.Shapes()
                .invoke("Item", {text_boxes()[size_t(p.box)]})
                .get("TextFrame")
                .get("TextRange")
                .invoke("Select");
        sel.put("End", p.end);
        sel.put("Start", p.start);
        sel.put("End", p.end);
    }

    // The ranges read after a call: the empty one at the end and two drawn
    // from the seed, none of them splitting a character outside the Basic
    // Multilingual Plane (where Word's answer is not known).
    static std::vector<std::pair<int, int>> ranges_of(const OfficeStory &main, unsigned seed) {
        std::mt19937 random(seed);
        const int length = main.length();
        const auto whole = [&](int at) {
            return at > 0 && at < length && main.pieces[size_t(at)].size() == 1 &&
                    main.pieces[size_t(at)][0].isLowSurrogate()
                ? at - 1
                : at;
        };
        std::vector<std::pair<int, int>> ranges{{length, length}};
        for (int k = 0; k < 2; ++k) {
            const int from = whole(int(random() % unsigned(length + 1)));
            ranges.emplace_back(from, std::max(from, whole(std::min(length, from + int(random() % 12)))));
        }
        return ranges;
    }

    // What the server answers about the paragraphs, the ranges, the sections
    // and the text boxes.
    QStringList server_document(const std::vector<std::pair<int, int>> &ranges) const {
        QStringList server;
        const Variant paragraphs = wdoc.Paragraphs();
        const int count = paragraphs.get("Count").toInt();
        server << QStringLiteral("Absätze %1").arg(count);
        for (int k = 1; k <= count; ++k) {
            const Variant r = paragraphs.invoke("Item", {k}).get("Range");
            server << QStringLiteral("Absatz %1: %2-%3 \"%4\"").arg(k).arg(r.get("Start").toInt())
                          .arg(r.get("End").toInt()).arg(shown(r.get("Text").toString()));
        }
        for (const auto &[from, to] : ranges)
            server << QStringLiteral("Range(%1, %2) \"%3\"")
                          .arg(from)
                          .arg(to)
                          .arg(shown(wdoc.Range(from, to).get("Text").toString()));
        const Variant all = wdoc.Sections();
        for (int k = 1, n = all.get("Count").toInt(); k <= n; ++k) {
            const Variant section = all.invoke("Item", {k});
            const Variant range = section.get("Range");
            const Variant setup = section.get("PageSetup");
            std::vector<double> points;
            for (const char *name :
                 {"TopMargin", "BottomMargin", "LeftMargin", "RightMargin", "PageWidth", "PageHeight"})
                points.push_back(setup.get(name).toDouble());
            server << section_text(k, range.get("Start").toInt(), range.get("End").toInt(),
                                   setup.get("Orientation").toInt() == wdOrientLandscape, points);
        }
        for (const int i : text_boxes())
            server << "Textfeld \"" +
                    shown(wdoc.Shapes().invoke("Item", {i}).get("TextFrame").get("TextRange").get("Text").toString()) +
                    "\"";
        return server;
    }

    // The same as the office's document has it.
    QStringList office_document(const OfficeStory &main, const std::vector<std::pair<int, int>> &ranges) const {
        QStringList office;
        office << QStringLiteral("Absätze %1").arg(main.ends.size());
        for (int k = 0; k < int(main.ends.size()); ++k)
            office << QStringLiteral("Absatz %1: %2-%3 \"%4\"")
                          .arg(k + 1)
                          .arg(main.start_of(k))
                          .arg(main.ends[size_t(k)] + 1)
                          .arg(shown(main.read(main.start_of(k), main.ends[size_t(k)] + 1)));
        for (const auto &[from, to] : ranges)
            office << QStringLiteral("Range(%1, %2) \"%3\"").arg(from).arg(to).arg(shown(main.read(from, to)));
        // A section begins at the main text's start and at each paragraph
        // that names a page style of its own (the page style a paragraph is
        // laid out on follows only when the office lays it out).
        std::vector<int> firsts{0};
        for (int k = 1; k < int(main.paragraphs.size()); ++k)
            if (!main.paragraphs[size_t(k)].get("PageDescName").toString().isEmpty())
                firsts.push_back(k);
        const Variant styles = doc.invoke("getStyleFamilies").invoke("getByName", {"PageStyles"});
        for (size_t k = 0; k < firsts.size(); ++k) {
            const int last = k + 1 < firsts.size() ? firsts[k + 1] - 1 : int(main.paragraphs.size()) - 1;
            const Variant style = styles.invoke("getByName", {main.paragraphs[size_t(firsts[k])].get("PageDescName")});
            std::vector<double> points;
            for (const char *name : {"TopMargin", "BottomMargin", "LeftMargin", "RightMargin", "Width", "Height"})
                points.push_back(points_of_twips(style.get(name).toInt()));
            office << section_text(int(k) + 1, main.start_of(firsts[k]), main.ends[size_t(last)] + 1,
                                   style.get("IsLandscape").toBool(), points);
        }
        // The text boxes' text, in the order made.
        const Variant frames = doc.invoke("getTextFrames");
        for (int i = 0, n = frames.invoke("getCount").toInt(); i < n; ++i)
            office << "Textfeld \"" +
                    shown(word_text(
                        frames.invoke("getByIndex", {i}).invoke("getText").invoke("getString").toString())) +
                    "\"";
        return office;
    }

    static QString section_text(int k, int start, int end, bool landscape, const std::vector<double> &points) {
        QString t =
            QStringLiteral("Abschnitt %1: %2-%3 %4").arg(k).arg(start).arg(end).arg(landscape ? "quer" : "hoch");
        for (const double v : points)
            t += " " + QString::number(v, 'f', 2);
        return t;
    }

    // Where the selection is and the format the server answers there; which
    // automatic spacing it answers on.
    QStringList server_selection() const {
        QStringList server;
        const Variant sel = selection();
        server << QStringLiteral("Markierung %1-%2").arg(sel.get("Start").toInt()).arg(sel.get("End").toInt());
        const Variant f = sel.get("Font");
        for (const char *name : {"Name", "Size", "Bold", "Italic", "Underline"}) {
            const Variant v = f.get(name);
            server << QString::fromLatin1(name) + "=" +
                          (v.kind() == Variant::Kind::String ? v.toString() : number(v.toDouble()));
        }
        const Variant pf = sel.get("ParagraphFormat");
        for (const char *name : {"SpaceBefore", "SpaceAfter", "LineSpacingRule", "SpaceBeforeAuto", "SpaceAfterAuto"})
            server << QString::fromLatin1(name) + "=" + number(pf.get(name).toDouble());
        return server;
    }

    // What the server should answer there by the office's document: a value
    // set at the insertion point since it was placed, else by Word's rule the
    // character before the insertion point, at a paragraph's start the one
    // after it, in an empty paragraph its end; selected text's own values.
    // Automatic spacing, which the office has not, is on where a paragraph
    // has Word's 14 pt: no list gives that space itself.
    QStringList office_selection(const Placed &p) const {
        QStringList office{QStringLiteral("Markierung %1-%2").arg(p.start).arg(p.end)};
        const OfficeStory s = story_of(p);
        const int start = std::min(p.start, s.length() - 1);
        const int end = std::min(p.end, s.length());
        const int from = s.start_of(s.paragraph_of(start)), last = s.ends[size_t(s.paragraph_of(start))];
        const bool span = std::min(end, s.length() - 1) > start;
        const auto wide = [&](int at) {
            return at >= 0 && at < s.length() && s.pieces[size_t(at)].size() == 1 &&
                s.pieces[size_t(at)][0].isLowSurrogate();
        };
        // Over a span, Word's characters in it: each character, picture and
        // field of the text, and each paragraph end (the paragraph's own
        // values in the office); a floating shape's anchor is none.
        std::vector<Variant> looks;
        if (span) {
            for (int q = start; q < end; ++q) {
                if (wide(q))
                    continue;  // the second half of the character before
                if (s.pieces[size_t(q)] == "\r")
                    looks.push_back(s.paragraphs[size_t(s.paragraph_of(q))]);
                else
                    looks.push_back(s.cursor(q, wide(q + 1) ? q + 2 : q + 1));
            }
        } else {
            looks.push_back(start > from ? s.cursor(wide(start - 1) ? start - 2 : start - 1, start)
                            : start < last ? s.cursor(start, wide(start + 1) ? start + 2 : start + 1)
                                           : s.cursor(start, start));
        }
        QStringList font = font_answers(looks);
        // Selected text within a span a value was set on has it, by Word's rule.
        const bool in_span_set = span_format && span && !p.shape && span_format->box == p.box &&
            p.start >= span_format->start && p.end <= span_format->end;
        for (QString &answer : font) {
            const QString name = answer.section('=', 0, 0);
            if (p.set.count(name))
                answer = name + "=" + p.set.at(name);
            else if (in_span_set && span_format->set.count(name))
                answer = name + "=" + span_format->set.at(name);
        }
        office << font;
        const int first = s.paragraph_of(start), last_paragraph = s.paragraph_of(std::max(start, end - 1));
        office << paragraph_answers(s, first, last_paragraph);
        for (const char *property : {"ParaTopMargin", "ParaBottomMargin"}) {
            const auto automatic = [&](int k) { return s.paragraphs[size_t(k)].get(property).toInt() == 494; };
            bool mixed = false;
            for (int k = first + 1; k <= last_paragraph; ++k)
                mixed = mixed || automatic(k) != automatic(first);
            office << QString::fromLatin1(property == QLatin1String("ParaTopMargin") ? "SpaceBeforeAuto=" : "SpaceAfterAuto=") +
                    (mixed ? QString::number(wdUndefined) : automatic(first) ? "-1" : "0");
        }
        return office;
    }

    // A format set on a span since, as long as Word's rule holds it there.
    std::optional<SpanFormat> span_format;

    // Where the office's characters and paragraph ends of the span set on
    // lack a value set there; empty when none.
    QString span_format_missing() const {
        if (!span_format)
            return {};
        const SpanFormat &f = *span_format;
        const OfficeStory s = story_of(Placed{f.box, f.start, f.end});
        QString missing;
        for (int q = f.start; q < std::min(f.end, s.length()); ++q) {
            if (s.amid(q))
                continue;  // the second half of the character before
            const bool end = s.pieces[size_t(q)] == "\r";
            const Variant at = end ? s.paragraphs[size_t(s.paragraph_of(q))] : s.cursor(q, q + 1 + s.amid(q + 1));
            for (const auto &[name, value] : f.set)
                if (!SpanFormat::holds(name, value, at))
                    missing += QStringLiteral("\n  %1 %2 (%3-%4) ohne %5=%6")
                                   .arg(end ? "Absatzende" : "Zeichen")
                                   .arg(q)
                                   .arg(f.start)
                                   .arg(f.end)
                                   .arg(name, value);
        }
        return missing;
    }

    // Makes the call if it can be made where the selection is; what it was.
    QString perform(const Call &c, Placed &p, bool &updating);

    // After a call: the server's answers and the office's document, what
    // differs; empty when nothing. With `call` given, the office's side is
    // printed.
    QString check_list_call(Placed &p, bool updating, unsigned seed_of_ranges, const QString &call) const {
        // The format at the selection first: the checks after it place the
        // selection anew. A shape's place is its anchor.
        QStringList server_answers, office_answers;
        if (!p.shape)
            server_answers = server_selection();
        // What the server keeps back goes to the office, so that the
        // document is there to be read.
        if (!updating) {
            app.Set_ScreenUpdating(true);
            app.Set_ScreenUpdating(false);
        }
        if (!p.shape)
            office_answers = office_selection(p);
        const OfficeStory main = office_story(doc.invoke("getText"));
        const auto ranges = ranges_of(main, seed_of_ranges);
        office_answers << office_document(main, ranges);
        const Seen office = office_seen(doc);
        // The anchors are read by selecting each shape: the selection is
        // placed anew, and the format set there goes.
        const Seen server = server_seen();
        if (!server.anchors.isEmpty())
            p.set.clear();
        server_answers << server_document(ranges);
        restore(p);
        if (!call.isEmpty())
            printf("  %s: %s\n    %s\n", qPrintable(call), qPrintable(office.describe()),
                   qPrintable(office_answers.join(" | ")));
        const QString missing = span_format_missing();
        if (server == office && server_answers == office_answers && missing.isEmpty())
            return {};
        QString differ = "\n  office: " + office.describe() + "\n  server: " + server.describe() + missing;
        for (qsizetype i = 0; i < std::max(server_answers.size(), office_answers.size()); ++i) {
            const QString a = i < server_answers.size() ? server_answers[i] : "-";
            const QString b = i < office_answers.size() ? office_answers[i] : "-";
            if (a != b)
                differ += QStringLiteral("\n  Server: %1\n  Office: %2").arg(a, b);
        }
        return differ;
    }
};

QString WordCallListTest::perform(const Call &c, Placed &p, bool &updating) {
    // Word's rule for a span set on holds while the document stays as it was.
    switch (c.kind) {
    case Call::Move:
    case Call::Span:
    case Call::Collapse:
    case Call::MoveRight:
    case Call::HomeKey:
    case Call::SelectShape:
    case Call::IntoTextbox:
    case Call::BackToMain:
    case Call::SelectRange:
    case Call::ScreenUpdating:
    case Call::ToEnd:
    case Call::FontValue: break;
    default: span_format.reset();
    }
    const Variant sel = selection();
    const OfficeStory s = story_of(p);
    const int length = s.length();
    // The main text's length from the server: with screen updating off the
    // office may not have the text kept back yet. (A wrong length parts the
    // server's paragraphs and ranges from the office's at the next check.)
    const int main_length = content_end();
    const Placed before = p;
    const auto placed = [&] {
        if (!p.same_place(before))
            p.set.clear();
    };
    // A selected shape leaves for the insertion point at its anchor.
    const int anchor = p.shape ? std::min(sel.get("Start").toInt(), main_length - 1) : 0;
    const auto to_text = [&] {
        if (!p.shape)
            return;
        p = Placed{-1, anchor, anchor, 0, p.set};
        placed();
    };
    const int in_line = wdoc.InlineShapes().get("Count").toInt();
    const int floating = wdoc.Shapes().get("Count").toInt();
    const std::vector<int> boxes = text_boxes();
    // Selected text gives way to n positions put in at its start.
    const auto replace_selection = [&](int n) {
        to_text();
        p.start = p.end = p.start + n;
    };
    switch (c.kind) {
    case Call::Type: {
        const QString pieces[] = {"abc", "x", " ", "Zeile", "\r", "Zeile\r", "a\rb", "\rdef", "ä€",
                                  QString("a") + QString::fromUcs4(U"\U0001F600") + "b"};
        const QString text = pieces[c.a % std::size(pieces)];
        sel.invoke("TypeText", {text});
        replace_selection(int(text.size()));
        return QStringLiteral("TypeText \"%1\"").arg(shown(text));
    }
    case Call::Move:
    case Call::Span: {
        // A position amid a character outside the Basic Multilingual Plane
        // stands before it.
        if (p.box >= 0 && !p.shape) {
            const int from = c.a % length, to = c.kind == Call::Move ? from : std::min(length, from + 1 + c.b % 8);
            sel.put("End", to);
            sel.put("Start", from);
            sel.put("End", to);
            p.start = from - s.amid(from);
            p.end = to - s.amid(to);
            placed();
            return QStringLiteral("im Textfeld Start = %1, End = %2").arg(from).arg(to);
        }
        const OfficeStory main = office_story(doc.invoke("getText"));
        const int from = c.a % main_length,
                  to = c.kind == Call::Move ? from : std::min(main_length, from + 1 + c.b % 8);
        caret(from);
        sel.put("End", to);
        p = Placed{-1, from - main.amid(from), to - main.amid(to), 0, p.set};
        placed();
        return QStringLiteral("Start = %1, End = %2").arg(from).arg(to);
    }
    case Call::Collapse: {
        const int how = c.a % 2 ? wdCollapseStart : wdCollapseEnd;
        sel.invoke("Collapse", {how});
        to_text();
        if (how == wdCollapseStart)
            p.end = p.start;
        else
            p.start = p.end = std::min(p.end, (p.box < 0 ? main_length : length) - 1);
        placed();
        return QStringLiteral("Collapse %1").arg(how == wdCollapseStart ? "wdCollapseStart" : "wdCollapseEnd");
    }
    case Call::MoveRight: {
        const int count = 1 + c.a % 3;
        const bool extend = c.b % 2;
        sel.invoke("MoveRight", {wdCharacter, count, extend ? wdExtend : wdMove});
        to_text();
        // A character outside the Basic Multilingual Plane is one step.
        const OfficeStory here = story_of(p);
        const int n = here.length();
        const auto step = [&](int at) { return at + 1 + here.amid(at + 1); };
        if (extend) {
            for (int k = 0; k < count && p.end < n; ++k)
                p.end = std::min(step(p.end), n);
        } else {
            int left = count;
            if (p.end > p.start) {
                p.start = p.end = std::min(p.end, n - 1);
                --left;
            }
            for (; left > 0 && p.start < n - 1; --left)
                p.start = p.end = step(p.start);
        }
        placed();
        return QStringLiteral("MoveRight wdCharacter, %1, %2").arg(count).arg(extend ? "wdExtend" : "wdMove");
    }
    case Call::HomeKey: {
        const int unit = c.a % 2 ? wdLine : wdStory;
        const bool extend = c.b % 3 == 0;
        sel.invoke("HomeKey", {unit, extend ? wdExtend : wdMove});
        to_text();
        const OfficeStory here = story_of(p);
        const int target = unit == wdStory ? 0 : here.start_of(here.paragraph_of(p.start));
        p.start = target;
        if (!extend)
            p.end = target;
        placed();
        return QStringLiteral("HomeKey %1, %2")
            .arg(unit == wdLine ? "wdLine" : "wdStory")
            .arg(extend ? "wdExtend" : "wdMove");
    }
    case Call::DeleteCount: {
        const int counts[] = {1, 2, 3, -1, -2};
        const int count = counts[c.a % std::size(counts)];
        sel.invoke("Delete", {wdCharacter, count});
        to_text();
        if (p.end > p.start) {
            p.end = p.start;
        } else if (count < 0) {
            const OfficeStory here = story_of(p);
            for (int k = count; k < 0 && p.start > 0; ++k)
                p.start = p.end = p.start - 1 - here.amid(p.start - 1);
        }
        return QStringLiteral("Delete wdCharacter, %1").arg(count);
    }
    case Call::Break:
        if (p.box >= 0 && !p.shape)
            return {};
        sel.invoke("InsertBreak", {wdSectionBreakNextPage});
        replace_selection(1);
        return QStringLiteral("InsertBreak wdSectionBreakNextPage");
    case Call::AddPicture:
        if (p.box >= 0 && !p.shape)
            return {};
        // In before the range, which then goes as far as it is not the
        // last paragraph end.
        add_picture(sel.get("Range"));
        to_text();
        {
            const int from = p.start, to = std::max(p.start, std::min(p.end, main_length - 1));
            p.inserted(from, 1);
            p.removed(from + 1, to + 1);
        }
        return QStringLiteral("InlineShapes.AddPicture Selection.Range");
    case Call::AddPictureLast: {
        // Not with a shape selected, which the text going may take along.
        if (p.box >= 0 || p.shape)
            return {};
        // In at the last paragraph's start, then that paragraph's text out after it.
        const OfficeStory main = office_story(doc.invoke("getText"));
        const int at = main.start_of(int(main.ends.size()) - 1);
        add_picture(wdoc.Paragraphs().get("Last").get("Range"));
        p.inserted(at, 1);
        p.removed(at + 1, main_length);
        return QStringLiteral("InlineShapes.AddPicture Paragraphs.Last.Range");
    }
    case Call::Paste:
    case Call::PasteSpecial:
        // A picture in a text box is no picture of the main text's.
        if (p.box >= 0 && !p.shape)
            return {};
        if (c.kind == Call::Paste)
            sel.invoke("Paste");
        else
            sel.invoke("PasteSpecial", {Variant(), false, wdInLine, false, wdPasteEnhancedMetafile});
        replace_selection(1);
        return c.kind == Call::Paste ? QStringLiteral("Paste") : QStringLiteral("PasteSpecial");
    case Call::ToShape: {
        if (in_line == 0)
            return {};
        const int i = c.a % in_line + 1;
        // The picture's position: the i-th picture in line of the office's text.
        const OfficeStory main = office_story(doc.invoke("getText"));
        const int pos = i <= int(main.pictures.size()) ? main.pictures[size_t(i - 1)] : -1;
        const Variant shape = wdoc.InlineShapes().invoke("Item", {i}).invoke("ConvertToShape");
        if (!p.shape && p.box < 0 && pos >= 0)
            p.removed(pos, pos + 1);
        if (c.b % 2) {
            shape.invoke("Select");
            p = Placed{-1, 0, 0, floating + 1, p.set};
            placed();
            return QStringLiteral("InlineShapes(%1).ConvertToShape.Select").arg(i);
        }
        return QStringLiteral("InlineShapes(%1).ConvertToShape").arg(i);
    }
    case Call::ToInline: {
        std::vector<int> pictures;
        for (int i = 1; i <= floating; ++i)
            if (std::find(boxes.begin(), boxes.end(), i) == boxes.end())
                pictures.push_back(i);
        if (pictures.empty())
            return {};
        const int i = pictures[size_t(c.a) % pictures.size()];
        wdoc.Shapes().invoke("Item", {i}).invoke("Select");
        const int at = std::min(sel.get("Start").toInt(), main_length - 1);
        sel.get("ShapeRange").invoke("ConvertToInlineShape");
        // The shape selected placed the selection anew: a format set at the
        // insertion point before went, also where it comes back to.
        p = Placed{-1, at + 1, at + 1, 0, {}};
        return QStringLiteral("Shapes(%1).Select, ShapeRange.ConvertToInlineShape").arg(i);
    }
    case Call::SelectShape: {
        if (floating == 0)
            return {};
        const int i = c.a % floating + 1;
        wdoc.Shapes().invoke("Item", {i}).invoke("Select");
        p = Placed{-1, 0, 0, i, p.set};
        placed();
        return QStringLiteral("Shapes(%1).Select").arg(i);
    }
    case Call::SizeInline:
    case Call::SizeShape: {
        const bool in_text = c.kind == Call::SizeInline;
        const int count = in_text ? in_line : floating;
        if (count == 0)
            return {};
        const int i = c.a % count + 1;
        const char *which = c.b % 2 ? "Width" : "Height";
        (in_text ? wdoc.InlineShapes() : wdoc.Shapes()).invoke("Item", {i}).put(which, 20.0 + c.c % 200);
        return QStringLiteral("%1(%2).%3 = %4")
            .arg(in_text ? "InlineShapes" : "Shapes")
            .arg(i)
            .arg(which)
            .arg(20 + c.c % 200);
    }
    case Call::MoveShape:
    case Call::WrapShape: {
        if (floating == 0)
            return {};
        const int i = c.a % floating + 1;
        const Variant shape = wdoc.Shapes().invoke("Item", {i});
        if (c.kind == Call::WrapShape && c.b % 4 == 3) {
            const int order = c.c % 2 ? msoSendBehindText : 4;  // msoBringInFrontOfText
            shape.invoke("ZOrder", {order});
            return QStringLiteral("Shapes(%1).ZOrder %2").arg(i).arg(order);
        }
        // Where it stands and how the text flows round it, in Word's values.
        const struct {
            const char *member;
            int values;
            bool of_wrap;
        } members[] = {{"Left", 300, false},
                       {"Top", 300, false},
                       {"RelativeHorizontalPosition", 4, false},
                       {"RelativeVerticalPosition", 4, false},
                       {"Type", 6, true},
                       {"Side", 4, true},
                       {"LockAnchor", 2, false}};
        const auto &m = members[c.kind == Call::MoveShape ? c.b % 4 : 4 + c.b % 3];
        const int value = m.values == 2 ? -(c.c % 2) : c.c % m.values;
        const Variant target = m.of_wrap ? shape.get("WrapFormat") : shape;
        if (m.values == 300)
            target.put(m.member, double(value));
        else
            target.put(m.member, value);
        return QStringLiteral("Shapes(%1).%2%3 = %4").arg(i).arg(m.of_wrap ? "WrapFormat." : "", m.member).arg(value);
    }
    case Call::AddTextbox:
        wdoc.Shapes().invoke("AddTextbox",
                             {msoTextOrientationHorizontal, double(c.a % 200), double(c.b % 200), 120.0, 60.0});
        return QStringLiteral("Shapes.AddTextbox");
    case Call::IntoTextbox: {
        if (boxes.empty())
            return {};
        const size_t k = size_t(c.a) % boxes.size();
        const Variant range = wdoc.Shapes().invoke("Item", {boxes[k]}).get("TextFrame").get("TextRange");
        range.invoke("Select");
        p = Placed{int(k), 0, 0, 0, p.set};
        p.end = story_of(p).length() - 1;
        placed();
        if (c.b % 2) {
            sel.invoke("Collapse", {wdCollapseStart});
            p.end = 0;
            placed();
            return QStringLiteral("Shapes(%1).TextFrame.TextRange.Select, Collapse").arg(boxes[k]);
        }
        return QStringLiteral("Shapes(%1).TextFrame.TextRange.Select").arg(boxes[k]);
    }
    case Call::BackToMain: {
        if (p.box < 0 || p.shape)
            return {};
        sel.get("Sections").get("First").get("Range").invoke("Select");
        // The section of the text box's anchor, whole.
        const OfficeStory main = office_story(doc.invoke("getText"));
        const int paragraph = main.paragraph_of(
            office_position(main, doc.invoke("getTextFrames").invoke("getByIndex", {p.box}).invoke("getAnchor")));
        int first = 0, last = int(main.paragraphs.size()) - 1;
        for (int k = 1; k < int(main.paragraphs.size()); ++k) {
            if (main.paragraphs[size_t(k)].get("PageDescName").toString().isEmpty())
                continue;
            if (k <= paragraph)
                first = k;
            else if (k - 1 < last)
                last = k - 1;
        }
        p = Placed{-1, main.start_of(first), main.ends[size_t(last)] + 1, 0, p.set};
        placed();
        return QStringLiteral("Selection.Sections.First.Range.Select");
    }
    case Call::SelectRange: {
        const OfficeStory main = office_story(doc.invoke("getText"));
        const int from = c.a % (main_length + 1), to = std::min(main_length, from + c.b % 10);
        wdoc.Range(from, to).invoke("Select");
        // An insertion point stands before the last paragraph end at the
        // latest, none amid a character outside the Basic Multilingual Plane.
        const int start = from - main.amid(from), end = to - main.amid(to);
        p = Placed{-1, start < end ? start : std::min(start, main_length - 1),
                   start < end ? end : std::min(start, main_length - 1), 0, p.set};
        placed();
        return QStringLiteral("Range(%1, %2).Select").arg(from).arg(to);
    }
    case Call::FontValue: {
        if (p.shape)
            return {};
        const Variant font = sel.get("Font");
        const char *names[] = {"Courier New", "Arial", "Liberation Mono"};
        const double sizes[] = {6, 9, 10, 11.5, 12};
        const int underlines[] = {0, 1, 3, 4};
        QString name, value;
        switch (c.a % 5) {
        case 0: name = "Name"; value = names[c.b % 3]; font.put("Name", value); break;
        case 1: name = "Size"; value = number(sizes[c.b % 5]); font.put("Size", sizes[c.b % 5]); break;
        case 2: name = "Bold"; value = c.b % 2 ? "-1" : "0"; font.put("Bold", c.b % 2 ? 1 : 0); break;
        case 3: name = "Italic"; value = c.b % 2 ? "-1" : "0"; font.put("Italic", c.b % 2 ? -1 : 0); break;
        default:
            name = "Underline";
            value = QString::number(underlines[c.b % 4]);
            font.put("Underline", underlines[c.b % 4]);
        }
        p.set[name] = value;
        if (p.end > p.start) {
            if (!span_format || span_format->box != p.box || span_format->start != p.start ||
                span_format->end != p.end)
                span_format = SpanFormat{p.box, p.start, p.end, {}};
            span_format->set[name] = value;
        } else {
            // Set in an empty paragraph, it formats the paragraph's end.
            span_format.reset();
        }
        return QStringLiteral("Font.%1 = %2").arg(name, value);
    }
    case Call::ParagraphValue: {
        if (p.shape)
            return {};
        const Variant format = sel.get("ParagraphFormat");
        const double spaces[] = {0, 3.5, 6, 12};
        switch (c.a % 5) {
        case 0:
            format.put("SpaceBefore", spaces[c.b % 4]);
            return QStringLiteral("ParagraphFormat.SpaceBefore = %1").arg(spaces[c.b % 4]);
        case 1:
            format.put("SpaceAfter", spaces[c.b % 4]);
            return QStringLiteral("ParagraphFormat.SpaceAfter = %1").arg(spaces[c.b % 4]);
        case 2:
            format.put("SpaceBeforeAuto", c.b % 2 ? -1 : 0);
            return QStringLiteral("ParagraphFormat.SpaceBeforeAuto = %1").arg(c.b % 2 ? -1 : 0);
        case 3:
            format.put("SpaceAfterAuto", c.b % 2 ? -1 : 0);
            return QStringLiteral("ParagraphFormat.SpaceAfterAuto = %1").arg(c.b % 2 ? -1 : 0);
        default:
            format.put("LineSpacingRule", c.b % 3);
            return QStringLiteral("ParagraphFormat.LineSpacingRule = %1").arg(c.b % 3);
        }
    }
    case Call::PageSetup: {
        Variant setup;
        QString which;
        const int sections = wdoc.Sections().get("Count").toInt();
        switch (c.a % 3) {
        case 0: setup = wdoc.PageSetup(); which = "PageSetup"; break;
        case 1: {
            const int k = c.b % sections + 1;
            setup = wdoc.Sections().invoke("Item", {k}).get("PageSetup");
            which = QStringLiteral("Sections(%1).PageSetup").arg(k);
            break;
        }
        default: {
            const int from = c.b % main_length;
            setup = wdoc.Range(from, main_length).get("PageSetup");
            which = QStringLiteral("Range(%1, Content.End).PageSetup").arg(from);
        }
        }
        const char *margins[] = {"TopMargin", "BottomMargin", "LeftMargin", "RightMargin"};
        if (c.c % 5 == 4) {
            setup.put("Orientation", c.c % 2);
            return which + QStringLiteral(".Orientation = %1").arg(c.c % 2);
        }
        const double points = (c.c % 3 + 1) * 17.0;
        setup.put(margins[c.c % 4], points);
        return which + QStringLiteral(".%1 = %2").arg(margins[c.c % 4]).arg(points);
    }
    case Call::ScreenUpdating:
        updating = !updating;
        app.Set_ScreenUpdating(updating);
        return QStringLiteral("ScreenUpdating = %1").arg(updating ? "True" : "False");
    case Call::ToEnd:
        if (p.box >= 0 && !p.shape)
            return {};
        to_end();
        // Start past the end stands before the last paragraph end; End stays
        // unless Start passes it.
        to_text();
        p.start = main_length - 1;
        p.end = std::max(p.end, p.start);
        placed();
        return QStringLiteral("Start = Content.End + 1, Start = Start + 1");
    case Call::AddField: {
        if (p.shape)
            return {};
        sel.get("Fields").invoke("Add", {sel.get("Range"), wdFieldEmpty, QStringLiteral("TITLE \"Titel\""), true});
        replace_selection(1);
        return QStringLiteral("Fields.Add Selection.Range, wdFieldEmpty, \"TITLE \"\"Titel\"\"\", True");
    }
    case Call::Kinds:
        break;
    }
    return {};
}

// The list of `n` calls drawn from `seed`, with screen updating on and then
// off at first: whether the record, the office's document and the answers
// held after each stretch of calls.
bool WordCallListTest::list_holds(unsigned seed, int n, bool verbose) {
    bool held = true;
    // With screen updating off the server keeps typed text back across
    // calls: the list is held against the office after stretches of 5 to
    // 30 calls, at its end, and before a call placed by the office's text
    // while the office lacks text kept back; with it on, after every call.
    std::mt19937 stretches(seed ^ 0x5713e7c4u);
    const auto stretch = [&] { return 5 + int(stretches() % 26); };
    const std::vector<Call> calls = calls_of(seed, n);
    for (const bool first_updating : {true, false}) {
        add_document(first_updating);
        span_format.reset();
        bool updating = first_updating;
        Placed p;
        QStringList done;
        unsigned k = 0;
        int unchecked = 0, length = stretch();
        // Whether the list still holds after the calls done.
        const auto holds = [&](const QString &call) {
            unchecked = 0;
            length = stretch();
            const QString differ = check_list_call(p, updating, seed * 1000 + k, verbose ? call : QString());
            if (differ.isEmpty())
                return true;
            ADD_FAILURE() << "seed " << seed << (first_updating ? ", screen updating on" : ", screen updating off")
                          << "\n  calls: " << done.join("; ").toStdString() << differ.toStdString();
            return false;
        };
        for (const Call &c : calls) {
            ++k;
            try {
                if (unchecked > 0 && placed_by_office_text(c.kind) &&
                    office_story(doc.invoke("getText")).length() != content_end() && !holds(QString())) {
                    held = false;
                    break;
                }
                const QString call = perform(c, p, updating);
                if (!call.isEmpty()) {
                    done << call;
                    ++unchecked;
                }
                const bool last = k == calls.size();
                if (unchecked == 0 || (!updating && !last && unchecked < length) || holds(call))
                    continue;
            } catch (const Error &e) {
                ADD_FAILURE() << "seed " << seed << (first_updating ? ", screen updating on" : ", screen updating off")
                              << "\n  calls: " << done.join("; ").toStdString() << "\n  call " << k << " (kind "
                              << int(c.kind) << ") or its check raised: " << e.what();
            }
            held = false;
            break;
        }
    }
    return held;
}

TEST_F(WordCallListTest, generated_lists_of_every_call_keep_the_record_the_offices_document_and_answer_as_word) {
    const bool verbose = qEnvironmentVariableIsSet("QUARVEL_WORD_RECORD_VERBOSE");
    const int n = qEnvironmentVariableIsSet("QUARVEL_WORD_LIST_CALLS")
        ? qEnvironmentVariableIntValue("QUARVEL_WORD_LIST_CALLS")
        : 60;
    for_each_seed("QUARVEL_WORD_LIST_SEEDS", 4, [&](unsigned seed) { return list_holds(seed, n, verbose); });
}

// Lists that once parted from Word: seed 2020's 120 calls end with a span
// "lä€ea" amid a paragraph beside a text box's anchor, where every
// character holds Liberation Serif, not bold, not italic; the office counts
// that span "ambiguous" (some characters hold it by a format of their own),
// and the server answered undefined for all three.
TEST_F(WordCallListTest, lists_that_once_parted_from_word_hold) {
    const std::pair<unsigned, int> lists[] = {{2020, 120}};
    for (const auto &[seed, n] : lists)
        EXPECT_TRUE(list_holds(seed, n, false)) << "seed " << seed << ", " << n << " calls";
}

}  // namespace

// Automatic space before switched on, a size set and a picture pasted (in
// each order), then "Zeile" and a paragraph end typed: the paragraph the
// insertion point is in then has Word's automatic 14 pt before it, in the
// office's document as in the server's answer, with screen updating on and
// off, in an empty document and beside text before, after and around it.
TEST_F(WordCallListTest, automatic_space_before_follows_a_paste_and_the_paragraph_ends_typed_after_it) {
    const std::vector<std::vector<const char *>> orders = {
        {"auto", "size", "paste"}, {"auto", "size", "special"}, {"size", "auto", "paste"}, {"auto", "paste", "size"}};
    // The text first typed, and where the insertion point then goes.
    const std::pair<QString, int> befores[] = {{"", -1}, {"abc", -1}, {"abc\r", -1}, {"abc", 0}, {"x\ry", 1}};
    const QStringList typings[] = {{"Zeile\r"}, {"Zeile", "\r"}};
    for (const bool updating : {true, false})
        for (const auto &[before, at] : befores)
            for (const auto &order : orders)
                for (const QStringList &typing : typings) {
                    QStringList steps;
                    for (const char *step : order)
                        steps << step;
                    const std::string what = QStringLiteral("%1, \"%2\" at %3, %4, typed %5")
                                                 .arg(updating ? "updating on" : "updating off", shown(before))
                                                 .arg(at)
                                                 .arg(steps.join(' '), shown(typing.join('|')))
                                                 .toStdString();
                    add_document(updating);
                    if (!before.isEmpty())
                        type(before);
                    if (at >= 0)
                        caret(at);
                    for (const char *step : order) {
                        const QString s = QString::fromLatin1(step);
                        if (s == "auto")
                            selection().get("ParagraphFormat").put("SpaceBeforeAuto", -1);
                        else if (s == "size")
                            selection().get("Font").put("Size", 16);
                        else if (s == "paste")
                            selection().invoke("Paste");
                        else
                            selection().invoke("PasteSpecial", {Variant(), false, wdInLine, false, wdPasteEnhancedMetafile});
                    }
                    for (const QString &piece : typing)
                        type(piece);
                    const Variant format = selection().get("ParagraphFormat");
                    EXPECT_EQ(format.get("SpaceBefore").toDouble(), 14.0) << what;
                    EXPECT_EQ(format.get("SpaceBeforeAuto").toInt(), -1) << what;
                    app.Set_ScreenUpdating(true);
                    // The office's paragraph at the insertion point.
                    const int pos = start();
                    const OfficeStory main = office_story(doc.invoke("getText"));
                    int k = 0;
                    while (k < int(main.ends.size()) && main.ends[size_t(k)] < pos)
                        ++k;
                    const Variant paragraphs = doc.invoke("getText").invoke("createEnumeration");
                    Variant paragraph;
                    for (int i = 0; i <= k; ++i)
                        paragraph = paragraphs.invoke("nextElement");
                    EXPECT_EQ(std::lround(paragraph.get("ParaTopMargin").toInt() / (2540.0 / 72)), 14) << what;
                }
}
