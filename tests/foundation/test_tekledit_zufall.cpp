// Generated key sequences on the shown masked field, text field and year
// spinner, held after every action against a model of their rules written
// here from the rules' own words: the text, the caret and selection where the
// rules fix them, the clipboard, the colours, every call of the wrong-key
// handler with its arguments, the messages, where the focus is.
//
// A few seeds by default; QUARVEL_TEKLEDIT_SEEDS ("first-last") tries others,
// QUARVEL_TEKLEDIT_AKTIONEN sets the actions per field (default 60). Each seed
// is reproducible: the seed alone decides masks, settings and keys.

#include "common/seeds.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"
#include "meldungen.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeySequence>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// ---------------------------------------------------------------------------
// The model.

const QChar blank(u' ');
const QString unzulaessig = QStringLiteral("Das eingegebene Jahr ist unzulässig!");
const QString jahr_fehlt = QStringLiteral("Bitte geben Sie ein Jahr an!");
const QString vor_hoch = QStringLiteral(
    "Bitte geben Sie eine zulässige Jahreszahl an, bevor Sie die Jahreszahl hochzählen!");
const QString vor_runter = QStringLiteral(
    "Bitte geben Sie eine zulässige Jahreszahl an, bevor Sie die Jahreszahl abwärts zählen!");
const QString etwas_eingeben = QStringLiteral("Bitte geben Sie in diesem Feld etwas ein!");

bool fest(QChar c) { return c == u'.' || c == u','; }
bool hat_feste(const QString &maske) { return maske.contains(u'.') || maske.contains(u','); }
bool eingabeposition(QChar m) { return QStringLiteral(" !89ADGSTU").contains(m); }
QChar maskenzeichen(const QString &maske, int p) { return p >= 1 && p <= maske.size() ? maske[p - 1] : blank; }
QChar loeschzeichen(QChar m) { return fest(m) ? m : blank; }
bool buchstabe(QChar k) { return (k >= u'a' && k <= u'z') || (k >= u'A' && k <= u'Z'); }
bool ziffer(QChar k) { return k >= u'0' && k <= u'9'; }
bool umlaut(QChar k) { return QStringLiteral("ÄÖÜßäöü").contains(k); }

bool zulaessig(QChar k, QChar m, const QString &verboten) {
    if (verboten.contains(k))
        return false;
    switch (m.unicode()) {
    case u' ':
    case u'G': return k.unicode() >= 32 && k.unicode() != 164;
    case u'!': return buchstabe(k);
    case u'8': return ziffer(k) || k == u'-';
    case u'9': return ziffer(k);
    case u'A': return buchstabe(k) || umlaut(k);
    case u'D': return ziffer(k) || buchstabe(k) || k == u'-' || k == u'_' || umlaut(k);
    case u'S': return k == blank || k == u'-' || k == u'.' || k == u'/' || ziffer(k) || buchstabe(k);
    case u'T': return ziffer(k) || buchstabe(k);
    case u'U': return k == u'-' || k == u'.' || k == u'/' || ziffer(k) || buchstabe(k);
    default: return false;
    }
}

QChar upp(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u & ~0x20));
    if ((u >= 224 && u <= 230) || (u >= 232 && u <= 239) || (u >= 242 && u <= 246) || (u >= 249 && u <= 253))
        return QChar(char16_t(u - 32));
    if (u == 255)
        return QChar(char16_t(376));
    return c;
}

int naechstes_festzeichen(const QString &s, int aktuell) {
    for (int i = aktuell + 1; i <= s.size(); ++i)
        if (fest(s[i - 1]))
            return i;
    return 0;
}

int vorangegangenes_festzeichen(const QString &s, int aktuell) {
    for (int i = std::min(aktuell - 1, int(s.size())); i >= 1; --i)
        if (fest(s[i - 1]))
            return i;
    return 0;
}

QString rtrim(QString s) {
    while (!s.isEmpty() && s.back() == blank)
        s.chop(1);
    return s;
}

bool leer(const QString &s) { return rtrim(s).isEmpty(); }

// The fixed characters stand at their mask positions up to the last one.
bool haelt_festzeichen(const QString &text, const QString &maske) {
    for (int i = 0; i < maske.size(); ++i)
        if (fest(maske[i]) && (i >= text.size() || text[i] != maske[i]))
            return false;
    return true;
}

// A date text: the fields are whole numbers between blanks and control
// characters; a two-digit year lies in 2000..2034 or 1935..1999.
bool zahl_im_feld(const QString &feld, int &wert) {
    int a = 0;
    int e = int(feld.size());
    while (a < e && feld[a].unicode() <= 32)
        ++a;
    while (e > a && feld[e - 1].unicode() <= 32)
        --e;
    const QString z = feld.mid(a, e - a);
    if (z.isEmpty())
        return false;
    for (int i = 0; i < z.size(); ++i)
        if (!ziffer(z[i]) && !(i == 0 && z.size() > 1 && (z[i] == u'-' || z[i] == u'+')))
            return false;
    wert = z.toInt();
    return true;
}

int vierstellig(int jahr) { return jahr < 35 ? 2000 + jahr : jahr < 100 ? 1900 + jahr : jahr; }

int tage_pro_monat(int m, int j) {
    static const int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool schalt = j % 4 == 0 && (j % 100 != 0 || j % 400 == 0);
    return m == 2 && schalt ? 29 : tage[m - 1];
}

