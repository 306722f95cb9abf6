#pragma once

#include "platform/word/word_handover.h"
#include "platform/word/word_object.h"

#include <vector>

// The format values the server reads from the office and gives it: which
// properties, the form the gathering keeps a value in, and what a paragraph
// style gives when nothing is a paragraph's own.
namespace WordServer {

// The format the server sets: of characters (paragraph ends included) and of paragraphs.
std::vector<Variant> format_property_names();
std::vector<Variant> char_property_names();
bool is_char(const QString &property);

// A value read from the office as the gathering keeps it. Line spacing is a
// structure of the office, each of whose fields costs a call: kept as the
// percentage of a proportional spacing, -1 for any other (no exact
// counterpart).
Variant value_from_office(const QString &name, const Variant &v);
// A value kept so as the office takes it.
Variant value_for_office(const QString &name, const Variant &v);

// Gives the values to `target` in one call.
void set_values(const Variant &target, const Values &values);
// The values answered for names[from..to), as the gathering keeps them.
Values read_values(const std::vector<Variant> &names, const Variant &values, size_t from, size_t to);

// What the office gives a paragraph of the style when nothing is its own.
const Values &style_values(Document &doc, const QString &style);

}  // namespace WordServer
