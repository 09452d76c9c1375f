#include "bench/HistorySeed.h"
#include "calculator/history/HistoryListPages.h"
#include "platform/foundation/DataFolder.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Store a row, then read every listed row back: the store's side of a list that is read whole.
void BM_InsertAndReload(benchmark::State& state) {
    QTemporaryDir dir;
    platform::DataFolder::setRoot(dir.path());
    const int rows = int(state.range(0));
    seed(rows);
    qint64 time = QDateTime::currentMSecsSinceEpoch();
    int n = rows;
    QList<ComputeHistory> list;
    for (auto _ : state) {
        ComputeHistory row = calculation(++time, ++n);
        row.insertRecord();
        list = ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["rows"] = double(list.size());
    platform::DataFolder::resetRoot();
}

// What a launch does before its first frame: open the file and count the history list. Two
// copies of the history take turns, so that every count opens its file afresh.
void BM_OpenAndCountTheList(benchmark::State& state) {
    QTemporaryDir first, second;
    const int rows = int(state.range(0));
    for (const QTemporaryDir* dir : {&first, &second}) {
        platform::DataFolder::setRoot(dir->path());
        seed(rows);
    }
    bool useFirst = true;
    qint64 count = 0;
    for (auto _ : state) {
        platform::DataFolder::setRoot((useFirst ? first : second).path());
        useFirst = !useFirst;
        HistoryListPages pages(HistoryListPages::Order::OldestFirst);
        pages.reload();
        count = pages.count();
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = double(count);
    platform::DataFolder::resetRoot();
}

} // namespace

BENCHMARK(BM_OpenAndCountTheList)
    ->Arg(0)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

BENCHMARK(BM_InsertAndReload)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

int main(int argc, char** argv) {
    // Each insert logs a success line; the figures should not include the console.
    QLoggingCategory::setFilterRules(QStringLiteral("parlune.history.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