bool datum_zulaessig(QString s) {
    if (s.size() > 10)
        return false;
    s = s.leftJustified(10, blank);
    int tag = 0, mon = 0, jahr = 0;
    if (!zahl_im_feld(s.mid(0, 2), tag) || !zahl_im_feld(s.mid(3, 2), mon) || !zahl_im_feld(s.mid(6, 4), jahr))
        return false;
    if (tag < 1 || tag > 31 || mon < 1 || mon > 12 || !((jahr >= 0 && jahr <= 99) || (jahr >= 1900 && jahr <= 2155)))
        return false;
    return tag <= tage_pro_monat(mon, vierstellig(jahr));
}

// The year of "01.01." + a valid year text, as the completed date prints it.
QString komplettiertes_jahr(const QString &text) {
    int jahr = 0;
    zahl_im_feld(text, jahr);
    return QString::number(vierstellig(jahr));
}

using WrongKey = std::function<void(QChar &key, QString &inhalt)>;

// One masked field as its rules describe it. Positions are 1-based, the
// caret 0-based; a selection is its start and length.
struct Feld {
    QString maske;
    QString verboten;
    bool ueberschreiben = false;
    bool loesch_wenn_vorne = false;
    int spezial = 0;
    bool nur_lesen = false;
    bool nie_weiter = false;
    WrongKey wrong;  // empty: no handler

    QString text;
    int sel_start = 0;
    int sel_laenge = 0;
    bool ablage_hat_text = false;
    QString ablage;

    void setmaske(const QString &m) {
        maske = m;
        text = rtrim(m);
        for (QChar &c : text)
            if (eingabeposition(c))
                c = blank;
    }

    // An edit control puts no caret past its text: Einfuegen may answer a
    // position beyond it when the text was shorter than the mask position.
    void caret(int p) {
        sel_start = std::min(p, int(text.size()));
        sel_laenge = 0;
    }

    int Einfuegen(int position, const QString &einzufuegen) {
        QString w = text;
        int mp = position + 1;
        for (QChar k : einzufuegen) {
            const QChar m = maskenzeichen(maske, mp);
            if (fest(m)) {
                if (fest(k))
                    ++mp;
                continue;
            }
            const int n = naechstes_festzeichen(maske, mp);
            if (fest(k) && n > 0) {
                // "The positions it leaves" are taken as the whole segment
                // before the moved part, so that what follows the caret goes
                // too: the words leave open whether it stays.
                const int v = vorangegangenes_festzeichen(maske, mp);
                const QString teil = w.mid(v, mp - 1 - v);
                const int anfang = n - int(teil.size());
                for (int p = v + 1; p < anfang; ++p)
                    w[p - 1] = loeschzeichen(maskenzeichen(maske, p));
                w.replace(anfang - 1, teil.size(), teil);
                mp = n + 1;
                continue;
            }
            if (mp <= maske.size() && zulaessig(k, m, verboten)) {
                if (m == u'!' || m == u'G')
                    k = upp(k);
                if (w.size() < mp) {
                    w.append(k);
                } else if (ueberschreiben) {
                    w[mp - 1] = k;
                } else {
                    w.insert(mp - 1, k);
                    if (n > 0)
                        w.remove(n - 1, 1);
                    else if (w.size() > maske.size())
                        w.truncate(maske.size());
                }
                ++mp;
                continue;
            }
            if (einzufuegen.size() == 1 && wrong) {
                const QString vorher = w;
                QChar key = k;
                wrong(key, w);
                if (w != vorher)
                    mp = 1;
            }
        }
        text = w;
        return mp - 1;
    }

    void DeleteKeys(int start, int anzahl) {
        // "At each marked position": the marks go with their characters while
        // the walk moves the segment left; marks that stayed with the
        // positions would delete the same place again and again.
        struct Zeichen {
            QChar c;
            bool markiert;
        };
        QList<Zeichen> t;
        for (int i = 1; i <= text.size(); ++i)
            t.append({text[i - 1], i > start && i <= start + anzahl && !fest(maskenzeichen(maske, i))});
        int i = 1;
        while (i <= t.size()) {
            if (!t[i - 1].markiert) {
                ++i;
                continue;
            }
            const Zeichen leer{loeschzeichen(maskenzeichen(maske, i)), false};
            if (const int n = naechstes_festzeichen(maske, i); n > 0)
                t.insert(n - 1, leer);
            else if (hat_feste(maske))
                t.append(leer);
            t.remove(i - 1);
        }
        text.clear();
        for (const Zeichen &z : t)
            text += z.c;
    }

    QString auswahl() const { return text.mid(sel_start, sel_laenge); }

    void kopieren() {
        ablage = auswahl();
        ablage_hat_text = true;
    }

    // After any Delete or Backspace. "Selection restored" is taken as the
    // caret put back where the key left it, with nothing selected: the words
    // leave open whether a deleted selection is selected again.
    void nach_dem_loeschen() {
        if (text.size() < maske.size() && hat_feste(maske))
            text = text.leftJustified(maske.size(), blank);
    }

    enum class Folge { bleibt, plattform, verlassen };

