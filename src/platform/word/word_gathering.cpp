#include "platform/word/word_gathering.h"

#include "platform/word/word_edit.h"
#include "platform/word/word_handover.h"
#include "platform/word/word_values.h"

#include <algorithm>
#include <optional>

namespace WordServer {

namespace {

// The other of space before and after, which the office keeps in one item; else nothing.
QString spacing_partner(const QString &name) {
    if (name == QLatin1String("ParaTopMargin"))
        return QStringLiteral("ParaBottomMargin");
    if (name == QLatin1String("ParaBottomMargin"))
        return QStringLiteral("ParaTopMargin");
    return {};
}

// The font's details besides its name as the format's font face takes them:
// com.sun.star.awt.FontFamily and FontPitch; nothing for other fonts.
std::optional<QString> font_attributes_of(int family, int pitch, int charset, const QString &style_name) {
    static const char *const families[] = {nullptr, "decorative", "modern", "roman", "script", "swiss", "system"};
    QString r;
    // The format names no character set but symbol; a font read without one gets UTF-8.
    constexpr int charset_utf8 = 76;
    if (family < 0 || family > 6 || pitch < 0 || pitch > 2 || charset != charset_utf8 || !style_name.isEmpty())
        return std::nullopt;
    if (family > 0)
        r += QStringLiteral(" style:font-family-generic=\"%1\"").arg(QLatin1String(families[family]));
    if (pitch > 0)
        r += pitch == 1 ? QStringLiteral(" style:font-pitch=\"fixed\"") : QStringLiteral(" style:font-pitch=\"variable\"");
    return r;
}

// The text as the document format stores it.
bool storable(const QString &text) {
    return text.isValidUtf16() && !text.contains(QChar(0xFFFE)) && !text.contains(QChar(0xFFFF));
}

// The format in effect after the switches since the gathered text last took
// it, or nothing when the document format has no exact counterpart.
std::optional<std::pair<Values, Values>> format_after(const Document &doc, const Story &s, const Pending &p) {
    Values run = p.run, para = p.para;
    bool changed = false;
    for (const Format::Value *v : changed_values(doc, s)) {
        (is_char(v->property) ? run : para).insert_or_assign(v->property, value_from_office(v->property, v->value));
        changed = true;
    }
    if (changed && (!attributes(run) || !attributes(para)))
        return std::nullopt;
    return std::pair(std::move(run), std::move(para));
}

// The gathered text took the format in effect: for the story's cursor only a
// switch after this is a change.
void record_format_taken(const Document &doc, Story &s) {
    s.format_applied = true;
    s.applied.clear();
    for (const Format::Value &v : doc.format.office)
        s.applied[v.property] = v.version;
}

bool take_format_in_effect(Document &doc, Story &s, Pending &p) {
    auto format = format_after(doc, s, p);
    if (!format)
        return false;
    record_format_taken(doc, s);
    p.run = std::move(format->first);
    p.para = std::move(format->second);
    p.share_run_format();
    return true;
}

// The window's cursor when it stands at the story's cursor, else nothing.
Variant view_at_cursor(Document &doc, Story &s) {
    const Variant view = doc.controller.invoke(QStringLiteral("getViewCursor"));
    try {
        if (s.text.invoke(QStringLiteral("compareRegionStarts"), {view, s.cursor}).toInt() == 0)
            return view;
    } catch (const Error &) {
        // In another text (a text box, a selected shape): not carried along.
    }
    return {};
}

// Whether pos ends a paragraph that holds text alone: no field, picture or
// anchor in it.
bool ends_text_alone(const Document &doc, const Story &s, int pos) {
    if (s.marks[size_t(s.paragraph_index(pos))].pos != pos)
        return false;
    const int from = s.paragraph_start(pos);
    const auto inside = [&](int at) { return at >= from && at <= pos; };
    return std::none_of(s.fields.begin(), s.fields.end(), [&](const FieldPtr &f) { return inside(f->pos); }) &&
           std::none_of(s.inlines.begin(), s.inlines.end(), [&](const InlinePtr &x) { return inside(x->pos); }) &&
           std::none_of(doc.shapes.begin(), doc.shapes.end(), [&](const FloatingPtr &f) { return inside(f->pos); });
}

// The gathered text begun in the paragraph from..pos, read in one call: its
// own values, its style's, the font's details and its page style; nothing
// when the document format has no counterpart for the font.
std::shared_ptr<Pending> pending_of_paragraph(Document &doc, const Variant &paragraph, int from, int pos) {
    std::vector<Variant> names = format_property_names();
    const size_t own = names.size();
    for (const char *n : {"CharFontCharSet", "CharFontFamily", "CharFontPitch", "CharFontStyleName", "ParaStyleName",
                          "PageDescName"})
        names.push_back(QString::fromLatin1(n));
    const Variant values = paragraph.invoke(QStringLiteral("getPropertyValues"), {Variant::array(names)});
    const auto at = [&](size_t k) { return values.at(values.lowBound() + int(k)); };
    auto p = std::make_shared<Pending>();
    p->start = from;
    p->length = pos - from;
    const auto font =
        font_attributes_of(at(own + 1).toInt(), at(own + 2).toInt(), at(own).toInt(), at(own + 3).toString());
    if (!font)
        return nullptr;
    p->font_attributes = *font;
    p->parent_style = at(own + 4).toString();
    for (const auto &[name, v] : style_values(doc, p->parent_style))
        (is_char(name) ? p->style_char : p->style_para).emplace(name, v);
    Pending::Paragraph &first = p->current();
    for (const auto &[name, v] : read_values(names, values, 0, own))
        (is_char(name) ? first.mark : first.para).emplace(name, v);
    first.page_style = at(own + 5).toString();
    return p;
}

// The format in effect goes on from the paragraph's end with the switches
// made since; false when the document format has no counterpart for it.
bool seed_format(const Document &doc, Pending &p) {
    const Pending::Paragraph &first = p.current();
    p.run = first.mark;
    p.para = first.para;
    for (const Format::Value &v : doc.format.office)
        (is_char(v.property) ? p.run : p.para).insert_or_assign(v.property, value_from_office(v.property, v.value));
    const Values *all[] = {&p.style_char, &p.style_para, &first.mark, &first.para, &p.run, &p.para};
    return std::all_of(std::begin(all), std::end(all), [](const Values *v) { return attributes(*v).has_value(); });
}

// The text the paragraph holds, run by run with its format; false when it
// holds anything else, or text or a format the document format cannot carry.
bool read_runs(const Variant &paragraph, Pending::Paragraph &into) {
    const std::vector<Variant> names = char_property_names();
    const Variant portions = paragraph.invoke(QStringLiteral("createEnumeration"));
    while (portions.invoke(QStringLiteral("hasMoreElements")).toBool()) {
        const Variant portion = portions.invoke(QStringLiteral("nextElement"));
        if (portion.get(QStringLiteral("TextPortionType")).toString() != QLatin1String("Text"))
            return false;
        const QString text = portion.invoke(QStringLiteral("getString")).toString();
        if (text.isEmpty())
            continue;
        const Values format = read_values(
            names, portion.invoke(QStringLiteral("getPropertyValues"), {Variant::array(names)}), 0, names.size());
        if (!attributes(format) || !storable(text))
            return false;
        into.runs.push_back({text, std::make_shared<const Values>(format)});
    }
    return true;
}

// Gathering starts at the end of a paragraph that holds text alone. Text it
// holds already is read and taken out, to be handed over again with the
// rest: the office keeps a paragraph's own format apart from its text's only
// when the paragraph gets it first.
std::shared_ptr<Pending> begin_pending(Document &doc, Story &s, int pos) {
    if (!ends_text_alone(doc, s, pos))
        return nullptr;
    const int from = s.paragraph_start(pos);
    s.flush_and_move_cursor(pos);
    const Variant view = pos == 0 ? view_at_cursor(doc, s) : Variant();
    const Variant paragraph = s.cursor.get(QStringLiteral("TextParagraph"));
    std::shared_ptr<Pending> p = pending_of_paragraph(doc, paragraph, from, pos);
    if (!p || !seed_format(doc, *p))
        return nullptr;
    if (pos > from) {
        if (!read_runs(paragraph, p->current()))
            return nullptr;
        s.cursor_over(from, pos).invoke(QStringLiteral("setString"), {QString()});
        s.cursor_pos = from;
    }
    record_format_taken(doc, s);
    p->share_run_format();
    p->view = view;
    return p;
}

// The gathered text that typing at pos goes on with, begun there if need be.
Pending *pending_at(Document &doc, Story &s, int pos) {
    if (s.pending && pos == s.pending->start + s.pending->length)
        return s.pending.get();
    s.flush();
    s.pending = begin_pending(doc, s, pos);
    return s.pending.get();
}

void append_text(Pending &p, const QString &text) {
    qsizetype from = 0;
    while (from <= text.size()) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), from);
        const QString piece = text.mid(from, (cr < 0 ? text.size() : cr) - from);
        if (!piece.isEmpty()) {
            if (p.current().runs.empty())
                p.format_current();
            p.current().runs.push_back({piece, p.shared_run_format});
        }
        if (cr < 0)
            break;
        p.end_paragraph();
        from = cr + 1;
    }
    p.length += int(text.size());
}

