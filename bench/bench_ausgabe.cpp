#include "output/r_print.h"
#include "output/r_puffer.h"
#include "pension/r_defs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

// One document of 7048 rows, blocks of 63 text rows of 78 characters and a
// page break (111 pages), through the PDF or the text-file road, or written
// as UTF-8 text for the peers. Usage: bench_ausgabe pdf|text|quelle FILE
namespace {

QString textzeile(int i) {
    QString s = QStringLiteral("Zeile %1: Rentenanspruch Überblick ").arg(i, 5);
    while (s.size() < 78)
        s += QStringLiteral("Äbcdefghij");
    return s.left(78);
}

void puffer_fuellen() {
    R_puffer::dr_zeile = 0;
    for (int i = 1; i <= 7048; ++i)
        R_puffer::put(i % 64 == 0 ? QString() : textzeile(i),
                      i % 64 == 0 ? R_puffer::zeile_seitenumbruch : R_puffer::zeile_text);
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Usage: bench_ausgabe pdf|text|quelle FILE\n");
        return 2;
    }
    const QString art = QString::fromLocal8Bit(argv[1]);
    const QString datei = QString::fromLocal8Bit(argv[2]);
    puffer_fuellen();
    if (art == QLatin1String("quelle")) {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 1; i <= R_puffer::zeilen_im_puffer(); ++i)
            if (R_puffer::outpt.feld[i].kennzeichen == R_puffer::zeile_text)
                f.write((R_puffer::outpt.feld[i].daten + u'\n').toUtf8());
        return 0;
    }
    const bool pdf = art == QLatin1String("pdf");
    R_defs::seiten_parameter.ausgabe_datei_oder_drucker = QStringLiteral("in Textdatei");
    R_defs::sammel.ausgabe_dateiname = datei;
    R_defs::erster_verlauf = true;
    QElapsedTimer t;
    t.start();
    const bool ok = R_print::druckausgabe(R_print::berechnung, false, false, pdf, QString(), R_defs2::pers, datei);
    std::printf("%s road: %.3f s inside the program\n", pdf ? "PDF" : "text-file", t.nsecsElapsed() / 1e9);
    return ok ? 0 : 1;
}
