#include "chart/zeichne.h"
#include "common/cups_stoerung.h"
#include "common/print_env.h"
#include "common/print_qt.h"
#include "print/druck_einstellungen.h"
#include "foundation/datum_f.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"
#include "output/diagramm_anbindung.h"
#include "output/printers2.h"
#include "output/r_print.h"
#include "output/r_print_drucker.h"
#include "output/r_puffer.h"
#include "output/r_hlp6.h"
#include "pension/r_defs.h"
#include "platform/print/spooler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <set>

#include <functional>

using namespace R_print;
using namespace Typendef;
using Printers2::Printer;
using R_defs::seiten_parameter;

namespace {

// Runs `action`, pressing OK on every message dialog and keeping its text.
QStringList mit_meldungen(const std::function<void()> &action) {
    QStringList texte;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&texte] {
        auto *form = qobject_cast<meldung::TMsgForm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        texte << (form->Message ? form->Message->Caption() : QString());
        for (QPushButton *b : form->findChildren<QPushButton *>())
            if (b->objectName() == QLatin1String("OK")) {
                b->click();
                return;
            }
        form->reject();
    });
    timer.start();
    action();
    return texte;
}

struct Auftrag {
    int id = 0;
    QString queue, titel, kopien, fach;
    QString pdf;
};

// The jobs created after job `seit`, in order, each waited for.
std::vector<Auftrag> auftraege_seit(int seit) {
    cupsSetServer(nullptr);
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    std::vector<Auftrag> liste;
    for (int i = 0; i < n; ++i)
        if (jobs[i].id > seit)
            liste.push_back({jobs[i].id, QString::fromUtf8(jobs[i].dest), {}, {}, {}, {}});
    cupsFreeJobs(n, jobs);
    std::sort(liste.begin(), liste.end(), [](const Auftrag &a, const Auftrag &b) { return a.id < b.id; });
    for (Auftrag &a : liste) {
        if (print_env::wait_for_job(a.id) != IPP_JSTATE_COMPLETED)
            continue;
        a.titel = print_env::job_text(a.id, "job-name");
        a.kopien = print_env::job_text(a.id, "copies");
        a.fach = print_env::job_text(a.id, "InputSlot");
        a.pdf = print_env::output_of(a.queue, a.id);
    }
    return liste;
}

struct Wort {
    QString text;
    double x, y;  // points from the sheet's top left
    int seite;
    double x2, y2;
};

std::vector<Wort> woerter(const QString &pdf) {
    QTemporaryDir dir;
    const QString html = dir.filePath("w.html");
    print_env::run("pdftotext", {"-bbox", pdf, html});
    QFile f(html);
    f.open(QIODevice::ReadOnly);
    const QString s = QString::fromUtf8(f.readAll());
    std::vector<Wort> liste;
    int seite = 0;
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++seite;
            continue;
        }
        liste.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), seite,
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return liste;
}

// A copy: the list is often a temporary.
std::optional<Wort> finde(const std::vector<Wort> &w, const QString &text) {
    for (const Wort &x : w)
        if (x.text == text)
            return x;
    return std::nullopt;
}

QString pdfinfo(const QString &pdf) { return print_env::run("pdfinfo", {pdf}); }

