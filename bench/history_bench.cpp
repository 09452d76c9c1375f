#include "calculator/history/ComputeHistory.h"
#include "calculator/history/DBRecordHelper.h"
#include "platform/foundation/DataFolder.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

ComputeHistory calculation(qint64 time, int n) {
    ComputeHistory row;
    row.setCaculationFormula(QStringLiteral("%1+%2=%3").arg(n).arg(n + 1).arg(2 * n + 1));
    row.setCaculationDate(QDateTime::fromMSecsSinceEpoch(time).toString(u"yyyy-MM-dd"));
    row.setCaculationTime(time);
    row.setCalcResult(QString::number(2 * n + 1));
    return row;
}

// A fresh database of `rows` calculations, filled in one transaction.
void seed(int rows) {
    ComputeHistory::createTableIfNeeded();
    sqlite3* db = DBRecordHelper::sharedHelper().databaseQueue();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ComputeHistory(caculationFormula,caculationDate,caculationTime,"
                       "caculationResult,calcResult,isNote,isCleared,clearTime,noteStr) "
                       "VALUES (?,?,?,0,?,0,0,'','')",
                       -1, &st, nullptr);
    const qint64 start = QDateTime(QDate(2023, 1, 1), QTime(9, 0)).toMSecsSinceEpoch();
    for (int i = 0; i < rows; ++i) {
        const ComputeHistory row = calculation(start + qint64(i) * 60'000, i);
        const QByteArray formula = row.caculationFormula().toUtf8();
        const QByteArray date = row.caculationDate().toUtf8();
        const QByteArray result = row.calcResult().toUtf8();
        sqlite3_bind_text(st, 1, formula.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 3, row.caculationTime());
        sqlite3_bind_text(st, 4, result.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// One "=" on the colour-skin screen: store the row, then reload the whole list.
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

} // namespace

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
