#include "foundation/datum_f.h"
#include "foundation/guarded.h"
#include "foundation/meldung.h"
#include "foundation/string_f.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QTimer>
#include <QToolButton>

namespace {

const int spin_breite = 15;

// Height of an edit field in its font, less the reduction the font asks for.
void hoehe_setzen(QWidget *feld, int reduce_height) {
    feld->resize(feld->width(), feld->sizeHint().height() - reduce_height);
}

// Only a move to another control of the same window leaves a field; a
// message box or a menu opening over it does not.
bool verlassen(const QWidget *feld, const QFocusEvent *e) {
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return false;
    const QWidget *neu = QApplication::focusWidget();
    return !neu || neu->window() == feld->window();
}

// No check while the dialog is being cancelled, or when the focus went to a
// button that was entered from the field and does not check on exit.
bool ohne_pruefung(const QWidget *feld, QWidget *neu) {
    if (const auto *dialog = qobject_cast<const QDialog *>(feld->window());
        dialog && dialog->result() == 2)
        return true;
    const auto *button = qobject_cast<const TteklBitBtn *>(neu);
    return button && button->LastControl() && !button->CheckInExit;
}

// After a failed check the dialog must not close: the button that took the
// focus lets go of the pressed mouse and the modal result is reset.
void nach_fehler(QWidget *feld, QWidget *neu) {
    if (auto *button = qobject_cast<QAbstractButton *>(neu)) {
        button->setDown(false);
        QTimer::singleShot(0, button, [button] { button->setDown(false); });
    }
    if (auto *dialog = qobject_cast<QDialog *>(feld->window()))
        dialog->setResult(0);
}

// The message box took the window's activation; the field gets both back.
void zurueck_in_das_feld(QWidget *feld) {
    feld->activateWindow();
    feld->setFocus(Qt::OtherFocusReason);
}

bool leer(const QString &s) { return String_f::trim(s).isEmpty(); }

}  // namespace

TSpinButton::TSpinButton(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    for (QToolButton *b : {up_, down_})
        connect(b, &QToolButton::pressed, this, [this] { fokus_holen(); });
    connect(up_, &QToolButton::clicked, this, [this] {
        run_guarded([this] {
            if (OnUpClick)
                OnUpClick();
        });
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        run_guarded([this] {
            if (OnDownClick)
                OnDownClick();
        });
    });
}

// The arrows count in the focus control: the field being left is checked
// first, and when it keeps the focus the arrow does nothing.
void TSpinButton::fokus_holen() {
    if (!FocusControl || FocusControl->hasFocus() || !FocusControl->isEnabled())
        return;
    FocusControl->setFocus(Qt::MouseFocusReason);
    if (!FocusControl->hasFocus())
        loslassen();
}

void TSpinButton::loslassen() {
    up_->setDown(false);
    down_->setDown(false);
}

void TSpinButton::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    const int oben = height() / 2;
    up_->setGeometry(0, 0, width(), oben);
    down_->setGeometry(0, oben, width(), height() - oben);
}

TJahrSpin::TJahrSpin(QWidget *parent) : QWidget(parent) {
    FJahr = 1900;
    ReadOnlyColor = QApplication::palette().color(QPalette::Button);

    FTextfeld = new TTeklEdit(this);
    FTextfeld->setObjectName(QStringLiteral("jahr"));
    FTextfeld->setmaske(QStringLiteral("9999"));
    FTextfeld->Fueberschreiben = true;
    FTextfeld->move(0, 0);
    FTextfeld->Flaengsterstring = QStringLiteral("9999");
    FTextfeld->Fspezial_loeschung = 1;  // the first digit typed replaces the old year
    set_font(FTextfeld, Typendef::xp_fix_font, Typendef::xp_fix_font_size);
    hoehe_setzen(FTextfeld, Typendef::xp_fix_font_reduce_height);
    FTextfeld->Anpassen();
    FTextfeld->OnChange = [this](QObject *) { change(); };
    FTextfeld->OnWrongKey = [this](QObject *Sender, QChar &key, QString &inhalt) {
        wrong(Sender, key, inhalt);
    };
    FTextfeld->installEventFilter(this);
    setFocusProxy(FTextfeld);

    FSpinButton = new TSpinButton(this);
    FSpinButton->OnUpClick = [this] { UpClick(); };
    FSpinButton->OnDownClick = [this] { DownClick(); };
    FSpinButton->FocusControl = FTextfeld;
    groesse_setzen();

    // The spinner's own colour; the field and the arrows cover it.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0, 0));
    setPalette(pal);
}

