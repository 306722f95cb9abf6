#pragma once

#include <QChar>
#include <QString>

#include <functional>

// The editing rules of the masked input field, free of any widget: every
// operation takes the field's text and selection and gives the new ones, so
// the field, its tests and any other input path share one set of rules.
//
// A mask has one character per text position. "." and "," are fixed
// characters: they stay at their positions while the user types and deletes.
// Positions in these functions are 1-based unless a name says "caret".
namespace TeklEdit {

// False for every character of verbotene_zeichen; else by the mask character.
bool zulaessig(QChar eingabezeichen, QChar maskenzeichen, const QString &verbotene_zeichen);
// First "." or "," after position aktuell, 0 if none.
int naechstes_festzeichen(const QString &s, int aktuell);
// Last "." or "," before position aktuell, 0 if none.
int vorangegangenes_festzeichen(const QString &s, int aktuell);
// What a position shows when empty.
QChar loeschzeichen(QChar c);

bool ist_festzeichen(QChar c);
// Blank, "!", "8", "9", "A", "D", "G", "S", "T" or "U".
bool ist_eingabezeichen(QChar maskenzeichen);
// The mask character at a position; a blank beyond the mask.
QChar maskenzeichen(const QString &maske, int position);
// What a field shows right after its mask is set: the fixed characters.
QString leerer_text(const QString &maske);

// What decides how a field edits.
struct Regeln {
    QString maske;
    QString verbotene_zeichen;
    bool ueberschreiben = false;     // overwrite instead of insert
    bool loesch_wenn_vorne = false;  // a fitting key at the very start clears the field
    int spezial_loeschung = 0;       // mask position of the special clearing rule, 0 = off
    bool passwort = false;
};

// What a field shows: its text and selection (0-based; the caret when
// nothing is selected).
struct Stand {
    QString text;
    int sel_start = 0;
    int sel_length = 0;
    friend bool operator==(const Stand &, const Stand &) = default;
};

// Told about a refused character; may change the character and the text
// being built.
using WrongKey = std::function<void(QChar &key, QString &inhalt)>;

// Puts einzufuegen into text from the 0-based caret position under the rules
// of the mask; returns the new caret. `wrong` hears only of a refused single
// character.
int Einfuegen(QString &text, const Regeln &r, int position, const QString &einzufuegen,
              const WrongKey &wrong = {});
// Removes anzahl characters after the 0-based start; fixed characters stay
// where they are and each segment keeps its length.
void DeleteKeys(QString &text, const QString &maske, int start, int anzahl);

// The editing keys. Each takes what the field showed and gives what it shows
// afterwards; nothing is selected then.
Stand taste_entf(const Stand &s, const Regeln &r);          // Delete
Stand taste_strg_entf(const Stand &s, const Regeln &r);     // Ctrl+Delete: everything
Stand taste_umschalt_entf(const Stand &s, const Regeln &r); // Shift+Delete, once copied
Stand taste_rueck(const Stand &s, const Regeln &r);         // Backspace
Stand ausschneiden(const Stand &s, const Regeln &r);        // Ctrl+X, once copied
// Replaces the selection by text that goes through the mask character by
// character (paste, and text dropped or committed by other means).
Stand einsetzen(const Stand &s, const Regeln &r, const QString &text, const WrongKey &wrong = {});
// A typed character (not Backspace, not a control character).
Stand zeichen(const Stand &s, const Regeln &r, QChar key, const WrongKey &wrong = {});

}  // namespace TeklEdit
