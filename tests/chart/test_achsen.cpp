#include "chart/farbverlaeufe.h"
#include "chart_fixture.h"
#include "druck.h"

#include <functional>
#include <map>
#include <vector>

using platform::BrushStyle;
using platform::PenStyle;
using platform::TColor;

namespace {
using Strecke = std::pair<QPointF, QPointF>;
}

class Achsen : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        d.hintergrund = 0xFFFFFF;
        d.achsen_und_raster_dicke = 1;
        d.achsen_beschr_size = 5;  // labels 10 high
        d.nachkomma_anzeige = 0;
        d.logarith = false;
        cv.font.size = 5;  // as the value labels leave it
    }
    std::vector<Strecke> strecken() const {
        std::vector<Strecke> r;
        for (const auto &op : cv.alle(Art::Line))
            r.emplace_back(op.pts[0], op.pts[1]);
        return r;
    }
    // Texts by their text, with the position they were written at.
    std::map<QString, QPointF> texte() const {
        std::map<QString, QPointF> r;
        for (const auto &op : cv.alle(Art::Text))
            r[op.text] = op.pts[0];
        return r;
    }
    std::vector<QString> textfolge() const {
        std::vector<QString> r;
        for (const auto &op : cv.alle(Art::Text))
            r.push_back(op.text);
        return r;
    }
    void y_beschriften(int hoehe, int breite, long double min_y, long double diff, long double schritt,
                       bool achse_2 = false, bool raster = false, long double min_w = -1e9, long double max_w = 1e9,
                       long double log_min = 0, long double log_diff = 0) {
        z->zeichne_y_beschrift_und_raster(100, 500, 40, 4, 3, hoehe, breite, 0, min_w, max_w, min_y, diff, schritt,
                                          log_min, log_diff, achse_2, raster, QString());
    }
};

TEST_F(Achsen, frame_has_no_zero_line_when_the_axis_starts_at_zero_and_is_white_on_black) {
    z->achsen_zeichnen(10, 200, 200, 100, 300);
    EXPECT_EQ(strecken(), (std::vector<Strecke>{{{10, 200}, {10, 99}}, {{10, 200}, {310, 200}}, {{310, 200}, {310, 99}}}));
    EXPECT_EQ(cv.alle(Art::Line).at(0).pen.color, 0x000000);

    cv.ops.clear();
    d.hintergrund = 0;
    z->achsen_zeichnen(10, 200, 150, 100, 300);
    ASSERT_EQ(strecken().size(), 4u);
    EXPECT_EQ(strecken()[3], (Strecke{{10, 150}, {310, 150}})) << "zero line";
    for (const auto &op : cv.alle(Art::Line))
        EXPECT_EQ(op.pen.color, 0xFFFFFF);

    cv.ops.clear();
    z->achsen_zeichnen_quer(10, 200, 150, 100, 300);
    EXPECT_EQ(strecken(), (std::vector<Strecke>{{{10, 200}, {10, 99}}, {{10, 99}, {310, 99}}, {{10, 200}, {310, 200}}}));
}

TEST_F(Achsen, value_labels_are_thinned_from_the_top_to_one_text_height) {
    y_beschriften(50, 300, 0, 100, 10);  // 5 pixels a step, labels 10 high
    EXPECT_EQ(textfolge(), (std::vector<QString>{"100", "80", "60", "40", "20", "0"}));
    const auto t = texte();
    EXPECT_EQ(t.at("100"), QPointF(100 - 15 - 4 - 3, 500 - 50 - 5)) << "right-aligned left of the tick";
    EXPECT_EQ(t.at("0"), QPointF(100 - 5 - 4 - 3, 500 - 5));
    // Ticks left and right at every drawn label only.
    EXPECT_EQ(cv.alle(Art::Line).size(), 12u);
    EXPECT_EQ(strecken().at(0), (Strecke{{100, 450}, {96, 450}}));
    EXPECT_EQ(strecken().at(1), (Strecke{{400, 450}, {404, 450}}));
}

