#include "foundation/meldung.h"

#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace meldung {

QString helpdatei;
bool warnungen_in_rot = false;
bool sound_on_warning = false;
bool last_dlg_canceled = false;
std::array<QString, msg_dlg_btn_count> meldButtonCaptions;
std::array<QString, 5> meldCaptions;
TPosition StandardCenterPosition = TPosition::poMainFormCenter;
bool darkstyle = false;
QString specialkey;

namespace {

// Measured caption widths; each kind is measured once, with the font of the
// first dialog that shows it.
std::array<int, msg_dlg_btn_count> ButtonWidths{};

// Product then quotient, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator) {
    const long long p = static_cast<long long>(number) * numerator;
    const long long q = (2 * std::llabs(p) + std::llabs(denominator)) / (2 * std::llabs(denominator));
    return static_cast<int>(((p < 0) != (denominator < 0)) ? -q : q);
}

QStyle::StandardPixmap icon_of(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
    }
    return QStyle::SP_CustomBase;
}

// Caption put on the button after it is created, where the table has one.
QString late_caption(TMsgDlgBtn b) {
    switch (b) {
    case mbSave: return QStringLiteral("Speichern");
    case mbSaveCopy: return QStringLiteral("Kopie speichern");
    case mbDiscard: return QStringLiteral("Änderungen verwerfen");
    case mbDiscardInput: return QStringLiteral("Eingaben verwerfen");
    case mbCancel: return QStringLiteral("&Abbrechen");
    case mbMin: return QStringLiteral("Mindestentgelt");
    case mbCut: return QStringLiteral("Kürzen auf BBG");
    case mbCorrect: return QStringLiteral("Korrigieren");
    default: return QString();
    }
}

bool takes_focus_by_vorgabe(TMsgDlgBtn b) {
    switch (b) {
    case mbYes: case mbNo: case mbOK: case mbSave: case mbSaveCopy: case mbDiscard:
    case mbDiscardInput: case mbCancel: case mbMin: case mbCut: case mbCorrect:
        return true;
    default:
        return false;
    }
}

void set_background(QWidget *w, QColor colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void set_text_colour(QWidget *w, QColor colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    w->setPalette(pal);
}

QRect screen_rect() {
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 1024, 768);
}

void place(TMsgForm *form) {
    if (form->Position == TPosition::poDesigned)
        return;
    QRect around = screen_rect();
    if (const QScreen *s = QGuiApplication::primaryScreen())
        around = s->availableGeometry();
    const QRect screen = around;
    if (form->Position == TPosition::poMainFormCenter) {
        const QWidget *main = main_form();
        if (main && main != form && main->isVisible())
            around = main->frameGeometry();
    }
    QPoint top_left = around.center() - QPoint(form->width() / 2, form->height() / 2);
    top_left.setX(std::clamp(top_left.x(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - form->width())));
    top_left.setY(std::clamp(top_left.y(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - form->height())));
    form->move(top_left);
}

}  // namespace

QWidget *main_form() {
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowType() != Qt::Window || qobject_cast<QDialog *>(w) || w->parentWidget())
            continue;
        if (w == QApplication::activeWindow())
            return w;
        if (!found && w->isVisible())
            found = w;
    }
    return found;
}

TMsgForm::TMsgForm(QWidget *AOwner) : QDialog(AOwner) {}

