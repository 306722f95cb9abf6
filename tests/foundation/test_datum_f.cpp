#include "foundation/datum_f.h"

#include "common/print_qt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <ostream>
#include <vector>

using namespace Datum_f;
using Typendef::no_datum;

namespace Typendef {
void PrintTo(const datum &d, std::ostream *os) {
    *os << '(' << int(d.tag) << ", " << int(d.mon) << ", " << int(d.jahr) << ')';
}
}  // namespace Typendef

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

datum dat(int tag, int mon, int jahr) {
    return {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(mon),
            static_cast<std::uint8_t>(jahr - 1900)};
}

const char *const text_datum = "Interner Fehler! Unzulässiges Datum in ALS_DATUM-Funktion!";
const char *const text_monat =
    "Interner Fehler! Unzulässige Monatsangabe in TAGE_PRO_MONAT-Funktion!";

class DatumF : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

}  // namespace

TEST_F(DatumF, als_datum_builds_only_existing_dates_1900_to_2155) {
    struct Row { const char *name; int t, m, j; };
    const Row gueltig[] = {
        {"leap_day_of_a_400_year", 29, 2, 2000},
        {"first_day", 1, 1, 1900},
        {"last_day", 31, 12, 2155},
        {"leap_day_of_a_4_year", 29, 2, 2016},
    };
    for (const auto &row : gueltig) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(als_datum(row.t, row.m, row.j), dat(row.t, row.m, row.j));
    }
    const Row ungueltig[] = {
        {"leap_day_of_1900", 29, 2, 1900},
        {"leap_day_of_2100", 29, 2, 2100},
        {"year_before_1900", 1, 1, 1899},
        {"year_after_2155", 1, 1, 2156},
        {"day_zero", 0, 1, 2000},
        {"day_32", 32, 1, 2000},
        {"month_zero", 1, 0, 2000},
        {"month_13", 1, 13, 2000},
        {"31_april", 31, 4, 2018},
        {"day_wrapping_to_a_valid_byte", 257, 1, 2000},
    };
    for (const auto &row : ungueltig) {
        SCOPED_TRACE(row.name);
        try {
            als_datum(row.t, row.m, row.j);
            ADD_FAILURE() << "no exception";
        } catch (const UnzulaessigesDatum &e) {
            EXPECT_EQ(e.meldung(), u(text_datum));
        }
    }
}

TEST_F(DatumF, errors_are_general_exceptions_with_the_german_text) {
    try {
        als_datum(31, 2, 2018);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception &e) {
        EXPECT_NE(dynamic_cast<const Fehler *>(&e), nullptr);
        EXPECT_EQ(QString::fromUtf8(e.what()), u(text_datum));
    }
    try {
        tage_pro_monat(13, 2018);
        ADD_FAILURE() << "no exception";
    } catch (const Fehler &e) {
        EXPECT_NE(dynamic_cast<const UnzulaessigeMonatsangabe *>(&e), nullptr);
        EXPECT_EQ(QString::fromUtf8(e.what()), u(text_monat));
        EXPECT_EQ(e.meldung(), u(text_monat));
    }
}

TEST_F(DatumF, tage_pro_monat_follows_the_gregorian_leap_rule) {
    struct Row { const char *name; int m, j, tage; };
    const Row rows[] = {
        {"february_400_year", 2, 2000, 29}, {"february_100_year", 2, 1900, 28},
        {"february_2100", 2, 2100, 28},     {"february_4_year", 2, 2016, 29},
        {"february_common", 2, 2015, 28},   {"april", 4, 2018, 30},
        {"january", 1, 2018, 31},           {"december", 12, 2155, 31},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tage_pro_monat(static_cast<std::uint8_t>(row.m), row.j), row.tage);
    }
    EXPECT_THROW(tage_pro_monat(0, 2018), UnzulaessigeMonatsangabe);
    EXPECT_THROW(tage_pro_monat(13, 2018), UnzulaessigeMonatsangabe);
}

TEST_F(DatumF, datum_exist_checks_the_month_before_asking_for_its_days) {
    EXPECT_FALSE(datum_exist({1, 0, 118}));
    EXPECT_FALSE(datum_exist({1, 13, 118}));
    EXPECT_FALSE(datum_exist(no_datum));
    EXPECT_FALSE(datum_exist({29, 2, 0}));
    EXPECT_TRUE(datum_exist({29, 2, 100}));
    EXPECT_TRUE(datum_exist({31, 12, 255}));
}

