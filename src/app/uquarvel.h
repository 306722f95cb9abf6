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

    // "Excel-Test": a new workbook with a text and a number, each step logged.
    void bexcelClick(QObject *Sender);
    // "Word-Test": one line into the output buffer and out as a new Word document.
    void bwordClick(QObject *Sender);

private:
    void FormCreate();
    // True while a test run is under way: its waits let clicks through, and a
    // run inside a run would share and break the one connection of its layer
    // (or type into the inner run's document).
    bool run_active_ = false;
};

namespace uquarvel {
extern Tanwendung *anwendung;

// One line of the step log in the main window's memo, then a pause that keeps
// the window alive. Logs always, whatever prot_export says.
void prot(const QString &s);
}
