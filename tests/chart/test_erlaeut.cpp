#include "chart_fixture.h"

#include <vector>

using platform::BrushStyle;
using platform::TRect;

namespace {

// A text written at an offset from the first text position of the box.
struct Zeile {
    int dx, dy;
    QString text;
    friend bool operator==(const Zeile &, const Zeile &) = default;
    friend std::ostream &operator<<(std::ostream &o, const Zeile &z) {
        return o << "(" << z.dx << ", " << z.dy << ", \"" << z.text.toStdString() << "\")";
    }
};

}  // namespace

// Font size 10: "X" is 10 wide and 20 high, so the margins are 6 and 11 and
// a quarter line is 5.
class Erlaeuterung : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        d.erlaeut = true;
        d.allg_font_size = 10;
        d.hintergrund = 0xFFFFFF;
        d.achsen_und_raster_dicke = 1;
    }

    void messen() {
        z->bestimme_erl_rechteck(z->erl_zwischen, z->erl_text_breite, z->erl_text_hoehe, z->erl_x, z->erl_y,
                                 z->erl_rand_x, z->erl_rand_y, z->erl_maxlaenge_vor_tab, z->erl_breiteste_zahl,
                                 z->erl_breiteste_zahl_mit_rest_der_zeile);
    }
    void zeichnen() {
        z->zeichne_erlaeut(z->erl_x, z->erl_y, z->erl_rand_x, z->erl_rand_y, z->erl_text_breite, z->erl_text_hoehe,
                           z->erl_zwischen, z->erl_maxlaenge_vor_tab, z->erl_breiteste_zahl,
                           z->erl_breiteste_zahl_mit_rest_der_zeile);
    }
    std::vector<Zeile> zeilen() const {
        const int x0 = z->erl_x + z->erl_rand_x, y0 = z->erl_y + z->erl_rand_y;
        std::vector<Zeile> r;
        for (const auto &op : cv.alle(Art::Text))
            r.push_back({int(op.pts[0].x()) - x0, int(op.pts[0].y()) - y0, op.text});
        return r;
    }
};

TEST_F(Erlaeuterung, without_box_or_text_every_placement_value_is_zero) {
    for (bool erlaeut : {false, true}) {
        SCOPED_TRACE(erlaeut ? "empty text" : "box switched off");
        d.erlaeut = erlaeut;
        d.etext = erlaeut ? QString() : QStringLiteral("Text");
        z->erl_x = z->erl_y = z->erl_rand_x = z->erl_rand_y = z->erl_text_breite = z->erl_text_hoehe = 7;
        z->erl_zwischen = 7;
        messen();
        EXPECT_EQ(z->erl_x + z->erl_y + z->erl_rand_x + z->erl_rand_y + z->erl_text_breite + z->erl_text_hoehe +
                      z->erl_zwischen,
                  0);
    }
    cv.ops.clear();
    zeichnen();
    EXPECT_TRUE(cv.ops.empty()) << "an empty text draws nothing";
}

TEST_F(Erlaeuterung, default_text_gives_two_paragraphs_with_a_dotted_separator_in_a_centred_white_box) {
    d.etext = QStringLiteral("Hier wurde noch keine Erläuterung vergeben!#Das wird aber nachgeholt!");
    d.vorgabe_erl_text_breite = 600;
    d.raster_laenge = 0;
    messen();
    EXPECT_EQ(z->erl_rand_x, 6);
    EXPECT_EQ(z->erl_rand_y, 11);
    EXPECT_EQ(z->erl_zwischen, 5);
    EXPECT_EQ(z->erl_text_hoehe, 20 + 11 + 20);
    EXPECT_EQ(z->erl_x, 6);
    EXPECT_EQ(z->erl_y, 400 - 25 - 22);
    zeichnen();

    const auto rahmen = cv.alle(Art::Rectangle);
    ASSERT_EQ(rahmen.size(), 1u);
    EXPECT_EQ(rahmen[0].pts, (QVector<QPointF>{{6, 353}, {6 + 12 + 600, 353 + 22 + 51}}));
    EXPECT_EQ(rahmen[0].brush, (platform::Brush{0xFFFFFF, BrushStyle::Solid}));
    EXPECT_EQ(rahmen[0].pen.color, 0x000000);
    EXPECT_EQ(zeilen(), (std::vector<Zeile>{{0, 0, QStringLiteral("Hier wurde noch keine Erläuterung vergeben!")},
                                            {0, 31, QStringLiteral("Das wird aber nachgeholt!")}}));
    const auto punkte = cv.alle(Art::Pixel);
    ASSERT_FALSE(punkte.empty());
    for (const auto &p : punkte) {
        EXPECT_EQ(int(p.pts[0].y()), 364 + 20 + 5 + 1);
        EXPECT_EQ(int(p.pts[0].x()) % 3, 0);
        EXPECT_EQ(p.color, 0x000000);
    }
    EXPECT_EQ(int(punkte.front().pts[0].x()), 6);
    EXPECT_EQ(int(punkte.back().pts[0].x()), 6 + 600 + 12 - 1 - (6 + 600 + 12 - 1) % 3);
}

