#include "platform/word/word_selection.h"

#include "platform/word/word_gathering.h"
#include "platform/word/word_edit.h"
#include "platform/word/word_fields.h"
#include "platform/word/word_format.h"
#include "platform/word/word_range.h"
#include "platform/word/word_server.h"
#include "platform/word/word_shapes.h"

namespace WordServer {

namespace {

QString shown_code(const Field &f) { return QLatin1Char('{') + f.code + QLatin1Char('}'); }

}  // namespace

// Typing on where the gathered text ends only adds to it; the test is the
// gathering's own, so that nothing decided here reaches the office.
bool WordSelection::runsHere(CallKind kind, const Member &member, const Args &args) const {
    if (kind != CallKind::Method || member.dispid >= 0 ||
        member.name.compare(QLatin1String("TypeText"), Qt::CaseInsensitive) != 0 || args.size() != 1 ||
        args[0].kind() != Variant::Kind::String)
        return false;
    const SelectionState &sel = doc_->sel;
    return !sel.shape && !sel.field && sel.start == sel.end &&
           gathers_on(*doc_, *sel.story, sel.start, typeable(args[0].toString()));
}

Variant WordSelection::call(CallKind kind, const Member &member, Args &args) {
    enum {
        Start, End, Range, HomeKey, MoveRight, Delete, TypeText, InsertBreak, Collapse, Fields, Font,
        ParagraphFormat, Paste, PasteSpecial, Sections, ShapeRange
    };
    const int id = member_id({{Start, "Start"},
                              {End, "End"},
                              {Range, "Range"},
                              {HomeKey, "HomeKey"},
                              {MoveRight, "MoveRight"},
                              {Delete, "Delete"},
                              {TypeText, "TypeText"},
                              {InsertBreak, "InsertBreak"},
                              {Collapse, "Collapse"},
                              {Fields, "Fields"},
                              {Font, "Font"},
                              {ParagraphFormat, "ParagraphFormat"},
                              {Paste, "Paste"},
                              {PasteSpecial, "PasteSpecial"},
                              {Sections, "Sections"},
                              {ShapeRange, "ShapeRange"}},
                             member);
    SelectionState &sel = doc_->sel;
    const SelectionState before = sel;
    switch (id) {
    case Start:
    case End:
        property(kind, member, args, true);
        if (kind != CallKind::Put) {
            if (sel.shape)
                return sel.shape->pos;
            if (sel.field)
                return sel.field->pos;
            return id == Start ? sel.start : sel.end;
        }
        if (id == Start)
            set_start(args.back().toInt());
        else
            set_end(args.back().toInt());
        selection_placed(*doc_, before);
        return {};
    case Range:
        property(kind, member, args, false);
        to_text();
        return Variant(std::make_shared<WordRange>(office_, doc_, sel.story, sel.start, sel.end));
    case HomeKey: {
        expect_args(kind, member, args, 0, 2);
        const int moved = home_key(member, args);
        selection_placed(*doc_, before);
        return moved;
    }
    case MoveRight: {
        expect_args(kind, member, args, 0, 3);
        const int moved = move_right(member, args);
        selection_placed(*doc_, before);
        return moved;
    }
    case Delete:
        expect_args(kind, member, args, 0, 2);
        return delete_text(member, args);
    case TypeText:
        expect_args(kind, member, args, 1, 1);
        type_text(args[0].toString());
        return {};
    case InsertBreak:
        expect_args(kind, member, args, 0, 1);
        insert_break(member, args);
        return {};
    case Collapse:
        expect_args(kind, member, args, 0, 1);
        to_text();
        // Past the last paragraph end the insertion point stands before it.
        if (int_arg(args, 0, wdCollapseStart) == wdCollapseStart)
            sel.end = sel.start;
        else
            sel.start = sel.end = std::min(sel.end, sel.story->length() - 1);
        selection_placed(*doc_, before);
        return {};
    case Fields:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordFields>(office_, doc_));
    case Font:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordFont>(office_, doc_));
    case ParagraphFormat:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordParagraphFormat>(office_, doc_));
    case Paste:
        expect_args(kind, member, args, 0, 0);
        paste(member, args, false);
        return {};
    case PasteSpecial:
        // IconIndex, Link, Placement, DisplayAsIcon, DataType, IconFileName, IconLabel.
        expect_args(kind, member, args, 0, 7);
        paste(member, args, true);
        return {};
    case Sections: {
        property(kind, member, args, false);
        const int from = doc_->main_position();
        const int to = sel.story == doc_->main && !sel.shape ? sel.end : from;
        const auto [first, last] = sections_of(*doc_, from, to);
        return Variant(std::make_shared<WordSections>(office_, doc_, first, last));
    }
    default:
        property(kind, member, args, false);
        if (!sel.shape)
            fail(member, QStringLiteral("Es ist keine Form markiert."));
        return Variant(std::make_shared<WordShape>(office_, doc_, sel.shape));
    }
}

