/*
 * Drives the Word output road (ausgabe->word) end to end against a running office server. Each
 * test fills the row buffer with put(text, kind), then reads the resulting text document back
 * through the office's automation interface or, for layout, through a PDF export read by poppler.
 * The fixture helpers find the single open text document, check that no document was left with
 * locked controllers, and set up a letterhead picture in the global page settings. All tests share
 * the global buffer and settings, so loops reset R_puffer::dr_zeile before refilling and close all
 * text documents before the next run expects exactly one. Failure tests inject errors or document
 * closing through Automation's failure hook, then prove that a following run still works.
 */
#include "common/poppler.h"
#include "common/systemtexte.h"
#include "word_office_fixture.h"
#include "zeilen_zufall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace output_test;
using Automation::Variant;
using R_puffer::put;

namespace {

// A picture standing in for a rendered chart: 360 x 270, one colour.
QImage diagrammbild() {
    // The size gives a 4:3 picture, the same ratio the chart tests expect for pasted charts.
    QImage img(360, 270, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    return img;
}

// The Word road on the real server and a test office without text documents.
class WordWegOffice : public WordOfficeTest {
protected:
    Variant einziges_dokument() {
        const auto docs = word_docs::text_documents();
        // EXPECT rather than ASSERT lets the caller go on; with no document an empty Variant comes
        // back instead of calling front() on an empty list.
        EXPECT_EQ(docs.size(), 1u);
        return docs.empty() ? Variant() : docs.front();
    }
    static bool irgendeines_gesperrt() {
        // Returns true as soon as any open text document reports locked controllers; tests expect
        // false after each run, whether it succeeded or failed.
        for (const auto &d : word_docs::text_documents())
            if (d.invoke("hasControllersLocked").toBool())
                return true;
        return false;
    }
    // A letterhead picture (kopf.png in dir, 200 x 100) and the letterhead
    // page's set-up: 4 cm top, 2.5 cm left, Arial 11. Returns the picture's file.
    static QString briefkopf_als_bild(const QTemporaryDir &dir) {
        const QString bild = dir.filePath(QStringLiteral("kopf.png"));
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        EXPECT_TRUE(img.save(bild));
        // This print mode selects the picture letterhead; the letterhead-text test uses the text
        // mode instead.
        R_defs::seiten_parameter.kopf_drucken = QStringLiteral("Bitmap/JPEG drucken");
        R_defs::sammel.Briefkopfname = bild;
        // 4.0 cm top and 2.5 cm left appear in the letterhead page style as 4000 and 2500
        // hundredths of a millimetre.
        Typendef::mit_briefkopf_oben = 4.0L;
        Typendef::mit_briefkopf_links = 2.5L;
        Typendef::mit_briefkopf_schrift = QStringLiteral("Arial");
        Typendef::mit_briefkopf_groesse = 11;
        return bild;
    }
};

QStringList absatztexte(const Variant &text) {
    QStringList l;
    // Walks the paragraph enumeration of a text object, so only paragraphs are listed, each as its
    // plain string without formatting.
    const auto paras = text.invoke("createEnumeration");
    while (paras.invoke("hasMoreElements").toBool())
        l << paras.invoke("nextElement").invoke("getString").toString();
    return l;
}

// Page values in 1/100 mm, each to within 2 (a point is 3.5); -1 is not checked.
struct Seite {
    bool quer;
    int oben, links, rechts, unten;
};

void erwarte_seite(const Variant &stil, const Seite &s) {
    EXPECT_EQ(stil.get("IsLandscape").toBool(), s.quer);
    // Page size is fixed to A4: 21000 x 29700, with width and height swapped when landscape.
    EXPECT_NEAR(stil.get("Width").toInt(), s.quer ? 29700 : 21000, 2);
    EXPECT_NEAR(stil.get("Height").toInt(), s.quer ? 21000 : 29700, 2);
    EXPECT_NEAR(stil.get("TopMargin").toInt(), s.oben, 2);
    EXPECT_NEAR(stil.get("LeftMargin").toInt(), s.links, 2);
    // A negative expected margin skips the check; this is used where the value comes from another
    // page's style.
    if (s.rechts >= 0) {
        EXPECT_NEAR(stil.get("RightMargin").toInt(), s.rechts, 2);
    }
    if (s.unten >= 0) {
        EXPECT_NEAR(stil.get("BottomMargin").toInt(), s.unten, 2);
    }
}

TEST_F(WordWegOffice, rows_become_sections_with_their_page_set_up_and_formatted_runs) {
    QTemporaryDir dir;
    briefkopf_als_bild(dir);
    // Setting 1 stores the picture in the document; the stored-file test shows that 0 and 2 keep a
    // link.
    R_defs::seiten_parameter.briefkopf_in_textverarb_einbetten = 1;
    // These offsets place the picture: 1.0 cm and 0.5 cm reach the graphic as 1000 and 500,
    // checked at the end of the test.
    Typendef::brkopf_vonlinks = 1.0L;
    Typendef::brkopf_vonoben = 0.5L;

    // The kind-15 row carries no text into the document: the expected paragraph list starts with
    // the greeting.
    put(QStringLiteral("Kopf"), 15);
    // Codes 16 and 17 bracket "Damen", which the run checks below expect as the only bold run.
    put(QStringLiteral("Sehr geehrte ") + QChar(16) + QStringLiteral("Damen") + QChar(17) +
            QStringLiteral(" und Herren"),
        0);
    // The control characters vanish from the text, leaving "unterstrichenkleinstill"; the runs
    // below show the text after code 2 underlined and the text after code 10 at height 6.
    put(QChar(2) + QStringLiteral("unterstrichen") + QChar(1) + QChar(10) + QStringLiteral("klein") + QChar(11) +
            QChar(3) + QChar(5) + QStringLiteral("still") + QChar(6) + QChar(30) + QChar(31),
        4);
    // This kind-2 row does not reach the document; it is absent from the expected paragraphs.
    put(QStringLiteral("nur Textdatei"), 2);
    // Kind-6 rows start a new part: the expectations below find four page styles for four parts.
    put(QString(), 6);
    put(QStringLiteral("Seite zwei"), 0);
    put(QString(), 6);
    put(QStringLiteral("xx8:2#"), 11);  // part 2: nothing, yet a chart page
    put(QString(), 6);
    put(QStringLiteral("Seite vier"), 0);

    std::vector<Shown> shown;
    // Success with no shown messages is the normal outcome; the failure tests show that messages
    // appear when a step fails.
    ASSERT_TRUE(ausgabe->word(&shown));
    EXPECT_TRUE(shown.empty());
    const Variant doc = einziges_dokument();
    const auto absaetze = word_docs::absaetze(doc);
    QStringList texte;
    for (const auto &a : absaetze)
        texte << a.text;
    // Empty entries are paragraphs with no text, among them the one on the chart page (index 5).
    EXPECT_EQ(texte, QStringList({"Sehr geehrte Damen und Herren", "unterstrichenkleinstill", "", "Seite zwei", "",
                                  "", "Seite vier", ""}));
    ASSERT_EQ(absaetze.size(), 8u);

    // Letterhead page, plain page, chart page, plain page: four sections.
    SCOPED_TRACE("letterhead page");
    // Letterhead page: top and left come from the letterhead set-up (4 cm, 2.5 cm); its right and
    // bottom are read back and used as the expectation for the next page.
    erwarte_seite(word_docs::seitenstil(doc, absaetze[0].seitenstil), {false, 4000, 2500, -1, -1});
    const Variant kopfstil = word_docs::seitenstil(doc, absaetze[0].seitenstil);
    const int rechts1 = kopfstil.get("RightMargin").toInt(), unten1 = kopfstil.get("BottomMargin").toInt();
    SCOPED_TRACE("plain page keeps right and bottom of the letterhead page");
    erwarte_seite(word_docs::seitenstil(doc, absaetze[3].seitenstil), {false, 2200, 2200, rechts1, unten1});
    SCOPED_TRACE("chart page");
    // The chart page is landscape, 29700 wide, with its own margins of 1500 and 2200.
    erwarte_seite(word_docs::seitenstil(doc, absaetze[5].seitenstil), {true, 1500, 2200, 1500, 2200});
    SCOPED_TRACE("plain page after the chart page");
    // The page after the chart page takes right 1500 and bottom 2200 from the chart page, just as
    // page two took them from the letterhead page, while top and left return to 2200.
    erwarte_seite(word_docs::seitenstil(doc, absaetze[6].seitenstil), {false, 2200, 2200, 1500, 2200});
    // Distinct page style names in paragraph order; four shows that each part got a style of its
    // own.
    QStringList stile;
    for (const auto &a : absaetze)
        if (!stile.contains(a.seitenstil))
            stile << a.seitenstil;
    EXPECT_EQ(stile.size(), 4);

    // Runs: bold and underline switched by the codes, small print back to 10.
    const auto &r1 = absaetze[0].laeufe;
    // ASSERT before indexing, so a shorter run list is never read out of range.
    ASSERT_EQ(r1.size(), 3u);
    EXPECT_EQ(r1[0].text, "Sehr geehrte ");
    EXPECT_FALSE(r1[0].fett);
    EXPECT_EQ(r1[0].schrift, "Arial");
    EXPECT_DOUBLE_EQ(r1[0].hoehe, 11);
    EXPECT_EQ(r1[1].text, "Damen");
    EXPECT_TRUE(r1[1].fett);
    EXPECT_FALSE(r1[2].fett);
    const auto &r2 = absaetze[1].laeufe;
    ASSERT_EQ(r2.size(), 3u);
    EXPECT_EQ(r2[0].text, "unterstrichen");
    EXPECT_TRUE(r2[0].unterstrichen);
    EXPECT_EQ(r2[1].text, "klein");
    EXPECT_FALSE(r2[1].unterstrichen);
    // The small-print run is 6 high; after the closing codes the height is back to 10, not the
    // letterhead's 11.
    EXPECT_DOUBLE_EQ(r2[1].hoehe, 6);
    EXPECT_EQ(r2[2].text, "still");
    EXPECT_DOUBLE_EQ(r2[2].hoehe, 10);

    // The letterhead picture floats behind the text at its place on the page.
    const Variant bilder = doc.invoke("getGraphicObjects");
    ASSERT_EQ(bilder.invoke("getCount").toInt(), 1);
    const Variant b = bilder.invoke("getByIndex", {0});
    // Not opaque means the picture lies behind the text.
    EXPECT_FALSE(b.get("Opaque").toBool());
    EXPECT_NEAR(b.get("HoriOrientPosition").toInt(), 1000, 2);
    EXPECT_NEAR(b.get("VertOrientPosition").toInt(), 500, 2);
    EXPECT_FALSE(irgendeines_gesperrt());
}

TEST_F(WordWegOffice, letterhead_text_box_holds_the_lines_that_are_not_empty) {
    // Text mode puts the non-empty letterhead lines into a text frame rather than a picture.
    R_defs::seiten_parameter.kopf_drucken = QStringLiteral("Text drucken");
    R_print::briefkopf_text_fettdruck = true;
    R_defs::sammel.Briefkopftext[1] = QStringLiteral("Erste");
    R_defs::sammel.Briefkopftext[3] = QStringLiteral("Dritte");
    R_defs::sammel.Briefkopftext[8] = QStringLiteral("Achte");
    Typendef::mit_briefkopf_schrift = QStringLiteral("Arial");
    Typendef::mit_briefkopf_groesse = 12;
    Typendef::brkopfmittext_vonlinks = 2.0L;
    Typendef::brkopfmittext_vonoben = 1.0L;
    put(QStringLiteral("K"), 15);
    put(QStringLiteral("Text"), 0);
    ASSERT_TRUE(ausgabe->word());
    const Variant doc = einziges_dokument();
    // The main text holds only "Text" and a final empty paragraph; the kind-15 row adds no text of
    // its own.
    EXPECT_EQ(word_docs::texte(doc), QStringList({"Text", ""}));
    const Variant rahmen = doc.invoke("getTextFrames");
    ASSERT_EQ(rahmen.invoke("getCount").toInt(), 1);
    const Variant r = rahmen.invoke("getByIndex", {0});
    EXPECT_EQ(absatztexte(r.invoke("getText")), QStringList({"Erste", "Dritte", "Achte"}));
    const Variant cursor = r.invoke("getText").invoke("createTextCursor");
    // 150 is the office's bold font weight, following briefkopf_text_fettdruck.
    EXPECT_DOUBLE_EQ(cursor.get("CharWeight").toDouble(), 150.0);
    EXPECT_EQ(cursor.get("CharFontName").toString(), "Arial");
    // Bold stays in the box: the main text after it is not bold.
    const auto a = word_docs::absaetze(doc);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(a[0].laeufe.empty());
    EXPECT_FALSE(a[0].laeufe[0].fett);
}

TEST_F(WordWegOffice, with_a_file_name_the_document_is_saved_as_word_97_and_closed) {
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("ergebnis.doc"));
    put(QStringLiteral("Test 2018"), 0);
    // A non-empty file name makes the road save and then close the document, so no text document
    // stays open.
    ASSERT_TRUE(ausgabe->word(nullptr, QString(), datei));
    EXPECT_TRUE(word_docs::text_documents().empty());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(8).toHex(), "d0cf11e0a1b11ae1");  // a compound file, as Word 97 writes
}