// The first page's width and height in points.
QSizeF seitengroesse(const QString &pdf) {
    static const QRegularExpression re(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)");
    const auto m = re.match(pdfinfo(pdf));
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

int seiten(const QString &pdf) {
    static const QRegularExpression re(R"(Pages:\s+(\d+))");
    return re.match(pdfinfo(pdf)).captured(1).toInt();
}

// A chart drawn by the stand-in renderer: its number, rectangle and styles.
struct Stil {
    int achsen_und_raster_dicke, achsen_beschr_size, legende_font_size, linien_grafik_dicke, x_titel_font_size,
        allg_font_size;
    platform::PenStyle flaechen_pen_style;
    bool schriften_schrumpfen_erlaubt, erlaeut, titel_darstellen, farbig;
};

struct Gezeichnet {
    int nummer;
    platform::TRect aussen, innen;
    Stil stil;
    bool auf_drucker;
};

class Druckerweg : public ::testing::Test {
protected:
    void SetUp() override {
        druck_einstellungen_fuer_tests();
        verkleinert_links = verkleinert_oben = 0.5L;
        diagramme_links = diagramme_oben = 2.0L;
        brkopfmittext_vonlinks = 12.0L;
        brkopfmittext_vonoben = 2.0L;
        printer_xres_s1 = printer_yres_s1 = 0;
        briefkopf_text_fettdruck = briefkopf_text_kursivdruck = false;
        diagramm_anbindung::set_ersatz({[](R_defs2::ergebnis_record &) {
                                            zeichne::gdaten.erlaeut = true;
                                            zeichne::gdaten.titel_darstellen = true;
                                        },
                                        {}});
        diagramm_anbindung::set_zeichnen_ersatz([this](platform::Canvas &cv, const platform::TRect &a,
                                                       const platform::TRect &i, Typendef::diag_record &d) {
            const Stil stil{d.achsen_und_raster_dicke, d.achsen_beschr_size, d.legende_font_size,
                            d.linien_grafik_dicke, d.x_titel_font_size, d.allg_font_size, d.flaechen_pen_style,
                            d.schriften_schrumpfen_erlaubt, d.erlaeut, d.titel_darstellen, d.farbig};
            gezeichnet.push_back({zeichne::diagr_typ, a, i, stil, &cv == &Printer().Canvas()});
            cv.text_out(i.Left, i.Top, QStringLiteral("Diagramm%1").arg(zeichne::diagr_typ));
        });
        seit = print_env::last_job_id();
    }
    void TearDown() override {
        diagramm_anbindung::set_ersatz({});
        diagramm_anbindung::set_zeichnen_ersatz({});
        R_puffer::dr_zeile = 0;
        seiten_parameter = R_defs::seiten_parameter_rec{};
        R_defs::berater = R_defs::euro_als_grafik = false;
    }

    static void zeile(const QString &s, std::uint8_t art = R_puffer::zeile_text) { R_puffer::put(s, art); }

    bool drucken(tdokument_art art = berechnung) {
        bool ok = false;
        meldungen = mit_meldungen([&] { ok = druckausgabe(art, false, false, false, QString(), R_defs2::pers, QString()); });
        return ok;
    }

    // Cell width and line height of the plain pages on quarvel_pdf.
    static std::pair<int, int> zelle(const QString &schrift, int groesse) {
        Printer().SetPrinterIndex(int(Printer().Printers().indexOf("quarvel_pdf")));
        int b = 0, h = 0;
        get_abmess(schrift, true, groesse, b, h);
        return {b, h};
    }

    // Exactly one job since `seit`, with the word on its pages.
    void erwarte_einen_auftrag_mit(const QString &wort) const {
        const auto jobs = auftraege_seit(seit);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_TRUE(finde(woerter(jobs[0].pdf), wort).has_value());
    }

    int seit = 0;
    QStringList meldungen;
    std::vector<Gezeichnet> gezeichnet;
};

constexpr double pt = 72.0 / 300.0;  // one pixel of quarvel_pdf in points

TEST_F(Druckerweg, a_calculation_prints_its_page_kinds_in_jobs_with_titles_and_orientation) {
    REQUIRE_TEST_PRINTERS();
    seiten_parameter.multipage = 2;
    seiten_parameter.kopf_drucken = QStringLiteral("Text drucken");
    R_defs::sammel.Briefkopftext[1] = QStringLiteral("Kanzlei");
    R_defs::sammel.Briefkopftext[3] = QStringLiteral("Hauptstraße");
    mit_briefkopf_drucker = QStringLiteral("QUARVEL_TRAYS");
    mit_briefkopf_zufuhr = 2;
    R_defs::berater = true;
    R_defs::euro_als_grafik = true;
    zeile(QString(), R_puffer::zeile_briefkopf);
    zeile(QStringLiteral("Rentenberechnung"));
    zeile(QStringLiteral("\x10" "Fett\x11 normal \x02unter\x01 Ende"));
    zeile(QStringLiteral("Summe 12,00 €\x11"));
    zeile(QString(), R_puffer::zeile_seitenumbruch);
    zeile(QStringLiteral("xx12:1#"), R_puffer::zeile_diagrammseite);
    zeile(QString(), R_puffer::zeile_seitenumbruch);
    zeile(QStringLiteral("Nach"));
    zeile(QStringLiteral("xx7:1#10"), R_puffer::zeile_diagramm_im_text);
    zeile(QStringLiteral("Unter"));
    zeile(QStringLiteral("xx8:2#10"), R_puffer::zeile_diagramm_im_text);
    zeile(QStringLiteral("Letzte"));
    ASSERT_TRUE(drucken());
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
    EXPECT_FALSE(Printer().Printing());

    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].queue, "quarvel_trays");
    EXPECT_EQ(jobs[0].titel, "Rentenberechnung (Briefkopfseite)");
    EXPECT_EQ(jobs[0].fach, "Tray2");
    EXPECT_EQ(jobs[1].queue, "quarvel_pdf");
    EXPECT_EQ(jobs[1].titel, "Rentenberechnung (Diagramme)");
    EXPECT_EQ(jobs[2].queue, "quarvel_pdf");
    EXPECT_EQ(jobs[2].titel, "Rentenberechnung");
    for (const Auftrag &a : jobs) {
        ASSERT_FALSE(a.pdf.isEmpty()) << a.titel.toStdString();
        EXPECT_EQ(seiten(a.pdf), 1) << a.titel.toStdString();
        EXPECT_EQ(a.kopien, "1");
    }
    // The landscape page reaches the A4 sheet turned: its text runs upwards.
    const auto quer = woerter(jobs[1].pdf);
    const std::optional<Wort> d12 = finde(quer, "Diagramm12");
    ASSERT_TRUE(d12.has_value());
    EXPECT_GT(d12->y2 - d12->y, 2 * (d12->x2 - d12->x));
    const std::optional<Wort> d7 = finde(woerter(jobs[2].pdf), "Diagramm7");
    ASSERT_TRUE(d7.has_value());
    EXPECT_GT(d7->x2 - d7->x, 2 * (d7->y2 - d7->y));

    // The letterhead page: text block at 12 cm / 2 cm, rows at 2 cm / 1.5 cm,
    // the euro sign's cell left blank for the drawn sign.
    const auto kopf = woerter(jobs[0].pdf);
    const std::optional<Wort> kanzlei = finde(kopf, "Kanzlei");
    ASSERT_TRUE(kanzlei.has_value());
    EXPECT_NEAR(kanzlei->x, 12.0 / 2.54 * 72, 1.5);
    EXPECT_NEAR(kanzlei->y, 2.0 / 2.54 * 72, 3);
    const std::optional<Wort> strasse = finde(kopf, "Hauptstraße");
    ASSERT_TRUE(strasse.has_value());
    EXPECT_GT(strasse->y, kanzlei->y + 15);  // two lines further down
    const std::optional<Wort> titel = finde(kopf, "Rentenberechnung");
    ASSERT_TRUE(titel.has_value());
    EXPECT_NEAR(titel->x, 2.0 / 2.54 * 72, 1);
    EXPECT_NEAR(titel->y, 1.5 / 2.54 * 72, 3);
    // Courier on a grid of bold cells: 6 points each.
    const std::optional<Wort> normal = finde(kopf, "normal");
    ASSERT_TRUE(normal.has_value());
    EXPECT_NEAR(normal->x - titel->x, 5 * 6.0, 1);
    const std::optional<Wort> ende = finde(kopf, "Ende");
    ASSERT_TRUE(ende.has_value());
    EXPECT_NEAR(ende->x - titel->x, 18 * 6.0, 1);
    EXPECT_TRUE(finde(kopf, "12,00").has_value());
    EXPECT_FALSE(finde(kopf, "€").has_value());
    EXPECT_FALSE(finde(kopf, "12,00€").has_value());

    // The chart page and the chart in the text, through the renderer's entry.
    ASSERT_EQ(gezeichnet.size(), 2u);
    EXPECT_EQ(gezeichnet[0].nummer, 12);
    EXPECT_TRUE(gezeichnet[0].auf_drucker);
    EXPECT_EQ(gezeichnet[0].aussen, gezeichnet[0].innen);
    // Landscape A4 at 300 dpi without offsets: 2 cm (the upright top
    // margin) on the left, 1.5 cm at the top and right, 2 cm at the bottom;
    // the sheet is 3508 by 2479 pixels.
    EXPECT_EQ(gezeichnet[0].innen, (platform::TRect{236, 177, 3508 - 177, 2479 - 236}));
    const Stil &seite = gezeichnet[0].stil;
    EXPECT_EQ(seite.achsen_beschr_size, 7);
    EXPECT_EQ(seite.legende_font_size, 9);
    EXPECT_EQ(seite.linien_grafik_dicke, 8);
    EXPECT_EQ(seite.x_titel_font_size, 8);
    EXPECT_EQ(seite.allg_font_size, 9);
    EXPECT_EQ(seite.achsen_und_raster_dicke, 2);
    EXPECT_EQ(seite.flaechen_pen_style, platform::PenStyle::Clear);
    EXPECT_FALSE(seite.schriften_schrumpfen_erlaubt);
    EXPECT_TRUE(seite.erlaeut);
    EXPECT_TRUE(seite.titel_darstellen);
    EXPECT_TRUE(seite.farbig);
    EXPECT_TRUE(finde(woerter(jobs[1].pdf), "Diagramm12").has_value());

    const auto [b, h] = zelle("Courier New", 10);
    const int links = 236, oben = 177;  // 2 cm and 1.5 cm at 300 dpi
    EXPECT_EQ(gezeichnet[1].nummer, 7);
    EXPECT_EQ(gezeichnet[1].innen, (platform::TRect{links, oben + h, links + 78 * b, oben + 11 * h - 1}));
    const Stil &im_text = gezeichnet[1].stil;
    EXPECT_EQ(im_text.legende_font_size, 7);
    EXPECT_EQ(im_text.linien_grafik_dicke, 5);
    EXPECT_EQ(im_text.x_titel_font_size, 5);
    EXPECT_EQ(im_text.allg_font_size, 7);
    EXPECT_FALSE(im_text.erlaeut);
    EXPECT_FALSE(im_text.titel_darstellen);

    // The plain page: a chart row is one line, also the part that draws nothing.
    const auto text = woerter(jobs[2].pdf);
    const std::optional<Wort> nach = finde(text, "Nach");
    const std::optional<Wort> unter = finde(text, "Unter");
    const std::optional<Wort> letzte = finde(text, "Letzte");
    ASSERT_TRUE(nach && unter && letzte);
    EXPECT_NEAR(nach->y, oben * pt, 3);
    EXPECT_NEAR(unter->y - nach->y, 2 * h * pt, 1);
    EXPECT_NEAR(letzte->y - nach->y, 4 * h * pt, 1);
    EXPECT_TRUE(finde(text, "Diagramm7").has_value());
    // The print id of the letterhead page, in the left margin.
    const std::optional<Wort> id = finde(kopf, "ID-4711");
    ASSERT_TRUE(id.has_value());
    EXPECT_LT(id->x2, titel->x);
}

