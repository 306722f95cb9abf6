/*
 * Drives a masked line edit, TTeklEdit, through real key, mouse, clipboard, input-method, drag and
 * context-menu events, and checks the text, caret and selection it ends with. Each test builds a
 * Fenster: a shown, active dialog that holds the field with a mask set and a plain QLineEdit after
 * it, so that Enter has a control to move to. The fixture resets global Typendef settings and
 * clears the clipboard, because those settings change how the field reacts to clicks and F6, and
 * several tests read the clipboard afterwards. Callbacks such as OnWrongKey, OnKeyPress and
 * OnDirty are set to lambdas that count or record what reaches them.
 */
#include "foundation/meldung.h"
#include "foundation/string_f.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"
#include "meldungen.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TeklEditFeldTest : public ::testing::Test {
protected:
    // Clearing the clipboard lets the paste and copy tests see only what they put there
    // themselves; the context-menu test relies on it to find Einfügen disabled.
    void SetUp() override {
        meldung::init();
        Typendef::init();
        QGuiApplication::clipboard()->clear();
    }
    // These Typendef members are static, so a calculator hook or first-click setting left by one
    // test would act on every field in the next.
    void TearDown() override {
        Typendef::rechneraufruf = nullptr;
        Typendef::showfieldnames = false;
        Typendef::firstclick_left = false;
        Typendef::firstclick_select = false;
    }
};

// A shown, active window with a masked field and a second field after it.
struct Fenster {
    QDialog window;
    // Both widgets have the dialog as parent, so they are deleted with it at the end of each test
    // or loop pass.
    TTeklEdit *feld = new TTeklEdit(&window);
    QLineEdit *naechstes = new QLineEdit(&window);
    explicit Fenster(const QString &maske = QStringLiteral("99.99.9999")) {
        feld->setObjectName(QStringLiteral("feld"));
        naechstes->setObjectName(QStringLiteral("naechstes"));
        // Flaengsterstring also gets the mask, and the width test expects the field to be as wide
        // as this string in the field's font plus 7 pixels.
        feld->Flaengsterstring = maske;
        // With the default date mask the empty field holds ten characters, spaces on the digit
        // places and the points in place: "  .  .    ".
        feld->setmaske(maske);
        feld->move(10, 10);
        naechstes->setGeometry(10, 50, 100, 22);
        window.resize(300, 120);
        // Showing and activating the window before focusing the field is what lets the tests check
        // real focus moves, such as Enter going on to naechstes.
        window.show();
        QApplication::setActiveWindow(&window);
        feld->setFocus(Qt::TabFocusReason);
    }
    void tippen(const QString &s) { QTest::keyClicks(feld, s); }
    void taste(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(feld, key, mods);
    }
};

// Sets only the normal clipboard; the middle-click test sets the selection clipboard itself.
void zwischenablage(const QString &text) { QGuiApplication::clipboard()->setText(text); }

// Matches the whole text including the & mnemonic and gives nullptr when no entry matches; the
// callers dereference the result directly, so the texts must match the menu exactly.
QAction *befehl(QMenu *menu, const QString &text) {
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

}  // namespace

TEST_F(TeklEditFeldTest, typing_into_a_date_field) {
    Fenster f;
    EXPECT_EQ(f.feld->text(), "  .  .    ");
    EXPECT_EQ(f.feld->cursorPosition(), 0);
    // After "1203" the caret is at 5, in front of the second point rather than behind it: a point
    // is stepped over only when the next digit arrives, which is how "2018" then fills places 6 to
    // 9.
    f.tippen(QStringLiteral("1203"));
    EXPECT_EQ(f.feld->text(), "12.03.    ");
    EXPECT_EQ(f.feld->cursorPosition(), 5);
    f.tippen(QStringLiteral("2018"));
    EXPECT_EQ(f.feld->text(), "12.03.2018");
    EXPECT_EQ(f.feld->cursorPosition(), 10);
    // The caret is already past the ten places of the mask, so the extra digit is dropped.
    f.tippen(QStringLiteral("7"));
    EXPECT_EQ(f.feld->text(), "12.03.2018") << "nothing beyond the mask";
}

