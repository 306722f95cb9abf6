#include "platform/system/office_format.h"

#include <gtest/gtest.h>

namespace {

const Regional::Separators german{u'.', u','}, english{u',', u'.'}, blank{u'\u00A0', u','},
    narrow{u'\u202F', u','}, swiss{u'\u2019', u'.'}, apostrophe{u'\'', u'.'}, space{u' ', u','};

}  // namespace

// What the office reads: a regional separator between digit placeholders
// groups, one before the decimals is the decimal point; a literal blank is
// quoted so that a locale grouping with a blank cannot take it for a
// separator that divides by a thousand.
TEST(OfficeFormat, separators_become_the_locales_and_literal_blanks_are_quoted) {
    struct Row {
        const char *name;
        QString format;
        Regional::Separators from, to;
        QString code;
        bool separators;
    };
    const Row rows[] = {
        {"german_euro_to_english", "#.##0,00 €;[rot]-#.##0,00 €", german, english,
         "#,##0.00\\ €;[RED]-#,##0.00\\ €", true},
        {"blank_grouping_blank_before_euro", "#\u00A0##0,00 €", blank, blank, "#\u00A0##0,00\\ €", true},
        {"narrow_blank_to_no_break_space", "#\u202F##0 €;[rouge]-#\u202F##0 €", narrow, blank,
         "#\u00A0##0\\ €;[RED]-#\u00A0##0\\ €", true},
        {"swiss_quote_to_apostrophe", "#\u2019##0.00\" DM\"", swiss, apostrophe, "#'##0.00\" DM\"", true},
        {"space_grouping_and_space_before_euro", "# ##0,00 €", space, blank, "#\u00A0##0,00\\ €", true},
        {"percent_decimals", "0,0000%;[červené]-0,0000%", german, english, "0.0000%;[RED]-0.0000%", true},
        {"percent_without_separators", "0%;[red]-0%", blank, blank, "0%;[RED]-0%", false},
        {"text", "@", narrow, blank, "@", false},
        {"separator_char_as_text_is_quoted", "0 \".\" 0,0", german, english, "0\\ \".\"\\ 0.0", true},
        {"target_separator_as_text_is_quoted", "0'x", german, apostrophe, "0\\'x", false},
        {"trailing_group_separator_scales", "#,##0,", english, german, "#.##0.", true},
        {"trailing_blank_is_text", "0\u00A0", blank, blank, "0\\\u00A0", false},
        {"escaped_and_quoted_text_stays", "0\\ \"a b\"", german, english, "0\\ \"a b\"", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OfficeFormat::code(row.format, row.from, row.to), row.code);
        EXPECT_EQ(OfficeFormat::has_separators(row.format, row.from), row.separators);
    }
}
