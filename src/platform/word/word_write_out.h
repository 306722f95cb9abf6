#pragma once

#include "platform/word/word_handover.h"
#include "platform/word/word_object.h"

// Writing the gathered text out to the office: in one hand-over, or typed
// paragraph by paragraph when no hand-over file can be written, and setting
// the office's text right after a failure there.
namespace WordServer {

// Hands the pending text to the office. What is in is taken from it, so that
// after a failure it holds just what the office has not got, and the cursor
// stands where the mirror says (or the story has given up).
void write_pending(Story &s, Pending &p);

}  // namespace WordServer