TEST_F(Druckerweg, the_letterhead_picture_by_its_extension_and_the_text_without_a_check) {
    REQUIRE_TEST_PRINTERS();
    struct Fall {
        const char *name;
        const char *art;
        const char *datei;
        bool berater;
        QRgb farbe;  // at the picture's centre; 0: the text block instead
    };
    const Fall faelle[] = {
        {"a .bmp name prints the bitmap", "Bitmap/JPEG drucken", "C:\\Briefe\\kopf.Bmp", true, qRgb(255, 0, 0)},
        {"any other name prints the JPEG image", "Bitmap/JPEG drucken", "/briefe/kopf.bmp.jpg", true,
         qRgb(0, 0, 255)},
        {"without a name nothing is drawn", "Bitmap/JPEG drucken", "", true, qRgb(255, 255, 255)},
        // Unchecked, the letterhead printer is still measured: the text stands
        // where it belongs, not piled in the corner.
        {"text without berater or office", "Text drucken", "", false, 0},
    };
    briefkopf_bmp = QImage(4, 2, QImage::Format_RGB32);
    briefkopf_bmp.fill(Qt::red);
    briefkopf_jpg = QImage(6, 3, QImage::Format_RGB32);
    briefkopf_jpg.fill(Qt::blue);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        SetUp();
        seiten_parameter.multipage = 2;
        seiten_parameter.kopf_drucken = QString::fromUtf8(f.art);
        R_defs::sammel.Briefkopfname = QString::fromUtf8(f.datei);
        R_defs::sammel.Briefkopftext[2] = QStringLiteral("Kanzlei");
        R_defs::berater = f.berater;
        brkopf_vonlinks = 3.0L;
        brkopf_vonoben = 1.0L;
        brkopf_breite = 5.0L;
        brkopf_hoehe = 2.0L;
        zeile(QString(), R_puffer::zeile_briefkopf);
        zeile(QStringLiteral("Text"));
        ASSERT_TRUE(drucken());
        const auto jobs = auftraege_seit(seit);
        ASSERT_EQ(jobs.size(), 1u);
        ASSERT_FALSE(jobs[0].pdf.isEmpty());
        if (f.farbe) {
            QTemporaryDir dir;
            print_env::run("pdftoppm", {"-r", "72", "-png", jobs[0].pdf, dir.filePath("s")});
            const QImage bild(dir.filePath("s-1.png"));
            ASSERT_FALSE(bild.isNull());
            // 3 cm / 1 cm, 5 by 2 cm: the centre at 5.5 cm / 2 cm.
            // Colours pass the PDF conversions within a step or two.
            auto nah = [](QRgb a, QRgb b) {
                return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 &&
                       std::abs(qBlue(a) - qBlue(b)) < 8;
            };
            EXPECT_TRUE(nah(bild.pixel(int(5.5 / 2.54 * 72), int(2.0 / 2.54 * 72)), f.farbe));
            EXPECT_TRUE(nah(bild.pixel(int(8.3 / 2.54 * 72), int(2.0 / 2.54 * 72)), qRgb(255, 255, 255)));
        } else {
            const std::optional<Wort> k = finde(woerter(jobs[0].pdf), "Kanzlei");
            ASSERT_TRUE(k.has_value());
            EXPECT_NEAR(k->x, 12.0 / 2.54 * 72, 1.5);
            EXPECT_GT(k->y, 2.0 / 2.54 * 72 + 5);  // second line of the block
        }
        TearDown();
    }
    briefkopf_bmp = briefkopf_jpg = QImage();
}