// Not a placement of the caller's: the format set stays in effect.
void WordSelection::to_text() {
    SelectionState &sel = doc_->sel;
    if (sel.shape) {
        const int pos = std::min(sel.shape->pos, doc_->content_end() - 1);
        sel = SelectionState{doc_->main, pos, pos, nullptr, 0, nullptr};
    } else if (sel.field && !doc_->show_field_codes) {
        sel.start = sel.end = sel.field->pos + 1;
        sel.field = nullptr;
    }
}

// Past the end the insertion point lands before the last paragraph mark;
// a start after the end takes the end along.
void WordSelection::set_start(int pos) {
    SelectionState &sel = doc_->sel;
    if (sel.shape)
        to_text();
    sel.field = nullptr;
    sel.start = sel.story->whole(std::clamp(pos, 0, sel.story->length() - 1));
    sel.end = std::max(sel.end, sel.start);
}

void WordSelection::set_end(int pos) {
    SelectionState &sel = doc_->sel;
    if (sel.shape)
        to_text();
    sel.field = nullptr;
    sel.end = sel.story->whole(std::clamp(pos, 0, sel.story->length()));
    sel.start = std::min(sel.start, sel.end);
}

int WordSelection::home_key(const Member &member, const Args &args) {
    const int unit = int_arg(args, 0, wdLine);
    const bool extend = int_arg(args, 1, wdMove) == wdExtend;
    if (unit != wdLine && unit != wdStory)
        fail(member, QStringLiteral("Einheit %1 wird nicht unterstützt").arg(unit));
    SelectionState &sel = doc_->sel;
    if (sel.shape)
        to_text();
    const int from = sel.field ? sel.field->pos : sel.start;
    sel.field = nullptr;
    // A line is taken as its paragraph: the office lays out lines only for display.
    const int target = unit == wdStory ? 0 : sel.story->paragraph_start(from);
    sel.start = target;
    if (!extend)
        sel.end = target;
    show_selection(*doc_);
    return from - target;
}

// With field codes shown a field reads as "{" + code + "}", character by character.
int WordSelection::move_right(const Member &member, const Args &args) {
    const int unit = int_arg(args, 0, wdCharacter);
    int count = int_arg(args, 1, 1);
    const bool extend = int_arg(args, 2, wdMove) == wdExtend;
    if (unit != wdCharacter)
        fail(member, QStringLiteral("Einheit %1 wird nicht unterstützt").arg(unit));
    to_text();
    SelectionState &sel = doc_->sel;
    Story &s = *sel.story;
    if (extend) {
        int moved = 0;
        for (; count > 0 && sel.end < s.length(); --count, ++moved)
            sel.end = std::min(s.characters_on(sel.end, 1), s.length());
        return moved;
    }
    int moved = 0;
    if (sel.end > sel.start && count > 0) {
        sel.start = sel.end = std::min(sel.end, s.length() - 1);
        --count;
        ++moved;
    }
    for (; count > 0; --count) {
        if (sel.field) {
            if (++sel.field_offset >= shown_code(*sel.field).size()) {
                sel.start = sel.end = sel.field->pos + 1;
                sel.field = nullptr;
            }
            ++moved;
            continue;
        }
        if (sel.start >= s.length() - 1)
            break;
        if (doc_->show_field_codes) {
            const auto f = std::find_if(s.fields.begin(), s.fields.end(),
                                        [&](const FieldPtr &x) { return x->pos == sel.start; });
            if (f != s.fields.end()) {
                sel.field = *f;
                sel.field_offset = 1;
                ++moved;
                continue;
            }
        }
        sel.start = sel.end = s.characters_on(sel.start, 1);
        ++moved;
    }
    return moved;
}

