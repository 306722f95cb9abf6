/*
 * A QLineEdit subclass whose typing, pasting, deleting and context-menu commands are all routed
 * through the mask functions of the TeklEdit namespace instead of the control's own editing. Most
 * edits read the field into a Stand (text plus selection) and the settings into Regeln, pass both
 * to a function that returns a new Stand, and write that back with anwenden. keyPressEvent first
 * calls KeyDown, which handles command keys and marks a handled key by setting it to 0. The
 * remaining characters then go one at a time to KeyPress. Focus events track in Fverdeckt whether
 * the field is only being uncovered, so DoEnter runs only on a real entering. Callbacks and
 * handlers run inside run_guarded.
 */
#include "foundation/guarded.h"
#include "foundation/meldung.h"
#include "foundation/string_f.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

using namespace TeklEdit;

namespace {

// Carriage return: KeyPress treats it as Enter and lets it through both in a read-only field and
// past its filter for control characters.
const QChar cr(13);

bool ist_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The keys a read-only field still answers.
bool im_lesefeld_erlaubt(int key, Qt::KeyboardModifiers mods) {
    // KeyDown swallows every other key of a read-only field by setting it to 0. Ctrl+C still
    // copies, and F1 to F12 pass so the F-key branches of KeyDown still run.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    case Qt::Key_C:
        return mods & Qt::ControlModifier;
    default:
        return key >= Qt::Key_F1 && key <= Qt::Key_F12;
    }
}

// setPalette replaces the whole palette, so one role is changed on a copy of the current palette
// to keep the others.
void set_colour(QWidget *w, QPalette::ColorRole role, const QColor &colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

}  // namespace

ERangeError::ERangeError(const QString &meldung) : meldung_(meldung), utf8_(meldung.toUtf8()) {}

// ReadOnlyColor starts as the application's button colour and becomes the background in read-only
// mode. Every text change, including the setText calls in anwenden and setmaske, reaches Change
// through the textChanged connection.
TTeklEdit::TTeklEdit(QWidget *parent) : QLineEdit(parent) {
    ReadOnlyColor = QApplication::palette().color(QPalette::Button);
    QFont f = font();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    setFont(f);
    // Dropped text would bypass the mask; the field takes none, as the
    // original edit control did.
    setAcceptDrops(false);
    setDragEnabled(false);
    connect(this, &QLineEdit::textChanged, this, [this] { run_guarded([this] { Change(); }); });
    setmaske(QString());
}

// Replaces any current text with the blank form of the new mask, so content set earlier is lost.
void TTeklEdit::setmaske(const QString &s) {
    FMaske = s;
    // The mask limits what is typed; the edit control's own limit would also
    // cut a longer text the program sets, so it is left open.
    setText(leerer_text(s));
}

void TTeklEdit::set_readonlyfield(bool value) {
    Freadonlyfield = value;
    set_colour(this, QPalette::Base,
               value ? ReadOnlyColor : QApplication::palette().color(QPalette::Base));
}

// Builds a snapshot of the settings for the mask functions. Any echo mode other than Normal counts
// as a password.
Regeln TTeklEdit::regeln() const {
    Regeln r;
    r.maske = FMaske;
    r.verbotene_zeichen = FForbidden_keys;
    r.ueberschreiben = Fueberschreiben;
    r.loesch_wenn_vorne = Floesch_wenn_vorne;
    r.spezial_loeschung = Fspezial_loeschung;
    r.passwort = echoMode() != QLineEdit::Normal;
    return r;
}

// sel_start is the selection start or, without a selection, the caret, with sel_length 0; for
// example "AB|C" gives {text, 2, 0}.
Stand TTeklEdit::stand() const {
    if (hasSelectedText())
        return {text(), selectionStart(), int(selectedText().size())};
    return {text(), cursorPosition(), 0};
}

// Restores the selection when sel_length is positive, otherwise only the caret at sel_start.
void TTeklEdit::anwenden(const Stand &s) {
    // Setting the text also empties the edit control's undo history, so no
    // undo can bring back a text the mask did not make.
    setText(s.text);
    deselect();
    if (s.sel_length > 0)
        setSelection(s.sel_start, s.sel_length);
    else
        setCursorPosition(s.sel_start);
}

// An empty WrongKey is returned when no OnWrongKey is set; Einfuegen tests for this before calling
// it. key and inhalt are references, and Einfuegen takes a changed inhalt as the new text.
WrongKey TTeklEdit::wrong_key() {
    if (!OnWrongKey)
        return {};
    return [this](QChar &key, QString &inhalt) {
        // The field shows what the key found: a selection it replaces is
        // gone already, also for a handler that reads the field itself.
        if (text() != inhalt)
            setText(inhalt);
        OnWrongKey(this, key, inhalt);
    };
}

