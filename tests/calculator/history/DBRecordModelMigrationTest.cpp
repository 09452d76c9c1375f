/*
 * Checks that a history table with missing columns, or with NULL in its fields, can still be read
 * and extended. Each test writes the table or row with plain SQL and then goes through
 * ComputeHistory, whose first use of the file has to bring an older table up to date. The file is
 * read back both as records and as raw column names.
 */
#include "HistoryStoreFixture.h"

#include "calculator/history/ComputeHistory.h"

#include <QDir>

namespace {

// The insert gives no column names, so its values must follow the column order of the create
// statement beside it.
struct OldLayout {
    const char* name;
    const char* create;
    const char* insert;
};

// Tables as earlier versions (or another program) left them, each with one stored row.
const OldLayout kOldLayouts[] = {
    {"WithoutNoteStr",
     "CREATE TABLE ComputeHistory(pk INTEGER primary key,caculationFormula TEXT,"
     "caculationDate TEXT,caculationTime INTEGER,caculationResult REAL,calcResult TEXT,"
     "isNote INTEGER,isCleared INTEGER,clearTime TEXT)",
     "INSERT INTO ComputeHistory VALUES (1,'1+1=2','2020-01-01',1000,0,'2',0,0,'')"},
    {"WithoutRecycleBin",
     "CREATE TABLE ComputeHistory(pk INTEGER primary key,caculationFormula TEXT,"
     "caculationDate TEXT,caculationTime INTEGER)",
     "INSERT INTO ComputeHistory VALUES (1,'1+1=2','2020-01-01',1000)"},
    {"OtherOrderAndAnObsoleteColumn",
     "CREATE TABLE ComputeHistory(pk INTEGER primary key,caculationTime INTEGER,"
     "obsolete TEXT,caculationFormula TEXT,caculationDate TEXT)",
     "INSERT INTO ComputeHistory VALUES (1,1000,'gone','1+1=2','2020-01-01')"},
};

// Lets GoogleTest show the layout's name in its messages instead of the raw bytes of the struct.
void PrintTo(const OldLayout& layout, std::ostream* out) {
    *out << layout.name;
}

class MigrationTest : public HistoryStoreTest, public ::testing::WithParamInterface<OldLayout> {};

} // namespace

TEST_P(MigrationTest, OldTableGainsTheMissingColumnsAndKeepsItsRows) {
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    {
        RawDatabase old(databaseFile());
        old.exec(GetParam().create);
        old.exec(GetParam().insert);
    }

    // The old row stays in the list: added columns read as empty or 0, not NULL.
    const QList<ComputeHistory> rows =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
    // The clause compares isCleared with 0, so a row whose added column held NULL would be missing
    // here.
    ASSERT_EQ(rows.size(), 1);
    const ComputeHistory& old = rows.first();
    EXPECT_EQ(old.pk(), 1);
    EXPECT_EQ(old.caculationFormula(), "1+1=2");
    EXPECT_EQ(old.caculationDate(), "2020-01-01");
    EXPECT_EQ(old.caculationTime(), 1000);
    EXPECT_FALSE(old.isCleared());
    EXPECT_TRUE(old.noteStr().isEmpty());
    EXPECT_TRUE(old.clearTime().isEmpty());
    EXPECT_EQ(ComputeHistory::countOutsideRecycleBin(), 1);

    RawDatabase raw(databaseFile());
    const QStringList names = raw.column("SELECT name FROM pragma_table_info('ComputeHistory')");
    for (const QString& name : kColumnNames)
        EXPECT_TRUE(names.contains(name)) << qPrintable(name);
    // The layout with the obsolete column keeps that column and its own order, so only the
    // presence of the names is checked for it. In the other two, the added columns must land
    // exactly in the standard order.
    if (!names.contains("obsolete")) {
        EXPECT_EQ(names, kColumnNames);
    }

    ComputeHistory added = calculation("2+2=4", 2000, "4");
    added.setNoteStr("new");
    ASSERT_TRUE(added.insertRecord());
    // The new row must be written by column name to come back right from the layout with a
    // different order.
    EXPECT_EQ(
        formulas(ComputeHistory::findRecordsWithClause(ComputeHistory::kNewestFirstClause, {0})),
        (QStringList{"2+2=4", "1+1=2"}));
    EXPECT_EQ(ComputeHistory::countOutsideRecycleBin(), 2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MigrationTest, ::testing::ValuesIn(kOldLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryStoreTest, NullWrittenByAnotherProgramReadsAsEmptyOrZero) {
    ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
    RawDatabase raw(databaseFile());
    // The nulls fall on caculationResult, calcResult, isNote, clearTime and noteStr. isCleared is
    // 0, because a NULL there would keep the row out of the list.
    raw.exec("INSERT INTO ComputeHistory VALUES (7,'1+1=2','2020-01-01',1000,NULL,NULL,NULL,0,"
             "NULL,NULL)");

    const QList<ComputeHistory> rows =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().pk(), 7);
    EXPECT_EQ(rows.first().caculationResult(), 0.0f);
    EXPECT_TRUE(rows.first().calcResult().isEmpty());
    EXPECT_FALSE(rows.first().isNote());
    EXPECT_TRUE(rows.first().clearTime().isEmpty());
    EXPECT_TRUE(rows.first().noteStr().isEmpty());
}
