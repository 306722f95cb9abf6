#include "common/print_qt.h"
#include "output/r_puffer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace R_puffer;

namespace {

// Every test starts from an empty buffer whose rows hold a marker, so that a
// write shows.
class Puffer : public ::testing::Test {
protected:
    void SetUp() override { leeren(); }
    void TearDown() override { leeren(); }
    static void leeren() {
        dr_zeile = 0;
        for (auto &z : outpt.feld)
            z = output_zeile{QStringLiteral("unberührt"), 0, 99, 0, 0, 0};
    }
    static void fuelle(std::initializer_list<std::uint8_t> kinds) {
        for (std::uint8_t k : kinds)
            put(QStringLiteral("Zeile"), k);
    }
};

TEST_F(Puffer, first_7048_rows_are_stored_unchanged_and_row_7049_is_the_abort_line) {
    for (int i = 1; i <= 7049; ++i)
        put(QString::number(i), 4);
    EXPECT_EQ(dr_zeile, 7049);
    EXPECT_EQ(outpt.feld[1].daten, "1");
    EXPECT_EQ(outpt.feld[7048].daten, "7048");
    EXPECT_EQ(outpt.feld[7048].kennzeichen, 4);
    EXPECT_EQ(outpt.feld[7049].daten, "Abbruch des Ausdruckes/der Anzeige, da mehr als 7048 Zeilen Text!");
    EXPECT_EQ(outpt.feld[7049].kennzeichen, 0);
    EXPECT_EQ(zeilen_im_puffer(), 7049);
}

TEST_F(Puffer, calls_past_the_abort_line_count_but_store_nothing) {
    for (int i = 1; i <= 8000; ++i)
        put(QString::number(i), 4);
    EXPECT_EQ(dr_zeile, 8000);
    EXPECT_EQ(outpt.feld[7049].daten, abbruch_text);
    EXPECT_EQ(outpt.feld[7050].daten, "unberührt");
    EXPECT_EQ(zeilen_im_puffer(), 7049);
}

TEST_F(Puffer, put_keeps_the_row_fields_it_does_not_write) {
    outpt.feld[1].ursprung = 42;
    outpt.feld[1].merkkennz = 7;
    put(QStringLiteral("a"), 6);
    EXPECT_EQ(outpt.feld[1].ursprung, 42);
    EXPECT_EQ(outpt.feld[1].merkkennz, 7);
    EXPECT_EQ(outpt.feld[1].kennzeichen, 6);
}

// A count that a producer set out of range must not make put write outside
// the rows, nor wrap around at the integer maximum.
TEST_F(Puffer, put_never_writes_outside_the_rows_whatever_the_count_holds) {
    struct Fall {
        const char *name;
        std::int32_t vorher;
        std::int32_t nachher;
        int geschrieben;  // row written, 0 for none
    } faelle[] = {
        {"negative count", -5, -4, 0},
        {"count -1 reaches 0", -1, 0, 0},
        {"count 0 writes row 1", 0, 1, 1},
        {"count past the end", 9000, 9001, 0},
        {"count at the integer maximum stays", std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::max(), 0},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        leeren();
        dr_zeile = f.vorher;
        put(QStringLiteral("neu"), 0);
        EXPECT_EQ(dr_zeile, f.nachher);
        int geschrieben = 0;
        for (int i = Feld<int, 1, max_zeilen>::low; i <= max_zeilen; ++i)
            if (outpt.feld[i].daten != QStringLiteral("unberührt"))
                geschrieben = i;
        EXPECT_EQ(geschrieben, f.geschrieben);
    }
}

TEST_F(Puffer, readers_take_rows_up_to_the_count_but_never_past_7049) {
    for (auto [count, rows] : {std::pair{-3, 0}, {0, 0}, {12, 12}, {7049, 7049}, {100000, 7049}}) {
        SCOPED_TRACE(count);
        dr_zeile = count;
        EXPECT_EQ(zeilen_im_puffer(), rows);
    }
}

struct Abfrage {
    const char *name;
    std::vector<std::uint8_t> kinds;
    std::int32_t ab;
    bool kopfseite;
    bool diagrammseite;
};

TEST_F(Puffer, look_ahead_queries_find_the_page_kind) {
    const Abfrage faelle[] = {
        {"empty buffer", {}, 1, false, false},
        {"empty buffer, any row", {}, 50, false, false},
        {"letterhead row itself", {15, 0}, 1, true, false},
        {"letterhead after kinds 2 and 12", {2, 12, 2, 15}, 1, true, false},
        {"chart page stops the letterhead search", {11, 15}, 1, false, true},
        {"text stops both", {0, 15, 11}, 1, false, false},
        {"kind 4 stops both", {4, 11}, 1, false, false},
        {"page break stops both", {6, 15}, 1, false, false},
        {"chart page after kinds 12 and 2", {12, 2, 12, 11}, 1, false, true},
        {"letterhead stops the chart search", {12, 15, 11}, 1, true, false},
        {"search starts at the row given", {0, 2, 11}, 2, false, true},
        {"row 0 reads from row 1", {15}, 0, true, false},
        {"negative row reads from row 1", {11}, -7, false, true},
        {"row past the count", {15}, 2, false, false},
        {"only kinds that are skipped", {2, 12, 3, 99}, 1, false, false},
    };
    for (const Abfrage &f : faelle) {
        SCOPED_TRACE(f.name);
        leeren();
        for (std::uint8_t k : f.kinds)
            put(QStringLiteral("x"), k);
        EXPECT_EQ(kopfseite_ab(f.ab), f.kopfseite);
        EXPECT_EQ(diagrammseite_ab(f.ab), f.diagrammseite);
    }
}

TEST_F(Puffer, queries_read_no_row_past_the_count) {
    fuelle({2, 2});
    outpt.feld[3].kennzeichen = 15;  // left over from an earlier document
    outpt.feld[4].kennzeichen = 11;
    EXPECT_FALSE(kopfseite_ab(1));
    EXPECT_FALSE(diagrammseite_ab(1));
    // A count past the last row reads up to row 7049 only.
    leeren();
    dr_zeile = 9000;
    for (int i = 1; i <= 7049; ++i)
        outpt.feld[i].kennzeichen = 2;
    outpt.feld[7050].kennzeichen = 15;
    EXPECT_FALSE(kopfseite_ab(7000));
}

struct Diagrammfall {
    const char *name;
    const char *text;
    bool gueltig;
    std::int32_t nummer;
    std::int32_t teil;
    const char *zeilen;
};

TEST(Diagrammzeile, chart_rows_are_split_into_number_part_and_lines) {
    const Diagrammfall faelle[] = {
        {"chart page", "xx12:1#", true, 12, 1, ""},
        {"part 2", "xx12:2#", true, 12, 2, ""},
        {"chart in text with lines", "ab7:1#20", true, 7, 1, "20"},
        {"first two characters are free", "  8:1#", true, 8, 1, ""},
        {"colon among the free characters", ":x8:1#", false, 0, 0, ""},
        {"large chart number", "xx999:1#3", true, 999, 1, "3"},
        {"signed numbers", "xx-5:+1#", true, -5, 1, ""},
        {"second colon belongs to the part", "xx8:1:2#", false, 0, 0, ""},
        {"lines stop after 100 characters", nullptr, true, 8, 1, nullptr},
        {"no colon", "xx12-1#", false, 0, 0, ""},
        {"no hash", "xx12:1", false, 0, 0, ""},
        {"hash before colon", "xx#12:1", false, 0, 0, ""},
        {"empty chart number", "xx:1#", false, 0, 0, ""},
        {"colon inside the free characters", "x:12:1#", false, 0, 0, ""},
        {"empty part", "xx12:#", false, 0, 0, ""},
        {"letters in the number", "xx1a:1#", false, 0, 0, ""},
        {"hexadecimal number", "xx$C:1#", false, 0, 0, ""},
        {"blank in the number", "xx 12:1#", false, 0, 0, ""},
        {"number past the integer range", "xx99999999999:1#", false, 0, 0, ""},
        {"empty text", "", false, 0, 0, ""},
    };
    for (const Diagrammfall &f : faelle) {
        SCOPED_TRACE(f.name);
        QString text = f.text ? QString::fromUtf8(f.text) : QStringLiteral("xx8:1#") + QString(150, u'9');
        const auto z = lies_diagrammzeile(text);
        ASSERT_EQ(z.has_value(), f.gueltig);
        if (!z)
            continue;
        EXPECT_EQ(z->nummer, f.nummer);
        EXPECT_EQ(z->teil, f.teil);
        EXPECT_EQ(z->zeilen, f.zeilen ? QString::fromUtf8(f.zeilen) : QString(100, u'9'));
    }
}

TEST(Steuerzeichen, all_eleven_codes_vanish_from_the_visible_text) {
    QString s = QStringLiteral("a");
    for (char16_t c : {16, 17, 2, 1, 10, 11, 3, 5, 6, 30, 31})
        s += QChar(c) + QStringLiteral("b");
    EXPECT_EQ(ohne_steuerzeichen(s), "abbbbbbbbbbb");
    // Tab, CR and the other codes below 32 are text.
    const QString rest = QStringLiteral("x\ty\rz") + QChar(4) + QChar(7);
    EXPECT_EQ(ohne_steuerzeichen(rest), rest);
}

}  // namespace
