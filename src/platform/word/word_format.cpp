#include "platform/word/word_format.h"

#include "platform/word/word_edit.h"
#include "platform/word/word_gathering.h"
#include "platform/word/word_handover.h"
#include "platform/word/word_server.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace WordServer {

namespace {

// com.sun.star.awt.FontWeight, FontSlant, FontUnderline and style.LineSpacingMode.
constexpr double weight_normal = 100.0, weight_bold = 150.0;
constexpr int slant_none = 0, slant_italic = 2;
constexpr int underline_none = 0, underline_single = 1, underline_double = 2, underline_dotted = 3;
constexpr int spacing_proportional = 0;

constexpr int wdUnderlineNone = 0, wdUnderlineSingle = 1, wdUnderlineDouble = 3, wdUnderlineDotted = 4;
constexpr int wdLineSpace1pt5 = 1, wdLineSpaceDouble = 2;
constexpr int word_true = -1;

// Word's automatic spacing before and after a paragraph.
constexpr double auto_spacing_points = 14.0;

enum FontMember { Name, Size, Bold, Italic, Underline };
enum ParagraphMember { SpaceBefore, SpaceAfter, SpaceBeforeAuto, SpaceAfterAuto, LineSpacingRule };

Variant line_spacing(int percent) {
    Variant s = office_struct(QStringLiteral("com.sun.star.style.LineSpacing"));
    s.put(QStringLiteral("Mode"), spacing_proportional);
    s.put(QStringLiteral("Height"), percent);
    return s;
}

// What the office answers for values over a span: each one's value, and
// which differ within it.
struct Read {
    Values values;
    std::vector<QString> mixed;
    bool is_mixed(const QString &name) const { return std::find(mixed.begin(), mixed.end(), name) != mixed.end(); }
};

// The office answers a value over a span where every character holds it,
// and nothing where they differ. (It counts a span as "ambiguous" also where
// some characters hold the value by a format of their own and others by
// their paragraph's, so that is not taken for differing.)
Read read_span(const Variant &span, const std::vector<Variant> &names) {
    Read r;
    r.values = values_of(span, names);
    for (const Variant &name : names)
        if (r.values.at(name.toString()).isEmpty())
            r.mixed.push_back(name.toString());
    return r;
}

// Where the gathered text ends, if that is pos.
const Pending *gathered_end_at(const Story &s, int pos) {
    return s.pending && pos == s.pending->start + s.pending->length ? s.pending.get() : nullptr;
}

// Adds what `part` of a span answers: a value differing from the rest, or
// within the part, differs.
void add_part(Read &r, bool first, const Read &part) {
    if (first)
        r.values = part.values;
    for (const auto &[name, v] : differing(part.values, r.values))
        if (!r.is_mixed(name))
            r.mixed.push_back(name);
    for (const QString &name : part.mixed)
        if (!r.is_mixed(name))
            r.mixed.push_back(name);
}

// Each paragraph k of a..b: its text within from..to read by itself, and its
// end if within it; until every value differs.
void read_by_paragraph(Story &s, int from, int to, int a, int b, const std::vector<Variant> &names, Read &r,
                       bool &first) {
    for (int k = a; k <= b && r.mixed.size() < names.size(); ++k) {
        const int mark = s.marks[size_t(k)].pos;
        const int text_from = std::max(from, s.paragraph_start(mark)), text_to = std::min(to, mark);
        if (s.steps(text_from, text_to) > 0) {
            add_part(r, first, read_span(s.cursor_over(text_from, text_to), names));
            first = false;
        }
        if (mark < to) {
            s.flush_and_move_cursor(mark);
            add_part(r, first, {values_of(s.cursor.get(QStringLiteral("TextParagraph")), names), {}});
            first = false;
        }
    }
}

// What the office answers over text: the values; whether no character
// shows a value of `names` set on it by a format of its own (as far as the
// office tells: one that equals the office's default it does not), a
// character style or a link; and the one paragraph style of its paragraphs,
// if they share one.
struct TextRead {
    Read read;
    bool no_own_format = false;
    QString style;
};

TextRead read_text(const Variant &span, const std::vector<Variant> &names) {
    constexpr int not_set = 1, ambiguous = 2;  // com.sun.star.beans.PropertyState
    const QStringList more = {QStringLiteral("CharStyleName"), QStringLiteral("HyperLinkURL"),
                              QStringLiteral("ParaStyleName"), QStringLiteral("ParaConditionalStyleName")};
    std::vector<Variant> asked = names;
    for (const QString &name : more)
        asked.emplace_back(name);
    const Variant values = span.invoke(QStringLiteral("getPropertyValues"), {Variant::array(asked)});
    const Variant states = span.invoke(QStringLiteral("getPropertyStates"), {Variant::array(asked)});
    const auto value = [&](size_t k) { return values.at(values.lowBound() + int(k)); };
    const auto state = [&](size_t k) { return states.at(states.lowBound() + int(k)).toInt(); };
    TextRead t;
    t.read.values = read_values(asked, values, 0, names.size());
    t.no_own_format = true;
    for (size_t k = 0; k < names.size(); ++k) {
        if (value(k).isEmpty())
            t.read.mixed.push_back(names[k].toString());
        if (state(k) != not_set)
            t.no_own_format = false;
    }
    const size_t n = names.size();
    for (size_t k = n; k < n + 2; ++k)
        if (state(k) != not_set || !value(k).toString().isEmpty())
            t.no_own_format = false;
    // Read over several paragraphs, a style they do not share is void.
    if (state(n + 2) != ambiguous && value(n + 2).toString() == value(n + 3).toString())
        t.style = value(n + 2).toString();
    return t;
}

// Reads the values `names` over a span of the main text, learning once what
// of the document it needs to know whether the paragraph ends hold them.
struct SpanReader {
    Document &doc;
    Story &s;
    const std::vector<Variant> &names;
    struct ParagraphFormat {
        QString style, conditional;
        Values values;
    };
    std::optional<Values> defaults;
    std::optional<std::vector<ParagraphFormat>> formats;
    bool too_many_formats = false;
    std::map<QString, Values> styles;

