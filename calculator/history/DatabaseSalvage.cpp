#include "calculator/history/DatabaseSalvage.h"

#include "calculator/history/DBRecordHelper.h"
#include "calculator/history/DBRecordModel.h"

#include <QByteArray>
#include <QByteArrayList>

#include <algorithm>
#include <limits>
#include <optional>

#include <sqlite3.h>

namespace {

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

bool prepare(sqlite3* db, const QByteArray& sql, Statement& statement) {
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.st, nullptr) ==
        SQLITE_OK)
        return true;
    qCWarning(lcRecordStore).noquote()
        << "salvage cannot prepare" << sql << ":" << sqlite3_errmsg(db);
    return false;
}

bool execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    qCWarning(lcRecordStore).noquote() << "salvage:" << sql << "failed:" << sqlite3_errmsg(db);
    return false;
}

QByteArray quoted(QByteArray name) {
    return '"' + name.replace('"', "\"\"") + '"';
}

// A declared type keeps its words and size, and nothing that could end the definition it
// stands in.
QByteArray plainType(const QByteArray& type) {
    QByteArray plain;
    for (const char c : type) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == ' ' || c == '_')
            plain.append(c);
    }
    return plain;
}

// Row ids in the order of unsigned numbers, so that steps never overflow.
quint64 ordinal(qint64 rowId) {
    return quint64(rowId) ^ (quint64(1) << 63);
}

qint64 rowIdAt(quint64 ordinal) {
    return qint64(ordinal ^ (quint64(1) << 63));
}

// Row ids of a history follow one another. Past the point where a read in their order broke off,
// this many are looked up one by one, which reaches rows on a page beside damaged ones.
constexpr quint64 kRowIdsLookedUpOneByOne = 4096;

// One table of the damaged file and its copy in the new one.
class TableCopy {
public:
    TableCopy(sqlite3* from, sqlite3* into, const QByteArray& name)
        : from_(from), into_(into), bare_(name), name_(quoted(name)) {}

    // Makes the table in the new file with the columns of the old one (the integer primary
    // key stays the row id), then copies its rows; answers how many.
    qint64 run() {
        if (!makeTable() ||
            !prepare(from_,
                     "SELECT rowid, * FROM main." + name_ + " WHERE rowid >= ?1 ORDER BY rowid",
                     scan_) ||
            !prepare(from_,
                     "SELECT rowid FROM main." + name_ +
                         " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1",
                     probe_) ||
            !prepare(from_, "SELECT rowid, * FROM main." + name_ + " WHERE rowid = ?1", lookup_))
            return 0;
        const int columns = sqlite3_column_count(scan_.st) - 1;
        QByteArrayList placeholders(columns, "?");
        if (!prepare(into_,
                     "INSERT OR IGNORE INTO main." + name_ + " VALUES (" + placeholders.join(',') +
                         ')',
                     insert_))
            return 0;
        copyRows(columns);
        return copied_;
    }

private:
    bool makeTable() {
        Statement info;
        if (!prepare(from_, "SELECT name, type, pk FROM pragma_table_info(?1)", info))
            return false;
        sqlite3_bind_text(info.st, 1, bare_.constData(), int(bare_.size()), SQLITE_STATIC);
        QByteArrayList definitions;
        int keys = 0;
        qsizetype keyColumn = -1;
        while (sqlite3_step(info.st) == SQLITE_ROW) {
            const QByteArray column =
                reinterpret_cast<const char*>(sqlite3_column_text(info.st, 0));
            const QByteArray type =
                plainType(reinterpret_cast<const char*>(sqlite3_column_text(info.st, 1)));
            if (sqlite3_column_int(info.st, 2) > 0) {
                ++keys;
                if (type.compare("INTEGER", Qt::CaseInsensitive) == 0)
                    keyColumn = definitions.size();
            }
            definitions.append(quoted(column) + ' ' + type);
        }
        if (definitions.isEmpty())
            return false;
        if (keys == 1 && keyColumn >= 0)
            definitions[keyColumn] += " PRIMARY KEY";
        const QByteArray sql = "CREATE TABLE main." + name_ + '(' + definitions.join(',') + ')';
        return execute(into_, sql.constData());
    }

    void copyRows(int columns) {
        std::optional<qint64> next = std::numeric_limits<qint64>::min();
        while (next) {
            sqlite3_bind_int64(scan_.st, 1, *next);
            int rc;
            while ((rc = sqlite3_step(scan_.st)) == SQLITE_ROW) {
                const qint64 rowId = sqlite3_column_int64(scan_.st, 0);
                // A damaged page can hand out rows out of their order; each is taken once.
                if (rowId < *next)
                    continue;
                if (!insert(scan_.st, columns)) {
                    sqlite3_reset(scan_.st);
                    return;
                }
                if (rowId == std::numeric_limits<qint64>::max()) {
                    rc = SQLITE_DONE;
                    break;
                }
                next = rowId + 1;
            }
            sqlite3_reset(scan_.st);
            if (rc == SQLITE_DONE)
                return;
            const std::optional<qint64> resume = firstReadableFrom(*next);
            if (!lookUpOneByOne(*next, resume, columns))
                return;
            next = resume;
        }
    }

