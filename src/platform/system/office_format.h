#pragma once

#include "platform/automation/variant.h"
#include "platform/system/regional.h"

#include <QString>

// Number formats written as Excel takes them in the regional settings (the
// regional thousands and decimal separators), handed to the office. The office
// reads a format in a locale of its own data and shows a number with that
// locale's separators, so the format goes to it in a locale whose separators
// are the regional ones, and with every literal blank quoted: in a locale that
// groups with a blank, "0,00 €" would otherwise group the digits before "€"
// and show the amount divided by a thousand.
namespace OfficeFormat {

// The format in a notation whose separators are `to`: a regional separator
// between digit placeholders groups, one after them before decimals is the
// decimal point, anything else of the format is literal. Literal blanks are
// quoted, colour words English (the office reads those in every locale).
QString code(const QString &format, Regional::Separators from, Regional::Separators to);

// Whether the format groups digits or has decimals, that is whether the
// separators matter to it.
bool has_separators(const QString &format, Regional::Separators sep);

// A locale of the office (its locale data through `smgr`) to read a format of
// the regional settings `sep` in: the regional locale's own where its
// separators are the same, else another of the office's locales with the
// same, else one with the same decimal separator and a thousands separator of
// the same kind (the office has none that groups with U+202F or U+2019; it
// groups with the no-break space or the apostrophe). Learnt once per pair.
struct Locale {
    QString language, country;
    Regional::Separators sep;
};
Locale locale_for(const Automation::Variant &smgr, Regional::Separators sep);

// The key of `format` (regional notation, separators `sep`) among the
// document's number formats, added when it is new.
int key(const Automation::Variant &smgr, const Automation::Variant &document, const QString &format,
        Regional::Separators sep);

}  // namespace OfficeFormat
