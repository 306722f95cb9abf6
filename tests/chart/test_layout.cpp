#include "chart_fixture.h"
#include "snapshot.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <functional>

using zeichne::draw_graph;

namespace {

// A chart drawn through draw_graph on the recording canvas (characters 10
// wide and 20 high), without title and explanation box unless a test wants
// them.
class LayoutTest : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        d.hintergrund = 0xFFFFFF;
        d.farbig = true;
        d.allg_font_size = d.achsen_beschr_size = d.legende_font_size = d.x_titel_font_size = 10;
        d.achsen_und_raster_dicke = 1;
        d.dicke = 2;
        d.erlaeut = false;
        d.titel_darstellen = false;
        d.logarith = false;
    }

    void kategorien(std::initializer_list<std::initializer_list<long double>> rows) {
        zeilen(rows);
        for (int i = 1; i <= d.anz_werte; ++i)
            d.werte[i].x_wert = QString::number(2000 + i);
    }

    void zeichnen(const platform::TRect &r = {0, 0, 1000, 800}, QWidget *an = nullptr, QWidget *aus = nullptr) {
        zeichne::nach_init();
        cv.ops.clear();
        draw_graph(cv, r, r, d, an, aus);
    }
};

}  // namespace

TEST_F(LayoutTest, horizontal_bars_halve_the_step_divisor_while_a_label_does_not_fit_but_not_below_1) {
    struct Row {
        const char *name;
        long double groesster;
        int breite;
        int teiler, teiler_danach;
    };
    const Row rows[] = {
        {"fits_keeps_12", 97, 1000, 12, 12},
        {"halved_once", 97, 400, 12, 6},
        {"halved_twice", 97, 200, 12, 3},
        {"halved_to_1", 97, 120, 12, 1},
        // 6 gives the same step as 12 here: halved on to 3 at once.
        {"same_step_halved_on", 370000, 600, 12, 3},
        {"never_fits_stops_at_1", 370000, 60, 12, 1},
        {"1_stays", 370000, 60, 1, 1},
        {"0_stays", 370000, 60, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        d.quer = true;
        kategorien({{r.groesster * 30 / 97}, {r.groesster * 45 / 97}, {r.groesster}});
        d.suff = QStringLiteral(" €");
        d.y_teiler = r.teiler;
        zeichnen({0, 0, r.breite, 800});
        EXPECT_EQ(d.y_teiler, r.teiler_danach);
    }
}

TEST_F(LayoutTest, drawing_writes_back_line_width_and_whether_the_axis_may_start_at_0) {
    struct Row {
        const char *name;
        bool quer;
        long double kleinster;
        bool ab0_erlaubt;
    };
    const Row rows[] = {
        {"columns_positive", false, 5, true},
        {"columns_zero", false, 0, false},
        {"columns_negative", false, -5, false},
        {"bars_negative", true, -5, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        zeichne::init_graph();
        SetUp();
        d.quer = r.quer;
        kategorien({{r.kleinster}, {20}, {30}});
        d.linien_grafik_dicke = 99;
        QWidget an, aus;
        an.setVisible(true);
        aus.setVisible(true);
        zeichne::nach_init();
        d.ab0_erlaubt = true;  // as a chart window offers it
        cv.ops.clear();
        draw_graph(cv, {0, 0, 1000, 800}, {0, 0, 1000, 800}, d, &an, &aus);
        EXPECT_EQ(d.linien_grafik_dicke, 20 / 3) << "text height of \"1\" div 3";
        EXPECT_EQ(d.ab0_erlaubt, r.ab0_erlaubt);
        EXPECT_EQ(an.isVisible(), r.ab0_erlaubt);
        EXPECT_EQ(aus.isVisible(), r.ab0_erlaubt);
    }
}

TEST_F(LayoutTest, bar_table_starts_empty_only_for_charts_907_and_999) {
    struct Row {
        const char *name;
        int diagr_typ;
        bool leer;
    };
    const Row rows[] = {{"chart_907", 907, true}, {"chart_999", 999, true}, {"other_chart", 12, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        kategorien({{10}, {20}});
        zeichne::diagr_typ = r.diagr_typ;
        zeichne::balk[400][20] = {1, 2, 3, 4, QStringLiteral("alt")};
        zeichnen();
        EXPECT_EQ(zeichne::balk[400][20].anzeige.isEmpty(), r.leer);
        EXPECT_EQ(zeichne::balk[400][20].x2 == 0, r.leer);
        EXPECT_FALSE(zeichne::balk[1][1].anzeige.isEmpty()) << "the drawn column is recorded";
    }
}

TEST_F(LayoutTest, empty_clip_area_draws_nothing) {
    kategorien({{10}, {20}});
    cv.clip = {0, 0, 0, 0};
    cv.gp_bounds = QRectF();
    d.linien_grafik_dicke = 99;
    zeichnen();
    EXPECT_TRUE(cv.ops.empty());
    EXPECT_EQ(d.linien_grafik_dicke, 99);
}

TEST_F(LayoutTest, scale_between_canvas_and_anti_aliased_units_comes_from_the_clip_areas) {
    kategorien({{10}, {20}});
    cv.clip = {0, 0, 1000, 800};
    cv.gp_bounds = QRectF(0, 0, 250, 400);
    zeichnen();
    EXPECT_EQ(zeichne::deltax, 4);
    EXPECT_EQ(zeichne::deltay, 2);
}

TEST_F(LayoutTest, a_drawing_started_while_one_runs_is_refused_as_internal_error) {
    kategorien({{10}, {20}});
    zeichne::nach_init();
    QString meldung;
    bool innen_gezeichnet = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            platform::RecordingCanvas anderes;
            try {
                draw_graph(anderes, {0, 0, 100, 100}, {0, 0, 100, 100}, d);
                innen_gezeichnet = true;
            } catch (const zeichne::EZeichnungLaeuft &e) {
                meldung = e.meldung();
            }
        },
        Qt::QueuedConnection);
    draw_graph(cv, {0, 0, 1000, 800}, {0, 0, 1000, 800}, d);
    EXPECT_FALSE(innen_gezeichnet);
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Interner Fehler!"))) << qPrintable(meldung);
    EXPECT_FALSE(cv.alle(Art::Text).empty()) << "the first drawing went on";

    cv.ops.clear();
    draw_graph(cv, {0, 0, 1000, 800}, {0, 0, 1000, 800}, d);
    EXPECT_FALSE(cv.ops.empty()) << "the next drawing runs";
}

TEST_F(LayoutTest, a_chart_refused_while_one_draws_leaves_the_running_drawing_as_it_was) {
    struct Row {
        const char *name;
        std::function<void()> daneben;  // started from the message loop while the first draws
    };
    const Row rows[] = {
        {"clipboard_bitmap", [this] { zeichne::bitmap_optimiert_fuer_clipboard_zeichnen(d, true, false); }},
        // The document output holds the record before it fills it for its chart.
        {"document_output_fill",
         [] {
             const zeichne::Zeichenrecht recht;
             zeichne::diagr_typ = 999;
             zeichne::init_graph();
         }},
    };
    kategorien({{10}, {20}, {30}});
    d.titel_darstellen = true;
    d.titel1 = QStringLiteral("Titel");
    d.erlaeut = true;
    d.etext = QStringLiteral("Ein Text.");
    d.vorgabe_erl_text_breite = 100;
    d.x_titel = QStringLiteral("Jahr");
    zeichnen();
    const QString allein = snapshot::text(cv);
    ASSERT_FALSE(cv.alle(Art::Text).empty());

    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        bool abgewiesen = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                try {
                    r.daneben();
                } catch (const zeichne::EZeichnungLaeuft &) {
                    abgewiesen = true;
                }
            },
            Qt::QueuedConnection);
        zeichnen();
        EXPECT_TRUE(abgewiesen);
        EXPECT_EQ(snapshot::text(cv), allein) << "the same texts, sizes, colours and shapes";
        EXPECT_EQ(d.allg_font_size, 10);
        EXPECT_EQ(d.hintergrund, 0xFFFFFF);
        EXPECT_EQ(d.anz_werte, 3);
        EXPECT_EQ(zeichne::diagr_typ, 0);
    }
    // Afterwards both run again.
    const QImage bild = zeichne::bitmap_optimiert_fuer_clipboard_zeichnen(d, true, true);
    EXPECT_EQ(bild.size(), QSize(1800, 1350));
    const zeichne::Zeichenrecht recht;
    zeichnen();
    EXPECT_FALSE(cv.ops.empty()) << "a drawing under the holder runs";
}