    // The office's defaults of `names`.
    const Values &office_defaults() {
        if (!defaults) {
            const Variant d = doc.model.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.text.Defaults")});
            defaults.emplace();
            for (const Variant &name : names)
                defaults->emplace(name.toString(), value_from_office(name.toString(), d.get(name.toString())));
        }
        return *defaults;
    }
    // The paragraph style's values of `names`, as the office has it now (the
    // user may have changed it).
    const Values &style(const QString &name) {
        const auto known = styles.find(name);
        if (known != styles.end())
            return known->second;
        return styles.emplace(name, read_style_values(doc, name, names)).first->second;
    }
    // The formats of the document's paragraphs that hold values of their own;
    // none where there are more than `most` (reading them would cost more
    // than reading the ends).
    const std::vector<ParagraphFormat> *paragraph_formats(size_t most) {
        if (too_many_formats)
            return nullptr;
        if (!formats) {
            std::vector<Variant> asked = names;
            asked.emplace_back(QStringLiteral("ParaStyleName"));
            asked.emplace_back(QStringLiteral("ParaConditionalStyleName"));
            std::vector<ParagraphFormat> all;
            const Variant list = doc.model.invoke(QStringLiteral("getAutoStyles"))
                                     .invoke(QStringLiteral("getByName"), {QStringLiteral("ParagraphStyles")})
                                     .invoke(QStringLiteral("createEnumeration"));
            while (list.invoke(QStringLiteral("hasMoreElements")).toBool()) {
                if (all.size() == most) {
                    too_many_formats = true;
                    return nullptr;
                }
                const Variant values = list.invoke(QStringLiteral("nextElement"))
                                           .invoke(QStringLiteral("getPropertyValues"), {Variant::array(asked)});
                const size_t n = names.size();
                all.push_back({values.at(values.lowBound() + int(n)).toString(),
                               values.at(values.lowBound() + int(n) + 1).toString(), read_values(asked, values, 0, n)});
            }
            formats = std::move(all);
        }
        return &*formats;
    }

