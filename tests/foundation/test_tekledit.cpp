#include "common/modal.h"
#include "foundation/guarded.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class TeklEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        meldung::init();
        Typendef::init();
    }
};

void mouse_enters(QWidget *w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}

// A window with an edit field, a button and a second field, shown and active.
struct Form {
    QWidget window;
    QLineEdit *edit = new QLineEdit(QStringLiteral("Rentenbeginn"), &window);
    TteklBitBtn *button = new TteklBitBtn(&window);
    QLineEdit *next = new QLineEdit(&window);
    Form() {
        edit->setGeometry(0, 0, 100, 20);
        button->setGeometry(0, 30, 82, 27);
        next->setGeometry(0, 60, 100, 20);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }
};

}  // namespace

TEST_F(TeklEditTest, label_shows_line_breaks_for_the_not_sign) {
    TTeklLabel label;
    label.setCaption(QString::fromUtf8("Monatliche¬Rente"));
    EXPECT_EQ(label.GetLabelText(), "Monatliche\rRente");
    EXPECT_EQ(label.text(), "Monatliche\nRente");
    const QFontMetrics fm(label.font());
    EXPECT_GE(label.height(), 2 * fm.lineSpacing());
}

TEST_F(TeklEditTest, label_and_button_take_the_global_fonts) {
    TTeklLabel label;
    TteklBitBtn button;
    EXPECT_EQ(button.width(), 82);
    EXPECT_EQ(button.height(), 27);
    EXPECT_EQ(button.font().family(), Typendef::xp_prop_font);
    label.setfontsizing(2);
    EXPECT_EQ(label.font().pointSize(), Typendef::prop_font_size + 2);
}

TEST_F(TeklEditTest, restore_focus_gives_the_field_back_with_its_selection) {
    Form f;
    f.button->RestoreFocus = true;
    f.edit->setSelection(2, 4);
    int clicks = 0;
    f.button->OnClick = [&](QObject *sender) {
        ++clicks;
        EXPECT_EQ(sender, f.button);
    };
    mouse_enters(f.button);
    f.button->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.edit);
    EXPECT_EQ(f.edit->selectionStart(), 2);
    EXPECT_EQ(f.edit->selectedText(), "nten");
}

TEST_F(TeklEditTest, without_restore_focus_a_click_moves_on_to_the_next_control) {
    Form f;
    mouse_enters(f.button);
    f.button->click();
    EXPECT_EQ(QApplication::focusWidget(), f.next);
}

TEST_F(TeklEditTest, enter_moves_on_instead_of_pressing_while_return_to_tab) {
    Form f;
    int clicks = 0;
    QString keys;
    f.button->OnClick = [&](QObject *) { ++clicks; };
    f.button->OnKeyPress = [&](QObject *, QChar &key) { keys += QString::number(key.unicode()) + ' '; };
    f.button->setFocus();
    QTest::keyClick(f.button, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keys, "13 0 ");
    EXPECT_EQ(QApplication::focusWidget(), f.next);

    Typendef::return_to_confirm = true;
    f.button->setFocus();
    QTest::keyClick(f.button, Qt::Key_Return);
    Typendef::return_to_confirm = false;
    EXPECT_EQ(clicks, 1);
}

TEST_F(TeklEditTest, handler_error_keeps_the_dialog_open) {
    QDialog dialog;
    auto *ok = new TteklBitBtn(&dialog);
    ok->ModalResult = 1;
    bool refuse = true;
    ok->OnClick = [&](QObject *) { ok->fehler_aufgetreten = refuse; };
    bool open_after_refusal = false;
    QTimer::singleShot(0, [&] {
        ok->click();
        open_after_refusal = dialog.isVisible();
        refuse = false;
        ok->click();
    });
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_TRUE(open_after_refusal);
}

TEST_F(TeklEditTest, exception_from_a_click_handler_is_shown_and_the_program_goes_on) {
    TteklBitBtn button;
    int calls = 0;
    button.OnClick = [&](QObject *) {
        if (++calls == 1)
            throw std::runtime_error("Verbindung zu Excel fehlgeschlagen");
    };
    QString title, message;
    when_dialog_shows([&](QDialog *d) {
        title = d->windowTitle();
        message = static_cast<meldung::TMsgForm *>(d)->Message->Caption();
        d->findChild<QPushButton *>("OK")->click();
    });
    button.click();
    EXPECT_EQ(title, "Fehler");
    EXPECT_EQ(message, "Verbindung zu Excel fehlgeschlagen");
    button.click();
    EXPECT_EQ(calls, 2);
}

TEST_F(TeklEditTest, run_guarded_shows_any_exception_and_returns) {
    struct Row {
        const char *name;
        std::function<void()> action;
        QString expected;  // empty: no dialog
    };
    for (const Row &row : {
             Row{"no_error", [] {}, QString()},
             Row{"std_exception", [] { throw std::runtime_error("Datum unzulässig"); },
                 QString::fromUtf8("Datum unzulässig")},
             Row{"unknown_exception", [] { throw 42; }, QStringLiteral("Unbekannter Fehler")},
         }) {
        SCOPED_TRACE(row.name);
        QString shown;
        if (!row.expected.isEmpty())
            when_dialog_shows([&](QDialog *d) {
                shown = static_cast<meldung::TMsgForm *>(d)->Message->Caption();
                d->findChild<QPushButton *>("OK")->click();
            });
        EXPECT_NO_THROW(run_guarded(row.action));
        EXPECT_EQ(shown, row.expected);
    }
}

TEST_F(TeklEditTest, left_adjust_applies_only_with_the_preferred_font) {
    QWidget form;
    auto *label = new TTeklLabel(&form);
    label->setCaption(QStringLiteral("Beitragsjahr"));
    label->move(50, 10);
    label->setLeftAdjust(10);
    label->Loaded();  // designed with the fallback font
    EXPECT_EQ(label->x(), 50);

    Typendef::prop_font = QStringLiteral("DejaVu Sans");  // the preferred family is present
    label->font_laden();
    EXPECT_EQ(label->x(), 60);

    Typendef::prop_font = Typendef::xp_prop_font;
    label->font_laden();
    EXPECT_EQ(label->x(), 50);
}

TEST_F(TeklEditTest, leaving_the_button_gives_the_focus_back_only_when_nothing_has_it) {
    for (bool form_has_focus : {true, false}) {
        SCOPED_TRACE(form_has_focus ? "nothing_focused" : "other_control_focused");
        Form f;
        f.button->RestoreFocus = true;
        f.button->CheckInExit = false;
        f.edit->setSelection(1, 3);
        mouse_enters(f.button);
        if (form_has_focus)
            f.window.setFocus();
        else
            f.next->setFocus();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f.button, &leave);
        EXPECT_EQ(QApplication::focusWidget(), form_has_focus ? f.edit : f.next);
        if (form_has_focus) {
            EXPECT_EQ(f.edit->selectedText(), "ent");
        }
    }
}

TEST_F(TeklEditTest, ctrl_alt_f_names_the_field_when_asked_to) {
    TteklBitBtn button;
    button.setObjectName(QStringLiteral("bexcel"));
    Typendef::showfieldnames = true;
    QString shown;
    when_dialog_shows([&](QDialog *d) {
        shown = static_cast<meldung::TMsgForm *>(d)->Message->Caption();
        d->findChild<QPushButton *>("OK")->click();
    });
    QTest::keyClick(&button, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    Typendef::showfieldnames = false;
    EXPECT_EQ(shown, "Feldname: bexcel");
}
