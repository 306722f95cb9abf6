#pragma once

#include "platform/print/pdf_library.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <memory>
#include <vector>

namespace platform {

// The library on QPdfWriter at 360 dots per inch without margins, so one
// device pixel is one unit. The document is built in memory and reaches the
// disk only in SaveToFile. A page is begun when something is first drawn on
// it, because the writer needs its size before.
class PdfWriterLibrary final : public PdfLibrary {
public:
    PdfWriterLibrary();
    ~PdfWriterLibrary() override;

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

private:
    struct Schrift {
        QFont font;
        int vorschub;  // design advance of one character
        int em;        // design units of the em
    };

    void seite_beginnen();
    struct Gesetzt {
        int schrift = -1;
        double groesse = 0;
        bool unterstrichen = false;
        QFont font;
        double oberlaenge = 0;  // ascent at 360 dpi
        QRawFont roh;
        double vorschub = 0;  // of one cell, in units
    };
    const Gesetzt &schrift_fuer_text();
    void text_an(double x, double y, double winkel, const QString &text);
    void fertig();

    QBuffer puffer_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    Seite seite_ = Seite::hoch;
    bool seite_begonnen_ = false;
    bool fertig_ = false;
    bool verlustfrei_ = false;
    std::vector<Schrift> schriften_;
    int schrift_ = -1;
    double groesse_ = 10;
    bool unterstrichen_ = false;
    QImage bild_;
    Gesetzt gesetzt_;
};

}  // namespace platform