    // A key as the control gets it: its key-down part, then the character
    // it types, if any.
    Folge taste(int key, Qt::KeyboardModifiers mods, QChar zeichen) {
        const bool ctrl = mods & Qt::ControlModifier;
        const bool shift = mods & Qt::ShiftModifier;
        if (key == Qt::Key_Tab)
            return Folge::verlassen;  // the window's focus handling
        if (nur_lesen && !im_lesefeld(key, ctrl))
            return Folge::bleibt;
        const int notiert = sel_start;
        const bool markiert = sel_laenge > 0;
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            return ctrl ? Folge::bleibt : Folge::plattform;
        case Qt::Key_Home:
        case Qt::Key_End:
            return Folge::plattform;
        case Qt::Key_Up:
        case Qt::Key_Down:
            return Folge::bleibt;
        case Qt::Key_Delete:
            if (ctrl) {
                DeleteKeys(0, int(text.size()));
                text = rtrim(text);
                caret(0);
            } else if (shift) {
                if (markiert) {
                    kopieren();
                    DeleteKeys(sel_start, sel_laenge);
                }
                caret(notiert);
            } else {
                if (markiert)
                    DeleteKeys(sel_start, sel_laenge);
                else if (notiert < text.size())
                    DeleteKeys(notiert, 1);
                caret(notiert);
            }
            nach_dem_loeschen();
            return Folge::bleibt;
        case Qt::Key_Backspace:
            // Backspace with Ctrl or Shift is none of the deleting keys, and
            // the character it types is used up: "after any Delete or
            // Backspace" is taken to follow only the plain Backspace.
            if (ctrl || shift)
                return Folge::bleibt;
            if (markiert) {
                DeleteKeys(sel_start, sel_laenge);
                if (notiert > 0)
                    DeleteKeys(notiert - 1, 1);
            } else if (notiert > 0) {
                DeleteKeys(notiert - 1, 1);
            }
            caret(notiert > 0 ? notiert - 1 : notiert);
            nach_dem_loeschen();
            return Folge::bleibt;
        case Qt::Key_V:
        case Qt::Key_Insert:
            if ((key == Qt::Key_V && ctrl) || (key == Qt::Key_Insert && shift && !ctrl)) {
                if (ablage_hat_text && !ablage.isEmpty()) {
                    DeleteKeys(sel_start, sel_laenge);
                    caret(Einfuegen(notiert, ablage));
                }
                return Folge::bleibt;
            }
            break;
        case Qt::Key_X:
            if (ctrl) {
                if (markiert) {
                    kopieren();
                    DeleteKeys(sel_start, sel_laenge);
                    caret(notiert);
                }
                return Folge::bleibt;
            }
            break;
        case Qt::Key_C:
            if (ctrl) {
                if (markiert)
                    kopieren();
                return Folge::bleibt;
            }
            break;
        default:
            break;
        }
        return zeichen.isNull() ? Folge::bleibt : KeyPress(zeichen);
    }

    static bool im_lesefeld(int key, bool ctrl) {
        switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        case Qt::Key_C:
            return ctrl;
        default:
            return key >= Qt::Key_F1 && key <= Qt::Key_F12;
        }
    }

    Folge KeyPress(QChar key) {
        if (key == QChar(8) || (nur_lesen && key != QChar(13)))
            return Folge::bleibt;
        if (key == QChar(13)) {
            if (!nie_weiter && Typendef::return_to_tab)
                return Folge::verlassen;
            // Read word for word, Enter that does not move on would go on to
            // be inserted, deleting a selection (also in a read-only field)
            // and reaching the wrong-key handler. The field leaves it to the
            // window instead and changes nothing.
            return Folge::bleibt;
        }
        if (key.unicode() < 32)
            return Folge::bleibt;
        // With a selection "the caret" is taken as its start, where the
        // selected characters were, at whichever end the user put the caret:
        // the words do not say which end.
        const int c = sel_start;
        const QChar fm = maskenzeichen(maske, c + 1);
        if (sel_laenge > 0) {
            if (fm == u'!' || fm == u'G')
                key = upp(key);
            DeleteKeys(sel_start, sel_laenge);
            const bool modus = ueberschreiben;
            ueberschreiben = false;
            const int neu = Einfuegen(c, QString(key));
            ueberschreiben = modus;
            caret(neu);
            return Folge::bleibt;
        }
        int punkt = c;
        // "The key is neither fm nor the other separator" names a separator
        // as fm; at another character that accepts nothing ("-", "X") no
        // separator moves the insertion point on either.
        if (!eingabeposition(fm) && key != fm && !fest(key))
            ++punkt;
        if (loesch_wenn_vorne && c == 0 && zulaessig(key, maskenzeichen(maske, 1), verboten)) {
            text.clear();
            for (QChar m : maske)
                text += loeschzeichen(m);
        } else if (spezial > 0 && zulaessig(key, maskenzeichen(maske, spezial), verboten) &&
                   (c + 1 == spezial || (fm == u'.' && c + 2 == spezial && !fest(key)))) {
            text = text.left(c);
            for (int p = c + 1; p <= maske.size(); ++p)
                text += loeschzeichen(maskenzeichen(maske, p));
        }
        caret(Einfuegen(punkt, QString(key)));
        return Folge::bleibt;
    }
};

// The year spinner: its inner field, its counting and its check on leaving.
struct Jahr {
    Feld feld;
    int min_jahr = 1924;
    int max_jahr = 2154;
    bool leer_erlaubt = false;
    WrongKey handler;  // the spinner's own; empty: none
    QStringList *meldungen = nullptr;

    Jahr() {
        feld.setmaske(QStringLiteral("9999"));
        feld.ueberschreiben = true;
        feld.spezial = 1;
        feld.wrong = [this](QChar &key, QString &inhalt) { wrong(key, inhalt); };
    }

    // False when the year could not be counted (a message).
    bool zaehlen(int schritt) {
        const QString t = (QStringLiteral("01.01.") + feld.text).leftJustified(10, blank);
        if (!datum_zulaessig(t)) {
            *meldungen << (schritt > 0 ? vor_hoch : vor_runter);
            return false;
        }
        const int jahr = std::clamp(komplettiertes_jahr(t.mid(6, 4)).toInt() + schritt, min_jahr, max_jahr);
        feld.text = QString::number(jahr);
        return true;
    }

