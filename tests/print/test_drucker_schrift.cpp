#include "common/print_env.h"
#include "common/print_qt.h"
#include "print/druck_einstellungen.h"
#include "foundation/typendef.h"
#include "output/diagramm_anbindung.h"
#include "output/printers2.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

// Text rows around charts that the chart renderer itself draws on the
// printer, printed on the test scheduler and read back.
using namespace Typendef;

namespace {

// A numbered text row as pdftohtml -xml sees it at zoom 1 (points).
struct Zeile {
    int nummer, seite;
    double oben, links, breite, hoehe;
    QString schrift;
    int groesse;
};

std::vector<Zeile> numerierte_zeilen(const QString &pdf) {
    const QString xml = print_env::run(QStringLiteral("pdftohtml"),
                                       {"-xml", "-i", "-q", "-zoom", "1", "-stdout", pdf});
    static const QRegularExpression re_seite(QStringLiteral(R"re(<page number="(\d+)")re"));
    static const QRegularExpression re_schrift(
        QStringLiteral(R"re(<fontspec id="(\d+)" size="(\d+)" family="([^"]*)")re"));
    static const QRegularExpression re_text(QStringLiteral(
        R"re(<text top="([-\d.]+)" left="([-\d.]+)" width="([\d.]+)" height="([\d.]+)" font="(\d+)">Zeile (\d{4}) )re"));
    QMap<QString, std::pair<QString, int>> schriften;
    std::vector<Zeile> r;
    int seite = 0;
    for (const QString &z : xml.split(u'\n')) {
        if (const auto m = re_seite.match(z); m.hasMatch())
            seite = m.captured(1).toInt();
        if (const auto m = re_schrift.match(z); m.hasMatch())
            schriften[m.captured(1)] = {m.captured(3), m.captured(2).toInt()};
        if (const auto m = re_text.match(z); m.hasMatch()) {
            const auto s = schriften.value(m.captured(5));
            r.push_back({m.captured(6).toInt(), seite, m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), s.first, s.second});
        }
    }
    return r;
}

// The fonts pdffonts lists for one page, without subset tags.
QStringList schriften_der_seite(const QString &pdf, int seite) {
    const QString s = QString::number(seite);
    const QStringList zeilen =
        print_env::run(QStringLiteral("pdffonts"), {"-f", s, "-l", s, pdf}).split(u'\n', Qt::SkipEmptyParts);
    QStringList r;
    for (const QString &z : zeilen.mid(2))
        r << z.section(u' ', 0, 0).section(u'+', -1);
    return r;
}

class Zeilenschrift : public ::testing::Test {
protected:
    void SetUp() override {
        vorher = Printers2::Printer().PrinterIndex();
        einrichten();
    }
    void einrichten() {
        druck_einstellungen_fuer_tests();
        // The charts as the program fills and draws them.
        diagramm_anbindung::set_ersatz({});
        diagramm_anbindung::set_zeichnen_ersatz({});
        seit = print_env::last_job_id();
    }
    void TearDown() override {
        R_puffer::dr_zeile = 0;
        R_defs::seiten_parameter = R_defs::seiten_parameter_rec{};
        // The printer selected as it was found: a later test may reach the
        // scheduler only through a disturbed link, where a new selection
        // cannot fetch the printer's description.
        Printers2::Printer().SetPrinterIndex(vorher);
    }

    // Rows von..bis, numbered, all of the same length.
    static void zeilen(int von, int bis) {
        for (int i = von; i <= bis; ++i)
            R_puffer::put(QStringLiteral("Zeile %1 Beitragszeit 01.01.1990 bis 31.12.1990 Entgeltpunkte 1,0234")
                              .arg(i, 4, 10, QChar(u'0')),
                          R_puffer::zeile_text);
    }
    // A chart in the text and the 20 lines it takes, one row each.
    static void diagramm(int nummer) {
        for (int teil = 1; teil <= 20; ++teil)
            R_puffer::put(QStringLiteral("xx%1:%2#20").arg(nummer).arg(teil), R_puffer::zeile_diagramm_im_text);
    }

    // The one job since the test began, ended; its document.
    QString ein_auftrag(const QString &queue) const {
        cupsSetServer(nullptr);
        cups_job_t *jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        std::vector<int> neu;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id > seit)
                neu.push_back(jobs[i].id);
        cupsFreeJobs(n, jobs);
        EXPECT_EQ(neu.size(), 1u);
        if (neu.size() != 1)
            return {};
        EXPECT_EQ(print_env::wait_for_job(neu[0]), IPP_JSTATE_COMPLETED);
        return print_env::output_of(queue, neu[0]);
    }

    static bool drucken() {
        return R_print::druckausgabe(R_print::berechnung, false, false, false, QString(), R_defs2::pers, QString());
    }

    int seit = 0;
    int vorher = -1;
};

TEST_F(Zeilenschrift, rows_after_a_chart_keep_the_font_size_and_grid_of_the_rows_before_it) {
    REQUIRE_TEST_PRINTERS();
    zeilen(1, 80);
    diagramm(14);
    zeilen(81, 200);
    diagramm(10);
    zeilen(201, 260);
    ASSERT_TRUE(drucken());
    const QString pdf = ein_auftrag(QStringLiteral("quarvel_pdf"));
    ASSERT_FALSE(pdf.isEmpty());

    const std::vector<Zeile> z = numerierte_zeilen(pdf);
    // Every row once, in order.
    ASSERT_EQ(z.size(), 260u);
    for (size_t i = 0; i < z.size(); ++i)
        ASSERT_EQ(z[i].nummer, int(i) + 1);

    // The row font and size: Courier New (or the font the system puts in
    // its place) at 10 points, not the chart's font.
    const Zeile &erste = z[0];
    EXPECT_EQ(erste.groesse, 10);
    EXPECT_FALSE(erste.schrift.contains(QLatin1String("Sans"))) << erste.schrift.toStdString();
    const double abstand = z[1].oben - z[0].oben;
    EXPECT_GT(abstand, 8.0);
    for (size_t i = 0; i < z.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("row %1 on page %2").arg(z[i].nummer).arg(z[i].seite).toStdString());
        EXPECT_EQ(z[i].schrift, erste.schrift);
        EXPECT_EQ(z[i].groesse, erste.groesse);
        EXPECT_NEAR(z[i].links, erste.links, 1.0);
        EXPECT_NEAR(z[i].breite, erste.breite, 1.0);
        EXPECT_NEAR(z[i].hoehe, erste.hoehe, 1.0);
        // One line apart, except where a chart stands between two rows.
        if (i > 0 && z[i].seite == z[i - 1].seite && z[i].nummer != 81 && z[i].nummer != 201)
            EXPECT_NEAR(z[i].oben - z[i - 1].oben, abstand, 1.0);
    }

    // A page of rows alone holds as many rows after a chart as before it;
    // the charts' pages carry the chart's font besides the rows' one.
    const int letzte = z.back().seite;
    QMap<int, int> je_seite;
    for (const Zeile &r : z)
        ++je_seite[r.seite];
    std::vector<int> voll_vor, voll_nach;
    int diagrammseiten = 0;
    std::string seiten;
    for (int s = 1; s < letzte; ++s) {
        const QStringList f = schriften_der_seite(pdf, s);
        seiten += QStringLiteral("page %1: %2 rows, %3\n").arg(s).arg(je_seite.value(s)).arg(f.join(u',')).toStdString();
        EXPECT_TRUE(f.contains(erste.schrift.section(u'+', -1))) << "page " << s;
        if (f.contains(QLatin1String("LiberationSans"))) {
            ++diagrammseiten;
            continue;
        }
        (diagrammseiten == 0 ? voll_vor : voll_nach).push_back(je_seite.value(s));
    }
    EXPECT_EQ(diagrammseiten, 2) << seiten;
    ASSERT_FALSE(voll_vor.empty()) << seiten;
    ASSERT_FALSE(voll_nach.empty()) << seiten;
    for (int n : voll_nach)
        EXPECT_EQ(n, voll_vor[0]) << seiten;
}

// The document sent to the scheduler: the same rows cost as much print data
// before a chart as after it.
TEST_F(Zeilenschrift, rows_before_a_chart_send_no_more_print_data_than_after_it) {
    REQUIRE_TEST_PRINTERS();
    ohne_briefkopf_drucker = QStringLiteral("quarvel_raw");
    ohne_briefkopf_zufuhr = 1;
    zeilen(1, 100);
    diagramm(14);
    ASSERT_TRUE(drucken());
    const QString davor = ein_auftrag(QStringLiteral("quarvel_raw"));

    einrichten();
    ohne_briefkopf_drucker = QStringLiteral("quarvel_raw");
    ohne_briefkopf_zufuhr = 1;
    diagramm(14);
    zeilen(1, 100);
    ASSERT_TRUE(drucken());
    const QString danach = ein_auftrag(QStringLiteral("quarvel_raw"));
    ASSERT_FALSE(davor.isEmpty());
    ASSERT_FALSE(danach.isEmpty());

    for (const QString &pdf : {davor, danach}) {
        const std::vector<Zeile> z = numerierte_zeilen(pdf);
        ASSERT_EQ(z.size(), 100u) << pdf.toStdString();
        EXPECT_EQ(z.front().nummer, 1);
        EXPECT_EQ(z.back().nummer, 100);
    }
    const double a = QFileInfo(davor).size(), b = QFileInfo(danach).size();
    EXPECT_LT(a, 1.05 * b) << a << " bytes with the rows first, " << b << " with the chart first";
    EXPECT_LT(b, 1.05 * a) << a << " bytes with the rows first, " << b << " with the chart first";
}

}  // namespace