// Works on a copy of the text and writes it back once. The caret position from Einfuegen is
// returned but not applied to the field.
int TTeklEdit::Einfuegen(int position, const QString &einzufuegen) {
    QString t = text();
    const int caret = TeklEdit::Einfuegen(t, regeln(), position, einzufuegen, wrong_key());
    setText(t);
    return caret;
}

void TTeklEdit::DeleteKeys(int start, int anzahl) {
    QString t = text();
    TeklEdit::DeleteKeys(t, FMaske, start, anzahl);
    setText(t);
}

// Width is the pixel width of Flaengsterstring in the current font plus 7. It is resized only when
// different, so the resizeEvent this triggers calls Anpassen once more and stops.
void TTeklEdit::Anpassen() {
    const int w = String_f::textlaengepixel(Flaengsterstring, font()) + 7;
    if (width() != w)
        resize(w, height());
}

void TTeklEdit::einsetzen(const QString &text) {
    // An empty paste returns early, so it never deletes a selection.
    if (text.isEmpty())
        return;
    anwenden(TeklEdit::einsetzen(stand(), regeln(), text, wrong_key()));
}

void TTeklEdit::kopieren() {
    // A password never reaches the clipboard.
    if (!regeln().passwort && hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TTeklEdit::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
    using namespace Typendef;
    const bool ctrl = Shift & Qt::ControlModifier;
    const bool shift = Shift & Qt::ShiftModifier;
    const bool alt = Shift & Qt::AltModifier;
    // A handled key is set to 0; keyPressEvent then accepts the event and does nothing more with
    // it.
    if (Freadonlyfield && !im_lesefeld_erlaubt(Key, Shift)) {
        Key = 0;
        return;
    }

    if (Key == Qt::Key_F1) {
        if (ShowHint_onF1)
            meldung::meldinfo(toolTip(), nullptr);
    } else if (Key == Qt::Key_F6) {
        // The result is taken only when it is not blank after trimming, so a blank result keeps
        // the old text.
        if (!rechner_aktiv && !modul_solo && rechneraufruf) {
            QString t = text();
            rechneraufruf(t, FMaske);
            if (!String_f::trim(t).isEmpty())
                setText(t);
        }
    } else if (Key == Qt::Key_F7) {
        if (!personinfo_aktiv && personinfoaufruf)
            personinfoaufruf(false);
    } else if (Key != 0 && !alt) {
        // Each branch below works on this one snapshot of text, selection and settings.
        const Stand s = stand();
        const Regeln r = regeln();
        switch (Key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Ctrl+arrow is consumed; plain arrows stay non-zero and keyPressEvent passes them to
            // QLineEdit for caret movement.
            if (ctrl)
                Key = 0;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            Key = 0;
            break;
        // All three Delete variants end with Key = 0, so QLineEdit never deletes by itself.
        case Qt::Key_Delete:
            if (ctrl) {
                anwenden(taste_strg_entf(s, r));
            } else if (shift) {
                // Copying first reads the selection while it still exists, so Shift+Del acts as
                // cut.
                kopieren();
                anwenden(taste_umschalt_entf(s, r));
            } else {
                anwenden(taste_entf(s, r));
            }
            Key = 0;
            break;
        case Qt::Key_Backspace:
            // Ctrl+ or Shift+Backspace stays non-zero; keyPressEvent then sends the backspace
            // character to KeyPress, which drops it.
            if (!ctrl && !shift) {
                anwenden(taste_rueck(s, r));
                Key = 0;
            }
            break;
        case Qt::Key_V:
        case Qt::Key_Insert:
            if ((Key == Qt::Key_V && ctrl) || (Key == Qt::Key_Insert && shift && !ctrl)) {
                // In a password field the paste key is consumed without pasting.
                if (!r.passwort)
                    einsetzen(QGuiApplication::clipboard()->text());
                Key = 0;
            }
            break;
        case Qt::Key_X:
            if (ctrl) {
                // Ctrl+X without a selection does nothing but is still consumed.
                if (s.sel_length > 0) {
                    kopieren();
                    anwenden(ausschneiden(s, r));
                }
                Key = 0;
            }
            break;
        case Qt::Key_C:
            if (ctrl) {
                kopieren();
                Key = 0;
            }
            break;
        default:
            break;
        }
    }

    // Runs after the switch with the possibly zeroed Key, so it fires only if Key is still F.
    if (showfieldnames && ctrl && alt && Key == Qt::Key_F) {
        if (const auto *spin = qobject_cast<const TJahrSpin *>(parentWidget()))
            meldung::meldinfo(QStringLiteral("Feldname: ") + spin->objectName(), nullptr);
    }
}

void TTeklEdit::KeyPress(QChar &Key) {
    // Backspace is dropped here because KeyDown handles it; a read-only field lets only carriage
    // return through.
    if (Key == QChar(8) || (Freadonlyfield && Key != cr)) {
        Key = QChar(0);
        return;
    }
    // When Enter moves the focus, OnKeyPress sees a zero key, not carriage return, and the field
    // text stays unchanged.
    if (Key == cr && !Never_Return_to_Tab && Typendef::return_to_tab) {
        Key = QChar(0);
        if (OnKeyPress)
            OnKeyPress(this, Key);
        focus_next_control(this);
        return;
    }
    // OnKeyPress may replace or zero Key; a zeroed key is then dropped by the control-character
    // test below.
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (Key.unicode() < 32 && Key != cr) {
        Key = QChar(0);
        return;
    }
    anwenden(zeichen(stand(), regeln(), Key, wrong_key()));
    Key = QChar(0);
}

void TTeklEdit::keyPressEvent(QKeyEvent *e) {
    run_guarded([&] {
        int key = e->key();
        const Qt::KeyboardModifiers mods = e->modifiers();
        KeyDown(key, mods);
        if (key == 0) {
            e->accept();
            return;
        }
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Caret and selection only: the edit control's own handling.
            QLineEdit::keyPressEvent(e);
            return;
        // Ignoring Escape lets the event go on to the parent widget.
        case Qt::Key_Escape:
            e->ignore();
            return;
        default:
            break;
        }
        if (ist_enter(key)) {
            if (Never_Return_to_Tab || !Typendef::return_to_tab) {
                e->ignore();  // the window's default button
                return;
            }
            QChar k = cr;
            KeyPress(k);
            e->accept();
            return;
        }

        const QString text = e->text();
        const bool ctrl = mods & Qt::ControlModifier;
        const bool alt = mods & Qt::AltModifier;
        // Keys without text, and Alt without Ctrl, are ignored and go on to the parent.
        if (text.isEmpty() || (alt && !ctrl)) {
            e->ignore();
            return;
        }
        e->accept();
        const QChar c = text.front();
        const bool ascii_buchstabe = c.unicode() < 128 && c.isLetter();
        // Ctrl with an ASCII letter becomes its control code, for example Ctrl+A: 'A' is 65, and
        // 65 - 64 = 1. KeyPress then drops it unless OnKeyPress changes it. Ctrl+Alt with any
        // other character falls through and is typed normally.
        if (ctrl && (!alt || ascii_buchstabe || c.unicode() < 32)) {
            // Ctrl with a letter types its control character, which no field takes.
            if (c.unicode() < 32 || ascii_buchstabe) {
                QChar k(c.unicode() < 32 ? c.unicode() : char16_t(c.toUpper().unicode() - 64));
                KeyPress(k);
            }
            return;
        }
        // A key event may carry several characters; each goes through the mask on its own.
        for (QChar z : text) {
            QChar k = z;
            KeyPress(k);
        }
    });
}

