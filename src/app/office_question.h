#pragma once

#include <QString>

// Before an office that stopped answering is ended with the documents this
// program opened in it, the user is asked, with No as the default.
namespace office_question {

extern const QString text;

void install();

}  // namespace office_question
