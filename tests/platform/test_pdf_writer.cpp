#include "common/no_hang.h"
#include "common/poppler.h"
#include "common/print_qt.h"
#include "platform/print/pdf_recording.h"
#include "platform/print/pdf_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

using platform::PdfFehler;
using platform::PdfLibrary;
using platform::PdfWriterLibrary;
using platform::RecordingPdfLibrary;

namespace {

// The set-up the PDF road makes.
void einrichten(PdfLibrary &pdf) {
    pdf.SetPageSize(QStringLiteral("A4"));
    pdf.SetMeasurementUnits(0);
    pdf.MultiplyScale(0.2);
    pdf.SetOrigin(1);
    pdf.CompressImages(1);
    pdf.SelectFont(pdf.AddStandardFont(0));
    pdf.AddStandardFont(1);
    pdf.SetTextSize(10);
}

class PdfWriter : public ::testing::Test {
protected:
    QString datei(const char *name = "t.pdf") const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    PdfWriterLibrary pdf;
};

TEST_F(PdfWriter, measures_courier_cells_in_units_of_a_360th_inch) {
    einrichten(pdf);
    EXPECT_EQ(pdf.GetTextWidth(QStringLiteral("A")), 30);
    EXPECT_EQ(pdf.GetTextWidth(QStringLiteral("Aä€")), 90);
    EXPECT_EQ(pdf.GetTextHeight(), 50);
    pdf.SetTextSize(8);
    EXPECT_EQ(pdf.GetTextWidth(QStringLiteral("A")), 24);
    EXPECT_EQ(pdf.GetTextHeight(), 40);
    EXPECT_EQ(pdf.PageWidth(), 2975);
    EXPECT_EQ(pdf.PageHeight(), 4210);
    pdf.SetPageSize(QStringLiteral("A4 Landscape"));
    EXPECT_EQ(pdf.PageWidth(), 4210);
    EXPECT_EQ(pdf.PageHeight(), 2975);
}

TEST_F(PdfWriter, pages_keep_their_size_and_a_size_holds_until_the_page_is_drawn_on) {
    einrichten(pdf);
    pdf.DrawText(360, 360, QStringLiteral("eins"));
    pdf.NewPage();
    pdf.SetPageSize(QStringLiteral("A4 Landscape"));
    pdf.DrawText(360, 360, QStringLiteral("zwei"));
    pdf.NewPage();  // same size as the page before, left empty
    pdf.NewPage();
    pdf.SetPageSize(QStringLiteral("A4"));
    pdf.DrawText(360, 360, QStringLiteral("vier"));
    ASSERT_EQ(pdf.SaveToFile(datei()), 1);
    EXPECT_EQ(poppler::seitengroessen(datei()),
              (QStringList{"595 x 842", "842 x 595", "842 x 595", "595 x 842"}));
}

TEST_F(PdfWriter, a_drawn_page_refuses_another_size) {
    einrichten(pdf);
    pdf.DrawText(360, 360, QStringLiteral("x"));
    EXPECT_NO_THROW(pdf.SetPageSize(QStringLiteral("A4")));
    EXPECT_THROW(pdf.SetPageSize(QStringLiteral("A4 Landscape")), PdfFehler);
}

TEST_F(PdfWriter, an_empty_document_is_one_empty_page) {
    einrichten(pdf);
    ASSERT_EQ(pdf.SaveToFile(datei()), 1);
    EXPECT_EQ(poppler::seitengroessen(datei()), QStringList{"595 x 842"});
}

TEST_F(PdfWriter, embeds_both_fonts_with_their_unicode_maps) {
    einrichten(pdf);
    pdf.DrawText(360, 360, QStringLiteral("Grüße €"));
    pdf.SelectFont(2);
    pdf.DrawText(360, 720, QStringLiteral("fett"));
    ASSERT_EQ(pdf.SaveToFile(datei()), 1);
    const QString liste = poppler::lauf(QStringLiteral("pdffonts"), {datei()});
    SCOPED_TRACE(liste.toStdString());
    const QStringList zeilen = liste.split(u'\n').mid(2);
    QStringList fonts;
    for (const QString &z : zeilen) {
        if (z.trimmed().isEmpty())
            continue;
        const QString name = z.section(u' ', 0, 0);
        fonts << name.section(u'+', -1);  // without a subset tag
        const QStringList spalten = z.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(spalten.size(), 7) << z.toStdString();
        EXPECT_EQ(spalten[spalten.size() - 5], "yes") << "embedded: " << z.toStdString();
        EXPECT_EQ(spalten[spalten.size() - 3], "yes") << "unicode map: " << z.toStdString();
    }
    fonts.sort();
    EXPECT_EQ(fonts, (QStringList{"NimbusMonoPS-Bold", "NimbusMonoPS-Regular"}));
    EXPECT_EQ(poppler::text(datei(), false).simplified(), "Grüße € fett");
}

TEST_F(PdfWriter, text_is_placed_by_the_top_left_corner_of_its_cell) {
    einrichten(pdf);
    pdf.DrawText(360, 720, QStringLiteral("Abc"));
    ASSERT_EQ(pdf.SaveToFile(datei()), 1);
    const auto w = poppler::woerter(datei());
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NEAR(w[0].x_min, 72, 0.5);
    EXPECT_NEAR(w[0].x_max - w[0].x_min, 18, 0.5);  // 3 cells of 6 points
    EXPECT_NEAR(w[0].y_min, 144, 1.5);
}

TEST_F(PdfWriter, rotated_text_turns_its_cell_counter_clockwise_about_the_point) {
    einrichten(pdf);
    pdf.DrawRotatedText(360, 3600, 90, QStringLiteral("Kennung"));
    ASSERT_EQ(pdf.SaveToFile(datei()), 1);
    const auto w = poppler::woerter(datei());
    ASSERT_EQ(w.size(), 1u);
    EXPECT_GT(w[0].y_max - w[0].y_min, w[0].x_max - w[0].x_min);
    EXPECT_NEAR(w[0].y_max, 720, 1.5);       // starts at y and reads upwards
    EXPECT_NEAR(w[0].y_min, 720 - 42, 1.5);  // 7 cells of 6 points
    EXPECT_GE(w[0].x_min, 71.5);
    EXPECT_LE(w[0].x_max, 72 + 13);  // poppler takes the font's box, a little over the em
}

TEST_F(PdfWriter, underline_is_a_state_across_calls_and_pages) {
    einrichten(pdf);
    pdf.DrawText(360, 360, QStringLiteral("ohne"));
    pdf.SetTextUnderline(1);
    pdf.DrawText(360, 720, QStringLiteral("mit"));
    pdf.NewPage();
    pdf.DrawText(360, 360, QStringLiteral("mit"));
    pdf.SetTextUnderline(0);
    pdf.DrawText(360, 720, QStringLiteral("ohne"));
    ASSERT_EQ(pdf.SaveToFile(datei()), 1);
    // At 72 dpi a unit is a fifth of a pixel: a dark row just under the
    // baseline (ascent about 8 points below the cell top) is the underline.
    const auto unterstrichen = [](const QImage &b, int oben) {
        for (int y = oben + 7; y <= oben + 11; ++y) {
            int dunkel = 0;
            for (int x = 72; x < 90; ++x)
                dunkel += qGray(b.pixel(x, y)) < 128;
            if (dunkel >= 16)
                return true;
        }
        return false;
    };
    const QImage s1 = poppler::bild(datei(), 1, 72), s2 = poppler::bild(datei(), 2, 72);
    ASSERT_FALSE(s1.isNull());
    ASSERT_FALSE(s2.isNull());
    EXPECT_FALSE(unterstrichen(s1, 72));
    EXPECT_TRUE(unterstrichen(s1, 144));
    EXPECT_TRUE(unterstrichen(s2, 72));
    EXPECT_FALSE(unterstrichen(s2, 144));
}

TEST_F(PdfWriter, images_are_stored_without_loss_at_one_pixel_per_unit) {
    einrichten(pdf);
    QImage bild(720, 360, QImage::Format_RGB32);
    bild.fill(Qt::white);
    for (int x = 0; x < 720; x += 3)
        bild.setPixel(x, x / 2, qRgb(200, 0, 0));
    pdf.AddImageFromStream(bild, 0);
    pdf.DrawImage(360, 360, 720, 360);
    ASSERT_EQ(pdf.SaveToFile(datei()), 1);
    const QStringList zeilen = poppler::lauf(QStringLiteral("pdfimages"), {QStringLiteral("-list"), datei()})
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2);
    ASSERT_EQ(zeilen.size(), 1);
    const QStringList s = zeilen[0].split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(s[3], "720");
    EXPECT_EQ(s[4], "360");
    EXPECT_NE(s[8], "jpeg");
    EXPECT_EQ(s[12], "360");
    EXPECT_EQ(s[13], "360");
}

