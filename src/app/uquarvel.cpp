#include "app/uquarvel.h"

#include "app/glyphs.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "foundation/user_action.h"
#include "output/r_berech.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "pension/r_defs2.h"
#include "sheet/com_calc.h"
#include "sheet/excel_2007_com.h"

#include <QCoreApplication>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

namespace uquarvel {

Tanwendung *anwendung = nullptr;

void prot(const QString &s) {
    anwendung->Memo1->appendPlainText(s);
    QCoreApplication::processEvents();
    Tools::Delay(100);
}

}  // namespace uquarvel

namespace {

// Marks a test run as under way for as long as it lives.
class RunGuard {
public:
    explicit RunGuard(bool &active) : active_(active) { active_ = true; }
    ~RunGuard() { active_ = false; }
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

private:
    bool &active_;
};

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
    bexcel->OnClick = [this](QObject *sender) { bexcelClick(sender); };

    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(145, 8, 557, 634);

    bword = test_button(this, "bword", QStringLiteral("Word-Test"), QRect(8, 60, 131, 46),
                        document_glyph());
    bword->OnClick = [this](QObject *sender) { bwordClick(sender); };

    setTabOrder(bexcel, Memo1);
    setTabOrder(Memo1, bword);
    FormCreate();
}

void Tanwendung::FormCreate() {
    Memo1->clear();
    Typendef::prot_export = true;
}

// The results are not looked at: after a refused connection the first cell or
// sheet operation that fails ends the run with its error.
void Tanwendung::bexcelClick(QObject *) {
    using uquarvel::prot;
    if (run_active_)
        return;
    const RunGuard guard(run_active_);
    const UserAction press;

    prot(QStringLiteral("---------- Excel-Button geklickt ----------"));
    excel_2007_com::excelmemo = Memo1;
    com_calc::init_calc(false, false, true, true);
    prot(QStringLiteral("Excel Anwendung+Arbeitsblatt bereit für Datenübertragung"));
    com_calc::set_cell_text(QStringLiteral("C3"), QStringLiteral("Test"), com_calc::main_sheet);
    prot(QStringLiteral("Text 'Test' in Zelle C3 übertragen."));
    com_calc::set_cell_number(QStringLiteral("C4"), 2018.0, com_calc::main_sheet);
    prot(QStringLiteral("Zahl '2018' in Zelle C4 übertragen."));
    com_calc::set_sheet_name(QStringLiteral("Test"), com_calc::main_sheet);
    prot(QStringLiteral("Arbeitsblatt in 'Test' umbenannt."));
    com_calc::disconnect_calc();
    prot(QStringLiteral("Excel-Verbindung gekappt"));
    meldung::meldinfo(QStringLiteral("Excel-Export beendet"), nullptr);
}

// The result of the document output is not looked at: it has shown its own
// message. Nothing empties the buffer, so each run adds its row to the rows of
// the runs before.
void Tanwendung::bwordClick(QObject *) {
    using uquarvel::prot;
    if (run_active_)
        return;
    const RunGuard guard(run_active_);
    const UserAction press;

    prot(QStringLiteral("---------- Word-Button geklickt ----------"));
    R_defs2::pers.zeile = 1;
    R_puffer::put(QStringLiteral("Test 2018"), R_puffer::zeile_text);
    R_berech::berech = nullptr;
    Typendef::ohne_briefkopf_oben = 2.2L;
    Typendef::ohne_briefkopf_links = 2.2L;
    Typendef::ohne_briefkopf_schrift = QStringLiteral("Courier New");
    Typendef::ohne_briefkopf_groesse = 10;
    R_print::wordmemo = Memo1;
    R_print::druckausgabe(R_print::berechnung, true, false, false, QString(), R_defs2::pers, QString());
    meldung::meldinfo(QStringLiteral("Word-Export beendet"), nullptr);
}
