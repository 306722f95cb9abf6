#include "platform/automation/automation.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// The hand-over of one quick office call to the office's call thread and
// back, from the window's thread, without the office: the cost every call
// pays on top of the office's own time.
namespace {

void BM_quick_call(benchmark::State &state) {
    int n = 0;
    for (auto _ : state)
        Automation::run_waiting([&n] { ++n; }, 20000, {}, QStringLiteral("leer"));
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_quick_call)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed number of calls and nothing else, for valgrind's counts.
    if (const int n = qEnvironmentVariableIntValue("QUARVEL_BENCH_CALLS"); n > 0) {
        int done = 0;
        for (int i = 0; i < n; ++i)
            Automation::run_waiting([&done] { ++done; }, 20000, {}, QStringLiteral("leer"));
        return done == n ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
