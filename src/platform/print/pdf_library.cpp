#include "platform/print/pdf_library.h"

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

void PdfLibrary::bild_fehlt(const QString &datei) {
    throw PdfFehler(QStringLiteral("Die Bilddatei \"%1\" kann nicht gelesen werden.").arg(datei));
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
