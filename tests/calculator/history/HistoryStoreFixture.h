#pragma once

#include "calculator/history/ComputeHistory.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

struct sqlite3;

// Each test gets a data folder of its own; the store opens its database there on first use.
class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString databaseFolder() const;
    QString databaseFile() const;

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

// Failed comparisons show texts, not bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

ComputeHistory calculation(const QString& formula, qint64 time, const QString& result = {});
QStringList formulas(const QList<ComputeHistory>& records);
