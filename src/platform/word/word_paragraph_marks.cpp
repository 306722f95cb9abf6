#include "platform/word/word_paragraph_marks.h"

#include "platform/word/word_handover.h"
#include "platform/word/word_stand_in.h"
#include "platform/word/word_values.h"

#include <algorithm>

namespace WordServer {

namespace {

// A text or field of a paragraph, with the character values it shows.
struct Shown {
    Variant range;
    Values look;
};

// Whether a frame portion is a picture in line, a character of the text (a
// floating one's anchor is none).
bool picture_in_line(const Variant &portion) {
    constexpr int as_character = 1;  // com.sun.star.text.TextContentAnchorType
    const Variant contents =
        portion.invoke(QStringLiteral("createContentEnumeration"), {QStringLiteral("com.sun.star.text.TextContent")});
    while (contents.invoke(QStringLiteral("hasMoreElements")).toBool())
        if (contents.invoke(QStringLiteral("nextElement")).get(QStringLiteral("AnchorType")).toInt() == as_character)
            return true;
    return false;
}

// The texts, fields and pictures in line the paragraph shows, each with its look.
std::vector<Shown> shown_in(const Variant &paragraph) {
    const std::vector<Variant> names = char_property_names();
    std::vector<Shown> shown;
    const Variant portions = paragraph.invoke(QStringLiteral("createEnumeration"));
    while (portions.invoke(QStringLiteral("hasMoreElements")).toBool()) {
        const Variant portion = portions.invoke(QStringLiteral("nextElement"));
        const QString type = portion.get(QStringLiteral("TextPortionType")).toString();
        const bool shows = type == QLatin1String("TextField") ||
                           (type == QLatin1String("Text") &&
                            !portion.invoke(QStringLiteral("getString")).toString().isEmpty()) ||
                           (type == QLatin1String("Frame") && picture_in_line(portion));
        if (shows)
            shown.push_back({portion, values_of(portion, names)});
    }
    return shown;
}

// A paragraph about to get its mark, and what it shows.
struct Marking {
    Variant paragraph;
    int start;  // as the mirror counts
    Values mark;
    Values own;  // the mark's values that differ from the paragraph style's
    std::vector<Shown> shown;
    // A single text, field or picture is all of the paragraph: it keeps its
    // look with a stand-in after it.
    bool stand_in = false;
};

// The text or field that is all of the paragraph keeps the values `look`.
void give_look_before_stand_in(Story &s, const Marking &m, const Values &look) {
    const Variant end = s.text.invoke(QStringLiteral("createTextCursorByRange"), {m.paragraph});
    end.invoke(QStringLiteral("collapseToEnd"));
    StandIns stand_in(s);
    stand_in.put_in(end, m.start, s.marks[size_t(s.paragraph_index(m.start))].pos);
    stand_in.take_out_or_recover([&] {
        const Variant text = s.text.invoke(QStringLiteral("createTextCursorByRange"), {end});
        text.invoke(QStringLiteral("goLeft"), {1, false});
        text.invoke(QStringLiteral("gotoStartOfParagraph"), {true});
        set_values(text, look);
        stand_in.take_out_last(end, StandIns::Side::left);
    });
}

// The paragraph's own values first, then each text and field as far as it
// differs from the mark.
void give_mark(Story &s, const Marking &m) {
    const Variant whole = s.text.invoke(QStringLiteral("createTextCursorByRange"), {m.paragraph});
    whole.invoke(QStringLiteral("setPropertiesToDefault"), {Variant::array(char_property_names())});
    if (!m.own.empty())
        set_values(whole, m.own);
    for (const Shown &t : m.shown) {
        const Values differs = differing(t.look, m.mark);
        if (differs.empty())
            continue;
        if (m.stand_in)
            give_look_before_stand_in(s, m, differs);
        else
            set_values(s.text.invoke(QStringLiteral("createTextCursorByRange"), {t.range}), differs);
    }
}

// Gives the paragraph beginning at `start` its mark: its own character
// values become `mark` as far as they differ from its style, and every text
// and field in it keeps how it looks, holding as its own only what differs
// from the mark. The office makes a value set on a paragraph's own and drops
// that value from its text, and makes one given to all of the text the
// paragraph's: so the paragraph is set first, then each text and field, one
// that is all of the paragraph with a stand-in after it.
void set_mark(Document &doc, Story &s, const Variant &paragraph, int start, const QString &style,
              const Values &mark) {
    Marking m{paragraph, start, mark, {}, shown_in(paragraph)};
    Values style_char;
    for (const auto &[name, v] : style_values(doc, style))
        if (is_char(name))
            style_char.emplace(name, v);
    m.own = differing(mark, style_char);
    m.stand_in = m.shown.size() == 1;
    // Once begun the text looks otherwise until the last step: a failure
    // midway has it set anew, unless the story gave up.
    try {
        give_mark(s, m);
    } catch (const Error &) {
        try {
            if (!s.given_up)
                give_mark(s, m);
        } catch (const Error &again) {
            if (!s.given_up)
                s.give_up(
                    QStringLiteral("Zeichenformat eines Absatzes nicht wiederhergestellt: %1").arg(again.message));
        }
        throw;
    }
}

// The paragraph at pos, the cursor there: where it begins, its mark, its
// paragraph values, and the format in effect for the character values.
struct ParagraphEnd {
    Variant paragraph;
    int start = 0;
    QString style;
    Values mark, now;
    std::vector<std::pair<QString, Variant>> para;  // as the office gives them
};

ParagraphEnd paragraph_end(Document &doc, Story &s, int pos) {
    s.flush_and_move_cursor(pos);
    ParagraphEnd e;
    e.paragraph = s.cursor.get(QStringLiteral("TextParagraph"));
    e.start = s.paragraph_start(pos);
    std::vector<Variant> names = format_property_names();
    const size_t chars = char_property_names().size();
    names.push_back(QStringLiteral("ParaStyleName"));
    const Variant values = e.paragraph.invoke(QStringLiteral("getPropertyValues"), {Variant::array(names)});
    e.mark = read_values(names, values, 0, chars);
    for (size_t k = chars; k + 1 < names.size(); ++k)
        e.para.emplace_back(names[k].toString(), values.at(values.lowBound() + int(k)));
    e.style = values.at(values.lowBound() + int(names.size()) - 1).toString();
    e.now = e.mark;
    for (const Format::Value &v : doc.format.office)
        if (is_char(v.property))
            e.now.insert_or_assign(v.property, value_from_office(v.property, v.value));
    return e;
}

// A paragraph end before fields splits the paragraph, and the office gives
// the part before it the format of the field after: both parts, the second
// beginning at `after`, take the format in effect for their ends once split.
void mark_both_parts(Document &doc, Story &s, const ParagraphEnd &e, int after) {
    s.flush_and_move_cursor(after);
    const Variant before = s.text.invoke(QStringLiteral("createTextCursorByRange"), {s.cursor});
    before.invoke(QStringLiteral("goLeft"), {1, false});
    set_mark(doc, s, before.get(QStringLiteral("TextParagraph")), e.start, e.style, e.now);
    set_mark(doc, s, s.cursor.get(QStringLiteral("TextParagraph")), after, e.style, e.now);
}

}  // namespace

void type_at_paragraph_end(Document &doc, Story &s, int pos, const QString &text,
                           const std::function<void(int, const QString &)> &typed_in) {
    const ParagraphEnd e = paragraph_end(doc, s, pos);
    const bool ends = text.endsWith(QLatin1Char('\r'));
    const QString body = ends ? text.chopped(1) : text;
    // The mark takes the format in effect when the paragraph ends, and while
    // it holds no text.
    const Values &mark = ends || s.paragraph_start(pos) == pos ? e.now : e.mark;
    // A paragraph end before fields splits the paragraph: both parts get
    // their marks once it is in.
    const bool splits = ends && s.marks[size_t(s.paragraph_index(pos))].pos != pos;
    s.format_applied = false;
    if (!body.isEmpty()) {
        // Shown in the format in effect at once: the mark is set after.
        set_values(s.cursor, e.now);
        s.text.invoke(QStringLiteral("insertString"), {s.cursor, body, false});
        typed_in(pos, body);
    }
    if (!splits && (!body.isEmpty() || !differing(mark, e.mark).empty()))
        set_mark(doc, s, e.paragraph, e.start, e.style, mark);
    if (!ends)
        return;
    const int end = pos + int(body.size());
    s.text.invoke(QStringLiteral("insertString"), {s.cursor, QStringLiteral("\r"), false});
    typed_in(end, QStringLiteral("\r"));
    if (splits)
        mark_both_parts(doc, s, e, end + 1);
}

void split_before_fields(Document &doc, Story &s, int pos, const std::function<void()> &split) {
    const ParagraphEnd e = paragraph_end(doc, s, pos);
    split();
    mark_both_parts(doc, s, e, pos + 1);
}

std::vector<std::pair<QString, Variant>> mark_paragraph_end(Document &doc, Story &s, int pos) {
    const ParagraphEnd e = paragraph_end(doc, s, pos);
    s.format_applied = false;
    if (!differing(e.now, e.mark).empty())
        set_mark(doc, s, e.paragraph, e.start, e.style, e.now);
    return e.para;
}

Values mark_values(Document &doc, Story &s, int pos) { return paragraph_end(doc, s, pos).mark; }

void give_mark(Document &doc, Story &s, int pos, const Values &values) {
    const ParagraphEnd e = paragraph_end(doc, s, pos);
    Values mark = e.mark;
    for (const auto &[name, v] : values)
        mark.insert_or_assign(name, v);
    s.format_applied = false;
    if (!differing(mark, e.mark).empty())
        set_mark(doc, s, e.paragraph, e.start, e.style, mark);
}

}  // namespace WordServer