TEST_F(TeklEditFeldTest, editing_keys_keep_the_points_in_place) {
    // Each row starts from "12.03.2018", sets a caret or a selection, presses one key and checks
    // the text and caret. For example, Delete at 0 shifts only the day part left, giving "2
    // .03.2018". Backspace with the 3 selected leaves both month places empty and the caret at 3.
    struct Row {
        const char *name;
        int caret;
        int sel_length;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int caret_after;
    };
    for (const Row &row : {
             Row{"delete_moves_the_day_left", 0, 0, Qt::Key_Delete, {}, "2 .03.2018", 0},
             Row{"backspace_before_a_point", 5, 0, Qt::Key_Backspace, {}, "12.0 .2018", 4},
             Row{"backspace_with_selection", 4, 1, Qt::Key_Backspace, {}, "12.  .2018", 3},
             Row{"ctrl_delete_clears", 4, 0, Qt::Key_Delete, Qt::ControlModifier, "  .  .    ",
                 0},
             Row{"typing_over_a_selection", 3, 2, Qt::Key_1, {}, "12.1 .2018", 4},
             Row{"ctrl_left_does_nothing", 4, 0, Qt::Key_Left, Qt::ControlModifier, "12.03.2018",
                 4},
             Row{"up_does_nothing", 4, 0, Qt::Key_Up, {}, "12.03.2018", 4},
             Row{"home_moves", 4, 0, Qt::Key_Home, {}, "12.03.2018", 0},
             Row{"ctrl_z_undoes_nothing", 4, 0, Qt::Key_Z, Qt::ControlModifier, "12.03.2018", 4},
         }) {
        SCOPED_TRACE(row.name);
        Fenster f;
        f.tippen(QStringLiteral("12032018"));
        // QLineEdit::setSelection leaves the cursor at the end of the selection; with a length of
        // zero the caret is then placed explicitly.
        f.feld->setSelection(row.caret, row.sel_length);
        if (row.sel_length == 0)
            f.feld->setCursorPosition(row.caret);
        f.taste(row.key, row.mods);
        EXPECT_EQ(f.feld->text(), row.text);
        EXPECT_EQ(f.feld->cursorPosition(), row.caret_after);
        // No row leaves undo history behind, including Ctrl+Z itself.
        EXPECT_FALSE(f.feld->isUndoAvailable());
    }
}

TEST_F(TeklEditFeldTest, pasting_text_that_does_not_fit_the_mask) {
    struct Row {
        const char *name;
        QString clipboard;
        QString text;
    };
    // Pasting walks the mask: "24.12.2019" fits as it stands, in "24122019" the 1 meets the first
    // point and pasting stops there, letters are dropped, and a text with no digit leaves the
    // field empty.
    for (const Row &row : {Row{"date_with_points", "24.12.2019", "24.12.2019"},
                           Row{"digits_only_stop_at_the_first_point", "24122019", "24.  .    "},
                           Row{"letters_dropped", "x2y4", "24.  .    "},
                           Row{"nothing_fits", "Heiligabend", "  .  .    "}}) {
        SCOPED_TRACE(row.name);
        // Comparing with std::string compares the characters; comparing two const char* pointers
        // would compare addresses.
        for (const char *weg : {"ctrl_v", "shift_insert", "menu", "input_method"}) {
            SCOPED_TRACE(weg);
            Fenster f;
            int gemeldet = 0;
            f.feld->OnWrongKey = [&](QObject *, QChar &, QString &) { ++gemeldet; };
            zwischenablage(row.clipboard);
            if (weg == std::string("ctrl_v")) {
                f.taste(Qt::Key_V, Qt::ControlModifier);
            } else if (weg == std::string("shift_insert")) {
                f.taste(Qt::Key_Insert, Qt::ShiftModifier);
            } else if (weg == std::string("menu")) {
                // The test takes ownership of the menu Kontextmenue returns and deletes it when
                // the block ends.
                std::unique_ptr<QMenu> menu(f.feld->Kontextmenue());
                befehl(menu.get(), QStringLiteral("&Einfügen"))->trigger();
            } else {
                // An input method committing the text types it.
                QInputMethodEvent e(QStringLiteral("vorschau"), {});
                e.setCommitString(row.clipboard);
                QApplication::sendEvent(f.feld, &e);
            }
            // A committed text is typed one character at a time, so the points are stepped over as
            // in typing_into_a_date_field, and the digits-only text fills the whole date.
            if (weg == std::string("input_method") && row.clipboard == "24122019") {
                EXPECT_EQ(f.feld->text(), "24.12.2019") << "typed, it skips the points";
            } else {
                EXPECT_EQ(f.feld->text(), row.text);
            }
            // For the input method the letters are typed and may reach the wrong-key handler, so
            // the count is checked only for the three paste paths.
            if (weg != std::string("input_method")) {
                EXPECT_EQ(gemeldet, 0) << "pasted text is dropped silently";
            }
        }
    }
}

