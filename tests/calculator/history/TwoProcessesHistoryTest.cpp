/*
 * Two copies of the test executable write to one history database at the same time, and the parent
 * then checks that each row arrived exactly once. The parent creates the table, hands each child
 * the data folder and a writer name through environment variables, waits for both, and reads the
 * rows back.
 */
#include "HistoryStoreFixture.h"

#include "calculator/history/ComputeHistory.h"
#include "calculator/history/DBRecordHelper.h"
#include "platform/foundation/DataFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include <memory>

namespace {

constexpr int kRowsEach = 1000;
constexpr const char* kRootVariable = "PARLUNE_WRITER_CHILD_ROOT";
constexpr const char* kNameVariable = "PARLUNE_WRITER_CHILD_NAME";

} // namespace

// Runs only as a child of the test below: stores its rows one at a time, and tries a row again,
// as the calculator does, when the other writer holds the lock.
TEST(HistoryWriterChild, DISABLED_StoresItsRows) {
    const QString root = qEnvironmentVariable(kRootVariable);
    // An empty root means that no parent started this process, so it stops before it touches a
    // database.
    ASSERT_FALSE(root.isEmpty());
    platform::DataFolder::setRoot(root);
    const QString name = qEnvironmentVariable(kNameVariable);
    for (int i = 0; i < kRowsEach; ++i) {
        ComputeHistory row = calculation(QStringLiteral("%1 %2").arg(name).arg(i), i);
        int tries = 0;
        // A failure that is not a passing one ends the child at once, and the limit on tries keeps
        // a lock that is never released from looping here for ever.
        while (!row.insertRecord()) {
            ASSERT_TRUE(DBRecordHelper::sharedHelper().lastFailureIsPassing());
            ASSERT_LT(++tries, 10000);
        }
    }
}

TEST_F(HistoryStoreTest, TwoProcessesStoringAtOnceLoseNoRow) {
    ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
    std::unique_ptr<QProcess> writers[2];
    const QString names[2] = {"a", "b"};
    // Both children are started before either is waited for; waiting inside this loop would run
    // them one after the other.
    for (int w = 0; w < 2; ++w) {
        writers[w] = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRootVariable, dir_.path());
        environment.insert(kNameVariable, names[w]);
        writers[w]->setProcessEnvironment(environment);
        writers[w]->start(QCoreApplication::applicationFilePath(),
                          {"--gtest_also_run_disabled_tests",
                           "--gtest_filter=HistoryWriterChild.DISABLED_StoresItsRows"});
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(120000));
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardOutput().constData();
    }

    const QList<ComputeHistory> rows =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
    ASSERT_EQ(rows.size(), 2 * kRowsEach);
    // Each formula is a writer's name and a number, "a 0" to "a 999" and "b 0" to "b 999", so 2000
    // distinct ones leave no room for a lost or doubled row.
    QSet<QString> distinct;
    QSet<qint64> ids;
    for (const ComputeHistory& row : rows) {
        distinct.insert(row.caculationFormula());
        ids.insert(row.pk());
    }
    EXPECT_EQ(distinct.size(), 2 * kRowsEach);
    EXPECT_EQ(ids.size(), 2 * kRowsEach);
}
