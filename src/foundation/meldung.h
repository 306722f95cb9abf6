#pragma once

#include "foundation/feld.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>

class QFont;
class QKeyEvent;
class TJahrSpin;
class TTeklLabel;
class TTextfeld;

// Every modal message of the system: a dialog laid out at run time from the
// average character size of its font.
namespace meldung {

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : std::uint8_t {
    mbYes, mbNo, mbOK, mbSave, mbSaveCopy, mbDiscard, mbDiscardInput, mbCancel, mbAbort,
    mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbMin, mbCut, mbCorrect
};
inline constexpr int msg_dlg_btn_count = 18;

// A set of buttons, bit n for button n.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
        for (TMsgDlgBtn b : buttons)
            bits_ |= std::uint32_t(1) << b;
    }
    constexpr bool contains(TMsgDlgBtn b) const { return (bits_ >> b) & 1u; }
    constexpr int count() const { return std::popcount(bits_); }
    constexpr std::uint32_t bits() const { return bits_; }
    friend constexpr bool operator==(TMsgDlgButtons, TMsgDlgButtons) = default;

private:
    std::uint32_t bits_ = 0;
};

inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

inline constexpr std::array<const char *, msg_dlg_btn_count> ButtonNames = {
    "Yes", "No", "OK", "Save", "SaveCopy", "DiscardPerson", "Discard", "Cancel", "Abort",
    "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help", "Minimum", "Cut", "Correct"};
inline constexpr std::array<int, msg_dlg_btn_count> ModalResults = {
    6, 7, 1, 24, 25, 26, 27, 2, 3, 4, 5, 12, 13, 14, 0, 28, 29, 30};

// Where a dialog is placed when shown.
enum class TPosition { poDesigned, poScreenCenter, poMainFormCenter };

extern QString helpdatei;
extern bool warnungen_in_rot;
extern bool sound_on_warning;
extern bool last_dlg_canceled;
extern std::array<QString, msg_dlg_btn_count> meldButtonCaptions;
extern std::array<QString, 5> meldCaptions;
extern TPosition StandardCenterPosition;
extern bool darkstyle;
extern QString specialkey;  // letters and digits typed while the last dialog was open

// The dialog form. Only the message and check-box labels are created here;
// the other fields are for forms that embed an input.
class TMsgForm : public QDialog {
    Q_OBJECT
public:
    explicit TMsgForm(QWidget *AOwner);

    TTeklLabel *Message = nullptr;
    TTeklLabel *beschreib = nullptr;
    TTextfeld *textfeld = nullptr;
    TJahrSpin *jahrspin = nullptr;
    Feld<QWidget *, 0, 30> radios;

    // Caption, underline, message and the push buttons; never an edit field,
    // so a typed password cannot reach the clipboard.
    QString GetFormText() const;

    void HelpButtonClick();

    int HelpContext = 0;
    QString HelpFile;
    QPointer<QWidget> ActiveControl;      // gets the focus when shown
    QPointer<QPushButton> CancelButton;   // pressed by Escape
    TPosition Position = TPosition::poMainFormCenter;

    // Sees every key of the form's controls before they do.
    void preview_keys_of_children();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool key_preview(QKeyEvent *e);
    void CustomKeyDown(QKeyEvent *e);
    void MyKeyPress(QKeyEvent *e);
    bool KeyDown(QKeyEvent *e);
};

// Average width and the height of a character of the font: the dialog units.
QPoint GetAveCharSize(const QFont &font);

// Builds the dialog; the caller shows and frees it.
TMsgForm *CreateMsgDialog(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                         int Vorgabe, const QString &check_msg, QWidget *AOwner);

// Shows the dialog modally at X/Y (each only when >= 0) and returns its modal
// result, plus 64 for a ticked check box.
int MsgDlgPosHelp(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                  int X, int Y, int Vorgabe, const QString &HelpFileName,
                  const QString &check_msg, QWidget *AOwner);

// Vorgabe is the modal result of the button that gets the focus (0: none).
std::uint16_t Meld(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                   int Vorgabe, QWidget *AOwner);
void melderror(const QString &msg, QWidget *AOwner);
void meldinfo(const QString &msg, QWidget *AOwner);
// 6 for yes, 7 for no; Vorgabe 6 or 7 puts the focus on that button.
std::uint16_t frage(const QString &msg, int Vorgabe);

// The program's single main window, or null before it exists.
QWidget *main_form();

void init();

}  // namespace meldung
