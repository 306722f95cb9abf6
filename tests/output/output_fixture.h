#pragma once

#include "chart/zeichne.h"
#include "common/message_dialogs.h"
#include "common/print_qt.h"
#include "common/systemtexte.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "output/diagramm_anbindung.h"
#include "output/r_berech.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace output_test {

using message_dialogs::answering_dialogs;
using message_dialogs::Shown;

// The Word road's wrappers, and with them the office's objects, go before a
// test connects afresh.
inline void release_word_wrappers() {
    R_print::WordParagraphFormat.reset();
    R_print::WordFont.reset();
    R_print::WordDoc.reset();
    R_print::WordApp.reset();
}

// The settings of "Word-Test", an empty buffer and no letterhead; the step
// log into a memo of its own, on or off.
class Ausgabe {
public:
    explicit Ausgabe(bool protokoll = false) {
        Tools::init();
        meldung::init();
        Typendef::init();
        zeichne::init();
        R_defs::init();
        R_defs::seiten_parameter = R_defs::seiten_parameter_rec();
        R_defs::sammel = R_defs::sammlung_record();
        R_print::briefkopf_text_fettdruck = false;
        R_print::briefkopf_text_kursivdruck = false;
        R_puffer::dr_zeile = 0;
        R_berech::berech = nullptr;
        Typendef::ohne_briefkopf_oben = 2.2L;
        Typendef::ohne_briefkopf_links = 2.2L;
        Typendef::ohne_briefkopf_schrift = QStringLiteral("Courier New");
        Typendef::ohne_briefkopf_groesse = 10;
        Typendef::prot_export = protokoll;
        R_print::wordmemo = &memo_;
    }
    ~Ausgabe() {
        R_print::wordmemo = nullptr;
        Typendef::prot_export = false;
        R_puffer::dr_zeile = 0;
        diagramm_anbindung::set_ersatz({});
        release_word_wrappers();
    }
    QStringList zeilen() const {
        const QString t = memo_.toPlainText();
        return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    }
    void leeren() { memo_.clear(); }

    // The Word road for the buffer; the result and the messages shown.
    bool word(std::vector<Shown> *shown = nullptr, const QString &wer = QString(),
              const QString &dateiname = QString()) {
        bool ok = false;
        auto s = answering_dialogs([&] {
            ok = R_print::druckausgabe(R_print::berechnung, true, false, false, wer, R_defs2::pers, dateiname);
        });
        if (shown)
            *shown = s;
        return ok;
    }

private:
    QPlainTextEdit memo_;
};

// A chart stand-in for the clipboard: True unless told otherwise.
inline void diagramme_ohne_bild(bool gelingt = true) {
    diagramm_anbindung::set_ersatz({{}, [gelingt](Typendef::diag_record &, bool, bool) { return gelingt; }});
}

}  // namespace output_test