// The text gathered for a document closed meanwhile goes nowhere: it is
// dropped, and the call that would have added to it raises.
void drop_text_of_closed(Story &s) {
    const bool had = s.pending != nullptr;
    s.pending.reset();
    if (had)
        throw Error(QStringLiteral("TypeText"), QStringLiteral("Selection"),
                    QStringLiteral("Das Dokument wurde geschlossen."));
}

// Whether typing into the story may be gathered: in the main text of an open
// document; a text box's text is typed into at once. Raises instead where the
// main text takes no text: closed with text gathered, or given up.
bool may_gather_or_raise(Document &doc, Story &s) {
    if (&s != doc.main.get())
        return false;
    if (doc.closed->load()) {
        drop_text_of_closed(s);
        return false;
    }
    // A story that gave up takes no more text, gathered or not.
    s.refuse_if_given_up();
    return true;
}

// The gathered text at pos with the format in effect taken, or nothing
// (handed over) when the document format cannot carry that format.
Pending *pending_in_format(Document &doc, Story &s, int pos) {
    Pending *p = pending_at(doc, s, pos);
    if (p && !take_format_in_effect(doc, s, *p)) {
        s.flush();
        return nullptr;
    }
    return p;
}

}  // namespace

bool gathers_on(const Document &doc, const Story &s, int pos, const QString &text) {
    if (!doc.locks.controllers || &s != doc.main.get() || !s.pending || doc.closed->load() ||
        pos != s.pending->start + s.pending->length || !storable(text))
        return false;
    // A paragraph value given reads a structure of the office: not here.
    const std::vector<const Format::Value *> changed = changed_values(doc, s);
    if (std::any_of(changed.begin(), changed.end(), [](const Format::Value *v) { return !is_char(v->property); }))
        return false;
    return format_after(doc, s, *s.pending).has_value();
}

