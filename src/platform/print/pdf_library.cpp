#include "platform/print/pdf_library.h"

#include "foundation/systemdatei.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace platform {

PdfFehler::PdfFehler(const QString &meldung) : std::runtime_error(meldung.toStdString()) {}

PdfLibrary::Seite PdfLibrary::seite_aus(const QString &groesse) {
    if (groesse == QLatin1String("A4"))
        return Seite::hoch;
    pruefe(groesse == QLatin1String("A4 Landscape"), "SetPageSize", groesse);
    return Seite::quer;
}

void PdfLibrary::pruefe(bool erlaubt, const char *operation, const QString &wert) {
    if (!erlaubt)
        throw PdfFehler(QStringLiteral("PDF: %1 mit dem Wert \"%2\" wird nicht unterstützt.")
                            .arg(QLatin1String(operation), wert));
}

QImage PdfLibrary::bild_aus(const QString &datei) {
    // Only a regular file is opened: a pipe or a device in its place would hold the road.
    // Larger files than Qt's own image reader allocates for are refused unread.
    constexpr qint64 hoechstens = 256LL * 1024 * 1024;
    Dateiinhalt inhalt = lies_datei(datei, hoechstens);
    QImage bild;
    if (inhalt.stand == Dateiinhalt::gelesen) {
        QBuffer puffer(&inhalt.daten);
        // The name's suffix first, as a reader of the file itself would try it.
        QImageReader leser(&puffer, QFileInfo(datei).suffix().toLatin1());
        bild = leser.read();
    }
    if (bild.isNull())
        throw PdfFehler(QStringLiteral("Die Bilddatei \"%1\" kann nicht gelesen werden.").arg(datei));
    return bild;
}

void PdfLibrary::eingerichtet() const {
    if (!skaliert_ || !oben_links_)
        throw PdfFehler(QStringLiteral("PDF: Maßstab (0,2) und Ursprung (oben links) sind noch nicht gesetzt."));
}

QString PdfLibrary::zahl(double v) { return QString::number(v, 'g', 10); }

double PdfLibrary::textbreite(double punkte, const QString &text) {
    // Characters, not UTF-16 code units: one cell per code point.
    return static_cast<double>(text.toUcs4().size()) * 600 * texthoehe(punkte) / 1000;
}

}  // namespace platform
