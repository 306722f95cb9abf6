// Word's rule for the format of typed text, checked on the test office with
// screen updating on (every call reaches the office) and off (the server
// gathers typed text): random sequences of the calls the Word road makes,
// both documents read back and compared with each other and with a model.

#include "common/failing_calls.h"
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
#include <optional>
#include <random>

using namespace Automation;
using namespace WordServer;
using failing_calls::FailingCalls;
using failing_calls::Fault;

namespace {

using office_docs::close_text_documents;
using office_docs::text_documents;

// The character format as the test reads it and Word's rule gives it.
struct Look {
    QString name;
    double size = 0;
    bool bold = false, italic = false, underline = false;
    bool operator==(const Look &) const = default;
    QString text() const {
        return QString("%1 %2%3%4%5").arg(name).arg(size).arg(bold ? " fett" : "").arg(italic ? " kursiv" : "")
            .arg(underline ? " unterstrichen" : "");
    }
};

// Whether two formats agree in the value the office property names.
bool same_in(const QString &property, const Look &a, const Look &b) {
    return (property == "CharFontName" && a.name == b.name) || (property == "CharHeight" && a.size == b.size) ||
           (property == "CharWeight" && a.bold == b.bold) || (property == "CharPosture" && a.italic == b.italic) ||
           (property == "CharUnderline" && a.underline == b.underline);
}

const QStringList char_names{"CharFontName", "CharHeight", "CharWeight", "CharPosture", "CharUnderline"};
const QStringList para_names{"ParaTopMargin", "ParaBottomMargin", "ParaLineSpacing"};

Look look_of(const Variant &o) {
    return {o.get("CharFontName").toString(), o.get("CharHeight").toDouble(), o.get("CharWeight").toDouble() > 100,
            o.get("CharPosture").toInt() != 0, o.get("CharUnderline").toInt() != 0};
}

QString value_text(const QString &name, const Variant &v) {
    if (name == "ParaLineSpacing")
        return QString("%1/%2").arg(v.get("Mode").toInt()).arg(v.get("Height").toInt());
    if (name == "CharFontName")
        return v.toString();
    return QString::number(v.toDouble());
}

// A paragraph or text portion's own values: name=value, what it stores itself.
QStringList own_values(const Variant &o, const QStringList &names) {
    QStringList own;
    for (const QString &n : names)
        if (o.invoke("getPropertyState", {n}).toInt() == 0)  // DIRECT_VALUE
            own << n + "=" + value_text(n, o.get(n));
    return own;
}

struct Portion {
    QString type, text;
    Look look;
    QStringList own;
    bool operator==(const Portion &) const = default;
};

struct Paragraph {
    QString page_style;
    Look mark;  // the format of its end
    QString para;  // its paragraph values
    QStringList own;
    std::vector<Portion> portions;
    bool operator==(const Paragraph &) const = default;
    QString text() const {
        QString t;
        for (const Portion &p : portions)
            if (p.type == "Text")
                t += p.text;
        return t;
    }
    QString dump() const {
        QString s = QString("[%1] %2 | %3 | own %4 |").arg(page_style, mark.text(), para, own.join(','));
        for (const Portion &p : portions)
            s += QString(" %1\"%2\" %3 own %4;").arg(p.type == "Text" ? "" : p.type, p.text, p.look.text(), p.own.join(','));
        return s;
    }
};

struct Document {
    std::vector<Paragraph> paragraphs;
    std::vector<QString> reads;  // what the calls read in the middle
    QString failure;             // a call that raised
    bool operator==(const Document &) const = default;
};

std::vector<Paragraph> read_paragraphs(const Variant &doc) {
    std::vector<Paragraph> out;
    const auto paras = doc.invoke("getText").invoke("createEnumeration");
    while (paras.invoke("hasMoreElements").toBool()) {
        const auto p = paras.invoke("nextElement");
        Paragraph para;
        para.page_style = p.get("PageDescName").toString();
        para.mark = look_of(p);
        for (const QString &n : para_names)
            para.para += value_text(n, p.get(n)) + " ";
        para.own = own_values(p, char_names + para_names);
        const auto portions = p.invoke("createEnumeration");
        while (portions.invoke("hasMoreElements").toBool()) {
            const auto r = portions.invoke("nextElement");
            Portion portion{r.get("TextPortionType").toString(), r.invoke("getString").toString(), look_of(r), {}};
            if (portion.type == "Text" && portion.text.isEmpty())
                continue;  // an empty hint at the end: no text carries it
            portion.own = own_values(r, char_names);
            para.portions.push_back(portion);
        }
        out.push_back(para);
    }
    return out;
}

// One call of the Word road.
struct Call {
    enum Kind {
        Type, Bold, Italic, Underline, Size, Name, Spacing, SpaceBefore, SpaceAfter, LineSpacing, Break, Refresh, Read,
        Paste, AddPicture, ConvertToShape
    };
    Kind kind;
    QString text = {};
    double value = 0;
};

QString call_text(const Call &c) {
    QString t = c.text;
    t.replace("\r", "\\r").replace("\t", "\\t");
    switch (c.kind) {
    case Call::Type: return QString("TypeText \"%1\"").arg(t);
    case Call::Bold: return QString("Bold %1").arg(c.value);
    case Call::Italic: return QString("Italic %1").arg(c.value);
    case Call::Underline: return QString("Underline %1").arg(c.value);
    case Call::Size: return QString("Size %1").arg(c.value);
    case Call::Name: return QString("Name \"%1\"").arg(c.text);
    case Call::Spacing: return QString("SpaceBefore/After %1").arg(c.value);
    case Call::SpaceBefore: return QString("SpaceBefore %1").arg(c.value);
    case Call::SpaceAfter: return QString("SpaceAfter %1").arg(c.value);
    case Call::LineSpacing: return QString("LineSpacingRule %1").arg(c.value);
    case Call::Break: return QString("InsertBreak 2, page set-up %1").arg(c.value ? "quer" : "hoch");
    case Call::Refresh: return "ScreenUpdating True, zurück";
    case Call::Read: return "Start, Content.End, Range.Text lesen";
    case Call::Paste: return "Paste";
    case Call::AddPicture: return "InlineShapes.AddPicture(..., Paragraphs.Last.Range)";
    case Call::ConvertToShape: return "InlineShapes.Item(1).ConvertToShape.Select, Start := Content.End + 1";
    }
    return {};
}

QString sequence_text(const std::vector<Call> &calls) {
    QStringList l;
    for (const Call &c : calls)
        l << call_text(c);
    return l.join("; ");
}

// A sequence of calls named by what it shows.
struct Case {
    const char *name;
    std::vector<Call> calls;
};

// Word's rule: the format set on the selection holds for everything typed
// after it, paragraph ends included, until it is changed; an empty
// paragraph at the insertion point takes it when something is typed there.
struct Model {
    struct Para {
        QString text;  // a picture in the text is U+FFFC
        std::vector<Look> looks;
        Look mark;
        bool ended = false;  // its end was typed
        bool picture = false;
        // Space before and after in points and line spacing in percent, as
        // given by the road; else the style's.
        std::optional<double> before = std::nullopt, after = std::nullopt;
        std::optional<int> line = std::nullopt;
    };
    Look format;
    std::vector<Para> paragraphs;
    int pictures = 0;  // in line
    // A floating picture's anchor stays at the insertion point when it was
    // there: the text typed at it goes the office's ordinary way.
    bool anchor_here = false;
    int sections = 1;
    std::vector<QString> reads;
    // Floating pictures: the paragraph and character each is anchored at.
    std::vector<std::pair<int, int>> anchors;

