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

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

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

// A database with rows in SQLite's default journal mode, as another program might leave it.
void makeDatabase(const QString& file, int rows) {
    RawDatabase raw(file);
    raw.exec("CREATE TABLE ComputeHistory(pk INTEGER primary key,caculationFormula TEXT,"
             "caculationDate TEXT,caculationTime INTEGER,caculationResult REAL,calcResult TEXT,"
             "isNote INTEGER,isCleared INTEGER,clearTime TEXT,noteStr TEXT)");
    raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                            " WHERE i < %1) INSERT INTO ComputeHistory SELECT i, i || '+1=' ||"
                            " (i + 1), '2024-05-01', i, 0, i + 1, 0, 0, '', '' FROM n")
                 .arg(rows));
}

struct Damage {
    const char* name;
    void (*apply)(const QString& file);
};

const Damage kDamages[] = {
    {"NotADatabase",
     [](const QString& file) { writeFile(file, QByteArray("not a database\n").repeated(300)); }},
    {"PagesOverwritten",
     [](const QString& file) {
         makeDatabase(file, 2000);
         QByteArray bytes = contents(file);
         const int pageSize = 4096;
         bytes.replace(pageSize, bytes.size() - pageSize,
                       QByteArray(bytes.size() - pageSize, char(0xA5)));
         writeFile(file, bytes);
     }},
    {"Truncated",
     [](const QString& file) {
         makeDatabase(file, 2000);
         writeFile(file, contents(file).left(4096 + 2048));
     }},
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedDatabaseTest : public HistoryStoreTest,
                            public ::testing::WithParamInterface<Damage> {};

} // namespace

TEST_P(DamagedDatabaseTest, EveryOperationFailsAndTheFileIsKept) {
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    GetParam().apply(databaseFile());
    const QByteArray damaged = contents(databaseFile());

    expectEveryOperationFails();
    expectEveryOperationFails();

    EXPECT_TRUE(QFile::exists(databaseFile()));
    EXPECT_EQ(QFileInfo(databaseFile()).size(), damaged.size());
    if (qstrcmp(GetParam().name, "NotADatabase") == 0) {
        EXPECT_EQ(contents(databaseFile()), damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDatabaseTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(HistoryStoreTest, ReadOnlyFolderKeepsRowsReadableAndRefusesWrites) {
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    makeDatabase(databaseFile(), 3);
    const QByteArray before = contents(databaseFile());
    ReadOnlyFolder readOnly(databaseFolder());
    if (!readOnly.holds())
        GTEST_SKIP() << "this file system lets every folder be written";

    EXPECT_EQ(
        formulas(ComputeHistory::findRecordsWithClause(ComputeHistory::kNewestFirstClause, {0})),
        (QStringList{"3+1=4", "2+1=3", "1+1=2"}));
    StoreWarnings warnings;
    ComputeHistory row = calculation("4+1=5", 4000, "5");
    EXPECT_FALSE(row.insertRecord());
    EXPECT_EQ(row.pk(), 0);
    QList<ComputeHistory> rows =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kOldestFirstClause, {0});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(DBRecordModel::deleteRecords(rows));
    EXPECT_FALSE(warnings.messages().isEmpty());
    EXPECT_EQ(contents(databaseFile()), before);
}
