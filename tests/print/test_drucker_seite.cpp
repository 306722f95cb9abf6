#include "chart/zeichne.h"
#include "common/print_env.h"
#include "common/print_qt.h"
#include "foundation/typendef.h"
#include "output/printers2.h"
#include "output/r_hlp6.h"
#include "output/r_print.h"
#include "output/r_print_drucker.h"
#include "platform/canvas/recording_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace R_print;
using Printers2::Printer;
using platform::RecordingCanvas;

namespace {

void waehle(const QString &queue, Printers2::TPrinterOrientation o = Printers2::poPortrait) {
    Printer().SetPrinterIndex(int(Printer().Printers().indexOf(queue)));
    Printer().SetOrientation(o);
    Printer().SetPapersize(Printers2::ps_A4);
}

struct Pruefung {
    const char *name;
    int drucker;  // 1: quarvel_trays, -1: the default printer
    long double links, oben;
    int zeilen;
    int groesse;
    bool verkleinern;
    int ergebnis;
    int groesse_danach;
};

}  // namespace

TEST(DruckenPruef, answers_per_margin_lines_and_mode) {
    REQUIRE_TEST_PRINTERS();
    const int trays = int(Printer().Printers().indexOf("quarvel_trays"));
    const Pruefung faelle[] = {
        {"78 columns and 60 lines fit", 1, 2.0L, 1.5L, 60, 10, false, 0, 10},
        {"a left margin leaving no room for 78 columns", 1, 15.0L, 1.5L, 60, 10, false, 1, 10},
        {"too wide is reported before too high", 1, 15.0L, 25.0L, 60, 10, false, 1, 10},
        {"a top margin leaving no room for 60 lines", 1, 2.0L, 25.0L, 60, 10, false, 2, 10},
        {"more lines than the page holds", 1, 2.0L, 1.5L, 90, 10, false, 2, 10},
        {"the default printer", -1, 2.0L, 1.5L, 60, 10, false, 0, 10},
        // 164 cells of a 7-point Courier X are wider than A4: only a margin
        // reaching 5 cm beyond the sheet's edge leaves room for them (and 40
        // lines, not 60, fit down the sheet).
        {"reduced: the first size tried fits", 1, -5.0L, 0.5L, 40, 99, true, 0, 7},
        // 164 cells of a 6-point X are too wide; 5 points is the largest size.
        {"reduced: the largest size that fits", 1, 0.5L, 0.5L, 60, 99, true, 0, 5},
        {"reduced: only the smallest size fits", 1, 8.5L, 0.5L, 60, 99, true, 0, 3},
        {"reduced: no size fits, the size is kept", 1, 15.0L, 0.5L, 60, 99, true, 3, 99},
        {"reduced: too many lines for any size", 1, 0.5L, 0.5L, 400, 99, true, 3, 99},
    };
    for (const Pruefung &f : faelle) {
        SCOPED_TRACE(f.name);
        int groesse = f.groesse;
        EXPECT_EQ(R_hlp6::drucken_pruef(f.drucker == 1 ? trays : -1, f.links, f.oben, f.zeilen,
                                        QStringLiteral("Courier New"), groesse, f.verkleinern),
                  f.ergebnis);
        EXPECT_EQ(groesse, f.groesse_danach);
        EXPECT_EQ(Printer().Printers().at(Printer().PrinterIndex()),
                  f.drucker == 1 ? "quarvel_trays" : "quarvel_pdf");
        EXPECT_EQ(Printer().Orientation(), Printers2::poPortrait);
        EXPECT_EQ(Printer().Papersize(), Printers2::ps_A4);
        EXPECT_EQ(Printer().Canvas().font.name, "Courier New");
        EXPECT_EQ(Printer().Canvas().font.style, 0);
    }
}

TEST(DruckenPruef, a_bold_x_wider_than_the_plain_one_decides_the_width) {
    REQUIRE_TEST_PRINTERS();
    // The widths of both X on the default printer (300 dpi, no offsets).
    waehle("quarvel_pdf");
    int plain = 0, fett = 0, h = 0;
    get_abmess("DejaVu Sans", false, 9, plain, h);
    get_abmess("DejaVu Sans", true, 9, fett, h);
    ASSERT_GT(fett, plain);
    // A margin that leaves room for 78 plain cells, not for 78 bold ones:
    // the room is 300 dpi x A4's width less margin and safety margin (10).
    const long double platz = 78 * (plain + fett) / 2.0L;
    const long double rand_cm = (300 * 8.26771653543307L - 10 - platz) / 300 * 2.54L;
    int groesse = 9;
    EXPECT_EQ(R_hlp6::drucken_pruef(-1, rand_cm, 1.5L, 60, QStringLiteral("DejaVu Sans"), groesse, false), 1);
    // Room for 78 bold cells fits.
    const long double rand_fett = (300 * 8.26771653543307L - 10 - 78 * fett - 2) / 300 * 2.54L;
    groesse = 9;
    EXPECT_EQ(R_hlp6::drucken_pruef(-1, rand_fett, 1.5L, 60, QStringLiteral("DejaVu Sans"), groesse, false), 0);
}