TEST_F(Erlaeuterung, dashed_separator_follows_the_grid_period_and_is_cut_at_the_box_edge) {
    d.etext = QStringLiteral("a#b");
    d.vorgabe_erl_text_breite = 110;
    d.raster_laenge = 21;
    d.raster_strich_laenge = 9;
    messen();
    zeichnen();
    const int rechts = z->erl_x + 110 + 12 - 1;  // 127
    std::vector<std::pair<int, int>> striche;
    for (const auto &op : cv.alle(Art::Line))
        striche.emplace_back(int(op.pts[0].x()), int(op.pts[1].x()));
    EXPECT_EQ(striche,
              (std::vector<std::pair<int, int>>{{21, 30}, {42, 51}, {63, 72}, {84, 93}, {105, 114}, {126, rechts}}))
        << "the dash from 126 would reach 135: it ends at the box edge";
}

struct Umbruchfall {
    const char *name;
    const char16_t *etext;
    int breite;
    std::vector<Zeile> erwartet;
};

class Umbruch : public Erlaeuterung, public ::testing::WithParamInterface<Umbruchfall> {};

TEST_P(Umbruch, lines_break_and_columns_align_as_marked) {
    d.etext = QString::fromUtf16(GetParam().etext);
    d.vorgabe_erl_text_breite = GetParam().breite;
    d.raster_laenge = 0;
    messen();
    zeichnen();
    EXPECT_EQ(zeilen(), GetParam().erwartet);
}

