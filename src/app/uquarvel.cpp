#include "app/uquarvel.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace uquarvel {
Tanwendung *anwendung = nullptr;
}

Tanwendung::Tanwendung(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("anwendung"));
    setWindowTitle(QStringLiteral("Quarvel (V 1.0 / 21.11.2018)"));
    setFixedSize(710, 650);

    bexcel = new QPushButton(QStringLiteral("Excel-Test"), this);
    bexcel->setObjectName(QStringLiteral("bexcel"));
    bexcel->setGeometry(8, 8, 131, 46);

    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(145, 8, 557, 634);

    bword = new QPushButton(QStringLiteral("Word-Test"), this);
    bword->setObjectName(QStringLiteral("bword"));
    bword->setGeometry(8, 60, 131, 46);

    setTabOrder(bexcel, Memo1);
    setTabOrder(Memo1, bword);
    FormCreate();
}

void Tanwendung::FormCreate() {
    Memo1->clear();
}
