#include "common/modal.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/typendef.h"

#include <QFontDatabase>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Typendef;

namespace {

struct Fonts {
    QString fix;
    int fix_size, fix_reduce;
    QString prop;
    int prop_size, prop_reduce;
    friend bool operator==(const Fonts &, const Fonts &) = default;
};

Fonts current() {
    return {fix_font, fix_font_size, fix_font_reduce_height,
            prop_font, prop_font_size, prop_font_reduce_height};
}

class TypendefTest : public ::testing::Test {
protected:
    void SetUp() override {
        meldung::init();
        Typendef::init();
    }
    void TearDown() override {
        vista_fonts_allowed = true;
        Typendef::init();
    }
};

}  // namespace

TEST_F(TypendefTest, choose_fonts_prefers_the_newer_families_when_installed) {
    const QStringList none{"DejaVu Sans", "Liberation Mono"};
    const QStringList both{"consolas", "Segoe UI", "DejaVu Sans"};
    struct Row {
        const char *name;
        QStringList installed;
        int dpi;
        bool allowed;
        Fonts expected;
    };
    for (const Row &row : {
             Row{"neither_installed", none, 96, true, {"Courier New", 11, 1, "Tahoma", 10, 0}},
             Row{"both_installed", both, 96, true, {"Consolas", 11, 2, "Segoe UI", 10, 1}},
             Row{"only_fixed_installed", {"Consolas"}, 96, true,
                 {"Consolas", 11, 2, "Tahoma", 10, 0}},
             Row{"switched_off", both, 96, false, {"Courier New", 11, 1, "Tahoma", 10, 0}},
             Row{"fallback_at_120_dpi", none, 120, true, {"Courier New", 9, 1, "Tahoma", 8, 0}},
             Row{"preferred_at_120_dpi", both, 120, true, {"Consolas", 9, 2, "Segoe UI", 8, 1}},
             Row{"144_dpi_keeps_sizes", none, 144, true, {"Courier New", 11, 1, "Tahoma", 10, 0}},
         }) {
        SCOPED_TRACE(row.name);
        vista_fonts_allowed = row.allowed;
        choose_fonts(row.installed, row.dpi);
        EXPECT_EQ(current(), row.expected);
        EXPECT_EQ(xp_fix_font, "Courier New");
        EXPECT_EQ(xp_prop_font, "Tahoma");
        EXPECT_EQ(xp_fix_font_size, row.dpi == 120 ? 9 : 11);
        EXPECT_EQ(xp_prop_font_size, row.dpi == 120 ? 8 : 10);
    }
}

TEST_F(TypendefTest, font_umschalten_twice_returns_and_reports_old_and_new_fonts) {
    const Fonts start = current();
    const QChar cr(13);
    QStringList shown;
    for (int i = 0; i < 2; ++i) {
        const QString before = "Nichtproportionalschrift:  " + fix_font + cr +
                               "Proportionalschrift:  " + prop_font;
        when_dialog_shows([&](QDialog *d) {
            shown << static_cast<meldung::TMsgForm *>(d)->Message->Caption();
            d->findChild<QPushButton *>("OK")->click();
        });
        font_umschalten(true);
        const QString after = "Nichtproportionalschrift:  " + fix_font + cr +
                              "Proportionalschrift:  " + prop_font;
        ASSERT_EQ(shown.size(), i + 1);
        EXPECT_EQ(shown.last(), QString::fromUtf8("Font-Umschaltung (abhängig von den "
                                                  "installierten Schriften)") +
                                    cr + cr + before + cr + cr + after);
        EXPECT_EQ(vista_fonts_allowed, i == 1);
    }
    EXPECT_EQ(current(), start);
}

TEST_F(TypendefTest, font_umschalten_without_message_switches_quietly) {
    vista_fonts_allowed = true;
    font_umschalten(false);
    EXPECT_FALSE(vista_fonts_allowed);
    EXPECT_EQ(fix_font, "Courier New");
    EXPECT_EQ(prop_font, "Tahoma");
}

TEST_F(TypendefTest, start_values_of_the_switches) {
    EXPECT_TRUE(return_to_tab);
    EXPECT_FALSE(return_to_confirm);
    EXPECT_TRUE(bei_abbr_fragen);
    EXPECT_FALSE(prot_export);
    EXPECT_EQ(rechneraufruf, nullptr);
    EXPECT_EQ(personinfoaufruf, nullptr);
    EXPECT_EQ(jahr_angeben_vor_runterzaehlen,
              QString::fromUtf8("Bitte geben Sie eine zulässige Jahreszahl an, bevor Sie die "
                                "Jahreszahl abwärts zählen!"));
}

TEST_F(TypendefTest, komponenten_neu_zeichnen_reapplies_fonts_on_every_window) {
    QWidget window;
    auto *panel = new QWidget(&window);
    auto *label = new TTeklLabel(panel);
    auto *button = new TteklBitBtn(&window);
    label->setCaption(QStringLiteral("Name"));
    QWidget nested(&window, Qt::Window);
    auto *nested_button = new TteklBitBtn(&nested);

    prop_font_size = 14;
    komponenten_neu_zeichnen();
    EXPECT_EQ(label->font().pointSize(), 14);
    EXPECT_EQ(button->font().pointSize(), 14);
    EXPECT_EQ(nested_button->font().pointSize(), 14);
    EXPECT_EQ(button->font().family(), prop_font);
}
