#include "chart_fixture.h"
#include "foundation/meldungen.h"
#include "platform/automation/uno_provider.h"
#include "platform/canvas/painter_canvas.h"
#include "platform/system/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

const QString frage_text = QStringLiteral(
    "Die Zwischenablage konnte nicht geöffnet werden!\r\rWollen Sie es nochmal versuchen?");

class ClipboardBitmapTest : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        // Qt's clipboard alone: no office is reached from these tests.
        Uno::disconnect();
        zeilen({{120, 80}, {150, 95}, {90, 110}});
        for (int i = 1; i <= d.anz_werte; ++i)
            d.werte[i].x_wert = QString::number(2015 + i);
        d.titel1 = QStringLiteral("Beiträge");
        zeichne::nach_init();
    }
    void TearDown() override { Clipboard::set_failure_hook(nullptr); }
};

}  // namespace

TEST_F(ClipboardBitmapTest, four_sizes_with_the_print_styles_of_their_quality) {
    struct Row {
        const char *name;
        bool querformat, gering;
        int breite, hoehe;
        int allg, achsen, raster, strich;
    };
    const Row rows[] = {
        {"landscape", true, false, 3600, 2700, 32, 36, 21, 9},
        {"portrait", false, false, 2700, 3600, 32, 36, 21, 9},
        {"landscape_low", true, true, 1800, 1350, 16, 18, 10, 4},
        {"portrait_low", false, true, 1350, 1800, 16, 18, 10, 4},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        d.farbig = false;
        d.hintergrund = 0;
        d.schriften_schrumpfen_erlaubt = false;
        const QImage bild = zeichne::bitmap_optimiert_fuer_clipboard_zeichnen(d, r.querformat, r.gering);
        EXPECT_EQ(bild.size(), QSize(r.breite, r.hoehe));
        EXPECT_EQ(bild.format(), QImage::Format_RGB32);
        EXPECT_EQ(bild.pixel(0, 0), qRgb(255, 255, 255)) << "starts white";
        EXPECT_EQ(bild.pixel(r.breite - 1, r.hoehe - 1), qRgb(255, 255, 255));
        EXPECT_TRUE(d.farbig);
        EXPECT_EQ(d.hintergrund, 0xFFFFFF);
        EXPECT_EQ(d.allg_font_size, r.allg);
        EXPECT_EQ(d.x_titel_font_size, r.allg);
        EXPECT_EQ(d.achsen_beschr_size, r.achsen);
        EXPECT_EQ(d.legende_font_size, r.achsen);
        EXPECT_EQ(d.raster_laenge, r.raster);
        EXPECT_EQ(d.raster_strich_laenge, r.strich);
        EXPECT_EQ(d.muster_mul, 1);
        EXPECT_EQ(d.muster_div, 1);
        EXPECT_EQ(d.dicke, 3);
        EXPECT_EQ(d.achsen_und_raster_dicke, 2);
        EXPECT_EQ(d.flaechen_pen_style, platform::PenStyle::Solid);
        EXPECT_TRUE(d.schriften_schrumpfen_erlaubt);

        // Measured in the canvas's own face, before "Arial" is set.
        QImage probe(10, 10, QImage::Format_RGB32);
        platform::PainterCanvas cv(probe);
        cv.font.size = r.allg;
        EXPECT_EQ(d.vorgabe_erl_text_breite, cv.text_width(QString(25, u'X')));
        cv.font.name = QStringLiteral("Arial");
        EXPECT_EQ(d.linien_grafik_dicke, cv.text_height(QStringLiteral("1")) / 3) << "set by the drawing";
    }
}

TEST_F(ClipboardBitmapTest, copy_puts_the_bitmap_on_the_clipboard) {
    Meldungen antworten("No");
    EXPECT_TRUE(zeichne::bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(d, true, true));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1800, 1350));
    EXPECT_TRUE(antworten.texte.isEmpty());
}

TEST_F(ClipboardBitmapTest, failure_asks_to_try_again_no_gives_false_yes_then_success_true) {
    struct Row {
        const char *name;
        const char *antwort;
        int fehlschlaege;
        bool ergebnis;
        int fragen;
        bool andere_ausnahme = false;
    };
    const Row rows[] = {
        {"no_gives_up", "No", 100, false, 1},
        {"yes_then_success", "Yes", 1, true, 1},
        {"yes_twice_then_success", "Yes", 2, true, 2},
        {"any_exception_counts_as_failure", "No", 100, false, 1, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        int versuche = 0;
        Clipboard::set_failure_hook([&](Clipboard::Schritt) {
            if (++versuche <= r.fehlschlaege) {
                if (r.andere_ausnahme)
                    throw std::bad_alloc();
                throw Clipboard::Fehler(QStringLiteral("belegt"));
            }
        });
        Meldungen antworten(r.antwort);
        EXPECT_EQ(zeichne::bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(d, false, true), r.ergebnis);
        EXPECT_EQ(antworten.texte.size(), r.fragen);
        for (const QString &t : antworten.texte)
            EXPECT_EQ(t, frage_text);
        for (const QString &f : antworten.fokus)
            EXPECT_EQ(f, QStringLiteral("No")) << "No is the default button";
        Clipboard::set_failure_hook(nullptr);
    }
}

TEST_F(ClipboardBitmapTest, a_bitmap_drawn_again_into_kept_memory_starts_white_and_leaves_the_last_one_alone) {
    d.titel_darstellen = true;
    const QImage erstes = zeichne::bitmap_optimiert_fuer_clipboard_zeichnen(d, true, true);
    const QImage erstes_kopie = erstes.copy();
    // Another chart into the memory the store keeps, while the first is still held.
    d.titel1 = QStringLiteral("Ein ganz anderer Titel");
    d.werte[2].y_wert[1] = 20;
    const QImage zweites = zeichne::bitmap_optimiert_fuer_clipboard_zeichnen(d, true, true);
    EXPECT_EQ(erstes, erstes_kopie) << "the first bitmap is not drawn over";
    EXPECT_NE(zweites, erstes);

    // Drawn again into kept memory: the same pixels as a bitmap drawn on new
    // white memory.
    QImage frisch(zweites.size(), QImage::Format_RGB32);
    frisch.fill(Qt::white);
    {
        platform::PainterCanvas cv(frisch);
        zeichne::bitmap_optimiert_fuer_clipboard_zeichnen(d, true, true);  // the print styles, as before
        cv.font.name = QStringLiteral("Arial");
        cv.pen.color = platform::clBlack;
        cv.brush.color = 0xC0C0C0;
        const platform::TRect r{0, 0, frisch.width() - 1, frisch.height() - 1};
        zeichne::draw_graph(cv, r, r, d);
    }
    // Into the memory that just held another chart.
    const QString titel = d.titel1;
    d.titel1 = QStringLiteral("Noch ein Titel, nur für den Speicher");
    {
        const QImage anderes = zeichne::bitmap_optimiert_fuer_clipboard_zeichnen(d, true, true);
        EXPECT_NE(anderes, frisch);
    }
    d.titel1 = titel;
    const QImage nochmal = zeichne::bitmap_optimiert_fuer_clipboard_zeichnen(d, true, true);
    EXPECT_EQ(nochmal, frisch);
    EXPECT_EQ(nochmal, zweites);
}
