/*
 * Tests the PDF output path `pdf_ausgabe` by running it against `RecordingPdfLibrary` and checking
 * the calls it records: op name, numbers, text, font, size, page and underline flag. Before each
 * run the fixture sets global page settings, such as margins, letterhead fields and chart
 * recording, and fills rows through `zeilen`. Looping cases reset the row counter and the
 * recording, so only their own rows and calls count. Expected coordinates follow from the 2 cm
 * default margins noted below. Failures are checked as thrown `PdfFehler` or `Datum_f::Fehler`, as
 * false returns, or as shown dialogs.
 */
#include "common/print_qt.h"
#include "foundation/datum_f.h"
#include "output/pdf_fixture.h"
#include "output/r_print_pdf.h"
#include "platform/print/pdf_recording.h"
#include "sheet/sheet_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace R_print;
using namespace R_puffer;
using platform::RecordingPdfLibrary;
using Aufruf = RecordingPdfLibrary::Aufruf;

namespace {

// 2 cm margins: the text area is 283..2805 x 283..3997, lines are 3714 div 63
// = 58 units apart, a cell is 30 units wide at 10 points.
constexpr double L = 283, T = 283, ZH = 58, ZELLE = 30;

class PdfWeg : public AusgabeFixture {
protected:
    // Runs one output of the given document kind to the fixed path /tmp/x.pdf and returns what
    // `pdf_ausgabe` returns; the set-up test checks that this path reaches `SaveToFile`.
    bool ausgeben(tdokument_art art = berechnung) {
        Lauf l(art, false, false, true, QString(), R_defs2::pers, QStringLiteral("/tmp/x.pdf"));
        return pdf_ausgabe(l, pdf);
    }
    // Only the `DrawText` calls, in call order; tests read x from `zahlen[0]` and y from
    // `zahlen[1]`.
    std::vector<Aufruf> texte() const { return pdf.alle(QStringLiteral("DrawText")); }
    // Fresh for each test through the fixture; looping cases assign a new instance per case so
    // calls from earlier cases don't pile up.
    RecordingPdfLibrary pdf;
};

TEST_F(PdfWeg, sets_up_the_library_in_order_and_saves_under_the_file_name) {
    zeilen({{zeile_text, QStringLiteral("a")}});
    EXPECT_TRUE(ausgeben());
    // Op names in call order; the first eight must set up the library before any drawing call.
    QStringList ops;
    for (const Aufruf &a : pdf.aufrufe)
        ops << a.op;
    EXPECT_EQ(ops.mid(0, 8), (QStringList{"SetPageSize", "SetMeasurementUnits", "MultiplyScale", "SetOrigin",
                                          "CompressImages", "AddStandardFont", "AddStandardFont", "SelectFont"}));
    // Recorded arguments: measurement units 0, scale factor 0.2, origin 1.
    EXPECT_EQ(pdf.aufrufe[1].zahlen, std::vector<double>{0});
    EXPECT_EQ(pdf.aufrufe[2].zahlen, std::vector<double>{0.2});
    EXPECT_EQ(pdf.aufrufe[3].zahlen, std::vector<double>{1});
    // Saving is the very last call, after all drawing.
    EXPECT_EQ(pdf.aufrufe.back().op, "SaveToFile");
    EXPECT_EQ(pdf.aufrufe.back().text, "/tmp/x.pdf");
}

// Plain, letterhead and top margins in cm, then the expected font size and the distance between
// two consecutive rows.
struct Groessenfall {
    const char *name;
    long double ohne_links, mit_links, ohne_oben;
    double groesse;
    double zeilenhoehe;
};

TEST_F(PdfWeg, the_text_size_goes_down_at_most_twice_until_60_lines_of_78_characters_fit) {
    // Worked numbers: 78 cells of 30 units need 2340. At 4 cm left (567) the area is 2805 - 567 =
    // 2238 wide, so 9 points at 27 units (2106) is used. At 7 cm (992, 1813 wide) even 8 points
    // needs 1872, yet the size stops at 8. At 8 cm top (1134) the line distance becomes (3997 -
    // 1134) div 63 = 45.
    const Groessenfall faelle[] = {
        {"2.2 cm left: 10 points", 2.2L, 2.2L, 2, 10, 58},
        {"4 cm left: 9 points", 4, 2, 2, 9, 58},
        {"7 cm left: 8 points", 7, 2, 2, 8, 58},
        {"12 cm left: still 8 points", 12, 2, 2, 8, 58},
        {"the wider of the two left margins counts", 2, 7, 2, 8, 58},
        {"8 cm top: 9 points and closer lines", 2, 2, 8, 9, 45},
    };
    for (const Groessenfall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case starts from row 0 so rows from the previous case don't carry over.
        R_puffer::dr_zeile = 0;
        Typendef::ohne_briefkopf_links = f.ohne_links;
        Typendef::mit_briefkopf_links = f.mit_links;
        Typendef::ohne_briefkopf_oben = f.ohne_oben;
        zeilen({{zeile_text, QStringLiteral("a")}, {zeile_text, QStringLiteral("b")}});
        pdf = RecordingPdfLibrary();
        ASSERT_TRUE(ausgeben());
        const auto t = texte();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].groesse, f.groesse);
        // The y step between the two rows is the line height the output settled on.
        EXPECT_EQ(t[1].zahlen[1] - t[0].zahlen[1], f.zeilenhoehe);
    }
}