// The Writer road stores a relative name in the same place.
TEST_F(WordWegOffice, a_relative_file_name_is_saved_in_the_working_directory) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("arbeit/unter")));
    const QString vorher = QDir::currentPath();
    // The working directory becomes arbeit, so the relative name resolves to
    // arbeit/unter/ergebnis.doc.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("arbeit"))));
    put(QStringLiteral("Test 2018"), 0);
    const bool ok = ausgabe->word(nullptr, QString(), QStringLiteral("unter/ergebnis.doc"));
    // Restored before the ASSERT, so a failure cannot leave later tests running in the temporary
    // directory.
    QDir::setCurrent(vorher);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("arbeit/unter/ergebnis.doc"))).isFile());
}

TEST_F(WordWegOffice, an_empty_buffer_gives_an_empty_open_document) {
    ASSERT_TRUE(ausgabe->word());
    const Variant doc = einziges_dokument();
    // Even with nothing in the buffer, the document has one empty paragraph.
    EXPECT_EQ(word_docs::texte(doc), QStringList({""}));
    EXPECT_FALSE(irgendeines_gesperrt());
}

TEST_F(WordWegOffice, the_title_reaches_the_document_properties_verbatim) {
    // Quotes, an umlaut and a backslash check that the title is passed on without escaping or
    // other changes.
    const QString titel = QStringLiteral(R"(Rente "Müller" C:\Daten)");
    put(QStringLiteral("x"), 0);
    ASSERT_TRUE(ausgabe->word(nullptr, titel));
    const Variant doc = einziges_dokument();
    EXPECT_EQ(doc.invoke("getDocumentProperties").get("Title").toString(), titel);
    EXPECT_EQ(word_docs::texte(doc), QStringList({"x", ""}));
}

