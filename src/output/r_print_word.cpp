#include "output/r_print.h"

#include "foundation/meldung.h"
#include "foundation/string_f.h"
#include "foundation/typendef.h"
#include "output/r_berech.h"
#include "output/r_print_zeilen.h"
#include "pension/r_defs.h"
#include "platform/word/word_server.h"
#include "platform/word/word_wrappers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace R_print {

std::unique_ptr<TWordApplication> WordApp;
std::unique_ptr<TWordDocument> WordDoc;
std::unique_ptr<TWordFont> WordFont;
std::unique_ptr<TWordParagraphFormat> WordParagraphFormat;

namespace {

using Automation::Variant;
using namespace WordServer;
using namespace Typendef;

const QString cr = QStringLiteral("\r");

// Set while Word's screen updating may be off: every way out of the road
// switches it on again and lets the wrapper go.
bool bildschirm_gesperrt = false;

struct Sperrwache {
    ~Sperrwache() {
        if (bildschirm_gesperrt)
            word_freigeben();
    }
};

void pumpen() { QCoreApplication::processEvents(); }

void fehler(const QString &text) { meldung::Meld(text, meldung::mtError, {meldung::mbOK}, 0, 0, nullptr); }

float pt(long double cm) { return WordApp->CentimetersToPoints(static_cast<float>(cm)); }

Variant auswahl() { return WordApp->Selection(); }

int inhalt_ende() { return WordDoc->Content().get(QStringLiteral("End")).toInt(); }

void setze_start(int start) { auswahl().put(QStringLiteral("Start"), start); }

void hinter_den_text() {
    setze_start(inhalt_ende() + 1);
    setze_start(auswahl().get(QStringLiteral("Start")).toInt() + 1);
}

Variant formbereich() { return auswahl().get(QStringLiteral("ShapeRange")); }

void umbruch(const Variant &shape, int typ) { shape.get(QStringLiteral("WrapFormat")).put(QStringLiteral("Type"), typ); }

void schrift(const QString &name, int groesse) {
    WordFont->Set_Name(name);
    WordFont->Set_Size(static_cast<float>(groesse));
}

// A field argument in quotes: quote and backslash are escaped so that the
// title arrives as written.
QString feldargument(const QString &s) {
    QString t = s;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

Variant ansicht() { return WordApp->ActiveWindow().get(QStringLiteral("View")); }

// Puts the title into a title field and removes the field's visible result.
bool titel_setzen(const Lauf &l, const QString &t) {
    try {
        const Variant sel = auswahl();
        sel.get(QStringLiteral("Fields"))
            .invoke(QStringLiteral("Add"), {sel.get(QStringLiteral("Range")), wdFieldEmpty, t, true});
        ansicht().put(QStringLiteral("ShowFieldCodes"), true);
        sel.invoke(QStringLiteral("HomeKey"), {wdLine});
        sel.invoke(QStringLiteral("MoveRight"), {wdCharacter, 8});
        sel.invoke(QStringLiteral("TypeText"), {feldargument(l.wer)});
        ansicht().put(QStringLiteral("ShowFieldCodes"), false);
        sel.get(QStringLiteral("Fields")).invoke(QStringLiteral("Update"));
        sel.invoke(QStringLiteral("HomeKey"), {wdLine});
        sel.invoke(QStringLiteral("Delete"), {wdCharacter, 100});
        return true;
    } catch (const std::exception &e) {
        qWarning("Titel setzen: %s", e.what());
        // The document must not stay showing field codes.
        try {
            ansicht().put(QStringLiteral("ShowFieldCodes"), false);
        } catch (const std::exception &e2) {
            qWarning("Feldfunktionen ausschalten: %s", e2.what());
        }
        return false;
    }
}

QString verbindungsfehler(const QString &kopf, const QString &text, const QString &wordver) {
    return kopf + text + QStringLiteral("\r\r") + QStringLiteral("Word-Version: ") + wordver;
}

bool verbinden(const QString &wordver) {
    try {
        WordApp->Connect();
        wordprot(QStringLiteral("wordapp.connect ausgeführt."));
        return true;
    } catch (const EOleException &e) {
        const QString errstr = e.message + cr + e.Source +
                               QString::asprintf("Error Code: %d [%.8X]", e.ErrorCode, unsigned(e.ErrorCode));
        meldung::melderror(
            verbindungsfehler(QStringLiteral("Es konnte keine Verbindung zu Microsoft Word hergestellt werden!\r\r"
                                             "Interner OLE-Fehler von Word: "),
                              errstr, wordver),
            nullptr);
    } catch (const std::exception &e) {
        meldung::melderror(
            verbindungsfehler(QStringLiteral("Es konnte keine Verbindung zu Microsoft Word hergestellt werden!\r\r"
                                             "Interne Fehlermeldung von Word: "),
                              QString::fromUtf8(e.what()), wordver),
            nullptr);
    }
    return false;
}

// The new document in a small window, its title set, the format wrappers at
// the insertion point.
void dokument_anlegen(const Lauf &l) {
    WordApp->Documents().invoke(QStringLiteral("Add"), {Variant(), Variant(), Variant(), true});
    wordprot(QStringLiteral("WordApp.Documents.Add ausgeführt."));
    WordApp->ActiveWindow()
        .get(QStringLiteral("ActivePane"))
        .get(QStringLiteral("View"))
        .get(QStringLiteral("Zoom"))
        .put(QStringLiteral("PageFit"), wdPageFitBestFit);
    wordprot(QStringLiteral("Wordapp.ActiveWindow.ActivePane.View.Zoom.PageFit:=pf ausgeführt."));
    WordApp->Set_Visible(true);
    wordprot(QStringLiteral("WordApp.visible:=true ausgeführt."));
    pumpen();
    WordApp->Activate();
    wordprot(QStringLiteral("WordApp.activate ausgeführt."));
    WordApp->ActiveWindow().put(QStringLiteral("WindowState"), wdWindowStateMaximize);
    wordprot(QStringLiteral("Wordapp.ActiveWindow.WindowState:=wstate ausgeführt."));
    WordApp->Set_WindowState(wdWindowStateNormal);
    wordprot(QStringLiteral("wordApp.WindowState:=wstate ausgeführt."));
    WordApp->Set_Left(0);
    wordprot(QStringLiteral("wordapp.left:=0 ausgeführt."));
    WordApp->Set_Top(0);
    wordprot(QStringLiteral("wordapp.top:=0 ausgeführt."));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int sx = screen ? screen->geometry().width() : 0;
    WordApp->Set_Width(sx / 4);
    wordprot(QStringLiteral("wordapp.width:=sx div 4 ausgeführt."));
    WordApp->Set_Height(500);
    wordprot(QStringLiteral("wordapp.height:=500 ausgeführt."));
    pumpen();
    WordDoc->ConnectTo(WordApp->ActiveDocument());
    wordprot(QStringLiteral("Worddoc.connectto ausgeführt."));
    WordApp->Set_Visible(true);
    wordprot(QStringLiteral("wordapp.visible:=true ausgeführt."));
    pumpen();
    WordApp->Activate();
    wordprot(QStringLiteral("wordapp.Activate ausgeführt."));
    WordDoc->Activate();
    wordprot(QStringLiteral("wordapp.Activate erneut ausgeführt."));
    titel_setzen(l, QStringLiteral("TITEL "));
    wordprot(QStringLiteral("Titel setzen ausgeführt."));
    titel_setzen(l, QStringLiteral("TITLE "));
    wordprot(QStringLiteral("Titel setzen erneut ausgeführt."));
    WordFont->ConnectTo(auswahl().get(QStringLiteral("Font")));
    wordprot(QStringLiteral("wordfont.connectto(wordapp.selection.font) ausgeführt."));
    pumpen();
    WordParagraphFormat->ConnectTo(auswahl().get(QStringLiteral("ParagraphFormat")));
    wordprot(QStringLiteral("wordparagraphformat.connectto(wordapp.selection.paragraphformat) ausgeführt."));
    pumpen();
    R_berech::zeige_phase(QStringLiteral("Datenübertragung an Microsoft Word"));
}

// The major version before the first "."; 9 when there is none.
int hauptversion(const QString &version) {
    const qsizetype k = version.indexOf(QLatin1Char('.'));
    const QString vorne = version.left(k);
    if (k > 0 && String_f::string_to_ganzzahl_ok(vorne))
        return String_f::string_to_ganzzahl(vorne);
    return 9;
}

void seite_einrichten(const Variant &ps, int ausrichtung, long double oben, long double links) {
    ps.put(QStringLiteral("Orientation"), ausrichtung);
    ps.put(QStringLiteral("TopMargin"), double(pt(oben)));
    ps.put(QStringLiteral("LeftMargin"), double(pt(links)));
}

// Chart pages are landscape: the plain-page margins turned by a quarter.
void diagrammseite_einrichten(const Variant &ps) {
    ps.put(QStringLiteral("Orientation"), wdOrientLandscape);
    ps.put(QStringLiteral("TopMargin"), double(pt(1.5L)));
    ps.put(QStringLiteral("BottomMargin"), double(pt(ohne_briefkopf_links)));
    ps.put(QStringLiteral("LeftMargin"), double(pt(ohne_briefkopf_oben)));
    ps.put(QStringLiteral("RightMargin"), double(pt(1.5L)));
}

void erste_schlichte_seite(const Variant &ps) {
    ps.put(QStringLiteral("Orientation"), wdOrientPortrait);
    wordprot(QStringLiteral("worddoc.PageSetup.Orientation:=wdOrientPortrait ausgeführt"));
    ps.put(QStringLiteral("TopMargin"), double(pt(ohne_briefkopf_oben)));
    wordprot(QStringLiteral("worddoc.PageSetup.topMargin:=wordapp.CentimetersToPoints(ohne_briefkopf_oben) ausgeführt"));
    ps.put(QStringLiteral("LeftMargin"), double(pt(ohne_briefkopf_links)));
    wordprot(QStringLiteral("worddoc.PageSetup.LeftMargin:=wordapp.CentimetersToPoints(ohne_briefkopf_links) ausgeführt"));
    ps.put(QStringLiteral("RightMargin"), double(pt(0.6L)));
    wordprot(QStringLiteral("worddoc.PageSetup.RightMargin:=wordapp.CentimetersToPoints(0.6) ausgeführt"));
    ps.put(QStringLiteral("BottomMargin"), double(pt(1.0L)));
    wordprot(QStringLiteral("worddoc.PageSetup.BottomMargin:=wordapp.CentimetersToPoints(1) ausgeführt"));
    WordFont->Set_Name(ohne_briefkopf_schrift);
    wordprot(QStringLiteral("wordfont.Name:=ohne_briefkopf_schrift ausgeführt"));
    WordFont->Set_Size(static_cast<float>(ohne_briefkopf_groesse));
    wordprot(QStringLiteral("wordfont.size:=ohne_briefkopf_groesse ausgeführt"));
    WordParagraphFormat->Set_SpaceBeforeAuto(0);
    wordprot(QStringLiteral("wordparagraphformat.SpaceBeforeAuto:=0 ausgeführt"));
    WordParagraphFormat->Set_SpaceAfterAuto(0);
    wordprot(QStringLiteral("wordparagraphformat.SpaceAfterAuto:=0 ausgeführt"));
    WordParagraphFormat->Set_SpaceBefore(0);
    wordprot(QStringLiteral("wordparagraphformat.SpaceBefore:=0 ausgeführt"));
    WordParagraphFormat->Set_SpaceAfter(0);
    wordprot(QStringLiteral("wordparagraphformat.SpaceAfter:=0 ausgeführt"));
    WordParagraphFormat->Set_LineSpacingRule(wdLineSpaceSingle);
    wordprot(QStringLiteral("wordparagraphformat.LineSpacingRule:=wdLineSpaceSingle ausgeführt"));
}

// The first page sets up the whole document; a later one starts a section of
// its own, which keeps the right and bottom margins of the one before.
void seite_beginnen(Lauf &l) {
    Variant ps;
    if (l.start_job) {
        ps = WordDoc->PageSetup();
    } else {
        const Variant sel = auswahl();
        sel.invoke(QStringLiteral("InsertBreak"), {wdSectionBreakNextPage});
        setze_start(sel.get(QStringLiteral("Start")).toInt() + 1);
        ps = WordDoc->Range(auswahl().get(QStringLiteral("Start")), inhalt_ende()).get(QStringLiteral("PageSetup"));
    }
    if (l.kopfseite_beginnen) {
        seite_einrichten(ps, wdOrientPortrait, mit_briefkopf_oben, mit_briefkopf_links);
        schrift(mit_briefkopf_schrift, mit_briefkopf_groesse);
    } else if (l.diagrammseite_beginnen) {
        diagrammseite_einrichten(ps);
        schrift(ohne_briefkopf_schrift, ohne_briefkopf_groesse);
    } else if (l.start_job) {
        erste_schlichte_seite(ps);
    } else {
        seite_einrichten(ps, wdOrientPortrait, ohne_briefkopf_oben, ohne_briefkopf_links);
        schrift(ohne_briefkopf_schrift, ohne_briefkopf_groesse);
    }
    l.start_job = false;
}

void briefkopf_bild() {
    const bool einbetten = R_defs::seiten_parameter.briefkopf_in_textverarb_einbetten == 1;
    WordDoc->InlineShapes().invoke(QStringLiteral("AddPicture"),
                                   {R_defs::sammel.Briefkopfname, !einbetten, einbetten,
                                    WordDoc->Paragraphs().get(QStringLiteral("Last")).get(QStringLiteral("Range"))});
    WordDoc->InlineShapes()
        .invoke(QStringLiteral("Item"), {1})
        .invoke(QStringLiteral("ConvertToShape"))
        .invoke(QStringLiteral("Select"));
    const Variant sr = formbereich();
    sr.put(QStringLiteral("RelativeHorizontalPosition"), wdRelativeHorizontalPositionPage);
    sr.put(QStringLiteral("RelativeVerticalPosition"), wdRelativeVerticalPositionPage);
    sr.put(QStringLiteral("Left"), double(pt(brkopf_vonlinks)));
    sr.put(QStringLiteral("Top"), double(pt(brkopf_vonoben)));
    sr.put(QStringLiteral("LockAnchor"), -1);
    umbruch(sr, wdWrapNone);
    sr.invoke(QStringLiteral("ZOrder"), {msoSendBehindText});
    hinter_den_text();
    schrift(mit_briefkopf_schrift, mit_briefkopf_groesse);
}

void briefkopf_text() {
    WordDoc->Shapes()
        .invoke(QStringLiteral("AddTextbox"),
                {msoTextOrientationHorizontal, double(pt(brkopfmittext_vonlinks)), double(pt(brkopfmittext_vonoben)),
                 double(pt(20.5L - brkopfmittext_vonlinks)), double(pt(5.0L))})
        .invoke(QStringLiteral("Select"));
    const Variant sr = formbereich();
    sr.put(QStringLiteral("LockAnchor"), -1);
    umbruch(sr, wdWrapNone);
    sr.get(QStringLiteral("Line")).put(QStringLiteral("Visible"), 0);
    sr.invoke(QStringLiteral("ZOrder"), {msoSendBehindText});
    const Variant text = sr.get(QStringLiteral("TextFrame")).get(QStringLiteral("TextRange"));
    text.invoke(QStringLiteral("Select"));
    text.invoke(QStringLiteral("Collapse"), {wdCollapseStart});
    schrift(mit_briefkopf_schrift, mit_briefkopf_groesse);
    WordFont->Set_Bold(briefkopf_text_fettdruck ? -1 : 0);
    WordFont->Set_Italic(briefkopf_text_kursivdruck ? -1 : 0);
    const Variant sel = auswahl();
    for (int i = 1; i <= 8; ++i) {
        const QString &zeile = R_defs::sammel.Briefkopftext[i];
        if (zeile.isEmpty())
            continue;
        sel.invoke(QStringLiteral("TypeText"), {zeile});
        if (i < 8)
            sel.invoke(QStringLiteral("TypeText"), {cr});
    }
    WordFont->Set_Bold(0);
    WordFont->Set_Italic(0);
    sel.get(QStringLiteral("Sections")).get(QStringLiteral("First")).get(QStringLiteral("Range")).invoke(
        QStringLiteral("Select"));
    setze_start(inhalt_ende() + 1);
    schrift(mit_briefkopf_schrift, mit_briefkopf_groesse);
}

// Pastes the chart on the clipboard and places it: on a page of its own as
// large as the landscape page allows, in the text at a fixed size.
void diagramm_einfuegen(bool im_text) {
    hinter_den_text();
    const Variant sel = auswahl();
    if (word_v > 8) {
        sel.invoke(QStringLiteral("Paste"));
        WordDoc->InlineShapes()
            .invoke(QStringLiteral("Item"), {1})
            .invoke(QStringLiteral("ConvertToShape"))
            .invoke(QStringLiteral("Select"));
        const Variant wrap = formbereich().get(QStringLiteral("WrapFormat"));
        wrap.put(QStringLiteral("Side"), wdWrapBoth);
        wrap.put(QStringLiteral("Type"), wdWrapTopBottom);
    } else {
        sel.invoke(QStringLiteral("PasteSpecial"), {Variant(), false, wdInLine, false, wdPasteEnhancedMetafile});
    }
    if (im_text) {
        if (word_v <= 8) {
            formbereich().invoke(QStringLiteral("ConvertToInlineShape"));
            WordDoc->InlineShapes()
                .invoke(QStringLiteral("Item"), {1})
                .invoke(QStringLiteral("ConvertToShape"))
                .invoke(QStringLiteral("Select"));
        }
        const Variant sr = formbereich();
        sr.put(QStringLiteral("Height"), double(pt(11.4L)));
        sr.put(QStringLiteral("Width"), double(pt(16.44L)));
    } else {
        const float breit = std::nearbyint(pt(29.7L) - pt(ohne_briefkopf_oben) - pt(1.5L));
        const float hoch = std::nearbyint(pt(21.0L) - pt(ohne_briefkopf_links) - pt(1.5L));
        const Variant sr = formbereich();
        if (breit * 0.75 > hoch) {
            sr.put(QStringLiteral("Height"), double(hoch));
            sr.put(QStringLiteral("Width"), double(hoch / 0.75));
        } else {
            sr.put(QStringLiteral("Width"), double(breit));
            sr.put(QStringLiteral("Height"), double(breit * 0.75));
        }
        sr.put(QStringLiteral("RelativeHorizontalPosition"), wdRelativeHorizontalPositionMargin);
        sr.put(QStringLiteral("RelativeVerticalPosition"), wdRelativeVerticalPositionMargin);
        sr.put(QStringLiteral("Left"), double(pt(0.0L)));
        sr.put(QStringLiteral("Top"), double(pt(0.0L)));
        umbruch(sr, wdWrapTopBottom);
    }
    hinter_den_text();
}

// False when the road must be left.
bool diagramm(Lauf &l, const QString &daten, bool im_text) {
    const auto z = R_puffer::lies_diagrammzeile(daten);
    if (!z) {
        fehler(diagramm_meldung(daten, l.prg_text));
        word_freigeben();
        l.result = false;
        return false;
    }
    if (z->teil != 1)
        return true;
    bool gut = diagramm_in_zwischenablage(l, z->nummer, im_text);
    if (gut) {
        try {
            diagramm_einfuegen(im_text);
        } catch (const std::exception &e) {
            qWarning("Diagramm %d einfügen: %s", z->nummer, e.what());
            gut = false;
        }
    }
    if (gut)
        return true;
    fehler(diagramm_meldung(QString::number(z->nummer), l.prg_text));
    word_freigeben();
    l.result = false;
    return false;
}

bool briefkopf(Lauf &l) {
    const auto &sp = R_defs::seiten_parameter;
    if (sp.kopf_drucken == QLatin1String("Bitmap/JPEG drucken") && !R_defs::sammel.Briefkopfname.isEmpty()) {
        try {
            briefkopf_bild();
            return true;
        } catch (const std::exception &e) {
            qWarning("Briefkopf einfügen: %s", e.what());
        }
        fehler(QStringLiteral("Die Bitmap für den Briefkopf konnte nicht in ") + l.prg_text +
               QStringLiteral(" eingefügt werden!\r\r") +
               QStringLiteral("Eventuell wurde das Dokument zwischenzeitlich geschlossen/beendet."));
        word_freigeben();
        l.result = false;
        return false;
    }
    if (sp.kopf_drucken == QLatin1String("Text drucken")) {
        try {
            briefkopf_text();
        } catch (const std::exception &e) {
            qWarning("Briefkopftext einfügen: %s", e.what());
            l.textverarb_ok = false;
        }
        return !l.fehler_in_textverarb(l.textverarb_ok);
    }
    return true;
}

void format_schalten(QChar c) {
    switch (c.unicode()) {
    case R_puffer::fett_an: WordFont->Set_Bold(1); break;
    case R_puffer::fett_aus: WordFont->Set_Bold(0); break;
    case R_puffer::unterstrichen_an: WordFont->Set_Underline(1); break;
    case R_puffer::unterstrichen_aus: WordFont->Set_Underline(0); break;
    case R_puffer::klein_an: WordFont->Set_Size(6); break;
    case R_puffer::klein_aus: WordFont->Set_Size(static_cast<float>(ohne_briefkopf_groesse)); break;
    default: break;
    }
}

bool tippen(const QString &s) {
    try {
        auswahl().invoke(QStringLiteral("TypeText"), {s});
        return true;
    } catch (const std::exception &e) {
        qWarning("Text einfügen: %s", e.what());
        return false;
    }
}

// The steps of the row loop in Word.
class Word : public Textverarbeitung {
public:
    bool seite_beginnen(Lauf &l) override {
        try {
            R_print::seite_beginnen(l);
        } catch (const std::exception &e) {
            qWarning("Neue Seite: %s", e.what());
            l.textverarb_ok = false;
        }
        return !l.fehler_in_textverarb(l.textverarb_ok);
    }
    bool briefkopf(Lauf &l) override { return R_print::briefkopf(l); }
    bool diagramm(Lauf &l, const QString &daten, bool im_text) override {
        return R_print::diagramm(l, daten, im_text);
    }
    bool textstueck(const QString &s) override { return tippen(s); }
    void schalten(QChar c) override { format_schalten(c); }
    bool zeilenende(Lauf &l, const QString &rest) override {
        try {
            auswahl().invoke(QStringLiteral("TypeText"), {rest + cr});
            wordprot(QStringLiteral("wordapp.selection.typetext ausgeführt"));
            // Word repaints its window now and then while the rows come.
            if (l.irefresh % 87 == 0) {
                WordApp->Set_ScreenUpdating(true);
                pumpen();
                WordApp->Set_ScreenUpdating(false);
            }
            return true;
        } catch (const std::exception &e) {
            qWarning("Zeile einfügen: %s", e.what());
            return false;
        }
    }
};

// Saves and closes, or leaves the document open at its start; then lets Word go.
void abschliessen(Lauf &l) {
    pumpen();
    bool gut = true;
    try {
        if (!l.dateiname.isEmpty()) {
            R_berech::zeige_phase(QStringLiteral("Berechnungsergebnis speichern"));
            WordDoc->SaveAs(l.dateiname, wdFormatDocument);
            WordDoc->Close(false, false, false);
        } else {
            auswahl().invoke(QStringLiteral("HomeKey"), {wdStory, wdMove});
            wordprot(QStringLiteral("Zum Dokumentanfang gesprungen."));
            WordApp->Set_ScreenUpdating(true);
            wordprot(QStringLiteral("wordapp.ScreenUpdating:=true ausgeführt"));
            WordApp->Disconnect();
            wordprot(QStringLiteral("Word-Verbindung gekappt."));
        }
    } catch (const std::exception &e) {
        qWarning("Word-Dokument abschließen: %s", e.what());
        gut = false;
    }
    pumpen();
    if (!gut) {
        fehler(QStringLiteral("Das Microsoft Word-Dokument konnte nicht gespeichert werden!"));
        l.result = false;
        return;
    }
    try {
        // Reconnects the wrapper when the step before let it go.
        WordApp->Set_ScreenUpdating(true);
        wordprot(QStringLiteral("wordapp.ScreenUpdating:=true erneut ausgeführt"));
        if (R_defs::seiten_parameter.ergebnisse_vergleichen == 1 &&
            WordApp->Documents().get(QStringLiteral("Count")).toInt() == 0)
            WordApp->Quit();
        WordApp->Disconnect();
        bildschirm_gesperrt = false;
        wordprot(QStringLiteral("Word-Verbindung erneut gekappt."));
    } catch (const std::exception &e) {
        qWarning("Word-Verbindung beenden: %s", e.what());
        fehler(QStringLiteral("Die Verbindung zu Microsoft Word konnte nicht beendet werden!\r\r"
                              "Eventuell wurde Word zwischenzeitlich beendet."));
        l.result = false;
    }
}

}  // namespace

void word_freigeben() {
    bildschirm_gesperrt = false;
    if (!WordApp)
        return;
    try {
        WordApp->Set_ScreenUpdating(true);
    } catch (const std::exception &e) {
        qWarning("Word-Bildschirmaktualisierung einschalten: %s", e.what());
    }
    try {
        WordApp->Disconnect();
    } catch (const std::exception &e) {
        qWarning("Word-Verbindung kappen: %s", e.what());
    }
}

bool word_ausgabe(Lauf &l) {
    R_berech::zeige_phase(QStringLiteral("Verbindungsaufbau zu Microsoft Word"));
    WordApp = std::make_unique<TWordApplication>();
    wordprot(QStringLiteral("WordApp:=TWordApplication.create ausgeführt."));
    QString wordver = QStringLiteral("Konnte nicht ermittelt werden.");
    try {
        wordver = WordApp->Version() + QStringLiteral(" (") + WordApp->Build() + QStringLiteral(")");
        wordprot(QStringLiteral("wordapp.Build ermittelt."));
    } catch (const std::exception &e) {
        qWarning("Word-Version: %s", e.what());
    }
    WordDoc = std::make_unique<TWordDocument>();
    wordprot(QStringLiteral("WordDoc:=TWordDocument.create ausgeführt."));
    WordFont = std::make_unique<TWordFont>();
    wordprot(QStringLiteral("WordFont:=TWordFont.create ausgeführt."));
    WordParagraphFormat = std::make_unique<TWordParagraphFormat>();
    wordprot(QStringLiteral("WordParagraphFormat:=TWordParagraphFormat.create ausgeführt."));

    if (!verbinden(wordver))
        return false;

    try {
        dokument_anlegen(l);
    } catch (const std::exception &e) {
        qWarning("Word-Dokument anlegen: %s", e.what());
        l.textverarb_ok = false;
    }
    if (!l.textverarb_ok) {
        fehler(QStringLiteral("In Word konnte kein neues Dokument angelegt werden!\r\r"
                              "Eventuell wurde Word zwischenzeitlich beendet."));
        try {
            WordApp->Disconnect();
        } catch (const std::exception &e) {
            qWarning("Word-Verbindung kappen: %s", e.what());
        }
        R_berech::zeige_phase(QString());
        return false;
    }

    word_v = 9;
    try {
        word_v = hauptversion(WordApp->Version());
    } catch (const std::exception &e) {
        qWarning("Word-Version: %s", e.what());
    }

    Sperrwache wache;
    bildschirm_gesperrt = true;
    WordApp->Set_ScreenUpdating(false);
    wordprot(QStringLiteral("wordapp.ScreenUpdating:=False ausgeführt."));

    Word word;
    if (!zeilen_schreiben(l, word))
        return l.result;
    abschliessen(l);
    return l.result;
}

}  // namespace R_print
