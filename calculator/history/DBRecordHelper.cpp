#include "calculator/history/DBRecordHelper.h"

#include "platform/foundation/DataFolder.h"

#include <QDir>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcRecordStore, "parlune.history")

namespace {

const QString kDatabaseFolder = QStringLiteral("History");
const QString kDatabaseFile = QStringLiteral("history.sqlite");

// Bounds the statement cache when callers pass many different clauses.
constexpr qsizetype kMaxCachedStatements = 64;
// How long a write waits for another process (the sqlite3 client, say) to let go of the file.
constexpr int kBusyTimeoutMs = 1000;

bool run(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool configure(sqlite3* db) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A file that is not a database stops here, before anything is written to it.
    if (!run(db, "SELECT count(*) FROM sqlite_master"))
        return false;
    // Write-ahead logging keeps readers and the one writer apart and makes each commit a single
    // append; a batch that is cut off leaves only uncommitted frames, which readers ignore. In a
    // folder that cannot be written the file keeps its own journal mode and can still be read.
    if (!run(db, "PRAGMA journal_mode=WAL")) {
        qCWarning(lcRecordStore).noquote()
            << "history database stays in its journal mode:" << sqlite3_errmsg(db);
    }
    // A stored calculation is on disk when its insert returns. The cache has room for a long
    // history, so that reloading the whole list reads no file.
    return run(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-32768");
}

} // namespace

DBRecordHelper& DBRecordHelper::sharedHelper() {
    static DBRecordHelper helper;
    return helper;
}

DBRecordHelper::~DBRecordHelper() {
    close();
}

QString DBRecordHelper::databasePath() const {
    const QString folder = platform::DataFolder::documents() + QLatin1Char('/') + kDatabaseFolder;
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + kDatabaseFile;
}

sqlite3* DBRecordHelper::databaseQueue() {
    // The data folder is fixed once the program runs; tests point it elsewhere between cases,
    // and then the connection follows it.
    const QString root = platform::DataFolder::root();
    if (db_ && root == root_)
        return db_;
    close();

    const QString path = databasePath();
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK ||
        !configure(db)) {
        qCWarning(lcRecordStore).noquote()
            << "cannot open the history database" << path << ":" << sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    db_ = db;
    root_ = root;
    return db_;
}

bool DBRecordHelper::inDatabase(const std::function<bool(sqlite3*)>& work) {
    std::lock_guard guard(lock_);
    sqlite3* db = databaseQueue();
    return db && work(db);
}

bool DBRecordHelper::inTransaction(const std::function<bool()>& work) {
    if (!execute("begin exclusive transaction"))
        return false;
    if (work() && execute("commit transaction"))
        return true;
    execute("rollback transaction");
    return false;
}

sqlite3_stmt* DBRecordHelper::statement(const QByteArray& sql) {
    if (sqlite3_stmt* cached = statements_.value(sql))
        return cached;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr) != SQLITE_OK) {
        qCWarning(lcRecordStore).noquote() << "cannot prepare" << sql << ":" << sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return nullptr;
    }
    if (statements_.size() >= kMaxCachedStatements) {
        for (sqlite3_stmt* old : std::as_const(statements_))
            sqlite3_finalize(old);
        statements_.clear();
    }
    statements_.insert(sql, st);
    return st;
}

bool DBRecordHelper::execute(const QByteArray& sql) {
    sqlite3_stmt* st = statement(sql);
    if (!st)
        return false;
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok)
        qCWarning(lcRecordStore).noquote() << sql << "failed:" << sqlite3_errmsg(db_);
    sqlite3_reset(st);
    return ok;
}

void DBRecordHelper::close() {
    for (sqlite3_stmt* st : std::as_const(statements_))
        sqlite3_finalize(st);
    statements_.clear();
    readyTables_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
    root_.clear();
}