    // Whether every paragraph the text `t` reaches into holds at its end the
    // values the text answered. Where no character holds a value by a format
    // of its own, each paragraph's own shows in the answer; but a character's
    // own value that equals the office's default does not show, so the
    // answer must differ from it. Else the paragraphs' one style holds the
    // values, and so does every format of a paragraph under that style: that
    // is asked where `ends` are many.
    bool ends_hold(const TextRead &t, int ends) {
        constexpr int many = 100;
        if (t.no_own_format && differing(t.read.values, office_defaults()).size() == t.read.values.size())
            return true;
        if (ends < many || t.style.isEmpty() || !differing(t.read.values, style(t.style)).empty())
            return false;
        // About three office calls a format against two an end.
        const std::vector<ParagraphFormat> *formats = paragraph_formats(size_t(ends) * 2 / 3);
        if (!formats)
            return false;
        for (const ParagraphFormat &f : *formats)
            if ((f.style == t.style || f.conditional == t.style) && !differing(t.read.values, f.values).empty())
                return false;
        return true;
    }

    // Paragraphs a..b at once: their text within from..to in one answer of
    // the office, then each end within it from the office's paragraphs over
    // them, unless the ends hold what the text answered. The office's answer
    // over the text of whole paragraphs holds for each of their characters,
    // but may leave out an end whose text all holds another value, and at a
    // span's edge may count text beside it: where it finds a value
    // differing, false, and the paragraphs are read one by one.
    bool read_at_once(int from, int to, int a, int b, Read &r, bool &first) {
        int text_from = std::max(from, s.paragraph_start(s.marks[size_t(a)].pos));
        // Begun at a paragraph end, the text begins with the next paragraph.
        if (a < b && text_from == s.marks[size_t(a)].pos)
            ++text_from;
        const int text_to = std::min(to, s.marks[size_t(b)].pos);
        // The last paragraph whose end is still to be read.
        int last_end = b;
        if (s.steps(text_from, text_to) > 0) {
            const TextRead text = read_text(s.cursor_over(text_from, text_to), names);
            if (!text.read.mixed.empty())
                return false;
            add_part(r, first, text.read);
            first = false;
            const int ends = (s.marks[size_t(b)].pos < to ? b : b - 1) - a + 1;
            if (ends_hold(text, ends))
                last_end = s.paragraph_index(text_from) - 1;
        }
        if (last_end < a || s.marks[size_t(a)].pos >= to)
            return true;
        const Variant paragraphs =
            s.cursor_over(std::max(from, s.paragraph_start(s.marks[size_t(a)].pos)), text_to)
                .invoke(QStringLiteral("createEnumeration"));
        for (int k = a; k <= last_end && s.marks[size_t(k)].pos < to && r.mixed.size() < names.size(); ++k) {
            add_part(r, first, {values_of(paragraphs.invoke(QStringLiteral("nextElement")), names), {}});
            first = false;
        }
        return true;
    }
};

// The values `names` of Word's characters from..to: each character, picture
// and field of the text of the paragraphs the span takes in, and each
// paragraph end within it. The office's answer over text that reaches into
// another paragraph leaves out an end whose text all holds another value,
// and over a span that takes in a paragraph end it counts the paragraph
// after it. So the text of a few hundred paragraphs at a time is read at
// once and each end by itself, unless the ends are known to hold what that
// text answered, and where that text differs each paragraph by itself,
// until every value differs. (Over a thousand paragraphs and more
// the office answers every value as differing.)
Read font_of_span(Document &doc, Story &s, int from, int to, const std::vector<Variant> &names) {
    constexpr int at_once = 400;
    SpanReader reader{doc, s, names, {}, {}, false, {}};
    Read r;
    bool first = true;
    const int last = s.paragraph_index(std::min(to, s.length()) - 1);
    for (int a = s.paragraph_index(from); a <= last && r.mixed.size() < names.size(); a += at_once) {
        const int b = std::min(last, a + at_once - 1);
        if (!reader.read_at_once(from, to, a, b, r, first))
            read_by_paragraph(s, from, to, a, b, names, r, first);
    }
    return r;
}

// The values `names` of the selection's text: selected text's own, at an
// insertion point Word's format there.
Read font_of_selection(Document &doc, const std::vector<Variant> &names) {
    const SelectionState &sel = doc.sel;
    Story &s = *sel.story;
    const int start = sel.shape ? std::min(sel.shape->pos, s.length() - 1) : sel.start;
    if (!sel.shape && !sel.field && s.steps(start, std::min(sel.end, s.length() - 1)) > 0)
        return font_of_span(doc, s, start, sel.end, names);
    return {caret_char_values(s, start), {}};
}

// The paragraph values of the paragraphs the selection takes in, as the
// gathering keeps them. Each paragraph is read: the office counts space
// before and after as one value, differing when either differs.
Read paragraphs_of_selection(Document &doc) {
    const SelectionState &sel = doc.sel;
    Story &s = *sel.story;
    const int start = sel.shape ? std::min(sel.shape->pos, s.length() - 1) : sel.start;
    const std::vector<Variant> names = paragraph_property_names();
    if (sel.shape || sel.field || sel.end <= start) {
        if (const Pending *p = gathered_end_at(s, start))
            return {p->paragraphs.back().para, {}};
        s.flush_and_move_cursor(start);
        return {values_of(s.cursor, names), {}};
    }
    Read r;
    const Variant paragraphs = s.paragraphs_over(start, sel.end).invoke(QStringLiteral("createEnumeration"));
    bool first = true;
    while (paragraphs.invoke(QStringLiteral("hasMoreElements")).toBool()) {
        const Values values = values_of(paragraphs.invoke(QStringLiteral("nextElement")), names);
        if (first)
            r.values = values;
        for (const auto &[name, v] : differing(values, r.values))
            if (!r.is_mixed(name))
                r.mixed.push_back(name);
        first = false;
    }
    return r;
}

// Calls f with the story and the index of each paragraph the selection
// takes in; none for a selected shape or a field's code.
void for_each_paragraph(Document &doc, const std::function<void(Story &, int)> &f) {
    const SelectionState &sel = doc.sel;
    if (sel.shape || sel.field)
        return;
    Story &s = *sel.story;
    const int last = s.paragraph_index(std::max(sel.start, sel.end - 1));
    for (int k = s.paragraph_index(sel.start); k <= last; ++k)
        f(s, k);
}

// A paragraph's space before or after, in 1/100 mm.
int paragraph_space(Story &s, int index, const QString &property) {
    const int end = s.marks[size_t(index)].pos;
    if (const Pending *p = gathered_end_at(s, end))
        return p->paragraphs.back().para.at(property).toInt();
    s.flush_and_move_cursor(end);
    return s.cursor.get(property).toInt();
}

}  // namespace