struct Seitenfall {
    const char *name;
    tdokument_art art;
    QStringList seiten;
    std::vector<double> links;  // left edge of the text on each page
};

// Letterhead pages use the letterhead margins, chart pages are landscape; a
// list gets neither.
TEST_F(PdfWeg, page_kinds_apply_to_calculations_only) {
    // Letterhead pages then start 425 units from the left instead of L.
    Typendef::mit_briefkopf_links = 3;  // 425 units
    const Seitenfall faelle[] = {
        {"calculation", berechnung, {"A4", "A4 Landscape", "A4"}, {425, L}},
        {"list", liste, {"A4", "A4", "A4"}, {L, L}},
    };
    for (const Seitenfall &f : faelle) {
        SCOPED_TRACE(f.name);
        R_puffer::dr_zeile = 0;
        // The chart row draws no text, so exactly two DrawText calls remain.
        zeilen({{zeile_briefkopf, QString()},
                {zeile_text, QStringLiteral("eins")},
                {zeile_seitenumbruch, QString()},
                {zeile_diagrammseite, QStringLiteral("xx12:2#")},
                {zeile_seitenumbruch, QString()},
                {zeile_text, QStringLiteral("drei")}});
        pdf = RecordingPdfLibrary();
        ASSERT_TRUE(ausgeben(f.art));
        EXPECT_EQ(pdf.seiten(), f.seiten);
        const auto t = texte();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].zahlen[0], f.links[0]);
        EXPECT_EQ(t[1].zahlen[0], f.links[1]);
        EXPECT_EQ(t[1].seite, 3);
    }
}

TEST_F(PdfWeg, a_page_break_first_leaves_an_empty_first_page) {
    // A non-empty id makes every page, the empty first one too, get a rotated id call.
    R_defs::id_ausdruck = QStringLiteral("ID");
    zeilen({{zeile_seitenumbruch, QString()}, {zeile_text, QStringLiteral("a")}});
    ASSERT_TRUE(ausgeben());
    EXPECT_EQ(pdf.seiten().size(), 2);
    const auto t = texte();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].seite, 2);
    // The text on page 2 starts at the top-left corner of the text area.
    EXPECT_EQ(t[0].zahlen, (std::vector<double>{L, T}));
    EXPECT_EQ(pdf.alle(QStringLiteral("DrawRotatedText")).size(), 2u);  // the id on both pages
}

