#include "platform/word/word_edit.h"

#include "platform/word/word_gathering.h"
#include "platform/word/word_paragraph_marks.h"
#include "platform/word/word_values.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace WordServer {

namespace {

// com.sun.star.text.ControlCharacter and TextContentAnchorType.
constexpr int PARAGRAPH_BREAK = 0;
constexpr int AS_CHARACTER = 1;

// The mirror after text was typed at pos.
void typed(Document &doc, Story &s, int pos, const QString &text) {
    const auto breaks = std::find_if(text.begin(), text.end(), [](QChar c) { return c != QLatin1Char('\r'); });
    doc.inserted(s, pos, int(text.size()), int(breaks - text.begin()));
    for (int i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
            s.wide.insert(std::lower_bound(s.wide.begin(), s.wide.end(), pos + i), pos + i);
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\r'))
            s.add_mark(pos + i, false);
}

void set_paragraph_style(Story &s, const QString &name) {
    s.cursor.put(QStringLiteral("PageDescName"), name);
}

}  // namespace

QString typeable(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 32 || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            out += c;
    return out;
}

std::vector<const Format::Value *> changed_values(const Document &doc, const Story &s) {
    std::vector<const Format::Value *> changed;
    for (const Format::Value &v : doc.format.office) {
        const auto it = s.applied.find(v.property);
        if (!s.format_applied || it == s.applied.end() || it->second != v.version)
            changed.push_back(&v);
    }
    return changed;
}

std::vector<const Format::Value *> format_changes(const Document &doc, Story &s) {
    if (!s.format_applied) {
        s.applied.clear();
        s.format_applied = true;
    }
    return changed_values(doc, s);
}

// Only what changed since the cursor last took the format goes to the office,
// in one call; after the cursor moved, all of it.
void apply_format(Document &doc, Story &s) {
    std::vector<const Format::Value *> changed = format_changes(doc, s);
    if (changed.empty())
        return;
    std::sort(changed.begin(), changed.end(),
              [](const Format::Value *a, const Format::Value *b) { return a->property < b->property; });
    std::vector<Variant> names, values;
    for (const Format::Value *v : changed) {
        names.push_back(v->property);
        values.push_back(v->value);
    }
    s.cursor.invoke(QStringLiteral("setPropertyValues"), {Variant::array(names), Variant::array(values)});
    for (const Format::Value *v : changed)
        s.applied[v->property] = v->version;
}

// Recorded, and given to the office with the next text typed: a switch
// costs the office nothing by itself. Selected text, and the paragraph at
// the insertion point a paragraph value, take it at once.
void set_format(Document &doc, const QString &word_name, const Variant &word_value,
                const std::vector<std::pair<QString, Variant>> &office) {
    doc.format.word.insert(word_name.toLower(), word_value);
    for (const auto &[name, value] : office)
        doc.format.set_office(name, value);
    SelectionState &sel = doc.sel;
    if (sel.shape || sel.field)
        return;
    if (sel.end > sel.start) {
        // A paragraph value goes to the paragraphs the span takes in, not to
        // the one it ends before.
        Story &s = *sel.story;
        Values char_values;
        for (const auto &[name, value] : office)
            if (is_char(name))
                char_values.emplace(name, value_from_office(name, value));
        // The paragraph the span ends in: the office formats its end too
        // where the span takes in all its text but not the end.
        const int end = sel.end;
        const bool whole_text = !char_values.empty() && end < s.length() &&
                                s.marks[size_t(s.paragraph_index(end))].pos == end && s.paragraph_start(end) >= sel.start;
        const Values end_before = whole_text ? mark_values(doc, s, end) : Values();
        Variant chars, paragraphs;
        for (const auto &[name, value] : office) {
            const bool of_chars = is_char(name);
            Variant &range = of_chars ? chars : paragraphs;
            if (range.isEmpty())
                range = of_chars ? sel.story->cursor_over(sel.start, sel.end)
                                 : sel.story->paragraphs_over(sel.start, sel.end);
            range.put(name, value);
        }
        // Every paragraph end in the span takes a character value, as in
        // Word, and none after it.
        const int first = s.paragraph_index(sel.start);
        if (!char_values.empty() && s.paragraph_start(sel.start) < sel.start &&
            s.marks[size_t(first)].pos < sel.end)
            give_mark(doc, s, sel.start, char_values);
        if (whole_text)
            give_mark(doc, s, end, end_before);
        return;
    }
    // A paragraph value reaches the paragraph at the insertion point at
    // once, also when nothing is typed there after it.
    std::vector<std::pair<QString, Variant>> para;
    for (const auto &[name, value] : office)
        if (!is_char(name))
            para.emplace_back(name, value);
    if (!para.empty())
        give_paragraph_values(doc, *sel.story, sel.start, para);
    // So does a character value the end of an empty paragraph there, as in
    // Word (the line takes its height at once), and the document keeps it
    // stored when nothing is typed there.
    Story &s = *sel.story;
    if (para.size() == office.size() || !in_empty_paragraph(s, sel.start))
        return;
    if (!gather_paragraph_start(doc, s, sel.start))
        mark_paragraph_end(doc, s, sel.start);
    else if (!doc.locks.controllers)
        s.flush();
}

bool in_empty_paragraph(const Story &s, int pos) {
    return s.paragraph_start(pos) == pos && s.marks[size_t(s.paragraph_index(pos))].pos == pos;
}

namespace {

// Whether the paragraph holds nothing after pos but fields: typed there, text
// goes on where the paragraph's text ends.
bool nothing_but_fields_after(const Story &s, int pos) {
    const int end = s.marks[size_t(s.paragraph_index(pos))].pos;
    const auto fields = std::count_if(s.fields.begin(), s.fields.end(),
                                      [&](const FieldPtr &f) { return f->pos >= pos && f->pos < end; });
    return fields == end - pos;
}

}  // namespace

void insert_text(Document &doc, Story &s, int pos, const QString &text) {
    if (text.isEmpty())
        return;
    pos = s.whole(pos);
    if (gather_text(doc, s, pos, text)) {
        typed(doc, s, pos, text);
        return;
    }
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    const QString here = cr < 0 ? text : text.left(cr + 1);
    const auto typed_in = [&](int at, const QString &piece) {
        s.cursor_pos = at + int(piece.size());
        typed(doc, s, at, piece);
    };
    if (&s == doc.main.get() && nothing_but_fields_after(s, pos)) {
        type_at_paragraph_end(doc, s, pos, here, typed_in);
    } else {
        s.flush_and_move_cursor(pos);
        // The format goes to the cursor once after it moved or changed: typed
        // on, a row costs one call per run. (A single call carrying text and
        // format exists, but brings the office down when the document was closed.)
        apply_format(doc, s);
        s.text.invoke(QStringLiteral("insertString"), {s.cursor, here, false});
        typed_in(pos, here);
    }
    if (cr < 0)
        return;
    // The paragraph after a paragraph end holds nothing yet: it and the text
    // typed into it take the format in effect as gathered text does.
    s.format_applied = false;
    const int next = pos + int(here.size());
    if (cr + 1 < text.size())
        insert_text(doc, s, next, text.mid(cr + 1));
    else if (gather_paragraph_start(doc, s, next) && !doc.locks.controllers)
        s.flush();
}

void delete_range(Document &doc, Story &s, int from, int to) {
    from = s.whole(from);
    to = s.whole(std::min(to, s.length() - 1));  // the last paragraph mark stays
    if (to <= from)
        return;
    const Variant range = s.cursor_over(from, to);
    range.invoke(QStringLiteral("setString"), {QString()});
    s.cursor_pos = from;
    s.format_applied = false;
    doc.removed(s, from, to);
}

// One call: each is a round trip, and a section break makes a style. The
// names in the order the interface asks for.
void write_page(const Variant &style, const PageValues &page) {
    style.invoke(QStringLiteral("setPropertyValues"),
                 {Variant::array({QStringLiteral("BottomMargin"), QStringLiteral("Height"), QStringLiteral("IsLandscape"),
                                  QStringLiteral("LeftMargin"), QStringLiteral("RightMargin"),
                                  QStringLiteral("TopMargin"), QStringLiteral("Width")}),
                  Variant::array({page.bottom, page.height, page.landscape, page.left, page.right, page.top,
                                  page.width})});
}

Variant new_section_style(Document &doc, QString &name, const PageValues &page) {
    if (!doc.page_styles.isObject())
        doc.page_styles = doc.model.invoke(QStringLiteral("getStyleFamilies"))
                              .invoke(QStringLiteral("getByName"), {QStringLiteral("PageStyles")});
    const Variant &styles = doc.page_styles;
    do
        name = QStringLiteral("Abschnitt %1").arg(doc.next_section_name++);
    while (styles.invoke(QStringLiteral("hasByName"), {name}).toBool());
    const Variant style = doc.model.invoke(QStringLiteral("createInstance"),
                                           {QStringLiteral("com.sun.star.style.PageStyle")});
    styles.invoke(QStringLiteral("insertByName"), {name, style});
    write_page(style, page);
    return style;
}

void insert_section_break(Document &doc, int pos) {
    Story &s = *doc.main;
    pos = s.whole(pos);
    const int k = doc.section_at(pos);
    Section next;
    next.page = doc.sections[k].page;
    next.style = new_section_style(doc, next.name, next.page);
    if (pos == s.length() - 1) {
        // At the end a new paragraph is appended: what is anchored at the end
        // (a chart on its own page) stays before the break. Split there, the
        // office would move it to the paragraph after. Gathered text ending
        // there takes the break along.
        const bool gathered = gather_section_break(doc, s, pos, next.name);
        std::vector<std::pair<QString, Variant>> para_before;
        if (!gathered) {
            para_before = mark_paragraph_end(doc, s, pos);
            s.text.invoke(QStringLiteral("finishParagraph"), {Variant::array()});
            // In the office now: counted at once, as a plain paragraph end
            // until the paragraph after it has the section's page style. The
            // paragraph is appended: what is anchored at the end stays before.
            doc.inserted(s, pos, 1);
            s.add_mark(pos, false);
            try {
                s.cursor.invoke(QStringLiteral("gotoEnd"), {false});
                s.cursor_pos = pos + 1;
                s.format_applied = false;
                set_paragraph_style(s, next.name);
            } catch (const Error &) {
                s.lose_cursor();  // where the office left it
                throw;
            }
            (s.marks.end() - 2)->section = true;
        } else {
            doc.inserted(s, pos, 1);
            s.add_mark(pos, true);
        }
        doc.sections.insert(doc.sections.begin() + k + 1, next);
        // Counted first: refused, the break stays pending.
        if (gathered && !doc.locks.controllers)
            s.flush();
        // The appended paragraph has its style's format alone: it takes the
        // format in effect as one that gathered text begins, or else the
        // paragraph values of the one before, as a paragraph split off it would.
        if (!gathered) {
            if (!gather_paragraph_start(doc, s, pos + 1))
                give_paragraph_values(doc, s, pos + 1, para_before);
            else if (!doc.locks.controllers)
                s.flush();
        }
        return;
    }
    s.flush();
    const bool at_section_start = doc.section_span(k).first == pos;
    const auto split = [&] {
        s.flush_and_move_cursor(pos);
        s.text.invoke(QStringLiteral("insertControlCharacter"), {s.cursor, PARAGRAPH_BREAK, false});
        s.cursor_pos = pos + 1;
        s.format_applied = false;
        set_paragraph_style(s, next.name);
        // Split at its start, the section's first paragraph must keep the section's style.
        if (at_section_start) {
            s.flush_and_move_cursor(pos);
            set_paragraph_style(s, doc.sections[k].name);
            s.flush_and_move_cursor(pos + 1);
        }
        doc.inserted(s, pos, 1, 1);
        s.add_mark(pos, true);
        doc.sections.insert(doc.sections.begin() + k + 1, next);
    };
    if (nothing_but_fields_after(s, pos))
        split_before_fields(doc, s, pos, split);
    else
        split();
}

FieldPtr insert_field(Document &doc, Story &s, int pos, const QString &code) {
    pos = s.whole(pos);
    auto field = std::make_shared<Field>();
    field->code = code;
    field->field = doc.model.invoke(QStringLiteral("createInstance"),
                                    {QStringLiteral("com.sun.star.text.textfield.docinfo.Title")});
    s.flush_and_move_cursor(pos);
    apply_format(doc, s);
    s.text.invoke(QStringLiteral("insertTextContent"), {s.cursor, field->field, false});
    s.cursor_pos = pos + 1;
    doc.inserted(s, pos, 1);
    field->pos = pos;
    s.fields.push_back(field);
    std::sort(s.fields.begin(), s.fields.end(), [](const FieldPtr &a, const FieldPtr &b) { return a->pos < b->pos; });
    return field;
}

namespace {

// Its own size: as stored in the picture, else its pixels at 96 per inch.
Variant own_size(const Variant &graphic) {
    Variant size = graphic.get(QStringLiteral("Size100thMM"));
    if (size.get(QStringLiteral("Width")).toInt() <= 0 || size.get(QStringLiteral("Height")).toInt() <= 0) {
        const Variant pixels = graphic.get(QStringLiteral("SizePixel"));
        size = office_struct(QStringLiteral("com.sun.star.awt.Size"));
        size.put(QStringLiteral("Width"), int(std::lround(pixels.get(QStringLiteral("Width")).toInt() * 2540.0 / 96.0)));
        size.put(QStringLiteral("Height"), int(std::lround(pixels.get(QStringLiteral("Height")).toInt() * 2540.0 / 96.0)));
    }
    return size;
}

Variant new_graphic_object(Document &doc, const Variant &graphic, const Variant &size, int anchor_type) {
    const Variant object = doc.model.invoke(QStringLiteral("createInstance"),
                                            {QStringLiteral("com.sun.star.text.TextGraphicObject")});
    object.put(QStringLiteral("Graphic"), graphic);
    object.put(QStringLiteral("AnchorType"), anchor_type);
    object.put(QStringLiteral("Size"), size);
    return object;
}

void put_in_text(Story &s, int pos, const Variant &object) {
    s.flush_and_move_cursor(pos);
    s.text.invoke(QStringLiteral("insertTextContent"), {s.cursor, object, false});
}

}  // namespace

Variant picture_object(Document &doc, const Variant &graphic) {
    return new_graphic_object(doc, graphic, own_size(graphic), AS_CHARACTER);
}

InlinePtr insert_picture_object(Document &doc, Story &s, int pos, const Variant &object) {
    pos = s.whole(pos);
    put_in_text(s, pos, object);
    s.cursor_pos = pos + 1;
    doc.inserted(s, pos, 1);
    auto item = std::make_shared<Inline>(Inline{pos, object, doc.made()});
    s.inlines.push_back(item);
    std::sort(s.inlines.begin(), s.inlines.end(), [](const InlinePtr &a, const InlinePtr &b) { return a->pos < b->pos; });
    return item;
}

InlinePtr insert_picture(Document &doc, Story &s, int pos, const Variant &graphic) {
    return insert_picture_object(doc, s, pos, picture_object(doc, graphic));
}

Variant picture_copy(Document &doc, const Variant &old, int anchor_type) {
    return new_graphic_object(doc, old.get(QStringLiteral("Graphic")), old.get(QStringLiteral("Size")), anchor_type);
}

namespace {

// The office's removal of a picture in line takes the picture right after it
// along when that one's character format differs. There its character is
// deleted as text instead: a span of one character amid a paragraph keeps
// every anchor, as the removal does. A picture alone in the text cannot go
// so (the whole text takes the anchors), but then none follows it.
void remove_in_line(Story &s, const Variant &picture, int pos) {
    if (std::none_of(s.inlines.begin(), s.inlines.end(), [&](const InlinePtr &p) { return p->pos == pos + 1; })) {
        s.text.invoke(QStringLiteral("removeTextContent"), {picture});
        return;
    }
    s.cursor_over(pos, pos + 1).invoke(QStringLiteral("setString"), {QString()});
    s.cursor_pos = pos;
    s.format_applied = false;
}

}  // namespace

// Changing the anchor of a placed picture makes the office take the new
// anchor from its layout, which is stale while the controllers are locked:
// the picture would land wherever the last layout put it. So a new object
// goes in, and only then the old one leaves: a refusal at any step leaves
// the picture in the document. An anchor put right before an in-line
// picture stays when the picture leaves.
void reinsert_picture(Story &s, const Variant &old, const Variant &object, int pos, InLine in_line,
                      const Reinserted &record) {
    const auto remove = [&](const Variant &picture, bool is_in_line) {
        if (is_in_line)
            remove_in_line(s, picture, pos);
        else
            s.text.invoke(QStringLiteral("removeTextContent"), {picture});
    };
    put_in_text(s, pos, object);
    s.lose_cursor();  // where the office left it
    record.inserted();
    try {
        remove(old, in_line == InLine::old);
    } catch (const Error &) {
        // Not twice in the document: the new one goes again. Refused too,
        // both stay, and the mirror counts both.
        try {
            remove(object, in_line == InLine::object);
            record.taken_out();
        } catch (const Error &e) {
            qWarning("Word-Server: ein Bild steht nun zweimal im Dokument: %s", e.what());
        }
        throw;
    }
    record.removed();
}

void show_selection(Document &doc) {
    SelectionState &sel = doc.sel;
    if (sel.shape) {
        doc.controller.invoke(QStringLiteral("select"), {sel.shape->object});
        return;
    }
    Story &s = *sel.story;
    const Variant view = doc.controller.invoke(QStringLiteral("getViewCursor"));
    if (sel.end > sel.start)
        view.invoke(QStringLiteral("gotoRange"), {s.cursor_over(sel.start, sel.end), false});
    else {
        s.flush_and_move_cursor(sel.start);
        view.invoke(QStringLiteral("gotoRange"), {s.cursor, false});
    }
}

Variant graphic_from_file(const OfficeState &office, const QString &file, bool link) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile())
        throw Error(QStringLiteral("AddPicture"), QStringLiteral("InlineShapes"),
                    QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(file));
    // A local name only: whatever it holds, it never becomes another kind of URL.
    const QString url = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    const Variant provider = office.smgr.invoke(QStringLiteral("createInstance"),
                                                {QStringLiteral("com.sun.star.graphic.GraphicProvider")});
    std::vector<Variant> props{property_value(QStringLiteral("URL"), url)};
    // Read as a link, the picture is stored as a reference to the file.
    if (link)
        props.push_back(property_value(QStringLiteral("LoadAsLink"), true));
    return provider.invoke(QStringLiteral("queryGraphic"), {Variant::array(props)});
}

