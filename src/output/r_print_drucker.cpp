#include "output/r_print_drucker.h"

#include "chart/zeichne.h"
#include "foundation/datum_f.h"
#include "foundation/meldung.h"
#include "foundation/string_f.h"
#include "foundation/typendef.h"
#include "foundation/user_action.h"
#include "output/diagramm_anbindung.h"
#include "output/printers2.h"
#include "output/r_hlp6.h"
#include "output/r_print.h"
#include "pension/r_defs.h"

#include <QCoreApplication>
#include <QVector>
#include <cmath>

namespace R_print {

QImage briefkopf_bmp;
QImage briefkopf_jpg;

namespace {

using namespace Typendef;
using Printers2::Printer;
using R_defs::seiten_parameter;

int runden(long double v) { return static_cast<int>(std::nearbyintl(v)); }

// Width of an A4 sheet in inches.
constexpr long double a4_breite_zoll = 8.26771653543307L;

enum { seiten_liste, seiten_ohne_briefkopf, seiten_mit_briefkopf };

// The check's answers 1 and 2 as the user reads them, per page kind.
QString pruef_meldung(std::uint8_t ergebnis, int seiten) {
    static const QString texte[3][2] = {
        {QStringLiteral("Beim Ausdruck werden Zeilen mit bis zu 78 Zeichen Breite benötigt. Mit der gewählten Schriftgröße ist dies nicht möglich! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' eine kleinere Schriftgröße oder verringern Sie den linken Druckrand!"),
         QStringLiteral("Die zu druckenden Zeilen passen nicht mehr auf eine Seite! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' eine kleinere Schriftgröße oder verringern Sie den oberen Druckrand!")},
        {QStringLiteral("Beim Ausdruck werden Zeilen mit bis zu 78 Zeichen Breite benötigt. Mit der gewählten Schriftgröße ist dies nicht möglich! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' für 'Seiten ohne Briefkopf' eine kleinere Schriftgröße oder verringern Sie den linken Druckrand!"),
         QStringLiteral("Die zu druckenden Zeilen passen nicht mehr auf eine Seite! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' für 'Seiten ohne Briefkopf' eine kleinere Schriftgröße oder verringern Sie den oberen Druckrand!")},
        {QStringLiteral("Beim Ausdruck werden Zeilen mit bis zu 78 Zeichen Breite benötigt. Mit der gewählten Schriftgröße ist dies nicht möglich! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' für 'Seiten mit Briefkopf' eine kleinere Schriftgröße oder verringern Sie den linken Druckrand!"),
         QStringLiteral("Die zu druckenden Zeilen passen nicht mehr auf eine Seite! Bitte wählen Sie unter 'Datei', 'Drucker/Seiten einrichten' für 'Seiten mit Briefkopf' eine kleinere Schriftgröße oder verringern Sie den oberen Druckrand!")},
    };
    return texte[seiten][ergebnis == 1 ? 0 : 1];
}

void fehler_melden(const QString &text) {
    meldung::Meld(text, meldung::mtError, {meldung::mbOK}, 0, 0, nullptr);
}

// The position of a page kind's printer in the printer list, ignoring case;
// -1 (the default printer) when it is not there.
int drucker_index(const QString &name) {
    const QStringList &liste = Printer().Printers();
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (liste[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The extension of a file name with its dot, empty when it has none.
QString datei_endung(const QString &name) {
    const qsizetype punkt = name.lastIndexOf(u'.');
    const qsizetype trenner =
        std::max({name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'), name.lastIndexOf(u':')});
    return punkt > trenner ? name.mid(punkt) : QString();
}

class Druckerweg {
public:
    explicit Druckerweg(Lauf &l) : l_(l), berechnung_(l.dokument_art == berechnung) {}
    bool ausfuehren();

private:
    bool pruefen_und_messen();
    void kleinschrift_suchen();
    void durchgang(int gedruckt);
    void seite_beginnen(int i);
    void auftrag_beginnen();
    void leinwand_einrichten();
    void druck_id();
    void briefkopf();
    void textzeile(const QString &daten);
    void lauf_ausgeben();
    void diagrammzeile(int i, std::uint8_t art);
    void textschrift_zurueck();
    bool zeile_passt_nicht() const;

    platform::Canvas &cv() { return Printer().Canvas(); }

    Lauf &l_;
    const bool berechnung_;

    // Measured once per call: plain, letterhead, reduced and shared sets.
    int linkerrand_inpix = 0, obererrand_inpix = 0, sicherheit_x = 0, sicherheit_y = 0;
    int buchst_breite = 0, buchst_hoehe = 0, printer_xres = 0;
    int linkerrand_inpix_s1 = 0, obererrand_inpix_s1 = 0, sicherheit_x_s1 = 0, sicherheit_y_s1 = 0;
    int buchst_breite_s1 = 0, buchst_hoehe_s1 = 0;
    int phys_linkerrand_inpix_s1 = 0, phys_obererrand_inpix_s1 = 0;
    int linkerrand_inpix_klein = 0, obererrand_inpix_klein = 0;
    int sicherheit_x_verkleinert = 0, sicherheit_y_verkleinert = 0;
    int buchst_breite_klein = 0, buchst_hoehe_klein = 0, multipage_schrift_groesse = 0;
    int phys_linkerrand_inpix = 0, phys_obererrand_inpix = 0, phys_hoehe_inpix = 0;
    // Small print; 10 where no size was searched.
    int verkleinert = 10, buchst_verkleinert = 0;

    int anz_ausdrucke = 1;
    int wieoft = 1;
    bool job_splitting_noetig = false;

    // One pass.
    int gedruckt = 0;
    bool multipage_ausdruck = false;
    int zeile = 0;
    int feld = 1;
    bool neue_seite = true;
    bool start_job = true;
    bool kopfseite_beginnen = false, diagrammseite_beginnen = false;
    bool merk_kopfseite = false, merk_diagrammseite = false;
    bool split_now = false;
    Seitenwerte w;

    // One text row: cell edges, advances, the pending run and the euro cells.
    QVector<int> x_pos, x_abstand;
    QVector<QPair<int, int>> euros;
    QString teilstring;
    int ab_spalte = 0, aktuelle_spalte = 0, y_zeile = 0;
};

bool Druckerweg::ausfuehren() {
    // One press of the button, one user action.
    const UserAction aktion;
    if (!pruefen_und_messen())
        return false;

    // Fewer than one copy is one: CUPS refuses 0, and 0 passes print nothing.
    anz_ausdrucke = std::max(1, int(seiten_parameter.anz_ausdrucke));
    wieoft = seiten_parameter.sortiert_ausdrucken == 1 ? anz_ausdrucke : 1;
    if (berechnung_ && seiten_parameter.multipagedanach == 1)
        ++wieoft;

    bool kopfzeile = false, diagrammseite = false;
    for (int i = 1; i <= R_puffer::zeilen_im_puffer(); ++i) {
        kopfzeile |= R_puffer::outpt.feld[i].kennzeichen == R_puffer::zeile_briefkopf;
        diagrammseite |= R_puffer::outpt.feld[i].kennzeichen == R_puffer::zeile_diagrammseite;
    }
    job_splitting_noetig =
        berechnung_ &&
        ((kopfzeile && (mit_briefkopf_zufuhr != ohne_briefkopf_zufuhr || mit_briefkopf_drucker != ohne_briefkopf_drucker)) ||
         (seiten_parameter.multipagedanach == 1 &&
          (verkleinert_zufuhr != ohne_briefkopf_zufuhr || verkleinert_drucker != ohne_briefkopf_drucker)) ||
         diagrammseite);

    // A job left begun would block every later selection and print its
    // fragment at the next EndDoc.
    try {
        for (gedruckt = 1; gedruckt <= wieoft; ++gedruckt)
            durchgang(gedruckt);
        if (Printer().Printing())
            Printer().EndDoc();
    } catch (...) {
        if (Printer().Printing()) {
            try {
                Printer().Abort();
            } catch (const std::exception &e) {
                qWarning("Druckauftrag nicht abgebrochen: %s", e.what());
            }
        }
        throw;
    }
    return true;
}

bool Druckerweg::pruefen_und_messen() {
    int xres = 0, yres = 0;
    if (berechnung_ && (seiten_parameter.multipage == 1 || seiten_parameter.multipagedanach == 1)) {
        int groesse = 0;
        if (R_hlp6::drucken_pruef(drucker_index(verkleinert_drucker), verkleinert_links, verkleinert_oben, 60,
                                  verkleinert_schrift, groesse, true) == 3) {
            fehler_melden(QStringLiteral(
                              "Ausdruck nicht möglich! Die gewählte Schriftart lässt sich nicht so stark "
                              "verkleinern, dass 4 Seiten auf ein Blatt gedruckt werden können!") +
                          QStringLiteral("\r\r") +
                          QStringLiteral("Bitte wählen Sie eine andere Schriftart oder verringern Sie die "
                                         "Druckränder! Rufen Sie dazu den Menüpunkt 'Datei', 'Drucker/Seiten "
                                         "einrichten' auf."));
            return false;
        }
        multipage_schrift_groesse = groesse;
        get_caps(xres, yres, phys_linkerrand_inpix, phys_obererrand_inpix, phys_hoehe_inpix, linkerrand_inpix_klein,
                 obererrand_inpix_klein, sicherheit_x_verkleinert, sicherheit_y_verkleinert, verkleinert_links,
                 verkleinert_oben);
        get_abmess(verkleinert_schrift, false, multipage_schrift_groesse, buchst_breite_klein, buchst_hoehe_klein);
    }
    if (berechnung_ && seiten_parameter.multipage == 1)
        return true;

    if (!berechnung_) {
        int groesse = listen_groesse;
        const std::uint8_t r = R_hlp6::drucken_pruef(drucker_index(listen_drucker), listen_links, listen_oben, 60,
                                                     listen_schrift, groesse, false);
        if (r != 0) {
            fehler_melden(pruef_meldung(r, seiten_liste));
            return false;
        }
        get_caps(xres, yres, phys_linkerrand_inpix, phys_obererrand_inpix, phys_hoehe_inpix, linkerrand_inpix,
                 obererrand_inpix, sicherheit_x, sicherheit_y, listen_links, listen_oben);
        get_abmess(listen_schrift, true, listen_groesse, buchst_breite, buchst_hoehe);
        buchst_verkleinert = buchst_breite;
        return true;
    }

    int groesse = ohne_briefkopf_groesse;
    std::uint8_t r = R_hlp6::drucken_pruef(drucker_index(ohne_briefkopf_drucker), ohne_briefkopf_links,
                                           ohne_briefkopf_oben, 60, ohne_briefkopf_schrift, groesse, false);
    if (r != 0) {
        fehler_melden(pruef_meldung(r, seiten_ohne_briefkopf));
        return false;
    }
    get_caps(printer_xres, yres, phys_linkerrand_inpix, phys_obererrand_inpix, phys_hoehe_inpix, linkerrand_inpix,
             obererrand_inpix, sicherheit_x, sicherheit_y, ohne_briefkopf_links, ohne_briefkopf_oben);
    get_abmess(ohne_briefkopf_schrift, true, ohne_briefkopf_groesse, buchst_breite, buchst_hoehe);
    kleinschrift_suchen();

    bool kopfzeile = false;
    for (int i = 1; i <= R_puffer::zeilen_im_puffer() && !kopfzeile; ++i)
        kopfzeile = R_puffer::outpt.feld[i].kennzeichen == R_puffer::zeile_briefkopf;
    const int index_s1 = drucker_index(mit_briefkopf_drucker);
    if (R_defs::berater || R_defs::office) {
        groesse = mit_briefkopf_groesse;
        r = R_hlp6::drucken_pruef(index_s1, mit_briefkopf_links, mit_briefkopf_oben, 50, mit_briefkopf_schrift,
                                  groesse, false);
        if (r != 0) {
            fehler_melden(pruef_meldung(r, seiten_mit_briefkopf));
            return false;
        }
    } else if (kopfzeile) {
        // The letterhead is placed by this printer's measures also when
        // its settings are not checked.
        Printer().SetPrinterIndex(index_s1);
        Printer().SetOrientation(Printers2::poPortrait);
        Printer().SetPapersize(Printers2::ps_A4);
    } else {
        return true;
    }
    get_caps(printer_xres_s1, printer_yres_s1, phys_linkerrand_inpix_s1, phys_obererrand_inpix_s1, phys_hoehe_inpix,
             linkerrand_inpix_s1, obererrand_inpix_s1, sicherheit_x_s1, sicherheit_y_s1, mit_briefkopf_links,
             mit_briefkopf_oben);
    get_abmess(mit_briefkopf_schrift, true, mit_briefkopf_groesse, buchst_breite_s1, buchst_hoehe_s1);
    return true;
}

void Druckerweg::kleinschrift_suchen() {
    const long double platz =
        printer_xres * a4_breite_zoll - (2 * phys_linkerrand_inpix + linkerrand_inpix - sicherheit_x);
    const QString leer = String_f::space(130);
    for (int groesse = 9; groesse >= 1; --groesse) {
        cv().font.size = groesse;
        cv().font.style = platform::fsBold;
        buchst_verkleinert = cv().text_width(QStringLiteral("X"));
        if (cv().text_width(leer) <= platz) {
            verkleinert = groesse;
            return;
        }
    }
    verkleinert = 10;
    buchst_verkleinert = buchst_breite;
}

void Druckerweg::durchgang(int pass) {
    multipage_ausdruck = berechnung_ && (seiten_parameter.multipage == 1 ||
                                         (seiten_parameter.multipagedanach == 1 && pass == wieoft));
    zeile = 0;
    euros.clear();
    neue_seite = true;
    feld = 1;
    start_job = true;
    merk_kopfseite = false;
    merk_diagrammseite = false;

    for (int i = 1; i <= R_puffer::zeilen_im_puffer(); ++i) {
        const R_puffer::output_zeile &z = R_puffer::outpt.feld[i];
        if (neue_seite)
            seite_beginnen(i);
        switch (z.kennzeichen) {
        case R_puffer::zeile_briefkopf:
            if (berechnung_ && !multipage_ausdruck)
                briefkopf();
            break;
        case R_puffer::zeile_text:
        case R_puffer::zeile_nicht_textdatei:
            // A row that would end below the printable area goes on a new page.
            if (zeile_passt_nicht()) {
                zeile = 0;
                seite_beginnen(i);
            }
            textzeile(z.daten);
            ++zeile;
            break;
        case R_puffer::zeile_diagrammseite:
        case R_puffer::zeile_diagramm_im_text:
            diagrammzeile(i, z.kennzeichen);
            break;
        case R_puffer::zeile_seitenumbruch:
            zeile = 0;
            if (multipage_ausdruck) {
                zeichne_blatt(w, feld);
                feld = feld % 4 + 1;
                if (feld == 1)
                    neue_seite = true;
            } else {
                neue_seite = true;
            }
            break;
        default:
            break;
        }
        QCoreApplication::processEvents();
    }
}

bool Druckerweg::zeile_passt_nicht() const {
    if (multipage_ausdruck || zeile == 0)
        return false;
    return w.oben + (zeile + 1) * w.hoehe > Printer().PageHeight();
}

void Druckerweg::seite_beginnen(int i) {
    const bool kopf = berechnung_ && seiten_parameter.multipage == 2 && R_puffer::kopfseite_ab(i);
    const bool diagramm = berechnung_ && R_puffer::diagrammseite_ab(i);
    split_now = kopf != merk_kopfseite || diagramm != merk_diagrammseite;
    kopfseite_beginnen = kopf;
    diagrammseite_beginnen = diagramm;
    merk_kopfseite = kopf;
    merk_diagrammseite = diagramm;

    if (start_job || (job_splitting_noetig && split_now))
        auftrag_beginnen();
    else
        Printer().NewPage();
    leinwand_einrichten();
    druck_id();
    neue_seite = false;
}

void Druckerweg::auftrag_beginnen() {
    Printers2::TPrinter &p = Printer();
    if (p.Printing())
        p.EndDoc();
    QString drucker, titel;
    int zufuhr = 0;
    if (!berechnung_) {
        drucker = listen_drucker;
        zufuhr = listen_zufuhr;
        titel = QStringLiteral("KALMORA Listenausdruck");
    } else if (multipage_ausdruck) {
        drucker = verkleinert_drucker;
        zufuhr = verkleinert_zufuhr;
        titel = QStringLiteral("Rentenberechnung (verkleinert)");
    } else if (kopfseite_beginnen) {
        drucker = mit_briefkopf_drucker;
        zufuhr = mit_briefkopf_zufuhr;
        titel = mit_briefkopf_zufuhr != ohne_briefkopf_zufuhr || mit_briefkopf_drucker != ohne_briefkopf_drucker
                    ? QStringLiteral("Rentenberechnung (Briefkopfseite)")
                    : QStringLiteral("Rentenberechnung");
    } else if (diagrammseite_beginnen) {
        drucker = diagramme_drucker;
        zufuhr = diagramme_zufuhr;
        titel = QStringLiteral("Rentenberechnung (Diagramme)");
    } else {
        drucker = ohne_briefkopf_drucker;
        zufuhr = ohne_briefkopf_zufuhr;
        titel = QStringLiteral("Rentenberechnung");
    }
    // A change of printer resets its device mode: the printer comes first.
    p.SetPrinterIndex(drucker_index(drucker));
    p.SetPaperBin(zufuhr);
    p.Title = titel;
    p.SetOrientation(diagrammseite_beginnen && !multipage_ausdruck ? Printers2::poLandscape
                                                                   : Printers2::poPortrait);
    p.SetPapersize(Printers2::ps_A4);
    const bool eine_kopie = seiten_parameter.sortiert_ausdrucken == 1 ||
                            (seiten_parameter.multipagedanach == 1 && gedruckt == wieoft);
    p.SetCopies(eine_kopie ? 1 : anz_ausdrucke);
    p.BeginDoc();
    // A refused job ends the road with the scheduler's reason, not with the
    // first drawing on a page that no job takes.
    if (!p.Printing())
        throw Printers2::EPrinter(p.StartError());
    start_job = false;
}

void Druckerweg::leinwand_einrichten() {
    platform::Canvas &c = cv();
    if (!berechnung_) {
        c.font.name = listen_schrift;
        c.font.size = listen_groesse;
    } else if (multipage_ausdruck) {
        c.font.name = verkleinert_schrift;
        c.font.size = multipage_schrift_groesse;
    } else if (kopfseite_beginnen) {
        c.font.name = mit_briefkopf_schrift;
        c.font.size = mit_briefkopf_groesse;
    } else {
        c.font.name = ohne_briefkopf_schrift;
        c.font.size = ohne_briefkopf_groesse;
    }
    c.font.style = 0;
    c.font.escapement = 0;
    c.brush.color = platform::clBlack;
    c.brush.style = platform::BrushStyle::Clear;
    c.pen.style = platform::PenStyle::Solid;
    c.pen.width = 1;

    if (multipage_ausdruck) {
        w.links = linkerrand_inpix_klein;
        w.oben = obererrand_inpix_klein;
        w.breite = buchst_breite_klein;
        w.hoehe = buchst_hoehe_klein;
    } else if (kopfseite_beginnen) {
        w.links = linkerrand_inpix_s1;
        w.oben = obererrand_inpix_s1;
        w.breite = buchst_breite_s1;
        w.hoehe = buchst_hoehe_s1;
    } else {
        w.links = linkerrand_inpix;
        w.oben = obererrand_inpix;
        w.breite = buchst_breite;
        w.hoehe = buchst_hoehe;
    }
    w.sicherheit_x_verkleinert = sicherheit_x_verkleinert;
    w.sicherheit_y_verkleinert = sicherheit_y_verkleinert;
    w.printer_xres = printer_xres;
}

void Druckerweg::druck_id() {
    platform::Canvas &c = cv();
    const int groesse = c.font.size;
    c.font.size = verkleinert;
    c.font.escapement = 900;
    // A landscape chart page is lower than the upright sheet measured for
    // the text pages: the id goes by the page it is on.
    int oben = phys_obererrand_inpix, hoehe = phys_hoehe_inpix;
    if (diagrammseite_beginnen && !multipage_ausdruck) {
        oben = Printer().GetDeviceCaps(Printers2::PHYSICALOFFSETY);
        hoehe = Printer().PageHeight();
    }
    c.text_out((w.links - phys_linkerrand_inpix) / 2 + phys_linkerrand_inpix, oben + hoehe - 4 * w.hoehe,
               R_defs::id_ausdruck);
    c.font.size = groesse;
    c.font.escapement = 0;
}

void Druckerweg::briefkopf() {
    const QString &art = seiten_parameter.kopf_drucken;
    if (art == QLatin1String("Bitmap/JPEG drucken") && !R_defs::sammel.Briefkopfname.isEmpty()) {
        QPoint pos = mm_in_pix_s1(runden(brkopf_vonlinks * 10), runden(brkopf_vonoben * 10));
        pos -= QPoint(phys_linkerrand_inpix_s1, phys_obererrand_inpix_s1);
        const QPoint groesse = mm_in_pix_s1(runden(brkopf_breite * 10), runden(brkopf_hoehe * 10));
        if (String_f::gross(datei_endung(R_defs::sammel.Briefkopfname)) == QLatin1String(".BMP"))
            PrintBitmap(briefkopf_bmp, pos.x(), pos.y(), groesse.x(), groesse.y());
        else
            PrintJPEG(briefkopf_jpg, pos.x(), pos.y(), groesse.x(), groesse.y());
    } else if (art == QLatin1String("Text drucken")) {
        platform::Canvas &c = cv();
        c.font.style = 0;
        if (briefkopf_text_fettdruck)
            c.font.style |= platform::fsBold;
        if (briefkopf_text_kursivdruck)
            c.font.style |= platform::fsItalic;
        const int x = runden(brkopfmittext_vonlinks * 10 / 25.4L * printer_xres_s1) - phys_linkerrand_inpix_s1;
        const int y = runden(brkopfmittext_vonoben * 10 / 25.4L * printer_yres_s1) - phys_obererrand_inpix_s1;
        for (int i = 0; i <= 7; ++i)
            if (!R_defs::sammel.Briefkopftext[i + 1].isEmpty())
                blocktextout(x, y + i * w.hoehe, R_defs::sammel.Briefkopftext[i + 1], nullptr);
        c.font.style = 0;
    }
}

void Druckerweg::lauf_ausgeben() {
    if (!teilstring.isEmpty())
        blocktextout(x_pos[ab_spalte], y_zeile, teilstring, x_abstand.constData() + ab_spalte);
    teilstring.clear();
    ab_spalte = aktuelle_spalte;
}

void Druckerweg::textzeile(const QString &daten) {
    platform::Canvas &c = cv();
    const bool feld_rechts = feld == 2 || feld == 4;
    const bool feld_unten = feld == 3 || feld == 4;
    // One cell a character and one beyond: a row of any length prints whole.
    x_pos.fill(0, daten.size() + 1);
    x_abstand.fill(0, daten.size() + 1);
    x_pos[0] = w.links;
    y_zeile = w.oben + zeile * w.hoehe;
    if (multipage_ausdruck) {
        x_pos[0] += w.breite + (feld_rechts ? 84 * w.breite : 0);
        y_zeile += w.hoehe + (feld_unten ? 66 * w.hoehe : 0);
    }
    teilstring.clear();
    ab_spalte = 0;
    aktuelle_spalte = 0;
    for (QChar ch : daten) {
        switch (ch.unicode()) {
        case R_puffer::fett_an:
        case R_puffer::fett_aus:
        case R_puffer::unterstrichen_an:
        case R_puffer::unterstrichen_aus:
        case R_puffer::klein_an:
        case R_puffer::klein_aus:
            lauf_ausgeben();
            switch (ch.unicode()) {
            case R_puffer::fett_an:
                if (!multipage_ausdruck)
                    c.font.style |= platform::fsBold;
                break;
            case R_puffer::fett_aus:
                c.font.style &= ~platform::fsBold;
                break;
            case R_puffer::unterstrichen_an:
                c.font.style |= platform::fsUnderline;
                break;
            case R_puffer::unterstrichen_aus:
                c.font.style &= ~platform::fsUnderline;
                break;
            case R_puffer::klein_an:
                if (!multipage_ausdruck) {
                    c.font.size = verkleinert;
                    w.breite = buchst_verkleinert;
                }
                break;
            default:
                if (!multipage_ausdruck) {
                    c.font.size = ohne_briefkopf_groesse;
                    w.breite = buchst_breite;
                }
                break;
            }
            break;
        case 3:
        case 5:
        case 6:
        case 30:
        case 31:
            break;
        default:
            x_pos[aktuelle_spalte + 1] = x_pos[aktuelle_spalte] + w.breite;
            x_abstand[aktuelle_spalte] = w.breite;
            ++aktuelle_spalte;
            if (ch == QChar(0x20AC) && R_defs::euro_als_grafik) {
                teilstring += u' ';
                euros.append({x_pos[aktuelle_spalte] - w.breite, x_pos[aktuelle_spalte] - 1});
            } else {
                teilstring += ch;
            }
            break;
        }
    }
    lauf_ausgeben();
    if (R_defs::euro_als_grafik)
        for (const auto &[links, rechts] : euros)
            eurozeichen(w, c, links, y_zeile, rechts, y_zeile + w.hoehe - 1);
    euros.clear();
}

void Druckerweg::diagrammzeile(int i, std::uint8_t art) {
    const QString &daten = R_puffer::outpt.feld[i].daten;
    const auto dz = R_puffer::lies_diagrammzeile(daten);
    if (!dz)
        throw Datum_f::Fehler(QStringLiteral("Fehlerhafte Diagrammzeile %1: \"%2\"").arg(i).arg(daten));
    const bool im_text = art == R_puffer::zeile_diagramm_im_text;
    if (dz->teil == 1) {
        int n = 0;
        if (im_text) {
            const auto zeilen = R_puffer::dezimalzahl(dz->zeilen);
            if (!zeilen)
                throw Datum_f::Fehler(QStringLiteral("Fehlerhafte Diagrammzeile %1: \"%2\"").arg(i).arg(daten));
            n = *zeilen;
        }
        const zeichne::Zeichenrecht recht;  // before the shared chart record is filled
        diagramm_fuellen(dz->nummer, l_.er);
        init_druck_vorgaben();
        Typendef::diag_record &g = zeichne::gdaten;
        const bool klein = multipage_ausdruck;
        g.achsen_und_raster_dicke = 2;
        g.achsen_beschr_size = klein ? 4 : 7;
        g.flaechen_pen_style = platform::PenStyle::Clear;
        g.legende_font_size = klein ? 4 : (im_text ? 7 : 9);
        g.linien_grafik_dicke = klein ? 4 : (im_text ? 5 : 8);
        g.x_titel_font_size = klein ? 4 : (im_text ? 5 : 8);
        g.allg_font_size = klein ? 4 : (im_text ? 7 : 9);
        g.schriften_schrumpfen_erlaubt = klein;
        if (im_text) {
            g.erlaeut = false;
            g.titel_darstellen = false;
        }

        platform::TRect r;
        const Blattfeld f = feld_auf_blatt(w, feld);
        if (!im_text) {
            if (klein)
                r = {f.x1 + w.breite, f.y1 + w.hoehe, f.x2 - w.breite, f.y2 - w.hoehe};
            else
                bestimme_nutzrect(r);
        } else {
            // Any number of lines: in 64 bits, and never below the printable
            // area, where nothing could be seen.
            const long long unten_max = Printer().PageHeight();
            const long long zeilen = n;
            if (!klein) {
                r = {w.links, w.oben + zeile * w.hoehe, w.links + 78 * w.breite, 0};
                r.Bottom = int(std::min(w.oben + (zeile + zeilen) * w.hoehe - 1, unten_max));
            } else {
                r.Left = w.links + 2 * w.breite + ((feld == 2 || feld == 4) ? 84 * w.breite : 0);
                r.Top = w.oben + zeile * w.hoehe + w.hoehe + ((feld == 3 || feld == 4) ? 66 * w.hoehe : 0);
                r.Right = r.Left + 78 * w.breite;
                r.Bottom = int(std::min(r.Top + zeilen * w.hoehe, unten_max));
            }
        }
        if (!im_text || r.Bottom > r.Top)
            diagramm_anbindung::draw_graph(cv(), r, r, g);
        if (im_text)
            textschrift_zurueck();
    }
    if (im_text)
        ++zeile;
}

void Druckerweg::textschrift_zurueck() {
    platform::Canvas &c = cv();
    if (multipage_ausdruck) {
        c.font.name = verkleinert_schrift;
        c.font.size = multipage_schrift_groesse;
    } else {
        c.font.name = ohne_briefkopf_schrift;
        c.font.size = ohne_briefkopf_groesse;
    }
    c.font.style = 0;
    c.brush.color = platform::clBlack;
    c.brush.style = platform::BrushStyle::Clear;
    c.pen.style = platform::PenStyle::Solid;
    c.pen.width = 1;
}

}  // namespace

bool drucker_ausgabe(Lauf &l) { return Druckerweg(l).ausfuehren(); }

}  // namespace R_print
