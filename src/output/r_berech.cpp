#include "output/r_berech.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

Tberech::Tberech(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("berech"));
    auto *layout = new QVBoxLayout(this);
    lzusatz = new QLabel(this);
    lzusatz->setObjectName(QStringLiteral("lzusatz"));
    layout->addWidget(lzusatz);
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setWindowTitle(QStringLiteral("Ausgabedatei festlegen"));
    SaveDialog1->setNameFilter(QStringLiteral("Textdatei (*.txt)"));
    SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
    // Like the dialog this one stands for: no overwrite question (the road
    // asks for the file it then creates), and the same dialog everywhere.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
}

namespace R_berech {

QPointer<Tberech> berech;

void zeige_phase(const QString &text) {
    if (berech)
        berech->lzusatz->setText(text);
}

}  // namespace R_berech
