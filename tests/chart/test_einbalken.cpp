#include "chart_fixture.h"
#include "foundation/string_f.h"
#include "snapshot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using platform::RecordingCanvas;

namespace {

// A single-column chart on the recording canvas: characters 10 wide, 20
// high at every size used here, no title and no explanation box.
class EinbalkenTest : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        d.verteilung = true;
        d.hintergrund = 0xFFFFFF;
        d.farbig = true;
        d.allg_font_size = d.achsen_beschr_size = d.legende_font_size = d.x_titel_font_size = 10;
        d.achsen_und_raster_dicke = 1;
        d.erlaeut = false;
        d.titel_darstellen = false;
        d.linke_y_achse = false;
        d.suff = QStringLiteral(" €");
    }

    void segmente(std::initializer_list<std::pair<const char *, long double>> l) {
        int i = 0;
        for (const auto &[text, wert] : l) {
            ++i;
            d.werte[i].x_wert = QString::fromUtf8(text);
            d.werte[i].y_wert[1] = wert;
            d.werte[i].farbnr = static_cast<std::uint8_t>(i);
        }
        d.anz_werte = i;
    }

    void zeichnen() {
        zeichne::nach_init();
        cv.ops.clear();
        z->einbalken_diagramm();
    }

    const RecordingCanvas::Op *text(const QString &s) const {
        for (const auto &o : cv.ops)
            if (o.art == Art::Text && o.text == s)
                return &o;
        return nullptr;
    }

    // The leader line that ends at the label of a segment: its start (the
    // segment middle) and end (the label row).
    std::vector<std::pair<QPointF, QPointF>> fuehrungslinien(int x_von) const {
        std::vector<std::pair<QPointF, QPointF>> r;
        for (const auto &o : cv.alle(Art::Line))
            if (o.pts[0].x() == x_von && o.pts[1].x() > x_von)
                r.emplace_back(o.pts[0], o.pts[1]);
        return r;
    }

    std::vector<RecordingCanvas::Op> segment_polygone() const {
        std::vector<RecordingCanvas::Op> r;
        for (const auto &o : cv.alle(Art::Polygon))
            if (o.pts.size() == 4 && o.pts[0].x() == z->start_x)
                r.push_back(o);
        return r;
    }

    static QString euro(long double v) { return String_f::mk_beschrift(v, 2, QStringLiteral(" €")); }
};

}  // namespace

