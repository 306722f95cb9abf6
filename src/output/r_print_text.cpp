#include "foundation/meldung.h"
#include "output/r_berech.h"
#include "output/r_print.h"
#include "pension/r_defs.h"
#include "platform/system/codepage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

namespace R_print {

namespace {

using namespace R_puffer;

void fehler(const QString &text) { meldung::Meld(text, meldung::mtError, {meldung::mbOK}, 0, 0, nullptr); }

QString namensteil(const QString &datei) { return QFileInfo(datei).fileName(); }

// False when the user cancels.
bool namen_erfragen(Tberech &berech) {
    QFileDialog &dialog = *berech.SaveDialog1;
    const QFileInfo alt(R_defs::sammel.ausgabe_dateiname);
    dialog.setDirectory(alt.absolutePath());
    dialog.selectFile(alt.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    R_defs::sammel.ausgabe_dateiname = dialog.selectedFiles().constFirst();
    berech.activateWindow();
    berech.setFocus();
    return true;
}

// Appending needs the file: QFile would create a missing one.
bool oeffnen(QFile &datei, bool anlegen) {
    if (anlegen)
        return datei.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    return QFileInfo::exists(datei.fileName()) &&
           datei.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

// Rows are collected and written in blocks; the last block is written at the
// end, so that its failure is a write failure as well.
class Schreiber {
public:
    explicit Schreiber(QFile &datei) : datei_(datei) {}

    bool zeile(const QString &text) {
        block_ += Codepage::ansi(ohne_steuerzeichen(text));
        block_.append("\r\n", 2);
        return block_.size() < blockgroesse || leeren();
    }

    bool leeren() {
        const bool ok = block_.isEmpty() || datei_.write(block_) == block_.size();
        block_.clear();
        return ok;
    }

private:
    static constexpr qsizetype blockgroesse = 64 * 1024;
    QFile &datei_;
    QByteArray block_;
};

}  // namespace

// A failed write is shown once and ends the writing: one message per
// remaining row would keep the user clicking for every line of the printout.
bool textdatei_ausgabe(Lauf &l) {
    std::unique_ptr<QFile> datei;
    for (;;) {
        if (R_defs::erster_verlauf && R_berech::berech && !namen_erfragen(*R_berech::berech))
            return false;
        datei = std::make_unique<QFile>(R_defs::sammel.ausgabe_dateiname);
        if (oeffnen(*datei, R_defs::erster_verlauf))
            break;
        datei->close();
        const QString name = namensteil(R_defs::sammel.ausgabe_dateiname);
        if (!R_defs::erster_verlauf) {
            fehler(QStringLiteral("Die Berechnungsergebnisse können nicht an die Datei '") + name +
                   QStringLiteral("' angefügt werden!"));
            return false;
        }
        fehler(QStringLiteral("Der angegebene Dateiname '") + name + QStringLiteral("' kann nicht angelegt werden!"));
        // Without a window to ask for another name the same name would fail again.
        if (!R_berech::berech)
            return false;
    }

    Schreiber schreiber(*datei);
    bool geschrieben = true;
    const int bis = zeilen_im_puffer();
    for (int i = 1; i <= bis && geschrieben; ++i) {
        const output_zeile &z = outpt.feld[i];
        if (z.kennzeichen == zeile_text || z.kennzeichen == zeile_nur_textdatei)
            geschrieben = schreiber.zeile(z.daten);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    geschrieben = geschrieben && schreiber.leeren();
    datei->close();
    if (geschrieben && datei->error() != QFileDevice::NoError)
        geschrieben = false;
    if (!geschrieben) {
        fehler(QStringLiteral("In die Textdatei kann nicht geschrieben werden! Vermutlich ist die Kapazität des "
                              "Datenträgers erschöpft!"));
        l.result = false;
    }
    return l.result;
}

}  // namespace R_print
