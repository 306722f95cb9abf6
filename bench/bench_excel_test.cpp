#include "bench_office.h"

#include "app/uquarvel.h"
#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/tools.h"
#include "foundation/typendef.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "sheet/com_calc.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

// "Excel-Test" on the office that QUARVEL_UNO_PIPE names, already running:
// the time a run takes beyond the waits it must make (100 ms after every
// logged line, 50 ms before and after the closing screen update). The waits
// are measured too, so their own overshoot is not counted as work.
namespace {

using bench_office::answer_messages;
using bench_office::delay_seconds;
using bench_office::seconds_of;

void close_spreadsheets() { bench_office::close_documents("com.sun.star.sheet.SpreadsheetDocument"); }

// One click on "Excel-Test" in a new main window: the seconds beyond the waits.
struct Run {
    double total = 0;
    double beyond = 0;
    int lines = 0;
};

Run excel_test() {
    static const double line_wait = delay_seconds(100);
    static const double update_wait = delay_seconds(50);
    Tanwendung window;
    uquarvel::anwendung = &window;
    QTimer answer;
    answer_messages(answer);
    Run r;
    r.total = seconds_of([&] { window.bexcel->click(); });
    r.lines = window.Memo1->toPlainText().split(QLatin1Char('\n')).size();
    r.beyond = r.total - r.lines * line_wait - 2 * update_wait;
    uquarvel::anwendung = nullptr;
    close_spreadsheets();
    return r;
}

void run_excel_test(benchmark::State &state, bool first_run) {
    for (auto _ : state) {
        if (first_run)
            com_calc::funktionen_uebersetzt = false;
        const Run r = excel_test();
        state.SetIterationTime(r.beyond);
        state.counters["lines"] = r.lines;
        state.counters["total_s"] = r.total;
    }
}

void BM_excel_test_first_run(benchmark::State &state) { run_excel_test(state, true); }
void BM_excel_test_later_run(benchmark::State &state) { run_excel_test(state, false); }

BENCHMARK(BM_excel_test_first_run)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_excel_test_later_run)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Tools::init();
    meldung::init();
    Typendef::init();
    com_calc::init();
    // A warm office: running, reached once, with the types of its objects learnt.
    try {
        close_spreadsheets();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "keine Verbindung zu LibreOffice: %s\n", e.what());
        return 1;
    }
    // The program's very first run also reads the standard font from a hidden
    // document and learns the office's types.
    const Run first = excel_test();
    std::printf("first run of the program: %.0f ms beyond the waits (%d lines, %.0f ms in all)\n",
                first.beyond * 1000, first.lines, first.total * 1000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
