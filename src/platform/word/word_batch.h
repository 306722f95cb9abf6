#pragma once

#include "platform/word/word_object.h"

// Text typed into the main text while screen updating is off goes to the
// office in one call when something needs it there: one call per piece of
// text and one per format switch cost a round trip each, the office's own
// work is small. What the office gets is a text document of those
// paragraphs, each run and paragraph with the format the typing would have
// given it.
namespace WordServer {

// Takes the text when it can be gathered: the document locked, the main
// text, and the typing either going on where the gathered text ends or
// starting in an empty paragraph. Otherwise the caller inserts it itself.
bool gather_text(Document &doc, Story &s, int pos, const QString &text);

// Takes a section break at the end of the text when the gathered text ends
// there: the paragraph after it starts the page style `page_style`, which
// the document already has. Otherwise the caller inserts it itself.
bool gather_section_break(Document &doc, Story &s, int pos, const QString &page_style);

// True when text typed at pos goes on where the gathered text ends.
bool gathers_at(const Document &doc, const Story &s, int pos);

// Watches the document for being closed, by Word or from outside.
void watch_closing(Document &doc);

}  // namespace WordServer