    // Copies the rows found by their own id from `first` on, short of `end`.
    bool lookUpOneByOne(qint64 first, std::optional<qint64> end, int columns) {
        const quint64 from = ordinal(first);
        const quint64 limit = std::numeric_limits<quint64>::max();
        quint64 to =
            from > limit - kRowIdsLookedUpOneByOne ? limit : from + kRowIdsLookedUpOneByOne;
        if (end)
            to = std::min(to, ordinal(*end));
        for (quint64 at = from; at < to; ++at) {
            sqlite3_bind_int64(lookup_.st, 1, rowIdAt(at));
            const bool found = sqlite3_step(lookup_.st) == SQLITE_ROW;
            const bool copied = !found || insert(lookup_.st, columns);
            sqlite3_reset(lookup_.st);
            if (!copied)
                return false;
        }
        return true;
    }

    // Copies the row `row` stands on, its row id first.
    bool insert(sqlite3_stmt* row, int columns) {
        for (int i = 0; i < columns; ++i)
            sqlite3_bind_value(insert_.st, i + 1, sqlite3_column_value(row, i + 1));
        const int rc = sqlite3_step(insert_.st);
        sqlite3_reset(insert_.st);
        if (rc != SQLITE_DONE) {
            qCWarning(lcRecordStore).noquote()
                << "salvage cannot write to" << name_ << ":" << sqlite3_errmsg(into_);
            return false;
        }
        copied_ += sqlite3_changes(into_);
        return true;
    }

    // Whether the table can be read from the first row at or after `rowId`.
    bool readableFrom(qint64 rowId) {
        sqlite3_bind_int64(probe_.st, 1, rowId);
        const int rc = sqlite3_step(probe_.st);
        sqlite3_reset(probe_.st);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

    // The read broke off looking for the row at or after `failed`. Steps of growing size find
    // a row id past the damage from which the table can be read; halving the last step then
    // finds the first such row id, so that rows just past the damage are not skipped. None
    // when the table cannot be read anywhere past `failed`.
    std::optional<qint64> firstReadableFrom(qint64 failed) {
        quint64 bad = ordinal(failed);
        std::optional<quint64> good;
        for (quint64 step = 1; !good; step *= 2) {
            const quint64 limit = std::numeric_limits<quint64>::max();
            const quint64 at = bad > limit - step ? limit : bad + step;
            if (readableFrom(rowIdAt(at)))
                good = at;
            else if (at == limit)
                return std::nullopt;
            else
                bad = at;
        }
        while (*good - bad > 1) {
            const quint64 middle = bad + (*good - bad) / 2;
            if (readableFrom(rowIdAt(middle)))
                good = middle;
            else
                bad = middle;
        }
        return rowIdAt(*good);
    }

    sqlite3* from_;
    sqlite3* into_;
    QByteArray bare_;
    QByteArray name_;
    Statement scan_, probe_, lookup_, insert_;
    qint64 copied_ = 0;
};

} // namespace

qint64 DatabaseSalvage::carryReadableRows(const QString& damagedPath, const QString& newPath) {
    Connection from;
    Connection into;
    if (sqlite3_open_v2(damagedPath.toUtf8().constData(), &from.db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK ||
        sqlite3_open_v2(newPath.toUtf8().constData(), &into.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return 0;
    // Damage found early ends a read instead of handing out a broken row.
    execute(from.db, "PRAGMA cell_size_check=ON");

    Statement tables;
    if (!prepare(from.db,
                 "SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                 "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND sql NOT LIKE 'CREATE VIRTUAL%'",
                 tables))
        return 0;
    QByteArrayList names;
    while (sqlite3_step(tables.st) == SQLITE_ROW) {
        const QByteArray name = reinterpret_cast<const char*>(sqlite3_column_text(tables.st, 0));
        if (!DBRecordModel::isDerivedTable(name))
            names.append(name);
    }

    if (!execute(into.db, "BEGIN"))
        return 0;
    qint64 carried = 0;
    for (const QByteArray& name : std::as_const(names))
        carried += TableCopy(from.db, into.db, name).run();
    if (!execute(into.db, "COMMIT")) {
        execute(into.db, "ROLLBACK");
        return 0;
    }
    return carried;
}
