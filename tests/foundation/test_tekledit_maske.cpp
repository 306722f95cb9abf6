/*
 * Tests the mask-editing functions. Each one takes a Stand (text, caret, selection length) and
 * Regeln and returns a new Stand, so every case is a plain value comparison. Table tests pin down
 * the empty text, the characters each mask character takes, typing, insert and overwrite, Delete
 * and Backspace, pasting, the clearing rules and the wrong-key handler. Helpers build rules from a
 * mask alone, type a key string one character at a time, print a Stand for failures and check that
 * fixed characters stand at their mask positions. Two randomized tests use fixed seeds, so each
 * run replays the same edits.
 */
#include "foundation/tekledit_maske.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace TeklEdit;

namespace {

// Day and month take two digits and the year four, between fixed points; the empty text is "  .  .
// ".
const QString datum_maske = QStringLiteral("99.99.9999");
// Four integer digits and two decimals around a fixed comma; empty, it reads "    ,  ".
const QString betrag_maske = QStringLiteral("9999,99");

// Only the mask is set, and every other field keeps its Regeln default, so tests that need
// overwrite, clearing or a password switch it on themselves.
Regeln regeln(const QString &maske) {
    Regeln r;
    r.maske = maske;
    return r;
}

// Types each character as a user would, starting from the empty field.
Stand tippen(const Regeln &r, const QString &tasten, Stand s) {
    // Each key works on the Stand the previous one returned, so caret moves add up just as they do
    // while typing.
    for (QChar k : tasten)
        s = zeichen(s, r, k);
    return s;
}
Stand tippen(const Regeln &r, const QString &tasten) {
    // Starts from the mask's empty text with the caret at 0 and nothing selected.
    return tippen(r, tasten, Stand{leerer_text(r.maske), 0, 0});
}

std::string show(const Stand &s) {
    return "\"" + s.text.toStdString() + "\" caret " + std::to_string(s.sel_start) + " sel " +
           std::to_string(s.sel_length);
}

// Every fixed character of the mask stands at its place in the text.
bool haelt_festzeichen(const QString &text, const QString &maske) {
    // A text that ends before a fixed character of the mask counts as breaking it, so a date cut
    // to "12.03" fails.
    for (int i = 0; i < maske.size(); ++i)
        if (ist_festzeichen(maske[i]) && (i >= text.size() || text[i] != maske[i]))
            return false;
    return true;
}

}  // namespace

TEST(TeklEditMaske, empty_field_shows_its_fixed_characters) {
    struct Row {
        const char *name;
        QString maske;
        QString leer;
    };
    // Masks with fixed characters keep their full length in blanks, while the mask of 20 blanks
    // gives an empty text because its trailing blanks are trimmed.
    for (const Row &row : {Row{"date", datum_maske, "  .  .    "},
                           Row{"amount", betrag_maske, "    ,  "},
                           Row{"year", "9999", "    "},
                           Row{"free_text_trailing_blanks_removed", QString(20, ' '), ""},
                           Row{"other_characters_stay", "99-99/99", "  -  /  "}}) {
        // One loop body runs all rows, so the trace names the row in each failure.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(leerer_text(row.maske), row.leer);
    }
}

TEST(TeklEditMaske, what_each_mask_character_accepts) {
    struct Row {
        char maske;
        const char *erlaubt;
        const char *verboten;
    };
    for (const Row &row : {
             // Every row is checked with an empty forbidden list; 'X' accepts none of its samples,
             // and ' ' refuses tab and CR.
             Row{' ', "a Z0-.~", "\t\r"},
             Row{'G', "aZ0 .", "\x1f"},
             Row{'!', "aZ", "0 -"},
             Row{'8', "09-", "a ."},
             Row{'9', "0159", "a -."},
             Row{'A', "aZ", "0 -_"},
             Row{'D', "aZ09-_", " ./"},
             Row{'S', " -./0aZ", "_,"},
             Row{'T', "0aZ", " -."},
             Row{'U', "-./0aZ", " _"},
             Row{'X', "", "a0 "},
         }) {
        SCOPED_TRACE(std::string("mask ") + row.maske);
        for (const char *c = row.erlaubt; *c; ++c)
            EXPECT_TRUE(zulaessig(QChar(*c), QChar(row.maske), QString())) << *c;
        for (const char *c = row.verboten; *c; ++c)
            EXPECT_FALSE(zulaessig(QChar(*c), QChar(row.maske), QString())) << int(*c);
    }
    // Umlauts and ß count as letters for 'A' and 'D' but not for 'T'.
    for (QChar umlaut : QStringLiteral("ÄÖÜßäöü")) {
        EXPECT_TRUE(zulaessig(umlaut, u'A', QString()));
        EXPECT_TRUE(zulaessig(umlaut, u'D', QString()));
        EXPECT_FALSE(zulaessig(umlaut, u'T', QString()));
    }
    EXPECT_FALSE(zulaessig(QChar(164), u' ', QString())) << "currency sign is never free text";
    EXPECT_FALSE(zulaessig(u'0', u'9', QStringLiteral("0"))) << "forbidden keys win";
    EXPECT_FALSE(zulaessig(u'0', u' ', QStringLiteral("0")));
}