TEST_F(EinbalkenTest, bracket_is_a_curl_an_angle_or_a_tick_by_its_length) {
    struct Row {
        const char *name;
        bool text;
        int yo, yu;
        QVector<QPointF> punkte;  // polyline, or the two ends of the tick
    };
    // xpos 100, caption "ab" 20 wide, distance 5, width 30: b = 10 and the
    // tip at 125, with or without the caption written.
    const Row rows[] = {
        {"curl", false, 200, 300,
         {{154, 200}, {145, 200}, {138, 203}, {135, 210}, {135, 240}, {131, 247}, {125, 250},
          {131, 253}, {135, 260}, {135, 290}, {138, 297}, {145, 300}, {155, 300}}},
        {"curl_at_exactly_4b", false, 200, 240,
         {{154, 200}, {145, 200}, {138, 203}, {135, 210}, {135, 210}, {131, 217}, {125, 220},
          {131, 223}, {135, 230}, {135, 230}, {138, 237}, {145, 240}, {155, 240}}},
        {"angle_with_caption", true, 200, 230, {{154, 230}, {125, 215}, {155, 200}}},
        {"tick_without_caption", false, 200, 230, {{154, 215}, {125, 215}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        cv.ops.clear();
        cv.font.size = 10;
        z->klammer(r.text, 100, 5, 30, r.yo, r.yu, QStringLiteral("ab"));
        const auto linien = cv.alle(r.punkte.size() == 2 ? Art::Line : Art::Polyline);
        ASSERT_EQ(linien.size(), 1u);
        EXPECT_EQ(linien[0].pts, r.punkte);
        const auto texte = cv.alle(Art::Text);
        if (r.text) {
            ASSERT_EQ(texte.size(), 1u);
            EXPECT_EQ(texte[0].pts[0], QPointF(100, 215 - 10)) << "caption centred on the tip";
        } else {
            EXPECT_TRUE(texte.empty());
        }
    }
}

TEST_F(EinbalkenTest, font_shrinking_is_written_back_and_stops_at_3_or_before_a_size_under_1) {
    struct Row {
        const char *name;
        bool erlaubt;
        int achsen, andere;
        int achsen_danach, andere_danach;
    };
    const Row rows[] = {
        {"not_allowed_keeps_sizes", false, 10, 10, 10, 10},
        {"allowed_stops_at_3", true, 10, 10, 3, 3},
        // Sizes 0 would mean the default size: the shrinking stops at 1.
        {"small_sizes_stop_at_1", true, 10, 2, 9, 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        segmente({{"Ein sehr langer Text fuer das erste Segment", 60}, {"Noch ein langer Text", 40}});
        d.schriften_schrumpfen_erlaubt = r.erlaubt;
        d.achsen_beschr_size = r.achsen;
        d.allg_font_size = d.legende_font_size = d.x_titel_font_size = r.andere;
        z->nutzrect = {0, 0, 60, 800};
        zeichnen();
        EXPECT_EQ(d.achsen_beschr_size, r.achsen_danach);
        EXPECT_EQ(d.allg_font_size, r.andere_danach);
        EXPECT_EQ(d.legende_font_size, r.andere_danach);
        EXPECT_EQ(d.x_titel_font_size, r.andere_danach);
    }
}

TEST_F(EinbalkenTest, a_layout_that_fits_keeps_its_fonts) {
    segmente({{"A", 60}, {"B", 40}});
    d.schriften_schrumpfen_erlaubt = true;
    zeichnen();
    EXPECT_EQ(d.achsen_beschr_size, 10);
    EXPECT_EQ(d.allg_font_size, 10);
}

TEST_F(EinbalkenTest, thin_segment_labels_spread_upward_with_leader_lines) {
    d.prozent_verteilung = true;
    segmente({{"A", 50}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 47}});
    zeichnen();
    const int x_rechts = z->start_x + (1000 / 7);
    const auto linien = fuehrungslinien(x_rechts);
    ASSERT_EQ(linien.size(), 5u);
    for (size_t i = 1; i < linien.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(linien[i - 1].second.y() - linien[i].second.y(), 20) << "labels a text height apart";
    }
    EXPECT_EQ(linien[0].second.y(), linien[0].first.y()) << "the first label stays at its segment";
    EXPECT_LT(linien[2].second.y(), linien[2].first.y()) << "a crowded label moves up";
    for (const char *t : {"A", "B", "C", "D", "E"}) {
        const auto *op = text(QString::fromLatin1(t));
        ASSERT_TRUE(op) << t;
    }
    // The share and the text follow each other on the label row.
    const QString anteil = String_f::mk_beschrift(50, 1, QStringLiteral("% "));
    const auto *a = text(anteil);
    ASSERT_TRUE(a);
    EXPECT_EQ(text(QStringLiteral("A"))->pts[0], a->pts[0] + QPointF(10 * anteil.size(), 0));
    EXPECT_EQ(a->pts[0].y(), linien[0].second.y() - 10);
}

TEST_F(EinbalkenTest, labels_pushed_over_the_top_come_down_below_the_top_edge) {
    d.prozent_verteilung = true;
    segmente({{"A", 90}, {"B", 2}, {"C", 2}, {"D", 2}, {"E", 2}, {"F", 2}});
    zeichnen();
    const int x_rechts = z->start_x + (1000 / 7);
    const auto linien = fuehrungslinien(x_rechts);
    ASSERT_EQ(linien.size(), 6u);
    const auto segmente_ = segment_polygone();
    ASSERT_EQ(segmente_.size(), 6u);
    double oben = 1e9;
    for (const auto &p : segmente_.back().pts)
        oben = std::min(oben, p.y());
    EXPECT_EQ(linien.back().second.y(), oben + 20) << "top label one text height under the top";
    for (size_t i = 1; i < linien.size(); ++i)
        EXPECT_GE(linien[i - 1].second.y() - linien[i].second.y(), 20) << i;
    EXPECT_EQ(linien[0].second.y(), linien[0].first.y()) << "the big segment's label did not have to move";
}

TEST_F(EinbalkenTest, right_label_band_holds_the_widest_text_with_its_share) {
    struct Row {
        const char *name;
        bool prozent;
        int breite;
    };
    // "Lang" is 40 wide, "60,0% " 60.
    const Row rows[] = {{"percentage_adds_the_share", true, 40 + 60}, {"otherwise_the_text_alone", false, 40}};
    segmente({{"A", 40}, {"Lang", 60}});
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        d.prozent_verteilung = r.prozent;
        zeichne::nach_init();
        int tick = 0, breite = 0, abstand = 0;
        z->bestimme_beschr_rechts(tick, breite, abstand);
        EXPECT_EQ(breite, r.breite);
    }
}

TEST_F(EinbalkenTest, a_hatched_segment_is_outlined_and_hatched_not_shaded) {
    zeichne::init();
    d.farbig = false;
    d.schraffur = 4;
    segmente({{"A", 60}, {"B", 40}});
    d.werte[2].farbnr = 3;  // "/" hatching in black and white
    zeichnen();
    EXPECT_EQ(cv.alle(Art::Stretch).size(), 1u) << "only segment A is shaded";
    bool umriss = false;
    for (const auto &o : cv.alle(Art::Polygon))
        umriss = umriss || (o.pts[0].x() == z->start_x + 1 && o.brush.style == platform::BrushStyle::Clear);
    EXPECT_TRUE(umriss) << "the inner outline of the hatched segment";
    int schraeg = 0;
    for (const auto &o : cv.alle(Art::Line))
        schraeg += o.pts[0].x() != o.pts[1].x() && o.pts[0].y() != o.pts[1].y() &&
                   std::abs(std::abs(o.pts[1].x() - o.pts[0].x()) - std::abs(o.pts[1].y() - o.pts[0].y())) < 1e-9;
    EXPECT_GT(schraeg, 3) << "45-degree hatch lines";
}

TEST_F(EinbalkenTest, segment_colour_outside_the_styles_takes_the_first) {
    segmente({{"A", 60}, {"B", 40}});
    d.werte[1].farbnr = 0;
    d.werte[2].farbnr = 200;
    zeichnen();
    const auto s = segment_polygone();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].brush.color, z->farben[1]);
    EXPECT_EQ(s[1].brush.color, z->farben[1]);
}

