#include "platform/word/word_shapes.h"

#include "platform/word/word_edit.h"
#include "platform/word/word_format.h"
#include "platform/word/word_range.h"
#include "platform/word/word_server.h"

#include <algorithm>

namespace WordServer {

namespace {

// com.sun.star.text.TextContentAnchorType, RelOrientation, WrapTextMode, SizeType.
constexpr int AS_CHARACTER = 1, AT_CHARACTER = 4;
constexpr int rel_frame = 0, rel_char = 2, rel_page_frame = 7, rel_page_print_area = 8, rel_text_line = 9;
constexpr int wrap_none = 0, wrap_through = 1, wrap_parallel = 2, wrap_dynamic = 3, wrap_left = 4, wrap_right = 5;
constexpr int size_fix = 1;
constexpr int orient_none = 0;

constexpr int wdWrapTight = 1, wdWrapThrough = 2, wdWrapBehind = 5;
constexpr int wdWrapLeft = 1, wdWrapRight = 2, wdWrapLargest = 3;
constexpr int wdRelativeHorizontalPositionColumn = 2, wdRelativeHorizontalPositionCharacter = 3;
constexpr int wdRelativeVerticalPositionParagraph = 2, wdRelativeVerticalPositionLine = 3;
constexpr int msoBringInFrontOfText = 4;
constexpr int word_true = -1;

// A thin black line, as Word draws a text box's border; width 0 draws none.
constexpr int border_width = 26;  // 0.75 pt in 1/100 mm

Variant size_of(int width, int height) {
    Variant s = office_struct(QStringLiteral("com.sun.star.awt.Size"));
    s.put(QStringLiteral("Width"), width);
    s.put(QStringLiteral("Height"), height);
    return s;
}

int horizontal_relation(int word) {
    switch (word) {
    case wdRelativeHorizontalPositionMargin: return rel_page_print_area;
    case wdRelativeHorizontalPositionPage: return rel_page_frame;
    case wdRelativeHorizontalPositionColumn: return rel_frame;
    case wdRelativeHorizontalPositionCharacter: return rel_char;
    default: return -1;
    }
}

int vertical_relation(int word) {
    switch (word) {
    case wdRelativeVerticalPositionMargin: return rel_page_print_area;
    case wdRelativeVerticalPositionPage: return rel_page_frame;
    case wdRelativeVerticalPositionParagraph: return rel_frame;
    case wdRelativeVerticalPositionLine: return rel_text_line;
    default: return -1;
    }
}

// At a fixed distance (1/100 mm) from what each relation names.
void place_at(const Variant &object, int h_relation, int h_position, int v_relation, int v_position) {
    object.put(QStringLiteral("HoriOrient"), orient_none);
    object.put(QStringLiteral("HoriOrientRelation"), h_relation);
    object.put(QStringLiteral("HoriOrientPosition"), h_position);
    object.put(QStringLiteral("VertOrient"), orient_none);
    object.put(QStringLiteral("VertOrientRelation"), v_relation);
    object.put(QStringLiteral("VertOrientPosition"), v_position);
}

}  // namespace

void apply_wrap(const Floating &shape) {
    int surround = wrap_through;
    bool behind = shape.behind;
    switch (shape.wrap_type) {
    case wdWrapSquare:
    case wdWrapTight:
        surround = shape.wrap_side == wdWrapLeft      ? wrap_left
                   : shape.wrap_side == wdWrapRight   ? wrap_right
                   : shape.wrap_side == wdWrapLargest ? wrap_dynamic
                                                      : wrap_parallel;
        break;
    case wdWrapTopBottom: surround = wrap_none; break;
    case wdWrapBehind: behind = true; break;
    default: break;  // through, none: over or under the text
    }
    shape.object.put(QStringLiteral("Surround"), surround);
    shape.object.put(QStringLiteral("Opaque"), !(surround == wrap_through && behind));
}

Variant WordInlineShapes::call(CallKind kind, const Member &member, Args &args) {
    enum { Count, Item, AddPicture };
    const int id = member_id({{Count, "Count"}, {Item, "Item"}, {AddPicture, "AddPicture"}}, member);
    const auto &inlines = doc_->main->inlines;
    switch (id) {
    case Count:
        property(kind, member, args, false);
        return int(inlines.size());
    case Item:
        return Variant(std::make_shared<WordInlineShape>(
            office_, doc_, inlines[item_index(kind, member, args, int(inlines.size()))]));
    default:
        // FileName, LinkToFile, SaveWithDocument, Range.
        expect_args(kind, member, args, 1, 4);
        return add_picture(member, args);
    }
}

// A picture file at the start of the range, which it replaces; a linked
// picture that is not also saved with the document stays a link.
Variant WordInlineShapes::add_picture(const Member &member, const Args &args) {
    const bool link = given(args, 1) && args[1].toBool();
    const bool save = !given(args, 2) || args[2].toBool();
    StoryPtr story = doc_->main;
    int start = doc_->main_position(), end = start;
    if (given(args, 3)) {
        const auto range = std::dynamic_pointer_cast<WordRange>(args[3].object());
        if (!range || range->document() != doc_ || range->story() != doc_->main)
            fail(member, QStringLiteral("Range ist kein Bereich des Haupttexts dieses Dokuments"));
        start = range->start();
        end = range->end();
    }
    const Variant graphic = graphic_from_file(*office_, args[0].toString(), link && !save);
    start = story->whole(std::min(start, story->length() - 1));
    end = story->whole(std::clamp(end, start, story->length() - 1));
    // In before the range goes: failing, it leaves the text as it was.
    const InlinePtr picture = insert_picture_object(*doc_, *story, start, picture_object(*doc_, graphic));
    delete_range(*doc_, *story, start + 1, end + 1);
    return Variant(std::make_shared<WordInlineShape>(office_, doc_, picture));
}

Variant WordInlineShape::call(CallKind kind, const Member &member, Args &args) {
    enum { Width, Height, ConvertToShape };
    const int id = member_id({{Width, "Width"}, {Height, "Height"}, {ConvertToShape, "ConvertToShape"}}, member);
    const auto &inlines = doc_->main->inlines;
    if (std::find(inlines.begin(), inlines.end(), shape_) == inlines.end())
        fail(member, QStringLiteral("Das Objekt wurde gelöscht."));
    if (id == ConvertToShape) {
        expect_args(kind, member, args, 0, 0);
        return convert_to_shape(member);
    }
    property(kind, member, args, true);
    const Variant size = shape_->object.get(QStringLiteral("Size"));
    const QString which = id == Width ? QStringLiteral("Width") : QStringLiteral("Height");
    if (kind != CallKind::Put)
        return to_points(size.get(which).toInt());
    size.put(which, to_hmm(args.back().toDouble()));
    shape_->object.put(QStringLiteral("Size"), size);
    return {};
}

// Word leaves a picture made floating where it stood: at the paragraph and
// column of its place in the text.
Variant WordInlineShape::convert_to_shape(const Member &) {
    Story &s = *doc_->main;
    const int pos = shape_->pos;
    auto shape = std::make_shared<Floating>();
    shape->pos = pos;
    shape->wrap_type = wdWrapSquare;
    // Placed before it goes in: a refusal here leaves the picture in line.
    shape->object = picture_copy(*doc_, shape_->object, AT_CHARACTER);
    place_at(shape->object, horizontal_relation(shape->relative_h), 0, vertical_relation(shape->relative_v), 0);
    apply_wrap(*shape);
    // The anchor goes in right before the picture's place in the text.
    reinsert_picture(s, shape_->object, shape->object, pos, InLine::old,
                     {.inserted =
                          [&] {
                              shape->made = doc_->made();
                              doc_->shapes.push_back(shape);
                          },
                      .removed = [&] { doc_->removed(s, pos, pos + 1, Document::Removal::object); },
                      .taken_out = [&] { std::erase(doc_->shapes, shape); }});
    return Variant(std::make_shared<WordShape>(office_, doc_, shape));
}

Variant WordShapes::call(CallKind kind, const Member &member, Args &args) {
    enum { Count, Item, AddTextbox };
    const int id = member_id({{Count, "Count"}, {Item, "Item"}, {AddTextbox, "AddTextbox"}}, member);
    switch (id) {
    case Count:
        property(kind, member, args, false);
        return int(doc_->shapes.size());
    case Item:
        return Variant(std::make_shared<WordShape>(
            office_, doc_, doc_->shapes[item_index(kind, member, args, int(doc_->shapes.size()))]));
    default:
        // Orientation, Left, Top, Width, Height, Anchor.
        expect_args(kind, member, args, 5, 6);
        return add_textbox(member, args);
    }
}

// A text box of a fixed size, placed as Word places a new one: from the
// column and the paragraph it is anchored at, in front of the text.
Variant WordShapes::add_textbox(const Member &member, const Args &args) {
    if (args[0].toInt() != msoTextOrientationHorizontal)
        fail(member, QStringLiteral("Textrichtung %1 wird nicht unterstützt").arg(args[0].toInt()));
    const double width = args[3].toDouble(), height = args[4].toDouble();
    if (width <= 0 || height <= 0)
        fail(member, QStringLiteral("Breite und Höhe müssen größer als 0 sein"));
    int pos = doc_->main_position();
    if (given(args, 5)) {
        const auto range = std::dynamic_pointer_cast<WordRange>(args[5].object());
        if (!range || range->document() != doc_ || range->story() != doc_->main)
            fail(member, QStringLiteral("Anchor ist kein Bereich des Haupttexts dieses Dokuments"));
        pos = range->start();
    }
    pos = doc_->main->whole(std::min(pos, doc_->content_end() - 1));
    const Variant frame = doc_->model.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.text.TextFrame")});
    frame.put(QStringLiteral("AnchorType"), AT_CHARACTER);
    frame.put(QStringLiteral("SizeType"), size_fix);
    frame.put(QStringLiteral("Size"), size_of(to_hmm(width), to_hmm(height)));
    place_at(frame, rel_frame, to_hmm(args[1].toDouble()), rel_frame, to_hmm(args[2].toDouble()));
    Story &main = *doc_->main;
    main.flush_and_move_cursor(pos);
    main.text.invoke(QStringLiteral("insertTextContent"), {main.cursor, frame, false});
    main.reset_cursor();
    auto shape = std::make_shared<Floating>();
    shape->object = frame;
    shape->pos = pos;
    shape->made = doc_->made();
    shape->story = std::make_shared<Story>();
    shape->story->text = frame.invoke(QStringLiteral("getText"));
    shape->story->cursor = shape->story->text.invoke(QStringLiteral("createTextCursor"));
    shape->wrap_type = wdWrapNone;
    apply_wrap(*shape);
    doc_->shapes.push_back(shape);
    return Variant(std::make_shared<WordShape>(office_, doc_, shape));
}

void WordShape::check_present(const Member &member) const {
    if (std::find(doc_->shapes.begin(), doc_->shapes.end(), shape_) == doc_->shapes.end())
        fail(member, QStringLiteral("Das Objekt wurde gelöscht."));
}

Variant WordShape::call(CallKind kind, const Member &member, Args &args) {
    enum {
        Select, Left, Top, Width, Height, RelativeHorizontalPosition, RelativeVerticalPosition, LockAnchor,
        WrapFormat, ZOrder, Line, TextFrame, ConvertToInlineShape
    };
    const int id = member_id({{Select, "Select"},
                              {Left, "Left"},
                              {Top, "Top"},
                              {Width, "Width"},
                              {Height, "Height"},
                              {RelativeHorizontalPosition, "RelativeHorizontalPosition"},
                              {RelativeVerticalPosition, "RelativeVerticalPosition"},
                              {LockAnchor, "LockAnchor"},
                              {WrapFormat, "WrapFormat"},
                              {ZOrder, "ZOrder"},
                              {Line, "Line"},
                              {TextFrame, "TextFrame"},
                              {ConvertToInlineShape, "ConvertToInlineShape"}},
                             member);
    check_present(member);
    const Variant &object = shape_->object;
    switch (id) {
    case Select: {
        expect_args(kind, member, args, 0, 1);
        const SelectionState before = doc_->sel;
        doc_->sel = SelectionState{doc_->main, shape_->pos, shape_->pos, nullptr, 0, shape_};
        selection_placed(*doc_, before);
        return {};
    }
    case Left:
    case Top: {
        property(kind, member, args, true);
        const QString orient = id == Left ? QStringLiteral("HoriOrient") : QStringLiteral("VertOrient");
        if (kind != CallKind::Put)
            return to_points(object.get(orient + QStringLiteral("Position")).toInt());
        object.put(orient, orient_none);
        object.put(orient + QStringLiteral("Position"), to_hmm(args.back().toDouble()));
        return {};
    }
    case Width:
    case Height: {
        property(kind, member, args, true);
        const Variant size = object.get(QStringLiteral("Size"));
        const QString which = id == Width ? QStringLiteral("Width") : QStringLiteral("Height");
        if (kind != CallKind::Put)
            return to_points(size.get(which).toInt());
        const double points = args.back().toDouble();
        if (points <= 0)
            fail(member, QStringLiteral("muss größer als 0 sein"));
        size.put(which, to_hmm(points));
        object.put(QStringLiteral("Size"), size);
        return {};
    }
    case RelativeHorizontalPosition:
    case RelativeVerticalPosition: {
        property(kind, member, args, true);
        const bool horizontal = id == RelativeHorizontalPosition;
        if (kind != CallKind::Put)
            return horizontal ? shape_->relative_h : shape_->relative_v;
        const int word = args.back().toInt();
        const int relation = horizontal ? horizontal_relation(word) : vertical_relation(word);
        if (relation < 0)
            fail(member, QStringLiteral("unbekannter Bezug %1").arg(word));
        object.put(horizontal ? QStringLiteral("HoriOrientRelation") : QStringLiteral("VertOrientRelation"), relation);
        (horizontal ? shape_->relative_h : shape_->relative_v) = word;
        return {};
    }
    case LockAnchor:
        // The office never moves an anchor with the shape: kept for reading back.
        property(kind, member, args, true);
        if (kind != CallKind::Put)
            return shape_->lock_anchor ? word_true : 0;
        shape_->lock_anchor = args.back().toInt() != 0;
        return {};
    case WrapFormat:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordWrapFormat>(office_, shape_));
    case ZOrder: {
        expect_args(kind, member, args, 1, 1);
        const int command = args[0].toInt();
        if (command != msoBringInFrontOfText && command != msoSendBehindText)
            fail(member, QStringLiteral("Reihenfolge %1 wird nicht unterstützt").arg(command));
        shape_->behind = command == msoSendBehindText;
        apply_wrap(*shape_);
        return {};
    }
    case Line:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordLineFormat>(office_, shape_));
    case TextFrame:
        property(kind, member, args, false);
        if (!shape_->story)
            fail(member, QStringLiteral("Die Form hat keinen Textrahmen."));
        return Variant(std::make_shared<WordTextFrame>(office_, doc_, shape_));
    default:
        expect_args(kind, member, args, 0, 0);
        return convert_to_inline(member);
    }
}

