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
}

namespace R_berech {

QPointer<Tberech> berech;

void zeige_phase(const QString &text) {
    if (berech)
        berech->lzusatz->setText(text);
}

}  // namespace R_berech