void TTeklEdit::inputMethodEvent(QInputMethodEvent *e) {
    // Committed text goes in as if typed; what an input method shows while
    // composing never enters the field.
    run_guarded([&] {
        for (QChar z : e->commitString()) {
            QChar k = z;
            KeyPress(k);
        }
    });
    e->accept();
}

// The caller owns the menu. The edit actions run inside run_guarded. Cut and Copy are disabled for
// a password, but Delete is enabled whenever there is a selection.
QMenu *TTeklEdit::Kontextmenue() {
    auto *menu = new QMenu(this);
    const bool auswahl = hasSelectedText();
    const bool passwort = regeln().passwort;
    const auto befehl = [this](std::function<void()> tun) {
        return [this, tun] { run_guarded(tun); };
    };
    QAction *a = menu->addAction(QStringLiteral("&Ausschneiden"), this, befehl([this] {
                                     kopieren();
                                     anwenden(ausschneiden(stand(), regeln()));
                                 }));
    a->setEnabled(auswahl && !passwort);
    a = menu->addAction(QStringLiteral("&Kopieren"), this, befehl([this] { kopieren(); }));
    a->setEnabled(auswahl && !passwort);
    a = menu->addAction(QStringLiteral("&Einfügen"), this,
                        befehl([this] { einsetzen(QGuiApplication::clipboard()->text()); }));
    a->setEnabled(!passwort && !QGuiApplication::clipboard()->text().isEmpty());
    a = menu->addAction(QStringLiteral("&Löschen"), this,
                        befehl([this] { anwenden(taste_entf(stand(), regeln())); }));
    a->setEnabled(auswahl);
    menu->addSeparator();
    a = menu->addAction(QStringLiteral("Alles &markieren"), this, [this] { selectAll(); });
    a->setEnabled(!text().isEmpty());
    return menu;
}

