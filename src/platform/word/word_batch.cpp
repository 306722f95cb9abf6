#include "platform/word/word_batch.h"
#include "platform/word/word_handover.h"

#include "platform/automation/uno_local.h"
#include "platform/word/word_edit.h"

#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <memory>

#include <com/sun/star/lang/XEventListener.hpp>
#include <cppuhelper/implbase1.hxx>

namespace WordServer {

namespace {

// The format the server sets: of characters (paragraph ends included) and of paragraphs.
const char *const char_properties[] = {"CharFontName", "CharHeight", "CharPosture", "CharUnderline", "CharWeight"};
const char *const para_properties[] = {"ParaBottomMargin", "ParaLineSpacing", "ParaTopMargin"};

// The other of space before and after, which the office keeps in one item; else nothing.
QString spacing_partner(const QString &name) {
    if (name == QLatin1String("ParaTopMargin"))
        return QStringLiteral("ParaBottomMargin");
    if (name == QLatin1String("ParaBottomMargin"))
        return QStringLiteral("ParaTopMargin");
    return {};
}

std::vector<Variant> names_of(std::initializer_list<const char *const *> lists, std::initializer_list<size_t> sizes) {
    std::vector<Variant> names;
    auto size = sizes.begin();
    for (const char *const *list : lists) {
        for (size_t k = 0; k < *size; ++k)
            names.push_back(QString::fromLatin1(list[k]));
        ++size;
    }
    return names;
}

std::vector<Variant> format_property_names() {
    return names_of({char_properties, para_properties}, {std::size(char_properties), std::size(para_properties)});
}

std::vector<Variant> char_property_names() { return names_of({char_properties}, {std::size(char_properties)}); }

// A value as the gathering keeps it. Line spacing is a structure of the
// office, each of whose fields costs a call: kept as the percentage of a
// proportional spacing, -1 for any other (no exact counterpart).
Variant kept(const QString &name, const Variant &v) {
    if (name != line_spacing_name || v.kind() == Variant::Kind::Int)
        return v;
    return v.get(QStringLiteral("Mode")).toInt() == 0 ? v.get(QStringLiteral("Height")).toInt() : -1;
}

// The value the office takes.
Variant office_value(const QString &name, const Variant &v) {
    if (name != line_spacing_name)
        return v;
    Variant s = office_struct(QStringLiteral("com.sun.star.style.LineSpacing"));
    s.put(QStringLiteral("Mode"), 0);
    s.put(QStringLiteral("Height"), v.toInt());
    return s;
}

// com.sun.star.awt.FontFamily and FontPitch as the format names them.
std::optional<QString> face_of(int family, int pitch, int charset, const QString &style_name) {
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

void set_values(const Variant &target, const Values &values) {
    std::vector<Variant> names, list;
    for (const auto &[name, v] : values) {
        names.push_back(name);
        list.push_back(office_value(name, v));
    }
    target.invoke(QStringLiteral("setPropertyValues"), {Variant::array(names), Variant::array(list)});
}

std::vector<Variant> property_values(const Values &values) {
    std::vector<Variant> list;
    for (const auto &[name, v] : values)
        list.push_back(property_value(name, v));
    return list;
}

void go_left(const Variant &cursor, int n, bool extend) {
    for (; n > 0; n -= 32767)
        cursor.invoke(QStringLiteral("goLeft"), {std::min(n, 32767), extend});
}

// A Word paragraph end, as the office's text takes it.
constexpr int paragraph_break = 0;

// Takes out the stand-in space the cursor spans beside it (`step` one to the
// left or right, extending), once checked to be one.
void take_out_stand_in(const Variant &cursor, const char *step) {
    cursor.invoke(QString::fromLatin1(step), {1, true});
    if (cursor.invoke(QStringLiteral("getString")).toString() != QLatin1String(" "))
        throw Error(QStringLiteral("setString"), QStringLiteral("Text"), QStringLiteral("Platzhalter nicht gefunden"));
    cursor.invoke(QStringLiteral("setString"), {QString()});
}

QString text_of(const Pending::Paragraph &para) {
    QString t;
    for (const Pending::Run &run : para.runs)
        t += run.text;
    return t;
}

// Where the paragraph at the front of the pending text ends, as the mirror counts.
int first_end(const Pending &p) { return p.start + int(text_of(p.paragraphs.front()).size()); }

// The pending text begins a paragraph later: the one before is in the office.
void drop_first(Pending &p) {
    const int next = first_end(p) + 1;
    p.length -= next - p.start;
    p.start = next;
    p.paragraphs.erase(p.paragraphs.begin());
}

// The office's text no longer matches the mirror and could not be set right:
// rather than write at a wrong place the story refuses every later call.
void give_up(Story &s, const QString &why) {
    s.lost = why;
    qWarning("Word-Server: Text im Office nicht wiederhergestellt, das Dokument nimmt nichts mehr an: %s",
             qPrintable(why));
}

// After a failure amid a paragraph's writing: what of its text and its
// stand-in went in is taken out again, once checked to be that, and the
// cursor stands at its start `at` in the empty paragraph.
void empty_paragraph(Story &s, int at, const Pending::Paragraph &para) {
    try {
        s.cursor.invoke(QStringLiteral("gotoStart"), {false});
        s.cursor_pos = 0;
        s.format_applied = false;
        s.go_to(at);
        s.cursor.invoke(QStringLiteral("gotoEndOfParagraph"), {true});
        const QString there = s.cursor.invoke(QStringLiteral("getString")).toString();
        if (there.isEmpty()) {
            s.cursor.invoke(QStringLiteral("collapseToStart"));
            return;
        }
        // Some of its text with the stand-in after it, or all of it.
        const QString text = text_of(para);
        if (there != text && !(there.endsWith(QLatin1Char(' ')) && text.startsWith(there.chopped(1))))
            return give_up(s, QStringLiteral("unerwarteter Text \"%1\" im Absatz").arg(there));
        s.cursor.invoke(QStringLiteral("setString"), {QString()});
        s.cursor.invoke(QStringLiteral("collapseToStart"));
    } catch (const Error &e) {
        give_up(s, QStringLiteral("Platzhalter und Text eines Absatzes nicht entfernt: %1").arg(e.message));
    }
}

// Writes a paragraph into the empty one at the cursor, which begins at `at`:
// its own format first, then its text. Failing, it leaves the paragraph empty
// again, or gives the story up.
void write_paragraph(Story &s, const Pending &p, const Pending::Paragraph &para, int at,
                     const Variant &format_names) {
    s.cursor.invoke(QStringLiteral("setPropertiesToDefault"), {format_names});
    Values own = differing(para.mark, p.style_char);
    own.merge(differing(para.para, p.style_para));
    if (!own.empty())
        set_values(s.cursor, own);
    // Given with other values, the page style would keep them from the paragraph.
    if (!para.page_style.isEmpty())
        s.cursor.put(QStringLiteral("PageDescName"), para.page_style);
    if (para.runs.empty())
        return;
    // A text portion takes its values as they are, also over the whole
    // paragraph; typed at the paragraph's end it would take the paragraph's
    // own format for its own: before a stand-in it leaves it.
    s.text.invoke(QStringLiteral("insertString"), {s.cursor, QStringLiteral(" "), false});
    try {
        s.cursor.invoke(QStringLiteral("goLeft"), {1, false});
        for (const Pending::Run &run : para.runs)
            s.text.invoke(QStringLiteral("insertTextPortion"),
                          {run.text, Variant::array(property_values(differing(*run.format, para.mark))), s.cursor});
        take_out_stand_in(s.cursor, "goRight");
    } catch (const Error &) {
        empty_paragraph(s, at, para);
        throw;
    }
}

// The paragraphs before the last one by one, as typing them would: each in
// whole or not at all, and taken from the pending text once it is in.
void type_paragraphs(Story &s, Pending &p, const Variant &format_names) {
    while (p.paragraphs.size() > 1) {
        const Pending::Paragraph &para = p.paragraphs.front();
        write_paragraph(s, p, para, p.start, format_names);
        try {
            s.text.invoke(QStringLiteral("insertControlCharacter"), {s.cursor, paragraph_break, false});
        } catch (const Error &) {
            empty_paragraph(s, p.start, para);
            throw;
        }
        s.cursor_pos = first_end(p) + 1;
        s.format_applied = false;
        drop_first(p);
    }
}

// The stand-ins at the given paragraph ends are taken out from the last, each
// checked first, with the cursor `c` standing at the mirror's position `at`
// (after them in the office too). Each is forgotten once it is gone.
void remove_stand_ins(Story &s, const Variant &c, int at, std::vector<int> &stand_ins) {
    while (!stand_ins.empty()) {
        const int end = stand_ins.back();
        go_left(c, s.steps(end, at), false);
        at = end;
        take_out_stand_in(c, "goLeft");
        stand_ins.pop_back();
    }
}

// After a failure once the handed-over paragraphs were in: the stand-ins
// still there taken out, counted from the story's start, and the cursor set
// anew; else the story gives up.
void remove_stand_ins_anew(Story &s, std::vector<int> &stand_ins) {
    try {
        s.cursor.invoke(QStringLiteral("gotoStart"), {false});
        s.cursor_pos = 0;
        s.format_applied = false;
        if (stand_ins.empty())
            return;
        // Just after the last one's paragraph end, all of them before.
        const int at = stand_ins.back() + 1;
        const Variant c = s.text.invoke(QStringLiteral("createTextCursor"));
        for (int right = s.steps(0, at) + int(stand_ins.size()); right > 0; right -= 32767)
            c.invoke(QStringLiteral("goRight"), {std::min(right, 32767), false});
        remove_stand_ins(s, c, at, stand_ins);
    } catch (const Error &e) {
        give_up(s, QStringLiteral("Platzhalter nicht entfernt: %1").arg(e.message));
    }
}

// The paragraphs before the last in one call. Refused, nothing changed: they
// stay pending. Once they are in, only the last one is pending.
void hand_over(Story &s, Pending &p, const QTemporaryFile &file, const Variant &format_names) {
    // The empty paragraph the text goes into may hold the format typed text
    // before it left for the text typed next: the handed-over text would take it.
    s.cursor.invoke(QStringLiteral("setPropertiesToDefault"), {format_names});
    const QString url = QUrl::fromLocalFile(file.fileName()).toString(QUrl::FullyEncoded);
    s.cursor.invoke(QStringLiteral("insertDocumentFromURL"),
                    {url, Variant::array({property_value(QStringLiteral("FilterName"), handover_filter)})});
    std::vector<int> stand_ins;
    while (p.paragraphs.size() > 1) {
        if (needs_stand_in(p.paragraphs.front()))
            stand_ins.push_back(first_end(p));
        drop_first(p);
    }
    try {
        s.cursor.invoke(QStringLiteral("collapseToEnd"));
        if (!stand_ins.empty())
            remove_stand_ins(s, s.text.invoke(QStringLiteral("createTextCursorByRange"), {s.cursor}), p.start,
                             stand_ins);
    } catch (const Error &) {
        remove_stand_ins_anew(s, stand_ins);
        throw;
    }
    s.cursor_pos = p.start;
    s.format_applied = false;
}

// Hands the pending text to the office. What is in is taken from it, so that
// after a failure it holds just what the office has not got, and the cursor
// stands where the mirror says (or the story has given up).
void write_pending(Story &s, Pending &p) {
    const Variant format_names = Variant::array(format_property_names());
    s.go_to(p.start);
    if (p.paragraphs.size() > 1) {
        if (const auto file = handover_file(p))
            hand_over(s, p, *file, format_names);
        else
            type_paragraphs(s, p, format_names);
    }
    // The paragraph the text went into keeps its end and is empty now: its
    // own format made anew, before its text, so that the text's own format
    // stays apart from it.
    write_paragraph(s, p, p.current(), p.start, format_names);
    s.cursor_pos = p.start + p.length;
    s.format_applied = false;
    // The text is in: the window's cursor only spares the office layout, and
    // failing it must not have the text handed over again.
    if (!p.view.isEmpty()) {
        try {
            p.view.invoke(QStringLiteral("gotoStart"), {false});
        } catch (const Error &e) {
            qWarning("Word-Server: Fenstercursor nicht an den Anfang gesetzt: %s", e.what());
        }
    }
}

class ClosingWatch : public cppu::WeakImplHelper1<css::lang::XEventListener> {
public:
    explicit ClosingWatch(std::shared_ptr<std::atomic<bool>> closed) : closed_(std::move(closed)) {}
    void SAL_CALL disposing(const css::lang::EventObject &) override { closed_->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> closed_;
};

}  // namespace

void Story::flush() {
    if (!lost.isEmpty())
        throw Error(QStringLiteral("TypeText"), QStringLiteral("Selection"),
                    QStringLiteral("Das Dokument nimmt keinen Text mehr an: %1").arg(lost));
    if (!pending)
        return;
    try {
        write_pending(*this, *pending);
    } catch (const Error &e) {
        // The text was typed by TypeText: its failure is that call's. What
        // the office has not got stays pending for the next try.
        throw Error(QStringLiteral("TypeText"), QStringLiteral("Selection"), e.message);
    }
    pending.reset();
}

namespace {

// What the office gives a paragraph of the style when nothing is its own.
const Values &style_values(Document &doc, const QString &style) {
    const auto known = doc.paragraph_style_values.find(style);
    if (known != doc.paragraph_style_values.end())
        return known->second;
    const std::vector<Variant> names = format_property_names();
    const Variant values = doc.model.invoke(QStringLiteral("getStyleFamilies"))
                               .invoke(QStringLiteral("getByName"), {QStringLiteral("ParagraphStyles")})
                               .invoke(QStringLiteral("getByName"), {style})
                               .invoke(QStringLiteral("getPropertyValues"), {Variant::array(names)});
    Values v;
    for (size_t k = 0; k < names.size(); ++k)
        v.emplace(names[k].toString(), kept(names[k].toString(), values.at(values.lowBound() + int(k))));
    return doc.paragraph_style_values.emplace(style, std::move(v)).first->second;
}

bool is_char(const QString &property) { return property.startsWith(QLatin1String("Char")); }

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
        (is_char(v->property) ? run : para).insert_or_assign(v->property, kept(v->property, v->value));
        changed = true;
    }
    if (changed && (!attributes(run) || !attributes(para)))
        return std::nullopt;
    return std::pair(std::move(run), std::move(para));
}

bool take_format(Document &doc, Story &s, Pending &p) {
    auto format = format_after(doc, s, p);
    if (!format)
        return false;
    format_changes(doc, s);
    for (const Format::Value &v : doc.format.office)
        s.applied[v.property] = v.version;
    p.run = std::move(format->first);
    p.para = std::move(format->second);
    p.took_format();
    return true;
}

Values read_values(const std::vector<Variant> &names, const Variant &values, size_t from, size_t to) {
    Values v;
    for (size_t k = from; k < to; ++k)
        v.emplace(names[k].toString(), kept(names[k].toString(), values.at(values.lowBound() + int(k))));
    return v;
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

// Gathering starts at the end of a paragraph that holds text alone. Text it
// holds already is read and taken out, to be handed over again with the
// rest: the office keeps a paragraph's own format apart from its text's only
// when the paragraph gets it first.
std::shared_ptr<Pending> begin_pending(Document &doc, Story &s, int pos) {
    const int i = s.paragraph_index(pos);
    if (s.marks[size_t(i)].pos != pos)
        return nullptr;
    const int from = s.paragraph_start(pos);
    const auto inside = [&](int at) { return at >= from && at <= pos; };
    if (std::any_of(s.fields.begin(), s.fields.end(), [&](const FieldPtr &f) { return inside(f->pos); }) ||
        std::any_of(s.inlines.begin(), s.inlines.end(), [&](const InlinePtr &x) { return inside(x->pos); }) ||
        std::any_of(doc.shapes.begin(), doc.shapes.end(), [&](const FloatingPtr &f) { return inside(f->pos); }))
        return nullptr;
    s.move_cursor(pos);
    Variant view;
    if (pos == 0)
        view = view_at_cursor(doc, s);
    const Variant paragraph = s.cursor.get(QStringLiteral("TextParagraph"));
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
    const auto face = face_of(at(own + 1).toInt(), at(own + 2).toInt(), at(own).toInt(), at(own + 3).toString());
    if (!face)
        return nullptr;
    p->face = *face;
    p->parent_style = at(own + 4).toString();
    for (const auto &[name, v] : style_values(doc, p->parent_style))
        (is_char(name) ? p->style_char : p->style_para).emplace(name, v);
    Pending::Paragraph &first = p->current();
    for (const auto &[name, v] : read_values(names, values, 0, own))
        (is_char(name) ? first.mark : first.para).emplace(name, v);
    first.page_style = at(own + 5).toString();
    p->run = first.mark;
    p->para = first.para;
    for (const Format::Value &v : doc.format.office)
        (is_char(v.property) ? p->run : p->para).insert_or_assign(v.property, kept(v.property, v.value));
    for (const Values *v : {&p->style_char, &p->style_para, &first.mark, &first.para, &p->run, &p->para})
        if (!attributes(*v))
            return nullptr;
    if (pos > from) {
        const std::vector<Variant> char_names = char_property_names();
        const Variant portions = paragraph.invoke(QStringLiteral("createEnumeration"));
        while (portions.invoke(QStringLiteral("hasMoreElements")).toBool()) {
            const Variant portion = portions.invoke(QStringLiteral("nextElement"));
            if (portion.get(QStringLiteral("TextPortionType")).toString() != QLatin1String("Text"))
                return nullptr;
            const QString text = portion.invoke(QStringLiteral("getString")).toString();
            if (text.isEmpty())
                continue;
            const Values format = read_values(char_names, portion.invoke(QStringLiteral("getPropertyValues"),
                                                                         {Variant::array(char_names)}),
                                              0, char_names.size());
            if (!attributes(format) || !storable(text))
                return nullptr;
            first.runs.push_back({text, std::make_shared<const Values>(format)});
        }
        s.cursor_over(from, pos).invoke(QStringLiteral("setString"), {QString()});
        s.cursor_pos = from;
    }
    s.format_applied = true;
    s.applied.clear();
    for (const Format::Value &v : doc.format.office)
        s.applied[v.property] = v.version;
    p->took_format();
    p->view = std::move(view);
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
            p.current().runs.push_back({piece, p.run_values});
        }
        if (cr < 0)
            break;
        p.end_paragraph();
        from = cr + 1;
    }
    p.length += int(text.size());
}

// The main text only: a text box's text is typed into at once.
bool usable(Document &doc, Story &s) {
    if (&s != doc.main.get())
        return false;
    if (doc.closed->load()) {
        const bool had = s.pending != nullptr;
        s.pending.reset();
        if (had)
            throw Error(QStringLiteral("TypeText"), QStringLiteral("Selection"),
                        QStringLiteral("Das Dokument wurde geschlossen."));
        return false;
    }
    // A story that gave up takes no more text, gathered or not.
    if (!s.lost.isEmpty())
        s.flush();
    return true;
}

// The gathered text at pos with the format in effect taken, or nothing
// (handed over) when the document format cannot carry that format.
Pending *pending_in_format(Document &doc, Story &s, int pos) {
    Pending *p = pending_at(doc, s, pos);
    if (p && !take_format(doc, s, *p)) {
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
    if (!usable(doc, s) || pos != s.length() - 1)
        return false;
    Pending *p = pending_in_format(doc, s, pos);
    if (!p)
        return false;
    p->end_paragraph(page_style);
    p->length += 1;
    return true;
}

bool gather_paragraph_start(Document &doc, Story &s, int pos) {
    if (!usable(doc, s))
        return false;
    Pending *p = pending_in_format(doc, s, pos);
    if (!p)
        return false;
    p->format_current();
    return true;
}

void give_paragraph_values(Document &doc, Story &s, int pos, const std::vector<std::pair<QString, Variant>> &values) {
    if (usable(doc, s) && s.pending && pos == s.pending->start + s.pending->length) {
        Values para = s.pending->current().para;
        for (const auto &[name, v] : values)
            para.insert_or_assign(name, kept(name, v));
        if (attributes(para)) {
            s.pending->current().para = std::move(para);
            return;
        }
    }
    s.move_cursor(pos);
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
        return it == style.end() || !same_value(partner, kept(partner, s.cursor.get(partner)), it->second);
    };
    std::vector<std::pair<QString, Variant>> sorted = values;
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Variant> names, list, reset;
    for (const auto &[name, v] : sorted) {
        const auto it = style.find(name);
        if (it != style.end() && same_value(name, kept(name, v), it->second) && !keeps_partner(name)) {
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

bool gather_text(Document &doc, Story &s, int pos, const QString &text) {
    if (!usable(doc, s))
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
    // rest stays pending for the next try.
    Pending before = *p;
    append_text(*p, text);
    try {
        s.flush();
    } catch (const Error &e) {
        if (!s.pending || s.pending->start != before.start || !s.lost.isEmpty()) {
            qWarning("Word-Server: Text nur zum Teil übergeben, der Rest folgt: %s", qPrintable(e.message));
            return true;
        }
        *s.pending = std::move(before);
        throw;
    }
    return true;
}

void watch_closing(Document &doc) {
    const css::uno::Reference<css::lang::XEventListener> watch(new ClosingWatch(doc.closed));
    doc.model.invoke(QStringLiteral("addEventListener"), {Uno::local_object(css::uno::Any(watch))});
}

}  // namespace WordServer
