#include "foundation/tekledit.h"

#include "foundation/guarded.h"
#include "foundation/meldung.h"
#include "foundation/typendef.h"

#include <QDialog>
#include <QEnterEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>

namespace {

void set_plain_style(QWidget *w) {
    QFont f = w->font();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    w->setFont(f);
}

struct Selection {
    int start = 0;
    int length = 0;
};

// The caret position when nothing is selected, as the original edit reports it.
Selection selection_of(const QLineEdit *edit) {
    if (edit->hasSelectedText())
        return {edit->selectionStart(), int(edit->selectedText().size())};
    return {edit->cursorPosition(), 0};
}

}  // namespace

void set_font(QWidget *w, const QString &family, int points) {
    QFont f = w->font();
    if (!family.isEmpty())
        f.setFamily(family);
    if (points > 0)
        f.setPointSize(points);
    w->setFont(f);
}

QString qt_line_breaks(const QString &text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar(13), QChar(10));
    return s;
}

TTeklLabel::TTeklLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    set_plain_style(this);
    if (font().fixedPitch())
        set_font(this, Typendef::xp_fix_font, Typendef::xp_fix_font_size + Ffontsizing);
    else
        set_font(this, Typendef::xp_prop_font, Typendef::xp_prop_font_size + Ffontsizing);
}

void TTeklLabel::setCaption(const QString &caption) {
    FCaption = caption;
    setText(qt_line_breaks(GetLabelText()));
    if (AutoSize && !wordWrap())
        adjustSize();
}

QString TTeklLabel::GetLabelText() const {
    QString s = FCaption;
    s.replace(QChar(0x00AC), QChar(13));
    return s;
}

void TTeklLabel::setfontsizing(int value) {
    Ffontsizing = value;
    font_laden();
}

bool TTeklLabel::uses_fallback_font() const {
    const QString &fallback =
        font().fixedPitch() ? Typendef::xp_fix_font : Typendef::xp_prop_font;
    return font().family().compare(fallback, Qt::CaseInsensitive) == 0;
}

void TTeklLabel::Loaded() { load_actions(); }

void TTeklLabel::load_actions() {
    if (uses_fallback_font()) {
        FLeftDesignTime = x();
        FWidthDesignTime = width();
    } else {
        FLeftDesignTime = x() - FLeftAdjust;
        FWidthDesignTime = width() - FLeftAdjust;
    }
    font_laden();
}

void TTeklLabel::font_laden() {
    const int left = x();
    const int w = width();
    if (font().fixedPitch())
        set_font(this, Typendef::fix_font, Typendef::fix_font_size + Ffontsizing);
    else
        set_font(this, Typendef::prop_font, Typendef::prop_font_size + Ffontsizing);
    if (!wordWrap()) {
        if (AutoSize) {
            adjustSize();
        } else {
            move(left, y());
            resize(w, height());
        }
    } else if (AutoSize) {
        resize(width(), heightForWidth(width()));
    }
    if (FLeftAdjust == 0)
        return;
    const int adjust = uses_fallback_font() ? 0 : FLeftAdjust;
    if (alignment() & Qt::AlignHCenter)
        resize(FWidthDesignTime + adjust, height());
    else if (!(alignment() & Qt::AlignRight))
        move(FLeftDesignTime + adjust, y());
}

TteklBitBtn::TteklBitBtn(QWidget *parent) : QPushButton(parent) {
    resize(82, 27);
    set_plain_style(this);
    set_font(this, Typendef::xp_prop_font, Typendef::xp_prop_font_size);
    // Never a dialog's default by itself: a plain Enter in a field that does
    // not use it must not press a button (a focused button handles Enter).
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { run_guarded([this] { Click(); }); });
}

void TteklBitBtn::setGlyph(const QPixmap &glyph, int NumGlyphs) {
    const int n = std::max(1, NumGlyphs);
    const int w = glyph.width() / n;
    QIcon icon;
    icon.addPixmap(glyph.copy(0, 0, w, glyph.height()), QIcon::Normal);
    if (n >= 2)
        icon.addPixmap(glyph.copy(w, 0, w, glyph.height()), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(w, glyph.height()));
}

void TteklBitBtn::Loaded() { font_laden(); }