TEST_F(PdfWeg, codes_switch_font_and_underline_within_a_row_and_underline_carries_on) {
    // The expectations show that codes take no cell: "b" sits one cell after "a" and "c" two cells
    // in. The five codes between "c" and "d" produce no separate run, so "cd" is drawn as one
    // piece in font 2. Underlining switched on in row 1 still holds at the start of row 2.
    zeilen({{zeile_text, QStringLiteral("a\x02" "b\x10" "c\x03\x05\x06\x1e\x1f" "d")},
            {zeile_text, QStringLiteral("e\x01" "f")}});
    ASSERT_TRUE(ausgeben());
    struct Erwartet {
        const char *text;
        double x, y;
        int schrift;
        bool unterstrichen;
    };
    const Erwartet erwartet[] = {
        {"a", L, T, 1, false},
        {"b", L + ZELLE, T, 1, true},
        {"cd", L + 2 * ZELLE, T, 2, true},
        {"e", L, T + ZH, 1, true},  // normal font again, still underlined
        {"f", L + ZELLE, T + ZH, 1, false},
    };
    const auto t = texte();
    ASSERT_EQ(t.size(), std::size(erwartet));
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(erwartet[i].text);
        EXPECT_EQ(t[i].text, QString::fromLatin1(erwartet[i].text));
        EXPECT_EQ(t[i].zahlen, (std::vector<double>{erwartet[i].x, erwartet[i].y}));
        EXPECT_EQ(t[i].schrift, erwartet[i].schrift);
        EXPECT_EQ(t[i].unterstrichen, erwartet[i].unterstrichen);
        EXPECT_EQ(t[i].groesse, 10);
    }
}

TEST_F(PdfWeg, small_print_is_six_tenths_of_the_size_and_keeps_the_cell_width) {
    struct Fall {
        const char *name;
        long double links;
        double groesse, klein, zelle;
    };
    // Small size is 6/10 of the current size rounded: 10 gives 6, 9 gives 5.4 so 5, 8 gives 4.8 so
    // 5.
    const Fall faelle[] = {{"10 points", 2, 10, 6, 30}, {"9 points: 5.4 rounds to 5", 4, 9, 5, 27},
                           {"8 points: 4.8 rounds to 5", 7, 8, 5, 24}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        R_puffer::dr_zeile = 0;
        Typendef::ohne_briefkopf_links = f.links;
        // Left edges for 2, 4 and 7 cm: 283, 567 and 992.
        const double l = f.links == 2 ? L : f.links == 4 ? 567 : 992;
        zeilen({{zeile_text, QStringLiteral("a\x0a" "bc\x0b" "d")}});
        pdf = RecordingPdfLibrary();
        ASSERT_TRUE(ausgeben());
        const auto t = texte();
        ASSERT_EQ(t.size(), 3u);
        EXPECT_EQ(t[1].groesse, f.klein);
        // Small "bc" starts one cell after "a", and "d" three cells in, so the two small letters
        // still take two full cells of the current size, e.g. 2 x 27 at 9 points.
        EXPECT_EQ(t[1].zahlen[0], l + f.zelle);
        EXPECT_EQ(t[2].groesse, f.groesse);
        EXPECT_EQ(t[2].zahlen[0], l + 3 * f.zelle);
    }
}

TEST_F(PdfWeg, the_print_id_stands_upright_in_the_left_margin_of_every_page) {
    R_defs::id_ausdruck = QStringLiteral("Q-4711");
    zeilen({{zeile_text, QStringLiteral("a")}, {zeile_seitenumbruch, QString()}, {zeile_text, QStringLiteral("b")}});
    ASSERT_TRUE(ausgeben());
    const auto ids = pdf.alle(QStringLiteral("DrawRotatedText"));
    ASSERT_EQ(ids.size(), 2u);
    for (const Aufruf &a : ids) {
        // Half the left margin less half the height of 6 points; halfway down
        // the bottom margin.
        EXPECT_EQ(a.zahlen, (std::vector<double>{L / 2 - 15, 3997 + (4210 - 3997) / 2.0, 90}));
        EXPECT_EQ(a.text, "Q-4711");
        EXPECT_EQ(a.groesse, 6);
    }
    // The text after the 6-point id is back at 10 points, so the id doesn't change the text size.
    EXPECT_EQ(texte()[1].groesse, 10);
}