TEST(TeklEditMaske, typing_fills_the_mask) {
    struct Row {
        const char *name;
        QString maske;
        QString tasten;
        QString text;
        int caret;
    };
    for (const Row &row : {
             // Typed digits jump over the points, and the caret ends at 10, the mask length. A
             // separator typed early right-aligns what stands before it: "12," on the amount gives
             // "  12,  " with the caret at 5, just past the comma. In the refused-separator row,
             // "1," gives "   1,  " and "2" fills index 5. The second "," has no fixed character
             // after it and is dropped, and "3" ends the text as "   1,23".
             Row{"date_skips_the_points", datum_maske, "12032018", "12.03.2018", 10},
             Row{"date_point_typed_at_a_point", datum_maske, "12.03.2018", "12.03.2018", 10},
             Row{"separator_right_aligns_the_integer_part", betrag_maske, "12,", "  12,  ", 5},
             Row{"amount_with_decimals", betrag_maske, "12,5", "  12,5 ", 6},
             Row{"full_amount", betrag_maske, "123456", "1234,56", 7},
             Row{"point_right_aligns_as_well", betrag_maske, "7.", "   7,  ", 5},
             Row{"separator_after_the_last_fixed_character_is_refused", betrag_maske, "1,2,3",
                 "   1,23", 7},
             Row{"day_right_aligned_by_its_point", datum_maske, "1.", " 1.  .    ", 3},
             Row{"letters_refused_in_digits", datum_maske, "1a2", "12.  .    ", 2},
             Row{"beyond_the_mask_refused", "99", "123", "12", 2},
             Row{"upper_case_positions", "!!GG", "abäx", "ABÄX", 4},
             Row{"free_text", QString(5, ' '), "Abc d", "Abc d", 5},
         }) {
        SCOPED_TRACE(row.name);
        const Stand s = tippen(regeln(row.maske), row.tasten);
        // Every typing row ends with nothing selected, the caret standing as the selection start.
        EXPECT_EQ(s, (Stand{row.text, row.caret, 0})) << show(s);
    }
}

TEST(TeklEditMaske, caret_skips_the_fixed_characters_while_typing_a_date) {
    const Regeln r = regeln(datum_maske);
    Stand s{leerer_text(datum_maske), 0, 0};
    std::vector<int> carets;
    for (QChar k : QStringLiteral("12032018")) {
        s = zeichen(s, r, k);
        carets.push_back(s.sel_start);
    }
    // After the day's second digit the caret stays at 2, in front of the point, and the third
    // digit lands past the point, moving it to 4.
    EXPECT_EQ(carets, (std::vector<int>{1, 2, 4, 5, 7, 8, 9, 10}));
}

TEST(TeklEditMaske, insert_and_overwrite_keep_the_fixed_characters) {
    struct Row {
        const char *name;
        bool ueberschreiben;
        Stand vorher;
        QChar taste;
        Stand nachher;
    };
    for (const Row &row : {
             // In insert mode a segment keeps its width, so "5" at the start of "12" pushes out
             // the "2". The year is the last segment: "1" at 6 makes "12018", which is cut to the
             // mask as "1201". With a selection, the key is inserted after the selection is
             // deleted, even in overwrite mode. Deleting "2.0" from 1 leaves "1 .3 .2018", and "9"
             // then gives "19.3 .2018".
             Row{"insert_loses_the_segments_last_character", false, {"12.03.2018", 0, 0}, u'5',
                 {"51.03.2018", 1, 0}},
             Row{"insert_at_the_end_cut_to_the_mask", false, {"12.03.2018", 6, 0}, u'1',
                 {"12.03.1201", 7, 0}},
             Row{"overwrite_replaces", true, {"12.03.2018", 1, 0}, u'7', {"17.03.2018", 2, 0}},
             Row{"typing_over_a_selection_inserts_even_in_overwrite_mode", true,
                 {"12.03.2018", 0, 2}, u'7', {"7 .03.2018", 1, 0}},
             Row{"selection_across_a_point", false, {"12.03.2018", 1, 3}, u'9',
                 {"19.3 .2018", 2, 0}},
         }) {
        SCOPED_TRACE(row.name);
        Regeln r = regeln(datum_maske);
        // Each row gets fresh date rules with only its overwrite setting changed.
        r.ueberschreiben = row.ueberschreiben;
        const Stand s = zeichen(row.vorher, r, row.taste);
        EXPECT_EQ(s, row.nachher) << show(s);
    }
}