TJahrSpin::~TJahrSpin() { FTextfeld->removeEventFilter(this); }

void TJahrSpin::groesse_setzen() {
    FSpinButton->setGeometry(FTextfeld->width() - 1, 0, spin_breite, FTextfeld->height());
    resize(FTextfeld->width() + (FSpinButton->isHidden() ? 0 : spin_breite), FTextfeld->height());
}

void TJahrSpin::Loaded() { font_laden(); }

void TJahrSpin::font_laden() {
    const int rechts = x() + width();
    set_font(FTextfeld, Typendef::fix_font, Typendef::fix_font_size);
    hoehe_setzen(FTextfeld, 0);
    FTextfeld->Anpassen();
    hoehe_setzen(FTextfeld, Typendef::fix_font_reduce_height);
    groesse_setzen();
    if (Rechtsbuendig)
        move(rechts - width(), y());
}

void TJahrSpin::setjahr(int w) {
    if (w < 1900 || w > 2155)
        throw ERangeError(QStringLiteral(
            "Die Jahreszahl ist außerhalb des Bereiches 1900 bis 2155! [programminterner Fehler!]"));
    FJahr = w;
}

void TJahrSpin::set_readonlyfield(bool value) {
    Freadonlyfield = value;
    setcolor(value ? ReadOnlyColor : QApplication::palette().color(QPalette::Base));
    FTextfeld->ReadOnlyColor = ReadOnlyColor;
    FTextfeld->set_readonlyfield(value);
    FSpinButton->setEnabled(!value);
}

bool TJahrSpin::getautosel() const { return FTextfeld->autoselect; }
void TJahrSpin::setautosel(bool value) { FTextfeld->autoselect = value; }
bool TJahrSpin::read_fehler() const { return FTextfeld->fehler_aufgetreten; }
void TJahrSpin::set_fehler(bool value) { FTextfeld->fehler_aufgetreten = value; }
QString TJahrSpin::gettext() const { return FTextfeld->text(); }
void TJahrSpin::settext(const QString &value) { FTextfeld->setText(value); }
QColor TJahrSpin::getcolor() const { return FTextfeld->palette().color(QPalette::Base); }

void TJahrSpin::setcolor(const QColor &value) {
    QPalette pal = FTextfeld->palette();
    pal.setColor(QPalette::Base, value);
    FTextfeld->setPalette(pal);
}

bool TJahrSpin::GetEnabled() const { return FTextfeld->isEnabled(); }

void TJahrSpin::SetEnabled(bool value) {
    FTextfeld->setEnabled(value);
    FSpinButton->setVisible(value);
    resize(FTextfeld->width() + (value ? spin_breite : 0), height());
    update();
}

void TJahrSpin::SetFocus() { FTextfeld->setFocus(Qt::OtherFocusReason); }

void TJahrSpin::change() {
    if (OnChange)
        OnChange(this);
}

void TJahrSpin::UpClick() { zaehlen(1, Typendef::jahr_angeben_vor_hochzaehlen); }

void TJahrSpin::DownClick() { zaehlen(-1, Typendef::jahr_angeben_vor_runterzaehlen); }

void TJahrSpin::zaehlen(int schritt, const QString &fehlermeldung) {
    QString t = (QStringLiteral("01.01.") + gettext()).leftJustified(10, QLatin1Char(' '));
    if (!Datum_f::datum_zulaessig(t)) {
        // An arrow held down would go on repeating behind the message.
        FSpinButton->loslassen();
        meldung::melderror(fehlermeldung, nullptr);
        FSpinButton->loslassen();
        zurueck_in_das_feld(FTextfeld);
        return;
    }
    Datum_f::komplettiere_datum(t);
    int jahr = t.mid(6, 4).toInt() + schritt;
    if (jahr > max_jahr)
        jahr = max_jahr;
    if (jahr < min_jahr)
        jahr = min_jahr;
    settext(QString::number(jahr));
}

void TJahrSpin::wrong(QObject *, QChar &key, QString &inhalt) {
    if (key == u'+' || key == u'-') {
        settext(inhalt);
        if (key == u'+')
            UpClick();
        else
            DownClick();
        inhalt = gettext();
    }
    if (OnWrongKey) {
        QString t = gettext();
        OnWrongKey(this, key, t);
        settext(t);
        inhalt = t;  // else the field's own edit would put back the text from before
    }
}