TEST_F(PdfWeg, letterhead_picture_or_text_on_any_document_kind) {
    // Converted to units: left 1 cm is 142, top 0.5 cm is 71, width 18 cm is 2551, height 3 cm is
    // 425. The text starts 10 cm (1417) from the left and 1 cm (142) from the top.
    Typendef::brkopf_vonlinks = 1;
    Typendef::brkopf_vonoben = 0.5L;
    Typendef::brkopf_breite = 18;
    Typendef::brkopf_hoehe = 3;
    Typendef::brkopfmittext_vonlinks = 10;
    Typendef::brkopfmittext_vonoben = 1;
    R_defs::sammel.Briefkopftext[1] = QStringLiteral("Kanzlei");
    R_defs::sammel.Briefkopftext[3] = QStringLiteral("Straße 1");
    QTemporaryDir dir;
    const QString bild = dir.filePath(QStringLiteral("kopf.png"));
    // A readable picture file, so the picture cases reach `AddImageFromFile`.
    QImage(200, 40, QImage::Format_RGB32).save(bild);
    struct Fall {
        const char *name;
        const char *kopf;
        QString datei;
        bool fett;
        tdokument_art art;
    };
    const Fall faelle[] = {{"picture", "Bitmap/JPEG drucken", bild, false, berechnung},
                           {"picture on a list", "Bitmap/JPEG drucken", bild, false, liste},
                           {"picture without a file prints nothing", "Bitmap/JPEG drucken", QString(), false, berechnung},
                           {"text", "Text drucken", QString(), false, berechnung},
                           {"bold text on a list", "Text drucken", QString(), true, liste}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        R_puffer::dr_zeile = 0;
        R_defs::seiten_parameter.kopf_drucken = QString::fromLatin1(f.kopf);
        R_defs::sammel.Briefkopfname = f.datei;
        briefkopf_text_fettdruck = f.fett;
        zeilen({{zeile_briefkopf, QString()}, {zeile_text, QStringLiteral("a")}});
        pdf = RecordingPdfLibrary();
        ASSERT_TRUE(ausgeben(f.art));
        const auto bilder = pdf.alle(QStringLiteral("DrawImage"));
        auto t = texte();
        ASSERT_FALSE(t.empty());
        // The text row after the letterhead row still starts at T, so the letterhead row takes no
        // line of its own.
        EXPECT_EQ(t.back().zahlen[1], T) << "the letterhead row is no line";
        t.pop_back();
        if (f.kopf == std::string("Text drucken")) {
            EXPECT_TRUE(bilder.empty());
            ASSERT_EQ(t.size(), 2u);
            EXPECT_EQ(t[0].text, "Kanzlei");
            EXPECT_EQ(t[0].zahlen, (std::vector<double>{1417, 142}));
            EXPECT_EQ(t[1].text, "Straße 1");
            // Entry 3 lands two line heights below entry 1, so the entry index picks the line; the
            // empty entry in between draws nothing.
            EXPECT_EQ(t[1].zahlen, (std::vector<double>{1417, 142 + 2 * ZH}));
            EXPECT_EQ(t[0].schrift, f.fett ? 2 : 1);
        } else if (!f.datei.isEmpty()) {
            EXPECT_TRUE(t.empty());
            ASSERT_EQ(bilder.size(), 1u);
            EXPECT_EQ(pdf.alle(QStringLiteral("AddImageFromFile"))[0].text, f.datei);
            // The picture fills the letterhead box: x, y, width, height from the cm values above,
            // on calculations and lists alike.
            EXPECT_EQ(bilder[0].zahlen, (std::vector<double>{142, 71, 2551, 425}));
        } else {
            EXPECT_TRUE(t.empty());
            EXPECT_TRUE(bilder.empty());
        }
    }
}

TEST_F(PdfWeg, an_unreadable_letterhead_file_leaves_with_an_error_naming_it) {
    R_defs::seiten_parameter.kopf_drucken = QStringLiteral("Bitmap/JPEG drucken");
    R_defs::sammel.Briefkopfname = QStringLiteral("/nicht/da/kopf.bmp");
    zeilen({{zeile_briefkopf, QString()}});
    try {
        ausgeben();
        ADD_FAILURE() << "no exception";
    } catch (const platform::PdfFehler &e) {
        EXPECT_EQ(e.meldung(), "Die Bilddatei \"/nicht/da/kopf.bmp\" kann nicht gelesen werden.");
    }
    // The error leaves before saving, so no file is written.
    EXPECT_TRUE(pdf.alle(QStringLiteral("SaveToFile")).empty());
}

