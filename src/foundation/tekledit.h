#pragma once

#include "foundation/tekledit_maske.h"

#include <QByteArray>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <exception>
#include <functional>

class QMenu;
class QToolButton;

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TKeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;
// A refused character and the text being built; the handler may change both.
using TWrongKeyEvent = std::function<void(QObject *Sender, QChar &key, QString &inhalt)>;

enum TLabelType { lt_free, lt_prefix, lt_suffix, lt_title, lt_descript };

// A label in the global fonts. A caption may hold line breaks as "¬".
class TTeklLabel : public QLabel {
    Q_OBJECT
public:
    explicit TTeklLabel(QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    void setCaption(const QString &caption);
    // The caption as shown: "¬" becomes a line break.
    QString GetLabelText() const;

    int getfontsizing() const { return Ffontsizing; }
    void setfontsizing(int value);
    int getLeftAdjust() const { return FLeftAdjust; }
    void setLeftAdjust(int value) { FLeftAdjust = value; }
    TLabelType getLabelType() const { return FLabelType; }
    void setLabelType(TLabelType value) { FLabelType = value; }
    QWidget *HauptFeld() const { return FHauptFeld; }
    void setHauptFeld(QWidget *field) { FHauptFeld = field; }

    bool AutoSize = true;
    int FTabCtrlBtnNo = 0;

    // Takes the position set up by the form as the design-time one, then
    // applies the global fonts; a form calls it once its controls are placed.
    void Loaded();
    void load_actions();

public slots:
    void font_laden();

private:
    bool uses_fallback_font() const;

    QString FCaption;
    int Ffontsizing = 0;
    int FLeftDesignTime = 0;
    int FWidthDesignTime = 0;
    int FLeftAdjust = 0;
    TLabelType FLabelType = lt_free;
    QPointer<QWidget> FHauptFeld;
};

// A push button with a two-state glyph that can hand the focus back to the
// field the user came from.
class TteklBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TteklBitBtn(QWidget *parent = nullptr);

    // A bitmap of NumGlyphs square glyphs side by side: enabled, then disabled.
    void setGlyph(const QPixmap &glyph, int NumGlyphs);

    TNotifyEvent OnClick;
    TNotifyEvent OnExit;
    TKeyPressEvent OnKeyPress;

    bool fehler_aufgetreten = false;  // a click handler sets it to keep its dialog open
    // Whether a field left for this button checks its input.
    bool CheckInExit = true;
    bool RestoreFocus = false;
    int ModalResult = 0;
    int FTabCtrlBtnNo = 0;

    void Loaded();
    void cursor_home();
    // The control the user came from when the mouse entered the button.
    QWidget *LastControl() const { return FLastControl; }
    // The click as the user makes it: runs OnClick and restores the focus.
    void Click();

public slots:
    void font_laden();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void DoExit();

private:
    void give_focus_back(QWidget *control, int sel_start, int sel_length);

    QPointer<QWidget> FLastControl;
    int FSelStart = 0;
    int FSelLength = 0;
    QPointer<QWidget> FMerk_LastControl;
    int FMerk_SelStart = 0;
    int FMerk_SelLength = 0;
};

// Moves the focus to the control after `from` in its window's tab order.
void focus_next_control(QWidget *from);

// Sets the widget's font family and point size; an empty family or a size
// of 0 keeps what the widget has.
void set_font(QWidget *w, const QString &family, int points);

// The text with every CR or CR LF as the line break Qt shows (a lone CR would
// otherwise show as a blank).
QString qt_line_breaks(const QString &text);

// A value outside its declared range.
class ERangeError : public std::exception {
public:
    explicit ERangeError(const QString &meldung);
    const QString &meldung() const noexcept { return meldung_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString meldung_;
    QByteArray utf8_;
};

// The single-line input field of the dialogs, driven by an input mask
// (tekledit_maske.h). Every way text can enter the field (typing, paste by
// key, menu or middle click, input methods) goes through the mask; drops and
// undo are refused. Enter moves on to the next control.
class TTeklEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TTeklEdit(QWidget *parent = nullptr);

    TKeyPressEvent OnKeyPress;
    TWrongKeyEvent OnWrongKey;
    TNotifyEvent OnDirty;   // every change of the text
    TNotifyEvent OnChange;  // every change of the text, before OnDirty
    int TabCtrlBtnNo = 0;

    const QString &Maske() const { return FMaske; }
    // Shows the fixed characters of the mask; its length is the longest text.
    void setmaske(const QString &s);
    const QString &Forbidden_keys() const { return FForbidden_keys; }
    void setforbidden_keys(const QString &s) { FForbidden_keys = s; }
    bool ReadOnlyField() const { return Freadonlyfield; }
    void set_readonlyfield(bool value);
    bool GanzLinks() const { return Fganzlinks; }