Variant WordShape::convert_to_inline(const Member &member) {
    if (shape_->story)
        fail(member, QStringLiteral("Ein Textfeld kann nicht in den Text gestellt werden."));
    Story &s = *doc_->main;
    const int pos = std::min(shape_->pos, s.length() - 1);
    auto picture = std::make_shared<Inline>(Inline{pos, picture_copy(*doc_, shape_->object, AS_CHARACTER)});
    reinsert_picture(s, shape_->object, picture->object, pos, InLine::object,
                     {.inserted =
                          [&] {
                              doc_->inserted(s, pos, 1);
                              picture->made = doc_->made();
                              s.inlines.push_back(picture);
                              std::sort(s.inlines.begin(), s.inlines.end(),
                                        [](const InlinePtr &a, const InlinePtr &b) { return a->pos < b->pos; });
                          },
                      .removed = [&] { std::erase(doc_->shapes, shape_); },
                      .taken_out = [&] { doc_->removed(s, pos, pos + 1, Document::Removal::object); }});
    const SelectionState before = doc_->sel;
    doc_->sel = SelectionState{doc_->main, pos + 1, pos + 1, nullptr, 0, nullptr};
    selection_placed(*doc_, before);
    return Variant(std::make_shared<WordInlineShape>(office_, doc_, picture));
}