TEST_F(Achsen, second_axis_and_left_axis_switch_the_label_sides) {
    d.linke_y_achse = false;
    y_beschriften(100, 300, 0, 10, 10, true);
    const auto t = texte();
    EXPECT_EQ(t.at("10"), QPointF(100 + 300 + 4 + 3, 400 - 5));
    EXPECT_EQ(cv.alle(Art::Text).size(), 2u) << "only the right-hand labels";
    for (const auto &s : strecken())
        EXPECT_GE(s.first.x(), 400) << "no left ticks";
}

TEST_F(Achsen, single_column_chart_labels_only_its_range_but_counts_the_rest_for_thinning) {
    d.art = Typendef::diag_typ::einbalken;
    y_beschriften(100, 300, 0, 100, 10, false, false, 20, 60);
    EXPECT_EQ(textfolge(), (std::vector<QString>{"60", "50", "40", "30", "20"}));
    for (const auto &s : strecken())
        EXPECT_LE(s.first.x(), 100) << "no right ticks in a single-column chart";
}

TEST_F(Achsen, log_scale_places_labels_by_their_logarithm_and_values_at_or_below_zero_at_the_bottom) {
    d.logarith = true;
    // Axis 0 ... 16 with log2 from 0 to 4 over 80 pixels.
    y_beschriften(80, 0, 0, 16, 4, false, false, -1e9, 1e9, 0, 4);
    const auto t = texte();
    EXPECT_EQ(t.at("16"), QPointF(100 - 10 - 7, 500 - 80 - 5));
    EXPECT_EQ(t.at("4"), QPointF(100 - 5 - 7, 500 - 40 - 5));
    EXPECT_EQ(t.at("0"), QPointF(100 - 5 - 7, 500 - 5)) << "0 has no logarithm: on the axis bottom";
}

TEST_F(Achsen, grid_lines_are_dotted_every_third_pixel_or_dashed_by_period) {
    d.raster_laenge = 0;
    y_beschriften(10, 10, 0, 10, 10, false, true);
    std::vector<QPointF> punkte;
    for (const auto &op : cv.alle(Art::Pixel)) {
        punkte.push_back(op.pts[0]);
        EXPECT_EQ(op.color, 0x000000);
    }
    EXPECT_EQ(punkte, (std::vector<QPointF>{{103, 490}, {106, 490}, {109, 490}, {103, 500}, {106, 500}, {109, 500}}));

    cv.ops.clear();
    d.raster_laenge = 21;
    d.raster_strich_laenge = 9;
    d.hintergrund = 0;
    y_beschriften(10, 50, 0, 10, 10, false, true);
    std::vector<Strecke> raster;
    for (const auto &op : cv.alle(Art::Line)) {
        if (op.pts[0].y() == 490 && op.pts[0].x() > 110 && op.pts[0].x() <= 150 && op.pts[1].x() <= 150)
            raster.emplace_back(op.pts[0], op.pts[1]);
        EXPECT_EQ(op.pen.color, 0xFFFFFF) << "white on black";
    }
    EXPECT_EQ(raster, (std::vector<Strecke>{{{121, 490}, {130, 490}},
                                            {{130, 490}, {121, 490}},
                                            {{142, 490}, {150, 490}},
                                            {{150, 490}, {142, 490}}}))
        << "dashes of 9 every 21, the last cut at the plot edge, drawn there and back";
}

TEST_F(Achsen, horizontal_bar_value_labels_are_centred_below_and_above) {
    z->zeichne_y_beschrift_und_raster_quer(100, 500, 10, 4, 3, 200, 300, 0, 0, 0, 0, 30, 10, true, false, QString());
    EXPECT_EQ(textfolge(), (std::vector<QString>{"30", "30", "20", "20", "10", "10", "0", "0"}));
    const auto ops = cv.alle(Art::Text);
    EXPECT_EQ(ops[0].pts[0], QPointF(100 + 300 - 5, 500 + 4 + 3));
    EXPECT_EQ(ops[1].pts[0], QPointF(100 + 300 - 5, 500 - 200 - 4 - 3 - 10));
}

