#pragma once

#include <QWidget>

class QPlainTextEdit;
class TteklBitBtn;

// The main window: the step log and the two test buttons.
class Tanwendung : public QWidget {
    Q_OBJECT
public:
    explicit Tanwendung(QWidget *parent = nullptr);

    TteklBitBtn *bexcel = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    TteklBitBtn *bword = nullptr;

private:
    void FormCreate();
};

namespace uquarvel {
extern Tanwendung *anwendung;
}
