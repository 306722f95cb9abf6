#pragma once

#include "platform/word/word_object.h"

// The close watch: the office tells the document's `closed` flag when the
// document goes, closed by Word or from outside.
namespace WordServer {

// Watches the document for being closed, by Word or from outside.
void watch_closing(Document &doc);

}  // namespace WordServer