class Kategorien : public Achsen {
protected:
    void beschriften(int schritt_x, int breite = 1000) {
        z->zeichne_x_beschrift_und_raster(0, 500, schritt_x / 2, 100, breite, 4, 2, schritt_x, 0, 0);
    }
    std::vector<int> spalten() const {
        std::vector<int> r;
        for (const auto &op : cv.alle(Art::Text))
            r.push_back(int(op.pts[0].x()) + int(op.text.size()) * 5 / 2);
        return r;
    }
};

TEST_F(Kategorien, labels_are_thinned_counting_from_the_rightmost) {
    d.anz_werte = 10;
    for (int i = 1; i <= 10; ++i)
        d.werte[i].x_wert = QStringLiteral("Jahr%1").arg(i, 2, 10, QChar(u'0'));  // 6 characters: 30 wide
    struct Fall {
        const char *name;
        int schritt_x;
        std::vector<QString> erwartet;
    };
    for (const Fall &f : std::vector<Fall>{
             {"all_fit", 40, {"Jahr10", "Jahr09", "Jahr08", "Jahr07", "Jahr06", "Jahr05", "Jahr04", "Jahr03",
                              "Jahr02", "Jahr01"}},
             {"every_second", 30, {"Jahr10", "Jahr08", "Jahr06", "Jahr04", "Jahr02"}},
             {"every_third", 12, {"Jahr10", "Jahr07", "Jahr04", "Jahr01"}},
             {"only_the_rightmost", 1, {"Jahr10"}}}) {
        SCOPED_TRACE(f.name);
        cv.ops.clear();
        beschriften(f.schritt_x);
        EXPECT_EQ(textfolge(), f.erwartet);
        EXPECT_EQ(cv.alle(Art::Line).size(), f.erwartet.size()) << "one tick per drawn label";
    }
}

TEST_F(Kategorien, an_empty_rightmost_label_is_skipped_without_blocking_the_next) {
    d.anz_werte = 3;
    d.werte[1].x_wert = QStringLiteral("aa");
    d.werte[2].x_wert = QStringLiteral("bb");
    d.werte[3].x_wert = QString();
    beschriften(20);
    EXPECT_EQ(textfolge(), (std::vector<QString>{"bb", "aa"}));
}

TEST_F(Kategorien, labels_have_up_to_three_lines_and_the_brought_forward_mark) {
    d.anz_werte = 3;
    d.werte[1].x_wert = QStringLiteral("a\rb\rc\rd");
    d.werte[2].x_wert = QStringLiteral("e");
    d.werte[2].vorverlegt = true;
    d.werte[2].disposition = true;
    d.werte[3].x_wert = QStringLiteral("f\rg\rh");
    d.werte[3].vorverlegt = true;
    beschriften(100);
    std::map<QString, QPointF> t = texte();
    EXPECT_EQ(textfolge(), (std::vector<QString>{"f", "g", "(*)", "e", "(**)", "a", "b", "c"}));
    EXPECT_EQ(t.at("a").y(), 500 + 4 + 2);
    EXPECT_EQ(t.at("b").y(), 500 + 4 + 2 + 10);
    EXPECT_EQ(t.at("c").y(), 500 + 4 + 2 + 20);
    EXPECT_EQ(t.at("(**)").x(), 150 - 10) << "centred on its category";
}

TEST_F(Kategorien, numeric_x_axis_labels_in_euro_per_month_and_per_year) {
    z->zeichne_x_beschrift_und_raster(0, 500, 10, 100, 400, 4, 2, 0, 1000, 2000);
    EXPECT_EQ(textfolge(),
              (std::vector<QString>{"2.000 €", "24.000 €", "1.000 €", "12.000 €", "0 €", "0 €"}));
    EXPECT_EQ(cv.alle(Art::Line).at(0).pts[0], QPointF(410, 500)) << "2000 at the right end of the axis";
}

TEST_F(Kategorien, category_grid_runs_over_the_plot_height_by_absolute_rows) {
    d.anz_werte = 1;
    d.werte[1].x_wert = QStringLiteral("a");
    d.raster_laenge = 0;
    beschriften(20);
    std::vector<int> zeilen;
    for (const auto &op : cv.alle(Art::Pixel)) {
        EXPECT_EQ(op.pts[0].x(), 10);
        zeilen.push_back(int(op.pts[0].y()));
    }
    ASSERT_FALSE(zeilen.empty());
    EXPECT_EQ(zeilen.front(), 402);
    EXPECT_EQ(zeilen.back(), 498);
    EXPECT_EQ(zeilen.size(), 33u);
}