TEST_F(Druckerweg, copies_become_passes_when_sorted_and_one_job_otherwise) {
    REQUIRE_TEST_PRINTERS();
    struct Fall {
        const char *name;
        int sortiert, anzahl;
        size_t jobs;
        const char *kopien;
    };
    const Fall faelle[] = {
        {"sorted 3: three jobs of one copy", 1, 3, 3, "1"},
        {"unsorted 3: one job of three copies", 0, 3, 1, "3"},
        {"sorted 0 counts as one copy", 1, 0, 1, "1"},
        {"unsorted 0 counts as one copy", 0, 0, 1, "1"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        R_puffer::dr_zeile = 0;
        zeile(QStringLiteral("Eine Zeile"));
        seiten_parameter.sortiert_ausdrucken = std::uint8_t(f.sortiert);
        seiten_parameter.anz_ausdrucke = std::uint8_t(f.anzahl);
        seit = print_env::last_job_id();
        ASSERT_TRUE(drucken());
        const auto jobs = auftraege_seit(seit);
        ASSERT_EQ(jobs.size(), f.jobs);
        for (const Auftrag &a : jobs) {
            EXPECT_EQ(a.titel, "Rentenberechnung");
            EXPECT_EQ(a.kopien, f.kopien);
            EXPECT_FALSE(a.pdf.isEmpty());
        }
    }
}

TEST_F(Druckerweg, four_pages_a_sheet_after_the_normal_printout) {
    REQUIRE_TEST_PRINTERS();
    seiten_parameter.multipagedanach = 1;
    seiten_parameter.anz_ausdrucke = 2;
    verkleinert_drucker = QStringLiteral("quarvel_trays");
    verkleinert_zufuhr = 1;
    for (int s = 1; s <= 5; ++s) {
        zeile(QStringLiteral("\x10" "Seite%1").arg(s));
        zeile(QStringLiteral("\x0A" "Text%1").arg(s));
        if (s == 2)
            zeile(QStringLiteral("xx9:1#5"), R_puffer::zeile_diagramm_im_text);
        zeile(QString(), R_puffer::zeile_seitenumbruch);
    }
    ASSERT_TRUE(drucken());
    EXPECT_TRUE(meldungen.isEmpty());
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].titel, "Rentenberechnung");
    EXPECT_EQ(jobs[0].queue, "quarvel_pdf");
    EXPECT_EQ(jobs[0].kopien, "2");
    EXPECT_EQ(seiten(jobs[0].pdf), 5);
    EXPECT_EQ(jobs[1].titel, "Rentenberechnung (verkleinert)");
    EXPECT_EQ(jobs[1].queue, "quarvel_trays");
    EXPECT_EQ(jobs[1].kopien, "1");
    EXPECT_EQ(jobs[1].fach, "Tray1");
    ASSERT_EQ(seiten(jobs[1].pdf), 2);

    const auto w = woerter(jobs[1].pdf);
    const std::optional<Wort> s1 = finde(w, "Seite1");
    const std::optional<Wort> s2 = finde(w, "Seite2");
    const std::optional<Wort> s3 = finde(w, "Seite3");
    const std::optional<Wort> s4 = finde(w, "Seite4");
    const std::optional<Wort> s5 = finde(w, "Seite5");
    ASSERT_TRUE(s1 && s2 && s3 && s4 && s5);
    EXPECT_EQ(s4->seite, 1);
    EXPECT_EQ(s5->seite, 2);
    EXPECT_NEAR(s2->y, s1->y, 1);
    EXPECT_GT(s2->x, s1->x + 200);
    EXPECT_NEAR(s3->x, s1->x, 1);
    EXPECT_GT(s3->y, s1->y + 300);
    EXPECT_NEAR(s4->x, s2->x, 1);
    EXPECT_NEAR(s4->y, s3->y, 1);
    EXPECT_NEAR(s5->x, s1->x, 1);
    EXPECT_NEAR(s5->y, s1->y, 1);
    // Small print is not used on the reduced sheet: the text stays in the
    // cell grid of the reduced font, one line below the heading.
    const std::optional<Wort> t1 = finde(w, "Text1");
    ASSERT_TRUE(t1.has_value());
    EXPECT_NEAR(t1->x, s1->x, 1);

    // The chart in the text of field 2, once on each pass.
    ASSERT_EQ(gezeichnet.size(), 2u);
    const Stil &klein = gezeichnet[1].stil;
    EXPECT_EQ(klein.achsen_beschr_size, 4);
    EXPECT_EQ(klein.legende_font_size, 4);
    EXPECT_EQ(klein.linien_grafik_dicke, 4);
    EXPECT_EQ(klein.x_titel_font_size, 4);
    EXPECT_EQ(klein.allg_font_size, 4);
    EXPECT_TRUE(klein.schriften_schrumpfen_erlaubt);
    EXPECT_FALSE(klein.erlaeut);
    Printer().SetPrinterIndex(int(Printer().Printers().indexOf("quarvel_trays")));
    int b = 0, h = 0;
    get_abmess("Courier New", false, 5, b, h);
    // 0.5 cm at 600 dpi less the offsets 100 and 150: 18 and -32; two text
    // lines above it, one line of the field's top margin.
    const int links = 18 + 2 * b + 84 * b, oben = -32 + 2 * h + h;
    EXPECT_EQ(gezeichnet[1].innen, (platform::TRect{links, oben, links + 78 * b, oben + 5 * h}));

    // Every field is framed: the frame's right edge of field 1 is inked.
    QTemporaryDir dir;
    print_env::run("pdftoppm", {"-r", "72", "-gray", "-png", "-f", "1", "-l", "1", jobs[1].pdf,
                                dir.filePath("s")});
    QImage bild(dir.filePath("s-1.png"));
    ASSERT_FALSE(bild.isNull());
    int dunkel = 0;
    for (int x = int(s1->x) + 150; x < int(s2->x) - 2; ++x)
        for (int y = int(s1->y) + 20; y < int(s1->y) + 60; ++y)
            dunkel += qGray(bild.pixel(x, y)) < 128;
    EXPECT_GT(dunkel, 20);
}

TEST_F(Druckerweg, a_list_prints_in_one_job_on_the_list_printer) {
    REQUIRE_TEST_PRINTERS();
    listen_drucker = QStringLiteral("quarvel_trays");
    listen_zufuhr = 2;
    seiten_parameter.multipage = 2;
    zeile(QString(), R_puffer::zeile_briefkopf);
    listen_groesse = 11;
    zeile(QStringLiteral("Liste"));
    zeile(QString(), R_puffer::zeile_seitenumbruch);
    zeile(QStringLiteral("\x0A" "Klein Wort"));
    ASSERT_TRUE(drucken(liste));
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].titel, "KALMORA Listenausdruck");
    EXPECT_EQ(jobs[0].queue, "quarvel_trays");
    EXPECT_EQ(jobs[0].fach, "Tray2");
    EXPECT_EQ(seiten(jobs[0].pdf), 2);
    // No small print is searched for a list: small print is 10 points on
    // the list's own cells (11-point bold Courier: 6.6 points).
    const auto w = woerter(jobs[0].pdf);
    const std::optional<Wort> klein = finde(w, "Klein");
    const std::optional<Wort> wort = finde(w, "Wort");
    ASSERT_TRUE(klein && wort);
    EXPECT_NEAR(wort->x - klein->x, 6 * 6.6, 1);
    // Three cells and a 10-point glyph (11 points would end 0.6 further).
    EXPECT_NEAR(wort->x2 - wort->x, 3 * 6.6 + 6.0, 0.3);
}

TEST_F(Druckerweg, an_unknown_printer_name_prints_on_the_default_printer) {
    REQUIRE_TEST_PRINTERS();
    ohne_briefkopf_drucker = QStringLiteral("Gibt es nicht");
    zeile(QStringLiteral("Standard"));
    ASSERT_TRUE(drucken());
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, "quarvel_pdf");

    // The print id runs upwards in the middle of the left margin, four
    // lines above the bottom of the printable area.
    const auto [b, h] = zelle("Courier New", 10);
    const std::optional<Wort> id = finde(woerter(jobs[0].pdf), "ID-4711");
    ASSERT_TRUE(id.has_value());
    EXPECT_NEAR(id->x, 118 * pt, 2);
    EXPECT_NEAR(id->y2, (3508 - 4 * h) * pt, 2);
    EXPECT_GT(id->y2 - id->y, 2 * (id->x2 - id->x));
}

