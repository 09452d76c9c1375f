#include "calculator/history/DBRecordHelper.h"

#include "calculator/CalculatorNotifications.h"
#include "calculator/history/DatabaseSalvage.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Scheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

// Successful writes are logged only when QT_LOGGING_RULES asks for debug lines.
Q_LOGGING_CATEGORY(lcRecordStore, "parlune.history", QtInfoMsg)

namespace {

const QString kDatabaseFolder = QStringLiteral("History");
const QString kDatabaseFile = QStringLiteral("history.sqlite");
// Files SQLite keeps beside the database; they belong to it and move with it.
const QStringList kCompanionSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm"),
                                     QStringLiteral("-journal")};

// Bounds the statement cache when callers pass many different clauses.
constexpr qsizetype kMaxCachedStatements = 64;
// How long an operation waits for another connection (the sqlite3 client, another instance) to
// let go of the file: half a frame, so that the window never stalls. A store that
// meets a lock is tried again later by its caller.
constexpr int kBusyTimeoutMs = 8;
// The write-ahead journal is folded into the file once it holds this many pages, and cut back
// to their size (pages of the usual 4 KiB) when it starts over: a long session leaves no
// journal much larger than that beside the file.
constexpr int kJournalPages = 16;
constexpr int kJournalBytes = kJournalPages * 4096;