Values caret_char_values(Story &s, int pos) {
    if (const Pending *p = gathered_end_at(s, pos))
        return p->run;
    const int from = s.paragraph_start(pos), end = s.marks[size_t(s.paragraph_index(pos))].pos;
    const auto wide = [&](int at) { return std::binary_search(s.wide.begin(), s.wide.end(), at); };
    Variant at;
    if (pos > from)
        at = s.cursor_over(wide(pos - 2) ? pos - 2 : pos - 1, pos);
    else if (pos < end)
        at = s.cursor_over(pos, wide(pos) ? pos + 2 : pos + 1);
    else {
        s.flush_and_move_cursor(pos);
        at = s.cursor;
    }
    return values_of(at, char_property_names());
}

void selection_placed(Document &doc, const SelectionState &before) {
    if (doc.sel == before)
        return;
    doc.format.clear();
    doc.caret_format_due = true;
}

void take_caret_format(Document &doc, Story &s, int pos) {
    if (!doc.caret_format_due)
        return;
    // Typed on where the gathered text ends, text takes its format anyway.
    if (!gathered_end_at(s, pos))
        for (const auto &[name, v] : caret_char_values(s, pos))
            if (!doc.format.sets(name))
                doc.format.set_office(name, v);
    doc.caret_format_due = false;
}

// A value set only records it, unless it goes to selected text or to an
// empty paragraph's end at once: there only the gathered text ending there
// takes it without the office.
bool WordFont::runsHere(CallKind kind, const Member &, const Args &) const {
    const SelectionState &sel = doc_->sel;
    if (kind != CallKind::Put || sel.end > sel.start)
        return false;
    return sel.shape || sel.field || !in_empty_paragraph(*sel.story, sel.start) ||
           gathers_on(*doc_, *sel.story, sel.start, QString());
}