struct Diagrammfall {
    const char *name;
    std::uint8_t art;
    QString text;
    platform::TRect rechteck;  // empty: nothing drawn
    // Left, top, width and height of the DrawImage call; empty means no image is expected.
    std::vector<double> platz;
    double naechste_zeile_y;   // the text row after the chart
};

TEST_F(PdfWeg, chart_rows_draw_into_a_bitmap_of_one_pixel_per_unit) {
    // Chart drawing is recorded into `gezeichnet` from here on.
    diagramme_aufzeichnen();
    // The chart row follows one text line; a text row comes after it.
    const double y1 = T + ZH;
    // Numbers: the landscape chart page spans 4040 - 283 = 3757 by 2762 - 283 - 1 = 2478. In text
    // a chart is 78 x 30 = 2340 wide and 20 x 58 - 1 = 1159 high for 20 lines. Huge counts, up to
    // the largest int, are cut at the sheet bottom: 4210 - 341 = 3869 from y1 = 341. Zero or
    // negative counts draw nothing.
    const Diagrammfall faelle[] = {
        {"chart page: the whole text area, landscape", zeile_diagrammseite, QStringLiteral("xx12:1#"),
         {0, 0, 3757, 2478}, {L, T, 4040 - L, 2762 - T - 1}, T},
        {"chart in the text: 78 cells wide, n lines high", zeile_diagramm_im_text, QStringLiteral("ab7:1#20"),
         {0, 0, 2340, 20 * 58 - 1}, {L, y1, 2340, 20 * 58 - 1}, T + 2 * ZH},
        {"part 2 in the text: nothing, but a line", zeile_diagramm_im_text, QStringLiteral("ab7:2#20"), {}, {},
         T + 2 * ZH},
        {"part 2 of a chart page: nothing", zeile_diagrammseite, QStringLiteral("xx12:2#"), {}, {}, T},
        {"huge line count: cut at the sheet's bottom edge", zeile_diagramm_im_text, QStringLiteral("ab7:1#99999"),
         {0, 0, 2340, 4210 - 341}, {L, y1, 2340, 4210 - 341}, T + 2 * ZH},
        {"the largest line count: cut, no overflow", zeile_diagramm_im_text, QStringLiteral("ab7:1#2147483647"),
         {0, 0, 2340, 4210 - 341}, {L, y1, 2340, 4210 - 341}, T + 2 * ZH},
        {"no lines: nothing", zeile_diagramm_im_text, QStringLiteral("ab7:1#0"), {}, {}, T + 2 * ZH},
        {"negative lines: nothing", zeile_diagramm_im_text, QStringLiteral("ab7:1#-3"), {}, {}, T + 2 * ZH},
    };
    for (const Diagrammfall &f : faelle) {
        SCOPED_TRACE(f.name);
        R_puffer::dr_zeile = 0;
        gezeichnet.clear();
        // A chart page is preceded by a page break, so it becomes a page of its own.
        if (f.art == zeile_diagrammseite)
            zeilen({{zeile_seitenumbruch, QString()}, {f.art, f.text}, {zeile_text, QStringLiteral("x")}});
        else
            zeilen({{zeile_text, QStringLiteral("v")}, {f.art, f.text}, {zeile_text, QStringLiteral("x")}});
        pdf = RecordingPdfLibrary();
        ASSERT_TRUE(ausgeben());
        const auto bilder = pdf.alle(QStringLiteral("DrawImage"));
        // A chart in the text takes one line, so "x" comes at T + 2 ZH whatever the count. After a
        // chart page, "x" starts at T on the next page.
        EXPECT_EQ(texte().back().zahlen[1], f.naechste_zeile_y);
        if (f.platz.empty()) {
            EXPECT_TRUE(bilder.empty());
            EXPECT_TRUE(gezeichnet.empty());
            continue;
        }
        ASSERT_EQ(gezeichnet.size(), 1u);
        EXPECT_EQ(gezeichnet[0].komplett, f.rechteck);
        EXPECT_EQ(gezeichnet[0].nutz, f.rechteck);
        // The chart type is the number between the two-character prefix and the colon, e.g. 12 in
        // "xx12:1#".
        EXPECT_EQ(gezeichnet[0].diagr_typ, f.text.mid(2, f.text.indexOf(u':') - 2).toInt());
        ASSERT_EQ(bilder.size(), 1u);
        EXPECT_EQ(bilder[0].zahlen, f.platz);
        ASSERT_EQ(pdf.bilder.size(), 1u);
        // The bitmap has one pixel per unit of the chart rectangle.
        EXPECT_EQ(pdf.bilder[0].size(), QSize(f.rechteck.Right, f.rechteck.Bottom));
        // The centre is expected white and the corner red, so what the chart drawing put into the
        // bitmap reaches the PDF image.
        EXPECT_EQ(pdf.bilder[0].pixel(f.rechteck.Right / 2, f.rechteck.Bottom / 2), qRgb(255, 255, 255));
        EXPECT_EQ(pdf.bilder[0].pixel(0, 0), qRgb(255, 0, 0));
    }
}

