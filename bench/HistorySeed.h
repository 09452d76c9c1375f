/*
 * Fills a calculator history with predictable rows, so that a benchmark can start from a history
 * of a known size. One function builds a row from a time and a number; the other inserts a run of
 * such rows through a single prepared statement. The data folder has to be chosen before seeding,
 * because the rows go to whichever database the shared helper then holds.
 */
#pragma once

#include "calculator/history/ComputeHistory.h"
#include "calculator/history/DBRecordHelper.h"

#include <QDateTime>
#include <sqlite3.h>

// A calculation row "n+(n+1)=(2n+1)" made at `time` (ms since the epoch).
inline ComputeHistory calculation(qint64 time, int n) {
    ComputeHistory row;
    // For n = 3 the formula is "3+4=7" and the result stored below is "7".
    row.setCaculationFormula(QStringLiteral("%1+%2=%3").arg(n).arg(n + 1).arg(2 * n + 1));
    row.setCaculationDate(QDateTime::fromMSecsSinceEpoch(time).toString(u"yyyy-MM-dd"));
    row.setCaculationTime(time);
    row.setCalcResult(QString::number(2 * n + 1));
    return row;
}

// Fills the history database of the current data folder with `rows` calculations, one a minute
// from 2023-01-01 on, in one transaction.
inline void seed(int rows) {
    // The table has to exist before the INSERT is prepared against it.
    ComputeHistory::createTableIfNeeded();
    sqlite3* db = DBRecordHelper::sharedHelper().databaseQueue();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ComputeHistory(caculationFormula,caculationDate,caculationTime,"
                       "caculationResult,calcResult,isNote,isCleared,clearTime,noteStr) "
                       "VALUES (?,?,?,0,?,0,0,'','')",
                       -1, &st, nullptr);
    const qint64 start = QDateTime(QDate(2023, 1, 1), QTime(9, 0)).toMSecsSinceEpoch();
    for (int i = 0; i < rows; ++i) {
        // The product is taken in 64 bits: row 99,999 lies about 6,000,000,000 ms after the start,
        // beyond a 32-bit int.
        const ComputeHistory row = calculation(start + qint64(i) * 60'000, i);
        const QByteArray formula = row.caculationFormula().toUtf8();
        const QByteArray date = row.caculationDate().toUtf8();
        const QByteArray result = row.calcResult().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since these byte arrays die at the end of
        // each pass.
        sqlite3_bind_text(st, 1, formula.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 3, row.caculationTime());
        sqlite3_bind_text(st, 4, result.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}
