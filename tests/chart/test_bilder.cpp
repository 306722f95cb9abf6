#include "chart/farbverlaeufe.h"
#include "chart_fixture.h"
#include "platform/canvas/painter_canvas.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <functional>

// Every kind drawn by the painter canvas into a small bitmap and compared
// with a committed picture; QUARVEL_BILDER_SCHREIBEN=1 writes the pictures
// instead (after a deliberate change of the drawing).
namespace {

using Typendef::diag_record;

QString bilder_ordner() { return QString::fromUtf8(QUARVEL_CHART_TESTS) + QStringLiteral("/bilder"); }

void druckstile(diag_record &d) {
    d.farbig = true;
    d.hintergrund = 0xFFFFFF;
    d.allg_font_size = d.x_titel_font_size = 7;
    d.achsen_beschr_size = d.legende_font_size = 7;
    d.achsen_und_raster_dicke = 1;
    d.dicke = 1;
    d.muster_mul = d.muster_div = 1;
    d.raster_laenge = 0;
    d.vorgabe_erl_text_breite = 90;
    d.schraffur = 4;
}

void reihen(diag_record &d, int n_reihen, int n_werte) {
    d.anz_datenreihen = n_reihen;
    d.anz_werte = n_werte;
    d.anz_legend = n_reihen;
    for (int j = 1; j <= n_reihen; ++j)
        d.legend[j] = QStringLiteral("Reihe %1").arg(j);
    for (int i = 1; i <= n_werte; ++i) {
        d.werte[i].x_wert = QString::number(2010 + i);
        for (int j = 1; j <= n_reihen; ++j)
            d.werte[i].y_wert[j] = 20 + 10 * j + ((i * 7 + j * 3) % 11) * 4;
    }
}

struct Art {
    const char *name;
    std::function<void(diag_record &)> fuellen;
};

const Art arten[] = {
    {"balken", [](diag_record &d) { reihen(d, 2, 5); }},
    {"linien", [](diag_record &d) { reihen(d, 3, 8); d.logarith = false; }},
    {"flaeche", [](diag_record &d) { reihen(d, 2, 6); d.flaechentyp = true; d.logarith = false; }},
    {"stapelbalken", [](diag_record &d) { reihen(d, 3, 5); d.stapeln = true; }},
    {"stapelflaechen", [](diag_record &d) { reihen(d, 3, 6); d.stapeln = true; d.flaechentyp = true; }},
    {"einbalken",
     [](diag_record &d) {
         reihen(d, 1, 4);
         d.anz_legend = 0;
         d.verteilung = true;
         d.werte[4].y_wert[1] = -15;
         d.renten_betrag = 100;
         d.suff = QStringLiteral(" €");
         for (int i = 1; i <= 4; ++i)
             d.werte[i].farbnr = static_cast<std::uint8_t>(i);
     }},
    {"querbalken", [](diag_record &d) { reihen(d, 2, 4); d.quer = true; }},
    {"schwarzweiss", [](diag_record &d) { reihen(d, 3, 4); d.balkentyp = true; d.farbig = false; }},
};

QImage zeichnen(const Art &a, int breite = 400, int hoehe = 300) {
    zeichne::init_graph();
    zeichne::diagr_typ = 0;
    diag_record &d = zeichne::gdaten;
    druckstile(d);
    d.titel1 = QString::fromLatin1(a.name);
    d.etext = QStringLiteral("Ein kurzer Text#zur Grafik.");
    a.fuellen(d);
    zeichne::nach_init();
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    platform::PainterCanvas cv(bild);
    cv.font.name = QStringLiteral("Arial");
    const platform::TRect r{0, 0, breite - 1, hoehe - 1};
    zeichne::draw_graph(cv, r, r, d);
    return bild;
}

// Share of pixels that differ visibly, and the mean difference per channel.
struct Abstand {
    double anteil = 1;
    double mittel = 255;
};

Abstand vergleichen(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return {};
    long long abweichend = 0, summe = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = std::abs(qRed(p) - qRed(q)), dg = std::abs(qGreen(p) - qGreen(q)),
                      db = std::abs(qBlue(p) - qBlue(q));
            summe += dr + dg + db;
            if (std::max({dr, dg, db}) > 64)
                ++abweichend;
        }
    const double n = double(a.width()) * a.height();
    return {abweichend / n, summe / (3 * n)};
}

class BilderTest : public ::testing::TestWithParam<Art> {
protected:
    void SetUp() override { zeichne::init(); }
};

}  // namespace

TEST_P(BilderTest, kind_draws_as_the_committed_picture) {
    const Art &a = GetParam();
    const QImage bild = zeichnen(a);
    const QString datei = bilder_ordner() + QLatin1Char('/') + QString::fromLatin1(a.name) + QStringLiteral(".png");
    if (qEnvironmentVariableIntValue("QUARVEL_BILDER_SCHREIBEN") == 1) {
        QDir().mkpath(bilder_ordner());
        ASSERT_TRUE(bild.save(datei));
        return;
    }
    QImage soll(datei);
    ASSERT_FALSE(soll.isNull()) << "no picture " << qPrintable(datei);
    const Abstand ab = vergleichen(bild, soll.convertToFormat(QImage::Format_RGB32));
    EXPECT_LT(ab.anteil, 0.01) << "share of visibly different pixels";
    EXPECT_LT(ab.mittel, 3.0) << "mean difference per channel";

    // Something was drawn in the plot, and the corners stay white.
    EXPECT_EQ(bild.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bild.pixel(399, 299), qRgb(255, 255, 255));
    int farbig = 0;
    for (int y = 0; y < 300; y += 2)
        for (int x = 0; x < 400; x += 2) {
            const QRgb p = bild.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 60)
                ++farbig;
        }
    if (QLatin1String(a.name) == QLatin1String("schwarzweiss"))
        EXPECT_GT(farbig, 0) << "the black-and-white set still has its green and red columns";
    else
        EXPECT_GT(farbig, 200) << "series drawn in colour";
}

INSTANTIATE_TEST_SUITE_P(Arten, BilderTest, ::testing::ValuesIn(arten),
                         [](const ::testing::TestParamInfo<Art> &i) { return std::string(i.param.name); });

TEST(BilderGrenzen, tiny_canvas_and_empty_chart_end_without_drawing_out_of_bounds) {
    zeichne::init();
    for (const Art &a : arten) {
        SCOPED_TRACE(a.name);
        const QImage winzig = zeichnen(a, 3, 3);
        EXPECT_EQ(winzig.size(), QSize(3, 3));
        const Art leer{a.name, [f = a.fuellen](diag_record &d) {
                           f(d);
                           d.anz_werte = 0;
                       }};
        const QImage bild = zeichnen(leer, 200, 150);
        EXPECT_EQ(bild.pixel(0, 0), qRgb(255, 255, 255));
    }
}