// Characters are 10 wide and lines 20 high.
INSTANTIATE_TEST_SUITE_P(
    Erlaeuterung, Umbruch,
    ::testing::Values(
        Umbruchfall{"hyphen_at_the_break_point", u"Donau$dampf$schiff", 120,
                    {{0, 0, QStringLiteral("Donaudampf-")}, {0, 20, QStringLiteral("schiff")}}},
        Umbruchfall{"no_hyphen_after_a_slash", u"Kranken/$versicherung", 120,
                    {{0, 0, QStringLiteral("Kranken/")}, {0, 20, QStringLiteral("versicherung")}}},
        Umbruchfall{"no_second_hyphen", u"Mecklenburg-$Vorpommern", 130,
                    {{0, 0, QStringLiteral("Mecklenburg-")}, {0, 20, QStringLiteral("Vorpommern")}}},
        Umbruchfall{"fixed_space_keeps_words_together", u"aa bb\u00B0cc", 60,
                    {{0, 0, QStringLiteral("aa")}, {0, 20, QStringLiteral("bb cc")}}},
        Umbruchfall{"fixed_space_at_the_break_shows_as_space", u"aaa bb\u00B0cc", 65,
                    {{0, 0, QStringLiteral("aaa")}, {0, 20, QStringLiteral("bb cc")}}},
        Umbruchfall{"leading_spaces_are_dropped", u"aa\r   bb", 100,
                    {{0, 0, QStringLiteral("aa")}, {0, 20, QStringLiteral("bb")}}},
        Umbruchfall{"digit_column_right_aligned", u"Rente\u00B21234 \u20AC\rZuschlag\u00B256 \u20AC", 300,
                    {{0, 0, QStringLiteral("Rente")},
                     {90, 0, QStringLiteral("1234 €")},
                     {0, 20, QStringLiteral("Zuschlag")},
                     {110, 20, QStringLiteral("56 €")}}},
        Umbruchfall{"rest_of_line_right_aligned", u"Summe\u00A912 Euro\rX\u00A93 Euro", 300,
                    {{0, 0, QStringLiteral("Summe")},
                     {60, 0, QStringLiteral("12 Euro")},
                     {0, 20, QStringLiteral("X")},
                     {70, 20, QStringLiteral("3 Euro")}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Erlaeuterung, column_widths_are_measured_from_the_marked_lines) {
    d.etext = QStringLiteral("Rente\u00B21234 \u20AC\rZuschlag\u00B256 \u20AC");
    d.vorgabe_erl_text_breite = 100;
    messen();
    EXPECT_EQ(z->erl_maxlaenge_vor_tab, 90) << "\"Zuschlag \"";
    EXPECT_EQ(z->erl_breiteste_zahl, 40) << "\"1234\"";
    EXPECT_EQ(z->erl_breiteste_zahl_mit_rest_der_zeile, 60) << "\"1234 €\"";
    EXPECT_EQ(z->erl_text_breite, 150) << "the widest line start and rest do not fit 100";
}

TEST_F(Erlaeuterung, a_word_wider_than_the_default_widens_the_box_by_five_letters) {
    d.etext = QStringLiteral("ein Donaudampfschiff");
    d.vorgabe_erl_text_breite = 100;
    messen();
    EXPECT_EQ(z->erl_text_breite, 160 + 50);
}

TEST_F(Erlaeuterung, a_text_too_high_widens_one_letter_at_a_time_until_it_fits) {
    z->nutzrect = TRect{0, 0, 1000, 100};  // room for 100 - 4 * 11 = 56: two lines
    d.etext = QStringLiteral("aa bb cc dd ee");
    d.vorgabe_erl_text_breite = 30;
    messen();
    EXPECT_EQ(z->erl_text_hoehe, 40);
    EXPECT_EQ(z->erl_text_breite, 80) << "\"aa bb cc\" and \"dd ee\"; at 70 it takes three lines";
}

TEST_F(Erlaeuterung, widening_stops_when_it_can_save_no_more_lines) {
    z->nutzrect = TRect{0, 0, 1000, 100};
    d.etext = QStringLiteral("a\rb\rc\rd\re");
    d.vorgabe_erl_text_breite = 30;
    messen();
    EXPECT_EQ(z->erl_text_breite, 30) << "every line is a line of its own already";
    EXPECT_EQ(z->erl_text_hoehe, 100);

    d.etext = QStringLiteral("aa bb\rc\rd\re");
    messen();
    EXPECT_EQ(z->erl_text_breite, 50) << "widened until \"aa bb\" is one line, then no further";
    EXPECT_EQ(z->erl_text_hoehe, 80);
}

TEST_F(Erlaeuterung, a_long_text_widens_to_the_first_step_that_fits_or_at_most_to_the_usable_width) {
    // About 1,200 characters in four paragraphs.
    QStringList absaetze;
    const QStringList woerter = {QStringLiteral("Rente"), QStringLiteral("Beitragszeiten"), QStringLiteral("und"),
                                 QStringLiteral("Versicherung"), QStringLiteral("der"), QStringLiteral("Jahre")};
    for (int a = 0; a < 4; ++a) {
        QString t;
        for (int w = 0; t.size() < 290; ++w)
            t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + woerter[(w + a) % woerter.size()];
        absaetze << t;
    }
    const QString text = absaetze.join(u'#');
    struct Row {
        const char *name;
        int breite, hoehe;
        bool passt;
    };
    const Row rows[] = {
        {"600_by_40_cannot_fit", 600, 40, false},
        {"600_by_150_cannot_fit", 600, 150, false},
        {"1000_by_500_fits", 1000, 500, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        z->nutzrect = TRect{0, 0, r.breite, r.hoehe};
        d.etext = text;
        d.vorgabe_erl_text_breite = 250;
        long long messungen = 0;
        cv.breite = [&messungen](const platform::Font &f, const QString &s) {
            ++messungen;
            return static_cast<int>(s.size()) * f.size;
        };
        messen();
        // A layout pass measures about once per character: a search step by
        // step would take one pass per X-width.
        EXPECT_LT(messungen, 20 * text.size()) << "layout passes";
        const int breite = z->erl_text_breite, hoehe = z->erl_text_hoehe;
        EXPECT_LE(z->erl_x + breite + 2 * z->erl_rand_x, r.breite - z->erl_rand_x) << "the box stays in the chart";
        EXPECT_EQ((breite - 250) % 10, 0) << "widened in X-widths";
        EXPECT_EQ(hoehe + 4 * 11 <= r.hoehe, r.passt);
        if (r.passt) {
            // One X-width less does not fit: started there, it widens to the same.
            d.vorgabe_erl_text_breite = breite - 10;
            messen();
            EXPECT_EQ(z->erl_text_breite, breite);
            EXPECT_EQ(z->erl_text_hoehe, hoehe);
        } else {
            EXPECT_GT(breite, 500) << "widened toward the usable width, as far as it saves lines";
        }
    }
}

TEST_F(Erlaeuterung, a_carried_rest_longer_than_255_characters_is_kept_whole) {
    cv.breite = [](const platform::Font &, const QString &s) { return static_cast<int>(s.size()); };
    d.etext = QStringLiteral("x ") + QString(299, u'y');
    d.vorgabe_erl_text_breite = 300;
    messen();
    EXPECT_EQ(z->erl_text_breite, 300);
    zeichnen();
    EXPECT_EQ(zeilen(), (std::vector<Zeile>{{0, 0, QStringLiteral("x")}, {0, 20, QString(299, u'y')}}));
}

TEST_F(Erlaeuterung, black_background_draws_the_box_outline_white) {
    d.hintergrund = 0;
    d.etext = QStringLiteral("a");
    d.vorgabe_erl_text_breite = 100;
    messen();
    zeichnen();
    const auto rahmen = cv.alle(Art::Rectangle);
    ASSERT_EQ(rahmen.size(), 1u);
    EXPECT_EQ(rahmen[0].pen.color, 0xFFFFFF);
    EXPECT_EQ(rahmen[0].brush.color, 0xFFFFFF);
    EXPECT_EQ(cv.alle(Art::Text).at(0).font.color, 0x000000);
}
