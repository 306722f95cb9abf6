#include "common/modal.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace meldung;

namespace {

class MeldungTest : public ::testing::Test {
protected:
    void SetUp() override {
        meldung::init();
        Typendef::init();
    }
    void TearDown() override { Typendef::rechneraufruf = nullptr; }
};

QPushButton *button(QDialog *d, const char *name) {
    return d->findChild<QPushButton *>(QString::fromLatin1(name));
}

void press(QDialog *d, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget *target = d->focusWidget() ? d->focusWidget() : d;
    QTest::keyClick(target, key, mods);
}

// What a dialog showed, read while it was open.
struct Seen {
    QString title;
    QStringList buttons;  // object names in creation order
    QString focused;
    QString default_button;
    bool has_icon = false;
    bool close_box = true;
    QRect message;
    QString message_text;
};

Seen look_at(QDialog *d) {
    Seen s;
    s.title = d->windowTitle();
    for (QPushButton *b : d->findChildren<QPushButton *>()) {
        s.buttons << b->objectName();
        if (b->isDefault())
            s.default_button = b->objectName();
    }
    if (d->focusWidget())
        s.focused = d->focusWidget()->objectName();
    if (auto *image = d->findChild<QLabel *>(QStringLiteral("Image")))
        s.has_icon = !image->pixmap().isNull();
    s.close_box = d->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    if (auto *m = d->findChild<TTeklLabel *>(QStringLiteral("Message"))) {
        s.message = m->geometry();
        s.message_text = m->text();
    }
    return s;
}

}  // namespace

TEST_F(MeldungTest, info_dialog_has_title_icon_and_default_ok) {
    Seen seen;
    when_dialog_shows([&](QDialog *d) {
        seen = look_at(d);
        press(d, Qt::Key_Return);
    });
    const int result = Meld(QStringLiteral("Excel-Export beendet"), mtInformation, {mbOK}, 0, 0,
                            nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(seen.title, "Information");
    EXPECT_TRUE(seen.has_icon);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.default_button, "OK");
    EXPECT_FALSE(seen.close_box);
}

TEST_F(MeldungTest, meldinfo_shows_one_ok_button_captioned_from_the_table) {
    QString caption;
    bool shown = false;
    when_dialog_shows([&](QDialog *d) {
        shown = true;
        caption = button(d, "OK")->text();
        button(d, "OK")->click();
    });
    meldinfo(QStringLiteral("Excel-Export beendet"), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "&OK");
}

TEST_F(MeldungTest, frage_answers_with_enter_on_the_given_default) {
    struct Row {
        const char *name;
        int vorgabe;
        int expected;
        const char *focused;
    };
    for (const Row &row : {Row{"vorgabe_yes", 6, 6, "Yes"}, Row{"vorgabe_no", 7, 7, "No"},
                           Row{"no_vorgabe_first_button", 0, 6, "Yes"}}) {
        SCOPED_TRACE(row.name);
        Seen seen;
        when_dialog_shows([&](QDialog *d) {
            seen = look_at(d);
            press(d, Qt::Key_Return);
        });
        EXPECT_EQ(frage(QStringLiteral("Wirklich?"), row.vorgabe), row.expected);
        EXPECT_EQ(seen.title, "Warnung");
        EXPECT_EQ(seen.buttons, (QStringList{"Yes", "No"}));
        EXPECT_EQ(seen.focused, row.focused);
        EXPECT_EQ(seen.default_button, row.focused);  // the button Enter presses
        EXPECT_FALSE(seen.close_box);
    }
}

TEST_F(MeldungTest, frage_cannot_be_escaped_or_closed_without_an_answer) {
    bool still_open = false;
    when_dialog_shows([&](QDialog *d) {
        press(d, Qt::Key_Escape);
        d->close();
        still_open = d->isVisible();
        button(d, "No")->click();
    });
    EXPECT_EQ(frage(QStringLiteral("Wirklich?"), 6), 7);
    EXPECT_TRUE(still_open);
}

