#include "foundation/meldung.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "output/oo2.h"
#include "output/r_berech.h"
#include "output/r_print.h"
#include "output/r_print_zeilen.h"
#include "platform/automation/automation.h"
#include "pension/r_defs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <cmath>

// The Writer road: a new Writer document with three page styles, filled row by
// row through the helpers of Oo2, then stored or left open.
namespace R_print {

namespace {

using Automation::Variant;
using namespace Oo2;
using namespace Typendef;

const QString kopf_portrait = QStringLiteral("Kopf_Portrait");
const QString normal_portrait = QStringLiteral("Normal_Portrait");
const QString diagramm_landscape = QStringLiteral("Diagramm_Landscape");

// Centimetres to Writer's 1/100 mm, rounded half to even.
int hundertstel_mm(long double cm) { return int(std::nearbyint(cm * 1000)); }

void melde(const QString &text) { meldung::Meld(text, meldung::mtError, {meldung::mbOK}, 0, 0, nullptr); }

void setze(const Variant &objekt, const QString &name, const Variant &wert) {
    objekt.invoke(QStringLiteral("setPropertyValue"), {name, wert});
}

Variant controller() { return oDocument.invoke(QStringLiteral("getCurrentController")); }

// Dispatched inserts act at the view cursor, text at oCursor: the picture
// belongs where the rows stand.
void ansicht_an_cursor() {
    controller().invoke(QStringLiteral("getViewCursor")).invoke(QStringLiteral("gotoRange"), {oCursor, false});
}

// Right after a picture was let go, the office's view offers the picture's
// commands for a moment longer and refuses to insert another one: asked
// again, it takes it.
void grafik_einfuegen(const Variant &props) {
    const QDeadlineTimer frist(3000);
    for (;;) {
        ansicht_an_cursor();
        const Variant ergebnis = execDispatch(QStringLiteral(".uno:InsertGraphic"), props);
        if ((ergebnis.isObject() && ergebnis.get(QStringLiteral("State")).toInt() == 1) || frist.hasExpired())
            return;
        QCoreApplication::processEvents();
        Tools::Delay(20);
    }
}

int bildschirm(bool breite) {
    const QScreen *screen =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return 0;
    return breite ? screen->geometry().width() : screen->geometry().height();
}

struct Vorlage {
    const QString &name;
    bool quer;
    int breite, hoehe;
    // The margins in the order they are set.
    std::vector<std::pair<const char *, int>> raender;
};

void seitenvorlage_anlegen(const Vorlage &v) {
    oStyle = oDocument.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.style.PageStyle")});
    setze(oStyle, QStringLiteral("IsLandscape"), v.quer);
    setze(oStyle, QStringLiteral("Width"), v.breite);
    setze(oStyle, QStringLiteral("Height"), v.hoehe);
    for (const auto &[name, wert] : v.raender)
        setze(oStyle, QString::fromLatin1(name), wert);
    oDocument.invoke(QStringLiteral("getStyleFamilies"))
        .invoke(QStringLiteral("getByName"), {QStringLiteral("PageStyles")})
        .invoke(QStringLiteral("insertByName"), {v.name, oStyle});
}

void einrichten() {
    if (oo_version.isEmpty())
        R_berech::zeige_phase(QStringLiteral("Verbindungsaufbau zu OpenOffice/LibreOffice"));
    init_oo();
    R_berech::zeige_phase(QStringLiteral("Verbindungsaufbau zu ") + oo_version);

    oDocument = StarDesktop.invoke(QStringLiteral("LoadComponentFromURL"),
                                   {QStringLiteral("private:factory/swriter"), QStringLiteral("_blank"), 0,
                                    dummyArray()});
    oText = oDocument.get(QStringLiteral("Text"));
    oCursor = oText.invoke(QStringLiteral("createTextCursor"));
    oWindow = controller().invoke(QStringLiteral("getFrame")).invoke(QStringLiteral("getContainerWindow"));
    oWindow.invoke(QStringLiteral("setPosSize"),
                   {0, 0, (bildschirm(true) / 8) * 2, (bildschirm(false) / 7) * 4, 15});
    oViewSettings = controller().invoke(QStringLiteral("getViewSettings"));
    oViewSettings.put(QStringLiteral("ZoomType"), 1);

    const int oben_mit = hundertstel_mm(mit_briefkopf_oben), links_mit = hundertstel_mm(mit_briefkopf_links);
    const int oben = hundertstel_mm(ohne_briefkopf_oben), links = hundertstel_mm(ohne_briefkopf_links);
    seitenvorlage_anlegen({kopf_portrait, false, 21000, 29700,
                           {{"TopMargin", oben_mit}, {"LeftMargin", links_mit}, {"BottomMargin", 1000},
                            {"RightMargin", 1000}}});
    seitenvorlage_anlegen({normal_portrait, false, 21000, 29700,
                           {{"TopMargin", oben}, {"LeftMargin", links}, {"BottomMargin", 1000},
                            {"RightMargin", 1000}}});
    // The plain page turned by a quarter.
    seitenvorlage_anlegen({diagramm_landscape, true, 29700, 21000,
                           {{"TopMargin", 1000}, {"BottomMargin", links}, {"LeftMargin", oben},
                            {"RightMargin", 1000}}});
    R_berech::zeige_phase(QStringLiteral("Datenübertragung an ") + oo_version);
}

// The character format the rows' codes leave, kept by the road.
struct Zeichenformat {
    QString schrift;
    double hoehe = 0, gewicht = 100;
    int unterstrichen = 0;

