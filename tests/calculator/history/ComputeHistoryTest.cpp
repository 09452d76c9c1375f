/*
 * Drives the history store through ComputeHistory and DBRecordModel and checks what reached the
 * disk through RawDatabase, which runs plain SQL on the same database file. The helpers build rows
 * in memory, and nothing is stored until a test calls insertRecord, which also fills in the row's
 * key. Later updates and deletes find the stored row by that key, so the tests keep working on the
 * same row objects they inserted. The cases cover the table layout, reading back, list filters and
 * order, the kept count, batches that fail halfway and the binding of clause values.
 */
#include "HistoryStoreFixture.h"

#include "calculator/history/ComputeHistory.h"

#include <QProcess>
#include <QStandardPaths>
#include <functional>

namespace {

// Matched by position with kColumnNames, so a new column needs its entry at the same place in both
// lists.
const QStringList kColumnTypes{"INTEGER primary key",
                               "TEXT",
                               "TEXT",
                               "INTEGER",
                               "REAL",
                               "TEXT",
                               "INTEGER",
                               "INTEGER",
                               "TEXT",
                               "TEXT"};

// The text of a note goes where a calculation keeps its formula; noteStr is a separate field and
// stays untouched here.
ComputeHistory note(const QString& text, qint64 time) {
    ComputeHistory row = calculation(text, time);
    row.setIsNote(true);
    return row;
}

ComputeHistory cleared(const QString& formula, qint64 time, const QString& clearTime) {
    ComputeHistory row = calculation(formula, time);
    row.setIsCleared(true);
    row.setClearTime(clearTime);
    return row;
}

// The 0 is bound to the clause's isCleared condition, so rows in the recycle bin are left out and
// the rest come by ascending time.
QList<ComputeHistory> activeRows() {
    return ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
}

} // namespace

TEST_F(HistoryStoreTest, TableHasTheColumnsInOrderAndStoresNoNull) {
    ComputeHistory sum = calculation("12+3=15", 1000, "15");
    ComputeHistory rent = note("rent", 1001);
    ASSERT_TRUE(sum.insertRecord());
    ASSERT_TRUE(rent.insertRecord());
    EXPECT_EQ(sum.pk(), 1);
    EXPECT_EQ(rent.pk(), 2);
    EXPECT_EQ(sum.columnNames(), kColumnNames);
    EXPECT_EQ(sum.columnTypes(), kColumnTypes);

    RawDatabase raw(databaseFile());
    EXPECT_EQ(raw.column("SELECT name FROM pragma_table_info('ComputeHistory')"), kColumnNames);
    // SQLite reports the key column's type without the words "primary key", so the first entry
    // cannot match and both lists are compared from the second on.
    EXPECT_EQ(raw.column("SELECT type FROM pragma_table_info('ComputeHistory')").mid(1),
              kColumnTypes.mid(1));
    // typeof tells an empty text from NULL, which would both look blank when read as strings. It
    // has to answer "text" even for the fields these rows never set.
    EXPECT_EQ(raw.rows("SELECT pk, calcResult, typeof(calcResult), typeof(clearTime),"
                       " typeof(noteStr), isNote, isCleared, caculationResult"
                       " FROM ComputeHistory ORDER BY pk"),
              (QList<QStringList>{{"1", "15", "text", "text", "text", "0", "0", "0.0"},
                                  {"2", "", "text", "text", "text", "1", "0", "0.0"}}));
}