TEST_F(LayoutTest, a_grey_last_segment_leaves_five_percent_room_above_the_values) {
    for (bool grau : {false, true}) {
        SCOPED_TRACE(grau ? "grey" : "plain");
        zeilen({{10}, {100}});
        for (int i = 1; i <= 2; ++i) {
            d.werte[i].x_wert = QStringLiteral("XY");
            d.werte[i].x_punkt[1] = 20 * i;
        }
        d.letzte_grau = grau;
        zeichne::nach_init();
        z->daten_reihen_diagramm();
        EXPECT_DOUBLE_EQ(double(z->max_wert), grau ? 105.0 : 100.0);
        EXPECT_DOUBLE_EQ(double(z->x_max_wert), grau ? 42.0 : 40.0);
    }
}

TEST_F(LayoutTest, numeric_x_chart_without_explanation_starts_at_the_left_edge) {
    zeilen({{10}, {20}, {30}});
    for (int i = 1; i <= 3; ++i) {
        d.werte[i].x_wert = QStringLiteral("XY");
        d.werte[i].x_punkt[1] = 10 * i;
    }
    d.linke_y_achse = false;
    zeichne::nach_init();
    z->nutzrect = {37, 0, 1000, 800};
    z->daten_reihen_diagramm();
    EXPECT_EQ(z->start_x, 37);
    EXPECT_GT(z->max_x_achse, 30);
}