TEST_F(WordWegOffice, charts_are_pasted_on_a_landscape_page_of_their_own_and_into_the_text_at_their_sizes) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("diagramm.png"));
    ASSERT_TRUE(diagrammbild().save(png));
    struct Aufruf {
        std::int32_t nummer;
        QString titel;
        bool erlaeut, titel_darstellen, quer, gering;
    };
    std::vector<Aufruf> aufrufe;
    // Replaces the chart renderer: each call records the chart number, the title flags and the
    // page flags, then puts the file picture on the office clipboard for the road to paste.
    diagramm_anbindung::set_ersatz({{}, [&](Typendef::diag_record &d, bool quer, bool gering) {
                                        aufrufe.push_back({zeichne::diagr_typ, d.titel1, d.erlaeut,
                                                           d.titel_darstellen, quer, gering});
                                        office_docs::picture_to_clipboard(png);  // the renderer's hand-over
                                        return true;
                                    }});
    put(QStringLiteral("vorher"), 0);
    put(QString(), 6);
    put(QStringLiteral("xx8:1#"), 11);
    put(QString(), 6);
    put(QStringLiteral("im Text"), 0);
    // Two in-text rows for chart 8, parts 1 and 2; the part-2 row adds neither a renderer call nor
    // a picture.
    put(QStringLiteral("ab8:1#20"), 12);
    put(QStringLiteral("ab8:2#20"), 12);
    put(QStringLiteral("danach"), 0);
    std::vector<Shown> shown;
    ASSERT_TRUE(ausgabe->word(&shown));
    EXPECT_TRUE(shown.empty());

    // Chart 8 filled by the catalogue twice; the part-2 row draws nothing.
    ASSERT_EQ(aufrufe.size(), 2u);
    for (const Aufruf &a : aufrufe) {
        EXPECT_EQ(a.nummer, 8);
        EXPECT_FALSE(a.titel.isEmpty());
        // Both calls ask for landscape, the in-text chart's call too.
        EXPECT_TRUE(a.quer);
        EXPECT_FALSE(a.gering);
    }
    // The page chart shows its title; the in-text chart shows neither title nor explanation.
    EXPECT_TRUE(aufrufe[0].titel_darstellen);
    EXPECT_FALSE(aufrufe[1].titel_darstellen);
    EXPECT_FALSE(aufrufe[1].erlaeut);

    const Variant doc = einziges_dokument();
    const Variant bilder = doc.invoke("getGraphicObjects");
    ASSERT_EQ(bilder.invoke("getCount").toInt(), 2);
    std::vector<std::pair<int, int>> groessen;
    for (int i = 0; i < 2; ++i) {
        const Variant b = bilder.invoke("getByIndex", {i});
        groessen.emplace_back(b.get("Width").toInt(), b.get("Height").toInt());
    }
    // Sorted because the order of graphic objects is not fixed; after sorting, the smaller one is
    // the in-text chart.
    std::sort(groessen.begin(), groessen.end());
    // In the text: 16.44 x 11.4 cm; on its page: 653.3 x 490 pt, 4:3.
    EXPECT_NEAR(groessen[0].first, 16440, 4);
    EXPECT_NEAR(groessen[0].second, 11400, 4);
    EXPECT_NEAR(groessen[1].first, 23048, 4);
    EXPECT_NEAR(groessen[1].second, 17286, 4);

    const auto absaetze = word_docs::absaetze(doc);
    QStringList stile;
    for (const auto &a : absaetze)
        if (!stile.contains(a.seitenstil))
            stile << a.seitenstil;
    // Three styles in paragraph order: portrait before the chart, landscape for the chart page,
    // portrait again after it.
    ASSERT_EQ(stile.size(), 3);
    EXPECT_FALSE(word_docs::seitenstil(doc, stile[0]).get("IsLandscape").toBool());
    EXPECT_TRUE(word_docs::seitenstil(doc, stile[1]).get("IsLandscape").toBool());
    EXPECT_FALSE(word_docs::seitenstil(doc, stile[2]).get("IsLandscape").toBool());
    QStringList texte = word_docs::texte(doc);
    // Empty paragraphs are dropped, so only the text rows are compared.
    texte.removeAll(QString());
    EXPECT_EQ(texte, QStringList({"vorher", "im Text", "danach"}));
    EXPECT_FALSE(irgendeines_gesperrt());
}

