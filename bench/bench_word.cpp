#include "bench_office.h"

#include "app/uquarvel.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

// The Word road on the office that QUARVEL_UNO_PIPE names, already running:
// "Word-Test" beyond the waits it must make (100 ms after every logged line),
// and a long buffer of 7048 rows with format codes and a page break every 63
// text rows, the step log off.
namespace {

using bench_office::answer_messages;
using bench_office::delay_seconds;
using bench_office::seconds_of;

void close_text_documents() { bench_office::close_documents("com.sun.star.text.TextDocument"); }

void release_word() {
    R_print::WordParagraphFormat.reset();
    R_print::WordFont.reset();
    R_print::WordDoc.reset();
    R_print::WordApp.reset();
}

void BM_word_test(benchmark::State &state) {
    static const double line_wait = delay_seconds(100);
    for (auto _ : state) {
        R_puffer::dr_zeile = 0;
        Tanwendung window;
        uquarvel::anwendung = &window;
        QTimer answer;
        answer_messages(answer);
        const double total = seconds_of([&] { window.bword->click(); });
        const int lines = window.Memo1->toPlainText().split(QLatin1Char('\n')).size();
        state.SetIterationTime(total - lines * line_wait);
        state.counters["lines"] = lines;
        state.counters["total_s"] = total;
        uquarvel::anwendung = nullptr;
        R_print::wordmemo = nullptr;
        release_word();
        close_text_documents();
    }
}

// Row i: bold, underline and small print switched on and off inside the text.
QString zeile(int i) {
    return QStringLiteral("Zeile %1: ").arg(i) + QChar(16) + QStringLiteral("fett") + QChar(17) +
           QStringLiteral(" normal ") + QChar(2) + QStringLiteral("unterstrichen") + QChar(1) + QStringLiteral(" ") +
           QChar(10) + QStringLiteral("klein") + QChar(11) + QStringLiteral(" Ende");
}

void BM_word_road_7048_rows(benchmark::State &state) {
    Typendef::prot_export = false;
    for (auto _ : state) {
        R_puffer::dr_zeile = 0;
        for (int i = 1; i <= 7048; ++i)
            R_puffer::put(i % 64 == 0 ? QString() : zeile(i), i % 64 == 0 ? 6 : 0);
        bool ok = false;
        const double s = seconds_of([&] {
            ok = R_print::druckausgabe(R_print::berechnung, true, false, false, QString(), R_defs2::pers, QString());
        });
        if (!ok)
            state.SkipWithError("Word-Weg fehlgeschlagen");
        state.SetIterationTime(s);
        release_word();
        // Left open for bench/word_documents_equal.py beside python's document.
        if (qEnvironmentVariableIsEmpty("QUARVEL_BENCH_KEEP_DOCUMENT"))
            close_text_documents();
    }
}

// The 7048 rows down the Word road, then the whole main text selected (as
// WholeStory does) and each Selection.Font member read over it: the rows'
// bold, underline and small print differ, the name and italic do not.
void BM_word_font_whole_story(benchmark::State &state) {
    Typendef::prot_export = false;
    static const char *const members[] = {"Name", "Size", "Bold", "Italic", "Underline"};
    for (auto _ : state) {
        R_puffer::dr_zeile = 0;
        for (int i = 1; i <= 7048; ++i)
            R_puffer::put(i % 64 == 0 ? QString() : zeile(i), i % 64 == 0 ? 6 : 0);
        if (!R_print::druckausgabe(R_print::berechnung, true, false, false, QString(), R_defs2::pers, QString())) {
            state.SkipWithError("Word-Weg fehlgeschlagen");
            break;
        }
        double total = 0;
        const Automation::Variant sel = R_print::WordApp->Selection();
        total += seconds_of([&] {
            sel.put(QStringLiteral("Start"), 0);
            sel.put(QStringLiteral("End"), R_print::WordDoc->Content().get(QStringLiteral("End")).toInt());
        });
        state.counters["select_ms"] = total * 1000;
        QStringList answers;
        try {
            for (const char *member : members) {
                Automation::Variant v;
                const double s =
                    seconds_of([&] { v = sel.get(QStringLiteral("Font")).get(QString::fromLatin1(member)); });
                state.counters[std::string(member) + "_ms"] = s * 1000;
                total += s;
                answers << QString::fromLatin1(member) + "=" + v.toString();
            }
        } catch (const Automation::Error &e) {
            // A read past the office's time limit: reported, not the end of the run.
            state.SkipWithError(e.what());
        }
        state.SetLabel(answers.join(' ').toStdString());
        state.SetIterationTime(total);
        release_word();
        close_text_documents();
    }
}

BENCHMARK(BM_word_test)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_word_road_7048_rows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_word_font_whole_story)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Tools::init();
    meldung::init();
    Typendef::init();
    R_defs::init();
    Typendef::ohne_briefkopf_oben = 2.2L;
    Typendef::ohne_briefkopf_links = 2.2L;
    Typendef::ohne_briefkopf_schrift = QStringLiteral("Courier New");
    Typendef::ohne_briefkopf_groesse = 10;
    // A warm office: running, reached once, one Word document made and closed.
    try {
        close_text_documents();
        R_puffer::put(QStringLiteral("warm"), 0);
        R_print::druckausgabe(R_print::berechnung, true, false, false, QString(), R_defs2::pers, QString());
        release_word();
        close_text_documents();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "keine Verbindung zu LibreOffice: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