    void wrong(QChar &key, QString &inhalt) {
        if (key == u'+' || key == u'-') {
            feld.text = inhalt;
            zaehlen(key == u'+' ? 1 : -1);
            inhalt = feld.text;
        }
        if (handler) {
            QString t = feld.text;
            handler(key, t);
            feld.text = t;
            // "Which becomes the inner text afterwards" is taken to hold
            // after the insertion too, so the handler's text is the one the
            // field keeps: the words leave open whether the inserting step
            // then puts its own text back.
            inhalt = t;
        }
    }

    // Leaving the field; true when the check let it go.
    bool verlassen() {
        if (leer_erlaubt && leer(feld.text))
            return true;
        const QString t = (QStringLiteral("01.01.") + feld.text).leftJustified(10, blank);
        if (datum_zulaessig(t)) {
            feld.text = komplettiertes_jahr(t.mid(6, 4));
            return true;
        }
        *meldungen << (leer(feld.text) ? jahr_fehlt : unzulaessig);
        return false;
    }
};

// ---------------------------------------------------------------------------
// What the wrong-key handlers do: both the control's and the model's take
// their n-th decision from the same list, so they agree as long as they are
// called alike; the calls themselves are compared.

struct Entscheidung {
    QString neuer_text;  // null: the text stays
    QChar neuer_key;     // null: the key stays
};

struct Handler {
    std::vector<Entscheidung> liste;
    size_t naechste = 0;
    QStringList aufrufe;

    void operator()(QChar &key, QString &inhalt) {
        aufrufe << QStringLiteral("(\"%1\", \"%2\")").arg(QString(key), inhalt);
        const Entscheidung &e = liste[naechste++ % liste.size()];
        if (!e.neuer_key.isNull())
            key = e.neuer_key;
        if (!e.neuer_text.isNull())
            inhalt = e.neuer_text;
    }
};

// ---------------------------------------------------------------------------
// Random cases.

struct Zufall {
    std::mt19937 rng;
    explicit Zufall(unsigned seed) : rng(seed) {}
    int bis(int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); }
    bool prozent(int p) { return bis(100) < p; }
    QChar aus(const QString &s) { return s[bis(int(s.size()))]; }
};

// Characters of every class: digits, letters, umlauts, accented letters,
// the separators, the currency sign no position takes, other signs.
const QString zeichen_vorrat = QStringLiteral("0123456789abczABCZäöüÄÖÜßéàÿç.,.,- _/¤+!§~€");

QString zufallsmaske(Zufall &z) {
    QString m;
    const int n = 1 + z.bis(12);
    const bool ohne_feste = z.prozent(25);
    for (int i = 0; i < n; ++i) {
        const int r = z.bis(100);
        if (r < 70 || (ohne_feste && r < 90))
            m += z.aus(QStringLiteral(" !89ADGSTU"));
        else if (r < 90)
            m += z.aus(QStringLiteral(".,"));
        else
            m += z.aus(QStringLiteral("X-/"));
    }
    if (z.prozent(25))
        m[0] = u'8';
    if (z.prozent(20))
        m += QString(1 + z.bis(3), blank);
    return m;
}

// A text that holds the fixed characters of the mask, as a handler may set.
QString passender_text(Zufall &z, const QString &maske) {
    QString t;
    for (QChar m : maske) {
        if (fest(m)) {
            t += m;
            continue;
        }
        QChar k = z.aus(zeichen_vorrat);
        t += z.prozent(40) || !zulaessig(k, m, QString()) ? blank : k;
    }
    int letztes = 0;
    for (int i = 0; i < maske.size(); ++i)
        if (fest(maske[i]))
            letztes = i + 1;
    return t.left(letztes + z.bis(int(maske.size()) - letztes + 1));
}

QString zufallstext(Zufall &z, int max) {
    QString t;
    const int n = 1 + z.bis(max);
    for (int i = 0; i < n; ++i)
        t += z.aus(zeichen_vorrat);
    if (z.prozent(10))
        t.insert(z.bis(int(t.size()) + 1), QStringLiteral("\r\n"));
    return t;
}

// ---------------------------------------------------------------------------
// Driving the shown control.

// A key as the keyboard sends it: its code, the modifiers, the character it
// types (null: none the rules see).
struct Taste {
    int key = 0;
    Qt::KeyboardModifiers mods;
    QChar zeichen;

    QString name() const {
        QString n;
        if (mods & Qt::ControlModifier)
            n += QStringLiteral("Ctrl+");
        if (mods & Qt::ShiftModifier)
            n += QStringLiteral("Shift+");
        if (!zeichen.isNull() && zeichen.unicode() >= 32)
            return n + QStringLiteral("\"%1\"").arg(zeichen);
        return n + QKeySequence(key).toString();
    }
};

Taste zeichen_taste(QChar c) {
    const char16_t gross = c.toUpper().unicode();
    const int code = gross <= 0xff ? gross : c.unicode() <= 0xff ? c.unicode() : int(Qt::Key_unknown);
    const bool shift = c.isUpper() || QStringLiteral("_!§+").contains(c);
    return {code, shift ? Qt::ShiftModifier : Qt::NoModifier, c};
}