    bool operator==(const Zeichenformat &) const = default;

    static Zeichenformat an(const Variant &cursor) {
        return {cursor.get(QStringLiteral("CharFontName")).toString(), cursor.get(QStringLiteral("CharHeight")).toDouble(),
                cursor.get(QStringLiteral("CharWeight")).toDouble(), cursor.get(QStringLiteral("CharUnderline")).toInt()};
    }

    void anwenden(char16_t code) {
        switch (code) {
        case R_puffer::fett_an: gewicht = 150; break;
        case R_puffer::fett_aus: gewicht = 100; break;
        case R_puffer::unterstrichen_an: unterstrichen = 1; break;
        case R_puffer::unterstrichen_aus: unterstrichen = 0; break;
        case R_puffer::klein_an: hoehe = 6; break;
        case R_puffer::klein_aus: hoehe = ohne_briefkopf_groesse; break;
        default: break;
        }
    }

    // The names in alphabetical order, as setPropertyValues asks.
    void setzen(const Variant &cursor) const {
        cursor.invoke(QStringLiteral("setPropertyValues"),
                      {Variant::array({QStringLiteral("CharFontName"), QStringLiteral("CharHeight"),
                                       QStringLiteral("CharUnderline"), QStringLiteral("CharWeight")}),
                       Variant::array({schrift, hoehe, unterstrichen, gewicht})});
    }
};

// One run of the road; the row loop's state beyond Lauf.
class Writerlauf : public Textverarbeitung {
public:
    explicit Writerlauf(Lauf &l) : l_(l) {}

    bool briefkopf(Lauf &) override { return briefkopf(); }
    bool diagramm(Lauf &, const QString &daten, bool im_text) override { return diagramm(daten, im_text); }

    // A paragraph mark takes the format in effect at the row's end.
    bool zeilenanfang(const QString &daten) override {
        Zeichenformat marke = format_;
        for (const QChar c : daten)
            if (R_puffer::ist_steuerzeichen(c))
                marke.anwenden(c.unicode());
        Zeichenformat f = format_;
        const bool wechsel = std::any_of(daten.begin(), daten.end(), [&](QChar c) {
            if (!R_puffer::ist_steuerzeichen(c))
                return !(f == marke);
            f.anwenden(c.unicode());
            return false;
        });
        if (!wechsel)
            return true;
        try {
            platzhalter_setzen(marke);
            return true;
        } catch (const std::exception &e) {
            qWarning("Writer: Absatzformat: %s", e.what());
            aufraeumen();
            return false;
        }
    }

    bool textstueck(const QString &s) override {
        try {
            tippen(s);
            return true;
        } catch (const std::exception &e) {
            qWarning("Writer: Text: %s", e.what());
            aufraeumen();
            return false;
        }
    }

    void schalten(QChar c) override {
        format_.anwenden(c.unicode());
        try {
            switch (c.unicode()) {
            case R_puffer::fett_an:
            case R_puffer::fett_aus: setze(oCursor, QStringLiteral("CharWeight"), format_.gewicht); break;
            case R_puffer::unterstrichen_an:
            case R_puffer::unterstrichen_aus:
                setze(oCursor, QStringLiteral("CharUnderline"), format_.unterstrichen);
                break;
            case R_puffer::klein_an:
            case R_puffer::klein_aus: setze(oCursor, QStringLiteral("CharHeight"), format_.hoehe); break;
            default: break;
            }
        } catch (const std::exception &) {
            aufraeumen();
            throw;
        }
    }