// The whole way: the catalogue fills chart 8, the renderer hands its bitmap to
// the office's clipboard, the server pastes it.
TEST_F(WordWegOffice, rendered_charts_reach_the_document_on_their_page_and_in_the_text) {
    // Without set_ersatz in this test, the pasted picture comes from the renderer itself.
    put(QStringLiteral("xx8:1#"), 11);
    put(QString(), 6);
    put(QStringLiteral("im Text"), 0);
    put(QStringLiteral("ab8:1#20"), 12);
    std::vector<Shown> shown;
    ASSERT_TRUE(ausgabe->word(&shown));
    EXPECT_TRUE(shown.empty());
    const Variant doc = einziges_dokument();
    const Variant bilder = doc.invoke("getGraphicObjects");
    ASSERT_EQ(bilder.invoke("getCount").toInt(), 2);
    std::vector<std::pair<int, int>> groessen;
    for (int i = 0; i < 2; ++i) {
        const Variant b = bilder.invoke("getByIndex", {i});
        groessen.emplace_back(b.get("Width").toInt(), b.get("Height").toInt());
        const Variant g = b.get("Graphic");
        // The pasted bitmap is 3600 x 2700 pixels, not the 360 x 270 test picture, so it is the
        // renderer's bitmap that reached the document.
        EXPECT_EQ(g.get("SizePixel").get("Width").toInt(), 3600);
        EXPECT_EQ(g.get("SizePixel").get("Height").toInt(), 2700);
    }
    std::sort(groessen.begin(), groessen.end());
    EXPECT_NEAR(groessen[0].first, 16440, 4);
    EXPECT_NEAR(groessen[0].second, 11400, 4);
    EXPECT_NEAR(groessen[1].first, 23048, 4);
    EXPECT_NEAR(groessen[1].second, 17286, 4);
    const auto absaetze = word_docs::absaetze(doc);
    ASSERT_FALSE(absaetze.empty());
    // The first paragraph sits on the landscape chart page, the last on a portrait page.
    EXPECT_TRUE(word_docs::seitenstil(doc, absaetze.front().seitenstil).get("IsLandscape").toBool());
    EXPECT_FALSE(word_docs::seitenstil(doc, absaetze.back().seitenstil).get("IsLandscape").toBool());
}