    explicit Model(const Look &defaults) : format(defaults), paragraphs{Para{{}, {}, defaults, false, false}} {}
    int length() const {
        int n = 0;
        for (const Para &p : paragraphs)
            n += int(p.text.size()) + 1;
        return n;
    }
    Para &last() { return paragraphs.back(); }
    void end_paragraph() {
        last().mark = format;
        last().ended = true;
        // A new paragraph continues the one it was split from.
        paragraphs.push_back(Para{{}, {}, format, false, false, last().before, last().after, last().line});
    }
    void type(const QString &text) {
        for (const QChar c : text) {
            if (anchor_here)
                last().picture = true;
            if (c == '\r') {
                const std::pair<int, int> end{int(paragraphs.size()) - 1, int(last().text.size())};
                end_paragraph();
                // An anchor at the end goes on to the new paragraph; text typed at it goes after it.
                for (auto &a : anchors)
                    if (a == end)
                        a = {end.first + 1, 0};
                continue;
            }
            if (last().text.isEmpty())
                last().mark = format;
            last().text += c;
            last().looks.push_back(format);
        }
    }
    void picture_here(bool replace) {
        if (replace) {
            // The paragraph's text goes with the anchors inside it; one at its
            // start stays before the new picture, one at its end after it.
            const int at = int(paragraphs.size()) - 1, end = int(last().text.size());
            std::erase_if(anchors, [&](const auto &a) { return a.first == at && a.second > 0 && a.second < end; });
            for (auto &a : anchors)
                if (a.first == at && a.second == end && end > 0)
                    a.second = 1;
            last().text.clear();
            last().looks.clear();
        }
        last().text += QChar(0xFFFC);
        last().looks.push_back(format);
        last().picture = true;
        ++pictures;
    }
    void convert_first_picture() {
        for (int k = 0; k < int(paragraphs.size()); ++k) {
            Para &p = paragraphs[size_t(k)];
            const qsizetype i = p.text.indexOf(QChar(0xFFFC));
            if (i >= 0) {
                anchor_here = &p == &paragraphs.back() && i + 1 == p.text.size();
                p.text.remove(i, 1);
                p.looks.erase(p.looks.begin() + i);
                --pictures;
                // Anchored where it stood.
                for (auto &a : anchors)
                    if (a.first == k && a.second > int(i))
                        --a.second;
                anchors.emplace_back(k, int(i));
                return;
            }
        }
    }
    // The pictures as the office shows them: in line (1) or at a character (4).
    std::vector<office_docs::Picture> all_pictures() const {
        std::vector<office_docs::Picture> out;
        for (int k = 0; k < int(paragraphs.size()); ++k)
            for (int i = 0; i < paragraphs[size_t(k)].text.size(); ++i)
                if (paragraphs[size_t(k)].text[i] == QChar(0xFFFC))
                    out.push_back({1, k, i});
        for (const auto &[para, offset] : anchors)
            out.push_back({4, para, offset});
        std::sort(out.begin(), out.end());
        return out;
    }
    bool any_picture() const {
        return std::any_of(paragraphs.begin(), paragraphs.end(), [](const Para &p) { return p.picture; });
    }
};

// Random calls as the road makes them: texts with paragraph ends inside and
// at the end, tabs, umlauts and the euro sign, format switches anywhere.
std::vector<Call> generate(unsigned seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const QStringList pieces{"a", "Zeile", " ", "  ", "\t", "ä", "Ü", "ß", "€", "<&>", "x'y", "12,5", "\r", "\r", "\r"};
    const QStringList names{"Courier New", "Arial", "Liberation Mono"};
    const double sizes[] = {6, 9, 10, 11, 12};
    std::vector<Call> calls;
    const int n = 6 + pick(20);
    for (int i = 0; i < n; ++i) {
        const int k = pick(100);
        if (k < 40) {
            QString t;
            for (int j = 1 + pick(4); j > 0; --j)
                t += pieces[pick(int(pieces.size()))];
            calls.push_back({Call::Type, t});
        } else if (k < 48) {
            calls.push_back({Call::Bold, {}, double(pick(2))});
        } else if (k < 53) {
            calls.push_back({Call::Italic, {}, pick(2) ? -1.0 : 0.0});
        } else if (k < 61) {
            calls.push_back({Call::Underline, {}, double(pick(2))});
        } else if (k < 69) {
            calls.push_back({Call::Size, {}, sizes[pick(5)]});
        } else if (k < 75) {
            calls.push_back({Call::Name, names[pick(3)]});
        } else if (k < 78) {
            calls.push_back({Call::Spacing, {}, double(pick(2) * 6)});
        } else if (k < 84) {
            calls.push_back({Call::Break, {}, double(pick(2))});
        } else if (k < 88) {
            calls.push_back({Call::Refresh});
        } else if (k < 94) {
            calls.push_back({Call::Read});
        } else if (k < 96) {
            calls.push_back({Call::Paste});
        } else if (k < 98) {
            calls.push_back({Call::AddPicture});
        } else {
            calls.push_back({Call::ConvertToShape});
        }
    }
    return calls;
}

class WordSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        office_env::use();
        close_text_documents();
        app.Connect();
        png = office_docs::small_png(dir.path());
        ASSERT_FALSE(png.isEmpty());
        office_docs::picture_to_clipboard(png);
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