QString TMsgForm::GetFormText() const {
    const QString crlf = QStringLiteral("\r\n");
    QString buttons;
    for (const QPushButton *b : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        buttons += QLatin1Char('[') + b->text() + QStringLiteral("]   ");
    buttons.remove(QLatin1Char('&'));
    const QString caption = windowTitle();
    return caption + crlf + QString(caption.size(), QLatin1Char('=')) + crlf + crlf +
           (Message ? Message->Caption() : QString()) + crlf + crlf + buttons;
}

void TMsgForm::HelpButtonClick() {
    // No help viewer exists on this platform; the help context stays unused.
}

void TMsgForm::preview_keys_of_children() {
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool TMsgForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && watched != this)
        return key_preview(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void TMsgForm::keyPressEvent(QKeyEvent *e) {
    // A key that a control passed on has been previewed already.
    const QWidget *focused = focusWidget();
    if ((!focused || focused == this) && key_preview(e))
        return;
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TMsgForm::key_preview(QKeyEvent *e) {
    if (KeyDown(e))
        return true;
    MyKeyPress(e);
    return false;
}

void TMsgForm::CustomKeyDown(QKeyEvent *e) {
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                        Qt::MetaModifier);
    if (e->key() == Qt::Key_C && mods == Qt::ControlModifier) {
        QApplication::beep();
        QGuiApplication::clipboard()->setText(GetFormText());
    }
}

void TMsgForm::MyKeyPress(QKeyEvent *e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    for (const QChar c : e->text()) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            specialkey += c;
    }
}

bool TMsgForm::KeyDown(QKeyEvent *e) {
    CustomKeyDown(e);
    using namespace Typendef;
    if (e->key() == Qt::Key_F6 && !rechner_aktiv && !modul_solo && rechneraufruf) {
        QString wert;
        rechneraufruf(wert, QString());
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        for (QPushButton *b : findChildren<QPushButton *>()) {
            if (b->property("ModalResult").toInt() == 1) {
                b->click();
                break;
            }
        }
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        if (CancelButton)
            CancelButton->click();
        return true;
    }
    return false;
}

void TMsgForm::closeEvent(QCloseEvent *e) {
    // The dialog has no close box: closing it from outside counts as its
    // cancel button, and without one it stays open for an answer.
    e->ignore();
    if (CancelButton)
        CancelButton->click();
}

void TMsgForm::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    if (ActiveControl)
        ActiveControl->setFocus(Qt::ActiveWindowFocusReason);
}

QPoint GetAveCharSize(const QFont &font) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics fm(font);
    return QPoint(fm.horizontalAdvance(letters) / 52, fm.height());
}