Variant WordWrapFormat::call(CallKind kind, const Member &member, Args &args) {
    enum { Type, Side };
    const int id = member_id({{Type, "Type"}, {Side, "Side"}}, member);
    property(kind, member, args, true);
    int &value = id == Type ? shape_->wrap_type : shape_->wrap_side;
    if (kind != CallKind::Put)
        return value;
    const int v = args.back().toInt();
    if (v < 0 || v > (id == Type ? wdWrapBehind : wdWrapLargest))
        fail(member, QStringLiteral("unbekannter Wert %1").arg(v));
    value = v;
    apply_wrap(*shape_);
    return {};
}

Variant WordLineFormat::call(CallKind kind, const Member &member, Args &args) {
    enum { Visible };
    member_id({{Visible, "Visible"}}, member);
    property(kind, member, args, true);
    const Variant &object = shape_->object;
    if (kind != CallKind::Put) {
        const Variant line = object.get(QStringLiteral("TopBorder"));
        return line.get(QStringLiteral("LineWidth")).toInt() > 0 || line.get(QStringLiteral("OuterLineWidth")).toInt() > 0
                   ? word_true
                   : 0;
    }
    const int width = args.back().toInt() != 0 ? border_width : 0;
    Variant line = office_struct(QStringLiteral("com.sun.star.table.BorderLine2"));
    line.put(QStringLiteral("Color"), 0);
    line.put(QStringLiteral("OuterLineWidth"), width);
    line.put(QStringLiteral("LineWidth"), width);
    for (const char *side : {"TopBorder", "BottomBorder", "LeftBorder", "RightBorder"})
        object.put(QString::fromLatin1(side), line);
    return {};
}

Variant WordTextFrame::call(CallKind kind, const Member &member, Args &args) {
    enum { TextRange };
    member_id({{TextRange, "TextRange"}}, member);
    property(kind, member, args, false);
    const StoryPtr &story = shape_->story;
    return Variant(std::make_shared<WordRange>(office_, doc_, story, 0, story->length() - 1));
}

}  // namespace WordServer