// Backspace types a Backspace with or without Ctrl and Shift (which
// character Ctrl makes of it is the keyboard's business); Enter types CR.
Taste sondertaste(int key, Qt::KeyboardModifiers mods = {}) {
    QChar zeichen;
    if (key == Qt::Key_Backspace)
        zeichen = QChar(8);
    else if (key == Qt::Key_Return)
        zeichen = QChar(13);
    return {key, mods, zeichen};
}

void druecken(QWidget *w, const Taste &t) {
    QString text = t.zeichen.isNull() ? QString() : QString(t.zeichen);
    if (t.key == Qt::Key_Delete)
        text = QString(QChar(127));
    else if (t.key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(t.key), text, t.mods);
}

struct Zustand {
    QString text;
    int sel_start = 0;
    int sel_laenge = 0;
};

Zustand zustand(const QLineEdit *e) {
    if (e->hasSelectedText())
        return {e->text(), e->selectionStart(), int(e->selectedText().size())};
    return {e->text(), e->cursorPosition(), 0};
}

// After a message the window becomes active again; what that brings has
// happened once this returns.
bool wieder_aktiv(QWidget *window) {
    if (QApplication::activeWindow() != window &&
        !QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 60000))
        return false;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

struct Vergleich {
    QStringList unterschiede;
    template <typename T>
    void gleich(const char *was, const T &ist, const T &soll) {
        if (!(ist == soll))
            unterschiede << QStringLiteral("%1: Feld %2, Modell %3").arg(QString::fromUtf8(was), text(ist), text(soll));
    }
    static QString text(const QString &s) { return zeige(s); }
    static QString text(int i) { return QString::number(i); }
    static QString text(bool b) { return b ? QStringLiteral("ja") : QStringLiteral("nein"); }
    static QString text(const QStringList &l) { return QLatin1Char('[') + l.join(QStringLiteral(", ")) + QLatin1Char(']'); }
    static QString text(const QColor &c) { return c.name(); }
    static QString zeige(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
};

QString zeige(const QString &s) { return Vergleich::zeige(s); }

int aktionen_je_feld() {
    const int n = qEnvironmentVariableIntValue("QUARVEL_TEKLEDIT_AKTIONEN");
    return n > 0 ? n : 60;
}

// One control in a shown dialog with a plain field after it, its model, the
// messages, the wrong-key handlers of both and the log of actions.
class Lauf {
public:
    Lauf(unsigned seed, int runde) : z(seed * 7919u + unsigned(runde)) {
        naechstes = new QLineEdit(&window);
        naechstes->setObjectName(QStringLiteral("naechstes"));
        naechstes->setGeometry(10, 60, 100, 22);
        window.resize(400, 100);
        handler_ist.liste.resize(50);
    }
    virtual ~Lauf() = default;

    virtual QLineEdit *eingabe() const = 0;  // where the keys go
    virtual Feld &modell() = 0;
    virtual QString einstellungen() const = 0;

    bool start() {
        handler_soll.liste = handler_ist.liste;
        naechstes->setFocus(Qt::OtherFocusReason);
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window, 60000) && QApplication::focusWidget() == naechstes && betreten();
    }

    // One random action on the control and the model; the differences after it.
    QStringList schritt() {
        const Zustand vorher = zustand(eingabe());
        Feld::Folge folge = Feld::Folge::bleibt;
        QStringList fehler = aktion(folge);
        if (!wieder_aktiv(&window))
            fehler << QStringLiteral("das Fenster wird nicht wieder aktiv");
        if (!fehler.isEmpty())
            return fehler;
        Feld &m = modell();
        if (folge == Feld::Folge::plattform) {
            // Where the caret goes here is the edit control's business.
            const Zustand nachher = zustand(eingabe());
            m.sel_start = nachher.sel_start;
            m.sel_laenge = nachher.sel_laenge;
        } else if (folge == Feld::Folge::verlassen) {
            modell_fehler = false;
            if (!verlassen_modell()) {
                // Back in the field with the selection it had.
                modell_fehler = true;
                m.sel_start = vorher.sel_start;
                m.sel_laenge = vorher.sel_laenge;
            } else if (QApplication::focusWidget() != naechstes) {
                return {QStringLiteral("der Fokus ist nicht im nächsten Feld")};
            } else if (!betreten()) {
                return {QStringLiteral("der Fokus kommt nicht ins Feld zurück")};
            }
        }
        const QStringList unterschiede = vergleichen();
        if (!protokoll.isEmpty())
            protokoll.last() += QStringLiteral(" → %1 %2%3")
                                    .arg(zeige(m.text))
                                    .arg(m.sel_start)
                                    .arg(m.sel_laenge > 0 ? QStringLiteral("+%1").arg(m.sel_laenge) : QString());
        return unterschiede;
    }

    QStringList vergleichen() {
        const Feld &m = modell();
        const QLineEdit *e = eingabe();
        const Zustand ist = zustand(e);
        Vergleich v;
        v.gleich("Text", ist.text, m.text);
        v.gleich("Caret bzw. Auswahlbeginn", ist.sel_start, m.sel_start);
        v.gleich("Auswahllänge", ist.sel_laenge, m.sel_laenge);
        v.gleich("Zwischenablage", QGuiApplication::clipboard()->text(), m.ablage_hat_text ? m.ablage : QString());
        const bool rot = m.maske.size() > 1 && m.maske[0] == u'8' && m.text.contains(u'-');
        v.gleich("Schriftfarbe", e->palette().color(QPalette::Text), rot ? QColor(255, 0, 0) : QColor(0, 0, 0));
        v.gleich("Hintergrund", e->palette().color(QPalette::Base),
                 m.nur_lesen ? lesefarbe() : QApplication::palette().color(QPalette::Base));
        v.gleich("OnWrongKey", handler_ist.aufrufe, handler_soll.aufrufe);
        v.gleich("Meldungen", meldungen.texte, modell_meldungen);
        v.gleich("Fokus im Feld", QApplication::focusWidget() == e, true);
        v.gleich("fehler_aufgetreten", fehler(), modell_fehler);
        v.gleich("OnExit", exits, modell_exits);
        v.gleich("Festzeichen an ihrem Platz", haelt_festzeichen(ist.text, m.maske), true);
        return v.unterschiede;
    }