    bool Leer_Erlaubt = false;
    bool fehler_aufgetreten = false;
    QColor ReadOnlyColor;
    bool Never_Return_to_Tab = false;
    QString defaultvalue;
    bool ShowHint_onF1 = false;
    QString Flaengsterstring;  // the longest text the field must show; sets the width
    bool Floesch_wenn_vorne = false;
    bool Fueberschreiben = false;
    int Fspezial_loeschung = 0;
    bool Fsetzenachlinks = true;
    bool autoselect = false;  // select everything when entered by keyboard

    // Inserts from the 0-based caret position under the mask; returns the new caret.
    int Einfuegen(int position, const QString &einzufuegen);
    void DeleteKeys(int start, int anzahl);
    // Width from the longest text in the control's font.
    void Anpassen();
    // Takes the focus back with the given selection once a message over the
    // window closed, whenever the window becomes active again.
    void zurueckholen(int sel_start, int sel_length);

    TeklEdit::Regeln regeln() const;
    // The context menu the field shows; its commands go through the mask.
    QMenu *Kontextmenue();

protected:
    // Key is the Qt key code; set to 0 when the key is used up.
    virtual void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void KeyPress(QChar &Key);
    virtual void Click();
    virtual void DoEnter();
    void Change();
    // Text the user puts in by clipboard or any other source.
    void einsetzen(const QString &text);
    void kopieren();
    void anwenden(const TeklEdit::Stand &s);
    TeklEdit::Stand stand() const;

    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    TeklEdit::WrongKey wrong_key();

    QString FMaske;
    QString FForbidden_keys;
    bool Fganzlinks = true;
    bool Freadonlyfield = false;
    bool Fverdeckt = false;  // lost the focus only to another window or a menu
};

// Up and down arrows beside a field; they never take the focus.
class TSpinButton : public QWidget {
public:
    explicit TSpinButton(QWidget *parent = nullptr);
    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;
    // Takes the focus when an arrow is pressed.
    QPointer<QWidget> FocusControl;
    // Lets go of an arrow held down, so that it neither repeats nor clicks.
    void loslassen();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void fokus_holen();
    QToolButton *up_;
    QToolButton *down_;
};

// A four-digit year with up and down arrows, checked when the focus leaves it.
class TJahrSpin : public QWidget {
    Q_OBJECT
public:
    explicit TJahrSpin(QWidget *parent = nullptr);
    ~TJahrSpin() override;

    TNotifyEvent OnExit;
    TNotifyEvent OnChange;
    TWrongKeyEvent OnWrongKey;

    int Jahr() const { return FJahr; }
    // Throws ERangeError outside 1900..2155; the text stays as it is.
    void setjahr(int w);
    bool leer_erlaubt = false;
    int min_jahr = 1924;
    int max_jahr = 2154;
    bool Rechtsbuendig = false;  // keep the right edge when the font changes
    QColor ReadOnlyColor;
    bool ReadOnlyField() const { return Freadonlyfield; }
    void set_readonlyfield(bool value);

    bool getautosel() const;
    void setautosel(bool value);
    bool read_fehler() const;
    void set_fehler(bool value);
    QString gettext() const;
    void settext(const QString &value);
    QColor getcolor() const;
    void setcolor(const QColor &value);
    bool GetEnabled() const;
    void SetEnabled(bool value);
    void SetFocus();

    TTeklEdit *Textfeld() const { return FTextfeld; }
    TSpinButton *SpinButton() const { return FSpinButton; }

    virtual void wrong(QObject *Sender, QChar &key, QString &inhalt);
    virtual void UpClick();
    virtual void DownClick();
    void Loaded();

public slots:
    void font_laden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual void DoExit(QWidget *neu);

private:
    void zaehlen(int schritt, const QString &fehlermeldung);
    void change();
    void groesse_setzen();

    int FJahr = 1900;
    TTeklEdit *FTextfeld = nullptr;
    TSpinButton *FSpinButton = nullptr;
    bool Freadonlyfield = false;
    int FExitSelStart = 0;
    int FExitSelLength = 0;
};

// A free-text field of 20 characters that must not be left empty.
class TTextfeld : public TTeklEdit {
    Q_OBJECT
public:
    explicit TTextfeld(QWidget *parent = nullptr);

    TNotifyEvent OnExit;
    QString DB_Feldname;
    QString Org_Text;

    QString LaengstenLesen() const { return Flaengsterstring; }
    void LaengstenSetzen(const QString &value);
    void Loaded();

public slots:
    void font_laden();

protected:
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void focusOutEvent(QFocusEvent *e) override;
    virtual void DoExit(QWidget *neu);

private:
    int FExitSelStart = 0;
    int FExitSelLength = 0;
};