TEST(TeklEditMaske, delete_and_backspace_keep_the_fixed_characters) {
    using Taste = Stand (*)(const Stand &, const Regeln &);
    struct Row {
        const char *name;
        Taste taste;
        Stand vorher;
        Stand nachher;
    };
    const QString d = QStringLiteral("12.03.2018");
    for (const Row &row : {
             // Delete closes up only its own segment and pads that segment's end with a blank:
             // "12" with the caret at 0 becomes "2 ". Backspace at 3 only moves the caret over the
             // point to 2. Backspace on the selection (4, 1) removes the "3" and then the "0"
             // before it, leaving "12.  .2018" with the caret at 3.
             Row{"delete_moves_the_segment_left", taste_entf, {d, 0, 0}, {"2 .03.2018", 0, 0}},
             Row{"delete_in_the_last_segment", taste_entf, {d, 7, 0}, {"12.03.218 ", 7, 0}},
             Row{"delete_at_a_point_does_nothing", taste_entf, {d, 2, 0}, {d, 2, 0}},
             Row{"delete_at_the_end_does_nothing", taste_entf, {d, 10, 0}, {d, 10, 0}},
             Row{"delete_a_selection_across_a_point", taste_entf, {d, 1, 3},
                 {"1 .3 .2018", 1, 0}},
             Row{"delete_everything_selected", taste_entf, {d, 0, 10}, {"  .  .    ", 0, 0}},
             Row{"ctrl_delete_empties_the_field", taste_strg_entf, {d, 4, 0},
                 {"  .  .    ", 0, 0}},
             Row{"backspace_removes_the_character_before", taste_rueck, {d, 2, 0},
                 {"1 .03.2018", 1, 0}},
             Row{"backspace_behind_a_point_only_moves", taste_rueck, {d, 3, 0}, {d, 2, 0}},
             Row{"backspace_at_the_start_does_nothing", taste_rueck, {d, 0, 0}, {d, 0, 0}},
             Row{"backspace_removes_selection_and_the_character_before", taste_rueck, {d, 4, 1},
                 {"12.  .2018", 3, 0}},
             Row{"shift_delete_removes_the_selection", taste_umschalt_entf, {d, 6, 2},
                 {"12.03.18  ", 6, 0}},
             Row{"cut_removes_the_selection", ausschneiden, {d, 0, 5}, {"  .  .2018", 0, 0}},
         }) {
        SCOPED_TRACE(row.name);
        const Stand s = row.taste(row.vorher, regeln(datum_maske));
        EXPECT_EQ(s, row.nachher) << show(s);
    }
}