    // The document's own paragraph style: what a new document shows.
    Look defaults() {
        const auto style = office_docs::desktop()
                               .invoke("loadComponentFromURL", {"private:factory/swriter", "_blank", 0,
                                                                Variant::array({property_value("Hidden", true)})});
        const auto s = style.invoke("getStyleFamilies").invoke("getByName", {"ParagraphStyles"}).invoke("getByName", {"Standard"});
        const Look l = look_of(s);
        style_para.clear();
        for (const QString &n : para_names)
            style_para << value_text(n, s.get(n));
        style.invoke("close", {true});
        return l;
    }

    // The calls on a new document, screen updating on or off; the document read back.
    Document run(const std::vector<Call> &calls, bool updating) {
        Document result;
        app.Documents().invoke("Add", {Variant(), Variant(), Variant(), true});
        wdoc.ConnectTo(app.ActiveDocument());
        const auto sel = app.Selection();
        font.ConnectTo(sel.get("Font"));
        paragraph.ConnectTo(sel.get("ParagraphFormat"));
        const auto docs = text_documents();
        const Variant doc = docs.front();
        app.Set_ScreenUpdating(updating);
        for (const Call &c : calls) {
            try {
                perform(c, updating, result.reads);
            } catch (const Error &e) {
                result.failure = call_text(c) + ": " + QString::fromUtf8(e.what());
                break;
            }
        }
        app.Set_ScreenUpdating(true);
        result.paragraphs = read_paragraphs(doc);
        font.Disconnect();
        paragraph.Disconnect();
        wdoc.Close(0);
        wdoc.Disconnect();
        return result;
    }

    void perform(const Call &c, bool updating, std::vector<QString> &reads) {
        const auto sel = app.Selection();
        switch (c.kind) {
        case Call::Type: sel.invoke("TypeText", {c.text}); break;
        case Call::Bold: font.Set_Bold(int(c.value)); break;
        case Call::Italic: font.Set_Italic(int(c.value)); break;
        case Call::Underline: font.Set_Underline(int(c.value)); break;
        case Call::Size: font.Set_Size(float(c.value)); break;
        case Call::Name: font.Set_Name(c.text); break;
        case Call::Spacing:
            paragraph.Set_SpaceBeforeAuto(0);
            paragraph.Set_SpaceBefore(float(c.value));
            paragraph.Set_SpaceAfter(float(c.value));
            paragraph.Set_LineSpacingRule(0);
            break;
        case Call::SpaceBefore: paragraph.Set_SpaceBefore(float(c.value)); break;
        case Call::SpaceAfter: paragraph.Set_SpaceAfter(float(c.value)); break;
        case Call::LineSpacing: paragraph.Set_LineSpacingRule(int(c.value)); break;
        case Call::Break: {
            sel.invoke("InsertBreak", {2});
            sel.put("Start", sel.get("Start").toInt() + 1);
            const auto ps = wdoc.Range(sel.get("Start"), wdoc.Content().get("End")).get("PageSetup");
            ps.put("Orientation", int(c.value));
            ps.put("TopMargin", double(app.CentimetersToPoints(c.value ? 1.5f : 2.2f)));
            ps.put("LeftMargin", double(app.CentimetersToPoints(2.2f)));
            break;
        }
        case Call::Refresh:
            app.Set_ScreenUpdating(true);
            app.Set_ScreenUpdating(updating);
            break;
        case Call::Read: {
            const int start = sel.get("Start").toInt(), end = wdoc.Content().get("End").toInt();
            reads.push_back(QString("Start %1, End %2, Text \"%3\"")
                                .arg(start)
                                .arg(end)
                                .arg(wdoc.Range(0, end).get("Text").toString()));
            break;
        }
        case Call::Paste: sel.invoke("Paste"); break;
        case Call::AddPicture:
            wdoc.InlineShapes().invoke("AddPicture",
                                       {png, false, true, wdoc.Paragraphs().get("Last").get("Range")});
            break;
        case Call::ConvertToShape:
            if (wdoc.InlineShapes().get("Count").toInt() == 0)
                break;
            wdoc.InlineShapes().invoke("Item", {1}).invoke("ConvertToShape").invoke("Select");
            sel.put("Start", wdoc.Content().get("End").toInt() + 1);
            break;
        }
    }