    QStringList protokoll;

protected:
    // Performs one random action on both; Folge tells what the model leaves
    // to the control or the window.
    virtual QStringList aktion(Feld::Folge &folge) = 0;
    // The model's check on leaving; false when the field keeps the focus.
    virtual bool verlassen_modell() = 0;
    virtual bool fehler() const = 0;
    virtual QColor lesefarbe() const = 0;

    // Into the field again by Tab, as a user would: the caret goes to the
    // start with nothing selected.
    bool betreten() {
        QTest::keyClick(naechstes, Qt::Key_Tab);
        modell().caret(0);
        return QApplication::focusWidget() == eingabe();
    }

    void taste(const Taste &t, Feld::Folge &folge) {
        protokoll << t.name();
        druecken(eingabe(), t);
        folge = modell().taste(t.key, t.mods, t.zeichen);
    }

    void ablage_setzen(const QString &t) {
        protokoll << QStringLiteral("Zwischenablage %1").arg(zeige(t));
        QGuiApplication::clipboard()->setText(t);
        modell().ablage = t;
        modell().ablage_hat_text = true;
    }

    void ablage_leeren() {
        protokoll << QStringLiteral("Zwischenablage geleert");
        QGuiApplication::clipboard()->clear();
        modell().ablage.clear();
        modell().ablage_hat_text = false;
    }

    // A selection made with the mouse.
    void auswaehlen() {
        const int n = int(modell().text.size());
        const int a = z.bis(n + 1);
        const int b = z.bis(n - a + 1);
        protokoll << QStringLiteral("Auswahl %1, %2").arg(a).arg(b);
        if (b > 0)
            eingabe()->setSelection(a, b);
        else
            eingabe()->setCursorPosition(a);
        modell().sel_start = a;
        modell().sel_laenge = b;
    }

    void loesch_taste(Feld::Folge &folge) {
        static const int tasten[] = {Qt::Key_Backspace, Qt::Key_Delete};
        static const Qt::KeyboardModifiers mods[] = {{}, Qt::ShiftModifier, Qt::ControlModifier,
                                                     Qt::ControlModifier | Qt::ShiftModifier};
        taste(sondertaste(tasten[z.bis(2)], mods[z.prozent(60) ? 0 : z.bis(4)]), folge);
    }

    void pfeil_taste(Feld::Folge &folge) {
        static const int tasten[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down};
        const int key = tasten[z.bis(z.prozent(85) ? 4 : 6)];
        const Qt::KeyboardModifiers mods = z.prozent(50)   ? Qt::ShiftModifier
                                           : z.prozent(10) ? Qt::ControlModifier
                                                           : Qt::NoModifier;
        taste(sondertaste(key, mods), folge);
    }

    void ablage_taste(Feld::Folge &folge) {
        static const Taste tasten[] = {{Qt::Key_V, Qt::ControlModifier, {}},
                                       {Qt::Key_Insert, Qt::ShiftModifier, {}},
                                       {Qt::Key_X, Qt::ControlModifier, {}},
                                       {Qt::Key_C, Qt::ControlModifier, {}}};
        taste(tasten[z.bis(4)], folge);
    }

    void verlassen_taste(Feld::Folge &folge) {
        taste(sondertaste(z.prozent(50) ? Qt::Key_Return : Qt::Key_Tab), folge);
    }

    Zufall z;
    QDialog window;
    QLineEdit *naechstes = nullptr;
    Meldungen meldungen;
    QStringList modell_meldungen;
    Handler handler_ist;
    Handler handler_soll;
    bool modell_fehler = false;
    int exits = 0;
    int modell_exits = 0;
};

// The masked field, or the text field on it.
class FeldLauf : public Lauf {
public:
    FeldLauf(unsigned seed, int runde) : Lauf(seed, runde) {
        static const QStringList echte = {QStringLiteral("99.99.9999"), QStringLiteral("9999,99"),
                                          QStringLiteral("9999")};
        textfeld = runde % 6 == 3;
        const QString maske = runde < 3 ? echte[runde] : textfeld ? QString(20, blank) : zufallsmaske(z);
        if (textfeld) {
            auto *t = new TTextfeld(&window);
            t->Leer_Erlaubt = leer_erlaubt = z.prozent(40);
            t->OnExit = [this](QObject *sender) {
                EXPECT_EQ(sender, feld);
                ++exits;
            };
            feld = t;
        } else {
            feld = new TTeklEdit(&window);
            feld->Flaengsterstring = maske;
            feld->setmaske(maske);
        }
        feld->setObjectName(QStringLiteral("feld"));
        feld->move(10, 10);
        m.setmaske(maske);

        if (z.prozent(40))
            for (int i = 0, n = 1 + z.bis(3); i < n; ++i)
                m.verboten += z.aus(zeichen_vorrat);
        feld->setforbidden_keys(m.verboten);
        feld->Fueberschreiben = m.ueberschreiben = z.prozent(30);
        feld->Floesch_wenn_vorne = m.loesch_wenn_vorne = z.prozent(20);
        feld->Fspezial_loeschung = m.spezial = z.prozent(30) ? 1 + z.bis(int(maske.size()) + 1) : 0;
        m.nur_lesen = z.prozent(10);
        feld->set_readonlyfield(m.nur_lesen);
        feld->Never_Return_to_Tab = m.nie_weiter = z.prozent(30);
        Typendef::return_to_tab = z.prozent(70);
        mit_handler = z.prozent(70);
        for (Entscheidung &e : handler_ist.liste) {
            if (z.prozent(20))
                e.neuer_text = passender_text(z, maske);
            if (z.prozent(20))
                e.neuer_key = z.aus(zeichen_vorrat);
        }
        if (mit_handler) {
            feld->OnWrongKey = [this](QObject *sender, QChar &key, QString &inhalt) {
                EXPECT_EQ(sender, feld);
                handler_ist(key, inhalt);
            };
            m.wrong = [this](QChar &key, QString &inhalt) { handler_soll(key, inhalt); };
        }
        ablage_setzen(zufallstext(z, 6));
    }