// The document as the user sees it: exported as PDF, read back page by page.
std::vector<poppler::Seite> als_pdf(const Variant &doc, const QTemporaryDir &dir) {
    const QString pdf = dir.filePath(QStringLiteral("ansicht.pdf"));
    // storeToURL takes its options as a PropertyValue array; FilterName selects the PDF export
    // filter.
    auto filter = Uno::create_struct("com.sun.star.beans.PropertyValue");
    filter.put("Name", "FilterName");
    filter.put("Value", "writer_pdf_Export");
    // Written to a fixed name in dir, so each call overwrites the previous export.
    doc.invoke("storeToURL", {QUrl::fromLocalFile(pdf).toString(), Variant::array({filter})});
    return poppler::seiteninhalt(pdf);
}

// Each chart row whatever follows it: kind 11 alone on the landscape page
// made for it, kind 12 in the text between the rows around it. The road runs
// with screen updating off, as always; the picture comes from a file on the
// clipboard or from the renderer.
TEST_F(WordWegOffice, charts_stand_on_their_landscape_page_or_at_their_place_in_the_text_whatever_rows_follow) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("diagramm.png"));
    ASSERT_TRUE(diagrammbild().save(png));
    struct Zeile {
        const char *text;
        std::uint8_t art;
    };
    struct Fall {
        const char *name;
        std::vector<Zeile> zeilen;
        std::vector<QStringList> seiten;  // the texts of each page, top to bottom
        std::vector<bool> quer;
        int bildseite;                    // counted from 1
        const char *darueber, *darunter;  // the texts around the picture on its page
    };
    // Each case lists rows as text and kind, with the expected page texts and orientations;
    // darueber and darunter are null where the picture stands alone on its page.
    const Fall faelle[] = {
        {"page chart between rows", {{"vorher", 0}, {"", 6}, {"xx8:1#", 11}, {"", 6}, {"danach", 0}},
         {{"vorher"}, {}, {"danach"}}, {false, true, false}, 2, nullptr, nullptr},
        {"page chart first", {{"xx8:1#", 11}, {"", 6}, {"danach", 0}}, {{}, {"danach"}}, {true, false}, 1, nullptr,
         nullptr},
        {"page chart last", {{"vorher", 0}, {"", 6}, {"xx8:1#", 11}}, {{"vorher"}, {}}, {false, true}, 2, nullptr,
         nullptr},
        {"chart in the text", {{"vorher", 0}, {"im Text", 0}, {"ab8:1#20", 12}, {"danach", 0}},
         {{"vorher", "im Text", "danach"}}, {false}, 1, "im Text", "danach"},
    };
    // Every case runs twice: once with the file picture handed over by a replacement, once with
    // the real renderer.
    for (const bool gezeichnet : {false, true}) {
        for (const Fall &f : faelle) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromUtf8(f.name),
                                                       gezeichnet ? QStringLiteral("rendered chart")
                                                                  : QStringLiteral("picture from a file"))
                             .toStdString());
            if (gezeichnet)
                diagramm_anbindung::set_ersatz({});
            else
                diagramm_anbindung::set_ersatz({{}, [&](Typendef::diag_record &, bool, bool) {
                                                    office_docs::picture_to_clipboard(png);
                                                    return true;
                                                }});
            // Resetting the buffer position keeps the previous case's rows out of this one.
            R_puffer::dr_zeile = 0;
            for (const Zeile &z : f.zeilen)
                put(QString::fromUtf8(z.text), z.art);
            std::vector<Shown> shown;
            ASSERT_TRUE(ausgabe->word(&shown));
            EXPECT_TRUE(shown.empty());
            const auto seiten = als_pdf(einziges_dokument(), dir);
            ASSERT_EQ(seiten.size(), f.seiten.size()) << poppler::beschreibung(seiten);
            int bilder = 0;
            for (size_t i = 0; i < seiten.size(); ++i) {
                SCOPED_TRACE("page " + std::to_string(i + 1));
                const poppler::Seite &s = seiten[i];
                // Landscape is judged by the PDF page being wider than it is high.
                EXPECT_EQ(s.breite > s.hoehe, f.quer[i]);
                QStringList texte;
                for (const auto &t : s.texte)
                    texte << t.text;
                EXPECT_EQ(texte, f.seiten[i]);
                bilder += int(s.bilder.size());
            }
            // Exactly one picture across all pages, and it must be on the page the case names.
            EXPECT_EQ(bilder, 1);
            const poppler::Seite &s = seiten[f.bildseite - 1];
            ASSERT_EQ(s.bilder.size(), 1u) << poppler::beschreibung(seiten);
            const poppler::Kasten &b = s.bilder[0];
            // Inside the page, not cut off.
            EXPECT_GE(b.oben, 0);
            // Half a point of tolerance allows for rounding at the page's bottom edge.
            EXPECT_LE(b.oben + b.hoehe, s.hoehe + 0.5);
            for (const auto &t : s.texte) {
                if (f.darueber && t.text == QLatin1String(f.darueber)) {
                    // The text above must end at or above the picture's top, within 1 point; the
                    // text below must start at or below its bottom.
                    EXPECT_LE(t.oben + t.hoehe, b.oben + 1);
                }
                if (f.darunter && t.text == QLatin1String(f.darunter)) {
                    EXPECT_GE(t.oben, b.oben + b.hoehe - 1);
                }
            }
            // Closing here lets the next case find exactly one document.
            word_docs::close_text_documents();
        }
    }
}