bool TJahrSpin::eventFilter(QObject *watched, QEvent *event) {
    if (watched != FTextfeld || event->type() != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    const bool auswahl = FTextfeld->hasSelectedText();
    FExitSelStart = auswahl ? FTextfeld->selectionStart() : FTextfeld->cursorPosition();
    FExitSelLength = auswahl ? int(FTextfeld->selectedText().size()) : 0;
    // The field drops its selection and caret first, as on any exit; a failed
    // check gives them back.
    static_cast<QObject *>(FTextfeld)->event(event);
    QWidget *neu = QApplication::focusWidget();
    if (verlassen(this, static_cast<QFocusEvent *>(event)) && !(neu && isAncestorOf(neu)))
        run_guarded([&] { DoExit(neu); });
    return true;
}

void TJahrSpin::DoExit(QWidget *neu) {
    set_fehler(false);

    if (!ohne_pruefung(this, neu) && !(leer_erlaubt && leer(gettext()))) {
        QString t = (QStringLiteral("01.01.") + gettext()).leftJustified(10, QLatin1Char(' '));
        if (Datum_f::datum_zulaessig(t)) {
            Datum_f::komplettiere_datum(t);
            settext(t.mid(6, 4));
        } else {
            set_fehler(true);
            meldung::melderror(leer(gettext()) ? Typendef::jahr_angeben : Typendef::jahr_unzulaessig,
                               nullptr);
            FTextfeld->zurueckholen(FExitSelStart, FExitSelLength);
        }
    }

    if (!read_fehler()) {
        if (OnExit)
            OnExit(this);
        if (read_fehler())
            FTextfeld->setFocus(Qt::OtherFocusReason);
        else if (!QApplication::focusWidget())
            focus_next_control(FTextfeld);
    } else {
        nach_fehler(this, neu);
    }
}

TTextfeld::TTextfeld(QWidget *parent) : TTeklEdit(parent) {
    autoselect = false;
    setmaske(QString(20, QLatin1Char(' ')));
    Flaengsterstring = QString(20, QLatin1Char('W'));
    set_font(this, Typendef::xp_prop_font, Typendef::xp_prop_font_size);
    hoehe_setzen(this, Typendef::xp_prop_font_reduce_height);
    Anpassen();
}

void TTextfeld::LaengstenSetzen(const QString &value) {
    Flaengsterstring = value;
    Anpassen();
}

void TTextfeld::Loaded() { font_laden(); }

void TTextfeld::font_laden() {
    set_font(this, Typendef::prop_font, Typendef::prop_font_size);
    hoehe_setzen(this, Typendef::prop_font_reduce_height);
}

void TTextfeld::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
    if (Key == Qt::Key_F2 && !ReadOnlyField())
        meldung::meldinfo(QStringLiteral("F2"), nullptr);
    const Qt::KeyboardModifiers ctrl_alt = Qt::ControlModifier | Qt::AltModifier;
    if (Typendef::showfieldnames && Key == Qt::Key_F && (Shift & ctrl_alt) == ctrl_alt) {
        meldung::meldinfo(QStringLiteral("Feldname: ") + objectName(), nullptr);
        Key = 0;
        return;
    }
    TTeklEdit::KeyDown(Key, Shift);
}

void TTextfeld::focusOutEvent(QFocusEvent *e) {
    // Only the selection on leaving is given back after a failed check: the
    // message of that check takes the focus from the field once more.
    const bool exit = verlassen(this, e);
    if (exit) {
        const bool auswahl = hasSelectedText();
        FExitSelStart = auswahl ? selectionStart() : cursorPosition();
        FExitSelLength = auswahl ? int(selectedText().size()) : 0;
    }
    TTeklEdit::focusOutEvent(e);
    if (exit) {
        QWidget *neu = QApplication::focusWidget();
        run_guarded([&] { DoExit(neu); });
    }
}

void TTextfeld::DoExit(QWidget *neu) {
    fehler_aufgetreten = false;
    if (!ohne_pruefung(this, neu) && !(Leer_Erlaubt && leer(text())) && !ReadOnlyField() &&
        leer(text())) {
        zurueck_in_das_feld(this);
        meldung::melderror(Typendef::etwas_eingeben, nullptr);
        activateWindow();
        fehler_aufgetreten = true;
        setSelection(FExitSelStart, FExitSelLength);
    }

    if (!fehler_aufgetreten) {
        if (OnExit)
            OnExit(this);
        if (fehler_aufgetreten)
            setFocus(Qt::OtherFocusReason);
        else if (!QApplication::focusWidget())
            focus_next_control(this);
    } else {
        nach_fehler(this, neu);
    }
}