TEST_F(Achsen, horizontal_bar_labels_of_three_lines_are_squeezed_in_a_narrow_step) {
    d.anz_werte = 2;
    d.werte[1].x_wert = QStringLiteral("a\rb\rc");
    d.werte[2].x_wert = QStringLiteral("d");
    for (int schritt : {40, 30}) {
        SCOPED_TRACE(schritt);
        cv.ops.clear();
        z->zeichne_x_beschrift_und_raster_quer(100, 500, 5, 200, 300, 4, 3, 50, schritt);
        const auto t = texte();
        const bool eng = schritt < 31 + 4;
        const int th = eng ? 31 - 7 : 31, abstand = eng ? 7 : 10;
        EXPECT_EQ(t.at("a"), QPointF(100 - 50 - 4 - 3 + 1, 495 - th / 2));
        EXPECT_EQ(t.at("b").y(), 495 - th / 2 + abstand);
        EXPECT_EQ(t.at("c").y(), 495 - th / 2 + 2 * abstand);
        EXPECT_EQ(t.at("d").y(), 495 - schritt - 11 / 2);
    }
}

TEST_F(Achsen, horizontal_bar_labels_count_their_lines_by_crs_as_the_label_band_is_measured) {
    struct Row {
        const char *name;
        const char *label;
        int zeilen;
        std::vector<std::pair<QString, int>> texte;  // text and its line
    };
    const Row rows[] = {
        {"empty_middle_line_keeps_its_place", "a\r\rc", 3, {{"a", 0}, {"c", 2}}},
        {"trailing_cr_is_a_second_line", "a\r", 2, {{"a", 0}}},
        {"at_most_three", "a\rb\rc\rd", 3, {{"a", 0}, {"b", 1}, {"c", 2}}},
        {"one_line", "a", 1, {{"a", 0}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        d.anz_werte = 1;
        d.werte[1].x_wert = QString::fromLatin1(r.label);
        int hoehe = 0, zeilen = 0, tick = 0, abstand = 0;
        z->bestimme_beschr_hoehe_quer(hoehe, zeilen, tick, abstand);
        EXPECT_EQ(zeilen, r.zeilen) << "measured";
        cv.ops.clear();
        cv.font.size = 5;
        z->zeichne_x_beschrift_und_raster_quer(100, 500, 5, 200, 300, 4, 3, 50, 100);
        // Lines 10 high; the block of r.zeilen lines centred on the category row 495.
        const int th = 10 * r.zeilen + 1;
        std::vector<std::pair<QString, int>> gezeichnet;
        for (const auto &op : cv.alle(Art::Text))
            gezeichnet.emplace_back(op.text, int(op.pts[0].y()));
        std::vector<std::pair<QString, int>> erwartet;
        for (const auto &[text, zeile] : r.texte)
            erwartet.emplace_back(text, 495 - th / 2 + 10 * zeile);
        EXPECT_EQ(gezeichnet, erwartet);
    }
}

TEST_F(Achsen, dashed_category_and_bar_grid_lines_end_at_the_plot_edge) {
    struct Row {
        const char *name;
        std::function<void()> zeichnen;
        Strecke letzte;  // the last dash
    };
    const Row rows[] = {
        // Rows 390 ... 490: the dash from 483 would reach 492.
        {"category_grid_up_the_plot",
         [this] { z->zeichne_x_beschrift_und_raster(0, 490, 10, 100, 1000, 4, 2, 20, 0, 0); },
         {{10, 483}, {10, 490}}},
        // Columns 100 ... 400: the dash from 399 would reach 408.
        {"bar_grid_across_the_plot", [this] { z->zeichne_x_beschrift_und_raster_quer(100, 500, 5, 200, 300, 4, 3, 50, 100); },
         {{399, 495}, {400, 495}}},
    };
    d.anz_werte = 1;
    d.werte[1].x_wert = QStringLiteral("a");
    d.raster_laenge = 21;
    d.raster_strich_laenge = 9;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        cv.ops.clear();
        r.zeichnen();
        std::vector<Strecke> raster;
        for (const Strecke &s : strecken())
            if (s.first.x() == r.letzte.first.x() || s.first.y() == r.letzte.first.y())
                raster.push_back(s);
        ASSERT_FALSE(raster.empty());
        EXPECT_EQ(raster.back(), r.letzte);
    }
}

TEST_F(Achsen, x_title_is_regular_and_main_title_bold_then_regular) {
    d.titel1 = QStringLiteral("Titel");
    d.titel2 = QStringLiteral("Untertitel");
    d.x_titel = QStringLiteral("Jahre");
    d.x_titel_font_size = 7;
    z->zeichne_haupt_titel(10, 20, 300, 60, 30, 25, 40, 50, 12, 9);
    z->zeichne_x_titel(100, 700);
    const auto ops = cv.alle(Art::Text);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_TRUE(ops[0].font.bold());
    EXPECT_EQ(ops[0].font.size, 12);
    EXPECT_FALSE(ops[1].font.bold());
    EXPECT_EQ(ops[1].font.size, 9);
    EXPECT_EQ(ops[1].pts[0], QPointF(40, 50));
    EXPECT_FALSE(ops[2].font.bold()) << "the x title does not inherit the bold title font";
    EXPECT_EQ(ops[2].font.size, 7);
    EXPECT_EQ(cv.alle(Art::Rectangle).at(0).pts, (QVector<QPointF>{{10, 20}, {310, 80}}));
}

TEST_F(Achsen, marker_and_colour_reset_follow_the_background) {
    for (TColor hg : {TColor(0xFFFFFF), TColor(0)}) {
        SCOPED_TRACE(hg);
        d.hintergrund = hg;
        cv.ops.clear();
        cv.font.size = 12;  // "X" 12 wide: the bar is 2 * (12 div 6) + 1 wide
        d.senkrechte = 3;
        z->zeichne_senkrechte(100, 500, 40, 20, 300);
        const auto r = cv.alle(Art::Rectangle).at(0);
        EXPECT_EQ(r.pts, (QVector<QPointF>{{100 + 100 - 2, 500}, {100 + 100 + 3, 200}}));
        EXPECT_EQ(r.brush.color, hg == 0 ? 0x808080 : 0x000000);
        EXPECT_EQ(r.pen.color, r.brush.color);

        z->setze_hintergrund_etc();
        EXPECT_EQ(cv.brush, (platform::Brush{hg == 0 ? 0x000000 : 0xFFFFFF, BrushStyle::Solid}));
        EXPECT_EQ(cv.pen.color, hg == 0 ? 0x808080 : 0x000000);
        EXPECT_EQ(cv.font.color, hg == 0 ? 0xFFFFFF : 0x000000);
    }
}

class Legende : public Achsen {
protected:
    void SetUp() override {
        Achsen::SetUp();
        d.legende_font_size = 6;  // X is 6 wide
        d.linien_grafik_dicke = 2;
        d.farbig = true;
        d.anz_legend = 4;
        d.legend[1] = QStringLiteral("Rente");
        d.legend[2] = QStringLiteral("|Stichtag");
        d.legend[3] = QStringLiteral("Zuschlag");
        d.legend[4] = QStringLiteral("}Bedarf");
        d.zeig_legend_eintr.fill(true);
        z->init_stile_farben_canvas();
    }
    void zeichnen() { z->zeichne_legende(10, 20, 3, 400, 100, 2, 2, 60, 16); }
};

TEST_F(Legende, entries_fill_a_grid_of_cells_with_texts_without_their_prefix) {
    d.art = Typendef::diag_typ::balken;
    zeichnen();
    // Cells are 7 X + the widest text = 102 wide; texts start 11 X / 2 = 33 in.
    const auto t = texte();
    EXPECT_EQ(t.at("Rente"), QPointF(10 + 33, 23));
    EXPECT_EQ(t.at("Stichtag"), QPointF(10 + 102 + 33, 23));
    EXPECT_EQ(t.at("Zuschlag"), QPointF(10 + 33, 23 + 16));
    EXPECT_EQ(t.at("Bedarf"), QPointF(10 + 102 + 33, 23 + 16));
    const auto rechtecke = cv.alle(Art::Rectangle);
    ASSERT_EQ(rechtecke.size(), 2u) << "frame and the marker bar";
    EXPECT_EQ(rechtecke[0].pts, (QVector<QPointF>{{10, 20}, {409, 119}}));
    const int lx = 10 + 102 + 9;
    EXPECT_EQ(rechtecke[1].pts, (QVector<QPointF>{{lx + 9 - 1, 23}, {lx + 11, 23 + 16}}));
    EXPECT_EQ(rechtecke[1].brush.color, 0x000000);
}

TEST_F(Legende, boxes_take_the_legend_colour_and_the_background_entry_its_colour_and_top_line) {
    zeichne::init();  // the shaded pictures
    d.art = Typendef::diag_typ::balken;
    d.legend_farbe[3] = 5;
    d.hintergrund_y_zeigen = true;
    zeichnen();
    std::vector<qint64> bilder;
    for (const auto &op : cv.alle(Art::Stretch))
        bilder.push_back(op.bild);
    EXPECT_EQ(bilder, (std::vector<qint64>{farbverlaeufe.ibar[1].cacheKey(), farbverlaeufe.ibar[5].cacheKey()}))
        << "series 1 in its own colour, series 3 in legend colour 5, the background box flat";
    const auto boxen = cv.alle(Art::Polygon);
    ASSERT_EQ(boxen.size(), 3u);
    EXPECT_EQ(boxen[2].brush.color, z->hg_y_farbe);
    EXPECT_EQ(boxen[2].pen.color, z->hg_y_farbe) << "the background box has no outline of its own";
    const auto linien = cv.alle(Art::Line);
    ASSERT_EQ(linien.size(), 1u);
    const int lx = 10 + 102 + 9, ly = 23 + 16 + 16 / 5;
    EXPECT_EQ(linien[0].pts, (QVector<QPointF>{{double(lx), double(ly)}, {double(lx + 18), double(ly)}}));
    EXPECT_EQ(linien[0].pen.color, 0x000000);
}

TEST_F(Legende, background_entry_without_a_background_series_takes_the_chart_background) {
    d.art = Typendef::diag_typ::balken;
    d.hintergrund_y_zeigen = false;
    zeichnen();
    const auto boxen = cv.alle(Art::Polygon);
    ASSERT_EQ(boxen.size(), 3u);
    EXPECT_EQ(boxen[2].brush, (platform::Brush{0xFFFFFF, BrushStyle::Solid}));
    EXPECT_NE(z->hg_y_farbe, 0xFFFFFF);
    EXPECT_TRUE(cv.alle(Art::Line).empty()) << "no top line without the background series";
}

TEST_F(Legende, line_charts_draw_seven_strokes_and_leave_out_the_background_entry) {
    d.art = Typendef::diag_typ::linien;
    zeichnen();
    EXPECT_EQ(texte().count("Bedarf"), 0u);
    const auto striche = cv.alle(Art::GpLine);
    ASSERT_EQ(striche.size(), 14u) << "two line entries";
    EXPECT_EQ(striche[0].width, 8);
    EXPECT_EQ(striche[6].width, 2);
    EXPECT_EQ(striche[0].argb, zeichne::gdip_heller(zeichne::tcolor_to_cardinal(zeichne::dunkler(z->farben[1], 50)), 15));
    EXPECT_EQ(striche[0].pts, (QVector<QPointF>{{10 + 9, 23 + 8}, {10 + 9 + 18, 23 + 8}}));

    cv.ops.clear();
    d.farbig = false;
    d.dicke = 2;
    z->init_stile_farben_canvas();
    zeichnen();
    EXPECT_TRUE(cv.alle(Art::GpLine).empty());
    EXPECT_FALSE(cv.alle(Art::Polygon).empty()) << "the dash band in black and white";
}
