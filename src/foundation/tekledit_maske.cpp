/*
 * Text functions that enforce an input mask. Each mask character sets what one field position
 * takes: an input class such as '9' or 'A', or a fixed '.' or ','. Mask and text positions are
 * 1-based here, while the caret and selection values in Stand are 0-based counts of the characters
 * before them, so the code converts with +1. Einfuegen puts characters in under the mask, and
 * DeleteKeys removes characters while fixed characters keep their places. The key and command
 * functions combine these two into the Stand that results from one key press or command.
 */
#include "foundation/tekledit_maske.h"

#include "foundation/string_f.h"
#include "foundation/typendef.h"

#include <QList>

#include <algorithm>

// The fixed characters are the mask's: a "." or "," typed into a free
// position is text like any other. A text set by the program need not hold
// the fixed characters of its mask, so a segment move that would reach past
// the end of the text is not made.

namespace TeklEdit {

namespace {

const QChar blank(u' ');

bool ist_ascii_buchstabe(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool ist_ziffer(QChar c) { return Typendef::digits.contains(c); }

bool ist_umlaut(QChar c) { return QStringLiteral("ÄÖÜßäöü").contains(c); }

int laenge(const QString &s) { return int(s.size()); }

// 1-based access; callers keep position within 1..size.
QChar an(const QString &s, int position) { return s.at(position - 1); }

bool maske_hat_festzeichen(const QString &maske) {
    return maske.contains(u'.') || maske.contains(u',');
}

// The caret is clamped into 0..length, and the result never has a selection.
Stand mit_caret(const QString &text, int caret) {
    return {text, std::clamp(caret, 0, laenge(text)), 0};
}

// The fixed character of the mask after position p, 0 if none or if the
// text does not reach it.
int festzeichen_danach(const QString &text, const QString &maske, int p) {
    // For example, with mask "99.99", text "12" and p 1, the fixed character at 3 lies beyond the
    // text, so the result is 0.
    const int n = naechstes_festzeichen(maske, p);
    return n <= laenge(text) ? n : 0;
}

// Step 3 of Einfuegen: the part of the segment typed before `mp` moves right
// so that it ends just before the fixed character at n.
void rechtsbuendig(QString &w, const QString &maske, int mp, int n) {
    // For example, mask "999.99", text "1  .  " with mp 2 and n 4: seg_start 1, part "1",
    // teil_anfang 3. Positions 1 and 2 become blanks and the text becomes "  1.  ".
    const int seg_start = vorangegangenes_festzeichen(maske, mp) + 1;
    const int teil_ende = std::min(mp - 1, laenge(w));
    const QString teil = teil_ende >= seg_start ? w.mid(seg_start - 1, teil_ende - seg_start + 1)
                                                : QString();
    const int teil_anfang = n - laenge(teil);
    for (int p = seg_start; p < teil_anfang; ++p)
        w[p - 1] = loeschzeichen(maskenzeichen(maske, p));
    w.replace(teil_anfang - 1, laenge(teil), teil);
}

// Padding after a deletion, so that the fixed characters keep their places
// in the field's full width.
void auffuellen(QString &text, const Regeln &r) {
    // Only when the mask has fixed characters and the field is no password, and only up to the
    // mask width.
    if (!r.passwort && laenge(text) < laenge(r.maske) && maske_hat_festzeichen(r.maske))
        text = text.leftJustified(r.maske.size(), blank);
}

}  // namespace

// Forbidden characters are rejected for every class. An unknown mask character, including a fixed
// one, accepts nothing.
bool zulaessig(QChar eingabezeichen, QChar maskenzeichen, const QString &verbotene_zeichen) {
    const QChar k = eingabezeichen;
    if (verbotene_zeichen.contains(k))
        return false;
    switch (maskenzeichen.unicode()) {
    case u' ':
    case u'G':
        return k.unicode() >= 32 && k.unicode() != 164;
    case u'!':
        return ist_ascii_buchstabe(k);
    case u'8':
        return ist_ziffer(k) || k == u'-';
    case u'9':
        return ist_ziffer(k);
    case u'A':
        return ist_ascii_buchstabe(k) || ist_umlaut(k);
    case u'D':
        return ist_ziffer(k) || ist_ascii_buchstabe(k) || k == u'-' || k == u'_' || ist_umlaut(k);
    case u'S':
        return k == blank || k == u'-' || k == u'.' || k == u'/' || ist_ziffer(k) ||
               ist_ascii_buchstabe(k);
    case u'T':
        return ist_ziffer(k) || ist_ascii_buchstabe(k);
    case u'U':
        return k == u'-' || k == u'.' || k == u'/' || ist_ziffer(k) || ist_ascii_buchstabe(k);
    default:
        return false;
    }
}

bool ist_festzeichen(QChar c) { return c == u'.' || c == u','; }

bool ist_eingabezeichen(QChar m) { return QStringLiteral(" !89ADGSTU").contains(m); }

// Searches after aktuell, from 1 at least; 0 means none. For mask "99.99": aktuell 1 gives 3,
// aktuell 3 gives 0.
int naechstes_festzeichen(const QString &s, int aktuell) {
    for (int i = std::max(aktuell + 1, 1); i <= laenge(s); ++i)
        if (ist_festzeichen(an(s, i)))
            return i;
    return 0;
}

int vorangegangenes_festzeichen(const QString &s, int aktuell) {
    for (int i = std::min(aktuell - 1, laenge(s)); i >= 1; --i)
        if (ist_festzeichen(an(s, i)))
            return i;
    return 0;
}

QChar loeschzeichen(QChar c) { return ist_festzeichen(c) ? c : blank; }

QChar maskenzeichen(const QString &maske, int position) {
    // Positions outside the mask read as blank, which is the class that takes any printable
    // character.
    return position >= 1 && position <= laenge(maske) ? an(maske, position) : blank;
}

// Trailing mask blanks are cut first. For example, "99.99" gives "  .  ", and fixed and unknown
// mask characters stay as they are.
QString leerer_text(const QString &maske) {
    QString s = String_f::rtrim(maske);
    for (QChar &c : s)
        if (ist_eingabezeichen(c))
            c = blank;
    return s;
}

int Einfuegen(QString &text, const Regeln &r, int position, const QString &einzufuegen,
              const WrongKey &wrong) {
    QString w = text;
    // mp is the 1-based mask position for the next character; the returned caret mp - 1 is 0-based
    // again.
    int mp = position + 1;
    const int maxlen = laenge(r.maske);
    for (QChar k : einzufuegen) {
        const QChar m = maskenzeichen(r.maske, mp);
        // At a fixed mask position, any fixed character steps over it, '.' also over ','. Any
        // other character is dropped without moving.
        if (ist_festzeichen(m)) {
            if (ist_festzeichen(k))
                ++mp;
            continue;
        }
        // A fixed character typed in a free position right-aligns the segment when the text
        // reaches the next fixed character. Otherwise it is tested below like any character.
        if (ist_festzeichen(k)) {
            if (const int n = festzeichen_danach(w, r.maske, mp); n > 0) {
                rechtsbuendig(w, r.maske, mp, n);
                mp = n + 1;
                continue;
            }
        }
        // Nothing is put past the mask width.
        if (mp <= maxlen && zulaessig(k, m, r.verbotene_zeichen)) {
            if (m == u'!' || m == u'G')
                k = String_f::upp(k);
            if (laenge(w) < mp) {
                w.append(k);
            } else if (r.ueberschreiben) {
                w[mp - 1] = k;
            } else {
                // In insert mode the segment's last character falls out so the fixed character
                // ahead stays in place. Without one, the text is cut to the mask width.
                const int n = festzeichen_danach(w, r.maske, mp);
                w.insert(mp - 1, k);
                if (n > 0)
                    w.remove(n - 1, 1);  // the segment's last character; the fixed one stays
                else if (laenge(w) > maxlen)
                    w.truncate(maxlen);
            }
            ++mp;
            continue;
        }
        // Only single-character input, meaning typed keys, reaches the handler; pasted text just
        // skips wrong characters. A changed inhalt resets mp so the caret ends at 0.
        if (einzufuegen.size() == 1 && wrong) {
            QChar key = k;
            QString inhalt = w;
            wrong(key, inhalt);
            if (inhalt != w) {
                w = inhalt;
                mp = 1;
            }
        }
    }
    text = w;
    return mp - 1;
}

void DeleteKeys(QString &text, const QString &maske, int start, int anzahl) {
    // start is 0-based, so positions start+1 to start+anzahl of the original text are marked;
    // fixed mask positions are never marked. For example, mask "99.99", text "12.34", start 0,
    // anzahl 1: a blank goes in before the '.' at 3 and the '1' is removed, which gives "2 .34".
    const bool festzeichen = maske_hat_festzeichen(maske);
    // Each character keeps its original position, so the marks move with it;
    // 0 for a blank put in while deleting.
    QList<int> herkunft(text.size());
    for (int i = 0; i < laenge(text); ++i)
        herkunft[i] = i + 1;
    const auto markiert = [&](int p) {
        return p > start && p <= start + anzahl && !ist_festzeichen(maskenzeichen(maske, p));
    };

    QString s = text;
    int i = 1;
    while (i <= laenge(s)) {
        const int p = herkunft[i - 1];
        // After a removal i stays, because the next character has moved into place i.
        if (p == 0 || !markiert(p)) {
            ++i;
            continue;
        }
        const QChar leer = loeschzeichen(maskenzeichen(maske, p));
        if (const int n = festzeichen_danach(s, maske, i); n > 0) {
            s.insert(n - 1, leer);
            herkunft.insert(n - 1, 0);
        } else if (festzeichen) {
            s.append(leer);
            herkunft.append(0);
        }
        s.remove(i - 1, 1);
        herkunft.remove(i - 1);
    }
    text = s;
}

// Without a selection, deletes the character after the caret; at the end of the text nothing is
// deleted. The caret stays at sel_start.
Stand taste_entf(const Stand &s, const Regeln &r) {
    QString t = s.text;
    if (s.sel_length > 0)
        DeleteKeys(t, r.maske, s.sel_start, s.sel_length);
    else if (s.sel_start < laenge(t))
        DeleteKeys(t, r.maske, s.sel_start, 1);
    auffuellen(t, r);
    return mit_caret(t, s.sel_start);
}

// Deletes everything. rtrim also removes earlier padding, which auffuellen puts back only for
// masks with fixed characters.
Stand taste_strg_entf(const Stand &s, const Regeln &r) {
    QString t = s.text;
    DeleteKeys(t, r.maske, 0, laenge(t));
    t = String_f::rtrim(t);
    auffuellen(t, r);
    return mit_caret(t, 0);
}

// Deletes only a selection; without one, only padding can change.
Stand taste_umschalt_entf(const Stand &s, const Regeln &r) {
    QString t = s.text;
    if (s.sel_length > 0)
        DeleteKeys(t, r.maske, s.sel_start, s.sel_length);
    auffuellen(t, r);
    return mit_caret(t, s.sel_start);
}

// With a selection, both the selection and the character before it are deleted. In every case the
// caret moves one left, down to 0.
Stand taste_rueck(const Stand &s, const Regeln &r) {
    QString t = s.text;
    const int p = s.sel_start;
    if (s.sel_length > 0) {
        DeleteKeys(t, r.maske, p, s.sel_length);
        if (p > 0)
            DeleteKeys(t, r.maske, p - 1, 1);
    } else if (p > 0) {
        DeleteKeys(t, r.maske, p - 1, 1);
    }
    auffuellen(t, r);
    return mit_caret(t, p > 0 ? p - 1 : p);
}

// Unlike the delete keys, cutting adds no padding.
Stand ausschneiden(const Stand &s, const Regeln &r) {
    if (s.sel_length == 0)
        return s;
    QString t = s.text;
    DeleteKeys(t, r.maske, s.sel_start, s.sel_length);
    return mit_caret(t, s.sel_start);
}

Stand einsetzen(const Stand &s, const Regeln &r, const QString &text, const WrongKey &wrong) {
    QString t = s.text;
    if (s.sel_length > 0)
        DeleteKeys(t, r.maske, s.sel_start, s.sel_length);
    const int caret = Einfuegen(t, r, s.sel_start, text, wrong);
    return mit_caret(t, caret);
}

Stand zeichen(const Stand &s, const Regeln &r, QChar key, const WrongKey &wrong) {
    QString t = s.text;
    const int caret = s.sel_start;
    const QChar fm = maskenzeichen(r.maske, caret + 1);

    // The selection is removed first, and the key is then inserted in insert mode, so it takes the
    // freed place without overwriting what follows.
    if (s.sel_length > 0) {
        if (fm == u'!' || fm == u'G')
            key = String_f::upp(key);
        DeleteKeys(t, r.maske, caret, s.sel_length);
        Regeln einfuegen = r;
        einfuegen.ueberschreiben = false;
        return mit_caret(t, Einfuegen(t, einfuegen, caret, QString(key), wrong));
    }

    int einfuegepunkt = caret;
    // Before a fixed mask position, a non-fixed key goes one position further. For mask "99.99"
    // with caret 2, '5' lands at position 4, while '.' steps over the fixed character in
    // Einfuegen.
    if (!ist_eingabezeichen(fm) && key != fm && !ist_festzeichen(key))
        ++einfuegepunkt;  // past the fixed character

    const int p = r.spezial_loeschung;
    // Typing a key that is valid for the first position with the caret at 0 resets the whole text
    // to the blank mask at full width before inserting.
    if (r.loesch_wenn_vorne && caret == 0 &&
        zulaessig(key, maskenzeichen(r.maske, 1), r.verbotene_zeichen)) {
        t.clear();
        for (QChar m : r.maske)
            t += loeschzeichen(m);
    } else if (p > 0 && zulaessig(key, maskenzeichen(r.maske, p), r.verbotene_zeichen) &&
               (caret + 1 == p || (fm == u'.' && caret + 2 == p && !ist_festzeichen(key)))) {
        t = t.left(caret);
        for (int i = caret + 1; i <= laenge(r.maske); ++i)
            t += loeschzeichen(maskenzeichen(r.maske, i));
    }
    return mit_caret(t, Einfuegen(t, r, einfuegepunkt, QString(key), wrong));
}

}  // namespace TeklEdit
