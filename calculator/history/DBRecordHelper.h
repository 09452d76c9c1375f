#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QSet>
#include <QString>

#include <functional>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

Q_DECLARE_LOGGING_CATEGORY(lcRecordStore)

// The record store's one database: a single connection to one SQLite file in the data folder,
// opened on first use and kept. Record operations run through it one at a time, and none waits
// for another program's lock longer than a frame.
class DBRecordHelper {
public:
    // What the person is to be told about the store; each at most once per launch.
    enum class Notice {
        // The file was damaged: it was set aside and a new history begun with the rows that could
        // still be read (keptRows()).
        SetAside,
        // Rows cannot be stored: the file or its folder is read-only, or writing failed.
        NotSaving,
    };

    static DBRecordHelper& sharedHelper();

    DBRecordHelper(const DBRecordHelper&) = delete;
    DBRecordHelper& operator=(const DBRecordHelper&) = delete;

    // Full path of the database file; its folder is made when missing.
    QString databasePath() const;
    // The open connection, or null when the file cannot be opened; the next call tries again.
    // A file that is not a database is set aside and a new one made in its place; a file that
    // cannot be written is opened read-only.
    sqlite3* databaseQueue();
    bool isReadOnly() const { return readOnly_; }

    // Whether the last operation that failed did so for a passing reason (another connection
    // held the lock) and is worth trying again.
    bool lastFailureIsPassing() const { return lastFailurePassing_; }

    // Notes the result code of a failed step, which decides between trying again, setting the
    // file aside and giving up.
    void noteFailure(int resultCode);

    // Records that the person should hear of this, unless already told in this launch, and
    // announces it soon after, outside the operation that found it. Notices wait here until a
    // calculator screen takes them.
    void report(Notice notice);
    // The notices reported and not yet handed out.
    QList<Notice> takeNotices();
    // Rows carried into the new history when a damaged file was last set aside.
    qint64 keptRows() const { return keptRows_; }

private:
    friend class DBRecordModel;

    DBRecordHelper() = default;
    ~DBRecordHelper();

    // Runs work on the open connection under the store's lock; false when there is none. A
    // database found damaged on the way is set aside and the rows still readable carried into a
    // new one, where the work is done once more: a row being stored is not lost with the file.
    // Work that meets a full disk is done once more after the journal has been cut back, which
    // frees the room earlier writes took there. Work that hands out rows must therefore start
    // its output afresh on each run.
    bool inDatabase(const std::function<bool(sqlite3*)>& work);
    // Runs work in one write transaction: committed when it succeeds, else rolled back.
    bool inTransaction(const std::function<bool()>& work);
    // A prepared statement kept for the life of the connection; null (and logged) on failure.
    sqlite3_stmt* statement(const QByteArray& sql);
    bool execute(const QByteArray& sql);

    // Tables found or made complete on the current connection.
    bool isTableReady(const void* table) const { return readyTables_.contains(table); }
    void setTableReady(const void* table) { readyTables_.insert(table); }
    // Answers whether this is the first time on the current connection.
    bool setTableTried(const void* table) {
        const qsizetype before = triedTables_.size();
        triedTables_.insert(table);
        return triedTables_.size() > before;
    }

    sqlite3* open(const QString& path, bool readOnly);
    // Answers whether a new database took its place.
    bool setAsideDamagedDatabase();
    // Folds the write-ahead journal into the file and cuts it to nothing; answers whether it was
    // done.
    bool makeRoomInJournal();
    void close();

    std::mutex lock_;
    sqlite3* db_ = nullptr;
    QString root_;
    bool readOnly_ = false;
    int failure_ = 0;
    bool lastFailurePassing_ = false;
    QHash<QByteArray, sqlite3_stmt*> statements_;
    QSet<const void*> readyTables_;
    QSet<const void*> triedTables_;
    QString noticesRoot_;
    QSet<Notice> told_;
    QList<Notice> notices_;
    qint64 keptRows_ = 0;
};