TEST_F(HistoryStoreTest, TheSqliteClientReadsTheTable) {
    const QString client = QStandardPaths::findExecutable("sqlite3");
    if (client.isEmpty())
        GTEST_SKIP() << "no sqlite3 client";
    ComputeHistory row = calculation("7x8=56", 1000, "56");
    ASSERT_TRUE(row.insertRecord());

    QProcess process;
    // In its default list mode the client separates columns with "|" and ends each row with a
    // newline, which gives the exact output expected below.
    process.start(client, {databaseFile(), "SELECT pk, caculationFormula FROM ComputeHistory;"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_EQ(process.readAllStandardOutput(), "1|7x8=56\n");
}

TEST_F(HistoryStoreTest, FindReadsBackEveryField) {
    // The time is in milliseconds and far beyond 32 bits, so a narrowing anywhere on the way to
    // the file and back would change it.
    ComputeHistory row = calculation("1÷3=0.333333", 1714550400123, "0.333333");
    row.setCaculationDate("2024-05-01");
    // 2.5 has an exact binary form, so it survives the trip from float to REAL and back and can be
    // compared for equality.
    row.setCaculationResult(2.5f);
    row.setIsCleared(true);
    row.setClearTime("2024-05-01 10:00:00");
    row.setNoteStr("rent ✓");
    ASSERT_TRUE(row.insertRecord());

    const QList<ComputeHistory> found =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kClearedClause, {1});
    ASSERT_EQ(found.size(), 1);
    const ComputeHistory& back = found.first();
    EXPECT_EQ(back.pk(), row.pk());
    EXPECT_EQ(back.caculationFormula(), row.caculationFormula());
    EXPECT_EQ(back.caculationDate(), row.caculationDate());
    EXPECT_EQ(back.caculationTime(), row.caculationTime());
    EXPECT_EQ(back.caculationResult(), 2.5f);
    EXPECT_EQ(back.calcResult(), row.calcResult());
    EXPECT_FALSE(back.isNote());
    EXPECT_TRUE(back.isCleared());
    EXPECT_EQ(back.clearTime(), row.clearTime());
    EXPECT_EQ(back.noteStr(), row.noteStr());
}

TEST_F(HistoryStoreTest, ListClausesFilterAndOrderRows) {
    // "3+3=6" is inserted before "4+4=8" but has the later time, 2000 against 500. The expected
    // order for their shared clear time therefore comes from the time and not from the order of
    // insertion.
    QList<ComputeHistory> rows{calculation("1+1=2", 1000),
                               note("rent", 1001),
                               calculation("2+2=4", 3000),
                               cleared("3+3=6", 2000, "2024-05-01 10:00:00"),
                               cleared("4+4=8", 500, "2024-05-01 10:00:00"),
                               cleared("5+5=10", 4000, "2024-05-02 09:00:00")};
    for (ComputeHistory& row : rows)
        ASSERT_TRUE(row.insertRecord());

    struct Case {
        const char* clause;
        QVariantList values;
        QStringList expected;
    };
    const Case cases[] = {
        {ComputeHistory::kOldestFirstClause, {0}, {"1+1=2", "rent", "2+2=4"}},
        {ComputeHistory::kNewestFirstClause, {0}, {"2+2=4", "rent", "1+1=2"}},
        {ComputeHistory::kClearTimeClause, {1, "2024-05-01 10:00:00"}, {"4+4=8", "3+3=6"}},
        {ComputeHistory::kClearTimeClause, {1, "2024-05-02 09:00:00"}, {"5+5=10"}},
        {ComputeHistory::kClearTimeClause, {1, "2024-05-03 09:00:00"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formulas(ComputeHistory::findRecordsWithClause(c.clause, c.values)), c.expected)
            << c.clause << " " << qPrintable(c.values.value(1).toString());
    }

    // Three cleared rows hold two different clear times, so the shared one must come back once.
    // The result is sorted before the comparison because the test does not rely on the order of
    // the values.
    QStringList clearTimes = ComputeHistory::findDistinctValuesOfColumn(
        "clearTime", ComputeHistory::kClearedClause, {1});
    clearTimes.sort();
    EXPECT_EQ(clearTimes, (QStringList{"2024-05-01 10:00:00", "2024-05-02 09:00:00"}));
}

TEST_F(HistoryStoreTest, UpdateRewritesTheRowAndDeleteRemovesIt) {
    ComputeHistory first = calculation("1+1=2", 1000, "2");
    ComputeHistory second = calculation("2+2=4", 2000, "4");
    ASSERT_TRUE(first.insertRecord());
    ASSERT_TRUE(second.insertRecord());

    first.setNoteStr("lunch");
    EXPECT_TRUE(first.updateRecord());
    EXPECT_EQ(activeRows().first().noteStr(), "lunch");

    // Restore: out of the bin with no clear time, stored as the empty text.
    first.setIsCleared(true);
    first.setClearTime("2024-05-01 10:00:00");
    ASSERT_TRUE(first.updateRecord());
    EXPECT_EQ(formulas(activeRows()), QStringList{"2+2=4"});
    first.setIsCleared(false);
    // A null QString must not end up as NULL in the table. quote() below shows the difference: it
    // gives '' for an empty text and NULL for a null.
    first.setClearTime(QString());
    ASSERT_TRUE(first.updateRecord());
    EXPECT_EQ(formulas(activeRows()), (QStringList{"1+1=2", "2+2=4"}));
    RawDatabase raw(databaseFile());
    EXPECT_EQ(raw.column("SELECT quote(clearTime) FROM ComputeHistory WHERE pk = 1"),
              QStringList{"''"});

    // A record that was never stored matches no row, and that is no failure.
    ComputeHistory unsaved = calculation("9+9=18", 3000);
    EXPECT_TRUE(unsaved.updateRecord());
    EXPECT_TRUE(unsaved.deleteRecord());
    // Both stored rows are still listed, so the calls on the unsaved record touched neither of
    // them.
    EXPECT_EQ(activeRows().size(), 2);

    EXPECT_TRUE(first.deleteRecord());
    EXPECT_EQ(formulas(activeRows()), QStringList{"2+2=4"});
}

// The count of the history list that the file keeps, against the rows themselves, after every
// kind of change this program and another one make.
TEST_F(HistoryStoreTest, TheListCountFollowsEveryChange) {
    // Creates the table first, because the raw connection works on it directly and the first step
    // already expects it.
    ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
    RawDatabase raw(databaseFile());
    QList<ComputeHistory> rows{calculation("1+1=2", 1000), note("rent", 1001),
                               calculation("2+2=4", 2000), calculation("3+3=6", 3000)};
    const QString clearTime = "2024-05-01 10:00:00";
    // Steps run in order and each starts from the rows the one before left. The listed count goes
    // 4, 1, 2, 2, 1, 0 and ends at 2.
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"stored",
         [&] {
             for (ComputeHistory& row : rows)
                 ASSERT_TRUE(row.insertRecord());
         }},
        {"cleared to the recycle bin",
         [&] {
             for (ComputeHistory& row : rows) {
                 row.setIsCleared(true);
                 row.setClearTime(clearTime);
             }
             // All four rows are marked as cleared in memory, but only the first three are
             // written. The fourth stays active in the file, so the count falls from 4 to 1, and
             // its later deletion must lower the count by what the file holds, not by what the
             // object says.
             ASSERT_TRUE(DBRecordModel::updateRecords(rows.mid(0, 3)));
         }},
        {"one restored",
         [&] {
             rows[1].setIsCleared(false);
             ASSERT_TRUE(rows[1].updateRecord());
         }},
        {"rewritten as it is", [&] { ASSERT_TRUE(rows[1].updateRecord()); }},
        {"one deleted", [&] { ASSERT_TRUE(rows[3].deleteRecord()); }},
        {"a batch deleted", [&] { ASSERT_TRUE(DBRecordModel::deleteRecords(rows.mid(0, 2))); }},
        {"written by another program",
         [&] {
             // The INTEGER column turns the text '0' into the number 0, so 'c' counts as listed,
             // while the NULL of 'b' equals nothing and does not. That lists a, c and e. Setting a
             // to NULL leaves 2, setting b to 0 makes 3, and deleting d and e leaves b and c.
             raw.exec("INSERT INTO ComputeHistory(caculationFormula, isCleared) VALUES"
                      " ('a', 0), ('b', NULL), ('c', '0'), ('d', 1), ('e', 0)");
             raw.exec("UPDATE ComputeHistory SET isCleared = NULL WHERE caculationFormula = 'a'");
             raw.exec("UPDATE ComputeHistory SET isCleared = 0 WHERE caculationFormula = 'b'");
             raw.exec("DELETE FROM ComputeHistory WHERE caculationFormula IN ('d', 'e')");
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const qint64 listed = activeRows().size();
        EXPECT_EQ(ComputeHistory::countOutsideRecycleBin(), listed);
        EXPECT_EQ(raw.column("SELECT count(*) FROM ComputeHistory WHERE isCleared = 0"),
                  QStringList{QString::number(listed)});
    }
    EXPECT_EQ(formulas(activeRows()), (QStringList{"b", "c"}));
}

// The parameter picks the batch under test: true updates the rows, false deletes them.
class HistoryBatchTest : public HistoryStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HistoryBatchTest, BatchIsAllOrNothing) {
    const bool update = GetParam();
    // The row to be refused stands in the middle, so one statement has already succeeded when the
    // batch fails and there is a change to take back.
    QList<ComputeHistory> rows{calculation("1+1=2", 1000), calculation("reject", 2000),
                               calculation("3+3=6", 3000)};
    for (ComputeHistory& row : rows) {
        ASSERT_TRUE(row.insertRecord());
        // Marked only after the insert, so the stored rows are still active. Either kind of batch
        // then empties the active list when it succeeds.
        row.setIsCleared(true);
        row.setClearTime("2024-05-01 10:00:00");
    }
    const auto batch = [&] {
        return update ? DBRecordModel::updateRecords(rows) : DBRecordModel::deleteRecords(rows);
    };
    EXPECT_TRUE(DBRecordModel::updateRecords(QList<ComputeHistory>{}));

    // Another program's trigger makes the middle statement fail.
    RawDatabase raw(databaseFile());
    // RAISE(ABORT) undoes just the statement that fired the trigger and leaves the transaction
    // open with its earlier changes. Finding all three rows active afterwards therefore shows that
    // the batch itself rolled back.
    raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON ComputeHistory"
                            " WHEN OLD.caculationFormula = 'reject'"
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(update ? "UPDATE" : "DELETE"));
    StoreWarnings warnings;
    EXPECT_FALSE(batch());
    EXPECT_FALSE(warnings.messages().isEmpty());
    EXPECT_EQ(formulas(activeRows()), (QStringList{"1+1=2", "reject", "3+3=6"}));

    raw.exec("DROP TRIGGER refuse");
    EXPECT_TRUE(batch());
    EXPECT_TRUE(activeRows().isEmpty());
    // An update moves the three rows to the recycle bin, where they still exist; a delete leaves
    // none.
    EXPECT_EQ(raw.column("SELECT count(*) FROM ComputeHistory"), QStringList{update ? "3" : "0"});
}

