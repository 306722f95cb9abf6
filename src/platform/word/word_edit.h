#pragma once

#include <functional>

#include "platform/word/word_object.h"

// Changes to a document's text that keep the mirror of Word's positions in
// step with the office.
namespace WordServer {

// Text for TypeText: a CR ends a paragraph, other codes below 32 but tab are dropped.
QString typeable(const QString &text);

// The format values not yet given to the story's cursor: after it moved, all.
std::vector<const Format::Value *> changed_values(const Document &doc, const Story &s);
// The same, and from now on counted from what the cursor has.
std::vector<const Format::Value *> format_changes(const Document &doc, Story &s);
// Gives the office's cursor the format of the insertion point, once after it moved.
void apply_format(Document &doc, Story &s);
// Sets one format value for the text typed next and on the selected text.
void set_format(Document &doc, const QString &word_name, const Variant &word_value,
                const std::vector<std::pair<QString, Variant>> &office);
// Whether pos is the end of a paragraph that holds nothing.
bool in_empty_paragraph(const Story &s, int pos);

void insert_text(Document &doc, Story &s, int pos, const QString &text);
void delete_range(Document &doc, Story &s, int from, int to);
// A section break at pos; the new section starts as a copy of the one it splits.
void insert_section_break(Document &doc, int pos);
// A field of this server at pos, one position.
FieldPtr insert_field(Document &doc, Story &s, int pos, const QString &code);
// A picture in the text at pos, at its own size.
InlinePtr insert_picture(Document &doc, Story &s, int pos, const Variant &graphic);
// The same in two steps: the picture's object, made before the text is
// touched, then put in at pos.
Variant picture_object(Document &doc, const Variant &graphic);
InlinePtr insert_picture_object(Document &doc, Story &s, int pos, const Variant &object);
// A new object for a picture of the text, with the graphic and size it has
// and the anchor type given (the office's TextContentAnchorType); not yet in
// the text.
Variant picture_copy(Document &doc, const Variant &old, int anchor_type);
// What the mirror does at each step of reinsert_picture, as soon as the
// office has made it.
struct Reinserted {
    std::function<void()> inserted;   // the new object is in
    std::function<void()> removed;    // the old one is out
    std::function<void()> taken_out;  // the old one stayed, the new one went again
};
// Which of the two is the picture in line at pos.
enum class InLine { old, object };
// Puts a picture of the text anew: `object` (from picture_copy) goes in at
// pos, then the old one leaves. A failing call leaves the picture in the
// document, as it was or as it is now; the error goes on to the caller.
void reinsert_picture(Story &s, const Variant &old, const Variant &object, int pos, InLine in_line,
                      const Reinserted &record);

// The page style of a new section.
Variant new_section_style(Document &doc, QString &name, const PageValues &page);
void write_page(const Variant &style, const PageValues &page);

// Shows the selection in the document's window.
void show_selection(Document &doc);

// A picture file as the office reads it; a linked one stays a link to the
// file when the document is stored.
Variant graphic_from_file(const OfficeState &office, const QString &file, bool link);
// The picture on the office's clipboard.
Variant graphic_from_clipboard(const OfficeState &office);

}  // namespace WordServer