void TteklBitBtn::font_laden() { set_font(this, Typendef::prop_font, Typendef::prop_font_size); }

void TteklBitBtn::cursor_home() {
    if (qobject_cast<QLineEdit *>(FMerk_LastControl.data())) {
        FMerk_SelStart = 0;
        FMerk_SelLength = 0;
    }
}

void TteklBitBtn::give_focus_back(QWidget *control, int sel_start, int sel_length) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setSelection(sel_start, sel_length);
}

void TteklBitBtn::enterEvent(QEnterEvent *e) {
    QPushButton::enterEvent(e);
    FLastControl = window()->focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(FLastControl.data())) {
        const Selection s = selection_of(edit);
        FSelStart = s.start;
        FSelLength = s.length;
    }
}

void TteklBitBtn::leaveEvent(QEvent *e) {
    QPushButton::leaveEvent(e);
    const QWidget *focused = window()->focusWidget();
    const bool form_has_focus = !focused || focused == window();
    if (form_has_focus && !CheckInExit && RestoreFocus && FLastControl)
        give_focus_back(FLastControl, FSelStart, FSelLength);
    FLastControl = nullptr;
    FSelStart = 0;
    FSelLength = 0;
}

void TteklBitBtn::Click() {
    const QPointer<TteklBitBtn> self(this);
    int form_result = ModalResult;
    setFocus(Qt::MouseFocusReason);
    fehler_aufgetreten = false;
    FMerk_LastControl = FLastControl;
    FMerk_SelStart = FSelStart;
    FMerk_SelLength = FSelLength;
    if (OnClick)
        OnClick(this);
    if (!self)
        return;

    if (RestoreFocus) {
        QWidget *kept = FMerk_LastControl;
        if (kept && kept->isVisible() && kept->isEnabled())
            give_focus_back(kept, FMerk_SelStart, FMerk_SelLength);
        else
            focus_next_control(this);
    } else if (fehler_aufgetreten) {
        form_result = 0;
    } else if (form_result != 2) {
        focus_next_control(this);
    }
    if (auto *dialog = qobject_cast<QDialog *>(window()); dialog && form_result != 0)
        dialog->done(form_result);
}

void TteklBitBtn::focusOutEvent(QFocusEvent *e) {
    QPushButton::focusOutEvent(e);
    // Only a move to another control of the window is an exit.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        DoExit();
}

void TteklBitBtn::DoExit() {
    if (OnExit)
        OnExit(this);
}

void TteklBitBtn::keyPressEvent(QKeyEvent *e) {
    using namespace Typendef;
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (e->key()) {
    case Qt::Key_F6:
        if (!rechner_aktiv && !modul_solo && rechneraufruf) {
            QString wert;
            rechneraufruf(wert, QString());
            e->accept();
            return;
        }
        break;
    case Qt::Key_F7:
        if (personinfoaufruf && !personinfo_aktiv)
            personinfoaufruf(false);
        break;
    case Qt::Key_F:
        if (showfieldnames && mods == (Qt::ControlModifier | Qt::AltModifier))
            meldung::meldinfo(QStringLiteral("Feldname: ") + objectName(), nullptr);
        break;
    default:
        break;
    }

    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && mods == Qt::NoModifier && return_to_tab && !return_to_confirm) {
        // Enter moves on to the next field instead of pressing the button.
        QChar key(13);
        if (OnKeyPress)
            OnKeyPress(this, key);
        QChar none(0);
        if (OnKeyPress)
            OnKeyPress(this, none);
        e->accept();
        QMetaObject::invokeMethod(
            this, [self = QPointer<TteklBitBtn>(this)] {
                if (self)
                    focus_next_control(self);
            },
            Qt::QueuedConnection);
        return;
    }
    if (enter && mods == Qt::NoModifier) {
        // A focused button answers Enter in any window, not only in dialogs.
        click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
    if (OnKeyPress && !e->text().isEmpty()) {
        QChar key = e->text().front();
        OnKeyPress(this, key);
    }
}

void focus_next_control(QWidget *from) {
    QWidget *top = from->window();
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == top && w != top && (w->focusPolicy() & Qt::TabFocus) &&
            w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
