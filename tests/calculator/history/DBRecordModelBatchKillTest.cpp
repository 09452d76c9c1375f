/*
 * Checks that a batch update or delete leaves the table unchanged when its process is killed
 * inside the transaction. The parent test fills the table and starts this same test program again
 * as a child, passing the data folder and the kind of batch in environment variables. The child
 * stops itself partway and prints a marker; the parent waits for it, kills the child and then
 * inspects the file. Last, the parent runs the same batch itself to show that the database is
 * still usable.
 */
#include "HistoryStoreFixture.h"

#include "calculator/history/ComputeHistory.h"
#include "calculator/history/DBRecordHelper.h"
#include "platform/foundation/DataFolder.h"

#include <QCoreApplication>
#include <QProcess>

#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int kRows = 20000;
constexpr const char* kRootVariable = "PARLUNE_BATCH_CHILD_ROOT";
constexpr const char* kKindVariable = "PARLUNE_BATCH_CHILD_KIND";
constexpr const char* kMidway = "batch midway";

QList<ComputeHistory> activeRows() {
    return ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
}

// Marks the rows in memory for both kinds of batch; a delete does not depend on it.
bool runBatch(bool update, QList<ComputeHistory>& rows) {
    for (ComputeHistory& row : rows) {
        row.setIsCleared(true);
        row.setClearTime("2024-05-01 10:00:00");
    }
    return update ? DBRecordModel::updateRecords(rows) : DBRecordModel::deleteRecords(rows);
}

class BatchKillTest : public HistoryStoreTest, public ::testing::WithParamInterface<bool> {};

} // namespace

// Runs only as the child of BatchKillTest: starts a large batch and, three quarters through it,
// tells the parent and waits inside the open transaction to be killed.
TEST(BatchKillChild, DISABLED_RunsBatchUntilKilled) {
    const QString root = qEnvironmentVariable(kRootVariable);
    ASSERT_FALSE(root.isEmpty());
    // Must come before the first use of the store, so that the child opens the parent's database.
    platform::DataFolder::setRoot(root);
    QList<ComputeHistory> rows = activeRows();
    ASSERT_EQ(rows.size(), kRows);

    sqlite3* db = DBRecordHelper::sharedHelper().databaseQueue();
    // A small cache spills the batch's pages to the log file before the kill.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size=8", nullptr, nullptr, nullptr), SQLITE_OK);
    // SQLite calls the hook for each row the connection changes, so it stops inside the batch's
    // transaction: with 20000 rows, at change 15000. The lambda captures nothing because it has to
    // convert to a C function pointer, hence the static counter.
    sqlite3_update_hook(
        db,
        [](void*, int, const char*, const char*, sqlite3_int64) {
            static int changed = 0;
            if (++changed < kRows * 3 / 4)
                return;
            std::printf("%s\n", kMidway);
            // Output to a pipe is buffered, and the process never gets to flush it on exit.
            // Without this the parent would not see the marker.
            std::fflush(stdout);
            for (;;)
                ::pause();
        },
        nullptr);
    runBatch(qEnvironmentVariable(kKindVariable) == "update", rows);
    FAIL() << "the batch ran to its end";
}

TEST_P(BatchKillTest, BatchKilledMidwayChangesNoRow) {
    const bool update = GetParam();
    ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
    {
        RawDatabase raw(databaseFile());
        // Values go in by column position: row 1 gets the formula "1+1=2", time 1, result "2" and
        // isCleared 0.
        raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                " WHERE i < %1) INSERT INTO ComputeHistory SELECT i, i || '+1=' ||"
                                " (i + 1), '2024-05-01', i, 0, i + 1, 0, 0, '', '' FROM n")
                     .arg(kRows));
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kRootVariable, dir_.path());
    environment.insert(kKindVariable, update ? "update" : "delete");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=BatchKillChild.DISABLED_RunsBatchUntilKilled"});
    QByteArray output;
    // The marker may arrive in pieces, so the output is collected until it is complete. The loop
    // also ends when the child exits or stays silent for a minute.
    while (!output.contains(kMidway) && child.waitForReadyRead(60000))
        output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains(kMidway))
        << output.constData() << child.readAllStandardError().constData();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(60000));
    // Confirms that the child died from the kill and did not finish by itself.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    {
        RawDatabase raw(databaseFile());
        EXPECT_EQ(raw.column("PRAGMA integrity_check"), QStringList{"ok"});
        EXPECT_EQ(raw.column("SELECT count(*) FROM ComputeHistory WHERE isCleared = 0"),
                  QStringList{QString::number(kRows)});
    }
    QList<ComputeHistory> rows = activeRows();
    ASSERT_EQ(rows.size(), kRows);

    // The killed writer left no lock behind: the same batch now runs to its end.
    EXPECT_TRUE(runBatch(update, rows));
    EXPECT_TRUE(activeRows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(UpdateAndDelete, BatchKillTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Update" : "Delete"; });