TEST_F(MeldungTest, escape_and_closing_press_the_cancel_button) {
    for (bool by_close : {false, true}) {
        SCOPED_TRACE(by_close ? "closed" : "escape");
        when_dialog_shows([&](QDialog *d) {
            if (by_close)
                d->close();
            else
                press(d, Qt::Key_Escape);
        });
        EXPECT_EQ(Meld(QStringLiteral("Weiter?"), mtConfirmation, mbOKCancel, 0, 0, nullptr), 2);
    }
}

TEST_F(MeldungTest, ctrl_enter_presses_ok_wherever_the_focus_is) {
    QString focused;
    when_dialog_shows([&](QDialog *d) {
        focused = d->focusWidget()->objectName();
        press(d, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(Meld(QStringLiteral("Weiter?"), mtConfirmation, mbOKCancel, 0, 2, nullptr), 1);
    EXPECT_EQ(focused, "Cancel");
}

TEST_F(MeldungTest, vorgabe_puts_the_focus_on_the_button_with_that_result) {
    struct Row {
        const char *name;
        TMsgDlgButtons buttons;
        int vorgabe;
        const char *focused;
        const char *caption;
    };
    for (const Row &row : {
             Row{"minimum_wage", {mbMin, mbCut}, 28, "Minimum", "Mindestentgelt"},
             Row{"cut_to_ceiling", {mbMin, mbCut}, 29, "Cut", "Kürzen auf BBG"},
             Row{"save_copy", {mbSave, mbSaveCopy, mbCancel}, 25, "SaveCopy", "Kopie speichern"},
             Row{"discard", {mbDiscard, mbCancel}, 26, "DiscardPerson", "Änderungen verwerfen"},
         }) {
        SCOPED_TRACE(row.name);
        QString focused, caption;
        when_dialog_shows([&](QDialog *d) {
            focused = d->focusWidget()->objectName();
            caption = qobject_cast<QPushButton *>(d->focusWidget())->text();
            press(d, Qt::Key_Return);
        });
        EXPECT_EQ(Meld(QStringLiteral("Welcher Wert?"), mtConfirmation, row.buttons, 0,
                       row.vorgabe, nullptr),
                  row.vorgabe);
        EXPECT_EQ(focused, row.focused);
        EXPECT_EQ(caption, QString::fromUtf8(row.caption));
    }
}

TEST_F(MeldungTest, retry_never_takes_the_focus_by_vorgabe) {
    QString focused;
    when_dialog_shows([&](QDialog *d) {
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        press(d, Qt::Key_Return);
    });
    EXPECT_EQ(Meld(QStringLiteral("Fehler beim Drucken"), mtError, mbAbortRetryIgnore, 0, 4,
                   nullptr),
              3);
    EXPECT_EQ(focused, "Abort");  // the first button, as without a Vorgabe
}

TEST_F(MeldungTest, button_width_grows_with_the_widest_kind) {
    const QPoint du = GetAveCharSize([] {
        QFont f;
        f.setFamily(Typendef::prop_font);
        f.setPointSize(Typendef::prop_font_size);
        return f;
    }());
    struct Row {
        const char *name;
        TMsgDlgButtons buttons;
        const char *probe;
        int min_dialog_units;
    };
    for (const Row &row : {Row{"ok_only", {mbOK}, "OK", 50},
                           Row{"discard", {mbDiscard, mbCancel}, "DiscardPerson", 90},
                           Row{"minimum", {mbMin, mbCut}, "Minimum", 80}}) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TMsgForm> form(
            CreateMsgDialog(QStringLiteral("x"), mtWarning, row.buttons, 0, QString(), nullptr));
        QPushButton *b = button(form.get(), row.probe);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->width(), row.min_dialog_units * du.x() / 4);
        EXPECT_EQ(b->height(), 27);
        // Every caption fits on its button.
        for (QPushButton *other : form->findChildren<QPushButton *>())
            EXPECT_LE(other->fontMetrics().horizontalAdvance(other->text().remove('&')),
                      other->width());
    }
}

TEST_F(MeldungTest, line_breaks_of_the_message) {
    struct Row {
        const char *name;
        QString msg;
        int lines;
    };
    const QChar cr(13), lf(10);
    for (const Row &row : {Row{"lone_cr", "Erste Zeile" + QString(cr) + "Zweite Zeile", 2},
                           Row{"cr_lf", "Erste Zeile" + QString(cr) + lf + "Zweite Zeile", 2},
                           Row{"empty_line", "Oben" + QString(cr) + cr + "Unten", 3},
                           Row{"one_line", QStringLiteral("Nur eine Zeile"), 1}}) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TMsgForm> form(
            CreateMsgDialog(row.msg, mtInformation, {mbOK}, 0, QString(), nullptr));
        TTeklLabel *label = form->Message;
        const QFontMetrics fm(label->font());
        EXPECT_GE(label->height(), row.lines * fm.lineSpacing()) << label->text().toStdString();
        EXPECT_LT(label->height(), (row.lines + 1) * fm.lineSpacing());
        EXPECT_FALSE(label->text().contains(cr));
        EXPECT_EQ(label->Caption(), row.msg);
        // The label shows all its lines inside its bounds.
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
    }
}

