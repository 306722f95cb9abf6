#include "platform/word/word_write_out.h"

#include "platform/word/word_handover.h"
#include "platform/word/word_stand_in.h"
#include "platform/word/word_values.h"

#include <QTemporaryFile>
#include <QUrl>

namespace WordServer {

namespace {

std::vector<Variant> property_values(const Values &values) {
    std::vector<Variant> list;
    for (const auto &[name, v] : values)
        list.push_back(property_value(name, v));
    return list;
}

// A Word paragraph end, as the office's text takes it.
constexpr int paragraph_break = 0;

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

// After a failure amid a paragraph's writing, its stand-in out: what of its
// text went in is taken out again, once checked to be that, and the cursor
// stands at its start `at` in the empty paragraph.
void empty_paragraph(Story &s, int at, const Pending::Paragraph &para) {
    if (s.given_up)
        return;  // its stand-in stayed: reported
    try {
        s.reset_cursor();
        s.move_cursor_without_flush(at);
        s.cursor.invoke(QStringLiteral("gotoEndOfParagraph"), {true});
        const QString there = s.cursor.invoke(QStringLiteral("getString")).toString();
        if (there.isEmpty()) {
            s.cursor.invoke(QStringLiteral("collapseToStart"));
            return;
        }
        if (!text_of(para).startsWith(there))
            return s.give_up(QStringLiteral("unerwarteter Text \"%1\" im Absatz").arg(there));
        s.cursor.invoke(QStringLiteral("setString"), {QString()});
        s.cursor.invoke(QStringLiteral("collapseToStart"));
    } catch (const Error &e) {
        s.give_up(QStringLiteral("Text eines Absatzes nicht entfernt: %1").arg(e.message));
    }
}

// The paragraph's own format, made anew at the cursor in the empty paragraph.
void write_paragraph_format(Story &s, const Pending &p, const Pending::Paragraph &para, const Variant &format_names) {
    s.cursor.invoke(QStringLiteral("setPropertiesToDefault"), {format_names});
    Values own = differing(para.mark, p.style_char);
    own.merge(differing(para.para, p.style_para));
    if (!own.empty())
        set_values(s.cursor, own);
    // Given with other values, the page style would keep them from the paragraph.
    if (!para.page_style.isEmpty())
        s.cursor.put(QStringLiteral("PageDescName"), para.page_style);
}

// Writes a paragraph into the empty one at the cursor, which begins at `at`:
// its own format first, then its text. Failing, it leaves the paragraph empty
// again, or gives the story up.
void write_paragraph(Story &s, const Pending &p, const Pending::Paragraph &para, int at,
                     const Variant &format_names) {
    write_paragraph_format(s, p, para, format_names);
    if (para.runs.empty())
        return;
    // A text portion takes its values as they are, also over the whole
    // paragraph; typed at the paragraph's end it would take the paragraph's
    // own format for its own: before a stand-in it leaves it.
    StandIns stand_in(s);
    stand_in.put_in(s.cursor, at, at + int(text_of(para).size()));
    try {
        stand_in.take_out_or_recover([&] {
            s.cursor.invoke(QStringLiteral("goLeft"), {1, false});
            for (const Pending::Run &run : para.runs)
                s.text.invoke(QStringLiteral("insertTextPortion"),
                              {run.text, Variant::array(property_values(differing(*run.format, para.mark))), s.cursor});
            stand_in.take_out_last(s.cursor, StandIns::Side::right);
        });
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

// The paragraphs before the last in one call. Refused, nothing changed: they
// stay pending. Once they are in, only the last one is pending.
void hand_over(Story &s, Pending &p, const QTemporaryFile &file, const Variant &format_names) {
    // The empty paragraph the text goes into may hold the format typed text
    // before it left for the text typed next: the handed-over text would take it.
    s.cursor.invoke(QStringLiteral("setPropertiesToDefault"), {format_names});
    const QString url = QUrl::fromLocalFile(file.fileName()).toString(QUrl::FullyEncoded);
    s.cursor.invoke(QStringLiteral("insertDocumentFromURL"),
                    {url, Variant::array({property_value(QStringLiteral("FilterName"), handover_filter)})});
    StandIns stand_ins(s);
    while (p.paragraphs.size() > 1) {
        if (needs_stand_in(p.paragraphs.front()))
            stand_ins.came_in(p.start, first_end(p));
        drop_first(p);
    }
    // The cursor spans the document that went in: after a failure it is set anew.
    stand_ins.take_out_or_recover([&] {
        s.cursor.invoke(QStringLiteral("collapseToEnd"));
        if (!stand_ins.empty())
            stand_ins.take_out_leftwards(s.text.invoke(QStringLiteral("createTextCursorByRange"), {s.cursor}),
                                         p.start);
    });
    s.cursor_pos = p.start;
    s.format_applied = false;
}

}  // namespace

void write_pending(Story &s, Pending &p) {
    const Variant format_names = Variant::array(format_property_names());
    s.move_cursor_without_flush(p.start);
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

}  // namespace WordServer