    // Word's document for the calls.
    static Model expected(const std::vector<Call> &calls, const Look &defaults) {
        Model m(defaults);
        for (const Call &c : calls) {
            switch (c.kind) {
            case Call::Type: m.type(c.text); break;
            case Call::Bold: m.format.bold = c.value != 0; break;
            case Call::Italic: m.format.italic = c.value != 0; break;
            case Call::Underline: m.format.underline = c.value != 0; break;
            case Call::Size: m.format.size = c.value; break;
            case Call::Name: m.format.name = c.text; break;
            // Paragraph format goes to the paragraph at the insertion point at
            // once, each value by itself.
            case Call::Spacing:
                m.last().before = m.last().after = c.value;
                m.last().line = 100;
                break;
            case Call::SpaceBefore: m.last().before = c.value; break;
            case Call::SpaceAfter: m.last().after = c.value; break;
            case Call::LineSpacing: m.last().line = 100 + 50 * int(c.value); break;  // single, 1.5 or double
            case Call::Break:
                if (m.anchor_here)
                    m.last().picture = true;
                m.end_paragraph();
                ++m.sections;
                break;
            case Call::Read: {
                QString text;
                for (const Model::Para &p : m.paragraphs)
                    text += p.text + "\r";
                m.reads.push_back(QString("Start %1, End %2, Text \"%3\"")
                                      .arg(m.length() - 1)
                                      .arg(m.length())
                                      .arg(text));
                break;
            }
            case Call::Paste: m.picture_here(false); break;
            case Call::AddPicture: m.picture_here(true); break;
            case Call::ConvertToShape: m.convert_first_picture(); break;
            default: break;
            }
        }
        return m;
    }

    // What is wrong with the two documents; empty when nothing.
    QString check(const std::vector<Call> &calls, const Look &defaults) {
        const Document off = run(calls, false);
        const Document on = run(calls, true);
        if (!on.failure.isEmpty() || !off.failure.isEmpty())
            return "Fehler: an: " + on.failure + " / aus: " + off.failure;
        if (!(off == on)) {
            QString d = "die Dokumente mit Bildschirmaktualisierung an und aus unterscheiden sich:";
            for (size_t i = 0; i < std::max(on.paragraphs.size(), off.paragraphs.size()); ++i) {
                const QString a = i < on.paragraphs.size() ? on.paragraphs[i].dump() : "-";
                const QString b = i < off.paragraphs.size() ? off.paragraphs[i].dump() : "-";
                if (a != b)
                    d += QString("\n  Absatz %1 an:  %2\n  Absatz %1 aus: %3").arg(i).arg(a, b);
            }
            if (on.reads != off.reads)
                d += "\n  gelesen an: " + QStringList(on.reads.begin(), on.reads.end()).join(" | ") +
                     "\n  gelesen aus: " + QStringList(off.reads.begin(), off.reads.end()).join(" | ");
            return d;
        }
        const Model m = expected(calls, defaults);
        return against_model(on, m, defaults);
    }

    // A paragraph's values as read back: each the style's unless given; the
    // office holds spacing in 1/100 mm.
    QString para_values(const Model::Para &e) const {
        const auto hmm = [](double points) { return QString::number(std::lround(points * 2540.0 / 72.0)); };
        return QString("%1 %2 %3 ").arg(e.before ? hmm(*e.before) : style_para[0], e.after ? hmm(*e.after) : style_para[1],
                                         e.line ? QString("0/%1").arg(*e.line) : style_para[2]);
    }

    QString against_model(const Document &d, const Model &m, const Look &defaults) const {
        if (d.paragraphs.size() != m.paragraphs.size())
            return QString("%1 Absätze statt %2").arg(d.paragraphs.size()).arg(m.paragraphs.size());
        if (!m.any_picture() && d.reads != m.reads)
            return "gelesen: " + QStringList(d.reads.begin(), d.reads.end()).join(" | ") +
                   "\n  erwartet: " + QStringList(m.reads.begin(), m.reads.end()).join(" | ");
        for (size_t i = 0; i < m.paragraphs.size(); ++i) {
            const Paragraph &p = d.paragraphs[i];
            const Model::Para &e = m.paragraphs[i];
            QString expected_text;
            std::vector<Look> looks;
            for (int k = 0; k < e.text.size(); ++k)
                if (e.text[k] != QChar(0xFFFC)) {
                    expected_text += e.text[k];
                    looks.push_back(e.looks[size_t(k)]);
                }
            if (p.text() != expected_text)
                return QString("Absatz %1: Text \"%2\" statt \"%3\"").arg(i).arg(p.text(), expected_text);
            int k = 0;
            for (const Portion &r : p.portions) {
                if (r.type != "Text")
                    continue;
                for (int j = 0; j < r.text.size(); ++j, ++k)
                    if (!(r.look == looks[size_t(k)]))
                        return QString("Absatz %1, Zeichen %2 \"%3\": %4 statt %5")
                            .arg(i).arg(k).arg(r.text[j]).arg(r.look.text(), looks[size_t(k)].text());
                // A text portion stores only what differs from its paragraph.
                for (const QString &own : r.own) {
                    if (same_in(own.section('=', 0, 0), r.look, p.mark))
                        return QString("Absatz %1: \"%2\" hat %3 als eigenen Wert, wie sein Absatz").arg(i).arg(r.text, own);
                }
            }
            if ((e.ended || e.text.isEmpty()) && !(p.mark == e.mark))
                return QString("Absatz %1: Absatzende %2 statt %3").arg(i).arg(p.mark.text(), e.mark.text());
            if (p.para != para_values(e))
                return QString("Absatz %1: Absatzwerte %2statt %3").arg(i).arg(p.para, para_values(e));
            // A paragraph stores only what differs from its style.
            for (const QString &own : p.own) {
                if (same_in(own.section('=', 0, 0), p.mark, defaults))
                    return QString("Absatz %1 hat %2 als eigenen Wert, wie die Vorlage").arg(i).arg(own);
            }
        }
        return {};
    }

