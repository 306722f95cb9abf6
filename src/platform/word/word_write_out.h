#pragma once

#include "platform/word/word_object.h"

// Writing the gathered text out to the office: in one hand-over, or typed
// paragraph by paragraph when no hand-over file can be written, with the
// steps that set the office's text right after a failure (Story::flush).
namespace WordServer {

// The office's text no longer matches the mirror and could not be set right:
// rather than write at a wrong place the story refuses every later call.
void give_up(Story &s, const QString &why);

}  // namespace WordServer
