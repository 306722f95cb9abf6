#pragma once

#include "platform/word/word_object.h"

#include <map>
#include <optional>
#include <vector>

// The format values the server reads from the office and gives it: which
// properties, the form the gathering keeps a value in, and what a paragraph
// style gives when nothing is a paragraph's own.
namespace WordServer {

using Values = std::map<QString, Variant>;

inline const QString line_spacing_name = QStringLiteral("ParaLineSpacing");

// A length of the office's in points, as it stores it: in twips.
double stored_points(int hmm);

// The office answers a size as a float and takes it as a double.
bool same_value(const QString &name, const Variant &a, const Variant &b);

// The values of `values` that differ from `base`.
Values differing(const Values &values, const Values &base);

// The document format's attributes for the values, or nothing when one of
// them has no exact counterpart there.
std::optional<QString> attributes(const Values &values);

// The format the server sets: of characters (paragraph ends included) and of paragraphs.
std::vector<Variant> format_property_names();
std::vector<Variant> char_property_names();
std::vector<Variant> paragraph_property_names();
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
// The values of `object` for all names, in one call, as the gathering keeps them.
Values values_of(const Variant &object, const std::vector<Variant> &names);

// The paragraph style's values `names`, as the office has them now.
Values read_style_values(const Document &doc, const QString &style, const std::vector<Variant> &names);
// What the office gives a paragraph of the style when nothing is its own.
const Values &style_values(Document &doc, const QString &style);

}  // namespace WordServer