TEST_F(Druckerweg, each_failed_check_shows_its_text_and_prints_nothing) {
    REQUIRE_TEST_PRINTERS();
    struct Fall {
        const char *name;
        std::function<void()> setzen;
        tdokument_art art;
        const char *text;
    };
    const Fall faelle[] = {
        {"reduced: no size fits", [] { seiten_parameter.multipage = 1; verkleinert_links = 15.0L; }, berechnung,
         "Ausdruck nicht möglich! Die gewählte Schriftart lässt sich nicht so stark verkleinern, dass 4 Seiten auf "
         "ein Blatt gedruckt werden können!\r\rBitte wählen Sie eine andere Schriftart oder verringern Sie die "
         "Druckränder! Rufen Sie dazu den Menüpunkt 'Datei', 'Drucker/Seiten einrichten' auf."},
        {"list: too wide", [] { listen_links = 15.0L; }, liste,
         "Beim Ausdruck werden Zeilen mit bis zu 78 Zeichen Breite benötigt. Mit der gewählten Schriftgröße ist "
         "dies nicht möglich! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' eine kleinere "
         "Schriftgröße oder verringern Sie den linken Druckrand!"},
        {"list: too high", [] { listen_oben = 20.0L; }, liste,
         "Die zu druckenden Zeilen passen nicht mehr auf eine Seite! Bitte wählen Sie unter 'Datei', "
         "'Drucker/Seiten einrichten' eine kleinere Schriftgröße oder verringern Sie den oberen Druckrand!"},
        {"plain pages: too wide", [] { ohne_briefkopf_groesse = 16; }, berechnung,
         "Beim Ausdruck werden Zeilen mit bis zu 78 Zeichen Breite benötigt. Mit der gewählten Schriftgröße ist "
         "dies nicht möglich! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' für 'Seiten ohne "
         "Briefkopf' eine kleinere Schriftgröße oder verringern Sie den linken Druckrand!"},
        {"plain pages: too high", [] { ohne_briefkopf_oben = 20.0L; }, berechnung,
         "Die zu druckenden Zeilen passen nicht mehr auf eine Seite! Bitte wählen Sie unter 'Datei', "
         "'Drucker/Seiten einrichten' für 'Seiten ohne Briefkopf' eine kleinere Schriftgröße oder verringern Sie "
         "den oberen Druckrand!"},
        {"letterhead pages: too wide", [] { R_defs::berater = true; mit_briefkopf_links = 15.0L; }, berechnung,
         "Beim Ausdruck werden Zeilen mit bis zu 78 Zeichen Breite benötigt. Mit der gewählten Schriftgröße ist "
         "dies nicht möglich! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' für 'Seiten mit "
         "Briefkopf' eine kleinere Schriftgröße oder verringern Sie den linken Druckrand!"},
        {"letterhead pages: too high", [] { R_defs::office = true; mit_briefkopf_oben = 20.0L; }, berechnung,
         "Die zu druckenden Zeilen passen nicht mehr auf eine Seite! Bitte wählen Sie unter 'Datei', "
         "'Drucker/Seiten einrichten' für 'Seiten mit Briefkopf' eine kleinere Schriftgröße oder verringern Sie "
         "den oberen Druckrand!"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        SetUp();
        zeile(QStringLiteral("Nichts"));
        f.setzen();
        EXPECT_FALSE(drucken(f.art));
        EXPECT_EQ(meldungen, QStringList{QString::fromUtf8(f.text)});
        EXPECT_TRUE(auftraege_seit(seit).empty());
        TearDown();
        R_defs::office = false;
    }
}

TEST_F(Druckerweg, a_failure_mid_job_cancels_the_job_and_the_next_run_prints) {
    REQUIRE_TEST_PRINTERS();
    zeile(QStringLiteral("Vorher"));
    zeile(QString(), R_puffer::zeile_seitenumbruch);
    zeile(QStringLiteral("xx12#1:"), R_puffer::zeile_diagrammseite);
    try {
        drucken();
        ADD_FAILURE() << "no exception";
    } catch (const Datum_f::Fehler &e) {
        EXPECT_TRUE(e.meldung().contains("3")) << e.what();
        EXPECT_TRUE(e.meldung().contains("xx12#1:")) << e.what();
    }
    EXPECT_FALSE(Printer().Printing());
    const int abgebrochen = print_env::last_job_id();
    ASSERT_GT(abgebrochen, seit);
    EXPECT_EQ(print_env::wait_for_job(abgebrochen), IPP_JSTATE_CANCELED);
    EXPECT_TRUE(print_env::output_of("quarvel_pdf", abgebrochen).isEmpty());

    R_puffer::dr_zeile = 0;
    zeile(QStringLiteral("Danach"));
    seit = abgebrochen;
    ASSERT_TRUE(drucken());
    erwarte_einen_auftrag_mit(QStringLiteral("Danach"));
}

TEST_F(Druckerweg, long_rows_and_many_euro_signs_print_whole) {
    REQUIRE_TEST_PRINTERS();
    ohne_briefkopf_groesse = 5;
    ohne_briefkopf_links = 1.0L;
    R_defs::euro_als_grafik = true;
    QString lang;
    for (int i = 0; i < 16; ++i)
        lang += QStringLiteral("%1abcdefghi").arg(QChar(u'A' + i));
    ASSERT_EQ(lang.size(), 160);
    zeile(lang);
    zeile(QString(120, QChar(0x20AC)));
    ASSERT_TRUE(drucken());
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_FALSE(jobs[0].pdf.isEmpty());
    EXPECT_TRUE(finde(woerter(jobs[0].pdf), lang).has_value());

    // Ink in the first and in the 120th euro cell of the second row.
    const auto [b, h] = zelle("Courier New", 5);
    const int links = 118, oben = 177;  // 1 cm and 1.5 cm at 300 dpi
    QTemporaryDir dir;
    print_env::run("pdftoppm", {"-r", "300", "-gray", "-png", jobs[0].pdf, dir.filePath("s")});
    QImage bild(dir.filePath("s-1.png"));
    ASSERT_FALSE(bild.isNull());
    auto tinte = [&](int zelle_nr) {
        int n = 0;
        for (int x = links + zelle_nr * b; x < links + (zelle_nr + 1) * b; ++x)
            for (int y = oben + h; y < oben + 2 * h; ++y)
                n += qGray(bild.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(tinte(0), 3);
    EXPECT_GT(tinte(119), 3);
    EXPECT_EQ(tinte(121), 0);
}

TEST_F(Druckerweg, a_row_that_would_end_below_the_sheet_starts_a_new_page) {
    REQUIRE_TEST_PRINTERS();
    const auto [b, h] = zelle("Courier New", 10);
    const int hoehe = Printer().PageHeight();
    const int pro_seite = (hoehe - 177) / h;  // rows whose cell ends on the sheet
    for (int i = 1; i <= pro_seite + 2; ++i)
        zeile(QStringLiteral("Zeile%1").arg(i));
    ASSERT_TRUE(drucken());
    auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(seiten(jobs[0].pdf), 2);
    const auto w = woerter(jobs[0].pdf);
    const std::optional<Wort> letzte_oben = finde(w, QStringLiteral("Zeile%1").arg(pro_seite));
    const std::optional<Wort> erste_unten = finde(w, QStringLiteral("Zeile%1").arg(pro_seite + 1));
    ASSERT_TRUE(letzte_oben && erste_unten);
    EXPECT_EQ(letzte_oben->seite, 1);
    EXPECT_EQ(erste_unten->seite, 2);
    EXPECT_NEAR(erste_unten->y, 177 * pt, 3);

    // A page that fits is unchanged.
    R_puffer::dr_zeile = 0;
    for (int i = 1; i <= pro_seite; ++i)
        zeile(QStringLiteral("Zeile%1").arg(i));
    seit = print_env::last_job_id();
    ASSERT_TRUE(drucken());
    jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(seiten(jobs[0].pdf), 1);
}

// The stand-in scheduler points the program away from the test
// scheduler; the jobs are then looked for at the test scheduler itself.
TEST_F(Druckerweg, a_stuck_or_ended_scheduler_ends_the_road_with_the_cause_and_leaves_no_job) {
    REQUIRE_TEST_PRINTERS();
    using cups_stoerung::Zwischenstelle;
    struct Fall {
        const char *name;
        Zwischenstelle::Art art;
        QStringList meldungen;  // the message is one of these
        // Short only where waiting is what fails: the requests before pass
        // through to the test scheduler.
        int frist_ms;
    };
    // The C library's German texts of what a closed connection gives, and
    // nothing after them: no stale text of the library in brackets, and no
    // "Ungültiger Dateideskriptor" of the library's own closed descriptor.
    QStringList getrennt{"Die Verbindung zum Druckdienst ist gestört"};
    for (const char *os : {"Datenübergabe unterbrochen (broken pipe)",
                           "Die Verbindung wurde vom Kommunikationspartner zurückgesetzt"})
        getrennt << QStringLiteral("Die Verbindung zum Druckdienst ist gestört: ") + QString::fromUtf8(os);
    const Fall faelle[] = {
        {"never answers", Zwischenstelle::nie_antworten,
         {"Der Druckdienst hat nicht innerhalb von 1 s geantwortet"}, 1000},
        {"stuck while the document goes", Zwischenstelle::anhalten,
         {"Der Druckdienst hat nicht innerhalb von 5 s geantwortet"}, 5000},
        {"ends while the document goes", Zwischenstelle::abbrechen, getrennt, 30000},
    };
    const QByteArray echt = qgetenv("CUPS_SERVER");
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        SetUp();
        // Enough text that the document is far larger than any request:
        // pages of text, a few KB each.
        for (int i = 1; i <= 600; ++i)
            zeile(QStringLiteral("Zeile %1 mit einigem Text, damit das Dokument groß wird").arg(i));
        {
            Zwischenstelle stelle(f.art, echt, 16384);
            ASSERT_TRUE(stelle.bereit());
            cups_stoerung::Server umgeleitet(stelle.pfad());
            {
                cups_stoerung::Frist frist(f.frist_ms);
                try {
                    drucken();
                    ADD_FAILURE() << "no EPrinter";
                } catch (const Printers2::EPrinter &e) {
                    EXPECT_TRUE(f.meldungen.contains(e.text())) << e.what();
                }
            }
            EXPECT_FALSE(Printer().Printing());
        }
        for (const Auftrag &a : auftraege_seit(seit)) {
            EXPECT_GE(print_env::wait_for_job(a.id), IPP_JSTATE_CANCELED) << a.id;
            EXPECT_NE(print_env::job_state(a.id), IPP_JSTATE_COMPLETED) << a.id;
            EXPECT_TRUE(print_env::output_of(a.queue, a.id).isEmpty()) << a.id;
        }
        TearDown();
    }
    // The next run on the answering scheduler prints.
    SetUp();
    zeile(QStringLiteral("Wieder da"));
    ASSERT_TRUE(drucken());
    erwarte_einen_auftrag_mit(QStringLiteral("Wieder"));
}

// With the whole time limit: one press waits for the scheduler once, not
// once per request, and the window thread keeps handling its events.
TEST_F(Druckerweg, a_scheduler_that_never_answers_ends_the_road_within_the_limit_while_the_window_works) {
    REQUIRE_TEST_PRINTERS();
    ASSERT_EQ(Spooler::time_limit(), 30000);
    zeile(QStringLiteral("Nie gedruckt"));
    cups_stoerung::Zwischenstelle stumm(cups_stoerung::Zwischenstelle::nie_antworten);
    ASSERT_TRUE(stumm.bereit());
    cups_stoerung::Server umgeleitet(stumm.pfad());

    struct Fenster : QWidget {
        int gemalt = 0;
        void paintEvent(QPaintEvent *) override { ++gemalt; }
    } fenster;
    fenster.resize(200, 100);
    fenster.show();
    int takte = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        ++takte;
        fenster.update();
    });
    takt.start(100);
    QApplication::processEvents();
    const int gemalt_vorher = fenster.gemalt;

    // The list of printers is asked again, as at the program's first print.
    Printer().Refresh();
    QElapsedTimer t;
    t.start();
    try {
        drucken();
        ADD_FAILURE() << "no EPrinter";
    } catch (const Printers2::EPrinter &e) {
        EXPECT_EQ(e.text(), "Der Druckdienst hat nicht innerhalb von 30 s geantwortet");
    }
    const qint64 ms = t.elapsed();
    takt.stop();
    EXPECT_LE(ms, 30000 + 3000);
    // Ticks and repaints all through the wait, not only before it.
    EXPECT_GE(takte, 100);
    EXPECT_GE(fenster.gemalt - gemalt_vorher, 10);
    EXPECT_FALSE(Printer().Printing());
}