TEST_F(TeklEditFeldTest, typed_letter_reaches_the_wrong_key_handler) {
    Fenster f;
    QString gemeldet;
    // The handler gets the field as sender, the refused character and the field text as it stands
    // after the refusal.
    f.feld->OnWrongKey = [&](QObject *sender, QChar &key, QString &inhalt) {
        EXPECT_EQ(sender, f.feld);
        gemeldet += key;
        EXPECT_EQ(inhalt, "1 .  .    ");
    };
    f.tippen(QStringLiteral("1x"));
    EXPECT_EQ(gemeldet, "x");
    EXPECT_EQ(f.feld->text(), "1 .  .    ");

    // With no handler a refused character is simply dropped.
    f.feld->OnWrongKey = nullptr;
    f.tippen(QStringLiteral("y"));
    EXPECT_EQ(f.feld->text(), "1 .  .    ");
}

TEST_F(TeklEditFeldTest, forbidden_keys_are_refused_everywhere) {
    // A mask of six spaces accepts any character, so only the forbidden zeros are refused:
    // "1020a0" becomes "12a".
    Fenster f(QString(6, ' '));
    f.feld->setforbidden_keys(QStringLiteral("0"));
    f.tippen(QStringLiteral("1020a0"));
    EXPECT_EQ(f.feld->text(), "12a");
}

TEST_F(TeklEditFeldTest, dropped_text_is_refused) {
    Fenster f;
    QMimeData mime;
    mime.setText(QStringLiteral("abc"));
    // Both the drag-enter and the drop are refused, and acceptDrops stays off, so dragged text
    // never enters the field.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.feld, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.feld, &drop);
    EXPECT_EQ(f.feld->text(), "  .  .    ");
    EXPECT_FALSE(f.feld->acceptDrops());
}

TEST_F(TeklEditFeldTest, middle_click_never_inserts_past_the_mask) {
    Fenster f;
    // Both clipboards hold the text, so no platform's middle-click paste can put text past the
    // mask.
    QGuiApplication::clipboard()->setText(QStringLiteral("Heiligabend"), QClipboard::Selection);
    zwischenablage(QStringLiteral("Heiligabend"));
    QTest::mouseClick(f.feld, Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.feld->text(), "  .  .    ");
}

TEST_F(TeklEditFeldTest, password_field_copies_and_pastes_nothing) {
    Fenster f(QString(10, ' '));
    // In password mode copy and cut leave the clipboard as it was and the three menu entries are
    // disabled, while cut, Shift+Delete and paste are still checked for their effect on the text.
    f.feld->setEchoMode(QLineEdit::Password);
    f.tippen(QStringLiteral("geheim"));
    zwischenablage(QStringLiteral("vorher"));
    f.feld->selectAll();
    f.taste(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "vorher");
    {
        std::unique_ptr<QMenu> menu(f.feld->Kontextmenue());
        EXPECT_FALSE(befehl(menu.get(), QStringLiteral("&Kopieren"))->isEnabled());
        EXPECT_FALSE(befehl(menu.get(), QStringLiteral("&Ausschneiden"))->isEnabled());
        EXPECT_FALSE(befehl(menu.get(), QStringLiteral("&Einfügen"))->isEnabled());
    }
    f.taste(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "vorher");
    EXPECT_EQ(f.feld->text(), "") << "cut still removes what was selected";
    f.tippen(QStringLiteral("abc"));
    f.feld->selectAll();
    f.taste(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "vorher");
    f.taste(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.feld->text(), "");
}