TEST_F(LayoutTest, left_labels_and_explanation_box_move_the_plot_right) {
    kategorien({{10}, {20}, {30}});
    d.erlaeut = true;
    d.etext = QStringLiteral("Kurz.");
    d.vorgabe_erl_text_breite = 100;
    zeichne::nach_init();
    z->daten_reihen_diagramm();
    EXPECT_GT(z->erl_x, 0);
    EXPECT_EQ(z->diag_x, z->erl_x + z->erl_text_breite + 3 * z->erl_rand_x);
    EXPECT_GE(z->start_x, z->diag_x + z->beschr_y_gesamt_breite);
}

TEST_F(LayoutTest, snapshot_of_columns_with_title_legend_x_title_marker_and_explanation) {
    zeichne::init();  // the gradient pictures, as the program has them
    kategorien({{120, 80}, {150, 95}, {-30, 110}, {170, 60}});
    d.balkentyp = true;
    d.titel_darstellen = true;
    d.titel1 = QStringLiteral("Beiträge");
    d.titel2 = QStringLiteral("je Jahr");
    d.x_titel = QStringLiteral("Jahr");
    d.anz_legend = 2;
    d.legend[1] = QStringLiteral("Arbeitnehmer");
    d.legend[2] = QStringLiteral("Arbeitgeber");
    d.senkrechte = 2;
    d.erlaeut = true;
    d.etext = QStringLiteral("Beiträge beider Seiten.");
    d.vorgabe_erl_text_breite = 120;
    d.suff = QStringLiteral(" €");
    zeichnen();
    snapshot::vergleichen(cv, QStringLiteral("daten_reihen"));
}

TEST_F(LayoutTest, snapshot_of_horizontal_bars_with_legend) {
    zeichne::init();  // the gradient pictures, as the program has them
    kategorien({{30, 20}, {45, 25}, {12, 40}});
    d.werte[2].x_wert = QStringLiteral("zwei\rZeilen");
    d.quer = true;
    d.titel_darstellen = true;
    d.titel1 = QStringLiteral("Verteilung");
    d.anz_legend = 2;
    d.legend[1] = QStringLiteral("Männer");
    d.legend[2] = QStringLiteral("Frauen");
    d.suff = QStringLiteral(" %");
    zeichnen();
    snapshot::vergleichen(cv, QStringLiteral("querbalken"));
}
