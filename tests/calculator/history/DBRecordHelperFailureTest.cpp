#include "HistoryStoreFixture.h"

#include "calculator/history/ComputeHistory.h"
#include "calculator/history/DBRecordHelper.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

bool canCreateFileIn(const QString& folder) {
    QFile probe(folder + "/probe");
    const bool created = probe.open(QIODevice::WriteOnly);
    if (created)
        probe.remove();
    return created;
}

bool setImmutable(const QString& folder, bool on) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// A folder nothing can be written to while this lives: without write permission, and for root
// (who ignores permissions) also marked immutable where the file system allows it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (canCreateFileIn(folder))
            immutable_ = setImmutable(folder, true);
    }
    ~ReadOnlyFolder() {
        if (immutable_)
            setImmutable(folder_, false);
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool holds() const { return !canCreateFileIn(folder_); }

private:
    QString folder_;
    bool immutable_ = false;
};

// Every operation of the store, with what it answers when the database cannot be used.
void expectEveryOperationFails() {
    StoreWarnings warnings;
    ComputeHistory row = calculation("1+1=2", 1000, "2");
    EXPECT_FALSE(row.insertRecord());
    EXPECT_EQ(row.pk(), 0);
    row.setPk(1);
    EXPECT_FALSE(row.updateRecord());
    EXPECT_FALSE(row.deleteRecord());
    EXPECT_FALSE(DBRecordModel::updateRecords(QList<ComputeHistory>{row}));
    EXPECT_FALSE(DBRecordModel::deleteRecords(QList<ComputeHistory>{row}));
    EXPECT_TRUE(
        ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0}).isEmpty());
    EXPECT_TRUE(
        ComputeHistory::findDistinctValuesOfColumn("clearTime", ComputeHistory::kClearedClause, {1})
            .isEmpty());
    EXPECT_GE(warnings.messages().size(), 7);
}

using Notice = DBRecordHelper::Notice;

QList<ComputeHistory> listed() {
    return ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
}

// A damaged or unusual database file and what becomes of it: the program goes on in every
// case; the rows the list shows; whether the file is set aside (kept byte for byte beside the
// new one) or left as it was; whether a new calculation is stored; what the person is told.
struct DamagedInput {
    const char* name;
    void (*make)(const QString& file);
    int listedRows;
    bool setAside;
    bool stores;
    QList<Notice> told;
};

const DamagedInput kDamagedInputs[] = {
    {"Junk",
     [](const QString& file) { writeFile(file, QByteArray("not a database\n").repeated(300)); },
     0,
     true,
     true,
     {Notice::SetAside}},
    {"CutOff",
     [](const QString& file) {
         makeDatabase(file, 2000, true);
         writeFile(file, contents(file).left(4096 + 2048));
     },
     0,
     true,
     true,
     {Notice::SetAside}},
    {"DamagedPages",
     [](const QString& file) {
         makeDatabase(file, 2000, true);
         QByteArray bytes = contents(file);
         const int pageSize = 4096;
         bytes.replace(pageSize, bytes.size() - pageSize,
                       QByteArray(bytes.size() - pageSize, char(0xA5)));
         writeFile(file, bytes);
     },
     0,
     true,
     true,
     {Notice::SetAside}},
    {"Directory",
     [](const QString& file) {
         ASSERT_TRUE(QDir().mkpath(file));
         writeFile(file + "/inside", "kept");
     },
     0,
     true,
     true,
     {Notice::SetAside}},
    // A later version added a column that this one does not fill.
    {"FutureSchemaWithANotNullColumn",
     [](const QString& file) { makeDatabase(file, 3, true, 1, "future INTEGER NOT NULL"); },
     3,
     false,
     false,
     {}},
    {"RowIdsBeyond32Bits",
     [](const QString& file) { makeDatabase(file, 3, true, (qint64(1) << 32) + 1); },
     3,
     false,
     true,
     {}},
};

