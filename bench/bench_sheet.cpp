#include "foundation/meldung.h"
#include "foundation/typendef.h"
#include "sheet/com_calc.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

// set_cell_number through the facade on a Calc document of the office that
// QUARVEL_UNO_PIPE names: 1000 cells per iteration, time per write reported.
namespace {

constexpr int writes = 1000;

void BM_set_cell_number(benchmark::State &state) {
    int round = 0;
    for (auto _ : state) {
        const QString column = com_calc::spalte[1 + round++ % 26];
        for (int row = 1; row <= writes; ++row)
            com_calc::set_cell_number(column + QString::number(row), row * 1.5, com_calc::main_sheet);
    }
    state.SetItemsProcessed(state.iterations() * writes);
    state.counters["per_write"] =
        benchmark::Counter(double(state.iterations() * writes),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_set_cell_number)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    meldung::init();
    Typendef::init();
    com_calc::init();
    if (!com_calc::init_calc(true, false, false, true)) {
        std::fprintf(stderr, "keine Verbindung zu LibreOffice\n");
        return 1;
    }
    // The first writes learn the types; they are not what is measured.
    for (int row = 1; row <= 10; ++row)
        com_calc::set_cell_number(QStringLiteral("Z%1").arg(row), row, com_calc::main_sheet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    com_calc::oDocument.invoke(QStringLiteral("close"), {true});
    return 0;
}