bool isDamage(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isFull(int resultCode) {
    return (resultCode & 0xff) == SQLITE_FULL;
}

bool isPassing(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A file that this process may not write, or in a folder where SQLite may not make its
// companion files.
bool cannotWrite(const QString& path) {
    const QFileInfo file(path);
    return file.exists() && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable());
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

    // Notices are once per launch; tests begin a launch with each data folder.
    if (root != noticesRoot_) {
        noticesRoot_ = root;
        told_.clear();
        notices_.clear();
        keptRows_ = 0;
    }
    const QString path = databasePath();
    if (QFileInfo(path).isDir())
        setAsideDamagedDatabase();
    const bool readOnly = cannotWrite(path);
    sqlite3* db = open(path, readOnly);
    if (!db && !readOnly && isDamage(failure_)) {
        setAsideDamagedDatabase();
        db = open(path, false);
    }
    if (!db)
        return nullptr;
    if (readOnly) {
        qCWarning(lcRecordStore).noquote()
            << "history database" << path << "cannot be written; it is opened read-only";
        report(Notice::NotSaving);
    }
    db_ = db;
    root_ = root;
    readOnly_ = readOnly;
    return db_;
}

sqlite3* DBRecordHelper::open(const QString& path, bool readOnly) {
    sqlite3* db = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    const auto fail = [&] {
        failure_ = sqlite3_extended_errcode(db);
        lastFailurePassing_ = isPassing(failure_);
        qCWarning(lcRecordStore).noquote()
            << "cannot open the history database" << path << ":" << sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    };
    // A file in write-ahead mode is read through a shared-memory file beside it, which a
    // read-only folder cannot hold; with no log beside it either, nothing can change the file
    // while it is open, and SQLite is told so.
    QString name = path;
    if (readOnly && !QFileInfo(QFileInfo(path).absolutePath()).isWritable() &&
        !QFileInfo::exists(path + QStringLiteral("-wal"))) {
        QUrl uri = QUrl::fromLocalFile(path);
        uri.setQuery(QStringLiteral("immutable=1"));
        name = uri.toString(QUrl::FullyEncoded);
    }
    if (sqlite3_open_v2(name.toUtf8().constData(), &db, flags | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
        return fail();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A file that is not a database stops here, before anything is written to it.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return fail();
    // Write-ahead logging keeps readers and the one writer apart and makes each commit a single
    // append; a batch that is cut off leaves only uncommitted frames, which readers ignore. A
    // read-only file keeps its own journal mode.
    if (!readOnly &&
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qCWarning(lcRecordStore).noquote()
            << "history database stays in its journal mode:" << sqlite3_errmsg(db);
    }
    const QByteArray journalBounds =
        "PRAGMA wal_autocheckpoint=" + QByteArray::number(kJournalPages) +
        "; PRAGMA journal_size_limit=" + QByteArray::number(kJournalBytes);
    if (!readOnly &&
        sqlite3_exec(db, journalBounds.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        qCWarning(lcRecordStore).noquote()
            << "history database journal is left unbounded:" << sqlite3_errmsg(db);
    }
    // A stored calculation is on disk when its insert returns. The cache has room for a long
    // history, so that reloading the whole list reads no file.
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-32768", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        return fail();
    return db;
}

bool DBRecordHelper::setAsideDamagedDatabase() {
    const QString path = databasePath();
    // The log beside the file holds its latest rows; it goes aside with the file as it is,
    // not copied into a file that is damaged.
    if (db_)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    const QString target = platform::DamagedFile::setAside(path, kCompanionSuffixes);
    if (target.isEmpty()) {
        qCWarning(lcRecordStore).noquote()
            << "history database" << path << "is damaged and could not be set aside";
        return false;
    }
    keptRows_ = DatabaseSalvage::carryReadableRows(target, path);
    qCWarning(lcRecordStore).noquote()
        << "history database" << path << "is damaged; set aside as" << target
        << "and a new one begun with the" << keptRows_ << "rows that could be read";
    report(Notice::SetAside);
    // Lists drawn from the damaged file may show rows the new one lacks: they reload, once out
    // of the operation that met the damage.
    platform::Scheduler::shared().runSoon([] {
        platform::NotificationCenter::defaultCenter().post(kComputeHistoryDidChangeNotification);
    });
    return true;
}

bool DBRecordHelper::inDatabase(const std::function<bool(sqlite3*)>& work) {
    std::lock_guard guard(lock_);
    // Each way to try again is taken once.
    bool madeRoom = false;
    bool setAside = false;
    for (;;) {
        failure_ = 0;
        sqlite3* db = databaseQueue();
        if (!db) {
            lastFailurePassing_ = isPassing(failure_);
            return false;
        }
        if (work(db))
            return true;
        lastFailurePassing_ = isPassing(failure_);
        if (isFull(failure_) && !madeRoom) {
            madeRoom = true;
            if (!makeRoomInJournal())
                return false;
        } else if (isDamage(failure_) && !setAside && !readOnly_) {
            setAside = true;
            if (!setAsideDamagedDatabase())
                return false;
        } else {
            return false;
        }
    }
}

bool DBRecordHelper::makeRoomInJournal() {
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK) {
        qCWarning(lcRecordStore).noquote()
            << "the disk is full and the history journal cannot be cut back:"
            << sqlite3_errmsg(db_);
        return false;
    }
    qCInfo(lcRecordStore).noquote()
        << "the disk is full; the history journal was folded into the file and cut back";
    return true;
}

bool DBRecordHelper::inTransaction(const std::function<bool()>& work) {
    if (!execute("begin immediate transaction"))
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
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        noteFailure(rc);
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
    if (!ok) {
        noteFailure(rc);
        qCWarning(lcRecordStore).noquote() << sql << "failed:" << sqlite3_errmsg(db_);
    }
    sqlite3_reset(st);
    return ok;
}

void DBRecordHelper::noteFailure(int resultCode) {
    if (failure_ == 0)
        failure_ = resultCode;
}

void DBRecordHelper::report(Notice notice) {
    if (told_.contains(notice))
        return;
    told_.insert(notice);
    notices_.append(notice);
    // Not from within a database operation, which may hold the store's lock.
    platform::Scheduler::shared().runSoon(
        [] { platform::NotificationCenter::defaultCenter().post(kHistoryNoticesNotification); });
}

QList<DBRecordHelper::Notice> DBRecordHelper::takeNotices() {
    return std::exchange(notices_, {});
}

void DBRecordHelper::close() {
    for (sqlite3_stmt* st : std::as_const(statements_))
        sqlite3_finalize(st);
    statements_.clear();
    readyTables_.clear();
    triedTables_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
    root_.clear();
    readOnly_ = false;
}