    void check_each(const std::vector<Case> &cases, const Look &defaults) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(check(c.calls, defaults).toStdString(), "");
        }
    }

    // The shortest sequence found that still fails, by leaving out calls.
    std::vector<Call> shrink(std::vector<Call> calls, const Look &defaults) {
        int tries = 0;
        for (size_t chunk = calls.size() / 2; chunk >= 1 && tries < 80; chunk /= 2) {
            for (size_t i = 0; i + chunk <= calls.size() && tries < 80;) {
                std::vector<Call> fewer = calls;
                fewer.erase(fewer.begin() + long(i), fewer.begin() + long(i + chunk));
                ++tries;
                if (!fewer.empty() && !check(fewer, defaults).isEmpty())
                    calls = fewer;
                else
                    i += chunk;
            }
        }
        return calls;
    }

    bool check_seed(unsigned seed, const Look &defaults) {
        const std::vector<Call> calls = generate(seed);
        const QString fault = check(calls, defaults);
        if (fault.isEmpty())
            return true;
        const std::vector<Call> shortest = shrink(calls, defaults);
        ADD_FAILURE() << "seed " << seed << ": " << fault.toStdString() << "\n  kürzeste Folge: "
                      << sequence_text(shortest).toStdString() << "\n  " << check(shortest, defaults).toStdString();
        return false;
    }

    // The k-th call of a run with these calls, also by name and occurrence.
    static Fault fault_at(const failing_calls::Record &clean, int k) {
        Fault fault = clean.named(k);
        fault.k = k;
        return fault;
    }
    static QString fault_text(const Fault &f) { return f.name.text() + " Nr. " + QString::number(f.occurrence); }
    struct FaultRun {
        failing_calls::Record seen;   // the calls of the run, the one made to fail too
        int raised_at = -1;           // the road's call that raised; calls.size(): the closing refresh
        QString raised;               // what it raised
        QString refused;              // what the story raised afterwards
        Document left;                // as the road left it
        Document after;               // after typing on at its end
        std::vector<office_docs::Picture> pictures, pictures_after;  // the same two times
    };

    // The calls on a new document with the fault, and the document read back
    // as the road left it and after typing on at its end.
    FaultRun run_with_fault(const std::vector<Call> &calls, bool updating, const std::optional<Fault> &fault) {
        FaultRun r;
        app.Documents().invoke("Add", {Variant(), Variant(), Variant(), true});
        wdoc.ConnectTo(app.ActiveDocument());
        const auto sel = app.Selection();
        font.ConnectTo(sel.get("Font"));
        paragraph.ConnectTo(sel.get("ParagraphFormat"));
        const Variant doc = text_documents().front();
        app.Set_ScreenUpdating(updating);
        {
            const FailingCalls failing(fault ? std::vector<Fault>{*fault} : std::vector<Fault>{});
            std::vector<QString> reads;
            for (size_t i = 0; i < calls.size() && r.raised.isEmpty(); ++i) {
                try {
                    perform(calls[i], updating, reads);
                } catch (const Error &e) {
                    r.raised_at = int(i);
                    r.raised = QString::fromUtf8(e.what());
                }
            }
            if (r.raised.isEmpty()) {
                try {
                    app.Set_ScreenUpdating(true);
                } catch (const Error &e) {
                    r.raised_at = int(calls.size());
                    r.raised = QString::fromUtf8(e.what());
                }
            }
            r.seen = failing.record();
        }
        // The road ends with screen updating on; the story then types on at its end.
        try {
            app.Set_ScreenUpdating(true);
        } catch (const Error &e) {
            r.refused = QString::fromUtf8(e.what());
        }
        r.left.paragraphs = read_paragraphs(doc);
        r.pictures = office_docs::pictures(doc);
        if (r.refused.isEmpty()) {
            try {
                sel.put("Start", wdoc.Content().get("End").toInt() + 1);
                app.Set_ScreenUpdating(updating);
                sel.invoke("TypeText", {"Ende"});
                app.Set_ScreenUpdating(true);
            } catch (const Error &e) {
                r.refused = QString::fromUtf8(e.what());
            }
        }
        r.after.paragraphs = read_paragraphs(doc);
        r.pictures_after = office_docs::pictures(doc);
        font.Disconnect();
        paragraph.Disconnect();
        try {
            app.Set_ScreenUpdating(true);
        } catch (const Error &) {
            // A story that gave up refuses it again; r.refused has it.
        }
        // Also a document whose text gave up closes unsaved.
        try {
            wdoc.Close(0);
        } catch (const Error &e) {
            ADD_FAILURE() << "Close(0): " << e.what();
            close_text_documents();
        }
        wdoc.Disconnect();
        return r;
    }

    // The text as one string, paragraph ends as \r, pictures left out; the
    // format of each character, none for a paragraph end.
    struct Flat {
        QString text;
        std::vector<std::optional<Look>> looks;
    };
    static Flat flat(const Model &m) {
        Flat f;
        for (size_t i = 0; i < m.paragraphs.size(); ++i) {
            const Model::Para &p = m.paragraphs[i];
            for (int k = 0; k < p.text.size(); ++k)
                if (p.text[k] != QChar(0xFFFC)) {
                    f.text += p.text[k];
                    f.looks.push_back(p.looks[size_t(k)]);
                }
            if (i + 1 < m.paragraphs.size()) {
                f.text += '\r';
                f.looks.push_back(std::nullopt);
            }
        }
        return f;
    }
    static Flat flat(const Document &d) {
        Flat f;
        for (size_t i = 0; i < d.paragraphs.size(); ++i) {
            for (const Portion &r : d.paragraphs[i].portions)
                if (r.type == "Text")
                    for (const QChar c : r.text) {
                        f.text += c;
                        f.looks.push_back(r.look);
                    }
            if (i + 1 < d.paragraphs.size()) {
                f.text += '\r';
                f.looks.push_back(std::nullopt);
            }
        }
        return f;
    }
    static QString shown(QString t) { return "\"" + t.replace('\r', QChar(0x00B6)) + "\""; }
    static QString pictures_text(const std::vector<office_docs::Picture> &pictures) {
        QStringList l;
        for (const auto &p : pictures)
            l << p.text();
        return "[" + l.join(", ") + "]";
    }

    // What is wrong with the document the failing run left; empty when
    // nothing. The text is what the calls before the failing one gave, or
    // more of what it gives, in their formats; typing on then lands at the
    // end, or the story refuses it.
    QString fault_check(const std::vector<Call> &calls, bool updating, const Fault &fault, const Look &defaults,
                        FaultRun *seen = nullptr) {
        const FaultRun r = run_with_fault(calls, updating, fault);
        if (seen)
            *seen = r;
        const failing_calls::Call *failed = r.seen.failed_call();
        if (!failed)
            return {};  // not reached
        const size_t at = r.raised.isEmpty() ? calls.size() : size_t(r.raised_at);
        const Model model_before = expected({calls.begin(), calls.begin() + long(at)}, defaults);
        const Model model_through =
            expected({calls.begin(), calls.begin() + long(std::min(at + 1, calls.size()))}, defaults);
        const Flat before = flat(model_before);
        const Flat through = flat(model_through);
        const Flat left = flat(r.left);
        const Flat *model = nullptr;
        if (left.text.startsWith(before.text) && through.text.startsWith(left.text))
            model = &through;
        else if (left.text == before.text)
            model = &before;
        else
            return QString("Text %1, erwartet ab %2 bis %3").arg(shown(left.text), shown(before.text), shown(through.text));
        for (int k = 0; k < left.text.size(); ++k) {
            const auto &want = model->looks[size_t(k)];
            if (want && !(*left.looks[size_t(k)] == *want))
                return QString("Zeichen %1 %2: %3 statt %4")
                    .arg(k).arg(shown(left.text.mid(k, 1)), left.looks[size_t(k)]->text(), want->text());
        }
        // Every picture as before the call or as after it: none lost, none twice.
        if (r.pictures != model_before.all_pictures() && r.pictures != model_through.all_pictures())
            return QString("Bilder %1, erwartet %2 oder %3")
                .arg(pictures_text(r.pictures), pictures_text(model_before.all_pictures()),
                     pictures_text(model_through.all_pictures()));
        if (r.pictures_after != r.pictures)
            return QString("danach getippt: Bilder %1 statt %2").arg(pictures_text(r.pictures_after),
                                                                       pictures_text(r.pictures));
        const QString after = flat(r.after).text;
        if (r.refused.isEmpty() && after != left.text + "Ende")
            return QString("danach getippt: Text %1 statt %2").arg(shown(after), shown(left.text + "Ende"));
        if (!r.refused.isEmpty() && after != left.text)
            return QString("danach abgelehnt (%1), doch Text %2 statt %3").arg(r.refused, shown(after), shown(left.text));
        // A refusal names what failed.
        if (!r.refused.isEmpty() && !r.refused.contains(failed->member) && !r.refused.contains(failing_calls::text))
            return QString("danach abgelehnt, ohne den Fehler zu nennen: %1").arg(r.refused);
        return {};
    }

    // The shortest sequence found that still fails with the same call made
    // to fail (by name and how many such calls came before it).
    std::pair<std::vector<Call>, Fault> shrink_fault(std::vector<Call> calls, bool updating, Fault fault,
                                                     const Look &defaults) {
        fault.k = 0;  // by name: the count shifts as calls are left out
        int tries = 0;
        for (size_t chunk = calls.size() / 2; chunk >= 1 && tries < 60; chunk /= 2) {
            for (size_t i = 0; i + chunk <= calls.size() && tries < 60;) {
                std::vector<Call> fewer = calls;
                fewer.erase(fewer.begin() + long(i), fewer.begin() + long(i + chunk));
                ++tries;
                if (!fewer.empty() && !fault_check(fewer, updating, fault, defaults).isEmpty())
                    calls = fewer;
                else
                    i += chunk;
            }
        }
        for (Fault earlier = fault; --earlier.occurrence >= 1 && tries < 60; ++tries)
            if (!fault_check(calls, updating, earlier, defaults).isEmpty())
                fault = earlier;
        return {calls, fault};
    }

    // A few calls of the seed's sequence made to fail in turn, with screen
    // updating off and on: one of all the run's calls, two of the office's.
    bool check_faults(unsigned seed, const Look &defaults) {
        const std::vector<Call> calls = generate(seed);
        std::mt19937 rng(seed ^ 0x5eedu);
        bool held = true;
        for (const bool updating : {false, true}) {
            const FaultRun clean = run_with_fault(calls, updating, std::nullopt);
            const std::vector<failing_calls::Call> &seen = clean.seen.calls;
            std::vector<int> office;
            for (size_t k = 0; k < seen.size(); ++k)
                if (seen[k].office())
                    office.push_back(int(k) + 1);
            for (int j = 0; j < 3; ++j) {
                const Fault fault = fault_at(clean.seen, j == 0 || office.empty()
                                                             ? 1 + int(rng() % unsigned(seen.size()))
                                                             : office[rng() % office.size()]);
                FaultRun r;
                const QString wrong = fault_check(calls, updating, fault, defaults, &r);
                const QString where = QString("seed %1 %2 K %3 (%4)")
                                          .arg(seed).arg(updating ? "an" : "aus").arg(fault.k).arg(fault_text(fault));
                printf("%s, geworfen in %s: %s\n", qPrintable(where),
                       r.raised_at < 0 ? "-" : qPrintable(size_t(r.raised_at) < calls.size() ? call_text(calls[size_t(r.raised_at)]) : QString("ScreenUpdating True am Ende")),
                       qPrintable(r.raised.isEmpty() ? QString("nichts") : r.raised));
                if (!r.refused.isEmpty())
                    printf("  danach abgelehnt: %s\n", qPrintable(r.refused));
                if (wrong.isEmpty())
                    continue;
                held = false;
                const auto [shortest, shortest_fault] = shrink_fault(calls, updating, fault, defaults);
                ADD_FAILURE() << where.toStdString() << ": " << wrong.toStdString() << "\n  kürzeste Folge: "
                              << sequence_text(shortest).toStdString() << "; fehlschlagen lässt: "
                              << fault_text(shortest_fault).toStdString() << "\n  "
                              << fault_check(shortest, updating, shortest_fault, defaults).toStdString();
            }
        }
        return held;
    }

    QTemporaryDir dir;
    QString png;
    QStringList style_para;  // the paragraph style's values, as read back, in the order of para_names
    TWordApplication app;
    TWordDocument wdoc;
    TWordFont font;
    TWordParagraphFormat paragraph;
};

}  // namespace

