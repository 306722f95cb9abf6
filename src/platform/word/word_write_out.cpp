#include "platform/word/word_write_out.h"

#include "platform/word/word_handover.h"
#include "platform/word/word_stand_in.h"
#include "platform/word/word_values.h"

#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>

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

}  // namespace

void give_up(Story &s, const QString &why) {
    s.lost = why;
    qWarning("Word-Server: Text im Office nicht wiederhergestellt, das Dokument nimmt nichts mehr an: %s",
             qPrintable(why));
}

namespace {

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
        walk_cursor(c, -s.steps(end, at), false);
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
        walk_cursor(c, s.steps(0, at) + int(stand_ins.size()), false);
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

}  // namespace WordServer
