#pragma once

#include "platform/word/word_object.h"

// The stand-in: the office makes a format given to all of a paragraph's text
// the paragraph's own; a space after the text, taken out again once the text
// has its format, keeps it the text's.
namespace WordServer {

// Takes out the stand-in space the cursor spans beside it (`step` one to the
// left or right, extending), once checked to be one.
void take_out_stand_in(const Variant &cursor, const char *step);

}  // namespace WordServer