TMsgForm *CreateMsgDialog(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                          int Vorgabe, const QString &check_msg, QWidget *AOwner) {
    auto *form = new TMsgForm(AOwner);
    form->setLayoutDirection(QGuiApplication::layoutDirection());
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font = form->font();
    if (!Typendef::prop_font.isEmpty())
        font.setFamily(Typendef::prop_font);
    if (Typendef::prop_font_size > 0)
        font.setPointSize(Typendef::prop_font_size);
    form->setFont(font);
    form->Position = TPosition::poMainFormCenter;

    if (darkstyle)
        set_background(form, QColor(0x4A, 0x4A, 0x4A));
    if (warnungen_in_rot && DlgType != mtInformation)
        set_background(form, QColor(0xFF, 0x9B, 0x9B));
    if ((DlgType == mtError || DlgType == mtWarning) && sound_on_warning)
        QApplication::beep();

    const QFontMetrics fm(font);
    const QPoint DialogUnits = GetAveCharSize(font);
    const int HorzMargin = MulDiv(8, DialogUnits.x(), 4);
    const int VertMargin = MulDiv(8, DialogUnits.y(), 8);
    const int HorzSpacing = MulDiv(10, DialogUnits.x(), 4);
    const int VertSpacing = MulDiv(10, DialogUnits.y(), 8);

    int ButtonWidth = MulDiv(50, DialogUnits.x(), 4);
    if (Buttons.contains(mbDiscard))
        ButtonWidth = MulDiv(90, DialogUnits.x(), 4);
    else if (Buttons.contains(mbSaveCopy) || Buttons.contains(mbDiscardInput) ||
             Buttons.contains(mbMin) || Buttons.contains(mbCut))
        ButtonWidth = MulDiv(80, DialogUnits.x(), 4);
    for (int i = 0; i < msg_dlg_btn_count; ++i) {
        const auto b = TMsgDlgBtn(i);
        if (!Buttons.contains(b))
            continue;
        if (ButtonWidths[i] == 0)
            ButtonWidths[i] = fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic,
                                              meldButtonCaptions[i])
                                  .width() +
                              8;
        ButtonWidth = std::max(ButtonWidth, ButtonWidths[i]);
    }
    const int ButtonHeight = 27;
    const int ButtonSpacing = MulDiv(4, DialogUnits.x(), 4);

    const QRect screen = screen_rect();
    const QString shown = qt_line_breaks(Msg);
    const QRect TextRect =
        fm.boundingRect(QRect(0, 0, screen.width() / 2, 0),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    int IconTextWidth = TextRect.width();
    int IconTextHeight = TextRect.height();

    const bool has_icon = DlgType != mtCustom;
    int CheckBoxHeight = 0;
    int CheckBoxWidth = 0;
    if (!check_msg.isEmpty()) {
        CheckBoxHeight = VertSpacing + DialogUnits.y() + 4;
        CheckBoxWidth = fm.horizontalAdvance(check_msg) + 19;
    }
    int IconCheckBoxWidth = CheckBoxWidth;
    if (has_icon) {
        IconTextWidth += HorzSpacing + 32;
        IconCheckBoxWidth += HorzSpacing + 32;
        IconTextHeight = std::max(IconTextHeight, 32);
    }
    const int ButtonCount = Buttons.count();
    const int ButtonGroupWidth =
        ButtonCount > 0 ? ButtonWidth * ButtonCount + ButtonSpacing * (ButtonCount - 1) : 0;

    const int ClientWidth =
        std::max(IconCheckBoxWidth, std::max(IconTextWidth, ButtonGroupWidth)) + 2 * HorzMargin;
    const int ClientHeight =
        IconTextHeight + CheckBoxHeight + ButtonHeight + VertSpacing + 2 * VertMargin;
    form->setFixedSize(ClientWidth, ClientHeight);
    form->move(screen.width() / 2 - ClientWidth / 2, screen.height() / 2 - ClientHeight / 2);

    form->setWindowTitle(DlgType == mtCustom ? QGuiApplication::applicationDisplayName()
                                             : meldCaptions[DlgType]);

    if (has_icon) {
        auto *image = new QLabel(form);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(form->style()->standardIcon(icon_of(DlgType), nullptr, form).pixmap(32, 32));
        image->setGeometry(HorzMargin, VertMargin, 32, 32);
    }

    auto *message = new TTeklLabel(form);
    form->Message = message;
    message->setObjectName(QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setCaption(Msg);
    if (darkstyle)
        set_text_colour(message, Qt::white);
    message->font_laden();
    const int ALeftText = IconTextWidth - TextRect.width() + HorzMargin;
    int ALeft = ALeftText;
    if (form->layoutDirection() == Qt::RightToLeft)
        ALeft = ClientWidth - ALeft - TextRect.width();
    message->setGeometry(ALeft, VertMargin, TextRect.width(), TextRect.height());

    const TMsgDlgBtn DefaultButton =
        Buttons.contains(mbOK) ? mbOK : Buttons.contains(mbYes) ? mbYes : mbRetry;

    if (!check_msg.isEmpty()) {
        auto *box = new QCheckBox(form);
        box->setObjectName(QStringLiteral("Checkbox1"));
        if (darkstyle)
            set_text_colour(box, Qt::white);
        box->setGeometry(ALeftText, VertMargin + IconTextHeight + VertSpacing, 17, 17);
        box->setFocusPolicy(Qt::ClickFocus);
        auto *label = new TTeklLabel(form);
        label->setObjectName(QStringLiteral("Checklabel1"));
        form->beschreib = label;
        set_text_colour(label, darkstyle ? Qt::white : Qt::black);
        label->setWordWrap(false);
        label->AutoSize = true;
        label->setCaption(check_msg);
        label->move(box->x() + 18, box->y());
        label->font_laden();
    }

    int X = (ClientWidth - ButtonGroupWidth) / 2;
    const int ButtonTop = IconTextHeight + VertMargin + VertSpacing + CheckBoxHeight;
    QPushButton *focus_candidate = nullptr;
    QPushButton *first_button = nullptr;
    for (int i = 0; i < msg_dlg_btn_count; ++i) {
        const auto b = TMsgDlgBtn(i);
        if (!Buttons.contains(b))
            continue;
        auto *button = new QPushButton(meldButtonCaptions[i], form);
        button->setObjectName(QString::fromLatin1(ButtonNames[i]));
        const int result = ModalResults[i];
        button->setProperty("ModalResult", result);
        button->setAutoDefault(true);
        button->setDefault(b == DefaultButton);
        if (b == mbCancel)
            form->CancelButton = button;
        button->setGeometry(X, ButtonTop, ButtonWidth, ButtonHeight);
        X += ButtonWidth + ButtonSpacing;
        if (b == mbHelp)
            QObject::connect(button, &QPushButton::clicked, form, &TMsgForm::HelpButtonClick);
        else
            QObject::connect(button, &QPushButton::clicked, form, [form, result] { form->done(result); });
        if (const QString late = late_caption(b); !late.isEmpty())
            button->setText(late);
        if (takes_focus_by_vorgabe(b) && Vorgabe == result)
            focus_candidate = button;
        if (!first_button)
            first_button = button;
    }
    // Without a candidate the first button has the focus, not the default one.
    if (!focus_candidate)
        focus_candidate = first_button;
    if (focus_candidate) {
        form->ActiveControl = focus_candidate;
        focus_candidate->setFocus();
    }
    form->preview_keys_of_children();
    return form;
}

int MsgDlgPosHelp(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                  int X, int Y, int Vorgabe, const QString &HelpFileName,
                  const QString &check_msg, QWidget *AOwner) {
    specialkey.clear();
    const QPointer<TMsgForm> form = CreateMsgDialog(Msg, DlgType, Buttons, Vorgabe, check_msg, AOwner);
    struct Free {
        const QPointer<TMsgForm> &form;
        ~Free() { delete form.data(); }
    } free_form{form};

    form->HelpContext = HelpCtx;
    form->HelpFile = HelpFileName;
    if (X >= 0)
        form->move(X, form->y());
    if (Y >= 0)
        form->move(form->x(), Y);
    if (X < 0 && Y < 0) {
        form->Position = StandardCenterPosition;
        place(form);
    }
    int result = form->exec();
    if (!form)
        return result;
    for (const QCheckBox *box : form->findChildren<QCheckBox *>())
        if (box->isChecked())
            result += 64;
    return result;
}

std::uint16_t Meld(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                   int Vorgabe, QWidget *AOwner) {
    return static_cast<std::uint16_t>(MsgDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, -1, -1,
                                                    Vorgabe, helpdatei, QString(), AOwner));
}