INSTANTIATE_TEST_SUITE_P(UpdateAndDelete, HistoryBatchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Update" : "Delete"; });

TEST_F(HistoryStoreTest, ClauseValuesAreBoundNotSpliced) {
    // Pasted into the SQL between quotes, this text would close the string and add a condition
    // that is true for every row, so both rows would be found. Bound as a value it equals only the
    // clear time stored in the first row.
    const QString quoted = "2024-05-01 10:00:00' OR '1'='1";
    ComputeHistory odd = cleared("1+1=2", 1000, quoted);
    ComputeHistory plain = cleared("2+2=4", 2000, "2024-05-01 10:00:00");
    ASSERT_TRUE(odd.insertRecord());
    ASSERT_TRUE(plain.insertRecord());

    EXPECT_EQ(formulas(ComputeHistory::findRecordsWithClause(ComputeHistory::kClearTimeClause,
                                                             {1, quoted})),
              QStringList{"1+1=2"});

    StoreWarnings warnings;
    // The clause takes two values and gets one. The call must answer with an empty list instead of
    // running with the second value unset.
    EXPECT_TRUE(
        ComputeHistory::findRecordsWithClause(ComputeHistory::kClearTimeClause, {1}).isEmpty());
    // Used as SQL, this name would comment out the rest of the statement, and the filter with it.
    EXPECT_TRUE(ComputeHistory::findDistinctValuesOfColumn("clearTime FROM ComputeHistory --",
                                                           ComputeHistory::kClearedClause, {1})
                    .isEmpty());
    // One warning for each of the two refused calls.
    EXPECT_EQ(warnings.messages().size(), 2);
}