// A field goes whole; the last paragraph mark stays.
int WordSelection::delete_text(const Member &member, const Args &args) {
    const int unit = int_arg(args, 0, wdCharacter);
    const int count = int_arg(args, 1, 1);
    if (unit != wdCharacter)
        fail(member, QStringLiteral("Einheit %1 wird nicht unterstützt").arg(unit));
    to_text();
    SelectionState &sel = doc_->sel;
    Story &s = *sel.story;
    if (sel.field) {
        const int at = sel.field_offset - 1;
        const int n = std::clamp(count, 0, int(sel.field->code.size()) - at);
        sel.field->code.remove(at, n);
        return n;
    }
    if (sel.end > sel.start) {
        delete_range(*doc_, s, sel.start, sel.end);
        sel.end = sel.start;
        return 1;
    }
    const int from = count < 0 ? std::max(0, s.characters_on(sel.start, count)) : sel.start;
    const int to = count < 0 ? sel.start : std::min(s.characters_on(sel.start, count), s.length() - 1);
    delete_range(*doc_, s, from, to);
    sel.start = sel.end = from;
    return to - from;
}

void WordSelection::replace_selection() {
    SelectionState &sel = doc_->sel;
    if (sel.end > sel.start) {
        delete_range(*doc_, *sel.story, sel.start, sel.end);
        sel.end = sel.start = std::min(sel.start, sel.story->length() - 1);
    }
}

void WordSelection::type_text(const QString &raw) {
    to_text();
    SelectionState &sel = doc_->sel;
    const QString text = typeable(raw);
    if (sel.field) {
        sel.field->code.insert(sel.field_offset - 1, text);
        sel.field_offset += int(text.size());
        return;
    }
    replace_selection();
    const int at = sel.start;
    take_caret_format(*doc_, *sel.story, at);
    insert_text(*doc_, *sel.story, at, text);
    sel.start = sel.end = at + int(text.size());
}

void WordSelection::insert_break(const Member &member, const Args &args) {
    const int type = int_arg(args, 0, wdPageBreak);
    if (type != wdSectionBreakNextPage)
        fail(member, QStringLiteral("Umbruchart %1 wird nicht unterstützt").arg(type));
    to_text();
    SelectionState &sel = doc_->sel;
    if (sel.story != doc_->main || sel.field)
        fail(member, QStringLiteral("ein Abschnittswechsel ist nur im Haupttext möglich"));
    replace_selection();
    const int at = sel.start;
    take_caret_format(*doc_, *sel.story, at);
    insert_section_break(*doc_, at);
    sel.start = sel.end = at + 1;
}

// Pastes the picture on the office's clipboard into the text; PasteSpecial
// takes only what gives the same: no link, in line, not as an icon.
void WordSelection::paste(const Member &member, const Args &args, bool special) {
    if (special) {
        if (given(args, 1) && args[1].toBool())
            fail(member, QStringLiteral("Verknüpfungen werden nicht unterstützt"));
        if (int_arg(args, 2, wdInLine) != wdInLine)
            fail(member, QStringLiteral("nur im Text einfügen wird unterstützt"));
        if (given(args, 3) && args[3].toBool())
            fail(member, QStringLiteral("Einfügen als Symbol wird nicht unterstützt"));
        const int type = int_arg(args, 4, wdPasteEnhancedMetafile);
        // Metafile, bitmap, device-independent bitmap, enhanced metafile.
        if (type != 3 && type != 4 && type != 5 && type != wdPasteEnhancedMetafile)
            fail(member, QStringLiteral("Datenformat %1 wird nicht unterstützt").arg(type));
    }
    to_text();
    SelectionState &sel = doc_->sel;
    if (sel.field)
        fail(member, QStringLiteral("in einem Feldcode nicht möglich"));
    const Variant graphic = graphic_from_clipboard(*office_);
    replace_selection();
    const int at = sel.start;
    insert_picture(*doc_, *sel.story, at, graphic);
    sel.start = sel.end = at + 1;
}

}  // namespace WordServer