Variant WordFont::call(CallKind kind, const Member &member, Args &args) {
    const int id = member_id({{Name, "Name"}, {Size, "Size"}, {Bold, "Bold"}, {Italic, "Italic"},
                              {Underline, "Underline"}},
                             member);
    property(kind, member, args, true);
    if (kind != CallKind::Put) {
        const Variant set = doc_->format.word.value(member.name.toLower());
        return set.isEmpty() ? read(id) : set;
    }
    const Variant &v = args.back();
    switch (id) {
    case Name:
        if (v.toString().isEmpty())
            fail(member, QStringLiteral("kein Schriftname"));
        set_format(*doc_, member.name, v.toString(), {{QStringLiteral("CharFontName"), v.toString()}});
        break;
    case Size: {
        const double points = v.toDouble();
        if (points < 1 || points > 1638)
            fail(member, QStringLiteral("Schriftgröße %1 außerhalb von 1 bis 1638").arg(points));
        set_format(*doc_, member.name, points, {{QStringLiteral("CharHeight"), points}});
        break;
    }
    case Bold: {
        const bool on = v.toInt() != 0;
        set_format(*doc_, member.name, on ? word_true : 0,
                   {{QStringLiteral("CharWeight"), on ? weight_bold : weight_normal}});
        break;
    }
    case Italic: {
        const bool on = v.toInt() != 0;
        set_format(*doc_, member.name, on ? word_true : 0, {{QStringLiteral("CharPosture"), on ? slant_italic : slant_none}});
        break;
    }
    default: {
        int office = 0;
        switch (v.toInt()) {
        case wdUnderlineNone: office = underline_none; break;
        case wdUnderlineSingle: office = underline_single; break;
        case wdUnderlineDouble: office = underline_double; break;
        case wdUnderlineDotted: office = underline_dotted; break;
        default: fail(member, QStringLiteral("Unterstreichung %1 wird nicht unterstützt").arg(v.toInt()));
        }
        set_format(*doc_, member.name, v.toInt(), {{QStringLiteral("CharUnderline"), office}});
    }
    }
    return {};
}

// Word's answer for the text's own values; over text that differs, Word's
// undefined value (for the name an empty text).
Variant WordFont::read(int id) {
    // Only the value asked for: over a long span the others may cost a read
    // of every paragraph.
    const char *const properties[] = {"CharFontName", "CharHeight", "CharWeight", "CharPosture", "CharUnderline"};
    const Read r = font_of_selection(*doc_, {QString::fromLatin1(properties[id])});
    const auto value = [&](const char *name) { return r.values.at(QString::fromLatin1(name)); };
    const auto mixed = [&](const char *name) { return r.is_mixed(QString::fromLatin1(name)); };
    switch (id) {
    case Name: return mixed("CharFontName") ? QString() : value("CharFontName").toString();
    case Size: return mixed("CharHeight") ? Variant(wdUndefined) : value("CharHeight");
    case Bold:
        return mixed("CharWeight") ? wdUndefined : value("CharWeight").toDouble() > weight_normal ? word_true : 0;
    case Italic:
        return mixed("CharPosture") ? wdUndefined : value("CharPosture").toInt() != slant_none ? word_true : 0;
    default:
        if (mixed("CharUnderline"))
            return wdUndefined;
        switch (value("CharUnderline").toInt()) {
        case underline_none: return wdUnderlineNone;
        case underline_double: return wdUnderlineDouble;
        case underline_dotted: return wdUnderlineDotted;
        default: return wdUnderlineSingle;
        }
    }
}