TEST_F(MeldungTest, long_message_wraps_at_half_the_screen_width) {
    QString msg;
    for (int i = 0; i < 60; ++i)
        msg += QStringLiteral("Rentenwert ");
    std::unique_ptr<TMsgForm> form(CreateMsgDialog(msg, mtWarning, {mbOK}, 0, QString(), nullptr));
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    const QFontMetrics fm(form->Message->font());
    EXPECT_LE(form->Message->width(), half);
    EXPECT_GT(form->Message->width(), half - fm.horizontalAdvance(QStringLiteral("Rentenwert ")));
    EXPECT_GE(form->Message->height(), 2 * fm.lineSpacing());
    EXPECT_LE(form->Message->heightForWidth(form->Message->width()), form->Message->height());
    // Message beside the icon, buttons below it, all inside the dialog.
    const QRect inside = form->rect();
    for (QWidget *w : form->findChildren<QWidget *>())
        EXPECT_TRUE(inside.contains(w->geometry())) << w->objectName().toStdString();
    EXPECT_GT(form->Message->x(), form->findChild<QLabel *>("Image")->geometry().right());
    EXPECT_GT(button(form.get(), "OK")->y(), form->Message->geometry().bottom());
}

TEST_F(MeldungTest, ctrl_c_copies_the_dialog_text) {
    struct Row {
        const char *name;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        QString expected;
    };
    for (const Row &row : {
             Row{"information",
                 mtInformation,
                 {mbOK},
                 "Information\r\n===========\r\n\r\nExcel-Export beendet\r\n\r\n[OK]   "},
             Row{"ampersands_removed",
                 mtConfirmation,
                 mbYesNoCancel,
                 QString::fromUtf8("Bestätigung\r\n===========\r\n\r\nExcel-Export beendet\r\n\r\n"
                                   "[Ja]   [Nein]   [Abbrechen]   ")},
         }) {
        SCOPED_TRACE(row.name);
        QGuiApplication::clipboard()->clear();
        when_dialog_shows([&](QDialog *d) {
            press(d, Qt::Key_C, Qt::ControlModifier);
            press(d, Qt::Key_Return);
        });
        Meld(QStringLiteral("Excel-Export beendet"), row.type, row.buttons, 0, 0, nullptr);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), row.expected);
    }
}