// The smallest sequences that showed the two ways apart or away from Word's
// rule, each with what it keeps away.
TEST_F(WordSequenceTest, small_cases_give_words_document_both_ways) {
    const Look defaults = this->defaults();
    const std::vector<Case> rows = {
        {"underline switched off before a paragraph end reaches the paragraph after it",
         {{Call::Underline, {}, 1}, {Call::Type, "a\rb"}, {Call::Underline, {}, 0}, {Call::Type, "c\rd"}}},
        {"italic switched on after text holds for the next paragraph",
         {{Call::Type, "a"}, {Call::Italic, {}, -1}, {Call::Type, "\r"}, {Call::Type, "c\r"}}},
        {"italic switched off holds after a paragraph end typed alone",
         {{Call::Italic, {}, -1}, {Call::Type, "a\rb"}, {Call::Italic, {}, 0}, {Call::Type, "\r"}, {Call::Type, "c"}}},
        {"a font set after a refresh reaches the text typed next",
         {{Call::Name, "Courier New"}, {Call::Type, "b"}, {Call::Underline, {}, 0}, {Call::Refresh}, {Call::Type, "\r"},
          {Call::Name, "Arial"}, {Call::Type, "x\r"}}},
        {"text in a new document stores no values of its own", {{Call::Type, "<&>"}}},
        {"an inline picture counts as one position",
         {{Call::Type, "x'ß€"}, {Call::AddPicture}, {Call::Type, "\r"}, {Call::Read}}},
        {"a character outside the basic plane counts as two positions",
         {{Call::Type, QString("a") + QString::fromUcs4(U"\U0001F600") + "b\rc"}, {Call::Read}, {Call::Type, "d"},
          {Call::Read}}},
    };
    check_each(rows, defaults);
    // Case 5 as the office stores it: neither paragraph nor text has a value of its own.
    const Document d = run(rows[4].calls, false);
    ASSERT_EQ(d.paragraphs.size(), 1u);
    EXPECT_TRUE(d.paragraphs[0].own.isEmpty()) << d.paragraphs[0].dump().toStdString();
    EXPECT_TRUE(d.paragraphs[0].portions[0].own.isEmpty()) << d.paragraphs[0].dump().toStdString();
    // Cases 6 and 7: positions as Word counts them, read in the middle.
    for (const bool updating : {false, true}) {
        const Document picture = run(rows[5].calls, updating);
        ASSERT_EQ(picture.reads.size(), 1u);
        EXPECT_TRUE(picture.reads[0].startsWith("Start 2, End 3,")) << picture.reads[0].toStdString();
        const Document wide = run(rows[6].calls, updating);
        EXPECT_EQ(wide.reads, (std::vector<QString>{QString("Start 6, End 7, Text \"a") + QString::fromUcs4(U"\U0001F600") + "b\rc\r\"",
                                                    QString("Start 7, End 8, Text \"a") + QString::fromUcs4(U"\U0001F600") + "b\rcd\r\""}));
    }
}