// Rows numbered 1..n, long enough that the document is far larger than
// any request and than what the system buffers on the way.
void nummerierte_zeilen(int n) {
    for (int i = 1; i <= n; ++i)
        R_puffer::put(QStringLiteral("Zeile %1 mit einigem Text, damit das Dokument groß wird: %2")
                          .arg(i, 4, 10, QChar(u'0'))
                          .arg(QString(40, QChar(u'A' + i % 26))),
                      R_puffer::zeile_text);
}

// The numbers of the rows that the printed PDF holds, each once.
std::set<int> gedruckte_nummern(const QString &pdf) {
    std::set<int> nummern;
    static const QRegularExpression re(R"(Zeile (\d{4}) mit)");
    for (auto it = re.globalMatch(print_env::run("pdftotext", {pdf, "-"})); it.hasNext();)
        nummern.insert(it.next().captured(1).toInt());
    return nummern;
}

// A transfer that keeps moving is never cut, however much longer than the
// limit it takes; the window keeps handling its events meanwhile.
TEST_F(Druckerweg, a_slow_link_that_keeps_moving_prints_the_job_whole_while_the_window_works) {
    REQUIRE_TEST_PRINTERS();
    constexpr int zeilen = 1000;
    nummerierte_zeilen(zeilen);
    cups_stoerung::Leitung langsam(qgetenv("CUPS_SERVER"), 64000);
    ASSERT_TRUE(langsam.bereit());
    cups_stoerung::Server umgeleitet(langsam.pfad());
    cups_stoerung::Frist frist(1000);

    int takte = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
    takt.start(100);
    QElapsedTimer t;
    t.start();
    const bool ok = drucken();
    const qint64 ms = t.elapsed();
    takt.stop();
    ASSERT_TRUE(ok) << meldungen.join(" | ").toStdString();
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join(" | ").toStdString();
    // The premise: the road waited on the link for several times the limit.
    ASSERT_GE(ms, 3 * 1000);
    EXPECT_GE(takte, ms / 1000);

    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_FALSE(jobs[0].pdf.isEmpty());
    const std::set<int> nummern = gedruckte_nummern(jobs[0].pdf);
    EXPECT_EQ(nummern.size(), size_t(zeilen));
    EXPECT_EQ(*nummern.begin(), 1);
    EXPECT_EQ(*nummern.rbegin(), zeilen);
}

