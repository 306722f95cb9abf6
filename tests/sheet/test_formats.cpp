#include "sheet_fixture.h"

#include "sheet/com_calc.h"

using namespace com_calc;

namespace {

class FormatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        com_calc::init();
        red.clear();
    }
};

const Regional::Separators german{u'.', u','};
const Regional::Separators swiss{u'\'', u'.'};
const Regional::Separators us{u',', u'.'};
const Regional::Separators czech{u' ', u','};
const Regional::Separators other{u'_', u'#'};  // must not be used where the row says so

struct All {
    QString full_euro, euro_2, euro_2_red_0, euro_4, dm_2, d2, d3, d4, d5, ep_4, integer,
        p_full, p1, p2, p4, p5, p6, text;
};

All current() {
    return {format_full_euro, format_euro_2_decimals, format_euro_2_decimals_red_0,
            format_euro_4_decimals, format_dm_2_decimals, format_2_decimals, format_3_decimals,
            format_4_decimals, format_5_decimals, format_ep_4_decimals, format_integer,
            format_percent_full, format_percent_1_decimal, format_percent_2_decimals,
            format_percent_4_decimals, format_percent_5_decimals, format_percent_6_decimals,
            format_text};
}

void expect_all(const All &a, const All &e) {
    EXPECT_EQ(a.full_euro, e.full_euro);
    EXPECT_EQ(a.euro_2, e.euro_2);
    EXPECT_EQ(a.euro_2_red_0, e.euro_2_red_0);
    EXPECT_EQ(a.euro_4, e.euro_4);
    EXPECT_EQ(a.dm_2, e.dm_2);
    EXPECT_EQ(a.d2, e.d2);
    EXPECT_EQ(a.d3, e.d3);
    EXPECT_EQ(a.d4, e.d4);
    EXPECT_EQ(a.d5, e.d5);
    EXPECT_EQ(a.ep_4, e.ep_4);
    EXPECT_EQ(a.integer, e.integer);
    EXPECT_EQ(a.p_full, e.p_full);
    EXPECT_EQ(a.p1, e.p1);
    EXPECT_EQ(a.p2, e.p2);
    EXPECT_EQ(a.p4, e.p4);
    EXPECT_EQ(a.p5, e.p5);
    EXPECT_EQ(a.p6, e.p6);
    EXPECT_EQ(a.text, e.text);
}

}  // namespace

TEST_F(FormatsTest, german_excel_gets_every_coloured_format) {
    set_formats_for_lcid(0x407, german, other);
    EXPECT_EQ(red, "rot");
    EXPECT_EQ(format_date_local, "TMJ.");
    expect_all(current(),
               {"#.##0 €;[rot]-#.##0 €", "#.##0,00 €;[rot]-#.##0,00 €",
                "#.##0,00 €;[rot]-#.##0,00 €;[rot]-0,00 €", "#.##0,0000 €;[rot]-#.##0,0000 €",
                "#.##0,00\" DM\";[rot]-#.##0,00\" DM\"", "#.##0,00;[rot]-#.##0,00",
                "#.##0,000;[rot]-#.##0,000", "#.##0,0000;[rot]-#.##0,0000",
                "#.##0,00000;[rot]-#.##0,00000", "#.##0,0000\" EP\";[rot]-#.##0,0000\" EP\"",
                "#.##0;[rot]-#.##0", "0%;[rot]-0%", "0,0%;[rot]-0,0%", "0,00%;[rot]-0,00%",
                "0,0000%;[rot]-0,0000%", "0,00000%;[rot]-0,00000%", "0,000000%;[rot]-0,000000%",
                "@"});
}

TEST_F(FormatsTest, language_decides_colour_word_and_date_order) {
    struct Row {
        const char *name;
        int lcid;
        Regional::Separators sep;
        QString red, date, euro_2, percent_1;
    };
    const Row rows[] = {
        {"swiss_german", 0x807, swiss, "rot", "TMJ.", "#'##0.00 €;[rot]-#'##0.00 €",
         "0.0%;[rot]-0.0%"},
        {"us_english", 0x409, us, "red", "MTJ/", "#,##0.00 €;[red]-#,##0.00 €", "0.0%;[red]-0.0%"},
        {"uk_english", 0x809, us, "red", "TMJ/", "#,##0.00 €;[red]-#,##0.00 €", "0.0%;[red]-0.0%"},
        {"czech", 0x405, czech, "červené", "TMJ.", "# ##0,00 €;[červené]-# ##0,00 €",
         "0,0%;[červené]-0,0%"},
        {"french", 0x40C, czech, "rouge", "TMJ/", "# ##0,00 €;[rouge]-# ##0,00 €",
         "0,0%;[rouge]-0,0%"},
        {"italian", 0x410, german, "rosso", "TMJ-", "#.##0,00 €;[rosso]-#.##0,00 €",
         "0,0%;[rosso]-0,0%"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(coloured_language(row.lcid));
        set_formats_for_lcid(row.lcid, row.sep, other);
        EXPECT_EQ(red, row.red);
        EXPECT_EQ(format_date_local, row.date);
        EXPECT_EQ(format_euro_2_decimals, row.euro_2);
        EXPECT_EQ(format_percent_1_decimal, row.percent_1);
    }
}

TEST_F(FormatsTest, unlisted_language_gets_plain_formats_and_keeps_the_colour_word) {
    set_formats_for_lcid(0x407, german, other);
    set_formats_for_lcid(0x40A, other, german);  // Spanish
    EXPECT_FALSE(coloured_language(0x40A));
    EXPECT_EQ(red, "rot");
    EXPECT_EQ(format_date_local, "TMJ/");
    expect_all(current(),
               {"#.##0 €", "#.##0,00 €", "#.##0,00 €", "#.##0,0000 €", "#.##0,00\" DM\"",
                "#.##0,00", "#.##0,000", "#.##0,0000", "#.##0,00000", "#.##0,0000\" EP\"",
                "#.##0", "0%", "0,0%", "0,00%", "0,0000%", "0,00000%", "0,000000%", "@"});
}

TEST_F(FormatsTest, calc_plain_formats_leave_red_empty) {
    set_plain_formats(us);
    EXPECT_TRUE(red.isEmpty());
    EXPECT_EQ(format_date_local, "TMJ/");
    EXPECT_EQ(format_euro_2_decimals_red_0, "#,##0.00 €");
    EXPECT_EQ(format_integer, "#,##0");
}

TEST_F(FormatsTest, separators_that_look_like_placeholders_stay_literal) {
    set_plain_formats({u'{', u'}'});
    EXPECT_EQ(format_2_decimals, "#{##0}00");
}

TEST_F(FormatsTest, function_name_and_separator_from_a_local_formula) {
    EXPECT_EQ(function_name_of("=SUMME(B1:C1)"), "SUMME");
    EXPECT_EQ(function_name_of("=X(1)"), "X");
    EXPECT_EQ(function_name_of("=HEUTE()"), "HEUTE");
    EXPECT_EQ(function_name_of("=B1+C1"), "");
    EXPECT_EQ(function_name_of("(B1)"), "");
    EXPECT_EQ(function_name_of(""), "");
    EXPECT_EQ(separator_after_b8("=UND(B8=0;C8=0)"), ";");
    EXPECT_EQ(separator_after_b8("=AND(B8=0,C8=0)"), ",");
    // Nothing to take: the separator stays empty rather than a stray character.
    EXPECT_EQ(separator_after_b8("=AND(b8=0;c8=0)"), "");
    EXPECT_EQ(separator_after_b8("=X(B8=0"), "");
}