    bool zeilenende(Lauf &, const QString &rest) override {
        try {
            tippen(rest);
            platzhalter_entfernen();
            absatz_beenden();
            return true;
        } catch (const std::exception &e) {
            qWarning("Writer: Zeilenende: %s", e.what());
            aufraeumen();
            return false;
        }
    }

    // A failed page start is passed over: the rows still get written.
    bool seite_beginnen(Lauf &) override {
        try {
            if (l_.start_job) {
                l_.start_job = false;
            } else {
                // A page break is a property of the paragraph at the cursor: a
                // chart or letterhead anchored there would move to the new page.
                if (absatz_belegt_)
                    absatz_anhaengen();
                oCursor.put(QStringLiteral("BreakType"), 4);
            }
            if (l_.kopfseite_beginnen) {
                setze(oCursor, QStringLiteral("PageDescName"), kopf_portrait);
                schrift_setzen(mit_briefkopf_schrift, mit_briefkopf_groesse);
            } else {
                setze(oCursor, QStringLiteral("PageDescName"),
                      l_.diagrammseite_beginnen ? diagramm_landscape : normal_portrait);
                schrift_setzen(ohne_briefkopf_schrift, ohne_briefkopf_groesse);
            }
        } catch (const std::exception &e) {
            qWarning("Writer: neue Seite: %s", e.what());
        }
        return true;
    }

private:
    void schrift_setzen(const QString &name, int groesse) {
        setze(oCursor, QStringLiteral("CharFontName"), name);
        setze(oCursor, QStringLiteral("CharHeight"), groesse);
        format_.schrift = name;
        format_.hoehe = groesse;
    }

    // The office gives a paragraph the format a collapsed cursor sets only
    // while the paragraph is empty, and carries neither that nor a format set
    // at a paragraph's end into the paragraph a break starts: each new
    // paragraph gets the format in effect, each chunk its own.
    void absatz_beenden() {
        oText.invoke(QStringLiteral("insertControlCharacter"), {oCursor, 0, false});
        format_.setzen(oCursor);
        absatz_belegt_ = false;
    }

    // A new paragraph behind the one at the cursor (split at its start, the
    // paragraph would take its pictures along into the second half), with the
    // character format the rows left.
    void absatz_anhaengen() {
        oText.invoke(QStringLiteral("finishParagraph"), {dummyArray()});
        oCursor.invoke(QStringLiteral("gotoEnd"), {false});
        format_.setzen(oCursor);
        absatz_belegt_ = false;
    }

    // Text at the cursor in the format in effect. A chunk that is the
    // paragraph's whole text sets the paragraph's own format with it.
    void tippen(const QString &teil) {
        oText.invoke(QStringLiteral("insertString"), {oCursor, teil, false});
        if (teil.isEmpty())
            return;
        ungeformt_ = int(teil.toUcs4().size());
        formatieren();
    }

    // The text just typed, before the collapsed cursor, takes the format in effect.
    void formatieren() {
        oCursor.invoke(QStringLiteral("goLeft"), {ungeformt_, true});
        format_.setzen(oCursor);
        ungeformt_ = 0;
        oCursor.invoke(QStringLiteral("collapseToEnd"));
    }

    // A row whose text does not all end in the format the row leaves for its
    // paragraph mark: the mark's format goes onto the still empty paragraph,
    // and a stand-in character behind the text keeps the chunks from being the
    // whole paragraph, whose format they would set instead.
    void platzhalter_setzen(const Zeichenformat &marke) {
        marke.setzen(oCursor);
        oText.invoke(QStringLiteral("insertString"), {oCursor, platzhalterzeichen(), false});
        platzhalter_ = Platzhalter::links;
        oCursor.invoke(QStringLiteral("goLeft"), {1, false});
        platzhalter_ = Platzhalter::rechts;
    }

    static QString platzhalterzeichen() { return QStringLiteral("|"); }

