#include "foundation/frmstand.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"
#include "meldungen.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class StandardTest : public ::testing::Test {
protected:
    void SetUp() override {
        meldung::init();
        Typendef::init();
    }
    void TearDown() override { Typendef::init(); }
};

// Shows the form modally and, once it is the dialog on top, does what a user
// does with it.
int zeigen(Tstandard &form, std::function<void()> benutzer) {
    QTimer warten;
    QObject::connect(&warten, &QTimer::timeout, &form, [&] {
        if (QApplication::activeModalWidget() != &form)
            return;
        warten.stop();
        QApplication::setActiveWindow(&form);
        benutzer();
        // A test that left the form open closes it without asking.
        if (form.isVisible()) {
            form.still = true;
            form.done(-1);
        }
    });
    warten.start(10);
    return form.exec();
}

void taste(Tstandard &form, Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget *ziel = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    QTest::keyClick(ziel, key, mods);
}

const QString abbrechen_frage = QStringLiteral("Wollen Sie wirklich abbrechen?");

}  // namespace

TEST_F(StandardTest, form_has_its_frame_and_four_buttons) {
    Tstandard form;
    EXPECT_EQ(form.windowTitle(), "standard");
    EXPECT_EQ(form.size(), QSize(1014, 697));
    EXPECT_EQ(form.font().family(), "Tahoma");
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_FALSE(form.still);
    EXPECT_FALSE(form.isVisible());
    struct Row {
        TteklBitBtn *button;
        const char *name;
        const char *caption;
        int left;
        int modal_result;
        bool check_in_exit;
    };
    for (const Row &row : {Row{form.btn_ok, "btn_ok", "OK", 677, 1, true},
                           Row{form.btn_abbrechen, "btn_abbrechen", "Abbrechen", 760, 2, false},
                           Row{form.btn_videohelp, "btn_videohelp", "Video-Hilfe", 842, 0, false},
                           Row{form.btn_hilfe, "btn_hilfe", "Hilfe", 924, 0, false}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.button->objectName(), row.name);
        EXPECT_EQ(row.button->text(), row.caption);
        EXPECT_EQ(row.button->geometry(), QRect(row.left, 662, 82, 27));
        EXPECT_EQ(row.button->ModalResult, row.modal_result);
        EXPECT_EQ(row.button->CheckInExit, row.check_in_exit);
        EXPECT_EQ(row.button->RestoreFocus, !row.check_in_exit);
        EXPECT_EQ(row.button->font().family(), Typendef::prop_font);
    }
}

TEST_F(StandardTest, cancelling_asks_and_no_keeps_the_form_open) {
    Tstandard form;
    Meldungen antworten("No");
    bool offen_nach_nein = false;
    int ergebnis_nach_nein = -1;
    const int ergebnis = zeigen(form, [&] {
        form.btn_abbrechen->click();
        offen_nach_nein = form.isVisible();
        ergebnis_nach_nein = form.result();
        antworten.antwort = QStringLiteral("Yes");
        form.btn_abbrechen->click();
    });
    EXPECT_TRUE(offen_nach_nein);
    EXPECT_EQ(ergebnis_nach_nein, 0);
    EXPECT_EQ(ergebnis, 2);
    EXPECT_EQ(antworten.texte, (QStringList{abbrechen_frage, abbrechen_frage}));
    EXPECT_EQ(antworten.titel, (QStringList{"Warnung", "Warnung"}));
    EXPECT_EQ(antworten.fokus, (QStringList{"No", "No"})) << "No is the default answer";
}

TEST_F(StandardTest, closing_the_window_and_escape_cancel_with_the_question) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "close");
        Tstandard form;
        Meldungen antworten("Yes");
        const int ergebnis = zeigen(form, [&] {
            if (escape)
                taste(form, Qt::Key_Escape, Qt::NoModifier);
            else
                form.close();
        });
        EXPECT_EQ(ergebnis, 2);
        EXPECT_EQ(antworten.texte, QStringList{abbrechen_frage});
    }
}

TEST_F(StandardTest, ok_and_a_silent_form_never_ask) {
    {
        Tstandard form;
        Meldungen antworten;
        EXPECT_EQ(zeigen(form, [&] { form.btn_ok->click(); }), 1);
        EXPECT_TRUE(antworten.texte.isEmpty());
    }
    Typendef::bei_abbr_fragen = false;
    Tstandard still;
    Typendef::bei_abbr_fragen = true;  // later changes do not reach a form already made
    EXPECT_TRUE(still.still);
    Meldungen antworten;
    EXPECT_EQ(zeigen(still, [&] { still.btn_abbrechen->click(); }), 2);
    EXPECT_TRUE(antworten.texte.isEmpty());
}

