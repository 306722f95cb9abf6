#include "app/uquarvel.h"

#include "app/glyphs.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

namespace uquarvel {
Tanwendung *anwendung = nullptr;
}

namespace {

QFont tahoma(int pixel_height) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixel_height);
    return f;
}

TteklBitBtn *test_button(QWidget *form, const char *name, const QString &caption,
                         const QRect &bounds, const QPixmap &glyph) {
    auto *b = new TteklBitBtn(form);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(bounds);
    b->setText(caption);
    b->setFont(tahoma(13));
    b->setGlyph(glyph, 2);
    b->Loaded();
    return b;
}

}  // namespace

Tanwendung::Tanwendung(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("anwendung"));
    setWindowTitle(QStringLiteral("Quarvel (V 1.0 / 21.11.2018)"));
    setFont(tahoma(11));
    resize(710, 650);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    bexcel = test_button(this, "bexcel", QStringLiteral("Excel-Test"), QRect(8, 8, 131, 46),
                         spreadsheet_glyph());

    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(145, 8, 557, 634);

    bword = test_button(this, "bword", QStringLiteral("Word-Test"), QRect(8, 60, 131, 46),
                        document_glyph());

    setTabOrder(bexcel, Memo1);
    setTabOrder(Memo1, bword);
    FormCreate();
}

void Tanwendung::FormCreate() {
    Memo1->clear();
    Typendef::prot_export = true;
}
