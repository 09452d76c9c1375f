/*
 * Gives each history test a temporary data folder and ways to reach the database file without
 * going through the store. SetUp points the data folder at the temporary directory, and the path
 * helpers name the file inside it. Raw connections, file builders and damage helpers prepare or
 * inspect that file, while closeHistoryFile makes the store release it in between. A message
 * handler kept in static state gathers the store's warnings.
 */
#include "HistoryStoreFixture.h"

#include "platform/foundation/DataFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

void HistoryStoreTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    platform::DataFolder::setRoot(dir_.path());
}

// Runs before dir_ is destroyed, so the root no longer points at the folder when that is removed.
void HistoryStoreTest::TearDown() {
    platform::DataFolder::resetRoot();
}

QString HistoryStoreTest::databaseFolder() const {
    return dir_.path() + QStringLiteral("/Documents/History");
}

QString HistoryStoreTest::databaseFile() const {
    return databaseFolder() + QStringLiteral("/history.sqlite");
}

void HistoryStoreTest::completeAsThisVersion() {
    ASSERT_TRUE(ComputeHistory::createTableIfNeeded());
    closeHistoryFile(dir_.path());
}

// SQLite creates a missing file here but not a missing folder. A failed open is reported without
// stopping the test, and the destructor may still close the handle, even a null one.
RawDatabase::RawDatabase(const QString& path) {
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db_), SQLITE_OK) << qPrintable(path);
}

RawDatabase::~RawDatabase() {
    sqlite3_close(db_);
}

void RawDatabase::exec(const QString& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << qPrintable(sql) << ": " << (error ? error : "");
    // The message is allocated by SQLite and has to be freed by it; on success it is null and this
    // does nothing.
    sqlite3_free(error);
}

QList<QStringList> RawDatabase::rows(const QString& sql) {
    QList<QStringList> result;
    sqlite3_stmt* st = nullptr;
    // Only the first statement in the text is prepared. If that fails, st stays null, the loop is
    // skipped and the result is empty.
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << qPrintable(sql) << ": " << sqlite3_errmsg(db_);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            // The pointer is good only until the next step, so the text is copied at once. It is
            // null for an SQL NULL, which is how NULL and an empty string stay apart.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            row.append(text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
        }
        result.append(row);
    }
    sqlite3_finalize(st);
    return result;
}

QStringList RawDatabase::column(const QString& sql) {
    QStringList values;
    for (const QStringList& row : rows(sql))
        values.append(row.value(0));
    return values;
}

namespace {

// A message handler is a plain function and can't carry an object, so the list and the earlier
// handler live in static storage shared by all StoreWarnings.
QStringList& collected() {
    static QStringList messages;
    return messages;
}

QtMessageHandler& previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Keeps only warnings of the history category, and passes every message on so the normal log
// output goes on.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && qstrcmp(context.category, "parlune.history") == 0)
        collected().append(message);
    if (previousHandler())
        previousHandler()(type, context, message);
}

} // namespace

// Only one may live at a time: a second would empty the list of the first and record collect
// itself as the handler to pass messages to.
StoreWarnings::StoreWarnings() {
    collected().clear();
    previousHandler() = qInstallMessageHandler(collect);
}

StoreWarnings::~StoreWarnings() {
    qInstallMessageHandler(previousHandler());
}

const QStringList& StoreWarnings::messages() const {
    return collected();
}

void closeHistoryFile(const QString& root) {
    // The store follows the data folder: pointed elsewhere, it closes this file.
    QTemporaryDir elsewhere;
    platform::DataFolder::setRoot(elsewhere.path());
    // Called only to make the store notice the new root; the count doesn't matter. Nothing uses
    // the store after the root is put back, so the file stays closed until the caller's next use.
    ComputeHistory::countOutsideRecycleBin();
    platform::DataFolder::setRoot(root);
}

// A file that can't be opened gives the same empty array as an empty file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The count starts at 1, so `rows` must be at least 1. With rows 3 and firstId 10 the keys are 10,
// 11 and 12 and the formulas "1+1=2", "2+1=3" and "3+1=4". `extraColumn` is a column definition
// placed last, because the insert fills columns by position; each row gets 1 in it.
void makeDatabase(const QString& file, int rows, bool wal, qint64 firstId,
                  const char* extraColumn) {
    RawDatabase raw(file);
    if (wal)
        raw.exec("PRAGMA journal_mode=WAL");
    raw.exec(QStringLiteral("CREATE TABLE ComputeHistory(pk INTEGER primary key,"
                            "caculationFormula TEXT,caculationDate TEXT,caculationTime INTEGER,"
                            "caculationResult REAL,calcResult TEXT,isNote INTEGER,"
                            "isCleared INTEGER,clearTime TEXT,noteStr TEXT%1)")
                 .arg(extraColumn ? QStringLiteral(",") + extraColumn : QString()));
    raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                            " WHERE i < %1) INSERT INTO ComputeHistory SELECT %2 + i - 1,"
                            " i || '+1=' || (i + 1), '2024-05-01', i, 0, i + 1, 0, 0, '', ''%3"
                            " FROM n")
                 .arg(rows)
                 .arg(firstId)
                 .arg(extraColumn ? ", 1" : ""));
}

void damageBytes(const QString& file, qint64 offset, qint64 size) {
    QFile damaged(file);
    // ReadWrite keeps the rest of the file; opening it with WriteOnly would empty it first.
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(damaged.seek(offset));
    damaged.write(QByteArray(size, char(0xA5)));
}

int rowsReadableByKey(const QString& file, int rows) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.sqlite"));
    // Only the main file is copied, so rows that are still in a write-ahead log beside it don't
    // count.
    EXPECT_TRUE(QFile::copy(file, copy));
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int readable = 0;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT pk FROM ComputeHistory WHERE pk = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
        // Each key is searched for on its own, so a damaged page costs only the lookups that pass
        // through it, where a single scan would stop at the first error. The reset readies the
        // statement for the next key even after a failed step.
        for (int key = 1; key <= rows; ++key) {
            sqlite3_bind_int(st, 1, key);
            readable += sqlite3_step(st) == SQLITE_ROW ? 1 : 0;
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return readable;
}

ComputeHistory calculation(const QString& formula, qint64 time, const QString& result) {
    ComputeHistory row;
    row.setCaculationFormula(formula);
    row.setCaculationDate(QStringLiteral("2024-05-01"));
    row.setCaculationTime(time);
    row.setCalcResult(result);
    return row;
}

// The cleared flag and the clear time are set together: an empty `clearTime` leaves the row in the
// calculator lists.
void storeCalculation(const QString& formula, qint64 time, const QString& clearTime) {
    ComputeHistory record;
    record.setCaculationFormula(formula);
    record.setCaculationTime(time);
    record.setIsCleared(!clearTime.isEmpty());
    record.setClearTime(clearTime);
    ASSERT_TRUE(record.insertRecord());
}

QStringList formulas(const QList<ComputeHistory>& records) {
    QStringList texts;
    for (const ComputeHistory& record : records)
        texts.append(record.caculationFormula());
    return texts;
}