    // From the collapsed cursor. The row's own text may hold the same
    // character: only the one beside the cursor where the stand-in was left
    // is taken, and only once it is seen to be that character.
    void platzhalter_entfernen() {
        if (platzhalter_ == Platzhalter::keiner)
            return;
        const bool links = platzhalter_ == Platzhalter::links;
        oCursor.invoke(links ? QStringLiteral("goLeft") : QStringLiteral("goRight"), {1, true});
        platzhalter_ = Platzhalter::markiert;
        const QString zeichen = oCursor.invoke(QStringLiteral("getString")).toString();
        if (zeichen != platzhalterzeichen()) {
            oCursor.invoke(links ? QStringLiteral("collapseToEnd") : QStringLiteral("collapseToStart"));
            platzhalter_ = links ? Platzhalter::links : Platzhalter::rechts;
            throw EOOoError(QStringLiteral("Platzhalter nicht neben dem Cursor, dort steht \"%1\"").arg(zeichen));
        }
        oCursor.invoke(QStringLiteral("setString"), {QString()});
        platzhalter_ = Platzhalter::keiner;
    }

    // A step on a selection would act on the text selected.
    void einklappen() {
        if (platzhalter_ == Platzhalter::markiert) {
            oCursor.invoke(QStringLiteral("collapseToStart"));
            platzhalter_ = Platzhalter::rechts;
        } else {
            oCursor.invoke(QStringLiteral("collapseToEnd"));
        }
    }

    // After a failed step the document keeps what it got: the text typed in
    // the format in effect, without the stand-in. Where none stands, the
    // console names none: a "|" at the text's end is the row's own.
    void aufraeumen() {
        try {
            if (ungeformt_ > 0) {
                einklappen();
                formatieren();
            }
        } catch (const std::exception &e) {
            qWarning("Writer: das Format des zuletzt eingefügten Textes ist nicht gesetzt: %s", e.what());
        }
        if (platzhalter_ == Platzhalter::keiner)
            return;
        try {
            einklappen();
            platzhalter_entfernen();
        } catch (const std::exception &e) {
            qWarning("Writer: der Platzhalter \"%s\" bleibt im Dokument stehen: %s",
                     qUtf8Printable(platzhalterzeichen()), e.what());
        }
    }

    bool briefkopf() {
        const QString &modus = R_defs::seiten_parameter.kopf_drucken;
        if (modus == QLatin1String("Bitmap/JPEG drucken") && !R_defs::sammel.Briefkopfname.isEmpty()) {
            try {
                briefkopf_bild();
            } catch (const std::exception &e) {
                qWarning("Writer: Briefkopf-Bild: %s", e.what());
                melde(QStringLiteral("Die Bitmap für den Briefkopf konnte nicht in ") + l_.prg_text +
                      QStringLiteral(" eingefügt werden!\r\r") +
                      QStringLiteral("Eventuell wurde das Dokument zwischenzeitlich geschlossen/beendet."));
                l_.result = false;
                return false;
            }
        } else if (modus == QLatin1String("Text drucken")) {
            try {
                briefkopf_text();
            } catch (const std::exception &e) {
                qWarning("Writer: Briefkopf-Text: %s", e.what());
                l_.textverarb_ok = false;
            }
            if (l_.fehler_in_textverarb(l_.textverarb_ok))
                return false;
        }
        return true;
    }

