#pragma once

#include "platform/word/word_object.h"

#include <functional>

// Text typed into the main text while screen updating is off goes to the
// office in one call when something needs it there: one call per piece of
// text and one per format switch cost a round trip each, the office's own
// work is small. What the office gets is a text document of those
// paragraphs, each run and paragraph with the format the typing would have
// given it.
namespace WordServer {

// Takes the text when it can be gathered: the main text, and the typing
// going on where the gathered text ends or at the end of a paragraph that
// holds text alone. Otherwise the caller inserts it itself. With screen
// updating on it is handed over at once: both ways give one document.
// Refused before any of it reached the office, it counts for nothing and the
// call raises.
bool gather_text(Document &doc, Story &s, int pos, const QString &text);

// The empty paragraph at pos, begun by a paragraph end typed into another
// one, takes the format in effect, as gather_text gives it.
bool gather_paragraph_start(Document &doc, Story &s, int pos);

// Takes a section break at the end of the text, as gather_text takes text:
// the paragraph after it starts the page style `page_style`, which the
// document already has. Otherwise the caller inserts it itself.
bool gather_section_break(Document &doc, Story &s, int pos, const QString &page_style);

// Gives paragraph values to the paragraph at pos: to the gathered one when
// the gathered text ends there, else to the office's, as far as they differ
// from its style.
void give_paragraph_values(Document &doc, Story &s, int pos, const std::vector<std::pair<QString, Variant>> &values);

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
// gives it.
void mark_paragraph_end(Document &doc, Story &s, int pos);

// A paragraph end that `split` puts in at pos, before fields that end the
// paragraph there: both paragraphs then take the format in effect for their
// ends, as type_at_paragraph_end gives them.
void split_before_fields(Document &doc, Story &s, int pos, const std::function<void()> &split);

// True when gather_text takes text typed at pos without a call to the
// office: the document locked and the gathered text ending there.
bool gathers_on(const Document &doc, const Story &s, int pos, const QString &text);

// Watches the document for being closed, by Word or from outside.
void watch_closing(Document &doc);

}  // namespace WordServer