void PrintTo(const DamagedInput& input, std::ostream* out) {
    *out << input.name;
}

class DamagedDatabaseTest : public HistoryStoreTest,
                            public ::testing::WithParamInterface<DamagedInput> {};

} // namespace

TEST_P(DamagedDatabaseTest, ProgramGoesOnAndTheFileIsKept) {
    const DamagedInput& input = GetParam();
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    input.make(databaseFile());
    const QByteArray before = contents(databaseFile());
    const QString asideFile = databaseFile() + ".corrupt";
    DBRecordHelper& helper = DBRecordHelper::sharedHelper();

    StoreWarnings warnings;
    EXPECT_EQ(listed().size(), input.listedRows);
    ComputeHistory row = calculation("7+1=8", 9000, "8");
    EXPECT_EQ(row.insertRecord(), input.stores);
    if (!input.stores) {
        EXPECT_FALSE(helper.lastFailureIsPassing()) << "no use in trying again";
    }
    EXPECT_EQ(helper.takeNotices(), input.told);
    EXPECT_EQ(listed().size(), input.listedRows + (input.stores ? 1 : 0));

    EXPECT_EQ(QFileInfo::exists(asideFile), input.setAside);
    if (input.setAside) {
        EXPECT_FALSE(warnings.messages().filter("set aside").isEmpty());
        if (QFileInfo(asideFile).isDir()) {
            EXPECT_EQ(contents(asideFile + "/inside"), "kept");
        } else {
            EXPECT_EQ(contents(asideFile), before);
        }
        // Opening again tells nothing new.
        helper.databaseQueue();
        EXPECT_TRUE(helper.takeNotices().isEmpty()) << "told once";
    } else if (!input.stores) {
        EXPECT_EQ(contents(databaseFile()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, DamagedDatabaseTest, ::testing::ValuesIn(kDamagedInputs),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

constexpr int kPartlyDamagedRows = 3002;
constexpr qint64 kPageSize = 4096;

// The page of the history table that `sql` picks from its pages ("pageno", "path" in tree
// order, "pagetype") as SQLite's page statistics list them.
qint64 tablePage(const QString& file, const char* sql) {
    RawDatabase raw(file);
    return raw
        .column(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'ComputeHistory' ") + sql)
        .value(0)
        .toLongLong();
}

// A history file damaged in part, as a failing disk leaves it. Every row that can still be read
// through its key is carried into the new history, and the line typed in the session is stored
// there, whether it reached the old file before the damage was met or its store met it.
struct PartlyDamagedInput {
    const char* name;
    // Bytes added to each row's note, so that the table has more levels of pages.
    int noteBytes;
    // The first damaged byte and how many follow.
    std::pair<qint64, qint64> (*damaged)(const QString& file);
    // Written by an older version, whose table lacks the index and the kept count this one adds
    // with the first store: that store reads through the whole table.
    bool olderLayout;
    // Storing the line meets the damage; otherwise the line is in the file when it is met.
    bool storeMeetsDamage;
};

std::pair<qint64, qint64> threeThousandBytesInTheMiddle(const QString& file) {
    return {QFileInfo(file).size() / 2, 3000};
}

// One of the pages between the root and the leaves, not on the way to the newest rows.
std::pair<qint64, qint64> oneInteriorPage(const QString& file) {
    const qint64 page =
        tablePage(file, "AND pagetype = 'internal' AND path <> '/' ORDER BY path LIMIT 1");
    return {(page - 1) * kPageSize, kPageSize};
}

// The page the next row goes to.
std::pair<qint64, qint64> theNewestLeaf(const QString& file) {
    const qint64 page = tablePage(file, "AND pagetype = 'leaf' ORDER BY path DESC LIMIT 1");
    return {(page - 1) * kPageSize, kPageSize};
}

const PartlyDamagedInput kPartlyDamagedInputs[] = {
    {"ThreeThousandBytesInTheMiddle", 0, threeThousandBytesInTheMiddle, false, false},
    {"ThreeThousandBytesInTheMiddleOfAnOlderFile", 0, threeThousandBytesInTheMiddle, true, true},
    {"OneInteriorPage", 800, oneInteriorPage, false, false},
    {"TheNewestLeaf", 0, theNewestLeaf, false, true},
};

void PrintTo(const PartlyDamagedInput& input, std::ostream* out) {
    *out << input.name;
}

class PartlyDamagedDatabaseTest : public HistoryStoreTest,
                                  public ::testing::WithParamInterface<PartlyDamagedInput> {};

} // namespace

TEST_P(PartlyDamagedDatabaseTest, RowsReadableByKeyAreKeptWithTheTypedLine) {
    const PartlyDamagedInput& input = GetParam();
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    makeDatabase(databaseFile(), kPartlyDamagedRows, true);
    {
        RawDatabase raw(databaseFile());
        raw.exec(QStringLiteral("UPDATE ComputeHistory SET noteStr = printf('%.*c', %1, 'n')")
                     .arg(input.noteBytes));
    }
    if (!input.olderLayout)
        completeAsThisVersion();
    const auto [offset, size] = input.damaged(databaseFile());
    ASSERT_GT(offset, kPageSize) << "the first page holds the schema";
    damageBytes(databaseFile(), offset, size);
    const int readable = rowsReadableByKey(databaseFile(), kPartlyDamagedRows);
    ASSERT_GT(readable, 0);
    ASSERT_LT(readable, kPartlyDamagedRows);
    const QByteArray damagedFile = contents(databaseFile());
    DBRecordHelper& helper = DBRecordHelper::sharedHelper();

    StoreWarnings warnings;
    ComputeHistory typed = calculation("6x7=42", 9000, "42");
    EXPECT_TRUE(typed.insertRecord());
    const QList<ComputeHistory> rows = listed();
    EXPECT_EQ(rows.size(), readable + 1);
    EXPECT_EQ(ComputeHistory::countOutsideRecycleBin(), readable + 1);
    EXPECT_EQ(formulas(rows).count("6x7=42"), 1);
    EXPECT_EQ(helper.takeNotices(), QList<Notice>{Notice::SetAside});
    EXPECT_EQ(helper.keptRows(), readable + (input.storeMeetsDamage ? 0 : 1));
    EXPECT_EQ(contents(databaseFile() + ".corrupt"), damagedFile);

    ComputeHistory next = calculation("6x8=48", 9001, "48");
    EXPECT_TRUE(next.insertRecord());
    EXPECT_EQ(listed().size(), readable + 2);
    EXPECT_TRUE(helper.takeNotices().isEmpty()) << "told once";
}

INSTANTIATE_TEST_SUITE_P(Inputs, PartlyDamagedDatabaseTest,
                         ::testing::ValuesIn(kPartlyDamagedInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryStoreTest, RowIdsAreSixtyFourBits) {
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    const qint64 big = (qint64(1) << 31) + 5;
    makeDatabase(databaseFile(), 1, true, big);
    ComputeHistory added = calculation("2+2=4", 2000, "4");
    ASSERT_TRUE(added.insertRecord());
    EXPECT_EQ(added.pk(), big + 1);
    const QList<ComputeHistory> rows = listed();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first().pk(), big);
    EXPECT_TRUE(rows.last().deleteRecord());
    ComputeHistory changed = rows.first();
    changed.setNoteStr("kept");
    EXPECT_TRUE(changed.updateRecord());
    const QList<ComputeHistory> after = listed();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().noteStr(), "kept");
}

TEST_F(HistoryStoreTest, AnotherProgramsWriteLockLetsReadsThroughAndStoresWait) {
    ComputeHistory first = calculation("1+1=2", 1000, "2");
    ASSERT_TRUE(first.insertRecord());
    RawDatabase other(databaseFile());
    other.exec("BEGIN IMMEDIATE");
    other.exec("INSERT INTO ComputeHistory(caculationFormula, caculationTime, isCleared)"
               " VALUES ('9+9=18', 5000, 0)");

    EXPECT_EQ(formulas(listed()), QStringList{"1+1=2"});
    StoreWarnings warnings;
    ComputeHistory second = calculation("2+2=4", 2000, "4");
    EXPECT_FALSE(second.insertRecord());
    EXPECT_TRUE(DBRecordHelper::sharedHelper().lastFailureIsPassing());
    EXPECT_TRUE(DBRecordHelper::sharedHelper().takeNotices().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(databaseFile()));
    EXPECT_FALSE(QFileInfo::exists(databaseFile() + ".corrupt"));

    other.exec("COMMIT");
    EXPECT_TRUE(second.insertRecord());
    EXPECT_EQ(formulas(listed()), (QStringList{"1+1=2", "2+2=4", "9+9=18"}));
}

// The write-ahead journal beside the file is folded into it and cut back as it grows, so that a
// long session leaves no journal many times the size of what it stored.
TEST_F(HistoryStoreTest, TheJournalBesideTheFileStaysShort) {
    for (int row = 0; row < 150; ++row) {
        ComputeHistory stored = calculation(QStringLiteral("%1+1").arg(row), row);
        ASSERT_TRUE(stored.insertRecord());
    }
    EXPECT_LE(QFileInfo(databaseFile() + "-wal").size(), 512 * 1024);
    EXPECT_EQ(ComputeHistory::countOutsideRecycleBin(), 150);
}

TEST_F(HistoryStoreTest, OpeningIsTriedAgainAfterAFailure) {
    // A file where the database folder belongs keeps the database from opening.
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/Documents"));
    writeFile(databaseFolder(), "in the way");
    EXPECT_EQ(DBRecordHelper::sharedHelper().databaseQueue(), nullptr);
    expectEveryOperationFails();

    ASSERT_TRUE(QFile::remove(databaseFolder()));
    ComputeHistory row = calculation("1+1=2", 1000, "2");
    EXPECT_TRUE(row.insertRecord());
    EXPECT_EQ(row.pk(), 1);
    EXPECT_EQ(
        formulas(ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0})),
        QStringList{"1+1=2"});
}

class ReadOnlyFolderTest : public HistoryStoreTest, public ::testing::WithParamInterface<bool> {};

// In either journal mode: a file this program wrote is in write-ahead mode, which needs to make
// files beside it to be read at all.
TEST_P(ReadOnlyFolderTest, KeepsRowsReadableAndRefusesWrites) {
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    makeDatabase(databaseFile(), 3, GetParam());
    const QByteArray before = contents(databaseFile());
    ReadOnlyFolder readOnly(databaseFolder());
    if (!readOnly.holds())
        GTEST_SKIP() << "this file system lets every folder be written";

    EXPECT_EQ(
        formulas(ComputeHistory::findRecordsWithClause(ComputeHistory::kNewestFirstClause, {0})),
        (QStringList{"3+1=4", "2+1=3", "1+1=2"}));
    EXPECT_EQ(ComputeHistory::countOutsideRecycleBin(), 3);
    EXPECT_EQ(DBRecordHelper::sharedHelper().takeNotices(), QList<Notice>{Notice::NotSaving});
    StoreWarnings warnings;
    ComputeHistory row = calculation("4+1=5", 4000, "5");
    EXPECT_FALSE(row.insertRecord());
    EXPECT_FALSE(DBRecordHelper::sharedHelper().lastFailureIsPassing());
    EXPECT_EQ(row.pk(), 0);
    QList<ComputeHistory> rows =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(DBRecordModel::deleteRecords(rows));
    EXPECT_FALSE(warnings.messages().isEmpty());
    EXPECT_EQ(contents(databaseFile()), before);
}

INSTANTIATE_TEST_SUITE_P(JournalModes, ReadOnlyFolderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Wal" : "Rollback"; });