void TTeklEdit::contextMenuEvent(QContextMenuEvent *e) {
    e->accept();
    // The event is accepted even here, so a read-only field shows no menu at all, not even
    // QLineEdit's own.
    if (Freadonlyfield)
        return;
    const std::unique_ptr<QMenu> menu(Kontextmenue());
    menu->exec(e->globalPos());
}

void TTeklEdit::mouseReleaseEvent(QMouseEvent *e) {
    // The event is always accepted, so QLineEdit's own middle-click paste never runs. The
    // selection text is deselected first and then inserted at the current caret, not at the click
    // position.
    if (e->button() == Qt::MiddleButton) {
        // The X11 selection is pasted like the clipboard: through the mask.
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !Freadonlyfield && !regeln().passwort)
            run_guarded([&] {
                deselect();
                einsetzen(clipboard->text(QClipboard::Selection));
            });
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        run_guarded([this] { Click(); });
}

// Fganzlinks is set by DoEnter and cleared after the first click, so only the first click after
// entering moves the caret to 0, and optionally selects all. A click that made a selection is left
// alone.
void TTeklEdit::Click() {
    if (Fganzlinks && !hasSelectedText() && Typendef::firstclick_left &&
        !qobject_cast<TTextfeld *>(this)) {
        setCursorPosition(0);
        if (Typendef::firstclick_select)
            setSelection(0, int(text().size()));
    }
    Fganzlinks = false;
}

void TTeklEdit::focusInEvent(QFocusEvent *e) {
    // The caret is saved before the base handler, which selects everything on tab focus; the
    // branch below restores it.
    const int caret = cursorPosition();
    QLineEdit::focusInEvent(e);
    // The window coming back, or a menu closing over the field, is no entering.
    const Qt::FocusReason reason = e->reason();
    // Fverdeckt was set by focusOutEvent, so regaining the window or closing a popup skips
    // autoselect and DoEnter.
    if (Fverdeckt && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)) {
        Fverdeckt = false;
        return;
    }
    Fverdeckt = false;
    if (autoselect && reason != Qt::MouseFocusReason) {
        selectAll();
    } else if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
               reason == Qt::ShortcutFocusReason) {
        // The edit control selects everything when tabbed into; this field
        // only with autoselect.
        deselect();
        setCursorPosition(caret);
    }
    run_guarded([this] { DoEnter(); });
}

void TTeklEdit::focusOutEvent(QFocusEvent *e) {
    // Set only when focus went to another window or a popup, and cleared by the next focusInEvent.
    Fverdeckt = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    QLineEdit::focusOutEvent(e);
}

// Refocuses the field and restores the given selection, also when focus does not arrive at once.
void TTeklEdit::zurueckholen(int sel_start, int sel_length) {
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    if (!hasFocus()) {
        // The window is not active again yet; the focus comes back with its
        // activation, which is then no entering: the field is entered now.
        Fverdeckt = true;
        run_guarded([this] { DoEnter(); });
    }
    setSelection(sel_start, sel_length);
}

// Runs on each real entering and arms Click for the first mouse click.
void TTeklEdit::DoEnter() {
    if (Fsetzenachlinks) {
        deselect();
        setCursorPosition(0);
    }
    Fganzlinks = true;
}

void TTeklEdit::Change() {
    if (OnChange)
        OnChange(this);
    if (OnDirty)
        OnDirty(this);
    // Text turns red only when the mask is longer than one character, starts with '8' and the text
    // contains '-'. For example, mask "8999" with text "-12" gives red.
    const bool negativ = FMaske.size() > 1 && FMaske.front() == u'8' && text().contains(u'-');
    set_colour(this, QPalette::Text, negativ ? QColor(0xFF, 0, 0) : QColor(Qt::black));
}

void TTeklEdit::changeEvent(QEvent *e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        Anpassen();
}

void TTeklEdit::resizeEvent(QResizeEvent *e) {
    QLineEdit::resizeEvent(e);
    Anpassen();
}

// Besides setAcceptDrops(false), each drag event is ignored so no drop can reach the text.
void TTeklEdit::dragEnterEvent(QDragEnterEvent *e) { e->ignore(); }
void TTeklEdit::dragMoveEvent(QDragMoveEvent *e) { e->ignore(); }
void TTeklEdit::dropEvent(QDropEvent *e) { e->ignore(); }