// Paragraphs holding a picture or an anchor, which the text typed into them
// reaches at once: the smallest sequences that showed them away from Word's rule.
TEST_F(WordSequenceTest, paragraphs_with_a_picture_as_word_gives_them) {
    const Look defaults = this->defaults();
    const std::vector<Case> rows = {
        {"an end typed after a pasted picture takes the format in effect",
         {{Call::Size, {}, 9}, {Call::Paste}, {Call::Type, "\rä\r"}}},
        {"an end typed after text behind a picture takes the format in effect",
         {{Call::AddPicture}, {Call::Underline, {}, 1}, {Call::Type, "<&>\r"}}},
        {"text typed after a picture holds only what differs from its paragraph",
         {{Call::Underline, {}, 0}, {Call::Paste}, {Call::Type, "€  12,5\t"}}},
        {"an anchor's paragraph holds only what differs from its style",
         {{Call::Italic, {}, 0}, {Call::AddPicture}, {Call::ConvertToShape}, {Call::Type, "€ x'yZeile"}}},
        {"a section break after a picture gives its paragraph the format in effect",
         {{Call::Paste}, {Call::Size, {}, 9}, {Call::Break, {}, 0}}},
        {"text before a picture keeps its format when the end takes another",
         {{Call::Type, "ab"}, {Call::Paste}, {Call::Bold, {}, 1}, {Call::Type, "cd\r"}, {Call::Type, "e"}}},
        {"a character that is all of an anchor's paragraph keeps its format when the end takes another",
         {{Call::AddPicture}, {Call::ConvertToShape}, {Call::Type, "a"}, {Call::Bold, {}, 1}, {Call::Type, "\r"}}},
        {"text that is all of an anchor's paragraph keeps its format when the end takes another",
         {{Call::AddPicture}, {Call::ConvertToShape}, {Call::Type, "Zeile"}, {Call::Size, {}, 6}, {Call::Type, "\rb"}}},
    };
    check_each(rows, defaults);
}

