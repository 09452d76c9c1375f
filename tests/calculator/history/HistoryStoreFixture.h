#pragma once

#include "calculator/history/ComputeHistory.h"
#include "support/QtPrinters.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct sqlite3;

// Each test gets a data folder of its own; the store opens its database there on first use.
class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString databaseFolder() const;
    QString databaseFile() const;
    // Lets the store complete the table in the database file as this version does on its first
    // use, and then let go of the file as at the end of a launch.
    void completeAsThisVersion();

    QTemporaryDir dir_;
};

// The database file as another program sees it, through the SQLite API.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const QString& sql);
    // Every value as text; NULL as "NULL".
    QList<QStringList> rows(const QString& sql);
    QStringList column(const QString& sql);

private:
    sqlite3* db_ = nullptr;
};

// Collects the store's warnings while it lives.
class StoreWarnings {
public:
    StoreWarnings();
    ~StoreWarnings();
    const QStringList& messages() const;
};

// The columns of the table "ComputeHistory", in order.
inline const QStringList kColumnNames{"pk",
                                      "caculationFormula",
                                      "caculationDate",
                                      "caculationTime",
                                      "caculationResult",
                                      "calcResult",
                                      "isNote",
                                      "isCleared",
                                      "clearTime",
                                      "noteStr"};

// Has the store let go of the history file of the data folder at `root`, as at the end of a
// launch; its next use opens the file again.
void closeHistoryFile(const QString& root);

QByteArray contents(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// A database with rows, as another program or an earlier run might leave it; `wal` as this
// program leaves its own file. Row i has the formula "i+1=<i+1>" and the time i.
void makeDatabase(const QString& file, int rows, bool wal = false, qint64 firstId = 1,
                  const char* extraColumn = nullptr);
// Overwrites `size` bytes of the file from `offset` with a filler, as a failing disk might.
void damageBytes(const QString& file, qint64 offset, qint64 size);
// How many of the rows with keys 1 to `rows` can be read one by one through their key,
// counted on a copy of the file alone.
int rowsReadableByKey(const QString& file, int rows);

ComputeHistory calculation(const QString& formula, qint64 time, const QString& result = {});
// Stores a calculation; one with a clear time lies in the recycle bin under it.
void storeCalculation(const QString& formula, qint64 time, const QString& clearTime);
QStringList formulas(const QList<ComputeHistory>& records);