    void briefkopf_bild() {
        const QString &name = R_defs::sammel.Briefkopfname;
        // Only a file of this machine: a web address would make the office fetch it.
        const QString url = lokale_datei_url(name);
        if (url.isEmpty())
            throw EOOoError(QStringLiteral("Briefkopf ist keine lokale Datei: ") + name);
        if (!QFileInfo(QUrl(url).toLocalFile()).isFile())
            throw EOOoError(QStringLiteral("Briefkopf-Datei fehlt: ") + name);
        const bool verweis = R_defs::seiten_parameter.briefkopf_in_textverarb_einbetten != 1;
        const Variant props = CreateProperties({QStringLiteral("FileName"), url, QStringLiteral("AsLink"), verweis});
        grafik_einfuegen(props);
        execDispatch(QStringLiteral(".uno:WrapThroughTransparent"), dummyArray());
        oGraphic = oDocument.get(QStringLiteral("CurrentSelection"));
        // Without a picture the selection is text, which must not be moved or resized.
        if (!ist_grafik(oGraphic))
            throw EOOoError(QStringLiteral("kein Bild eingefügt: ") + name);
        absatz_belegt_ = true;
        // The office embeds a picture inserted by command whatever AsLink says;
        // a linked one comes from its graphic provider.
        if (verweis) {
            const Variant quelle = CreateProperties({QStringLiteral("URL"), url, QStringLiteral("LoadAsLink"), true});
            oGraphic.put(QStringLiteral("Graphic"),
                         CreateUnoService(QStringLiteral("com.sun.star.graphic.GraphicProvider"))
                             .invoke(QStringLiteral("queryGraphic"), {quelle}));
        }
        setze(oGraphic, QStringLiteral("HoriOrient"), 0);
        setze(oGraphic, QStringLiteral("VertOrient"), 0);
        oGraphic.put(QStringLiteral("HoriOrientRelation"), 7);
        oGraphic.put(QStringLiteral("VertOrientRelation"), 7);
        oGraphic.put(QStringLiteral("HoriOrientPosition"), hundertstel_mm(brkopf_vonlinks));
        oGraphic.put(QStringLiteral("VertOrientPosition"), hundertstel_mm(brkopf_vonoben));
        owurscht = oGraphic.invoke(QStringLiteral("getSize"));
        owurscht.put(QStringLiteral("Width"), hundertstel_mm(brkopf_breite));
        owurscht.put(QStringLiteral("Height"), hundertstel_mm(brkopf_hoehe));
        oGraphic.invoke(QStringLiteral("setSize"), {owurscht});
        escape();
    }

    static bool ist_grafik(const Variant &auswahl) {
        if (!auswahl.isObject() || auswahl.isClear())
            return false;
        try {
            return auswahl
                .invoke(QStringLiteral("supportsService"), {QStringLiteral("com.sun.star.text.TextGraphicObject")})
                .toBool();
        } catch (const Automation::Error &) {
            return false;  // a selection of text ranges is no service
        }
    }

    void briefkopf_text() {
        oFrame = oDocument.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.text.TextFrame")});
        oFrame.put(QStringLiteral("FrameIsAutomaticHeight"), true);
        oFrame.put(QStringLiteral("Width"), 20500 - hundertstel_mm(brkopfmittext_vonlinks));
        oFrame.put(QStringLiteral("BackTransparent"), true);
        oFrame.put(QStringLiteral("BorderDistance"), 0);
        oFrame.put(QStringLiteral("Opaque"), false);
        oFrame.put(QStringLiteral("Surround"), 1);
        oBorder = oFrame.get(QStringLiteral("LeftBorder"));
        oBorder.put(QStringLiteral("OuterLineWidth"), 0);
        for (const char *seite : {"LeftBorder", "RightBorder", "TopBorder", "BottomBorder"})
            oFrame.put(QString::fromLatin1(seite), oBorder);
        setze(oFrame, QStringLiteral("HoriOrient"), 0);
        setze(oFrame, QStringLiteral("VertOrient"), 0);
        oFrame.put(QStringLiteral("HoriOrientRelation"), 7);
        oFrame.put(QStringLiteral("VertOrientRelation"), 7);
        oFrame.put(QStringLiteral("HoriOrientPosition"), hundertstel_mm(brkopfmittext_vonlinks));
        oFrame.put(QStringLiteral("VertOrientPosition"), hundertstel_mm(brkopfmittext_vonoben));
        oText.invoke(QStringLiteral("insertTextContent"), {oCursor, oFrame, false});
        absatz_belegt_ = true;

        const Variant rahmentext = oFrame.get(QStringLiteral("Text"));
        oFrameCursor = rahmentext.invoke(QStringLiteral("createTextCursor"));
        setze(oFrameCursor, QStringLiteral("CharFontName"), mit_briefkopf_schrift);
        setze(oFrameCursor, QStringLiteral("CharHeight"), mit_briefkopf_groesse);
        if (briefkopf_text_fettdruck)
            setze(oFrameCursor, QStringLiteral("CharWeight"), 150);
        for (int i = 1; i <= 8; ++i) {
            const QString &zeile = R_defs::sammel.Briefkopftext[i];
            if (zeile.isEmpty())
                continue;
            rahmentext.invoke(QStringLiteral("insertString"), {oFrameCursor, zeile, false});
            if (i < 8)
                rahmentext.invoke(QStringLiteral("insertControlCharacter"), {oFrameCursor, 1, false});
        }
    }