    QLineEdit *eingabe() const override { return feld; }
    Feld &modell() override { return m; }

    QString einstellungen() const override {
        return QStringLiteral("%1 mit der Maske %2, Forbidden_keys %3, Fueberschreiben %4, Floesch_wenn_vorne %5, "
                              "Fspezial_loeschung %6, ReadOnlyField %7, Never_Return_to_Tab %8, return_to_tab %9, "
                              "OnWrongKey %10, Leer_Erlaubt %11")
            .arg(textfeld ? QStringLiteral("Textfeld") : QStringLiteral("Feld"), zeige(m.maske), zeige(m.verboten))
            .arg(m.ueberschreiben)
            .arg(m.loesch_wenn_vorne)
            .arg(m.spezial)
            .arg(m.nur_lesen)
            .arg(m.nie_weiter)
            .arg(Typendef::return_to_tab)
            .arg(mit_handler)
            .arg(leer_erlaubt);
    }

protected:
    QStringList aktion(Feld::Folge &folge) override {
        const int r = z.bis(100);
        const int n = int(m.text.size());
        if (r < 40) {
            taste(zeichen_taste(z.aus(zeichen_vorrat)), folge);
        } else if (r < 52) {
            loesch_taste(folge);
        } else if (r < 70) {
            pfeil_taste(folge);
        } else if (r < 80) {
            ablage_taste(folge);
        } else if (r < 84) {
            ablage_setzen(z.prozent(50) ? QString(z.aus(zeichen_vorrat)) : zufallstext(z, 8));
        } else if (r < 85) {
            ablage_leeren();
        } else if (r < 89) {
            auswaehlen();
        } else if (r < 92) {
            // The program's own calls; the caret they leave is the edit
            // control's, as after any text the program sets.
            const int p = z.bis(n + 1);
            const QString s = z.prozent(50) ? QString(z.aus(zeichen_vorrat)) : zufallstext(z, 5);
            protokoll << QStringLiteral("Einfuegen(%1, %2)").arg(p).arg(zeige(s));
            const int ist = feld->Einfuegen(p, s);
            const int soll = m.Einfuegen(p, s);
            folge = Feld::Folge::plattform;
            if (ist != soll)
                return {QStringLiteral("Einfuegen gibt %1, das Modell %2").arg(ist).arg(soll)};
        } else if (r < 95) {
            const int a = z.bis(n + 1);
            const int b = z.bis(n - a + 3);
            protokoll << QStringLiteral("DeleteKeys(%1, %2)").arg(a).arg(b);
            feld->DeleteKeys(a, b);
            m.DeleteKeys(a, b);
            folge = Feld::Folge::plattform;
        } else {
            verlassen_taste(folge);
        }
        return {};
    }

    bool verlassen_modell() override {
        if (!textfeld)
            return true;
        if (!m.nur_lesen && !(leer_erlaubt && leer(m.text)) && leer(m.text)) {
            modell_meldungen << etwas_eingeben;
            return false;
        }
        ++modell_exits;
        return true;
    }

    bool fehler() const override { return feld->fehler_aufgetreten; }
    QColor lesefarbe() const override { return feld->ReadOnlyColor; }

private:
    TTeklEdit *feld = nullptr;
    bool textfeld = false;
    bool leer_erlaubt = false;
    bool mit_handler = false;
    Feld m;
};

// The year spinner.
class JahrLauf : public Lauf {
public:
    JahrLauf(unsigned seed, int runde) : Lauf(seed, runde) {
        spin = new TJahrSpin(&window);
        spin->setObjectName(QStringLiteral("jahr"));
        spin->move(10, 10);
        j.meldungen = &modell_meldungen;
        if (z.prozent(50)) {
            j.min_jahr = 1900 + z.bis(256);
            j.max_jahr = j.min_jahr + z.bis(2156 - j.min_jahr);
        }
        spin->min_jahr = j.min_jahr;
        spin->max_jahr = j.max_jahr;
        spin->leer_erlaubt = j.leer_erlaubt = z.prozent(30);
        j.feld.nur_lesen = z.prozent(10);
        spin->set_readonlyfield(j.feld.nur_lesen);
        Typendef::return_to_tab = z.prozent(70);
        spin->OnExit = [this](QObject *sender) {
            EXPECT_EQ(sender, spin);
            ++exits;
        };
        static const QStringList texte = {"", "    ", "1950", "18", "2154", "1899", "0", "35", "2 1", "9999", "7"};
        for (Entscheidung &e : handler_ist.liste) {
            if (z.prozent(25))
                e.neuer_text = texte[z.bis(int(texte.size()))];
            if (z.prozent(20))
                e.neuer_key = z.aus(zeichen_vorrat);
        }
        mit_handler = z.prozent(80);
        if (mit_handler) {
            spin->OnWrongKey = [this](QObject *sender, QChar &key, QString &inhalt) {
                EXPECT_EQ(sender, spin);
                handler_ist(key, inhalt);
            };
            j.handler = [this](QChar &key, QString &inhalt) { handler_soll(key, inhalt); };
        }
        ablage_setzen(z.prozent(50) ? QString::number(1900 + z.bis(300)) : zufallstext(z, 4));
    }

