#include "app/uquarvel.h"
#include "common/modal.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        meldung::init();
        Typendef::init();
    }
};

// Pixels of the image inside `area` that are close to `colour`.
int pixels_like(const QImage &image, const QRect &area, QColor colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 24)
                ++n;
        }
    return n;
}

// The control that Tab moves to from `w`.
QWidget *next_tab_stop(QWidget *w) {
    for (QWidget *n = w->nextInFocusChain(); n != w; n = n->nextInFocusChain())
        if (n->focusPolicy() & Qt::TabFocus)
            return n;
    return w;
}

const QColor sheet_green(0x21, 0x8A, 0x52);
const QColor document_blue(0x2B, 0x57, 0x9A);

}  // namespace

TEST_F(MainWindowTest, creation_clears_the_memo_and_switches_the_step_log_on) {
    EXPECT_FALSE(Typendef::prot_export);
    Tanwendung window;
    EXPECT_TRUE(window.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(Typendef::prot_export);
}

TEST_F(MainWindowTest, window_has_its_caption_size_and_controls) {
    Tanwendung window;
    EXPECT_EQ(window.windowTitle(), "Quarvel (V 1.0 / 21.11.2018)");
    EXPECT_EQ(window.size(), QSize(710, 650));
    EXPECT_EQ(window.font().family(), "Tahoma");
    EXPECT_EQ(window.font().pixelSize(), 11);

    struct Row {
        QWidget *control;
        const char *name;
        QRect bounds;
    };
    for (const Row &row : {Row{window.bexcel, "bexcel", QRect(8, 8, 131, 46)},
                           Row{window.Memo1, "Memo1", QRect(145, 8, 557, 634)},
                           Row{window.bword, "bword", QRect(8, 60, 131, 46)}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->objectName(), row.name);
        EXPECT_EQ(row.control->geometry(), row.bounds);
    }
    EXPECT_EQ(window.bexcel->text(), "Excel-Test");
    EXPECT_EQ(window.bword->text(), "Word-Test");
    EXPECT_EQ(window.bexcel->iconSize(), QSize(32, 32));
    EXPECT_EQ(window.bexcel->font().family(), Typendef::prop_font);
    EXPECT_EQ(window.bexcel->font().pointSize(), Typendef::prop_font_size);
    EXPECT_EQ(next_tab_stop(window.bexcel), window.Memo1);
    EXPECT_EQ(next_tab_stop(window.Memo1), window.bword);
}

TEST_F(MainWindowTest, screenshot_shows_buttons_and_memo_where_they_belong) {
    Tanwendung window;
    window.show();
    const QImage shot = window.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(710, 650));

    // Each control's own picture is found at its place in the window's.
    for (QWidget *control : {static_cast<QWidget *>(window.bexcel),
                             static_cast<QWidget *>(window.Memo1),
                             static_cast<QWidget *>(window.bword)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const QImage own = control->grab().toImage().convertToFormat(shot.format());
        EXPECT_EQ(shot.copy(control->geometry()), own);
    }
    EXPECT_GT(pixels_like(shot, window.bexcel->geometry(), sheet_green), 40);
    EXPECT_EQ(pixels_like(shot, window.bexcel->geometry(), document_blue), 0);
    EXPECT_GT(pixels_like(shot, window.bword->geometry(), document_blue), 20);
    EXPECT_EQ(pixels_like(shot, window.bword->geometry(), sheet_green), 0);
    // The memo is an empty white page.
    const QRect inside = window.Memo1->geometry().adjusted(4, 4, -4, -4);
    EXPECT_EQ(pixels_like(shot, inside, Qt::white), inside.width() * inside.height());
}

TEST_F(MainWindowTest, disabled_buttons_show_their_grey_glyph) {
    Tanwendung window;
    window.bexcel->setEnabled(false);
    window.bword->setEnabled(false);
    window.show();
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(pixels_like(shot, window.bexcel->geometry(), sheet_green), 0);
    EXPECT_EQ(pixels_like(shot, window.bword->geometry(), document_blue), 0);
    EXPECT_GT(pixels_like(shot, window.bexcel->geometry(), QColor(0x9A, 0x9A, 0x9A)), 20);
}

TEST_F(MainWindowTest, failing_handler_shows_the_error_and_the_window_goes_on) {
    Tanwendung window;
    window.show();
    window.bexcel->OnClick = [](QObject *) {
        throw std::runtime_error("Excel konnte nicht gestartet werden");
    };
    int word_clicks = 0;
    window.bword->OnClick = [&](QObject *) { ++word_clicks; };

    QString title, message;
    when_dialog_shows([&](QDialog *d) {
        title = d->windowTitle();
        message = static_cast<meldung::TMsgForm *>(d)->Message->Caption();
        d->findChild<QPushButton *>("OK")->click();
    });
    window.bexcel->click();
    EXPECT_EQ(title, "Fehler");
    EXPECT_EQ(message, "Excel konnte nicht gestartet werden");

    window.bword->click();
    EXPECT_EQ(word_clicks, 1);
    EXPECT_TRUE(window.isVisible());
}