TEST_F(PdfWriter, an_unreadable_image_file_raises_an_error_naming_it) {
    einrichten(pdf);
    QFile kaputt(datei("kopf.png"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Bild");
    kaputt.close();
    // A pipe held the road in the open for good.
    ASSERT_EQ(mkfifo(QFile::encodeName(datei("pipe.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(datei("ordner.png")));
    for (const QString &name : {datei("fehlt.bmp"), datei("kopf.png"), datei("pipe.jpg"), datei("ordner.png")}) {
        SCOPED_TRACE(name.toStdString());
        QString gemeldet;
        const bool sofort = no_hang::within(
            std::chrono::seconds(5),
            [&] {
                try {
                    pdf.AddImageFromFile(name, 0);
                } catch (const PdfFehler &e) {
                    gemeldet = e.meldung();
                }
            },
            [&] { no_hang::release_pipe(name); });
        EXPECT_TRUE(sofort) << "the read waited for the file";
        EXPECT_EQ(gemeldet, QStringLiteral("Die Bilddatei \"") + name + QStringLiteral("\" kann nicht gelesen werden."));
    }
}

// A picture file is read whole into memory: past 256 MB it is refused unread,
// even where a picture stands at its start.
TEST_F(PdfWriter, a_picture_file_past_256_mb_is_refused) {
    einrichten(pdf);
    QImage bild(4, 4, QImage::Format_RGB32);
    bild.fill(Qt::red);
    for (const qint64 groesse : {256LL * 1024 * 1024, 256LL * 1024 * 1024 + 1}) {
        SCOPED_TRACE(groesse);
        const QString name = datei(groesse > 256LL * 1024 * 1024 ? "zu_gross.png" : "gross.png");
        ASSERT_TRUE(bild.save(name, "PNG"));
        // Sparse: the test costs no disk.
        ASSERT_EQ(truncate(QFile::encodeName(name).constData(), groesse), 0);
        QString gemeldet;
        try {
            pdf.AddImageFromFile(name, 0);
        } catch (const PdfFehler &e) {
            gemeldet = e.meldung();
        }
        if (groesse > 256LL * 1024 * 1024)
            EXPECT_EQ(gemeldet, QStringLiteral("Die Bilddatei \"") + name + QStringLiteral("\" kann nicht gelesen werden."));
        else
            EXPECT_EQ(gemeldet, QString()) << "a picture at the limit is read";
    }
}

TEST_F(PdfWriter, nothing_reaches_the_disk_before_the_save) {
    einrichten(pdf);
    pdf.DrawText(360, 360, QStringLiteral("x"));
    pdf.NewPage();
    pdf.DrawText(360, 360, QStringLiteral("y"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    ASSERT_EQ(pdf.SaveToFile(datei()), 1);
    EXPECT_EQ(poppler::seiten(datei()), 2);
}

TEST_F(PdfWriter, a_failed_save_returns_0_and_leaves_an_existing_file_as_it_was) {
    einrichten(pdf);
    pdf.DrawText(360, 360, QStringLiteral("x"));
    QFile regulaer(datei("datei"));
    ASSERT_TRUE(regulaer.open(QIODevice::WriteOnly));
    regulaer.write("alt");
    regulaer.close();
    EXPECT_EQ(pdf.SaveToFile(datei("fehlt/t.pdf")), 0);
    EXPECT_EQ(pdf.SaveToFile(datei("datei/t.pdf")), 0);
    EXPECT_EQ(pdf.SaveToFile(dir.path()), 0);
    ASSERT_TRUE(regulaer.open(QIODevice::ReadOnly));
    EXPECT_EQ(regulaer.readAll(), "alt");
}

// A disk that fills up during the save: a file-size limit in a child process.
TEST_F(PdfWriter, a_save_failing_for_lack_of_room_keeps_the_old_file) {
    const QString ziel = datei();
    QFile alt(ziel);
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    const QByteArray inhalt(3000, 'a');
    alt.write(inhalt);
    alt.close();
    einrichten(pdf);
    QImage bild(800, 800, QImage::Format_RGB32);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x)
            bild.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x + y) % 256));
    pdf.AddImageFromStream(bild, 0);
    pdf.DrawImage(0, 0, 800, 800);
    const QByteArray name = ziel.toLocal8Bit();
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit grenze{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &grenze);
        _exit(pdf.SaveToFile(QString::fromLocal8Bit(name)) == 0 ? 0 : 1);
    }
    // The child may not get far (a lock held at the fork): it gets 30 s.
    int status = 0;
    pid_t fertig = 0;
    for (int i = 0; i < 3000 && fertig == 0; ++i) {
        fertig = waitpid(kind, &status, WNOHANG);
        if (fertig == 0)
            usleep(10000);
    }
    if (fertig == 0) {
        kill(kind, SIGKILL);
        waitpid(kind, &status, 0);
        FAIL() << "the saving child did not end";
    }
    ASSERT_EQ(fertig, kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), inhalt);
}

struct Verboten {
    const char *name;
    std::function<void(PdfLibrary &)> aufruf;
};

TEST(PdfLibrary, values_the_road_never_passes_are_refused_by_both_back_ends) {
    const Verboten faelle[] = {
        {"letter size", [](PdfLibrary &p) { p.SetPageSize(QStringLiteral("Letter")); }},
        {"units other than points", [](PdfLibrary &p) { p.SetMeasurementUnits(1); }},
        {"another scale", [](PdfLibrary &p) { p.MultiplyScale(0.5); }},
        {"bottom-left origin", [](PdfLibrary &p) { p.SetOrigin(0); }},
        {"uncompressed images", [](PdfLibrary &p) { p.CompressImages(0); }},
        {"a third standard font", [](PdfLibrary &p) { p.AddStandardFont(4); }},
        {"a font never added", [](PdfLibrary &p) { p.SelectFont(3); }},
        {"no text size", [](PdfLibrary &p) { p.SetTextSize(0); }},
        {"another angle", [](PdfLibrary &p) { p.DrawRotatedText(0, 0, 45, QStringLiteral("x")); }},
        {"underline 2", [](PdfLibrary &p) { p.SetTextUnderline(2); }},
        {"image options", [](PdfLibrary &p) { p.AddImageFromStream(QImage(2, 2, QImage::Format_RGB32), 1); }},
    };
    for (const Verboten &f : faelle) {
        SCOPED_TRACE(f.name);
        PdfWriterLibrary echt;
        RecordingPdfLibrary fake;
        einrichten(echt);
        einrichten(fake);
        EXPECT_THROW(f.aufruf(echt), PdfFehler);
        EXPECT_THROW(f.aufruf(fake), PdfFehler);
    }
}

TEST(PdfLibrary, measures_and_drawing_need_scale_and_origin_first) {
    const Verboten faelle[] = {
        {"text width", [](PdfLibrary &p) { p.GetTextWidth(QStringLiteral("A")); }},
        {"page height", [](PdfLibrary &p) { p.PageHeight(); }},
        {"text", [](PdfLibrary &p) { p.DrawText(0, 0, QStringLiteral("x")); }},
    };
    for (const Verboten &f : faelle) {
        SCOPED_TRACE(f.name);
        PdfWriterLibrary echt;
        RecordingPdfLibrary fake;
        for (PdfLibrary *p : {static_cast<PdfLibrary *>(&echt), static_cast<PdfLibrary *>(&fake)}) {
            p->SetMeasurementUnits(0);
            p->MultiplyScale(0.2);  // the origin is still missing
            p->SelectFont(p->AddStandardFont(0));
            EXPECT_THROW(f.aufruf(*p), PdfFehler);
        }
    }
}

}  // namespace
