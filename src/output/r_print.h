#pragma once

#include "output/r_puffer.h"
#include "pension/r_defs2.h"
#include "platform/word/word_wrappers.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

// The document output: renders the output-line buffer as one document on one
// of five roads (PDF file, Word, Writer, text file, printer).
namespace R_print {

enum tdokument_art : std::uint8_t { berechnung = 0, liste = 1 };

// The memo of the step log of the word-processor roads; set by the caller.
extern QPointer<QPlainTextEdit> wordmemo;

// The wrappers of the last Word run; each run makes new ones.
extern std::unique_ptr<TWordApplication> WordApp;
extern std::unique_ptr<TWordDocument> WordDoc;
extern std::unique_ptr<TWordFont> WordFont;
extern std::unique_ptr<TWordParagraphFormat> WordParagraphFormat;
extern std::int32_t word_v;  // Word's major version; 9 when it cannot be read

extern std::int32_t printer_xres_s1;
extern std::int32_t printer_yres_s1;

// Inputs of the embedding application: the letterhead text block bold, italic.
extern bool briefkopf_text_fettdruck;
extern bool briefkopf_text_kursivdruck;

// The state of one call, shared by the roads.
struct Lauf {
    Lauf(tdokument_art art, bool textverarb, bool oo, bool pdf_datei, const QString &titel,
         R_defs2::ergebnis_record &ergebnis, const QString &datei);

    // Arguments
    tdokument_art dokument_art;
    bool in_textverarb;
    bool in_oo;
    bool in_pdf;
    QString wer;
    R_defs2::ergebnis_record &er;
    QString dateiname;

    bool result = true;
    QString prg_text;  // the word processor's name in messages
    bool textverarb_ok = true;
    bool ok = true;
    std::int32_t irefresh = 0;
    bool neue_seite = true;
    bool start_job = true;
    bool kopfseite_beginnen = false;
    bool diagrammseite_beginnen = false;
    std::int32_t zeile = 0;
    std::int32_t datenzeile = 0;
    QString teilstring;
    QString ausgabestring;

    // After a guarded word-processor step: False when it went well; else shows
    // the general message, lets Word go and makes the result False.
    bool fehler_in_textverarb(bool in_ordnung);
};

// The road a call takes.
enum class Weg { pdf, word, writer, textdatei, drucker };
Weg waehle_weg(tdokument_art dokument_art, bool in_textverarb, bool in_oo, bool in_pdf);

bool druckausgabe(tdokument_art dokument_art, bool in_textverarb, bool in_oo, bool in_pdf, const QString &wer,
                  R_defs2::ergebnis_record &er, const QString &dateiname);

// One line of the step log while prot_export is on, then a 100 ms pause.
void wordprot(const QString &s);

// The roads, one file each.
bool pdf_ausgabe(Lauf &l);
bool word_ausgabe(Lauf &l);
bool writer_ausgabe(Lauf &l);
bool textdatei_ausgabe(Lauf &l);
bool drucker_ausgabe(Lauf &l);

// Screen updating back on and the Word wrapper let go, failures swallowed;
// for every way out of the Word road once screen updating was switched off.
void word_freigeben();

// Chart rows, common to the roads that place charts: sets diagr_typ, resets,
// fills from the result and derives the kind of zeichne::gdaten.
void diagramm_fuellen(std::int32_t nummer, R_defs2::ergebnis_record &er);

// The word-processor roads: fills the chart, drops explanation and title for a
// chart in the text, and renders it onto the clipboard (half size for Writer).
// False when the chart did not get there.
bool diagramm_in_zwischenablage(Lauf &l, std::int32_t nummer, bool im_text);

// The message of a chart that could not be placed; `nummer` is the chart
// number as the row gave it.
QString diagramm_meldung(const QString &nummer, const QString &prg_text);

}  // namespace R_print
