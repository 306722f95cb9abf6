#include "platform/automation/uno_runtime.h"

#include <gtest/gtest.h>

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>

// The office's reason reaches the user without the source position some of
// its builds add, after the reason or as the whole message.
TEST(UnoMessage, source_positions_are_cut_off_in_both_forms) {
    using css::uno::Any;
    using css::uno::Exception;
    const struct {
        const char *name, *message, *shown;
    } rows[] = {
        {"after_the_reason", "Keine Verbindung at ./sfx2/source/doc/sfxbasemodel.cxx:2980", "Keine Verbindung"},
        {"absolute_path", "Keine Verbindung at /build/sfx2/source/doc/sfxbasemodel.cxx:2980", "Keine Verbindung"},
        {"parent_path", "Keine Verbindung at ../sc/source/ui/unoobj/cellsuno.cxx:1", "Keine Verbindung"},
        {"on_a_line_of_its_own", "Keine Verbindung\nat ./sfx2/source/doc/sfxbasemodel.cxx:2980", "Keine Verbindung"},
        {"the_whole_message", "at ./sfx2/source/doc/sfxbasemodel.cxx:2980", ""},
        {"a_word_ending_in_at", "Format at A1 ungültig", "Format at A1 ungültig"},
        {"nothing_to_cut", "Keine Verbindung", "Keine Verbindung"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const Exception e(Uno::u(QString::fromUtf8(r.message)), nullptr);
        EXPECT_EQ(Uno::office_message(e), QString::fromUtf8(r.shown));
    }
    const css::lang::DisposedException closed("at ./sfx2/source/doc/sfxbasemodel.cxx:2980", nullptr);
    EXPECT_EQ(Uno::office_message(closed), "das Objekt ist geschlossen");
    EXPECT_EQ(Uno::office_message(Any(closed)), "das Objekt ist geschlossen");
    EXPECT_EQ(Uno::office_message(Any(css::lang::IllegalArgumentException())),
              "com.sun.star.lang.IllegalArgumentException");
}
