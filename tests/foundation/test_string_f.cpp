#include "foundation/string_f.h"

#include "common/print_qt.h"

#include <QDir>
#include <QFont>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

using namespace String_f;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// Number texts must not depend on the process locale; every test starts from C.
class StringF : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
    void TearDown() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

}  // namespace

TEST_F(StringF, runde_rounds_half_away_from_zero_through_the_decimal_text) {
    struct Row { const char *name; long double r; int stellen; const char *text; };
    const Row rows[] = {
        {"half_at_two_decimals_held_below_half", 2.345, 2, "2.35"},
        {"below_half", 2.344, 2, "2.34"},
        {"half_at_zero_decimals", 2.5, 0, "3"},
        {"eleven_decimals_round_up_in_the_text_first", 2.49999999999L, 0, "3"},
        {"ten_decimals_stay_below_half", 2.4999999999L, 0, "2"},
        {"cent_held_below_half", 1.005, 2, "1.01"},
        {"five_decimals", 1.234565, 5, "1.23457"},
        {"large_amount", 123456789.125L, 2, "123456789.13"},
        {"already_round", 7.0L, 2, "7.00"},
        {"zero", 0.0L, 2, "0.00"},
        {"negative_half_mirrors_positive", -2.5L, 0, "-3"},  // once gave -1
        {"negative_above_half", -2.7L, 0, "-3"},             // once gave -1
        {"negative_below_half", -2.4L, 0, "-2"},
        {"negative_half_at_two_decimals", -2.345, 2, "-2.35"},
        {"negative_below_half_at_two_decimals", -2.344, 2, "-2.34"},
        {"negative_cent", -1.005, 2, "-1.01"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        long double r = row.r;
        runde(r, static_cast<std::uint8_t>(row.stellen));
        EXPECT_EQ(fixed(r, 0, row.stellen), QString::fromLatin1(row.text));
        const long double erwartet = std::strtold(row.text, nullptr);
        EXPECT_LE(std::fabs(r - erwartet), std::fabs(erwartet) * 1e-18L);
    }
}

TEST_F(StringF, runde_divides_the_rounded_integer_by_ten_step_by_step) {
    long double r = 2.345;
    runde(r, 2);
    EXPECT_EQ(r, 235.0L / 10 / 10);
    long double n = -2.345;
    runde(n, 2);
    EXPECT_EQ(n, -(235.0L / 10 / 10));
}

TEST_F(StringF, runde_of_a_small_negative_amount_gives_plain_zero) {
    long double r = -0.004L;
    runde(r, 2);
    EXPECT_EQ(r, 0.0L);
    EXPECT_FALSE(std::signbit(r));  // a negative zero would print as "-0,00"
    EXPECT_EQ(komma_2(r, 0), QStringLiteral("0,00"));
}

TEST_F(StringF, runde_leaves_values_without_decimals_to_round_alone) {
    long double gross_wert = 1e4900L;
    runde(gross_wert, 200);
    EXPECT_EQ(gross_wert, 1e4900L);
    long double unendlich = std::numeric_limits<long double>::infinity();
    runde(unendlich, 2);
    EXPECT_TRUE(std::isinf(unendlich));
    long double nan = std::numeric_limits<long double>::quiet_NaN();
    runde(nan, 2);
    EXPECT_TRUE(std::isnan(nan));
}

TEST_F(StringF, fixed_is_a_true_extended_conversion) {
    // 2^63 + 1 is not a double; a detour through double would print ...808.
    const long double x = 9223372036854775809.0L;
    EXPECT_EQ(fixed(x, 0, 0), QStringLiteral("9223372036854775809"));
    EXPECT_EQ(fixed(1.5L, 6, 2), QStringLiteral("  1.50"));
    EXPECT_EQ(fixed(-1.5L, 2, 1), QStringLiteral("-1.5"));
    EXPECT_EQ(fixed(-0.0L, 5, 2), QStringLiteral(" 0.00"));
    EXPECT_EQ(fixed(1.0L, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(fixed(1e30L, 0, 2).size(), 34);  // 31 digits, point, 2 decimals
}

TEST_F(StringF, fixed_keeps_the_point_under_a_german_locale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QStringLiteral("de_DE.UTF-8");
    const int rc = QProcess::execute(QStringLiteral("localedef"),
                                     {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                      QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                      dir.filePath(name)});
    if (rc != 0)
        GTEST_SKIP() << "cannot build a German locale here";
    const QByteArray alt = qgetenv("LOCPATH");
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const bool gesetzt = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    if (alt.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", alt);
    ASSERT_TRUE(gesetzt);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the locale is really in force

    EXPECT_EQ(fixed(1234.5L, 0, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(komma_2(1234.5L, 10), QStringLiteral("   1234,50"));
    EXPECT_EQ(mk_beschrift(1234567.891L, 2, QString()), QStringLiteral("1.234.567,89"));
    long double r = 2.345;
    runde(r, 2);
    EXPECT_EQ(r, 235.0L / 10 / 10);
}

TEST_F(StringF, tausender_puts_a_point_before_each_group_of_three) {
    struct Row { const char *name; int l; const char *text; };
    const Row rows[] = {
        {"zero", 0, "0"},
        {"three_digits", 999, "999"},
        {"four_digits", 1000, "1.000"},
        {"six_digits", 100000, "100.000"},
        {"seven_digits", 1234567, "1.234.567"},
        {"negative_three_digits_no_point_after_minus", -123, "-123"},
        {"negative_four_digits", -1234, "-1.234"},
        {"negative_six_digits", -123456, "-123.456"},
        {"largest", 2147483647, "2.147.483.647"},
        {"smallest", std::numeric_limits<int>::min(), "-2.147.483.648"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tausender(row.l), QString::fromLatin1(row.text));
    }
}

TEST_F(StringF, numerisch_to_string_variants_use_a_decimal_comma) {
    struct Row { const char *name; QString got; const char *want; };
    const Row rows[] = {
        {"two_decimals_padded", numerisch_to_string(3.14159L, 8), "    3,14"},
        {"two_decimals_wider_than_field", numerisch_to_string(12345.678L, 3), "12345,68"},
        {"two_decimals_negative", numerisch_to_string(-0.5L, 0), "-0,50"},
        {"two_decimals_negative_zero", numerisch_to_string(-0.0L, 0), "0,00"},
        {"four_decimals", numerisch4_to_string(2.5L, 0), "2,5000"},
        {"four_decimals_padded", numerisch4_to_string(-1.23456L, 10), "   -1,2346"},
        {"x_decimals_three", numerischx_to_string(1234.5678L, 10, 3), "  1234,568"},
        {"x_decimals_none_has_no_comma", numerischx_to_string(7.25L, 5, 0), "    7"},
        {"x_decimals_widest_field", numerischx_to_string(1.0L, 255, 1).trimmed(), "1,0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got, QString::fromLatin1(row.want));
    }
    EXPECT_EQ(numerischx_to_string(1.0L, 255, 1).size(), 255);
}

TEST_F(StringF, komma_2_pads_to_the_field_and_never_cuts_digits) {
    struct Row { const char *name; long double r; int n; const char *text; };
    const Row rows[] = {
        {"padded", 1234.5L, 10, "   1234,50"},
        {"exact_fit", 1234.5L, 7, "1234,50"},
        {"wider_number_keeps_its_decimals", 12345.67L, 5, "12345,67"},  // once "12345"
        {"wider_number_keeps_its_integer_digits", 1234567.0L, 3, "1234567,00"},  // once "123"
        {"negative_wider", -12345.67L, 3, "-12345,67"},
        {"zero_width", 0.5L, 0, "0,50"},
        {"negative_width", 0.5L, -4, "0,50"},
        {"no_thousands_points", 1234567.891L, 12, "  1234567,89"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(komma_2(row.r, row.n), QString::fromLatin1(row.text));
    }
}

TEST_F(StringF, mk_beschrift_groups_thousands_in_the_nine_place_integer_part) {
    struct Row { const char *name; long double r; int nachkomma; const char *suffix; const char *text; };
    const Row rows[] = {
        {"millions_with_decimals_and_euro", 1234567.891L, 2, " €", "1.234.567,89 €"},
        {"thousands_without_decimals", 1500.0L, 0, "", "1.500"},
        {"hundreds", 999.0L, 0, "", "999"},
        {"six_digits", 123456.0L, 0, "", "123.456"},
        {"eight_digits", 12345678.0L, 0, "", "12.345.678"},
        {"negative_four_digits", -1234.0L, 0, "", "-1.234"},
        {"negative_three_digits", -123.0L, 0, "", "-123"},
        {"negative_six_digits_blank_after_minus", -123456.0L, 0, "", "- 123.456"},
        {"negative_millions_one_decimal", -1234567.5L, 1, "", "-1.234.567,5"},
        {"fraction_with_percent", 0.5L, 1, "% ", "0,5% "},
        {"negative_fraction", -0.5L, 2, "", "-0,50"},
        {"rounds_to_the_decimals", 12.3456L, 2, "", "12,35"},
        {"negative_decimals_count_as_none", 1500.4L, -1, "", "1.500"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mk_beschrift(row.r, row.nachkomma, u(row.suffix)), u(row.text));
    }
}

TEST_F(StringF, string_to_ganzzahl_reads_the_platform_integer_syntax) {
    struct Row { const char *name; const char *text; bool ok; int wert; };
    const Row rows[] = {
        {"empty_is_valid_zero", "", true, 0},
        {"blanks_are_valid_zero", "   ", true, 0},
        {"trailing_letter", "12a", false, 0},
        {"between_blanks", " 42 ", true, 42},
        {"minus", "-17", true, -17},
        {"plus", "+5", true, 5},
        {"hex_dollar", "$1F", true, 31},
        {"hex_0x_lower", "0x1f", true, 31},
        {"hex_x", "X10", true, 16},
        {"hex_negative", "-$10", true, -16},
        {"largest", "2147483647", true, 2147483647},
        {"smallest", "-2147483648", true, std::numeric_limits<int>::min()},
        {"overflow", "2147483648", false, 0},
        {"hex_overflow", "$100000000", false, 0},
        {"tab_is_not_a_blank", "\t5", false, 0},
        {"inner_blank", "4 2", false, 0},
        {"sign_only", "-", false, 0},
        {"prefix_only", "$", false, 0},
        {"bare_0x", "0x", false, 0},
        {"decimal_point", "1.5", false, 0},
        {"decimal_comma", "1,5", false, 0},
        {"arabic_indic_digit", "\xd9\xa3", false, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(string_to_ganzzahl_ok(u(row.text)), row.ok);
        EXPECT_EQ(string_to_ganzzahl(u(row.text)), row.wert);
    }
}

TEST_F(StringF, ganzzahl_to_string_right_aligns_without_cutting) {
    EXPECT_EQ(ganzzahl_to_string(5, 3), QStringLiteral("  5"));
    EXPECT_EQ(ganzzahl_to_string(-7, 0), QStringLiteral("-7"));
    EXPECT_EQ(ganzzahl_to_string(12345, 2), QStringLiteral("12345"));
}

TEST_F(StringF, gross_upper_cases_the_accented_latin_letters_it_knows) {
    struct Row { const char *name; const char *in; const char *out; };
    const Row rows[] = {
        {"ascii", "abc123xyz", "ABC123XYZ"},
        {"umlauts", "äöü", "ÄÖÜ"},
        {"sharp_s_stays", "straße", "STRAßE"},
        {"c_cedilla_stays", "façade", "FAçADE"},
        {"accents_of_each_range", "àæèïòöùý", "ÀÆÈÏÒÖÙÝ"},
        {"y_diaeresis_leaves_latin_1", "ÿ", "Ÿ"},
        {"eth_n_tilde_division_o_slash_thorn_stay", "ðñ÷øþ", "ðñ÷øþ"},
        {"already_upper_and_punctuation", "ÄB{}@", "ÄB{}@"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(gross(u(row.in)), u(row.out));
    }
}

TEST_F(StringF, trimming_counts_only_the_plain_blank) {
    EXPECT_EQ(trim(u("  a b  ")), u("a b"));
    EXPECT_EQ(trim(u("\t a \u00a0")), u("\t a \u00a0"));
    EXPECT_EQ(trim(u("   ")), QString());
    EXPECT_EQ(rtrim(u(" a  ")), u(" a"));
    EXPECT_EQ(rtrim(u("a\t")), u("a\t"));
    EXPECT_EQ(spaces_to_160(u(" a b")), u("\u00a0a\u00a0b"));
}

TEST_F(StringF, right_mkchar_and_space_give_nothing_for_counts_below_one) {
    struct Row { const char *name; QString got; const char *want; };
    const Row rows[] = {
        {"right_more_than_length", right(u("abc"), 5), "abc"},
        {"right_two", right(u("abc"), 2), "bc"},
        {"right_zero", right(u("abc"), 0), ""},
        {"right_negative", right(u("abc"), -1), ""},
        {"mkchar_three", mkchar(QLatin1Char('*'), 3), "***"},
        {"mkchar_negative", mkchar(QLatin1Char('*'), -2), ""},
        {"space_two", space(2), "  "},
        {"space_zero", space(0), ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got, u(row.want));
    }
}

TEST_F(StringF, hinter_letzte_ziffer_finds_the_end_of_the_leading_number) {
    struct Row { const char *name; const char *text; int pos; };
    const Row rows[] = {
        {"amount_with_unit", "  12,50 EUR", 7},
        {"number_to_the_end", "1.234,5", 7},
        {"empty", "", 0},
        {"all_blanks", "   ", 3},
        {"no_number_after_blanks", "  EUR", 2},
        {"no_number_at_start", "abc", 0},
        {"letter_after_digits", "12x", 2},
        {"minus_is_not_part_of_it", " -5", 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hinter_letzte_ziffer(u(row.text)), row.pos);
    }
}

TEST_F(StringF, textlaengepixel_measures_in_the_given_font) {
    QFont normal(QStringLiteral("Arial"));
    normal.setPointSize(10);
    QFont gross_schrift = normal;
    gross_schrift.setPointSize(20);
    EXPECT_EQ(textlaengepixel(QString(), normal), 0);
    EXPECT_GT(textlaengepixel(u("WWW"), normal), textlaengepixel(u("iii"), normal));
    EXPECT_GT(textlaengepixel(u("Rente"), gross_schrift), textlaengepixel(u("Rente"), normal));
}