Variant WordParagraphFormat::call(CallKind kind, const Member &member, Args &args) {
    const int id = member_id({{SpaceBefore, "SpaceBefore"},
                              {SpaceAfter, "SpaceAfter"},
                              {SpaceBeforeAuto, "SpaceBeforeAuto"},
                              {SpaceAfterAuto, "SpaceAfterAuto"},
                              {LineSpacingRule, "LineSpacingRule"}},
                             member);
    property(kind, member, args, true);
    const bool before = id == SpaceBefore || id == SpaceBeforeAuto;
    const AutoSpacing spacing{before ? QStringLiteral("ParaTopMargin") : QStringLiteral("ParaBottomMargin"),
                              before ? &Mark::auto_before : &Mark::auto_after};
    if (kind != CallKind::Put)
        return id == SpaceBeforeAuto || id == SpaceAfterAuto ? read_auto(spacing) : read(id);
    const Variant &v = args.back();
    switch (id) {
    case SpaceBefore:
    case SpaceAfter: {
        const double points = v.toDouble();
        if (points < 0)
            fail(member, QStringLiteral("negativer Abstand"));
        set_format(*doc_, member.name, points, {{spacing.property, to_hmm(points)}});
        // A space given turns Word's automatic spacing off.
        for_each_paragraph(*doc_, [&](Story &s, int k) { s.marks[size_t(k)].*spacing.kept = std::nullopt; });
        break;
    }
    case SpaceBeforeAuto:
    case SpaceAfterAuto:
        set_auto(member, spacing, v.toInt() != 0);
        break;
    default: {
        const int rule = v.toInt();
        const int percent = rule == wdLineSpaceSingle ? 100 : rule == wdLineSpace1pt5 ? 150 : rule == wdLineSpaceDouble ? 200 : 0;
        if (percent == 0)
            fail(member, QStringLiteral("Zeilenabstand %1 wird nicht unterstützt").arg(rule));
        set_format(*doc_, member.name, rule, {{QStringLiteral("ParaLineSpacing"), line_spacing(percent)}});
    }
    }
    return {};
}

// The office has no automatic spacing. On, a paragraph gets Word's amount
// and the record keeps the space it had; off, it gets that space back.
void WordParagraphFormat::set_auto(const Member &member, const AutoSpacing &spacing, bool on) {
    const int automatic = to_hmm(auto_spacing_points);
    if (on) {
        for_each_paragraph(*doc_, [&](Story &s, int k) {
            std::optional<int> &kept = s.marks[size_t(k)].*spacing.kept;
            if (!kept)
                kept = paragraph_space(s, k, spacing.property);
        });
        set_format(*doc_, member.name, word_true, {{spacing.property, automatic}});
        return;
    }
    bool given_back = false;
    for_each_paragraph(*doc_, [&](Story &s, int k) {
        Mark &mark = s.marks[size_t(k)];
        if (const std::optional<int> kept = mark.*spacing.kept) {
            give_paragraph_values(*doc_, s, mark.pos, {{spacing.property, *kept}});
            mark.*spacing.kept = std::nullopt;
            given_back = true;
        }
    });
    // The paragraph at the insertion point has its own again: so has the
    // format in effect.
    if (given_back && doc_->format.sets(spacing.property)) {
        Story &s = *doc_->sel.story;
        doc_->format.set_office(spacing.property,
                                paragraph_space(s, s.paragraph_index(doc_->sel.start), spacing.property));
    }
}

// On where the record says so and the paragraph still has Word's amount; over
// paragraphs that differ, Word's undefined value.
Variant WordParagraphFormat::read_auto(const AutoSpacing &spacing) {
    std::optional<bool> all;
    bool mixed = false;
    for_each_paragraph(*doc_, [&](Story &s, int k) {
        const bool on = (s.marks[size_t(k)].*spacing.kept).has_value() &&
                        paragraph_space(s, k, spacing.property) == to_hmm(auto_spacing_points);
        mixed = mixed || (all && *all != on);
        all = on;
    });
    return mixed ? wdUndefined : all.value_or(false) ? word_true : 0;
}

// Word's answer for the paragraphs' own values; over paragraphs that
// differ, Word's undefined value.
Variant WordParagraphFormat::read(int id) {
    const Read r = paragraphs_of_selection(*doc_);
    const QString name = id == SpaceBefore  ? QStringLiteral("ParaTopMargin")
                         : id == SpaceAfter ? QStringLiteral("ParaBottomMargin")
                                            : line_spacing_name;
    if (r.is_mixed(name))
        return wdUndefined;
    const int value = r.values.at(name).toInt();
    if (id != LineSpacingRule)
        return stored_points(value);
    if (value < 0)
        return 4;  // wdLineSpaceExactly and the like
    return value >= 200 ? wdLineSpaceDouble : value >= 150 ? wdLineSpace1pt5 : wdLineSpaceSingle;
}

}  // namespace WordServer