TEST_F(TeklEditFeldTest, copy_and_cut_put_the_selection_on_the_clipboard) {
    Fenster f;
    f.tippen(QStringLiteral("12032018"));
    // Selection 3 with length 2 is the month "03"; cutting "2018" from 6 leaves spaces with both
    // points in place and the caret at the start of the cut.
    f.feld->setSelection(3, 2);
    f.taste(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "03");
    EXPECT_EQ(f.feld->text(), "12.03.2018");
    f.feld->setSelection(6, 4);
    f.taste(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2018");
    EXPECT_EQ(f.feld->text(), "12.03.    ");
    EXPECT_EQ(f.feld->cursorPosition(), 6);
}

TEST_F(TeklEditFeldTest, read_only_field_allows_only_copy_and_moving) {
    Fenster f;
    f.tippen(QStringLiteral("12032018"));
    // Read-only also sets the Base colour to ReadOnlyColor.
    f.feld->set_readonlyfield(true);
    EXPECT_EQ(f.feld->palette().color(QPalette::Base), f.feld->ReadOnlyColor);
    f.feld->setCursorPosition(4);
    zwischenablage(QStringLiteral("01.01.2000"));
    f.tippen(QStringLiteral("9"));
    f.taste(Qt::Key_Delete);
    f.taste(Qt::Key_Backspace);
    f.taste(Qt::Key_V, Qt::ControlModifier);
    f.taste(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.feld->text(), "12.03.2018");
    // Moving and selecting still work: Right takes the caret from 4 to 5, and Shift+Left selects
    // the 3 again so that it can be copied.
    f.taste(Qt::Key_Right);
    EXPECT_EQ(f.feld->cursorPosition(), 5);
    f.taste(Qt::Key_Left, Qt::ShiftModifier);
    f.taste(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "3");

    // No context menu opens on it.
    bool menu_offen = false;
    // If a menu opened, sendEvent would block in it until this timer closes it; the 80 ms wait
    // lets the timer run in either case before the flag is read.
    QTimer::singleShot(50, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menu_offen = true;
            popup->close();
        }
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), f.feld->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.feld, &e);
    QTest::qWait(80);
    EXPECT_FALSE(menu_offen);
}

TEST_F(TeklEditFeldTest, context_menu_commands_go_through_the_mask) {
    Fenster f;
    f.tippen(QStringLiteral("12032018"));
    f.feld->setSelection(0, 5);
    QString gewaehlt;
    // The menu runs inside sendEvent, so the timer reads its entries while it is open and marks
    // each as enabled with + or disabled with -.
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                gewaehlt += a->text() + (a->isEnabled() ? "+" : "-") + " ";
        befehl(menu, QStringLiteral("&Löschen"))->trigger();
        menu->close();
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), f.feld->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.feld, &e);
    // Einfügen is disabled because SetUp cleared the clipboard; Löschen on "12.03" clears the
    // digits but keeps the points.
    EXPECT_EQ(gewaehlt, QString::fromUtf8("&Ausschneiden+ &Kopieren+ &Einfügen- &Löschen+ Alles "
                                          "&markieren+ "));
    EXPECT_EQ(f.feld->text(), "  .  .2018");
}