TEST_F(PdfWeg, chart_styles_for_print_with_explanation_and_title_only_on_a_chart_page) {
    diagramme_aufzeichnen();
    zeilen({{zeile_diagramm_im_text, QStringLiteral("ab7:1#10")}, {zeile_diagrammseite, QStringLiteral("xx8:1#")}});
    ASSERT_TRUE(ausgeben());
    ASSERT_EQ(gezeichnet.size(), 2u);
    // Both charts share every style except `erlaeut` and `titel`, which are 1 only for the chart
    // page.
    const QString gemeinsam = QStringLiteral(
        "hintergrund=ffffff farbig=1 schraffur=16 erl_breite=510 dicke=1 raster=9,4 muster=1/1 achsen=2 beschr=25 "
        "flaechen_pen=5 legende=25 linien=16 x_titel=22 allg=25 schrumpfen=0 ");
    EXPECT_EQ(gezeichnet[0].stile, gemeinsam + QStringLiteral("erlaeut=0 titel=0"));
    EXPECT_EQ(gezeichnet[1].stile, gemeinsam + QStringLiteral("erlaeut=1 titel=1"));
}

TEST_F(PdfWeg, a_malformed_chart_row_leaves_with_an_error_naming_the_row_and_saves_nothing) {
    // Six malformed forms: hash before colon, no hash, empty type, non-digit type, empty line
    // count, and text after the count.
    const std::pair<std::uint8_t, const char *> faelle[] = {
        {zeile_diagrammseite, "xx12#1:"}, {zeile_diagrammseite, "xx12:1"},    {zeile_diagramm_im_text, "ab:1#3"},
        {zeile_diagrammseite, "xx1x:1#"}, {zeile_diagramm_im_text, "ab7:1#"}, {zeile_diagramm_im_text, "ab7:1#3 Zeilen"},
    };
    for (const auto &[art, text] : faelle) {
        SCOPED_TRACE(text);
        R_puffer::dr_zeile = 0;
        zeilen({{zeile_text, QStringLiteral("a")}, {art, QString::fromLatin1(text)}});
        pdf = RecordingPdfLibrary();
        try {
            ausgeben();
            ADD_FAILURE() << "no exception";
        } catch (const Datum_f::Fehler &e) {
            // The message counts rows from 1, so the chart row after "a" is row 2.
            EXPECT_EQ(e.meldung(), QStringLiteral("Die Diagrammzeile 2 \"") + QString::fromLatin1(text) +
                                       QStringLiteral("\" ist fehlerhaft."));
        }
        EXPECT_TRUE(pdf.alle(QStringLiteral("SaveToFile")).empty());
    }
}

