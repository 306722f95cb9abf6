#pragma once

#include "platform/print/pdf_library.h"

#include <vector>

namespace platform {

// A library that writes nothing and records every call with the state it was
// made in, for tests of what the PDF road asks for. It accepts and refuses
// the same values as the real one and measures the same way.
class RecordingPdfLibrary final : public PdfLibrary {
public:
    struct Aufruf {
        QString op;
        std::vector<double> zahlen;  // the numeric arguments in order
        QString text;                // the text or file name
        // The state the call was made in.
        int seite = 1;
        int schrift = 0;
        double groesse = 0;
        bool unterstrichen = false;
        QSize bild;  // the selected image, for DrawImage
    };

    std::vector<Aufruf> aufrufe;
    // What SaveToFile answers.
    int speichern_ergebnis = 1;
    // The operation that raises PdfFehler instead of being recorded, as a
    // failing library would.
    QString fehler_bei;

    std::vector<Aufruf> alle(const QString &op) const;
    // The pages' sizes, "A4" or "A4 Landscape", as they were when each page was
    // left or saved.
    QStringList seiten() const;

    void SetPageSize(const QString &groesse) override;
    void SetMeasurementUnits(int einheit) override;
    void MultiplyScale(double faktor) override;
    void SetOrigin(int ursprung) override;
    void CompressImages(int an) override;
    int AddStandardFont(int nummer) override;
    void SelectFont(int id) override;
    void SetTextSize(double groesse) override;
    double GetTextHeight() override;
    double GetTextWidth(const QString &text) override;
    double PageWidth() override;
    double PageHeight() override;
    void NewPage() override;
    void DrawText(double x, double y, const QString &text) override;
    void DrawRotatedText(double x, double y, double winkel, const QString &text) override;
    void SetTextUnderline(int an) override;
    void AddImageFromFile(const QString &datei, int optionen) override;
    void AddImageFromStream(const QImage &bild, int optionen) override;
    void DrawImage(double x, double y, double breite, double hoehe) override;
    int SaveToFile(const QString &datei) override;

    // The bitmaps passed in, in order, for checking their content.
    std::vector<QImage> bilder;

private:
    void merke(const QString &op, std::vector<double> zahlen = {}, const QString &text = QString());

    std::vector<Seite> seiten_;
    Seite seite_ = Seite::hoch;
    int schriften_ = 0;
    int schrift_ = 0;
    double groesse_ = 10;
    bool unterstrichen_ = false;
    QSize bild_;
};

}  // namespace platform