TEST_F(TeklEditFeldTest, enter_moves_to_the_next_control) {
    Fenster f;
    QString tasten;
    // Enter reaches OnKeyPress as character code 0, as the expected "0 " shows.
    f.feld->OnKeyPress = [&](QObject *, QChar &key) { tasten += QString::number(key.unicode()) + " "; };
    f.taste(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.naechstes);
    EXPECT_EQ(tasten, "0 ");

    // Never_Return_to_Tab keeps Enter in the field.
    f.feld->Never_Return_to_Tab = true;
    f.feld->setFocus(Qt::OtherFocusReason);
    f.taste(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.feld);
}

// Read word for word, Enter in a field that does not move on would go on to
// be inserted: it would delete a selection (also in a read-only field) and
// reach the wrong-key handler with CR. The field leaves Enter to the window
// instead and changes nothing.
TEST_F(TeklEditFeldTest, enter_that_does_not_move_on_changes_nothing) {
    struct Row {
        const char *name;
        bool never_return_to_tab;
        bool return_to_tab;
        bool read_only;
    };
    // The three ways Enter stays in the field: Never_Return_to_Tab, Typendef::return_to_tab off,
    // and a read-only field.
    for (const Row &row : {Row{"never_return_to_tab", true, true, false},
                           Row{"return_to_tab_off", false, false, false},
                           Row{"read_only", true, true, true}}) {
        SCOPED_TRACE(row.name);
        Fenster f;
        f.tippen(QStringLiteral("12032018"));
        f.feld->Never_Return_to_Tab = row.never_return_to_tab;
        Typendef::return_to_tab = row.return_to_tab;
        f.feld->set_readonlyfield(row.read_only);
        int gemeldet = 0;
        f.feld->OnWrongKey = [&](QObject *, QChar &, QString &) { ++gemeldet; };
        f.feld->setSelection(3, 2);
        f.taste(Qt::Key_Return);
        EXPECT_EQ(f.feld->text(), "12.03.2018");
        EXPECT_EQ(f.feld->selectedText(), "03");
        EXPECT_EQ(gemeldet, 0);
        EXPECT_EQ(QApplication::focusWidget(), f.feld);
    }
}

TEST_F(TeklEditFeldTest, negative_number_shows_red) {
    // Mask "8888" takes a minus sign at the start: typing "-" at 0 inserts it in front of "12",
    // giving "-12 ", and the text turns red. OnDirty runs once for each of the three typed
    // characters.
    Fenster f(QStringLiteral("8888"));
    const auto farbe = [&] { return f.feld->palette().color(QPalette::Text); };
    int dirty = 0;
    f.feld->OnDirty = [&](QObject *) { ++dirty; };
    f.tippen(QStringLiteral("12"));
    EXPECT_EQ(farbe(), QColor(Qt::black));
    f.feld->setCursorPosition(0);
    f.tippen(QStringLiteral("-"));
    EXPECT_EQ(f.feld->text(), "-12 ");
    EXPECT_EQ(farbe(), QColor(255, 0, 0));
    EXPECT_EQ(dirty, 3);
}

namespace {
QString rechner_maske;
// Records the mask it was called with and replaces the value with a number that does not fit the
// date mask.
void rechner(QString &wert, const QString &maske) {
    rechner_maske = maske;
    wert = QStringLiteral("1234,5");
}
}  // namespace

// The calculator hook may give back a text that does not fit the mask; the
// field takes it and every edit on it stays inside the text.
TEST_F(TeklEditFeldTest, f6_text_that_does_not_fit_is_edited_safely) {
    Fenster f;
    Typendef::rechneraufruf = rechner;
    f.taste(Qt::Key_F6);
    EXPECT_EQ(rechner_maske, "99.99.9999");
    EXPECT_EQ(f.feld->text(), "1234,5");
    // Deleting, typing and Backspace at each caret from 0 to 6 must never make the text longer
    // than the ten places of the mask.
    for (int caret = 0; caret <= 6; ++caret) {
        f.feld->setCursorPosition(caret);
        f.taste(Qt::Key_Delete);
        f.tippen(QStringLiteral("9.,"));
        f.taste(Qt::Key_Backspace);
        EXPECT_LE(f.feld->text().size(), 10);
    }
}

