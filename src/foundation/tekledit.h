#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>

class QLineEdit;

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TKeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;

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
    bool CheckInExit = true;
    bool RestoreFocus = false;
    int ModalResult = 0;
    int FTabCtrlBtnNo = 0;

    void Loaded();
    void cursor_home();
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

// The text with every CR or CR LF as the line break Qt shows (a lone CR would
// otherwise show as a blank).
QString qt_line_breaks(const QString &text);
