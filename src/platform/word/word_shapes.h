/*
 * Declares the automation objects for a document's pictures and shapes: the inline and floating
 * shape collections, single shapes of each kind, and the wrap, line and text-frame formats of a
 * floating shape. Each derives from WordObject, gets the office handle, names itself through
 * typeName and answers members in its overridden call. The sub-objects of a floating shape keep
 * the shape pointer they are built with. apply_wrap gives a shape's wrap settings to the office.
 */
#pragma once

#include "platform/word/word_object.h"

namespace WordServer {

// The pictures in the main text, in text order.
class WordInlineShapes : public WordObject {
public:
    WordInlineShapes(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("InlineShapes"); }

protected:
    // Answers each member access of the given kind.
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    // Adds a picture from the member's arguments.
    Variant add_picture(const Member &member, const Args &args);
    DocumentPtr doc_;
};

// One picture, reached through its InlinePtr together with the document it lies in.
class WordInlineShape : public WordObject {
public:
    WordInlineShape(OfficePtr office, DocumentPtr doc, InlinePtr shape)
        : WordObject(std::move(office)), doc_(std::move(doc)), shape_(std::move(shape)) {}
    QString typeName() const override { return QStringLiteral("InlineShape"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    // Turns this picture into a floating shape.
    Variant convert_to_shape(const Member &member);
    DocumentPtr doc_;
    InlinePtr shape_;
};

// The shapes floating over the text, in the order they were made.
class WordShapes : public WordObject {
public:
    WordShapes(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Shapes"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    Variant add_textbox(const Member &member, const Args &args);
    DocumentPtr doc_;
};

// A floating shape; also what Selection.ShapeRange gives for a selected one.
class WordShape : public WordObject {
public:
    WordShape(OfficePtr office, DocumentPtr doc, FloatingPtr shape)
        : WordObject(std::move(office)), doc_(std::move(doc)), shape_(std::move(shape)) {}
    QString typeName() const override { return QStringLiteral("Shape"); }

protected:
    // Answers the shape's members, as the other objects do.
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    // Turns this floating shape into an inline one.
    Variant convert_to_inline(const Member &member);
    void check_present(const Member &member) const;
    DocumentPtr doc_;
    FloatingPtr shape_;
};

// Holds only the shape and no document, so its members act on that shape alone.
class WordWrapFormat : public WordObject {
public:
    WordWrapFormat(OfficePtr office, FloatingPtr shape) : WordObject(std::move(office)), shape_(std::move(shape)) {}
    QString typeName() const override { return QStringLiteral("WrapFormat"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    FloatingPtr shape_;
};

class WordLineFormat : public WordObject {
public:
    WordLineFormat(OfficePtr office, FloatingPtr shape) : WordObject(std::move(office)), shape_(std::move(shape)) {}
    QString typeName() const override { return QStringLiteral("LineFormat"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    FloatingPtr shape_;
};

// Needs the document as well as the shape, unlike the wrap and line formats.
class WordTextFrame : public WordObject {
public:
    WordTextFrame(OfficePtr office, DocumentPtr doc, FloatingPtr shape)
        : WordObject(std::move(office)), doc_(std::move(doc)), shape_(std::move(shape)) {}
    QString typeName() const override { return QStringLiteral("TextFrame"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
    FloatingPtr shape_;
};

// Gives a shape's wrap, side and place in front of or behind the text to the office.
void apply_wrap(const Floating &shape);

}  // namespace WordServer
