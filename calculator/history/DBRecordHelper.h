#pragma once

#include <QByteArray>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <functional>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

Q_DECLARE_LOGGING_CATEGORY(lcRecordStore)

// The record store's one database: a single connection to one SQLite file in the data folder,
// opened on first use and kept. Record operations run through it one at a time.
class DBRecordHelper {
public:
    static DBRecordHelper& sharedHelper();

    DBRecordHelper(const DBRecordHelper&) = delete;
    DBRecordHelper& operator=(const DBRecordHelper&) = delete;

    // Full path of the database file; its folder is made when missing.
    QString databasePath() const;
    // The open connection, or null when the file cannot be opened; the next call tries again.
    sqlite3* databaseQueue();

private:
    friend class DBRecordModel;

    DBRecordHelper() = default;
    ~DBRecordHelper();

    // Runs work on the open connection under the store's lock; false when there is none.
    bool inDatabase(const std::function<bool(sqlite3*)>& work);
    // Runs work in one exclusive transaction: committed when it succeeds, else rolled back.
    bool inTransaction(const std::function<bool()>& work);
    // A prepared statement kept for the life of the connection; null (and logged) on failure.
    sqlite3_stmt* statement(const QByteArray& sql);
    bool execute(const QByteArray& sql);

    // Tables created or extended on the current connection.
    bool isTableReady(const void* table) const { return readyTables_.contains(table); }
    void setTableReady(const void* table) { readyTables_.insert(table); }

    void close();

    std::mutex lock_;
    sqlite3* db_ = nullptr;
    QString root_;
    QHash<QByteArray, sqlite3_stmt*> statements_;
    QSet<const void*> readyTables_;
};