// A linked letterhead stays a reference to its file in the stored document;
// an embedded one is stored in it.
TEST_F(WordWegOffice, the_letterhead_picture_is_linked_or_embedded_in_the_stored_file_as_set) {
    QTemporaryDir dir;
    const QString bild = briefkopf_als_bild(dir);
    struct Fall {
        int einbetten;
        bool verknuepft;
    };
    // Settings 0 and 2 keep a link; only 1 embeds.
    for (const Fall f : {Fall{0, true}, Fall{1, false}, Fall{2, true}}) {
        SCOPED_TRACE("briefkopf_in_textverarb_einbetten " + std::to_string(f.einbetten));
        R_defs::seiten_parameter.briefkopf_in_textverarb_einbetten = f.einbetten;
        const QString datei = dir.filePath(QStringLiteral("brief-%1.doc").arg(f.einbetten));
        // The buffer is reset per case, since each setting gets its own stored file.
        R_puffer::dr_zeile = 0;
        put(QStringLiteral("Kopf"), 15);
        put(QStringLiteral("Text"), 0);
        ASSERT_TRUE(ausgabe->word(nullptr, QString(), datei));
        QFile gespeichert(datei);
        ASSERT_TRUE(gespeichert.open(QIODevice::ReadOnly));
        const QByteArray bytes = gespeichert.readAll();
        // The picture's own bytes, or the file's name where Word keeps a link.
        EXPECT_EQ(bytes.contains(QByteArray("\x89PNG", 4)), !f.verknuepft);
        const QString name = QStringLiteral("kopf.png");
        // The name is searched as raw UTF-16 bytes, two per character in the machine's byte order,
        // as name.utf16() gives them.
        const QByteArray utf16(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
        EXPECT_EQ(bytes.contains(utf16), f.verknuepft);
        // Opened again, the office finds the link to the file.
        const Variant doc = office_docs::open_hidden(datei);
        const Variant bilder = doc.invoke("getGraphicObjects");
        ASSERT_EQ(bilder.invoke("getCount").toInt(), 1);
        const Variant g = bilder.invoke("getByIndex", {0}).get("Graphic");
        EXPECT_EQ(g.get("Linked").toBool(), f.verknuepft);
        if (f.verknuepft) {
            // The link must point at the letterhead file's URL in fully encoded form.
            EXPECT_EQ(g.get("OriginURL").toString(), QUrl::fromLocalFile(bild).toString(QUrl::FullyEncoded));
        }
        // Closed so the reopened file does not stay among the open documents for later cases.
        doc.invoke("close", {true});
    }
}

const QString word_name = QStringLiteral("Microsoft Word");
// The general failure message with the Word name in its %1 placeholder; several failure cases
// expect exactly this text.
const QString allgemein = systemtexte::meldung(QStringLiteral("Es konnten keine weiteren")).arg(word_name);

// The document goes while the rows come: at Word's repaint (the refresh after
// 87 rows, when the server sees that it was closed) or before a row is typed.
TEST_F(WordWegOffice, a_document_closed_during_the_road_ends_it_with_the_general_message) {
    struct Fall {
        const char *name;
        int zeilen;
        const char *objekt, *member;
        int beim_wievielten;
    };
    // With 100 rows the road passes the refresh after 87 rows; the first set of ScreenUpdating
    // switches updating off, and the second is the one at that refresh. With five rows, closing at
    // the fifth TypeText removes the document before the last row is typed.
    const Fall faelle[] = {
        {"at a refresh", 100, "Application", "ScreenUpdating", 2},
        {"midway", 5, "Selection", "TypeText", 5},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        R_puffer::dr_zeile = 0;
        for (int i = 0; i < f.zeilen; ++i)
            put(QStringLiteral("Zeile"), 0);
        int aufrufe = 0;
        const QString objekt = QString::fromUtf8(f.objekt), member = QString::fromUtf8(f.member);
        // Only the setting of ScreenUpdating counts, not its reading.
        Automation::set_failure_hook([&](const Automation::Object &o, Automation::CallKind kind,
                                         const Automation::Member &m) {
            // Only calls naming the given object type and member are counted; when the count
            // reaches the case's number, all text documents are closed from inside that call.
            if (o.typeName() == objekt && m.name == member &&
                (objekt != QLatin1String("Application") || kind == Automation::CallKind::Put) &&
                ++aufrufe == f.beim_wievielten)
                word_docs::close_text_documents();
        });
        std::vector<Shown> shown;
        // The road must fail, show the general message once and leave no document open.
        EXPECT_FALSE(ausgabe->word(&shown));
        Automation::set_failure_hook(nullptr);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, allgemein);
        EXPECT_TRUE(word_docs::text_documents().empty());

        // A further run right afterwards must work and leave exactly one document holding its
        // text.
        R_puffer::dr_zeile = 0;
        put(QStringLiteral("danach"), 0);
        shown.clear();
        EXPECT_TRUE(ausgabe->word(&shown));
        EXPECT_EQ(word_docs::texte(einziges_dokument()), QStringList({"danach", ""}));
        word_docs::close_text_documents();
    }
}