    QLineEdit *eingabe() const override { return spin->Textfeld(); }
    Feld &modell() override { return j.feld; }

    QString einstellungen() const override {
        return QStringLiteral("Jahr: min_jahr %1, max_jahr %2, leer_erlaubt %3, ReadOnlyField %4, return_to_tab %5, "
                              "OnWrongKey %6")
            .arg(j.min_jahr)
            .arg(j.max_jahr)
            .arg(j.leer_erlaubt)
            .arg(j.feld.nur_lesen)
            .arg(Typendef::return_to_tab)
            .arg(mit_handler);
    }

protected:
    QStringList aktion(Feld::Folge &folge) override {
        const int r = z.bis(100);
        if (r < 30) {
            taste(zeichen_taste(z.aus(QStringLiteral("0123456789"))), folge);
        } else if (r < 38) {
            taste(zeichen_taste(z.aus(QStringLiteral("+-"))), folge);
        } else if (r < 50) {
            taste(zeichen_taste(z.aus(zeichen_vorrat)), folge);
        } else if (r < 58) {
            loesch_taste(folge);
        } else if (r < 75) {
            pfeil_taste(folge);
        } else if (r < 80) {
            ablage_taste(folge);
        } else if (r < 82) {
            ablage_setzen(z.prozent(50) ? QString(z.aus(zeichen_vorrat)) : QString::number(z.bis(2200)));
        } else if (r < 88) {
            auswaehlen();
        } else if (r < 93) {
            const bool hoch = z.prozent(50);
            protokoll << (hoch ? QStringLiteral("Pfeil hoch") : QStringLiteral("Pfeil runter"));
            auto *pfeil = spin->SpinButton()->findChild<QToolButton *>(hoch ? QStringLiteral("up") : QStringLiteral("down"));
            QTest::mouseClick(pfeil, Qt::LeftButton, {}, QPoint(3, 3));
            // The counted year is set as the program sets a text: the caret
            // is the edit control's then.
            if (!j.feld.nur_lesen && j.zaehlen(hoch ? 1 : -1))
                folge = Feld::Folge::plattform;
        } else {
            verlassen_taste(folge);
        }
        return {};
    }

    bool verlassen_modell() override {
        if (!j.verlassen())
            return false;
        ++modell_exits;
        return true;
    }

    bool fehler() const override { return spin->read_fehler(); }
    QColor lesefarbe() const override { return spin->ReadOnlyColor; }

private:
    TJahrSpin *spin = nullptr;
    Jahr j;
    bool mit_handler = false;
};

class TeklEditZufallTest : public ::testing::Test {
protected:
    void SetUp() override {
        meldung::init();
        Typendef::init();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { Typendef::init(); }

    // Runs `runden` controls of one seed; false at the first difference,
    // which is reported with the settings and every action before it.
    template <typename L>
    static bool seed_halten(unsigned seed, int runden, int &aktionen) {
        for (int runde = 0; runde < runden; ++runde) {
            L lauf(seed, runde);
            QStringList fehler;
            if (!lauf.start())
                fehler << QStringLiteral("das Feld bekommt den Fokus nicht");
            else
                fehler = lauf.vergleichen();
            for (int i = 0; fehler.isEmpty() && i < aktionen_je_feld(); ++i) {
                fehler = lauf.schritt();
                ++aktionen;
            }
            if (!fehler.isEmpty()) {
                ADD_FAILURE() << "seed " << seed << ", Feld " << runde + 1 << ": " << lauf.einstellungen().toStdString()
                              << "\nAktionen, mit dem Stand des Modells danach:\n  "
                              << lauf.protokoll.join(QStringLiteral("\n  ")).toStdString()
                              << "\ndanach:\n  " << fehler.join(QStringLiteral("\n  ")).toStdString();
                return false;
            }
        }
        return true;
    }
};

}  // namespace

// Masks of every mask character (the real ones among them), every setting,
// every kind of key and the program's own Einfuegen and DeleteKeys calls.
TEST_F(TeklEditZufallTest, generated_keys_on_masked_fields_do_what_the_rules_say) {
    int aktionen = 0;
    for_each_seed("QUARVEL_TEKLEDIT_SEEDS", 6, [&](unsigned seed) {
        return seed_halten<FeldLauf>(seed, 8, aktionen);
    });
    printf("%d Aktionen auf Feldern\n", aktionen);
}

// Digits, "+" and "-", refused keys, selections, the arrows and leaving the
// field with valid, invalid and missing years.
TEST_F(TeklEditZufallTest, generated_keys_on_year_spinners_do_what_the_rules_say) {
    int aktionen = 0;
    for_each_seed("QUARVEL_TEKLEDIT_SEEDS", 6, [&](unsigned seed) {
        return seed_halten<JahrLauf>(seed, 4, aktionen);
    });
    printf("%d Aktionen auf Jahresfeldern\n", aktionen);
}