// Every call of such a paragraph's typing failing in turn, with both screen
// settings: the text and its format as before the call or as after it, no
// stand-in left, and typing on lands at the end.
TEST_F(WordSequenceTest, a_failing_call_in_a_paragraph_with_an_anchor_leaves_its_text_as_typed) {
    const Look defaults = this->defaults();
    const std::vector<Call> calls{{Call::AddPicture}, {Call::ConvertToShape}, {Call::Type, "Zeile"},
                                  {Call::Bold, {}, 1}, {Call::Type, "a\r"}, {Call::Type, "b"}};
    for (const bool updating : {false, true}) {
        const FaultRun clean = run_with_fault(calls, updating, std::nullopt);
        ASSERT_TRUE(clean.raised.isEmpty()) << clean.raised.toStdString();
        EXPECT_GT(clean.seen.calls.size(), 20u) << clean.seen.labels().join(", ").toStdString();
        for (int k = 1; k <= int(clean.seen.calls.size()); ++k) {
            const Fault fault = fault_at(clean.seen, k);
            EXPECT_EQ(fault_check(calls, updating, fault, defaults).toStdString(), "")
                << (updating ? "an" : "aus") << ", K " << k << ": " << fault_text(fault).toStdString();
        }
    }
}

// Spacing goes to the paragraph at the insertion point at once, with
// nothing typed after it too, and each value changes that value alone.
TEST_F(WordSequenceTest, spacing_reaches_the_paragraph_at_the_insertion_point) {
    const Look defaults = this->defaults();
    const std::vector<Case> rows = {
        {"spacing given in an empty last paragraph reaches it", {{Call::Spacing, {}, 6}}},
        {"spacing given after the last paragraph's text reaches it",
         {{Call::Spacing, {}, 6}, {Call::Type, "a"}, {Call::Spacing, {}, 0}}},
        {"spacing given before a picture reaches its paragraph ended by a section break",
         {{Call::Spacing, {}, 6}, {Call::AddPicture}, {Call::Break, {}, 1}}},
        {"spacing given after text and a paragraph end reaches only the new paragraph",
         {{Call::Type, "a\r"}, {Call::Spacing, {}, 6}}},
        {"spacing given after text behind a picture reaches its paragraph",
         {{Call::AddPicture}, {Call::Type, "b"}, {Call::Spacing, {}, 6}}},
        {"space after given after a split leaves the space before the new paragraph took",
         {{Call::Type, "abc"}, {Call::SpaceBefore, {}, 12}, {Call::Type, "\ta\rb"}, {Call::SpaceAfter, {}, 0}}},
        {"space before given after a split leaves the space after and line spacing the new paragraph took",
         {{Call::Type, "abc"}, {Call::SpaceAfter, {}, 12}, {Call::LineSpacing, {}, 1}, {Call::Type, "\ta\rb"},
          {Call::SpaceBefore, {}, 0}}},
        {"line spacing given after a split leaves the spacing the new paragraph took",
         {{Call::Type, "abc"}, {Call::SpaceBefore, {}, 12}, {Call::SpaceAfter, {}, 6}, {Call::LineSpacing, {}, 2},
          {Call::Type, "\rb"}, {Call::LineSpacing, {}, 0}}},
    };
    check_each(rows, defaults);
}

// A handful of seeds; bench/word_sequences.sh runs many. QUARVEL_WORD_SEEDS
// ("first-last") chooses others.
TEST_F(WordSequenceTest, random_call_sequences_give_words_document_both_ways) {
    const Look defaults = this->defaults();
    for_each_seed("QUARVEL_WORD_SEEDS", 6, [&](unsigned seed) { return check_seed(seed, defaults); });
}

// The same sequences with one call failing, the office's own calls and the
// road's; bench/word_sequences_faults.sh runs many seeds. QUARVEL_WORD_SEEDS
// ("first-last") chooses others.
TEST_F(WordSequenceTest, a_failing_call_leaves_the_text_typed_before_it) {
    const Look defaults = this->defaults();
    for_each_seed("QUARVEL_WORD_SEEDS", 3, [&](unsigned seed) { return check_faults(seed, defaults); });
}