TEST_F(EinbalkenTest, one_bracket_spans_the_column_with_the_total_or_the_pension_of_chart_998) {
    struct Row {
        const char *name;
        int diagr_typ;
        QString caption;
    };
    const Row rows[] = {
        {"sum_of_rows", 0, euro(700)},
        {"chart_998_pension", 998, euro(650)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        segmente({{"A", 400}, {"B", 300}});
        d.renten_betrag = 650;
        zeichne::diagr_typ = r.diagr_typ;
        zeichnen();
        const auto *c = text(r.caption);
        ASSERT_TRUE(c);
        const auto klammern = cv.alle(Art::Polyline);
        ASSERT_EQ(klammern.size(), 1u);
        EXPECT_EQ(klammern[0].pts.back().y(), z->start_y) << "down to the column bottom";
    }
}

TEST_F(EinbalkenTest, negative_part_gets_two_brackets_and_the_accounting_sum) {
    segmente({{"Rente", 800}, {"Zuschlag", 100}, {"Abzug", -300}});
    d.renten_betrag = 600;
    zeichnen();
    ASSERT_LT(z->min_y_achse, 0);
    const auto *positiv = text(euro(600 + 300));
    const auto *negativ = text(euro(-300));
    const auto *gesamt = text(euro(600));
    ASSERT_TRUE(positiv);
    ASSERT_TRUE(negativ);
    ASSERT_TRUE(gesamt);
    // Captions end where the bracket band starts.
    const double k = positiv->pts[0].x() + 10 * positiv->text.size();
    EXPECT_EQ(negativ->pts[0].x() + 10 * negativ->text.size(), k);
    EXPECT_EQ(gesamt->pts[0].x() + 10 * gesamt->text.size(), k);
    EXPECT_GT(gesamt->pts[0].y(), negativ->pts[0].y()) << "the total stands under the negative part";

    // A rule over the total and a double rule under it, all ending at k.
    std::vector<double> regeln;
    for (const auto &o : cv.alle(Art::Line))
        if (o.pts[1].x() == k && o.pts[0].y() == o.pts[1].y() && o.pts[0].x() < k)
            regeln.push_back(o.pts[0].y());
    ASSERT_EQ(regeln.size(), 3u);
    EXPECT_LT(regeln[0], gesamt->pts[0].y());
    EXPECT_EQ(regeln[1], gesamt->pts[0].y() + 30) << "three halves of a text height below the total";
    EXPECT_EQ(regeln[2], regeln[1] + 4) << "a fifth of a text height";
    EXPECT_EQ(cv.alle(Art::Polyline).size(), 2u);
}

TEST_F(EinbalkenTest, a_small_negative_part_leaves_room_for_the_sum_display_except_in_chart_998) {
    struct Row {
        const char *name;
        int diagr_typ;
        bool raum;
    };
    const Row rows[] = {{"sum_display", 0, true}, {"chart_998", 998, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        segmente({{"A", 1000}, {"B", -10}});
        zeichne::diagr_typ = r.diagr_typ;
        zeichnen();
        const int unter_null = z->nutzrect.Bottom - z->ursprung_y;
        if (r.raum)
            EXPECT_GE(unter_null, 4 * 20);
        else
            EXPECT_LT(unter_null, 4 * 20);
    }
}

TEST_F(EinbalkenTest, percentage_groups_bracket_their_rows_with_bold_captions_pushed_apart) {
    d.prozent_verteilung = true;
    segmente({{"A", 40}, {"B", 30}, {"C", 2}, {"D", 2}, {"E", 26}});
    d.anz_gruppen = 3;
    d.gruppe[1] = {1, 2, 0, 0, QStringLiteral("Erste")};
    d.gruppe[2] = {3, 3, 0, 0, QStringLiteral("Zweite")};
    // A range given directly.
    d.gruppe[3] = {-1, 0, 72, 74, QStringLiteral("Dritte")};
    zeichnen();

    const auto klammern = cv.alle(Art::Polyline);
    const auto striche = cv.alle(Art::Line);
    const auto *erste = text(QStringLiteral("Erste"));
    const auto *zweite = text(QStringLiteral("Zweite"));
    const auto *dritte = text(QStringLiteral("Dritte"));
    ASSERT_TRUE(erste && zweite && dritte);
    EXPECT_TRUE(erste->font.bold() && zweite->font.bold() && dritte->font.bold());
    // Right-aligned at one edge.
    EXPECT_EQ(erste->pts[0].x() + 50, zweite->pts[0].x() + 60);
    EXPECT_EQ(zweite->pts[0].x() + 60, dritte->pts[0].x() + 60);
    EXPECT_GE(erste->pts[0].y() - zweite->pts[0].y(), 20);
    EXPECT_GE(zweite->pts[0].y() - dritte->pts[0].y(), 20);

    // The first group spans 0 .. 70 %, drawn as a curl.
    ASSERT_GE(klammern.size(), 1u);
    EXPECT_EQ(klammern[0].pts.back().y(), z->ursprung_y - 1);
    // Groups two and three are 2 % high: a tick each. The third caption is
    // pushed up above the second and gets the only leader line: from beside
    // the bracket tip (the caption edge k plus the distance 5 and 1) up to
    // its row, ending 2 * (width(" ") div 3) = 6 left of the caption's end k.
    const int k = erste->pts[0].x() + 50;
    std::vector<std::pair<QPointF, QPointF>> leitlinien;
    for (const auto &o : striche)
        if (o.pts[0].x() == k + 6)
            leitlinien.emplace_back(o.pts[0], o.pts[1]);
    ASSERT_EQ(leitlinien.size(), 1u);
    const double yv = dritte->pts[0].y() + 10, ykm = leitlinien[0].first.y();
    EXPECT_EQ(leitlinien[0].second, QPointF(k - 6, yv));
    EXPECT_GT(ykm, yv) << "from the bracket middle up to the caption";
    // The third group's range is yvon 72 ... ybis 74 %: its middle lies one
    // 2 % step above the second group's (rows 70 ... 72 %, caption unmoved).
    const double ykm2 = zweite->pts[0].y() + 10;
    EXPECT_NEAR(ykm2 - ykm, (z->ursprung_y - ykm2) * 2 / 71, 2);
    EXPECT_EQ(d.werte[1].y_wert[1], 40) << "the record is not changed";
}

TEST_F(EinbalkenTest, group_rows_past_the_chart_count_nothing) {
    d.prozent_verteilung = true;
    segmente({{"A", 40}, {"B", 30}, {"C", 20}, {"D", 10}});
    d.anz_gruppen = 1;
    d.gruppe[1] = {3, 4, 0, 0, QStringLiteral("Rest")};
    zeichnen();
    const auto bis_4 = cv.alle(Art::Polyline);
    d.gruppe[1].bis = 600;
    d.werte[5].y_wert[1] = 1000;  // stale data after the last row
    zeichnen();
    const auto bis_600 = cv.alle(Art::Polyline);
    ASSERT_EQ(bis_4.size(), 1u);
    ASSERT_EQ(bis_600.size(), 1u);
    EXPECT_EQ(bis_4[0].pts, bis_600[0].pts);
}

TEST_F(EinbalkenTest, comment_line_is_centred_at_the_bottom) {
    segmente({{"A", 60}, {"B", 40}});
    d.kommentar = QStringLiteral("Stand 2018");
    zeichnen();
    const auto *k = text(d.kommentar);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->pts[0], QPointF(500 - 50, 800 - 10 - 20));
    EXPECT_LE(z->start_y, 800 - 40) << "the column ends above the comment band";
}

TEST_F(EinbalkenTest, snapshot_with_axis_title_explanation_and_brackets) {
    zeichne::init();  // the gradient pictures, as the program has them
    d.titel_darstellen = true;
    d.titel1 = QStringLiteral("Zusammensetzung");
    d.erlaeut = true;
    d.etext = QStringLiteral("Die Rente setzt sich zusammen.#Abzüge stehen unten.");
    d.vorgabe_erl_text_breite = 150;
    d.einbalk_mit_y_achse = true;
    d.linke_y_achse = true;
    d.raster_laenge = 0;
    segmente({{"Rente", 800}, {"Zuschlag", 100}, {"Abzug", -300}});
    d.renten_betrag = 600;
    zeichnen();
    snapshot::vergleichen(cv, QStringLiteral("einbalken"));
}

TEST_F(EinbalkenTest, group_captions_outside_a_percentage_chart_do_not_size_the_bracket_band) {
    segmente({{"A", 400}, {"B", 300}});
    d.anz_gruppen = 1;
    d.gruppe[1] = {1, 2, 0, 0, QStringLiteral("K")};
    zeichnen();
    const int start_kurz = z->start_x;
    const auto ops_kurz = snapshot::text(cv);

    d.gruppe[1].beschr = QStringLiteral("Eine sehr lange Gruppenbeschriftung, die nie gezeichnet wird");
    zeichnen();
    EXPECT_EQ(z->start_x, start_kurz);
    EXPECT_EQ(snapshot::text(cv), ops_kurz);
    EXPECT_FALSE(text(d.gruppe[1].beschr));
    EXPECT_TRUE(text(euro(700))) << "the sum is the caption drawn";
}