// A link that stops moving mid-document ends the road once the limit has
// passed without progress, and the job is cancelled.
TEST_F(Druckerweg, a_link_that_stops_moving_ends_the_road_within_the_limit_and_leaves_no_job) {
    REQUIRE_TEST_PRINTERS();
    nummerierte_zeilen(2000);
    {
        // Only the document sends this much.
        cups_stoerung::Leitung haengt(qgetenv("CUPS_SERVER"), 64000, 65536);
        ASSERT_TRUE(haengt.bereit());
        cups_stoerung::Server umgeleitet(haengt.pfad());
        cups_stoerung::Frist frist(2000);
        try {
            drucken();
            ADD_FAILURE() << "no EPrinter";
        } catch (const Printers2::EPrinter &e) {
            EXPECT_EQ(e.text(), "Der Druckdienst hat nicht innerhalb von 2 s geantwortet");
        }
        const auto ende = cups_stoerung::Leitung::Uhr::now();
        ASSERT_TRUE(haengt.angehalten().has_value());
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ende - *haengt.angehalten()).count();
        // The limit and a slice; the last bytes the system took may have
        // gone a slice before the link stopped.
        EXPECT_GE(ms, 2000 - 500);
        EXPECT_LE(ms, 2000 + 1500);
        EXPECT_FALSE(Printer().Printing());
    }
    const auto jobs = auftraege_seit(seit);
    EXPECT_EQ(jobs.size(), 1u);
    for (const Auftrag &a : jobs) {
        EXPECT_GE(print_env::wait_for_job(a.id), IPP_JSTATE_CANCELED) << a.id;
        EXPECT_NE(print_env::job_state(a.id), IPP_JSTATE_COMPLETED) << a.id;
        EXPECT_TRUE(print_env::output_of(a.queue, a.id).isEmpty()) << a.id;
    }
}

TEST_F(Druckerweg, a_queue_that_rejects_jobs_ends_the_road_with_the_schedulers_reason) {
    REQUIRE_TEST_PRINTERS();
    zeile(QStringLiteral("Abgewiesen"));
    struct Abweisen {
        Abweisen() { EXPECT_EQ(QProcess::execute("cupsreject", {"-r", "Wartung", "quarvel_pdf"}), 0); }
        ~Abweisen() { QProcess::execute("cupsaccept", {"quarvel_pdf"}); }
    };
    // The scheduler's own reason, as its command-line client shows it when
    // it asks in the language given.
    const auto grund_in = [](const QString &sprache) {
        QProcess lp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", sprache);
        lp.setProcessEnvironment(env);
        lp.start("lp", {"-d", "quarvel_pdf", "/dev/null"});
        if (!lp.waitForFinished(60000)) {
            lp.kill();
            lp.waitForFinished(5000);
            return QString();
        }
        return QString::fromUtf8(lp.readAllStandardError()).trimmed().section(": ", 1);
    };
    QString grund;
    {
        const Abweisen abweisen;
        grund = grund_in("de_DE.UTF-8");
        ASSERT_FALSE(grund.isEmpty());
        // The premise: the scheduler has a German text for it.
        ASSERT_NE(grund, grund_in("C"));
        try {
            drucken();
            ADD_FAILURE() << "no EPrinter";
        } catch (const Printers2::EPrinter &e) {
            EXPECT_EQ(e.text(), "Der Drucker quarvel_pdf nimmt den Druckauftrag nicht an: " + grund);
        }
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(auftraege_seit(seit).empty());
    }
    ASSERT_TRUE(drucken());
    erwarte_einen_auftrag_mit(QStringLiteral("Abgewiesen"));
}

TEST_F(Druckerweg, an_underlined_run_in_a_proportional_font_has_one_underline) {
    REQUIRE_TEST_PRINTERS();
    ohne_briefkopf_schrift = QStringLiteral("Liberation Sans");
    ohne_briefkopf_groesse = 10;
    zeile(QStringLiteral("\x02") + QString(20, u'i') + QStringLiteral("\x01"));
    ASSERT_TRUE(drucken()) << meldungen.join('|').toStdString();
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_FALSE(jobs[0].pdf.isEmpty());
    const auto [b, h] = zelle("Liberation Sans", 10);
    const int links = 236, oben = 177;  // 2 cm and 1.5 cm at 300 dpi
    QTemporaryDir dir;
    print_env::run("pdftoppm", {"-r", "300", "-gray", "-png", jobs[0].pdf, dir.filePath("s")});
    const QImage bild(dir.filePath("s-1.png"));
    ASSERT_FALSE(bild.isNull());
    // The pixel row of the line: the row under the text with the most ink.
    int beste_zeile = -1, beste_tinte = 0;
    for (int y = oben; y < oben + 2 * h; ++y) {
        int tinte = 0;
        for (int x = links - 5; x < links + 21 * b; ++x)
            tinte += qGray(bild.pixel(x, y)) < 128;
        if (tinte > beste_tinte) {
            beste_tinte = tinte;
            beste_zeile = y;
        }
    }
    ASSERT_GE(beste_zeile, 0);
    int stuecke = 0;
    bool in_stueck = false;
    for (int x = links - 5; x < links + 21 * b; ++x) {
        const bool dunkel = qGray(bild.pixel(x, beste_zeile)) < 128;
        stuecke += dunkel && !in_stueck;
        in_stueck = dunkel;
    }
    EXPECT_EQ(stuecke, 1);
    // Under all twenty cells.
    EXPECT_GT(beste_tinte, 19 * b);
}