// Keeps a "." or "," the user typed at a free position from being taken for
// a fixed character: only the mask's stay in place.
TEST(TeklEditMaske, a_separator_at_a_free_position_is_text) {
    using Taste = std::function<Stand(const Stand &)>;
    struct Row {
        const char *name;
        QString maske;
        Stand vorher;
        Taste taste;
        Stand nachher;
    };
    const QString frei(20, QLatin1Char(' '));
    // These factories bind mask and key into a one-argument callable, so rows for typing and for
    // Delete share the Taste type.
    const auto tippen = [](const QString &maske, QChar k) {
        return [=](const Stand &s) { return zeichen(s, regeln(maske), k); };
    };
    const auto entf = [](const QString &maske) {
        return [=](const Stand &s) { return taste_entf(s, regeln(maske)); };
    };
    for (const Row &row : {
             // A mask of 20 blanks has no fixed characters, so a typed "," and the point in "Dr."
             // are plain text. In "99.SSSS" only the point at index 2 is fixed. Typing "x" at 3
             // shifts "a.b" right, and Delete at 3 pulls ".b " left and pads to the mask length,
             // giving "12..b  ".
             Row{"comma_typed_into_free_text", frei, {"Meier. Hans", 2, 0}, tippen(frei, u','),
                 {"Me,ier. Hans", 3, 0}},
             Row{"delete_before_a_typed_point", frei, {"Dr. Meier", 0, 0}, entf(frei), {"r. Meier", 0, 0}},
             Row{"insert_after_the_last_fixed_character", "99.SSSS", {"12.a.b", 3, 0},
                 tippen("99.SSSS", u'x'), {"12.xa.b", 4, 0}},
             Row{"delete_after_the_last_fixed_character", "99.SSSS", {"12.a.b ", 3, 0},
                 entf("99.SSSS"), {"12..b  ", 3, 0}},
         }) {
        SCOPED_TRACE(row.name);
        const Stand s = row.taste(row.vorher);
        EXPECT_EQ(s, row.nachher) << show(s);
    }
}

TEST(TeklEditMaske, short_text_is_padded_to_the_mask_unless_it_is_a_password) {
    struct Row {
        const char *name;
        QString maske;
        bool passwort;
        QString nachher;
    };
    for (const Row &row : {Row{"amount_padded", betrag_maske, false, "    ,  "},
                           Row{"password_not_padded", betrag_maske, true, "    ,"},
                           Row{"without_fixed_characters_shorter", "9999", false, ""}}) {
        SCOPED_TRACE(row.name);
        Regeln r = regeln(row.maske);
        r.passwort = row.passwort;
        // The text is chosen to fit each mask: "1234" for "9999", "1234,56" for the amount.
        const QString text = row.maske == "9999" ? QStringLiteral("1234") : QStringLiteral("1234,56");
        // Ctrl+Delete empties the field. With a fixed character the blanks run to the mask length,
        // but for a password they stop at the last fixed character, "    ,"; without fixed
        // characters nothing is left.
        EXPECT_EQ(taste_strg_entf({text, 2, 0}, r).text, row.nachher);
    }
    // Without fixed characters a deleted character simply goes.
    EXPECT_EQ(taste_entf({"1234", 1, 0}, regeln("9999")).text, "134");
}

TEST(TeklEditMaske, refused_single_characters_reach_the_handler) {
    struct Row {
        const char *name;
        Regeln r;
        QString eingabe;  // one typed character or a pasted text
        QString gemeldet;
    };
    // With "0" forbidden, a digit position refuses it too.
    Regeln ohne_null = regeln(datum_maske);
    ohne_null.verbotene_zeichen = QStringLiteral("0");
    for (const Row &row : {
             Row{"letter_in_a_digit_position", regeln(datum_maske), "x", "x"},
             Row{"forbidden_zero", ohne_null, "0", "0"},
             Row{"pasted_text_reports_nothing", regeln(datum_maske), "ab", ""},
             Row{"accepted_character_reports_nothing", regeln(datum_maske), "1", ""},
         }) {
        SCOPED_TRACE(row.name);
        QString gemeldet;
        // Collects each key the handler receives and leaves the text argument alone.
        const WrongKey wrong = [&](QChar &key, QString &) { gemeldet += key; };
        // Input of more than one character counts as pasted, and the "ab" row expects no handler
        // call for it.
        const Stand s = einsetzen({leerer_text(datum_maske), 0, 0}, row.r, row.eingabe, wrong);
        EXPECT_EQ(gemeldet, row.gemeldet);
        if (!row.gemeldet.isEmpty()) {
            // A refused single character leaves the empty date text as it was.
            EXPECT_EQ(s.text, leerer_text(datum_maske));
        }
        // Without a handler a refused character is simply dropped.
        EXPECT_NO_THROW(einsetzen({leerer_text(datum_maske), 0, 0}, row.r, row.eingabe));
    }
}

TEST(TeklEditMaske, handler_that_changes_the_text_restarts_at_the_first_position) {
    // On "+" the handler replaces the content with another year, changing the text the insertion
    // works on.
    const WrongKey plus = [](QChar &key, QString &inhalt) {
        if (key == u'+')
            inhalt = QStringLiteral("2019");
    };
    Regeln r = regeln("9999");
    r.ueberschreiben = true;
    QString text = QStringLiteral("2018");
    // Einfuegen edits the text in place and returns the new position. "+" is refused by the digit
    // mask at 4, and the handler changes the text, so insertion restarts at the first position and
    // the answer is 0.
    EXPECT_EQ(Einfuegen(text, r, 4, QStringLiteral("+"), plus), 0);
    EXPECT_EQ(text, "2019");
}