// Letterhead pages may start lower than the page the line height was taken
// from; their last lines would leave the sheet.
TEST_F(PdfWeg, a_line_that_would_leave_the_sheet_starts_a_new_page_first) {
    Typendef::ohne_briefkopf_oben = 1;  // 142: lines 3855 div 63 = 61 apart
    // 10 cm, so letterhead pages begin their text at 1417.
    Typendef::mit_briefkopf_oben = 10;  // 1417
    struct Fall {
        const char *name;
        bool briefkopf;
        int zeilen;
        int seiten;
        int auf_seite_1;
    };
    // Plain pages: line 67 starts at 142 + 66 x 61 = 4168 and ends at 4229.
    const Fall faelle[] = {{"63 lines on a plain page", false, 63, 1, 63},
                           {"66 lines still end on the sheet", false, 66, 1, 66},
                           {"line 67 goes to a new page", false, 67, 2, 66},
                           {"letterhead page: 45 lines fit", true, 63, 2, 45}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        R_puffer::dr_zeile = 0;
        if (f.briefkopf)
            zeilen({{zeile_briefkopf, QString()}});
        for (int i = 0; i < f.zeilen; ++i)
            zeilen({{zeile_text, QString::number(i)}});
        pdf = RecordingPdfLibrary();
        ASSERT_TRUE(ausgeben());
        EXPECT_EQ(pdf.seiten().size(), f.seiten);
        const auto t = texte();
        int erste = 0;
        for (const Aufruf &a : t)
            erste += a.seite == 1;
        EXPECT_EQ(erste, f.auf_seite_1);
        for (const Aufruf &a : t)
            EXPECT_LE(a.zahlen[1] + 61, 4210);
        if (f.seiten == 2) {
            // The first line on the second page sits at the plain top margin, even after a
            // letterhead page.
            EXPECT_EQ(t[f.auf_seite_1].zahlen[1], 142) << "a plain page starts at the top";
            EXPECT_EQ(pdf.alle(QStringLiteral("DrawRotatedText")).size(), 2u);
        }
    }
}

TEST_F(PdfWeg, rows_of_other_kinds_write_nothing) {
    // Only the `zeile_nicht_textdatei` row is drawn, and at T, so the other rows neither print nor
    // take a line.
    zeilen({{zeile_nur_textdatei, QStringLiteral("nur Datei")}, {3, QStringLiteral("drei")}, {zeile_nicht_textdatei, QStringLiteral("b")}});
    ASSERT_TRUE(ausgeben());
    const auto t = texte();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "b");
    EXPECT_EQ(t[0].zahlen[1], T);
}

TEST_F(PdfWeg, a_failed_save_shows_its_message_and_fails) {
    zeilen({{zeile_text, QStringLiteral("a")}});
    // A result of 0 from `SaveToFile` is treated as a failed save.
    pdf.speichern_ergebnis = 0;
    bool ok = true;
    // Collects the dialogs shown while the output runs.
    const auto shown = sheet_test::answering_dialogs([&] { ok = ausgeben(); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, pdf_speicherfehler);
    EXPECT_EQ(pdf_speicherfehler,
              "Das Dokument konnte nicht als PDF-Datei gepeichert werden!\r\rMögliche Ursachen sind:\r"
              "- Fehlende Schreibrechte oder Speichermangel auf dem Datenträger\r"
              "- Eine PDF-Datei mit gleichem Namen besteht bereits und/oder ist geöffnet.");
}

}  // namespace

namespace {

TEST_F(PdfWeg, a_failing_set_up_ends_the_road_with_false_and_no_message) {
    // If any of these set-up calls fails, the output returns false without a dialog, without
    // drawing and without saving.
    for (const char *op : {"SetPageSize", "MultiplyScale", "CompressImages", "AddStandardFont"}) {
        SCOPED_TRACE(op);
        R_puffer::dr_zeile = 0;
        zeilen({{zeile_text, QStringLiteral("a")}});
        pdf = RecordingPdfLibrary();
        pdf.fehler_bei = QString::fromLatin1(op);
        bool ok = true;
        const auto shown = sheet_test::answering_dialogs([&] { ok = ausgeben(); });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(texte().empty());
        EXPECT_TRUE(pdf.alle(QStringLiteral("SaveToFile")).empty());
    }
}

TEST_F(PdfWeg, a_library_error_while_drawing_leaves_the_road) {
    zeilen({{zeile_text, QStringLiteral("a")}});
    pdf.fehler_bei = QStringLiteral("DrawText");
    // A library error during drawing propagates as `PdfFehler` rather than a false return, and
    // nothing is saved.
    EXPECT_THROW(ausgeben(), platform::PdfFehler);
    EXPECT_TRUE(pdf.alle(QStringLiteral("SaveToFile")).empty());
}

}  // namespace