TEST_F(Druckerweg, a_chart_row_of_any_number_of_lines_is_cut_at_the_printable_height) {
    REQUIRE_TEST_PRINTERS();
    struct Fall {
        const char *name;
        const char *zeile;
        bool gezeichnet;
    };
    const Fall faelle[] = {
        {"twenty million lines", "xx7:1#20000000", true},
        {"five digits", "xx7:1#99999", true},
        {"a negative count draws nothing", "xx7:1#-5", false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        SetUp();
        gezeichnet.clear();
        zeile(QStringLiteral("Davor"));
        zeile(QString::fromLatin1(f.zeile), R_puffer::zeile_diagramm_im_text);
        zeile(QStringLiteral("Danach"));
        ASSERT_TRUE(drucken());
        const auto jobs = auftraege_seit(seit);
        ASSERT_EQ(jobs.size(), 1u);
        const auto w = woerter(jobs[0].pdf);
        EXPECT_TRUE(finde(w, "Danach").has_value());
        ASSERT_EQ(gezeichnet.size(), f.gezeichnet ? 1u : 0u);
        if (f.gezeichnet) {
            // A4 at 300 dpi without offsets: 3508 pixels high.
            const auto [b, h] = zelle("Courier New", 10);
            EXPECT_EQ(gezeichnet[0].innen, (platform::TRect{236, 177 + h, 236 + 78 * b, 3508}));
        }
        TearDown();
    }
}

TEST_F(Druckerweg, the_print_id_of_a_landscape_chart_page_stands_on_that_page) {
    REQUIRE_TEST_PRINTERS();
    zeile(QStringLiteral("Text"));
    zeile(QString(), R_puffer::zeile_seitenumbruch);
    zeile(QStringLiteral("xx12:1#"), R_puffer::zeile_diagrammseite);
    zeile(QString(), R_puffer::zeile_seitenumbruch);
    zeile(QStringLiteral("Ende"));
    ASSERT_TRUE(drucken());
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[1].titel, "Rentenberechnung (Diagramme)");
    for (const Auftrag &a : jobs) {
        SCOPED_TRACE(a.titel.toStdString());
        ASSERT_FALSE(a.pdf.isEmpty());
        const std::optional<Wort> id = finde(woerter(a.pdf), "ID-4711");
        ASSERT_TRUE(id.has_value());
        // Wholly on the sheet of its own job.
        const QSizeF blatt = seitengroesse(a.pdf);
        EXPECT_GT(id->x, 0);
        EXPECT_GT(id->y, 0);
        EXPECT_LT(id->x2, blatt.width());
        EXPECT_LT(id->y2, blatt.height());
    }
}

TEST_F(Druckerweg, a_queue_without_a_ppd_prints_from_its_ipp_description) {
    REQUIRE_TEST_PRINTERS();
    ohne_briefkopf_drucker = QStringLiteral("quarvel_raw");
    ohne_briefkopf_zufuhr = 1;
    zeile(QStringLiteral("Ohne PPD gedruckt"));
    ASSERT_TRUE(drucken());
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, "quarvel_raw");
    EXPECT_EQ(jobs[0].titel, "Rentenberechnung");
    ASSERT_FALSE(jobs[0].pdf.isEmpty());
    EXPECT_TRUE(finde(woerter(jobs[0].pdf), "PPD").has_value());
}

TEST_F(Druckerweg, reduced_pages_only_print_one_job_with_the_copies_and_small_print_ten) {
    REQUIRE_TEST_PRINTERS();
    seiten_parameter.multipage = 1;
    seiten_parameter.sortiert_ausdrucken = 0;
    seiten_parameter.anz_ausdrucke = 2;
    R_defs::euro_als_grafik = true;
    for (int s = 1; s <= 2; ++s) {
        zeile(QStringLiteral("Blatt%1 12,00 €").arg(s));
        zeile(QString(), R_puffer::zeile_seitenumbruch);
    }
    ASSERT_TRUE(drucken());
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].titel, "Rentenberechnung (verkleinert)");
    EXPECT_EQ(jobs[0].kopien, "2");
    ASSERT_FALSE(jobs[0].pdf.isEmpty());
    EXPECT_EQ(seiten(jobs[0].pdf), 1);
    const auto w = woerter(jobs[0].pdf);
    const std::optional<Wort> b1 = finde(w, "Blatt1");
    const std::optional<Wort> b2 = finde(w, "Blatt2");
    ASSERT_TRUE(b1 && b2);
    EXPECT_GT(b2->x, b1->x + 200);
    // No small print was searched: the id is set in 10 points; running
    // upwards, its width across is the font's height.
    const std::optional<Wort> id = finde(w, "ID-4711");
    ASSERT_TRUE(id.has_value());
    EXPECT_NEAR(id->x2 - id->x, 10, 2.5);
}

TEST_F(Druckerweg, without_letterhead_or_chart_rows_a_different_letterhead_printer_gives_one_job) {
    REQUIRE_TEST_PRINTERS();
    mit_briefkopf_drucker = QStringLiteral("quarvel_trays");
    mit_briefkopf_zufuhr = 2;
    seiten_parameter.multipage = 2;
    zeile(QStringLiteral("Erste"));
    zeile(QString(), R_puffer::zeile_seitenumbruch);
    zeile(QStringLiteral("Zweite"));
    ASSERT_TRUE(drucken());
    const auto jobs = auftraege_seit(seit);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, "quarvel_pdf");
    EXPECT_EQ(jobs[0].titel, "Rentenberechnung");
    EXPECT_EQ(seiten(jobs[0].pdf), 2);
}

TEST_F(Druckerweg, letterhead_text_in_italics_and_bold_italics) {
    REQUIRE_TEST_PRINTERS();
    struct Fall {
        const char *name;
        bool fett, kursiv;
        const char *schnitt;  // in the embedded font's name
    };
    const Fall faelle[] = {
        {"italics", false, true, "-Italic"},
        {"bold italics", true, true, "-BoldItalic"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        SetUp();
        seiten_parameter.multipage = 2;
        seiten_parameter.kopf_drucken = QStringLiteral("Text drucken");
        R_defs::sammel.Briefkopftext[1] = QStringLiteral("Kanzlei");
        briefkopf_text_fettdruck = f.fett;
        briefkopf_text_kursivdruck = f.kursiv;
        R_defs::berater = true;
        zeile(QString(), R_puffer::zeile_briefkopf);
        zeile(QStringLiteral("Text"));
        ASSERT_TRUE(drucken());
        const auto jobs = auftraege_seit(seit);
        ASSERT_EQ(jobs.size(), 1u);
        ASSERT_FALSE(jobs[0].pdf.isEmpty());
        const QString fonts = print_env::run("pdffonts", {jobs[0].pdf});
        EXPECT_TRUE(fonts.contains(QLatin1String(f.schnitt))) << fonts.toStdString();
        TearDown();
        briefkopf_text_fettdruck = briefkopf_text_kursivdruck = false;
    }
}

}  // namespace
