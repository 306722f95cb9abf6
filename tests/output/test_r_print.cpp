#include "chart/zeichne.h"
#include "common/print_qt.h"
#include "foundation/typendef.h"
#include "output/diagramm_anbindung.h"
#include "output/r_print.h"
#include "platform/canvas/painter_canvas.h"
#include "pension/r_defs.h"
#include "output_fixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace R_print;
using output_test::answering_dialogs;
using output_test::Shown;

namespace {

struct Wegfall {
    const char *name;
    tdokument_art art;
    bool in_textverarb, in_oo, in_pdf;
    const char *ausgabe;
    Weg weg;
};

TEST(Wegwahl, the_switches_choose_the_road_in_order) {
    const Wegfall faelle[] = {
        {"pdf wins over word", berechnung, true, false, true, "", Weg::pdf},
        {"pdf wins over writer and text file", berechnung, true, true, true, "in Textdatei", Weg::pdf},
        {"word", berechnung, true, false, false, "", Weg::word},
        {"writer", liste, true, true, false, "", Weg::writer},
        {"word wins over the text file", berechnung, true, false, false, "in Textdatei", Weg::word},
        {"text file for a calculation", berechnung, false, false, false, "in Textdatei", Weg::textdatei},
        {"a list never goes to the text file", liste, false, false, false, "in Textdatei", Weg::drucker},
        {"printer", berechnung, false, false, false, "", Weg::drucker},
        {"in_oo alone is the printer", berechnung, false, true, false, "", Weg::drucker},
        {"other output text is the printer", berechnung, false, false, false, "in textdatei", Weg::drucker},
    };
    for (const Wegfall &f : faelle) {
        SCOPED_TRACE(f.name);
        R_defs::seiten_parameter.ausgabe_datei_oder_drucker = QString::fromUtf8(f.ausgabe);
        EXPECT_EQ(waehle_weg(f.art, f.in_textverarb, f.in_oo, f.in_pdf), f.weg);
    }
    R_defs::seiten_parameter.ausgabe_datei_oder_drucker.clear();
}

class Schrittprotokoll : public ::testing::Test {
protected:
    void TearDown() override {
        wordmemo = nullptr;
        Typendef::prot_export = false;
    }
    QPlainTextEdit memo;
};

TEST_F(Schrittprotokoll, logs_a_line_and_waits_while_prot_export_is_on) {
    Typendef::prot_export = true;
    wordmemo = &memo;
    QElapsedTimer t;
    t.start();
    wordprot(QStringLiteral("WordApp.visible:=true ausgeführt."));
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_EQ(memo.toPlainText(), "WordApp.visible:=true ausgeführt.");
}

TEST_F(Schrittprotokoll, logs_nothing_and_does_not_wait_while_prot_export_is_off) {
    Typendef::prot_export = false;
    wordmemo = &memo;
    // A wait lets the message loop run; a timer due at once shows whether it did.
    bool waited = false;
    QTimer::singleShot(0, [&] { waited = true; });
    wordprot(QStringLiteral("x"));
    EXPECT_FALSE(waited);
    QCoreApplication::processEvents();
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

// Regression: no memo set must not crash the step log.
TEST_F(Schrittprotokoll, without_a_memo_appends_nothing) {
    Typendef::prot_export = true;
    wordmemo = nullptr;
    wordprot(QStringLiteral("x"));
    QPlainTextEdit *geloescht = new QPlainTextEdit;
    wordmemo = geloescht;
    delete geloescht;
    wordprot(QStringLiteral("y"));
    SUCCEED();
}

TEST(FehlerInTextverarb, a_step_that_went_well_shows_nothing) {
    Lauf l(berechnung, true, true, false, QString(), R_defs2::pers, QString());
    std::vector<Shown> shown = answering_dialogs([&] { EXPECT_FALSE(l.fehler_in_textverarb(true)); });
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(l.result);
}

TEST(FehlerInTextverarb, a_failed_step_shows_the_general_message_and_fails_the_call) {
    for (auto [oo, name] : {std::pair{false, "Microsoft Word"}, {true, "LibreOffice/OpenOffice Writer"}}) {
        SCOPED_TRACE(name);
        Lauf l(berechnung, true, oo, false, QString(), R_defs2::pers, QString());
        bool fehler = false;
        const auto shown = answering_dialogs([&] { fehler = l.fehler_in_textverarb(false); });
        EXPECT_TRUE(fehler);
        EXPECT_FALSE(l.result);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("Es konnten keine weiteren Daten in ") + name +
                                     QStringLiteral(" eingefügt werden!\r\rEventuell wurde das Dokument "
                                                    "zwischenzeitlich geschlossen/beendet."));
    }
}

// The chart protocol of the word-processor roads, with stand-ins for the
// catalogue and the renderer.
class Diagrammprotokoll : public ::testing::Test {
protected:
    void SetUp() override {
        diagramm_anbindung::set_ersatz({[this](R_defs2::ergebnis_record &er) {
                                            gefuellt_mit = &er;
                                            nummer_beim_fuellen = zeichne::diagr_typ;
                                            zeichne::gdaten.erlaeut = true;
                                            zeichne::gdaten.titel_darstellen = true;
                                        },
                                        [this](Typendef::diag_record &d, bool quer, bool gering) {
                                            erlaeut = d.erlaeut;
                                            titel = d.titel_darstellen;
                                            querformat = quer;
                                            geringe_qualitaet = gering;
                                            return antwort;
                                        }});
    }
    void TearDown() override { diagramm_anbindung::set_ersatz({}); }
    R_defs2::ergebnis_record *gefuellt_mit = nullptr;
    std::int32_t nummer_beim_fuellen = 0;
    bool erlaeut = false, titel = false, querformat = false, geringe_qualitaet = true, antwort = true;
};

TEST_F(Diagrammprotokoll, a_chart_page_keeps_explanation_and_title_in_full_quality_for_word) {
    Lauf l(berechnung, true, false, false, QString(), R_defs2::pers, QString());
    EXPECT_TRUE(diagramm_in_zwischenablage(l, 8, false));
    EXPECT_EQ(nummer_beim_fuellen, 8);
    EXPECT_EQ(zeichne::diagr_typ, 8);
    EXPECT_EQ(gefuellt_mit, &R_defs2::pers);
    EXPECT_TRUE(erlaeut);
    EXPECT_TRUE(titel);
    EXPECT_TRUE(querformat);
    EXPECT_FALSE(geringe_qualitaet);
}

TEST_F(Diagrammprotokoll, a_chart_in_the_text_drops_explanation_and_title_and_writer_gets_half_size) {
    Lauf l(berechnung, true, true, false, QString(), R_defs2::pers, QString());
    antwort = false;
    EXPECT_FALSE(diagramm_in_zwischenablage(l, 12, true));
    EXPECT_FALSE(erlaeut);
    EXPECT_FALSE(titel);
    EXPECT_TRUE(querformat);
    EXPECT_TRUE(geringe_qualitaet);
}

TEST_F(Diagrammprotokoll, a_chart_started_while_one_draws_is_refused_before_the_record_is_filled) {
    Lauf l(berechnung, true, false, false, QString(), R_defs2::pers, QString());
    Typendef::diag_record &g = zeichne::gdaten;
    zeichne::init_graph();
    zeichne::diagr_typ = 12;
    g.anz_datenreihen = 1;
    g.anz_werte = 2;
    g.werte[1].y_wert[1] = 10;
    g.werte[2].y_wert[1] = 20;
    zeichne::nach_init();
    bool abgewiesen = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                diagramm_in_zwischenablage(l, 8, false);
            } catch (const zeichne::EZeichnungLaeuft &) {
                abgewiesen = true;
            }
        },
        Qt::QueuedConnection);
    QImage bild(400, 300, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        platform::PainterCanvas cv(bild);
        zeichne::draw_graph(cv, {0, 0, 399, 299}, {0, 0, 399, 299}, g);
    }
    EXPECT_TRUE(abgewiesen);
    EXPECT_EQ(gefuellt_mit, nullptr) << "the record was not filled for the second chart";
    EXPECT_EQ(zeichne::diagr_typ, 12);
    EXPECT_EQ(g.anz_werte, 2);

    // Afterwards the word-processor chart goes through.
    EXPECT_TRUE(diagramm_in_zwischenablage(l, 8, false));
    EXPECT_EQ(nummer_beim_fuellen, 8);
}

TEST(Diagrammmeldung, names_the_chart_and_the_word_processor) {
    EXPECT_EQ(diagramm_meldung(QStringLiteral("8"), QStringLiteral("Microsoft Word")),
              "Das Diagramm Nr. 8 konnte nicht in Microsoft Word eingefügt werden!\r\r"
              "Eventuell wurde das Dokument zwischenzeitlich geschlossen/beendet.");
}

}  // namespace
