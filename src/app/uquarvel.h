#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The main window: a step log and the two test buttons.
class Tanwendung : public QWidget {
    Q_OBJECT
public:
    explicit Tanwendung(QWidget *parent = nullptr);

    QPushButton *bexcel = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *bword = nullptr;

private:
    void FormCreate();
};

namespace uquarvel {
extern Tanwendung *anwendung;
}
