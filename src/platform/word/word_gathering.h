#pragma once

#include "platform/word/word_object.h"

// Gathering: text typed into the main text while screen updating is off goes
// to the office in one call when something needs it there (Story::flush),
// each run and paragraph with the format the typing would have given it.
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

// True when gather_text takes text typed at pos without a call to the
// office: the document locked and the gathered text ending there.
bool gathers_on(const Document &doc, const Story &s, int pos, const QString &text);

}  // namespace WordServer