// A failure case: the object type and member whose calls throw (an empty object means any object,
// an empty member means no injected error), the one row put, an optional file name and the message
// expected.
struct Fehlerfall {
    const char *name;
    const char *objekt;
    const char *member;
    const char *zeile;
    std::uint8_t art;
    const char *datei;
    QString meldung;
};

TEST_F(WordWegOffice, a_failed_step_shows_its_message_fails_and_leaves_nothing_locked_and_the_next_run_works) {
    // The chart message takes the chart number, or the raw row when the row cannot be read, and
    // then the Word name.
    const QString diagramm = systemtexte::meldung(QStringLiteral("Das Diagramm Nr."));
    // The bold case writes "a\x10" "b" as two literals because b is a hex digit and would
    // otherwise join the escape; code 16 switches bold, so the road reaches the setting of
    // Font.Bold.
    const Fehlerfall faelle[] = {
        {"documents add refused", "Documents", "Add", "x", 0, "", systemtexte::meldung(QStringLiteral("In Word konnte kein"))},
        // The new document failed halfway: its clean-up once ended the program.
        {"office fails after making the new document", "", "getCurrentController", "x", 0, "",
         systemtexte::meldung(QStringLiteral("In Word konnte kein"))},
        {"type text refused", "Selection", "TypeText", "x", 0, "", allgemein},
        {"bold refused", "Font", "Bold", "a\x10" "b", 0, "", allgemein},
        {"clipboard refused", "", "", "xx8:1#", 11, "", diagramm.arg(QStringLiteral("8"), word_name)},
        {"malformed chart row", "", "", "xx8#1:", 12, "", diagramm.arg(QStringLiteral("xx8#1:"), word_name)},
        {"unwritable file", "", "", "x", 0, "/nonexistent/quarvel/ergebnis.doc",
         systemtexte::meldung(QStringLiteral("Das Microsoft Word-Dokument"))},
    };
    for (const Fehlerfall &f : faelle) {
        SCOPED_TRACE(f.name);
        diagramme_ohne_bild(false);
        R_puffer::dr_zeile = 0;
        put(QString::fromUtf8(f.zeile), f.art);
        const QString objekt = QString::fromUtf8(f.objekt), member = QString::fromUtf8(f.member);
        // Without an object: the member of any object, the office's own too.
        if (!member.isEmpty())
            Automation::set_failure_hook([objekt, member](const Automation::Object &o, Automation::CallKind,
                                                          const Automation::Member &m) {
                if ((objekt.isEmpty() || o.typeName() == objekt) && m.name.compare(member, Qt::CaseInsensitive) == 0)
                    throw Automation::Error(m.name, objekt, QStringLiteral("verweigert"));
            });
        std::vector<Shown> shown;
        EXPECT_FALSE(ausgabe->word(&shown, QString(), QString::fromUtf8(f.datei)));
        // The hook is removed before the checks, so an ASSERT leaving the loop cannot keep it
        // active for later tests.
        Automation::set_failure_hook(nullptr);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, f.meldung);
        // Even after the failure, no document may be left with locked controllers.
        EXPECT_FALSE(irgendeines_gesperrt());
        word_docs::close_text_documents();

        // The follow-up run with a fresh buffer must succeed with no message and leave one
        // unlocked document.
        R_puffer::dr_zeile = 0;
        put(QStringLiteral("danach"), 0);
        EXPECT_TRUE(ausgabe->word(&shown));
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(word_docs::texte(einziges_dokument()), QStringList({"danach", ""}));
        EXPECT_FALSE(irgendeines_gesperrt());
        word_docs::close_text_documents();
    }
}