TEST_F(TeklEditFeldTest, entering_puts_the_caret_at_the_start_without_selecting) {
    Fenster f;
    f.tippen(QStringLiteral("12032018"));
    f.naechstes->setFocus(Qt::TabFocusReason);
    f.feld->setFocus(Qt::TabFocusReason);
    // Entering by Tab neither restores the old caret nor selects; GanzLinks is true after entry
    // and false once a click has placed the caret elsewhere.
    EXPECT_EQ(f.feld->cursorPosition(), 0);
    EXPECT_FALSE(f.feld->hasSelectedText());
    EXPECT_TRUE(f.feld->GanzLinks());
    QTest::mouseClick(f.feld, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_FALSE(f.feld->GanzLinks());
}

TEST_F(TeklEditFeldTest, caret_stays_when_a_message_or_menu_closes_over_the_field) {
    Fenster f;
    f.tippen(QStringLiteral("1203"));
    ASSERT_EQ(f.feld->cursorPosition(), 5);
    Meldungen meldungen;
    meldung::meldinfo(QStringLiteral("Zwischendurch"), nullptr);
    // The window is activated again by hand before the focus and the caret at 5 are checked.
    QApplication::setActiveWindow(&f.window);
    EXPECT_EQ(QApplication::focusWidget(), f.feld);
    EXPECT_EQ(f.feld->cursorPosition(), 5);

    zwischenablage(QStringLiteral(".2018"));  // pasted text skips no point by itself
    QTimer::singleShot(50, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            befehl(menu, QStringLiteral("&Einfügen"))->trigger();
            menu->close();
        }
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), f.feld->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.feld, &e);
    // Lets what is queued after the menu closes run before the text is read.
    QApplication::processEvents();
    EXPECT_EQ(f.feld->text(), "12.03.2018");
    // The pasted point matches the mask point at 5, so the date is complete and the caret stands
    // at its end.
    EXPECT_EQ(f.feld->cursorPosition(), 10);
}

TEST_F(TeklEditFeldTest, first_click_selects_when_asked_to) {
    Typendef::firstclick_left = true;
    Typendef::firstclick_select = true;
    Fenster f;
    f.tippen(QStringLiteral("12032018"));
    f.naechstes->setFocus(Qt::TabFocusReason);
    f.feld->setFocus(Qt::MouseFocusReason);
    // With both first-click settings on, the first left click after the field got the focus by
    // mouse selects the whole text; the second click places the caret and clears the selection.
    QTest::mouseClick(f.feld, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(f.feld->selectedText(), "12.03.2018");
    QTest::mouseClick(f.feld, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_FALSE(f.feld->hasSelectedText()) << "only the first click";
}

TEST_F(TeklEditFeldTest, width_follows_the_longest_text_in_the_font) {
    Fenster f;
    const auto erwartet = [&] {
        return String_f::textlaengepixel(QStringLiteral("99.99.9999"), f.feld->font()) + 7;
    };
    // The width follows the font change, and a resize to 400 is not kept.
    EXPECT_EQ(f.feld->width(), erwartet());
    QFont gross = f.feld->font();
    gross.setPointSize(gross.pointSize() * 2);
    f.feld->setFont(gross);
    EXPECT_EQ(f.feld->width(), erwartet());
    f.feld->resize(400, f.feld->height());
    EXPECT_EQ(f.feld->width(), erwartet());
}

TEST_F(TeklEditFeldTest, text_set_by_the_program_is_kept_whole) {
    // The mask limits what is typed, not what the program puts in.
    Fenster f;
    // Twelve characters stay in the ten-place field, and a long name stays whole in a TTextfeld.
    f.feld->setText(QStringLiteral("123456789012"));
    EXPECT_EQ(f.feld->text(), "123456789012");
    TTextfeld name;
    const QString lang = QStringLiteral("Maximiliane Mustermann-Lüdenscheid");
    name.setText(lang);
    EXPECT_EQ(name.text(), lang);
}
