#include "foundation/frmstand.h"

#include "foundation/guarded.h"
#include "foundation/meldung.h"
#include "foundation/string_f.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <stdexcept>

namespace frmstand {
Tstandard *standard = nullptr;

void create_standard() {
    standard = new Tstandard;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        delete standard;
        standard = nullptr;
    });
}
}  // namespace frmstand

namespace {

// A text that is no integer, as the platform's conversion reports it.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &text)
        : std::runtime_error(
              (QStringLiteral("'") + text + QStringLiteral("' ist kein gültiger Integerwert"))
                  .toStdString()) {}
};

int StrToInt(const QString &s) {
    if (s.isEmpty() || !String_f::string_to_ganzzahl_ok(s))
        throw EConvertError(s);
    return String_f::string_to_ganzzahl(s);
}

QFont tahoma(int pixel_height) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixel_height);
    return f;
}

TteklBitBtn *knopf(Tstandard *form, const char *name, const QString &caption, int left,
                   int modal_result) {
    auto *b = new TteklBitBtn(form);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 662, 82, 27);
    b->setText(caption);
    b->ModalResult = modal_result;
    b->setFont(tahoma(13));
    b->Loaded();
    return b;
}

bool ist_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

Tstandard::Tstandard(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("standard"));
    setWindowTitle(QStringLiteral("standard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    setFont(tahoma(11));
    setFixedSize(1014, 697);

    btn_ok = knopf(this, "btn_ok", QStringLiteral("OK"), 677, 1);
    btn_abbrechen = knopf(this, "btn_abbrechen", QStringLiteral("Abbrechen"), 760, 2);
    btn_videohelp = knopf(this, "btn_videohelp", QStringLiteral("Video-Hilfe"), 842, 0);
    btn_hilfe = knopf(this, "btn_hilfe", QStringLiteral("Hilfe"), 924, 0);
    for (TteklBitBtn *b : {btn_abbrechen, btn_videohelp, btn_hilfe}) {
        b->CheckInExit = false;
        b->RestoreFocus = true;
    }
    btn_videohelp->OnClick = [this](QObject *) { btn_videohelpClick(); };
    setTabOrder(btn_ok, btn_abbrechen);
    setTabOrder(btn_abbrechen, btn_videohelp);
    setTabOrder(btn_videohelp, btn_hilfe);

    FormCreate();
}

Tstandard::~Tstandard() { qApp->removeEventFilter(this); }

void Tstandard::FormCreate() {
    set_frage(QStringLiteral("Wollen Sie wirklich abbrechen?"));
    still = !Typendef::bei_abbr_fragen;
}

void Tstandard::btn_videohelpClick() {
    meldung::meldinfo(QStringLiteral("Für diese Programmfunktion ist derzeit noch keine "
                                     "Video-Hilfe vorhanden!") +
                          QChar(13) + QChar(13) +
                          QStringLiteral("Bitte rufen Sie stattdessen unter 'Hilfe' das "
                                         "textorientierte Hilfe- und Informationssystem auf!"),
                      nullptr);
}

void Tstandard::done(int r) {
    setResult(r);
    bool CanClose = true;
    if (isVisible())
        FormCloseQuery(CanClose);
    if (CanClose)
        QDialog::done(r);
}

void Tstandard::reject() { done(2); }

void Tstandard::FormCloseQuery(bool &CanClose) {
    CanClose = true;
    if (result() == 2 && !still && meldung::frage(Ffrage, 7) != 6) {
        setResult(0);
        CanClose = false;
    }
}

bool Tstandard::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    const bool ctrl = Shift & Qt::ControlModifier;
    if (ctrl && (Shift & Qt::ShiftModifier) && Key == Qt::Key_F12) {
        Typendef::font_umschalten(Shift & Qt::AltModifier);
        Typendef::komponenten_neu_zeichnen();
        return false;
    }
    if (ctrl && ist_enter(Key)) {
        // As a mouse click on OK: the button takes the focus, so that a field
        // left for it checks its input, and is clicked only if it kept it.
        btn_ok->setFocus(Qt::MouseFocusReason);
        if (focusWidget() == btn_ok)
            btn_ok->click();
        return true;
    }
    return false;
}

bool Tstandard::eventFilter(QObject *watched, QEvent *event) {
    // Key preview: the form sees each key before the control with the focus.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w != this && w->window() == this && w == QApplication::focusWidget()) {
            const auto *k = static_cast<QKeyEvent *>(event);
            bool used = false;
            run_guarded([&] { used = FormKeyDown(k->key(), k->modifiers()); });
            if (used)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tstandard::keyPressEvent(QKeyEvent *e) {
    // Keys of the form itself; those of its controls were previewed already.
    const QWidget *focused = focusWidget();
    if (!focused || focused == this) {
        bool used = false;
        run_guarded([&] { used = FormKeyDown(e->key(), e->modifiers()); });
        if (used) {
            e->accept();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void Tstandard::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    if (const QWidget *main = meldung::main_form(); main && main != this && main->isVisible())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    qApp->installEventFilter(this);
    run_guarded([this] { FormShow(); });
}

void Tstandard::hideEvent(QHideEvent *e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        qApp->removeEventFilter(this);
}

void Tstandard::FormShow() {
    fix_client_width = -1;
    fix_client_height = -1;
    const auto *label = findChild<QLabel *>(QStringLiteral("lset_clientarea"));
    if (!label)
        return;
    const auto *tekl = qobject_cast<const TTeklLabel *>(label);
    const QString s = tekl ? tekl->Caption() : label->text();
    const qsizetype p = s.indexOf(QStringLiteral(" x "));
    const int breite = StrToInt(p >= 0 ? s.left(p) : QString());
    const int hoehe = StrToInt(s.mid(p >= 0 ? p + 3 : 2, 999));
    fix_client_width = breite;
    fix_client_height = hoehe;
}

void Tstandard::paintEvent(QPaintEvent *e) {
    QDialog::paintEvent(e);
    FormPaint();
}

void Tstandard::FormPaint() {
    if (fix_client_width > -1 && width() != fix_client_width)
        setFixedWidth(fix_client_width);
    if (fix_client_height > -1 && height() != fix_client_height)
        setFixedHeight(fix_client_height);
}