TEST(TeklEditMaske, pasted_text_goes_through_the_mask) {
    struct Row {
        const char *name;
        QString maske;
        Stand vorher;
        QString eingefuegt;
        Stand nachher;
    };
    for (const Row &row : {
             // Pasting "12032018" stops at the first point: "12" fills the day and the rest is
             // dropped, whereas typed digits jump the point. Pasted points match the mask's, so
             // "12.03.2018" fills the whole date. "12,50" right-aligns "12" at the comma, and "11"
             // pasted over the selected "03" gives "12.11.2018" with the caret at 5.
             Row{"date_with_points", datum_maske, {"  .  .    ", 0, 0}, "12.03.2018",
                 {"12.03.2018", 10, 0}},
             Row{"date_without_points_stops_at_the_first_point", datum_maske,
                 {"  .  .    ", 0, 0}, "12032018", {"12.  .    ", 2, 0}},
             Row{"letters_dropped", datum_maske, {"  .  .    ", 0, 0}, "1x2", {"12.  .    ", 2, 0}},
             Row{"replaces_the_selection", datum_maske, {"12.03.2018", 3, 2}, "11",
                 {"12.11.2018", 5, 0}},
             Row{"line_breaks_dropped", QString(8, ' '), {"", 0, 0}, "ab\r\ncd", {"abcd", 4, 0}},
             Row{"amount_right_aligned", betrag_maske, {"    ,  ", 0, 0}, "12,50",
                 {"  12,50", 7, 0}},
             Row{"nothing_fits", betrag_maske, {"    ,  ", 0, 0}, "abc", {"    ,  ", 0, 0}},
         }) {
        SCOPED_TRACE(row.name);
        const Stand s = einsetzen(row.vorher, regeln(row.maske), row.eingefuegt);
        EXPECT_EQ(s, row.nachher) << show(s);
    }
}

TEST(TeklEditMaske, clearing_rules_for_a_fresh_entry) {
    // A year field: typing its first digit replaces the old year.
    Regeln jahr = regeln("9999");
    jahr.ueberschreiben = true;
    jahr.spezial_loeschung = 1;
    // With spezial_loeschung 1, an accepted key at the first position clears from there first. So
    // "1" on "2018" leaves "1   ", and "9" overwrites the next place, giving "19  ".
    EXPECT_EQ(tippen(jahr, "19", {"2018", 0, 0}), (Stand{"19  ", 2, 0}));
    EXPECT_EQ(tippen(jahr, "9", {"2018", 3, 0}), (Stand{"2019", 4, 0})) << "only at its position";
    EXPECT_EQ(tippen(jahr, "x", {"2018", 0, 0}).text, "2018") << "a refused key clears nothing";

    // Special clearing at the month of a date: also when the caret stands
    // before the point in front of it.
    Regeln monat = regeln(datum_maske);
    monat.spezial_loeschung = 4;
    // Position 4 is the month's first digit, and a caret at 2, just before the point in front of
    // it, counts as well. Everything from the month on is cleared, and "1" lands past the point at
    // 3.
    EXPECT_EQ(tippen(monat, "1", {"12.03.2018", 2, 0}), (Stand{"12.1 .    ", 4, 0}));
    EXPECT_EQ(tippen(monat, "1", {"12.03.2018", 3, 0}), (Stand{"12.1 .    ", 4, 0}));

    Regeln vorne = regeln(datum_maske);
    vorne.loesch_wenn_vorne = true;
    // With loesch_wenn_vorne, an accepted key at caret 0 first empties the whole field, so "3"
    // starts a new date.
    EXPECT_EQ(tippen(vorne, "3", {"12.03.2018", 0, 0}), (Stand{"3 .  .    ", 1, 0}));
    // Away from the start the key is just inserted: "3" at 1 in "12" gives "132", which is cut to
    // the day's width, "13".
    EXPECT_EQ(tippen(vorne, "3", {"12.03.2018", 1, 0}).text, "13.03.2018");
}