TEST(DruckenPruef, an_index_outside_the_list_raises_the_printer_error) {
    REQUIRE_TEST_PRINTERS();
    int groesse = 10;
    EXPECT_THROW(R_hlp6::drucken_pruef(int(Printer().Printers().size()), 2, 2, 60, "Courier New", groesse, false),
                 Printers2::EPrinter);
}

TEST(Druckseite, get_caps_gives_margins_in_the_printable_area) {
    REQUIRE_TEST_PRINTERS();
    waehle("quarvel_trays");
    int xres, yres, pl, po, ph, rl, ro, sx, sy;
    get_caps(xres, yres, pl, po, ph, rl, ro, sx, sy, 2.2L, 1.5L);
    EXPECT_EQ(xres, 600);
    EXPECT_EQ(yres, 600);
    EXPECT_EQ(pl, 100);  // 12 points
    EXPECT_EQ(po, 150);  // 18 points
    EXPECT_EQ(ph, Printer().GetDeviceCaps(Printers2::VERTRES));
    EXPECT_EQ(rl, 420);  // Round(2.2 / 2.54 * 600 - 100)
    EXPECT_EQ(ro, 204);  // Round(354.33 - 150)
    EXPECT_EQ(sx, 20);
    EXPECT_EQ(sy, 20);
}

TEST(Druckseite, get_abmess_keeps_the_last_style_and_takes_the_larger_cell) {
    REQUIRE_TEST_PRINTERS();
    waehle("quarvel_trays");
    int b = 0, h = 0, bf = 0, hf = 0;
    get_abmess("DejaVu Sans", false, 10, b, h);
    EXPECT_EQ(Printer().Canvas().font.style, 0);
    get_abmess("DejaVu Sans", true, 10, bf, hf);
    EXPECT_EQ(Printer().Canvas().font.style, platform::fsBold);
    EXPECT_EQ(Printer().Canvas().font.size, 10);
    // Bold X of a proportional font is wider than its plain X.
    EXPECT_GT(bf, b);
    EXPECT_GE(hf, h);
    // 10 points on 600 dpi: about 83 pixels, not the screen's 13.
    EXPECT_GT(h, 60);
}

TEST(Druckseite, chart_styles_follow_resolution_and_colour) {
    REQUIRE_TEST_PRINTERS();
    struct Fall {
        const char *name;
        const char *queue;
        int farbe_erzwingen;
        int raster, strich, mul, div, dicke, schraffur;
        bool farbig;
    };
    const Fall faelle[] = {
        {"300 dpi colour", "quarvel_pdf", 0, 9, 4, 2, 3, 3, 13, true},
        {"600 dpi mono", "quarvel_trays", 0, 17, 8, 1, 1, 3, 27, false},
        {"600 dpi mono with colour forced", "quarvel_trays", 1, 17, 8, 1, 1, 3, 27, true},
        {"1200 dpi", "quarvel_trays_1200", 0, 34, 16, 1200, 600, 6, 54, false},
    };
    Typendef::diagramme_schrift = "Liberation Sans";
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        waehle(f.queue);
        Typendef::diagramme_farbe_erzwingen = f.farbe_erzwingen;
        zeichne::gdaten = Typendef::diag_record{};
        Printer().Canvas().font.style = platform::fsBold;
        init_druck_vorgaben();
        const Typendef::diag_record &g = zeichne::gdaten;
        EXPECT_EQ(g.raster_laenge, f.raster);
        EXPECT_EQ(g.raster_strich_laenge, f.strich);
        EXPECT_EQ(g.muster_mul, f.mul);
        EXPECT_EQ(g.muster_div, f.div);
        EXPECT_EQ(g.dicke, f.dicke);
        EXPECT_EQ(g.schraffur, f.schraffur);
        EXPECT_EQ(g.farbig, f.farbig);
        EXPECT_EQ(g.hintergrund, 0xFFFFFF);
        EXPECT_EQ(g.vorgabe_erl_text_breite, Printer().Canvas().text_width(QString(17, u'X')));
        EXPECT_EQ(Printer().Canvas().font.name, "Liberation Sans");
        EXPECT_EQ(Printer().Canvas().font.style, 0);
        EXPECT_EQ(Printer().Canvas().brush.color, platform::clWhite);
    }
    Typendef::diagramme_farbe_erzwingen = 0;
}