TEST_F(StandardTest, ctrl_enter_presses_ok_after_the_field_is_checked) {
    Tstandard form;
    auto *jahr = new TJahrSpin(&form);
    jahr->move(10, 10);
    Meldungen antworten;
    bool offen_nach_fehler = false;
    const int ergebnis = zeigen(form, [&] {
        jahr->SetFocus();
        QTest::keyClicks(jahr->Textfeld(), QStringLiteral("1899"));
        taste(form, Qt::Key_Return, Qt::ControlModifier);
        offen_nach_fehler = form.isVisible();
        QApplication::setActiveWindow(&form);
        QTest::keyClick(jahr->Textfeld(), Qt::Key_Home);
        QTest::keyClicks(jahr->Textfeld(), QStringLiteral("18"));
        taste(form, Qt::Key_Enter, Qt::ControlModifier);
    });
    EXPECT_TRUE(offen_nach_fehler);
    EXPECT_EQ(antworten.texte, QStringList{"Das eingegebene Jahr ist unzulässig!"});
    EXPECT_EQ(ergebnis, 1);
    EXPECT_EQ(jahr->gettext(), "2018");
}

TEST_F(StandardTest, plain_enter_presses_no_button) {
    // The form has no default button: only Ctrl+Enter or a focused button's
    // own Enter presses OK.
    Tstandard form;
    auto *feld = new TTeklEdit(&form);
    feld->move(10, 10);
    feld->Never_Return_to_Tab = true;
    bool offen = false;
    zeigen(form, [&] {
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_Return);
        QTest::keyClick(&form, Qt::Key_Enter);
        offen = form.isVisible();
    });
    EXPECT_TRUE(offen);
}

namespace {
// The size a form shows with an "lset_clientarea" label of this caption.
QSize groesse_mit_clientarea(const QString &caption) {
    Tstandard form;
    auto *label = new TTeklLabel(&form);
    label->setObjectName(QStringLiteral("lset_clientarea"));
    label->setCaption(caption);
    QSize gezeigt;
    zeigen(form, [&] {
        QTest::qWait(50);
        form.repaint();
        QApplication::processEvents();
        gezeigt = form.size();
    });
    return gezeigt;
}
}  // namespace

TEST_F(StandardTest, label_lset_clientarea_fixes_the_client_size) {
    EXPECT_EQ(groesse_mit_clientarea(QStringLiteral("640 x 480")), QSize(640, 480));
}

TEST_F(StandardTest, label_lset_clientarea_without_numbers_reports_the_conversion) {
    Meldungen antworten;
    EXPECT_EQ(groesse_mit_clientarea(QStringLiteral("breit x 480")), QSize(1014, 697));
    EXPECT_EQ(antworten.texte, QStringList{"'breit' ist kein gültiger Integerwert"});
}

TEST_F(StandardTest, font_keys_switch_the_fonts) {
    Tstandard form;
    Meldungen antworten;
    const bool vorher = Typendef::vista_fonts_allowed;
    zeigen(form, [&] {
        taste(form, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_NE(Typendef::vista_fonts_allowed, vorher);
        EXPECT_TRUE(antworten.texte.isEmpty()) << "silently";
        taste(form, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    });
    EXPECT_EQ(Typendef::vista_fonts_allowed, vorher);
    ASSERT_EQ(antworten.texte.size(), 1);
    EXPECT_TRUE(antworten.texte[0].startsWith(
        QStringLiteral("Font-Umschaltung (abhängig von den installierten Schriften)")));
    EXPECT_EQ(form.btn_ok->font().family(), Typendef::prop_font) << "controls took the fonts";
}

TEST_F(StandardTest, video_help_says_there_is_none_yet) {
    Tstandard form;
    Meldungen antworten;
    zeigen(form, [&] { form.btn_videohelp->click(); });
    EXPECT_EQ(antworten.texte,
              QStringList{QString::fromUtf8("Für diese Programmfunktion ist derzeit noch keine "
                                            "Video-Hilfe vorhanden!\r\rBitte rufen Sie "
                                            "stattdessen unter 'Hilfe' das textorientierte Hilfe- "
                                            "und Informationssystem auf!")});
    EXPECT_EQ(antworten.titel, QStringList{"Information"});
}

TEST_F(StandardTest, program_start_creates_the_form_hidden) {
    ASSERT_EQ(frmstand::standard, nullptr);
    frmstand::create_standard();
    ASSERT_NE(frmstand::standard, nullptr);
    EXPECT_FALSE(frmstand::standard->isVisible());
    EXPECT_FALSE(frmstand::standard->still);
    delete frmstand::standard;
    frmstand::standard = nullptr;
}