TEST_F(DatumF, datum_zulaessig_accepts_german_date_texts) {
    struct Row { const char *name; const char *text; bool ok; };
    const Row rows[] = {
        {"leap_day", "29.02.2016", true},
        {"leap_day_of_common_year", "29.02.2015", false},
        {"single_digit_fields_shift", "1.1.2018", false},
        {"two_digit_year_this_century", "01.01.18", true},
        {"two_digit_year_34_is_2034", "29.02.34", false},  // 2034 is no leap year
        {"two_digit_year_00_is_2000", "29.02.00", true},
        {"two_digit_year_35_is_1935", "01.01.35", true},
        {"one_digit_year", "01.01.0", true},
        {"year_before_1900", "01.01.1899", false},
        {"year_2155", "31.12.2155", true},
        {"year_after_2155", "01.01.2156", false},
        {"three_digit_year", "01.01.100", false},
        {"empty_year", "01.01.", false},
        {"empty", "", false},
        {"empty_date_text", "  .  .    ", false},
        {"too_long", "01.01.2018x", false},
        {"31_april", "31.04.2018", false},
        {"month_13", "01.13.2018", false},
        {"day_zero", "00.01.2018", false},
        {"blank_padded_fields", " 1. 1.2018", true},
        {"separators_not_examined", "01/01/2018", true},
        {"control_character_around_field", "\t1.01.2018", true},
        {"letter_in_day", "1a.01.2018", false},
        {"negative_day", "-1.01.2018", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(datum_zulaessig(u(row.text)), row.ok);
    }
}

TEST_F(DatumF, string_to_date_reads_fields_unchecked) {
    struct Row { const char *name; const char *text; datum d; };
    const Row rows[] = {
        {"placeholder_date", "11.11.1111", no_datum},
        {"empty_date_text", "  .  .    ", no_datum},
        {"empty", "", no_datum},
        {"placeholder_between_blanks", " 11.11.1111 ", no_datum},
        {"nonexistent_date_kept", "31.02.2018", {31, 2, 118}},
        {"two_digit_year_this_century", "01.01.18", {1, 1, 118}},
        {"two_digit_year_34", "01.01.34", {1, 1, 134}},
        {"two_digit_year_35", "01.01.35", {1, 1, 35}},
        {"year_before_range_gives_1900", "01.01.1899", {1, 1, 0}},
        {"year_after_range_gives_1900", "01.01.2156", {1, 1, 0}},
        {"leading_digits_of_unclean_fields", "1.1.2018", {1, 0, 118}},
        {"blank_padded_fields", " 5. 6.1998", {5, 6, 98}},
        {"negative_day_keeps_its_low_byte", "-1.01.2018", {255, 1, 118}},
        {"letters_give_zero", "ab.cd.2018", {0, 0, 118}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(string_to_date(u(row.text)), row.d);
    }
}

TEST_F(DatumF, date_to_string_prints_ten_characters) {
    struct Row { const char *name; datum d; const char *text; };
    const Row rows[] = {
        {"leading_zeros", {5, 1, 118}, "05.01.2018"},
        {"empty_date", no_datum, "  .  .    "},
        {"no_day_hides_month_and_year", {0, 5, 118}, "  .  .    "},
        {"unchecked_leap_day_of_1900", {29, 2, 0}, "28.02.1900"},
        {"leap_day_of_2000", {29, 2, 100}, "29.02.2000"},
        {"unchecked_leap_day_of_2100", {29, 2, 200}, "28.02.2100"},
        {"last_date", {31, 12, 255}, "31.12.2155"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(date_to_string(row.d), u(row.text));
    }
}

TEST_F(DatumF, komplettiere_datum_normalises_a_typed_date) {
    struct Row { const char *name; const char *in; const char *out; };
    const Row rows[] = {
        {"blanks_and_two_digit_year", " 1. 1.18", "01.01.2018"},
        {"last_century", "05.06.98", "05.06.1998"},
        {"empty", "", "  .  .    "},
        {"placeholder", "11.11.1111", "  .  .    "},
        {"complete_stays", "24.12.2019", "24.12.2019"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QString s = u(row.in);
        komplettiere_datum(s);
        EXPECT_EQ(s, u(row.out));
    }
}

TEST_F(DatumF, comparisons_order_by_year_month_day) {
    struct Row { const char *name; datum a, b; bool kleiner, kleiner_gleich; };
    const Row rows[] = {
        {"equal", {5, 1, 118}, {5, 1, 118}, false, true},
        {"year_beats_month_and_day", {31, 12, 117}, {1, 1, 118}, true, true},
        {"month_beats_day", {31, 1, 118}, {1, 2, 118}, true, true},
        {"day", {2, 3, 118}, {1, 3, 118}, false, false},
        {"empty_before_real", no_datum, {1, 1, 0}, true, true},
        {"real_after_empty", {1, 1, 0}, no_datum, false, false},
        {"years_as_unsigned_bytes", {1, 1, 255}, {1, 1, 0}, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(datum_kleiner(row.a, row.b), row.kleiner);
        EXPECT_EQ(datum_kleiner_gleich(row.a, row.b), row.kleiner_gleich);
        EXPECT_EQ(datum_groesser(row.a, row.b), !row.kleiner_gleich);
    }
}

TEST_F(DatumF, min_datum_nicht_leer_skips_empty_dates) {
    const std::vector<datum> gemischt = {no_datum, dat(15, 3, 2018), no_datum, dat(1, 2, 2018),
                                         dat(20, 2, 2018)};
    EXPECT_EQ(min_datum_nicht_leer(gemischt), dat(1, 2, 2018));
    const std::vector<datum> leer = {no_datum, no_datum};
    EXPECT_EQ(min_datum_nicht_leer(leer), no_datum);
    EXPECT_EQ(min_datum_nicht_leer({}), no_datum);
}

TEST_F(DatumF, test_datum_sorts_like_the_dates) {
    EXPECT_EQ(test_datum(dat(5, 1, 2018)), u("2018 1 5"));
    EXPECT_EQ(test_datum(dat(15, 12, 2018)), u("20181215"));
    std::vector<datum> daten = {dat(15, 1, 2018), dat(5, 1, 2018), dat(1, 10, 2018),
                                dat(9, 2, 2018),  dat(31, 12, 2017), dat(1, 1, 1900)};
    std::vector<datum> nach_text = daten;
    std::sort(daten.begin(), daten.end(), datum_kleiner);
    std::sort(nach_text.begin(), nach_text.end(),
              [](datum a, datum b) { return test_datum(a) < test_datum(b); });
    EXPECT_EQ(nach_text, daten);
}

TEST_F(DatumF, tage_genau_counts_every_month_as_30_days) {
    struct Row { const char *name; datum d1, d2; int tage; };
    const Row rows[] = {
        {"whole_year", dat(1, 1, 2018), dat(31, 12, 2018), 360},
        {"across_one_month_end", dat(15, 1, 2018), dat(14, 2, 2018), 31},
        {"whole_february_common_year", dat(1, 2, 2018), dat(28, 2, 2018), 30},
        {"whole_february_leap_year", dat(1, 2, 2016), dat(29, 2, 2016), 30},
        {"february_leap_year_short_of_end", dat(1, 2, 2016), dat(28, 2, 2016), 28},
        {"part_of_february", dat(2, 2, 2018), dat(28, 2, 2018), 27},
        {"whole_31_day_month", dat(1, 3, 2018), dat(31, 3, 2018), 30},
        {"inside_one_month", dat(10, 3, 2018), dat(20, 3, 2018), 11},
        {"second_half_of_31_day_month", dat(16, 1, 2018), dat(31, 1, 2018), 16},
        {"full_months_between", dat(15, 1, 2018), dat(31, 3, 2018), 77},
        {"four_whole_months", dat(1, 1, 2018), dat(30, 4, 2018), 120},
        {"month_end_to_next_first", dat(31, 1, 2018), dat(1, 2, 2018), 2},
        {"from_mid_february", dat(15, 2, 2018), dat(31, 3, 2018), 44},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tage_genau(row.d1, row.d2), row.tage);
    }
}

TEST_F(DatumF, tage_im_monat_splits_a_period_by_month) {
    struct Row { const char *name; datum d1, d2; int b, tage; };
    const datum von = dat(15, 1, 2018);
    const datum bis = dat(14, 3, 2018);
    const Row rows[] = {
        {"first_month", von, bis, 1, 17},
        {"month_inside", von, bis, 2, 30},
        {"last_month", von, bis, 3, 14},
        {"thirteen_means_last_month", von, bis, 13, 14},
        {"one_month_whole_february", dat(1, 2, 2018), dat(28, 2, 2018), 2, 30},
        {"one_month_part", dat(10, 3, 2018), dat(31, 3, 2018), 3, 22},
        {"same_month_other_year_counts_from_start", dat(15, 1, 2018), dat(20, 1, 2019), 1, 17},
        {"last_day_of_last_month", dat(15, 1, 2018), dat(30, 4, 2018), 4, 30},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tage_im_monat(row.d1, row.d2, static_cast<std::uint8_t>(row.b)), row.tage);
    }
}
