#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "platform/excel/excel_server.h"
#include "platform/excel/excel_wrappers.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// One value written to a range of the Excel server (A1:Z252, 6,552 cells),
// as numbers and as text, on the office that QUARVEL_UNO_PIPE names: the
// median of QUARVEL_BENCH_ROUNDS (default 5) writes each, in seconds; then
// 1000 single cells one at a time, in milliseconds per write
// (QUARVEL_BENCH_CELLS_ONLY: these alone); then the office calls of one
// write each way, untimed.
namespace {

using Automation::Variant;

// Calls of the office's interfaces (their names begin with X); calls of the
// server's objects and reads of a struct's fields stay in this process.
std::atomic<long> office_calls{0};

long office_calls_of(const std::function<void()> &f) {
    Automation::set_failure_hook([](const Automation::Object &o, Automation::CallKind, const Automation::Member &) {
        const QString type = o.typeName();
        if (type.startsWith(QLatin1String("com.sun.star.")) && type.section(QLatin1Char('.'), -1).startsWith('X'))
            ++office_calls;
    });
    office_calls = 0;
    f();
    Automation::set_failure_hook(nullptr);
    return office_calls;
}

double seconds_of(const std::function<void()> &f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool ok = false;
    int rounds = qEnvironmentVariableIntValue("QUARVEL_BENCH_ROUNDS", &ok);
    if (!ok || rounds < 1)
        rounds = 5;
    try {
        ExcelServer::register_class();
        TExcelApplication excel;
        excel.Connect();
        TExcelWorkbook book;
        book.ConnectTo(excel.Workbooks().invoke("Add", {ExcelServer::xlWBATWorksheet}));
        TExcelWorksheet sheet;
        sheet.ConnectTo(book.Worksheets().get("Item", {1}));
        const auto write = [&](const Variant &value) {
            Automation::call(sheet.Range("A1", "Z252"), Automation::CallKind::Put,
                             Automation::Member(ExcelServer::dispid_value2), {value});
        };
        write(0.5);  // learns the types; not measured
        const bool cells_only = qEnvironmentVariableIsSet("QUARVEL_BENCH_CELLS_ONLY");
        for (const Variant &value : {Variant(1.5), Variant("Text")}) {
            if (cells_only)
                break;
            std::vector<double> times;
            for (int i = 0; i < rounds; ++i)
                times.push_back(seconds_of([&] { write(value); }));
            std::printf("A1:Z252 (6552 cells) as %s: %.3f s (median of %d, %.3f to %.3f)\n",
                        value.kind() == Variant::Kind::String ? "text" : "numbers", median(times), rounds,
                        *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
        }
        // One cell at a time, as the spreadsheet layer writes: a range object
        // per cell, then its value.
        std::vector<double> per_cell;
        for (int i = 0; i < rounds; ++i)
            per_cell.push_back(seconds_of([&] {
                                   for (int row = 1; row <= 1000; ++row) {
                                       const QString at = QStringLiteral("AB%1").arg(row);
                                       Automation::call(sheet.Range(at, at), Automation::CallKind::Put,
                                                        Automation::Member(ExcelServer::dispid_value2),
                                                        {row * 1.5});
                                   }
                               }) /
                               1000);
        std::printf("one cell at a time: %.3f ms per write (median of %d x 1000)\n", median(per_cell) * 1000,
                    rounds);
        if (!cells_only) {
            const auto one_cell = [&](const Variant &value) {
                return office_calls_of([&] {
                    Automation::call(sheet.Range("AC1", "AC1"), Automation::CallKind::Put,
                                     Automation::Member(ExcelServer::dispid_value2), {value});
                });
            };
            const long cell_number = one_cell(2.5), cell_text = one_cell("Text");
            const long range_number = office_calls_of([&] { write(2.5); });
            const long range_text = office_calls_of([&] { write("Text"); });
            std::printf("office calls per write (range object and value): one cell %ld as a number, %ld as text; "
                        "A1:Z252 %ld as numbers, %ld as text\n",
                        cell_number, cell_text, range_number, range_text);
        }
        Variant doc = Uno::service_manager()
                          .invoke("createInstance", {"com.sun.star.frame.Desktop"})
                          .invoke("getCurrentComponent");
        if (doc.isObject() && doc.object())
            doc.invoke("close", {true});
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