Variant graphic_from_clipboard(const OfficeState &office) {
    const Variant clipboard = office.smgr.invoke(
        QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.datatransfer.clipboard.SystemClipboard")});
    const Variant contents = clipboard.invoke(QStringLiteral("getContents"));
    const auto nothing = [] {
        return Error(QStringLiteral("Paste"), QStringLiteral("Selection"),
                     QStringLiteral("Die Zwischenablage enthält kein Bild."));
    };
    if (!contents.isObject() || !contents.object())
        throw nothing();
    const Variant flavors = contents.invoke(QStringLiteral("getTransferDataFlavors"));
    Variant chosen;
    for (const char *mime : {"image/png", "image/bmp", "image/jpeg"}) {
        for (int i = flavors.lowBound(); i <= flavors.highBound() && chosen.isEmpty(); ++i)
            if (flavors.at(i).get(QStringLiteral("MimeType")).toString().startsWith(QLatin1String(mime)))
                chosen = flavors.at(i);
        if (!chosen.isEmpty())
            break;
    }
    if (chosen.isEmpty())
        throw nothing();
    const Variant data = contents.invoke(QStringLiteral("getTransferData"), {chosen});
    // The bytes go into a stream of the office for its graphic reader.
    const Variant stream = office.smgr.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.io.TempFile")});
    stream.invoke(QStringLiteral("writeBytes"), {data});
    stream.invoke(QStringLiteral("seek"), {0});
    const Variant provider = office.smgr.invoke(QStringLiteral("createInstance"),
                                                {QStringLiteral("com.sun.star.graphic.GraphicProvider")});
    return provider.invoke(QStringLiteral("queryGraphic"),
                           {Variant::array({property_value(QStringLiteral("InputStream"), stream)})});
}

}  // namespace WordServer