TEST(Druckseite, landscape_chart_page_area_turns_the_upright_margins) {
    REQUIRE_TEST_PRINTERS();
    Typendef::diagramme_oben = 2.0L;
    Typendef::diagramme_links = 2.5L;
    waehle("quarvel_trays", Printers2::poLandscape);
    platform::TRect r;
    bestimme_nutzrect(r);
    // Landscape A4 on quarvel_trays: the upright top margin (18 pt, 150 px)
    // is now on the left, the upright left one (12 pt, 100 px) at the bottom.
    EXPECT_EQ(r.Left, 472 - 150);
    EXPECT_EQ(r.Top, 354 - 100);
    EXPECT_EQ(r.Right, 6717 - 354 - 150);
    EXPECT_EQ(r.Bottom, 4758 - 591 - 100);
}

TEST(Druckseite, letterhead_millimetres_use_the_letterhead_resolution) {
    printer_xres_s1 = 600;
    printer_yres_s1 = 300;
    EXPECT_EQ(mm_in_pix_s1(254, 127), QPoint(6000, 1500));
    EXPECT_EQ(mm_in_pix_s1(1, 1), QPoint(24, 12));  // 23.62, 11.81
}

// The euro sign as lines on a recording canvas.
TEST(Eurozeichen, draws_arc_and_bars_in_a_50_by_100_cell) {
    RecordingCanvas c;
    Seitenwerte w;
    w.printer_xres = 600;
    c.font.size = 10;
    eurozeichen(w, c, 0, 0, 50, 100);
    const auto linien = c.alle(RecordingCanvas::Art::Line);
    ASSERT_GT(linien.size(), 30u);
    // r = 17, q = 28, corner (12, 15), centre (29, 43); f(8.5) = 23.56.
    EXPECT_EQ(linien.front().pts[0], QPointF(29 + 8, 43 - 24));
    const auto &bar1 = linien[linien.size() - 2];
    const auto &bar2 = linien.back();
    EXPECT_EQ(bar1.pts[0], QPointF(7, 37));
    EXPECT_EQ(bar1.pts[1], QPointF(33, 37));
    EXPECT_EQ(bar2.pts[0], QPointF(7, 49));
    EXPECT_EQ(bar2.pts[1], QPointF(30, 49));
    for (const auto &l : linien) {
        EXPECT_EQ(l.pen.width, 4);
        EXPECT_EQ(l.pen.color, platform::clBlack);
        for (const QPointF &p : l.pts) {
            EXPECT_GE(p.x(), 0);
            EXPECT_LE(p.x(), 50);
            EXPECT_GE(p.y(), 0);
            EXPECT_LE(p.y(), 100);
        }
    }
}

TEST(Eurozeichen, pen_width_by_font_size_and_resolution) {
    struct Fall {
        const char *name;
        int groesse, xres, breite;
    };
    const Fall faelle[] = {
        {"8 points at 600 dpi", 8, 600, 4},
        {"7 points at 600 dpi", 7, 600, 2},
        {"8 points at 300 dpi", 8, 300, 2},
        {"7 points at 300 dpi", 7, 300, 1},
        {"not measured (lists)", 10, 0, 2},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        RecordingCanvas c;
        Seitenwerte w;
        w.printer_xres = f.xres;
        c.font.size = f.groesse;
        eurozeichen(w, c, 10, 10, 60, 110);
        ASSERT_FALSE(c.ops.empty());
        EXPECT_EQ(c.ops.front().pen.width, f.breite);
    }
}

