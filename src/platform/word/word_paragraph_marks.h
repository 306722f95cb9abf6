#pragma once

#include "platform/word/word_object.h"
#include "platform/word/word_values.h"

#include <functional>
#include <utility>
#include <vector>

// Paragraph ends of text typed directly into the main text (not gathered):
// each takes the format Word gives it, and the text in the paragraph keeps
// as its own only what differs from it.
namespace WordServer {

// Types text that gather_text left to the caller at the end of a paragraph
// of the main text, or before fields that end it, with the format Word gives
// it: the paragraph's end (both ends when a paragraph end splits it) takes
// the format in effect when it is typed or while the paragraph holds no
// text, and the text keeps as its own only what differs from it. `typed_in`
// keeps the mirror in step with each piece that went in. A failure after the
// text went in sets the paragraph's format anew, or gives the story up.
void type_at_paragraph_end(Document &doc, Story &s, int pos, const QString &text,
                           const std::function<void(int, const QString &)> &typed_in);

// The paragraph ending at pos, about to be ended by a break the caller
// inserts, takes the format in effect as its mark, as type_at_paragraph_end
// gives it. Gives back its paragraph values, as the office gives them.
std::vector<std::pair<QString, Variant>> mark_paragraph_end(Document &doc, Story &s, int pos);

// The character values of the end of the paragraph at pos.
Values mark_values(Document &doc, Story &s, int pos);

// The end of the paragraph at pos takes the character values `values`, its
// text keeping how it looks. The office formats the end of a paragraph as a
// span over its whole text, with or without the end, and no end of a
// paragraph the span takes in only part of.
void give_mark(Document &doc, Story &s, int pos, const Values &values);

// A paragraph end that `split` puts in at pos, before fields that end the
// paragraph there: both paragraphs then take the format in effect for their
// ends, as type_at_paragraph_end gives them.
void split_before_fields(Document &doc, Story &s, int pos, const std::function<void()> &split);

}  // namespace WordServer
