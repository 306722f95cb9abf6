#pragma once

#include <QDialog>
#include <QPointer>

class QFileDialog;
class QLabel;

// The calculation progress window of the embedding application: the document
// output writes its phases into lzusatz and asks for file names with SaveDialog1.
class Tberech : public QDialog {
    Q_OBJECT
public:
    explicit Tberech(QWidget *parent = nullptr);

    QLabel *lzusatz = nullptr;
    QFileDialog *SaveDialog1 = nullptr;
};

namespace R_berech {

// Null when no progress is shown.
extern QPointer<Tberech> berech;

// Shows a phase in the progress window, if there is one.
void zeige_phase(const QString &text);

}  // namespace R_berech