TEST(Eurozeichen, a_cell_without_radius_or_height_draws_nothing_and_ends) {
    struct Fall {
        const char *name;
        int x1, y1, x2, y2;
        bool zeichnet;
    };
    const Fall faelle[] = {
        {"2 pixels wide: radius 0", 0, 0, 2, 40, false},
        {"no width", 5, 0, 5, 40, false},
        {"no height", 0, 10, 50, 10, false},
        {"upside down", 0, 10, 50, 0, false},
        {"3 pixels wide: radius 1", 0, 0, 3, 40, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        RecordingCanvas c;
        eurozeichen(Seitenwerte{}, c, f.x1, f.y1, f.x2, f.y2);
        EXPECT_EQ(!c.ops.empty(), f.zeichnet);
    }
}

TEST(ZeichneBlatt, frames_the_lower_right_field_with_its_shadow) {
    RecordingCanvas c;
    Seitenwerte w;
    w.links = 100;
    w.oben = 200;
    w.breite = 10;
    w.hoehe = 20;
    w.sicherheit_x_verkleinert = 40;
    w.sicherheit_y_verkleinert = 61;
    c.brush.style = platform::BrushStyle::Clear;
    zeichne_blatt(w, 4, c);
    // Field 4: 84 cells right of and 66 lines below field 1, 80 by 62 big.
    const int x1 = 940, y1 = 1520, x2 = 1740, y2 = 2760;
    const auto linien = c.alle(RecordingCanvas::Art::Line);
    ASSERT_EQ(linien.size(), 4u);
    const QPointF ecken[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(linien[size_t(i)].pts[0], ecken[i]);
        EXPECT_EQ(linien[size_t(i)].pts[1], ecken[i + 1]);
        EXPECT_EQ(linien[size_t(i)].pen.width, 1);
    }
    const auto schatten = c.alle(RecordingCanvas::Art::Rectangle);
    ASSERT_EQ(schatten.size(), 2u);
    EXPECT_EQ(schatten[0].pts[0], QPointF(x2, y1 + 30));
    EXPECT_EQ(schatten[0].pts[1], QPointF(x2 + 20, y2 + 30));
    EXPECT_EQ(schatten[1].pts[0], QPointF(x1 + 20, y2));
    EXPECT_EQ(schatten[1].pts[1], QPointF(x2, y2 + 30));
    EXPECT_EQ(schatten[0].brush.style, platform::BrushStyle::Solid);
    EXPECT_EQ(schatten[0].brush.color, platform::clBlack);
    EXPECT_EQ(c.brush.style, platform::BrushStyle::Clear);
}

TEST(ZeichneBlatt, fields_are_laid_out_row_by_row) {
    Seitenwerte w;
    w.links = 10;
    w.oben = 20;
    w.breite = 3;
    w.hoehe = 5;
    const Blattfeld f1 = feld_auf_blatt(w, 1), f2 = feld_auf_blatt(w, 2), f3 = feld_auf_blatt(w, 3);
    EXPECT_EQ(f1.x1, 10);
    EXPECT_EQ(f1.y1, 20);
    EXPECT_EQ(f1.x2, 250);
    EXPECT_EQ(f1.y2, 330);
    EXPECT_EQ(f2.x1, 262);
    EXPECT_EQ(f2.y1, 20);
    EXPECT_EQ(f3.x1, 10);
    EXPECT_EQ(f3.y1, 350);
}

TEST(Druckseite, letterhead_pictures_are_stretched_into_their_rectangle) {
    REQUIRE_TEST_PRINTERS();
    QImage bild(2, 2, QImage::Format_RGB32);
    bild.fill(Qt::red);
    for (const char *art : {"bmp", "jpg"}) {
        SCOPED_TRACE(art);
        waehle("quarvel_pdf");
        Printer().Title = QStringLiteral("Briefkopfbild");
        Printer().BeginDoc();
        ASSERT_TRUE(Printer().Printing());
        // 600 by 300 pixels at 300 dpi: 2 by 1 inches.
        if (QByteArray(art) == "bmp")
            PrintBitmap(bild, 300, 300, 600, 300);
        else
            PrintJPEG(bild, 300, 300, 600, 300);
        Printer().EndDoc();
        cupsSetServer(nullptr);
        cups_job_t *jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "quarvel_pdf", 0, CUPS_WHICHJOBS_ALL);
        int id = 0;
        for (int i = 0; i < n; ++i)
            id = std::max(id, jobs[i].id);
        cupsFreeJobs(n, jobs);
        ASSERT_EQ(print_env::wait_for_job(id), IPP_JSTATE_COMPLETED);
        const QString pdf = print_env::output_of("quarvel_pdf", id);
        ASSERT_FALSE(pdf.isEmpty());
        const QString liste = print_env::run("pdfimages", {"-list", pdf});
        // One 2x2 image shown 2 inches wide and 1 inch high: 1 and 2 pixels an inch.
        const QStringList zeilen = liste.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(zeilen.size(), 3) << liste.toStdString();
        const QStringList spalten = zeilen[2].simplified().split(' ');
        EXPECT_EQ(spalten[3], "2");
        EXPECT_EQ(spalten[4], "2");
        EXPECT_EQ(spalten[spalten.size() - 4], "1");
        EXPECT_EQ(spalten[spalten.size() - 3], "2");
    }
}