// A text the program set need not fit the mask; an edit on it must stay
// inside the text and leave a caret inside the result. (Built in Debug, the
// string accesses are bounds-checked as well.)
TEST(TeklEditMaske, edits_on_a_text_that_does_not_fit_stay_inside_it) {
    // These include an empty mask, one without fixed characters and "9.9,9", set against texts
    // that are longer, shorter or have separators in other places.
    const QStringList masken = {datum_maske, betrag_maske, "9999", "!!!", QString(6, ' '), "",
                                "9.9,9"};
    const QStringList texte = {"", "1", "1234567890123", "..,,..", "12.3", ",", " .  .  . ",
                               "2018", "ab,cd.ef", "12.03.2018"};
    const QString tasten = QStringLiteral("1.,a-");
    std::mt19937 zufall(5);
    int faelle = 0;
    for (const QString &maske : masken) {
        for (const QString &text : texte) {
            for (int start = 0; start <= text.size(); ++start) {
                // The selection length lies in 0 .. text.size() - start, so a selection never
                // reaches past the text.
                const int laenge = int(zufall() % (text.size() - start + 1));
                const Stand s{text, start, laenge};
                SCOPED_TRACE(maske.toStdString() + " | " + show(s));
                Regeln r = regeln(maske);
                r.ueberschreiben = zufall() % 2;
                r.spezial_loeschung = int(zufall() % 4);
                // Appending 'x' changes the text on every refusal, so the restart after a handler
                // change is covered as well.
                const WrongKey wrong = [](QChar &, QString &inhalt) { inhalt += u'x'; };
                std::vector<Stand> ergebnisse = {
                    taste_entf(s, r), taste_strg_entf(s, r), taste_umschalt_entf(s, r),
                    taste_rueck(s, r), ausschneiden(s, r),
                    einsetzen(s, r, QStringLiteral("9.8,7x")), einsetzen(s, r, "x", wrong)};
                for (QChar k : tasten)
                    ergebnisse.push_back(zeichen(s, r, k, wrong));
                for (const Stand &e : ergebnisse) {
                    ++faelle;
                    EXPECT_GE(e.sel_start, 0);
                    EXPECT_LE(e.sel_start, e.text.size());
                    // An edit may leave the text at most one character longer than the longer of
                    // the starting text and the mask.
                    EXPECT_LE(e.text.size(), std::max(text.size(), maske.size()) + 1);
                }
            }
        }
    }
    // The 10 texts give 66 starts per mask, 462 in all, each with 12 results, 5544 cases; the
    // check confirms the loops ran.
    EXPECT_GT(faelle, 1000);
}

// On a text that fits its mask, no edit moves a fixed character.
TEST(TeklEditMaske, every_edit_keeps_the_fixed_characters_in_place) {
    std::mt19937 zufall(11);
    const QString tasten = QStringLiteral("0123456789.,x-");
    for (const QString &maske : {datum_maske, betrag_maske, QStringLiteral("99,9.99")}) {
        Regeln r = regeln(maske);
        // The state carries from step to step, so each edit works on whatever the earlier ones
        // left.
        Stand s{leerer_text(maske), 0, 0};
        for (int schritt = 0; schritt < 2000; ++schritt) {
            const int n = int(s.text.size());
            const int start = int(zufall() % (n + 1));
            // About a third of the steps draw a selection length, which may still come out 0.
            const int laenge = zufall() % 3 == 0 ? int(zufall() % (n - start + 1)) : 0;
            const Stand vorher{s.text, start, laenge};
            r.ueberschreiben = zufall() % 5 == 0;
            // Cases 0 to 4 are the deleting keys, cut and paste, and the remaining two type a
            // random key.
            switch (zufall() % 7) {
            case 0: s = taste_entf(vorher, r); break;
            case 1: s = taste_rueck(vorher, r); break;
            case 2: s = ausschneiden(vorher, r); break;
            case 3: s = einsetzen(vorher, r, QStringLiteral("4,5")); break;
            case 4: s = taste_umschalt_entf(vorher, r); break;
            default: s = zeichen(vorher, r, tasten[int(zufall() % tasten.size())]); break;
            }
            // ASSERT stops at the first bad step and prints its state before and after, so later
            // steps cannot bury it.
            ASSERT_TRUE(haelt_festzeichen(s.text, maske))
                << maske.toStdString() << " step " << schritt << ": " << show(vorher) << " -> "
                << show(s);
            // No edit may make the text longer than its mask.
            ASSERT_LE(s.text.size(), maske.size());
        }
    }
}
