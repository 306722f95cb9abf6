/*
 * Tests the year spinner TJahrSpin and the text field TTextfeld in a dialog whose OK and Cancel
 * buttons are TteklBitBtn, checking what happens when the user types, counts with the arrows or
 * with plus and minus, leaves a field by Tab or clicks a closing button. TJahrSpin holds a
 * TTeklEdit with mask "9999", reached through Textfeld, next to a spin button with "up" and "down"
 * tool buttons. When the year field is left, a two-digit year is completed and the year is
 * checked; a refused year shows a "Fehler" message and the focus stays in the field. The tests
 * read the messages from a Meldungen object's texte and titel lists.
 */
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"
#include "meldungen.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class JahrSpinTest : public ::testing::Test {
protected:
    void SetUp() override {
        meldung::init();
        Typendef::init();
    }
    // Only showfieldnames is set directly by a test, in ctrl_alt_f_names_the_spinner.
    void TearDown() override { Typendef::showfieldnames = false; }
};

// A dialog with a year spinner, a text field, a plain field and the two
// closing buttons of the standard form.
struct Dialog {
    QDialog window;
    // All five widgets have the dialog as parent and are deleted with it.
    TJahrSpin *spin = new TJahrSpin(&window);
    TTextfeld *textfeld = new TTextfeld(&window);
    QLineEdit *naechstes = new QLineEdit(&window);
    TteklBitBtn *ok = new TteklBitBtn(&window);
    TteklBitBtn *abbrechen = new TteklBitBtn(&window);
    Dialog() {
        spin->setObjectName(QStringLiteral("beitragsjahr"));
        textfeld->setObjectName(QStringLiteral("name"));
        naechstes->setObjectName(QStringLiteral("naechstes"));
        spin->move(10, 10);
        textfeld->move(10, 50);
        naechstes->setGeometry(10, 90, 100, 22);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setText(QStringLiteral("OK"));
        // ModalResult becomes the dialog's result when the button closes it: 1 for OK and 2 for
        // Abbrechen, as the window.result() checks show.
        ok->ModalResult = 1;
        ok->setGeometry(10, 130, 82, 27);
        abbrechen->setObjectName(QStringLiteral("abbrechen"));
        abbrechen->setText(QStringLiteral("Abbrechen"));
        abbrechen->ModalResult = 2;
        // With CheckInExit off, a click on Abbrechen does not run the check of the field being
        // left, so an empty text field reports nothing.
        abbrechen->CheckInExit = false;
        abbrechen->RestoreFocus = true;
        abbrechen->setGeometry(100, 130, 82, 27);
        // Tab leaves the year for the text field, which the year tests check as the sign that
        // leaving it succeeded.
        QWidget::setTabOrder(spin, textfeld);
        QWidget::setTabOrder(textfeld, naechstes);
        window.resize(300, 170);
        // Start in the plain field: leaving the empty year would be checked.
        naechstes->setFocus(Qt::OtherFocusReason);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Keys go to this inner edit, not to the spinner itself.
    TTeklEdit *jahr() const { return spin->Textfeld(); }
    // Into the year field and out again by Tab, as a user would.
    void jahr_eingeben(const QString &tasten) {
        spin->SetFocus();
        QTest::keyClicks(jahr(), tasten);
        QTest::keyClick(jahr(), Qt::Key_Tab);
    }
    QToolButton *pfeil(const char *name) const {
        // Finds an arrow by its object name and gives nullptr when there is no such name.
        return spin->SpinButton()->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // The mouse comes over a button (which then remembers the field).
    static void betreten(QWidget *w) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &e);
    }
    // Press, let the event loop run (a message may open), release: the way a
    // mouse click reaches a button.
    static void klicken(QWidget *w) {
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(JahrSpinTest, starts_as_an_empty_four_digit_field_with_arrows) {
    Dialog d;
    // The empty field and Jahr() are separate: the text is four spaces while Jahr() reports 1900.
    EXPECT_EQ(d.spin->gettext(), "    ");
    EXPECT_EQ(d.spin->Jahr(), 1900);
    EXPECT_EQ(d.spin->min_jahr, 1924);
    EXPECT_EQ(d.spin->max_jahr, 2154);
    EXPECT_EQ(d.jahr()->Maske(), "9999");
    // The spin button is 15 pixels wide and starts one pixel inside the edit's right edge, at the
    // full height of the edit.
    EXPECT_EQ(d.spin->width(), d.jahr()->width() + 15);
    EXPECT_EQ(d.spin->SpinButton()->geometry(),
              QRect(d.jahr()->width() - 1, 0, 15, d.jahr()->height()));
    EXPECT_EQ(d.pfeil("up")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d.jahr()->font().family(), Typendef::xp_fix_font);

    d.spin->settext(QStringLiteral("2018"));
    d.spin->SetFocus();
    QTest::mouseClick(d.pfeil("up"), Qt::LeftButton);
    EXPECT_EQ(d.spin->gettext(), "2019");
    EXPECT_EQ(QApplication::focusWidget(), d.jahr()) << "the arrows never take the focus";
}

TEST_F(JahrSpinTest, leaving_a_year_field) {
    struct Row {
        const char *name;
        QString tasten;
        bool leer_erlaubt;
        QString text;         // afterwards
        QString meldung;      // empty: none
    };
    for (const Row &row : {
             // "18" becomes 2018 and "35" becomes 1935. 2154 is accepted, 1899 is refused, and
             // "199" is refused but kept as typed. An empty field is refused unless leer_erlaubt
             // is set.
             Row{"two_digits_this_century", "18", false, "2018", ""},
             Row{"two_digits_last_century", "35", false, "1935", ""},
             Row{"last_year_the_arrows_reach", "2154", false, "2154", ""},
             Row{"before_1900", "1899", false, "1899", "Das eingegebene Jahr ist unzulässig!"},
             Row{"three_digits", "199", false, "199 ", "Das eingegebene Jahr ist unzulässig!"},
             Row{"empty", "", false, "    ", "Bitte geben Sie ein Jahr an!"},
             Row{"empty_allowed", "", true, "    ", ""},
         }) {
        SCOPED_TRACE(row.name);
        Dialog d;
        d.spin->leer_erlaubt = row.leer_erlaubt;
        int exits = 0;
        // OnExit gets the spinner as sender, not the inner edit, and runs only when the year is
        // accepted.
        d.spin->OnExit = [&](QObject *sender) {
            ++exits;
            EXPECT_EQ(sender, d.spin);
        };
        Meldungen meldungen;
        d.jahr_eingeben(row.tasten);
        EXPECT_EQ(d.spin->gettext(), row.text);
        if (row.meldung.isEmpty()) {
            EXPECT_TRUE(meldungen.texte.isEmpty());
            EXPECT_FALSE(d.spin->read_fehler());
            EXPECT_EQ(QApplication::focusWidget(), d.textfeld);
            EXPECT_EQ(exits, 1);
        } else {
            EXPECT_EQ(meldungen.texte, QStringList{row.meldung});
            EXPECT_EQ(meldungen.titel, QStringList{"Fehler"});
            EXPECT_TRUE(d.spin->read_fehler());
            // window.focusWidget is checked rather than the application's, since the dialog may
            // not be active again after the message.
            EXPECT_EQ(d.window.focusWidget(), d.jahr()) << "the focus goes back to the year";
            EXPECT_EQ(exits, 0);
        }
    }
}

TEST_F(JahrSpinTest, invalid_year_keeps_the_dialog_open_when_ok_is_clicked) {
    Dialog d;
    d.spin->SetFocus();
    QTest::keyClicks(d.jahr(), QStringLiteral("1899"));
    Meldungen meldungen;
    Dialog::betreten(d.ok);
    // Clicking OK while the year field holds 1899 runs the year check first: the message shows,
    // the dialog stays open with result 0, and the button is not left pressed down.
    Dialog::klicken(d.ok);
    EXPECT_EQ(meldungen.texte, QStringList{"Das eingegebene Jahr ist unzulässig!"});
    EXPECT_TRUE(d.window.isVisible());
    EXPECT_EQ(d.window.result(), 0);
    EXPECT_FALSE(d.ok->isDown());

    // Corrected, the same click closes it. The caret is back behind the
    // refused year, so the user goes to its start first.
    QApplication::setActiveWindow(&d.window);
    d.spin->SetFocus();
    EXPECT_EQ(d.jahr()->cursorPosition(), 4);
    QTest::keyClick(d.jahr(), Qt::Key_Home);
    // Typing from the start overwrites the four places, so "1899" becomes "1999" and the next
    // click closes the dialog with result 1 and no new message.
    QTest::keyClicks(d.jahr(), QStringLiteral("1999"));
    Dialog::klicken(d.ok);
    EXPECT_EQ(meldungen.texte.size(), 1);
    EXPECT_FALSE(d.window.isVisible());
    EXPECT_EQ(d.window.result(), 1);
}

TEST_F(JahrSpinTest, arrows_count_within_the_limits) {
    struct Row {
        const char *name;
        QString text;
        const char *pfeil;
        QString nachher;
        QString meldung;
    };
    for (const Row &row : {
             // The arrows stop at 2154 and 1924; from 1900 up jumps to 1924, and "18" is first
             // completed to 2018 and then counted. An empty or refused year is not counted, a
             // message is shown, and the focus goes back to the year.
             Row{"up", "2018", "up", "2019", ""},
             Row{"down", "2018", "down", "2017", ""},
             Row{"up_stays_at_the_maximum", "2154", "up", "2154", ""},
             Row{"down_stays_at_the_minimum", "1924", "down", "1924", ""},
             Row{"up_from_before_the_minimum", "1900", "up", "1924", ""},
             Row{"two_digits_completed", "18", "up", "2019", ""},
             Row{"empty_up", "", "up", "",
                 "Bitte geben Sie eine zulässige Jahreszahl an, bevor Sie die Jahreszahl "
                 "hochzählen!"},
             Row{"invalid_down", "1899", "down", "1899",
                 "Bitte geben Sie eine zulässige Jahreszahl an, bevor Sie die Jahreszahl abwärts "
                 "zählen!"},
         }) {
        SCOPED_TRACE(row.name);
        Dialog d;
        d.spin->settext(row.text);
        Meldungen meldungen;
        QTest::mouseClick(d.pfeil(row.pfeil), Qt::LeftButton);
        // Lets queued events after the click run before the text is read.
        QTest::qWait(30);
        EXPECT_EQ(d.spin->gettext(), row.nachher);
        EXPECT_EQ(meldungen.texte, row.meldung.isEmpty() ? QStringList() : QStringList{row.meldung});
        EXPECT_FALSE(d.pfeil(row.pfeil)->isDown());
        if (!row.meldung.isEmpty()) {
            EXPECT_EQ(d.window.focusWidget(), d.jahr());
        }
    }
}

TEST_F(JahrSpinTest, plus_and_minus_count_and_a_digit_replaces_the_year) {
    Dialog d;
    d.spin->settext(QStringLiteral("2018"));
    d.spin->SetFocus();
    // Each plus counts one year up and puts the caret at 0; a digit typed then starts the year
    // over, so "95" on "2019" gives "95  ".
    QTest::keyClicks(d.jahr(), QStringLiteral("++"));
    EXPECT_EQ(d.spin->gettext(), "2020");
    EXPECT_EQ(d.jahr()->cursorPosition(), 0);
    QTest::keyClick(d.jahr(), Qt::Key_Minus);
    EXPECT_EQ(d.spin->gettext(), "2019");
    QTest::keyClicks(d.jahr(), QStringLiteral("95"));
    EXPECT_EQ(d.spin->gettext(), "95  ");
}

TEST_F(JahrSpinTest, wrong_key_reaches_the_spinners_handler) {
    Dialog d;
    d.spin->settext(QStringLiteral("2018"));
    QString gemeldet;
    d.spin->OnWrongKey = [&](QObject *sender, QChar &key, QString &inhalt) {
        EXPECT_EQ(sender, d.spin);
        gemeldet += key;
        // The handler may rewrite the content through the reference, and the spinner takes the new
        // text.
        inhalt = QStringLiteral("1950");
    };
    d.spin->SetFocus();
    QTest::keyClicks(d.jahr(), QStringLiteral("x"));
    EXPECT_EQ(gemeldet, "x");
    EXPECT_EQ(d.spin->gettext(), "1950");
}

TEST_F(JahrSpinTest, setjahr_outside_its_range_raises) {
    TJahrSpin spin;
    // setjahr accepts 1900 to 2155, one year beyond the arrows' limit; outside it throws
    // ERangeError, keeps the last Jahr() and never changes the text.
    spin.setjahr(2155);
    EXPECT_EQ(spin.Jahr(), 2155);
    for (int falsch : {1899, 2156}) {
        try {
            spin.setjahr(falsch);
            ADD_FAILURE() << falsch;
        } catch (const ERangeError &e) {
            EXPECT_EQ(e.meldung(), QString::fromUtf8("Die Jahreszahl ist außerhalb des Bereiches "
                                                     "1900 bis 2155! [programminterner Fehler!]"));
        }
    }
    EXPECT_EQ(spin.Jahr(), 2155);
    EXPECT_EQ(spin.gettext(), "    ") << "the text is not changed";
}

TEST_F(JahrSpinTest, read_only_and_disabled) {
    Dialog d;
    d.spin->settext(QStringLiteral("2018"));
    d.spin->set_readonlyfield(true);
    // Read-only disables the arrows and refuses both digits and plus.
    EXPECT_FALSE(d.spin->SpinButton()->isEnabled());
    d.spin->SetFocus();
    QTest::keyClicks(d.jahr(), QStringLiteral("1999+"));
    EXPECT_EQ(d.spin->gettext(), "2018");
    d.spin->set_readonlyfield(false);
    EXPECT_TRUE(d.spin->SpinButton()->isEnabled());

    const int breite = d.spin->width();
    // Disabling hides the spin button and shrinks the spinner by its 15 pixels; enabling restores
    // the width.
    d.spin->SetEnabled(false);
    EXPECT_FALSE(d.spin->GetEnabled());
    EXPECT_FALSE(d.spin->SpinButton()->isVisible());
    EXPECT_EQ(d.spin->width(), breite - 15);
    d.spin->SetEnabled(true);
    EXPECT_EQ(d.spin->width(), breite);
}

TEST_F(JahrSpinTest, font_laden_keeps_the_right_edge_when_asked) {
    Dialog d;
    d.spin->Rechtsbuendig = true;
    const int rechts = d.spin->geometry().right();
    Typendef::fix_font = QStringLiteral("DejaVu Sans Mono");
    Typendef::fix_font_size = 20;
    // With Rechtsbuendig set, font_laden keeps the right edge while the width and the button
    // height follow the new font.
    d.spin->font_laden();
    EXPECT_EQ(d.jahr()->font().pointSize(), 20);
    EXPECT_EQ(d.spin->geometry().right(), rechts);
    EXPECT_EQ(d.spin->width(), d.jahr()->width() + 15);
    EXPECT_EQ(d.spin->SpinButton()->height(), d.jahr()->height());
}

TEST_F(JahrSpinTest, ctrl_alt_f_names_the_spinner) {
    Dialog d;
    Typendef::showfieldnames = true;
    Meldungen meldungen;
    d.spin->SetFocus();
    // Ctrl+Alt+F reports the object name, the spinner's for the year field, and types nothing into
    // the text field.
    QTest::keyClick(d.jahr(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(d.textfeld, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(meldungen.texte, (QStringList{"Feldname: beitragsjahr", "Feldname: name"}));
    EXPECT_EQ(d.textfeld->text(), "");
}

TEST_F(JahrSpinTest, empty_text_field_asks_for_input) {
    Dialog d;
    d.textfeld->setFocus(Qt::OtherFocusReason);
    Meldungen meldungen;
    QTest::keyClick(d.textfeld, Qt::Key_Tab);
    EXPECT_EQ(meldungen.texte, QStringList{"Bitte geben Sie in diesem Feld etwas ein!"});
    // fehler_aufgetreten is set while the empty field refuses to be left and cleared once a valid
    // text lets it go.
    EXPECT_TRUE(d.textfeld->fehler_aufgetreten);
    EXPECT_EQ(d.window.focusWidget(), d.textfeld);

    QApplication::setActiveWindow(&d.window);  // the window manager's part after a message
    QTest::keyClicks(d.textfeld, QStringLiteral("Meier"));
    QTest::keyClick(d.textfeld, Qt::Key_Tab);
    EXPECT_EQ(meldungen.texte.size(), 1);
    EXPECT_FALSE(d.textfeld->fehler_aufgetreten);
    EXPECT_EQ(QApplication::focusWidget(), d.naechstes);
}

TEST_F(JahrSpinTest, empty_text_field_may_be_left_when_allowed_or_read_only) {
    // Both passes start empty: one allows empty text, the other is read-only instead. In each, Tab
    // leaves without a message and OnExit runs once.
    for (bool leer_erlaubt : {true, false}) {
        SCOPED_TRACE(leer_erlaubt ? "empty_allowed" : "read_only");
        Dialog d;
        d.textfeld->Leer_Erlaubt = leer_erlaubt;
        d.textfeld->set_readonlyfield(!leer_erlaubt);
        int exits = 0;
        d.textfeld->OnExit = [&](QObject *) { ++exits; };
        d.textfeld->setFocus(Qt::OtherFocusReason);
        Meldungen meldungen;
        QTest::keyClick(d.textfeld, Qt::Key_Tab);
        EXPECT_TRUE(meldungen.texte.isEmpty());
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(QApplication::focusWidget(), d.naechstes);
    }
}

TEST_F(JahrSpinTest, empty_text_field_left_by_cancel_reports_nothing) {
    Dialog d;
    d.textfeld->setFocus(Qt::OtherFocusReason);
    Meldungen meldungen;
    Dialog::betreten(d.abbrechen);
    // The mouse must enter the button first, as the helper says, before the click closes the
    // dialog with result 2.
    Dialog::klicken(d.abbrechen);
    EXPECT_TRUE(meldungen.texte.isEmpty());
    EXPECT_FALSE(d.window.isVisible());
    EXPECT_EQ(d.window.result(), 2);
}

TEST_F(JahrSpinTest, text_field_takes_twenty_characters_and_reports_f2) {
    Dialog d;
    EXPECT_EQ(d.textfeld->Maske(), QString(20, ' '));
    // The field takes 20 characters and reports 20 W as its longest text, which sets its width.
    EXPECT_EQ(d.textfeld->LaengstenLesen(), QString(20, 'W'));
    d.textfeld->setFocus(Qt::OtherFocusReason);
    for (QChar c : QStringLiteral("Müller-Lüdenscheidt & Söhne")) {
        // Sending each character as event text with Key_unknown lets the umlauts arrive as they
        // are; the text is cut off after 20 characters.
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(d.textfeld, &taste);
    }
    EXPECT_EQ(d.textfeld->text(), QString::fromUtf8("Müller-Lüdenscheidt "));
    Meldungen meldungen;
    QTest::keyClick(d.textfeld, Qt::Key_F2);
    EXPECT_EQ(meldungen.texte, QStringList{"F2"});

    const int breite = d.textfeld->width();
    // A shorter longest text makes the field narrower.
    d.textfeld->LaengstenSetzen(QStringLiteral("WW"));
    EXPECT_LT(d.textfeld->width(), breite);
}

TEST_F(JahrSpinTest, an_arrow_brings_the_focus_into_the_year_field) {
    Dialog d;
    d.spin->settext(QStringLiteral("2018"));
    d.textfeld->setText(QStringLiteral("Meier"));
    d.textfeld->setFocus(Qt::OtherFocusReason);
    Meldungen meldungen;
    // An arrow clicked while the filled text field has the focus moves the focus into the year and
    // counts it.
    Dialog::klicken(d.pfeil("up"));
    EXPECT_EQ(QApplication::focusWidget(), d.jahr());
    EXPECT_EQ(d.spin->gettext(), "2019");
    EXPECT_TRUE(meldungen.texte.isEmpty());
}

TEST_F(JahrSpinTest, an_arrow_does_nothing_while_the_field_left_refuses) {
    Dialog d;
    d.spin->settext(QStringLiteral("2018"));
    d.textfeld->setFocus(Qt::OtherFocusReason);  // empty and not allowed to be
    Meldungen meldungen;
    // The empty text field refuses to be left, so the arrow click leaves the focus there, the year
    // unchanged, and shows one message.
    Dialog::klicken(d.pfeil("up"));
    EXPECT_EQ(QApplication::focusWidget(), d.textfeld);
    EXPECT_EQ(d.spin->gettext(), "2018");
    EXPECT_EQ(meldungen.texte.size(), 1);
}

// Keeps the selection being replaced from coming back: a refused key typed
// or pasted over it reaches the handler with the selection removed.
TEST_F(JahrSpinTest, wrong_key_over_a_selection_sees_it_removed) {
    for (const bool einfuegen : {false, true}) {
        SCOPED_TRACE(einfuegen ? "pasted" : "typed");
        Dialog d;
        QStringList gemeldet;
        d.spin->OnWrongKey = [&](QObject *, QChar &key, QString &inhalt) {
            gemeldet << QString(key) + QLatin1Char('|') + inhalt;
        };
        d.spin->SetFocus();
        QTest::keyClicks(d.jahr(), QStringLiteral("2154"));
        // Three Shift+Left presses select "154", so the refused P leaves "2" and the caret at 1,
        // and the handler sees "P|2".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(d.jahr(), Qt::Key_Left, Qt::ShiftModifier);
        if (einfuegen) {
            QGuiApplication::clipboard()->setText(QStringLiteral("P"));
            QTest::keyClick(d.jahr(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(d.jahr(), QStringLiteral("P"));
        }
        EXPECT_EQ(gemeldet, QStringList{"P|2"});
        EXPECT_EQ(d.spin->gettext(), "2");
        EXPECT_EQ(d.jahr()->cursorPosition(), 1);
    }
}

// Keeps the selection from getting lost when the window becomes active again
// only after the field took the focus back.
TEST_F(JahrSpinTest, refused_year_gives_back_the_selection) {
    Dialog d;
    d.spin->SetFocus();
    QTest::keyClicks(d.jahr(), QStringLiteral("5206"));
    // Two Shift+Left presses select "06" from 2; the refused 5206 must keep that selection once
    // the window is active again.
    QTest::keyClick(d.jahr(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(d.jahr(), Qt::Key_Left, Qt::ShiftModifier);
    Meldungen meldungen;
    QTest::keyClick(d.jahr(), Qt::Key_Tab);
    EXPECT_EQ(meldungen.texte, QStringList{"Das eingegebene Jahr ist unzulässig!"});
    // The message may keep the dialog inactive for a while; the minute is an upper limit, not a
    // delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d.window; }, 60000));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.jahr());
    EXPECT_EQ(d.jahr()->selectionStart(), 2);
    EXPECT_EQ(d.jahr()->selectedText(), "06");
}

// Keeps the message from taking the caret: it takes the focus from the field
// once more after the field was left.
TEST_F(JahrSpinTest, empty_text_field_gives_back_its_caret) {
    Dialog d;
    d.textfeld->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(d.textfeld, QStringLiteral("   "));
    // Three spaces count as empty, so leaving the field will show the message.
    ASSERT_EQ(d.textfeld->cursorPosition(), 3);
    // Answered once it is the active window, as a user answers it (or after
    // a minute anyway, which the test then reports).
    QStringList gemeldet;
    bool war_aktiv = false;
    QElapsedTimer seit;
    QTimer antwort;
    // The Tab key blocks while the message runs, and this timer runs inside the message's loop: it
    // answers the message only once it is the active window, or after a minute, and records its
    // caption.
    QObject::connect(&antwort, &QTimer::timeout, [&] {
        auto *form = qobject_cast<meldung::TMsgForm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible() || (!form->isActiveWindow() && seit.elapsed() < 60000))
            return;
        war_aktiv = form->isActiveWindow();
        gemeldet << form->Message->Caption();
        form->findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    seit.start();
    antwort.start(10);
    QTest::keyClick(d.textfeld, Qt::Key_Tab);
    EXPECT_TRUE(war_aktiv);
    EXPECT_EQ(gemeldet, QStringList{"Bitte geben Sie in diesem Feld etwas ein!"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d.window; }, 60000));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.textfeld);
    // After the message the focus is back in the text field with the caret still at 3.
    EXPECT_EQ(d.textfeld->cursorPosition(), 3);
}