    bool diagramm(const QString &daten, bool im_text) {
        const auto dz = R_puffer::lies_diagrammzeile(daten);
        if (!dz) {
            // A row the producer wrote wrongly fails like a chart that could not be drawn.
            melde(diagramm_meldung(daten, l_.prg_text));
            l_.result = false;
            return false;
        }
        if (dz->teil != 1)
            return true;
        const bool seite = !im_text;
        bool ok = diagramm_in_zwischenablage(l_, dz->nummer, !seite);
        if (ok) {
            try {
                einfuegen(seite);
            } catch (const std::exception &e) {
                qWarning("Writer: Diagramm %d: %s", dz->nummer, e.what());
                ok = false;
            }
        }
        if (!ok) {
            melde(diagramm_meldung(QString::number(dz->nummer), l_.prg_text));
            l_.result = false;
        }
        return ok;
    }

    void einfuegen(bool seite) {
        ansicht_an_cursor();
        pasteFromClipboard();
        absatz_belegt_ = true;
        if (seite) {
            oGraphic = oDocument.get(QStringLiteral("CurrentSelection"));
            owurscht = oGraphic.invoke(QStringLiteral("getSize"));
            // The usable area of the landscape chart page, filled at 4:3.
            const float breit = float(29700 - ohne_briefkopf_oben * 1000 - 1000);
            const float hoch = float(21000 - ohne_briefkopf_links * 1000 - 1000);
            float breite = 0, hoehe = 0;
            if (breit * 0.75f > hoch) {
                hoehe = hoch;
                breite = hoch / 0.75f;
            } else {
                breite = breit;
                hoehe = breit * 0.75f;
            }
            owurscht.put(QStringLiteral("Width"), int(std::nearbyint(breite)));
            owurscht.put(QStringLiteral("Height"), int(std::nearbyint(hoehe)));
            oGraphic.invoke(QStringLiteral("setSize"), {owurscht});
        }
        escape();
    }

    Lauf &l_;
    // The paragraph at the cursor holds a picture or frame and no paragraph end yet.
    bool absatz_belegt_ = false;
    Zeichenformat format_ = Zeichenformat::an(oCursor);
    // Characters typed before the cursor whose format is not set yet.
    int ungeformt_ = 0;
    // Where the stand-in stands: left or right of the collapsed cursor, or selected by it.
    enum class Platzhalter { keiner, links, rechts, markiert };
    Platzhalter platzhalter_ = Platzhalter::keiner;
};

bool abschliessen(Lauf &l) {
    QCoreApplication::processEvents();
    bool gespeichert = true;
    try {
        if (!l.dateiname.isEmpty()) {
            R_berech::zeige_phase(QStringLiteral("Berechnungsergebnis speichern"));
            // Storing to a web address would upload the calculation.
            const QString url = lokale_datei_url(l.dateiname);
            if (url.isEmpty())
                throw EOOoError(QStringLiteral("keine lokale Datei: ") + l.dateiname);
            oDocument.invoke(QStringLiteral("storeToURL"), {url, dummyArray()});
        } else {
            disconnect_oo();
        }
    } catch (const std::exception &e) {
        qWarning("Writer: Speichern: %s", e.what());
        gespeichert = false;
    }
    QCoreApplication::processEvents();
    if (!gespeichert) {
        melde(QStringLiteral("Das OpenOffice Writer-Dokument konnte nicht gespeichert werden!"));
        return false;
    }
    try {
        if (R_defs::seiten_parameter.ergebnisse_vergleichen == 1) {
            Tools::Delay(350);
            // Unsaved, the document is the only copy of the output: it stays open.
            if (!l.dateiname.isEmpty())
                oDocument.invoke(QStringLiteral("close"), {true});
            disconnect_oo();
        }
    } catch (const std::exception &e) {
        qWarning("Writer: Schließen: %s", e.what());
        melde(QStringLiteral("Die Verbindung zu OpenOffice Writer konnte nicht beendet werden!\r\r"
                             "Eventuell wurde Starwriter zwischenzeitlich beendet."));
        return false;
    }
    return true;
}

}  // namespace

bool writer_ausgabe(Lauf &l) {
    einrichten();
    Writerlauf lauf(l);
    if (!zeilen_schreiben(l, lauf))
        return false;
    if (!abschliessen(l))
        l.result = false;
    return l.result;
}

}  // namespace R_print