TEST_F(WordWegOffice, a_connection_that_fails_is_reported_with_the_server_error) {
    Uno::Options o = office_env::options();
    // A pipe no server listens on and a soffice path that does not exist make the connection fail.
    o.pipe = office_env::unique_pipe("quarvel-niemand-hoert");
    o.soffice = QStringLiteral("/nonexistent/soffice");
    // Disconnecting first makes the road connect afresh with the new options.
    Uno::disconnect();
    Uno::set_options(o);
    put(QStringLiteral("x"), 0);
    std::vector<Shown> shown;
    EXPECT_FALSE(ausgabe->word(&shown));
    ASSERT_EQ(shown.size(), 1u);
    // The message has a fixed start and end with the server's error code between them; \r
    // separates its parts.
    EXPECT_TRUE(shown[0].text.startsWith(
        "Es konnte keine Verbindung zu Microsoft Word hergestellt werden!\r\rInterner OLE-Fehler von Word: "));
    EXPECT_TRUE(shown[0].text.contains("Word.ApplicationError Code: -2146959355 [80080005]\r\r"));
    EXPECT_TRUE(shown[0].text.endsWith("Word-Version: Konnte nicht ermittelt werden."));

    // Back on the shared test office, a run must succeed again.
    office_env::use();
    EXPECT_TRUE(ausgabe->word(&shown));
}

// The Word road for a generated buffer: the document it leaves open, read
// back; nothing when the road failed or showed a message.
std::optional<zeilen_zufall::Dokument> word_lauf(Ausgabe &ausgabe, const zeilen_zufall::Fall &f) {
    // Starts a fresh buffer before the case's settings are applied and its rows are put.
    R_puffer::dr_zeile = 0;
    f.e.setzen();
    for (const zeilen_zufall::Zeile &z : f.zeilen)
        put(z.text, z.art);
    std::vector<Shown> shown;
    const bool ok = ausgabe.word(&shown);
    std::optional<zeilen_zufall::Dokument> d;
    const auto docs = word_docs::text_documents();
    // The document is read back only when the road succeeded silently and left exactly one
    // document; otherwise the first message, or that the road failed, is printed and no value is
    // returned.
    if (ok && shown.empty() && docs.size() == 1)
        d = zeilen_zufall::lesen(docs.front(), f.e);
    else
        std::cout << "Word-Weg: " << (shown.empty() ? std::string("gescheitert") : shown[0].text.toStdString())
                  << std::endl;
    // Closed either way, so the next case starts with no open text document.
    word_docs::close_text_documents();
    return d;
}

TEST_F(WordWegOffice, random_buffers_give_every_character_and_paragraph_mark_the_format_the_codes_leave) {
    // Runs the cases generated from seeds 1, 2 and 3 on the Word road, each through word_lauf, and
    // lets pruefen compare the read-back document with the formats the codes should leave.
    zeilen_zufall::pruefen(zeilen_zufall::saaten({1, 2, 3}), zeilen_zufall::Weg::Word,
                           [&](const zeilen_zufall::Fall &f) { return word_lauf(*ausgabe, f); });
}

TEST_F(WordWegOffice, a_format_switched_at_a_rows_end_reaches_the_next_rows_text_and_marks) {
    // The same check over the short cases, where a format switched at a row's end must carry into
    // the next row's text and paragraph marks.
    zeilen_zufall::kurze_faelle_pruefen(zeilen_zufall::Weg::Word,
                                        [&](const zeilen_zufall::Fall &f) { return word_lauf(*ausgabe, f); });
}

}  // namespace
