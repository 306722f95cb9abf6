#include "platform/word/word_paragraph_marks.h"

#include "platform/word/word_handover.h"
#include "platform/word/word_stand_in.h"
#include "platform/word/word_values.h"
#include "platform/word/word_write_out.h"

#include <algorithm>

namespace WordServer {

namespace {

// A text or field of a paragraph, with the character values it shows.
struct Shown {
    Variant range;
    Values look;
};

// Gives the paragraph its mark: its own character values become `mark` as
// far as they differ from its style, and every text and field in it keeps
// how it looks, holding as its own only what differs from the mark. The
// office makes a value set on a paragraph's own and drops that value from
// its text, and makes one given to all of the text the paragraph's: so the
// paragraph is set first, then each text and field, one that is all of the
// paragraph with a stand-in after it.
void set_mark(Document &doc, Story &s, const Variant &paragraph, const QString &style, const Values &mark,
              bool no_picture) {
    const std::vector<Variant> names = char_property_names();
    std::vector<Shown> shown;
    const Variant portions = paragraph.invoke(QStringLiteral("createEnumeration"));
    while (portions.invoke(QStringLiteral("hasMoreElements")).toBool()) {
        const Variant portion = portions.invoke(QStringLiteral("nextElement"));
        const QString type = portion.get(QStringLiteral("TextPortionType")).toString();
        if (type != QLatin1String("TextField") &&
            (type != QLatin1String("Text") || portion.invoke(QStringLiteral("getString")).toString().isEmpty()))
            continue;
        shown.push_back({portion, read_values(names, portion.invoke(QStringLiteral("getPropertyValues"),
                                                                     {Variant::array(names)}),
                                              0, names.size())});
    }
    Values style_char;
    for (const auto &[name, v] : style_values(doc, style))
        if (is_char(name))
            style_char.emplace(name, v);
    // Without a picture, a single text or field is all of the paragraph.
    const bool stand_in_needed = no_picture && shown.size() == 1 && !differing(shown.front().look, mark).empty();
    bool stand_in = false;
    Variant end;  // after the stand-in, at the paragraph's end
    // Once begun the text looks otherwise until the last step: a failure
    // midway has it set anew.
    const auto set = [&] {
        const Variant whole = s.text.invoke(QStringLiteral("createTextCursorByRange"), {paragraph});
        whole.invoke(QStringLiteral("setPropertiesToDefault"), {Variant::array(names)});
        const Values own = differing(mark, style_char);
        if (!own.empty())
            set_values(whole, own);
        if (stand_in_needed && !stand_in) {
            end = s.text.invoke(QStringLiteral("createTextCursorByRange"), {paragraph});
            end.invoke(QStringLiteral("collapseToEnd"));
            s.text.invoke(QStringLiteral("insertString"), {end, QStringLiteral(" "), false});
            stand_in = true;
        }
        for (const Shown &t : shown) {
            const Values differs = differing(t.look, mark);
            if (differs.empty())
                continue;
            Variant range;
            if (stand_in) {
                range = s.text.invoke(QStringLiteral("createTextCursorByRange"), {end});
                range.invoke(QStringLiteral("goLeft"), {1, false});
                range.invoke(QStringLiteral("gotoStartOfParagraph"), {true});
            } else {
                range = s.text.invoke(QStringLiteral("createTextCursorByRange"), {t.range});
            }
            set_values(range, differs);
        }
        if (stand_in) {
            take_out_stand_in(s.text.invoke(QStringLiteral("createTextCursorByRange"), {end}), "goLeft");
            stand_in = false;
        }
    };
    try {
        set();
    } catch (const Error &) {
        try {
            set();
        } catch (const Error &again) {
            give_up(s, (stand_in ? QStringLiteral("Platzhalter nicht entfernt: %1")
                                 : QStringLiteral("Zeichenformat eines Absatzes nicht wiederhergestellt: %1"))
                           .arg(again.message));
        }
        throw;
    }
}

// The paragraph at pos, the cursor there: its mark, and the format in effect
// for the character values.
struct ParagraphEnd {
    Variant paragraph;
    QString style;
    Values mark, now;
    bool no_picture = true;  // in line
};

// Whether the paragraph holding pos has no picture in line.
bool no_picture_in(const Story &s, int pos) {
    const int from = s.paragraph_start(pos), to = s.marks[size_t(s.paragraph_index(pos))].pos;
    return std::none_of(s.inlines.begin(), s.inlines.end(),
                        [&](const InlinePtr &x) { return x->pos >= from && x->pos < to; });
}

ParagraphEnd paragraph_end(Document &doc, Story &s, int pos) {
    s.move_cursor(pos);
    ParagraphEnd e;
    e.paragraph = s.cursor.get(QStringLiteral("TextParagraph"));
    std::vector<Variant> names = char_property_names();
    names.push_back(QStringLiteral("ParaStyleName"));
    const Variant values = e.paragraph.invoke(QStringLiteral("getPropertyValues"), {Variant::array(names)});
    e.mark = read_values(names, values, 0, names.size() - 1);
    e.style = values.at(values.lowBound() + int(names.size()) - 1).toString();
    e.now = e.mark;
    for (const Format::Value &v : doc.format.office)
        if (is_char(v.property))
            e.now.insert_or_assign(v.property, kept(v.property, v.value));
    e.no_picture = no_picture_in(s, pos);
    return e;
}

// A paragraph end before fields splits the paragraph, and the office gives
// the part before it the format of the field after: both parts, the second
// beginning at `after`, take the format in effect for their ends once split.
void mark_both_parts(Document &doc, Story &s, const ParagraphEnd &e, int after) {
    s.move_cursor(after);
    const Variant before = s.text.invoke(QStringLiteral("createTextCursorByRange"), {s.cursor});
    before.invoke(QStringLiteral("goLeft"), {1, false});
    set_mark(doc, s, before.get(QStringLiteral("TextParagraph")), e.style, e.now, no_picture_in(s, after - 1));
    set_mark(doc, s, s.cursor.get(QStringLiteral("TextParagraph")), e.style, e.now, no_picture_in(s, after));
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
        set_mark(doc, s, e.paragraph, e.style, mark, e.no_picture);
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

void mark_paragraph_end(Document &doc, Story &s, int pos) {
    const ParagraphEnd e = paragraph_end(doc, s, pos);
    s.format_applied = false;
    if (!differing(e.now, e.mark).empty())
        set_mark(doc, s, e.paragraph, e.style, e.now, e.no_picture);
}

}  // namespace WordServer