bool gather_section_break(Document &doc, Story &s, int pos, const QString &page_style) {
    if (!may_gather_or_raise(doc, s) || pos != s.length() - 1)
        return false;
    Pending *p = pending_in_format(doc, s, pos);
    if (!p)
        return false;
    p->end_paragraph(page_style);
    p->length += 1;
    return true;
}

bool gather_paragraph_start(Document &doc, Story &s, int pos) {
    if (!may_gather_or_raise(doc, s))
        return false;
    Pending *p = pending_in_format(doc, s, pos);
    if (!p)
        return false;
    p->format_current();
    return true;
}

void give_paragraph_values(Document &doc, Story &s, int pos, const std::vector<std::pair<QString, Variant>> &values) {
    if (may_gather_or_raise(doc, s) && s.pending && pos == s.pending->start + s.pending->length) {
        Values para = s.pending->current().para;
        for (const auto &[name, v] : values)
            para.insert_or_assign(name, value_from_office(name, v));
        if (attributes(para)) {
            s.pending->current().para = std::move(para);
            // A paragraph end typed on splits this paragraph: both parts carry them.
            for (const auto &[name, v] : values)
                s.pending->para.insert_or_assign(name, value_from_office(name, v));
            return;
        }
    }
    s.flush_and_move_cursor(pos);
    // As the gathering gives it: a value the style has already is not the paragraph's own.
    const Values &style = style_values(doc, s.cursor.get(QStringLiteral("ParaStyleName")).toString());
    const auto given = [&](const QString &name) {
        return std::any_of(values.begin(), values.end(), [&](const auto &v) { return v.first == name; });
    };
    // The office keeps space before and after as one value: resetting one
    // resets both. The other one, when the paragraph has it apart from its
    // style, is kept by setting this one instead.
    const auto keeps_partner = [&](const QString &name) {
        const QString partner = spacing_partner(name);
        if (partner.isEmpty() || given(partner))
            return false;
        const auto it = style.find(partner);
        return it == style.end() || !same_value(partner, value_from_office(partner, s.cursor.get(partner)), it->second);
    };
    std::vector<std::pair<QString, Variant>> sorted = values;
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Variant> names, list, reset;
    for (const auto &[name, v] : sorted) {
        const auto it = style.find(name);
        if (it != style.end() && same_value(name, value_from_office(name, v), it->second) && !keeps_partner(name)) {
            reset.push_back(name);
        } else {
            names.push_back(name);
            list.push_back(v);
        }
    }
    // Reset first: a reset after would take a value set with it along.
    if (!reset.empty())
        s.cursor.invoke(QStringLiteral("setPropertiesToDefault"), {Variant::array(reset)});
    if (!names.empty())
        s.cursor.invoke(QStringLiteral("setPropertyValues"), {Variant::array(names), Variant::array(list)});
}

bool gather_text(Document &doc, Story &s, int pos, const QString &text) {
    if (!may_gather_or_raise(doc, s))
        return false;
    if (!storable(text)) {
        s.flush();
        return false;
    }
    Pending *p = pending_in_format(doc, s, pos);
    if (!p)
        return false;
    if (doc.locks.controllers) {
        append_text(*p, text);
        return true;
    }
    // Handed over at once. Refused before any of it went in, the text counts
    // for nothing and what was pending before stays so; refused later, the
    // rest stays pending for the next try. A story that gave up there takes
    // no next try: this call raises what every later one will.
    Pending before = *p;
    append_text(*p, text);
    try {
        s.flush();
    } catch (const Error &e) {
        s.refuse_if_given_up();
        if (!s.pending || s.pending->start != before.start) {
            qWarning("Word-Server: Text nur zum Teil übergeben, der Rest folgt: %s", qPrintable(e.message));
            return true;
        }
        *s.pending = std::move(before);
        throw;
    }
    return true;
}

}  // namespace WordServer
