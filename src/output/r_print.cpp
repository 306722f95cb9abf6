#include "output/r_print.h"

#include "chart/zeichne.h"
#include "foundation/meldung.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "output/diagramm_anbindung.h"
#include "pension/r_defs.h"

#include <QCoreApplication>

namespace R_print {

QPointer<QPlainTextEdit> wordmemo;
std::int32_t word_v = 9;
std::int32_t printer_xres_s1 = 0;
std::int32_t printer_yres_s1 = 0;
bool briefkopf_text_fettdruck = false;
bool briefkopf_text_kursivdruck = false;

Lauf::Lauf(tdokument_art art, bool textverarb, bool oo, bool pdf_datei, const QString &titel,
           R_defs2::ergebnis_record &ergebnis, const QString &datei)
    : dokument_art(art), in_textverarb(textverarb), in_oo(oo), in_pdf(pdf_datei), wer(titel), er(ergebnis),
      dateiname(datei),
      prg_text(oo ? QStringLiteral("LibreOffice/OpenOffice Writer") : QStringLiteral("Microsoft Word")) {}

bool Lauf::fehler_in_textverarb(bool in_ordnung) {
    if (in_ordnung)
        return false;
    meldung::Meld(QStringLiteral("Es konnten keine weiteren Daten in ") + prg_text +
                      QStringLiteral(" eingefügt werden!\r\r") +
                      QStringLiteral("Eventuell wurde das Dokument zwischenzeitlich geschlossen/beendet."),
                  meldung::mtError, {meldung::mbOK}, 0, 0, nullptr);
    if (!in_oo)
        word_freigeben();
    result = false;
    return true;
}

Weg waehle_weg(tdokument_art dokument_art, bool in_textverarb, bool in_oo, bool in_pdf) {
    if (in_pdf)
        return Weg::pdf;
    if (in_textverarb)
        return in_oo ? Weg::writer : Weg::word;
    // A list never goes to the text file.
    if (dokument_art == berechnung &&
        R_defs::seiten_parameter.ausgabe_datei_oder_drucker == QLatin1String("in Textdatei"))
        return Weg::textdatei;
    return Weg::drucker;
}

bool druckausgabe(tdokument_art dokument_art, bool in_textverarb, bool in_oo, bool in_pdf, const QString &wer,
                  R_defs2::ergebnis_record &er, const QString &dateiname) {
    Lauf l(dokument_art, in_textverarb, in_oo, in_pdf, wer, er, dateiname);
    switch (waehle_weg(dokument_art, in_textverarb, in_oo, in_pdf)) {
    case Weg::pdf:
        return pdf_ausgabe(l);
    case Weg::word:
        return word_ausgabe(l);
    case Weg::writer:
        return writer_ausgabe(l);
    case Weg::textdatei:
        return textdatei_ausgabe(l);
    case Weg::drucker:
        break;
    }
    return drucker_ausgabe(l);
}

void wordprot(const QString &s) {
    if (!Typendef::prot_export)
        return;
    if (wordmemo)
        wordmemo->appendPlainText(s);
    QCoreApplication::processEvents();
    Tools::Delay(100);
}

void diagramm_fuellen(std::int32_t nummer, R_defs2::ergebnis_record &er) {
    zeichne::diagr_typ = nummer;
    zeichne::init_graph();
    diagramm_anbindung::fill_graph(er);
    zeichne::nach_init();
}

bool diagramm_in_zwischenablage(Lauf &l, std::int32_t nummer, bool im_text) {
    // Before the shared chart record is filled: a chart drawn meanwhile keeps it.
    const zeichne::Zeichenrecht recht;
    diagramm_fuellen(nummer, l.er);
    if (im_text) {
        zeichne::gdaten.erlaeut = false;
        zeichne::gdaten.titel_darstellen = false;
    }
    return diagramm_anbindung::bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(zeichne::gdaten, true,
                                                                                      l.in_oo);
}

QString diagramm_meldung(const QString &nummer, const QString &prg_text) {
    return QStringLiteral("Das Diagramm Nr. ") + nummer + QStringLiteral(" konnte nicht in ") + prg_text +
           QStringLiteral(" eingefügt werden!\r\r") +
           QStringLiteral("Eventuell wurde das Dokument zwischenzeitlich geschlossen/beendet.");
}

}  // namespace R_print