TEST_F(MeldungTest, copied_text_never_holds_a_password) {
    QGuiApplication::clipboard()->clear();
    when_dialog_shows([&](QDialog *d) {
        auto *secret = new QLineEdit(d);
        secret->setEchoMode(QLineEdit::Password);
        secret->setText(QStringLiteral("geheim123"));
        secret->show();
        secret->setFocus();
        static_cast<TMsgForm *>(d)->preview_keys_of_children();
        QTest::keyClick(secret, Qt::Key_C, Qt::ControlModifier);
        button(d, "OK")->click();
    });
    Meld(QStringLiteral("Bitte Kennwort eingeben"), mtInformation, {mbOK}, 0, 0, nullptr);
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains("geheim"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Information\r\n"));
}

TEST_F(MeldungTest, ticked_check_box_adds_64) {
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick ? "ticked" : "not_ticked");
        QString label;
        when_dialog_shows([&](QDialog *d) {
            if (tick)
                d->findChild<QCheckBox *>(QStringLiteral("Checkbox1"))->click();
            label = d->findChild<TTeklLabel *>(QStringLiteral("Checklabel1"))->text();
            button(d, "OK")->click();
        });
        const int result = MsgDlgPosHelp(QStringLiteral("Gespeichert"), mtInformation, {mbOK}, 0,
                                         -1, -1, 0, QString(),
                                         QStringLiteral("Nicht mehr anzeigen"), nullptr);
        EXPECT_EQ(result, tick ? 65 : 1);
        EXPECT_EQ(label, "Nicht mehr anzeigen");
    }
}

TEST_F(MeldungTest, typed_letters_and_digits_are_kept_until_the_next_dialog) {
    when_dialog_shows([&](QDialog *d) {
        QTest::keyClicks(d->focusWidget(), QStringLiteral("a1-Z"));
        button(d, "OK")->click();
    });
    meldinfo(QStringLiteral("Taste?"), nullptr);
    EXPECT_EQ(specialkey, "a1Z");

    QString at_start = QStringLiteral("unset");
    when_dialog_shows([&](QDialog *d) {
        at_start = specialkey;
        button(d, "OK")->click();
    });
    meldinfo(QStringLiteral("Noch einmal"), nullptr);
    EXPECT_EQ(at_start, "");
}

namespace {
int f6_calls = 0;
QString f6_wert, f6_maske;
void f6_hook(QString &wert, const QString &maske) {
    ++f6_calls;
    f6_wert = wert;
    f6_maske = maske;
}
}  // namespace

TEST_F(MeldungTest, f6_calls_the_calculator_hook_unless_it_is_active) {
    Typendef::rechneraufruf = f6_hook;
    for (bool aktiv : {false, true}) {
        SCOPED_TRACE(aktiv ? "calculator_active" : "calculator_idle");
        Typendef::rechner_aktiv = aktiv;
        f6_calls = 0;
        f6_wert = QStringLiteral("x");
        when_dialog_shows([&](QDialog *d) {
            press(d, Qt::Key_F6);
            button(d, "OK")->click();
        });
        meldinfo(QStringLiteral("F6?"), nullptr);
        EXPECT_EQ(f6_calls, aktiv ? 0 : 1);
        if (!aktiv) {
            EXPECT_EQ(f6_wert, "");
            EXPECT_EQ(f6_maske, "");
        }
    }
    Typendef::rechner_aktiv = false;
}

TEST_F(MeldungTest, custom_dialog_takes_the_application_title_and_no_icon) {
    std::unique_ptr<TMsgForm> form(
        CreateMsgDialog(QStringLiteral("Hallo"), mtCustom, {mbOK}, 0, QString(), nullptr));
    EXPECT_EQ(form->windowTitle(), QGuiApplication::applicationDisplayName());
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Image")), nullptr);
    EXPECT_EQ(form->Message->x(), GetAveCharSize(form->font()).x() * 2);
}

TEST_F(MeldungTest, error_dialog_is_titled_fehler) {
    Seen seen;
    when_dialog_shows([&](QDialog *d) {
        seen = look_at(d);
        press(d, Qt::Key_Return);
    });
    melderror(QStringLiteral("Die Datei fehlt"), nullptr);
    EXPECT_EQ(seen.title, "Fehler");
    EXPECT_EQ(seen.message_text, "Die Datei fehlt");
    EXPECT_TRUE(seen.has_icon);
}
