#pragma once

#include <QDialog>

class TteklBitBtn;

// The base form of the input dialogs: OK, Abbrechen, Video-Hilfe and Hilfe in
// the lower right corner, a question before cancelling, Ctrl+Enter for OK, the
// font switch keys and an optional fixed client size that a derived form
// declares with a label "lset_clientarea" captioned like "640 x 480".
class Tstandard : public QDialog {
    Q_OBJECT
public:
    explicit Tstandard(QWidget *parent = nullptr);
    ~Tstandard() override;

    TteklBitBtn *btn_ok = nullptr;
    TteklBitBtn *btn_abbrechen = nullptr;
    TteklBitBtn *btn_videohelp = nullptr;
    TteklBitBtn *btn_hilfe = nullptr;

    bool still = false;  // cancel without asking

    void set_frage(const QString &value) { Ffrage = value; }
    // The modal result reaches the form here, from its buttons and from closing it.
    void done(int r) override;
    // Closing the window or Escape cancels, with the question.
    void reject() override;

protected:
    void FormCreate();
    void btn_videohelpClick();
    void FormCloseQuery(bool &CanClose);
    // Returns true when the key is used up.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void FormShow();
    void FormPaint();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString Ffrage;
    int fix_client_width = -1;
    int fix_client_height = -1;
};

namespace frmstand {

// Created at program start and kept hidden.
extern Tstandard *standard;

// Creates `standard`; it is freed when the application quits.
void create_standard();

}  // namespace frmstand