void melderror(const QString &msg, QWidget *AOwner) {
    Meld(msg, mtError, {mbOK}, 0, 0, AOwner);
}

void meldinfo(const QString &msg, QWidget *AOwner) {
    Meld(msg, mtInformation, {mbOK}, 0, 0, AOwner);
}

std::uint16_t frage(const QString &msg, int Vorgabe) {
    return Meld(msg, mtWarning, {mbYes, mbNo}, 0, Vorgabe, nullptr);
}

void init() {
    helpdatei.clear();
    warnungen_in_rot = false;
    sound_on_warning = false;
    last_dlg_canceled = false;
    meldButtonCaptions = {
        QStringLiteral("&Ja"),         QStringLiteral("&Nein"),        QStringLiteral("&OK"),
        QString(),                     QString(),                      QString(),
        QString(),                     QStringLiteral("&Abbrechen"),   QStringLiteral("&Abbrechen"),
        QStringLiteral("&Wiederholen"), QStringLiteral("&Ignorieren"), QStringLiteral("Alle"),
        QStringLiteral("Alle Nein"),   QStringLiteral("Alle Ja"),      QStringLiteral("&Hilfe"),
        QString(),                     QString(),                      QString()};
    meldCaptions = {QStringLiteral("Warnung"), QStringLiteral("Fehler"),
                    QStringLiteral("Information"), QStringLiteral("Bestätigung"), QString()};
    StandardCenterPosition = TPosition::poMainFormCenter;
    darkstyle = false;
    specialkey.clear();
}

}  // namespace meldung
