/*
 * Turns the description of a table into SQL and moves rows between SQLite and the members of a
 * record object. A Table composes its statements once as text; record operations then pass through
 * inTable, which holds the store's lock, makes or completes the table on first use and runs the
 * work with cached statements. The work may run again after a damaged file was replaced or a full
 * disk relieved, so readers clear their output at the start of each run. The row id comes first in
 * each column list, and the binding loops rely on that by starting at 1.
 */
#include "calculator/history/DBRecordModel.h"

#include "calculator/history/DBRecordHelper.h"

#include <QVarLengthArray>

#include <optional>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace {

constexpr const char* kKeyColumn = "pk";
// This exact type makes the column an alias of SQLite's own rowid, so an insert can leave it out
// and sqlite3_last_insert_rowid returns its value.
constexpr const char* kKeyType = "INTEGER primary key";
// The table of a record table's kept counts is named after it with this ending.
constexpr const char* kKeptCountsEnding = "_keptCounts";

// Joins lambdas into one callable, so that std::visit picks the one for the kind of member pointer
// a field holds. Where no catch-all lambda is given, a new kind of field does not compile until it
// is handled.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// SQLite hands its UTF-8 text out as unsigned char.
const char* utf8(const unsigned char* text) {
    return reinterpret_cast<const char*>(text);
}

// The name goes into both CREATE TABLE and ALTER TABLE. SQLite has no boolean type and its
// integers hold 64 bits, so bool, int and qint64 share one.
const char* typeOf(const DBRecordModel::Field& field) {
    return std::visit(Overloaded{[](QString DBRecordModel::*) { return "TEXT"; },
                                 [](QByteArray DBRecordModel::*) { return "BLOB"; },
                                 [](int DBRecordModel::*) { return "INTEGER"; },
                                 [](bool DBRecordModel::*) { return "INTEGER"; },
                                 [](qint64 DBRecordModel::*) { return "INTEGER"; },
                                 [](float DBRecordModel::*) { return "REAL"; },
                                 [](double DBRecordModel::*) { return "REAL"; }},
                      field);
}

// Rows stored before a column was added read it as this value rather than NULL, so that the
// list clauses (isCleared = 0, say) still match them.
const char* defaultOf(const DBRecordModel::Field& field) {
    // These are SQL literals, placed as they are after DEFAULT: quotes for a text, x'' for an
    // empty blob, 0 for every kind of number.
    return std::visit(Overloaded{[](QString DBRecordModel::*) { return "''"; },
                                 [](QByteArray DBRecordModel::*) { return "x''"; },
                                 [](auto) { return "0"; }},
                      field);
}

// Texts are never stored as NULL: a text with no value is written as the empty text.
void bindField(sqlite3_stmt* st, int index, const DBRecordModel& record,
               const DBRecordModel::Field& field) {
    std::visit(
        Overloaded{[&](QString DBRecordModel::*m) {
                       // A null QString still gives a buffer with a valid address and length 0,
                       // which SQLite takes as an empty text; a null address would bind NULL.
                       // SQLITE_TRANSIENT makes SQLite copy the bytes, as this buffer is gone
                       // before the statement is stepped.
                       const QByteArray utf8 = (record.*m).toUtf8();
                       sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()),
                                         SQLITE_TRANSIENT);
                   },
                   [&](QByteArray DBRecordModel::*m) {
                       const QByteArray& bytes = record.*m;
                       sqlite3_bind_blob(st, index, bytes.constData(), int(bytes.size()),
                                         SQLITE_TRANSIENT);
                   },
                   [&](int DBRecordModel::*m) { sqlite3_bind_int(st, index, record.*m); },
                   [&](bool DBRecordModel::*m) { sqlite3_bind_int(st, index, record.*m); },
                   [&](qint64 DBRecordModel::*m) { sqlite3_bind_int64(st, index, record.*m); },
                   [&](float DBRecordModel::*m) { sqlite3_bind_double(st, index, record.*m); },
                   [&](double DBRecordModel::*m) { sqlite3_bind_double(st, index, record.*m); }},
        field);
}

// The text last read from one result column. Rows often repeat a text (the day, the clear time);
// handing out the same string then spares an allocation per row.
struct LastText {
    // The raw bytes are kept beside the decoded string, so that a repeat is recognised before any
    // decoding.
    std::string utf8;
    QString text;
};

// NULL reads as the empty text, empty bytes or 0.
void readField(sqlite3_value* value, DBRecordModel& record, const DBRecordModel::Field& field,
               LastText& last) {
    std::visit(
        Overloaded{[&](QString DBRecordModel::*m) {
                       // The text is asked for before its length: the first call may convert the
                       // value to UTF-8, and the second then counts the bytes of that form. NULL
                       // gives a null address and length 0, which is a valid empty view.
                       const auto* text = utf8(sqlite3_value_text(value));
                       const std::string_view utf8(text, size_t(sqlite3_value_bytes(value)));
                       // Leaves the remembered text alone, so an empty value between two equal
                       // texts does not cause a second decoding.
                       if (utf8.empty()) {
                           record.*m = QString();
                           return;
                       }
                       // Of three rows in a run with the same day, the first decodes it and the
                       // other two share its QString.
                       if (utf8 != last.utf8) {
                           last.utf8.assign(utf8);
                           last.text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
                       }
                       record.*m = last.text;
                   },
                   [&](QByteArray DBRecordModel::*m) {
                       // A blob comes as untyped bytes.
                       const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
                       // The bytes are copied because SQLite's pointer is good only until the
                       // statement moves on. An empty blob comes as a null address with size 0,
                       // which gives an empty array.
                       record.*m = QByteArray(bytes, sqlite3_value_bytes(value));
                   },
                   [&](int DBRecordModel::*m) { record.*m = sqlite3_value_int(value); },
                   [&](bool DBRecordModel::*m) { record.*m = sqlite3_value_int(value) != 0; },
                   [&](qint64 DBRecordModel::*m) { record.*m = sqlite3_value_int64(value); },
                   [&](float DBRecordModel::*m) { record.*m = float(sqlite3_value_double(value)); },
                   [&](double DBRecordModel::*m) { record.*m = sqlite3_value_double(value); }},
        field);
}

// Binds the values to the statement's parameters in order. False means the statement must not be
// stepped, as some parameters may be unset or hold older values.
bool bindValues(sqlite3* db, sqlite3_stmt* st, const QVariantList& values) {
    // Bindings outlive sqlite3_reset, so with too few values a cached statement would silently run
    // with one left from its last use.
    if (sqlite3_bind_parameter_count(st) != values.size()) {
        qCWarning(lcRecordStore).noquote()
            << sqlite3_sql(st) << "takes" << sqlite3_bind_parameter_count(st) << "values, given"
            << values.size();
        return false;
    }
    // SQLite numbers parameters from 1.
    int index = 1;
    for (const QVariant& value : values) {
        int rc = SQLITE_OK;
        // The bound type matters to SQLite's comparisons, so numbers are not passed as text. The
        // listed integer types share the 64-bit call, which a time in milliseconds needs.
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(st, index, value.toLongLong());
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            rc = sqlite3_bind_double(st, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(st, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default:
            // A variant without a value binds NULL, which "=" never matches. One made from a null
            // QString does hold a value in Qt 6 and binds the empty text, in line with how texts
            // are stored.
            if (value.isNull()) {
                rc = sqlite3_bind_null(st, index);
            } else {
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK) {
            qCWarning(lcRecordStore).noquote()
                << "cannot bind" << value << ":" << sqlite3_errmsg(db);
            return false;
        }
        ++index;
    }
    return true;
}

// Leaves a cached statement ready for its next use and holding no lock on the file.
struct ResetOnExit {
    // Not owned: the helper's cache finalizes it. The reset keeps the bindings, so each user binds
    // all parameters again.
    sqlite3_stmt* st;
    ~ResetOnExit() { sqlite3_reset(st); }
};

// Binds the values and hands each result row to `row`; false (and logged) on failure, also when
// there is no statement.
bool stepRows(DBRecordHelper& helper, sqlite3* db, sqlite3_stmt* st, const QVariantList& values,
              const std::function<void(sqlite3_stmt*)>& row) {
    if (!st)
        return false;
    // Stands before the binding so that every way out, a refused value included, resets the
    // statement.
    ResetOnExit reset{st};
    if (!bindValues(db, st, values))
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(st);
    // Only SQLITE_DONE means the result is whole. Rows handed out before an error are a partial
    // result, so a caller has to go by the answer and not by what it has collected.
    if (rc == SQLITE_DONE)
        return true;
    // The helper keeps the first code noted in a run and decides from it whether the work is worth
    // another run.
    helper.noteFailure(rc);
    qCWarning(lcRecordStore).noquote() << sqlite3_sql(st) << "failed:" << sqlite3_errmsg(db);
    return false;
}

// For statements that return no rows, where a single step does all the work; a row would count as
// a failure here. Binding before and resetting after are the caller's part.
bool runToEnd(DBRecordHelper& helper, sqlite3* db, sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE)
        return true;
    helper.noteFailure(rc);
    qCWarning(lcRecordStore).noquote() << sqlite3_sql(st) << "failed:" << sqlite3_errmsg(db);
    return false;
}

void logWrite(const char* what, const DBRecordModel::Table& table, bool ok) {
    if (ok)
        qCDebug(lcRecordStore) << table.name() << what << "succeeded";
    else
        qCWarning(lcRecordStore) << table.name() << what << "failed";
}

} // namespace

// Composes every statement once. The helper caches prepared statements by their text, so the same
// text finds the same statement. Table and column names are spliced in without quotes and must
// therefore be plain SQL identifiers. Columns a and b of a table T give "INSERT INTO T(a,b) VALUES
// (?,?);".
DBRecordModel::Table::Table(const char* name, std::initializer_list<Column> columns,
                            std::initializer_list<QByteArrayList> indexes,
                            std::initializer_list<KeptCount> keptCounts)
    : name_(name) {
    columns_.reserve(qsizetype(columns.size()) + 1);
    // With the key at position 0, columns_[i] belongs to parameter i of the insert and the update.
    columns_.append(Column(kKeyColumn, &DBRecordModel::pk_));
    for (const Column& column : columns)
        columns_.append(column);

    // The key is defined here but left out of the lists below: SQLite chooses it on insert, and an
    // update uses it only to find the row.
    QByteArrayList definitions{QByteArray(kKeyColumn) + ' ' + kKeyType};
    QByteArrayList names, placeholders, assignments;
    for (const Column& column : columns) {
        definitions.append(QByteArray(column.name) + ' ' + typeOf(column.field));
        names.append(column.name);
        placeholders.append("?");
        assignments.append(QByteArray(" ") + column.name + "=?");
    }
    createSql_ = "CREATE TABLE IF NOT EXISTS " + name_ + '(' + definitions.join(',') + ");";
    insertSql_ = "INSERT INTO " + name_ + '(' + names.join(',') + ") VALUES (" +
                 placeholders.join(',') + ");";
    updateSql_ =
        "UPDATE " + name_ + " SET " + assignments.join(',') + " WHERE " + kKeyColumn + " = ?;";
    deleteSql_ = "DELETE FROM " + name_ + " WHERE " + kKeyColumn + " = ?";
    for (const QByteArrayList& index : indexes) {
        // For the history this gives "ComputeHistory_isCleared_caculationTime", the name
        // readLayout looks for. Changing the columns of an index changes its name, so a new index
        // is made and the one under the former name stays in the file.
        const QByteArray indexName = name_ + '_' + index.join('_');
        indexNames_.append(indexName);
        indexSql_.append("CREATE INDEX IF NOT EXISTS " + indexName + " ON " + name_ + '(' +
                         index.join(',') + ')');
    }
    countsName_ = name_ + kKeptCountsEnding;
    createCountsSql_ = "CREATE TABLE IF NOT EXISTS " + countsName_ +
                       "(name TEXT PRIMARY KEY, rows INTEGER NOT NULL)";
    for (const KeptCount& kept : keptCounts) {
        Count count{kept.column, kept.value, {}, {}, {}, {}};
        const QByteArray value = QByteArray::number(kept.value);
        // Names the count's row in the counts table and is already quoted as an SQL text:
        // 'isCleared=0' for the history list.
        const QByteArray key = '\'' + count.column + '=' + value + '\'';
        const QByteArray where = " WHERE name = " + key;
        count.readSql = "SELECT rows FROM " + countsName_ + where;
        // Creates the row when it is missing as well as correcting it. The triggers depend on
        // this: they only update, and an update without a row to change does nothing and reports
        // no error.
        count.recountSql = "INSERT OR REPLACE INTO " + countsName_ + "(name, rows) VALUES (" + key +
                           ", (SELECT COUNT(*) FROM " + name_ + " WHERE " + count.column + " = " +
                           value + "))";
        // "IS" rather than "=": a NULL is simply not the value.
        const QByteArray isNew = "(new." + count.column + " IS " + value + ')';
        const QByteArray isOld = "(old." + count.column + " IS " + value + ')';
        // A trigger runs inside the statement that fires it, so the count and the row are
        // committed or rolled back together. A name reads like
        // "ComputeHistory_isCleared_0_INSERT".
        const auto trigger = [&](const char* event, const QByteArray& when,
                                 const QByteArray& change) {
            const QByteArray triggerName = name_ + '_' + count.column + '_' + value + '_' + event;
            count.triggerNames.append(triggerName);
            count.triggerSql.append("CREATE TRIGGER IF NOT EXISTS \"" + triggerName + "\" AFTER " +
                                    event + " ON " + name_ + " WHEN " + when + " BEGIN UPDATE " +
                                    countsName_ + " SET rows = rows " + change + where + "; END");
        };
        trigger("INSERT", isNew, "+ 1");
        trigger("DELETE", isOld, "- 1");
        // Each test yields 1 or 0. A row moved to the recycle bin is no longer 0 but was, so rows
        // changes by + 0 - 1; a restored row gives + 1 - 0. An update that leaves the column
        // alone, such as a new note text, does not meet the condition.
        trigger("UPDATE", isNew + " IS NOT " + isOld, "+ " + isNew + " - " + isOld);
        counts_.append(count);
    }
}

// Null when this pair of column and value was not declared; countRecordsWithValue then counts the
// rows themselves.
const DBRecordModel::Table::Count* DBRecordModel::Table::keptCount(const QByteArray& column,
                                                                   qint64 value) const {
    for (const Count& count : counts_)
        if (count.column == column && count.value == value)
            return &count;
    return nullptr;
}

// Goes by the ending alone, so a record table must not have a name that ends this way.
bool DBRecordModel::isDerivedTable(const QByteArray& name) {
    return name.endsWith(kKeptCountsEnding);
}

// Matches upper and lower case exactly and finds the key as well. Callers also use it as the check
// that a name may be spliced into SQL. The pointer leads into this table's own list.
const DBRecordModel::Column* DBRecordModel::Table::column(const QByteArray& name) const {
    for (const Column& column : columns_)
        if (name == column.name)
            return &column;
    return nullptr;
}

QStringList DBRecordModel::columnNames() const {
    QStringList names;
    for (const Column& column : recordTable().columns())
        names.append(QString::fromLatin1(column.name));
    return names;
}

// The key's type is put in front by hand because typeOf would give only "INTEGER" for it. Starting
// at 1 then keeps the list in step with columnNames.
QStringList DBRecordModel::columnTypes() const {
    QStringList types{QString::fromLatin1(kKeyType)};
    const QList<Column>& columns = recordTable().columns();
    for (qsizetype i = 1; i < columns.size(); ++i)
        types.append(QString::fromLatin1(typeOf(columns[i].field)));
    return types;
}

// What a connection finds of a record table in the file.
struct DBRecordModel::Layout {
    // Judged by whether any column was found, since table_info returns no rows for an unknown
    // table.
    bool exists = false;
    // Everything declared is there by name: columns, indexes, counts table and triggers. Their
    // definitions are not compared.
    bool complete = false;
};

// Runs work with the table as ready as it can be made. A read of a table that does not exist
// succeeds without calling work, so begin has to leave the output in its empty state. The store's
// mutex is held throughout and is not recursive: neither work nor a row callback may start another
// record operation.
bool DBRecordModel::inTable(const Table& table, Access access,
                            const std::function<bool(DBRecordHelper&, sqlite3*)>& work,
                            const std::function<void()>& begin) {
    DBRecordHelper& helper = DBRecordHelper::sharedHelper();
    return helper.inDatabase([&](sqlite3* db) {
        if (begin)
            begin();
        if (!helper.isTableReady(&table)) {
            // The table is made or completed on its first use through a connection. Should that
            // fail (another program holding the lock, say), writes try again and reads go on
            // without: a table not made yet holds no rows, and one that lacks a column is read
            // as it is.
            const bool firstUse = helper.setTableTried(&table);
            // The first use is recorded above whatever comes of it, so a read tries to make the
            // table once per connection and does not compete for the write lock each time. A write
            // that cannot make its table ends here.
            if (!helper.isReadOnly() && (firstUse || access == Access::Write) &&
                !makeTable(helper, db, table) && access == Access::Write)
                return false;
            Layout layout;
            // Asked again because makeTable may just have succeeded; only a table that is still
            // not ready has its layout looked up.
            if (!helper.isTableReady(&table) && !readLayout(helper, db, table, layout))
                return false;
            if (!helper.isTableReady(&table) && !layout.exists)
                return true;
        }
        return work(helper, db);
    });
}

// Only reads, and so takes no write lock. False means that the look itself failed; a missing table
// is a success with exists left false.
bool DBRecordModel::readLayout(DBRecordHelper& helper, sqlite3* db, const Table& table,
                               Layout& layout) {
    // Appends one result column of every row to out. table_info has the name in column 1, the
    // query on sqlite_master in column 0.
    const auto names = [&](const QByteArray& sql, int column, QByteArrayList& out) {
        sqlite3_stmt* st = helper.statement(sql);
        if (!st)
            return false;
        ResetOnExit reset{st};
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out.append(utf8(sqlite3_column_text(st, column)));
        if (rc == SQLITE_DONE)
            return true;
        helper.noteFailure(rc);
        qCWarning(lcRecordStore).noquote()
            << "cannot read the layout of" << table.name_ << ":" << sqlite3_errmsg(db);
        return false;
    };
    // The table's indexes and triggers, and the table of its kept counts; names of tables are
    // matched as SQLite matches them, whatever their case.
    QByteArrayList columns, schema;
    if (!names("pragma table_info('" + table.name_ + "')", 1, columns) ||
        !names("SELECT name FROM sqlite_master WHERE tbl_name = '" + table.name_ +
                   "' COLLATE NOCASE OR name = '" + table.countsName_ + "' COLLATE NOCASE",
               0, schema))
        return false;
    layout.exists = !columns.isEmpty();
    layout.complete = layout.exists;
    // The flag can only fall from here on, so one missing name settles it. Columns in the file
    // beyond the declared ones do not matter.
    for (const Column& column : table.columns_)
        layout.complete = layout.complete && columns.contains(column.name);
    for (const QByteArray& index : table.indexNames_)
        layout.complete = layout.complete && schema.contains(index);
    for (const Table::Count& count : table.counts_) {
        layout.complete = layout.complete && schema.contains(table.countsName_);
        for (const QByteArray& trigger : count.triggerNames)
            layout.complete = layout.complete && schema.contains(trigger);
    }
    return true;
}

// Creates a missing table or adds what an older one lacks, in one transaction, so that no
// half-made layout is left behind. Nothing is dropped or given another type.
bool DBRecordModel::makeTable(DBRecordHelper& helper, sqlite3* db, const Table& table) {
    // Looking first keeps a complete table from taking the write lock at all.
    Layout layout;
    if (!readLayout(helper, db, table, layout))
        return false;
    if (layout.complete) {
        helper.setTableReady(&table);
        return true;
    }
    const bool made = helper.inTransaction([&] {
        // Has no effect on a table that exists, whatever its columns; those it lacks are added one
        // by one below.
        if (!helper.execute(table.createSql_))
            return false;
        // Read again although readLayout has just done so: another program may have changed the
        // table before this transaction got the write lock.
        sqlite3_stmt* info = helper.statement("pragma table_info('" + table.name_ + "')");
        if (!info)
            return false;
        QByteArrayList existing;
        {
            // The block ends here so that the statement is reset before the table is altered.
            ResetOnExit reset{info};
            int rc;
            while ((rc = sqlite3_step(info)) == SQLITE_ROW)
                existing.append(utf8(sqlite3_column_text(info, 1)));
            if (rc != SQLITE_DONE) {
                helper.noteFailure(rc);
                qCWarning(lcRecordStore).noquote()
                    << "cannot read the columns of" << table.name_ << ":" << sqlite3_errmsg(db);
                return false;
            }
        }
        for (const Column& column : table.columns_) {
            if (existing.contains(column.name))
                continue;
            QByteArray sql = "ALTER TABLE " + table.name_ + " ADD COLUMN " + column.name + ' ' +
                             typeOf(column.field);
            // The key is the first entry, recognised by its address, and gets no default. A
            // declared column does: isCleared is added as "isCleared INTEGER DEFAULT 0".
            if (&column != &table.columns_.first())
                sql += QByteArray(" DEFAULT ") + defaultOf(column.field);
            if (!helper.execute(sql))
                return false;
        }
        // Indexes come after the columns, as an index on a column not yet added would fail.
        for (const QByteArray& sql : table.indexSql_) {
            if (!helper.execute(sql))
                return false;
        }
        if (table.counts_.isEmpty())
            return true;
        if (!helper.execute(table.createCountsSql_))
            return false;
        // A count whose triggers were missing may have missed changes: it is counted afresh,
        // in the same transaction that puts the triggers in place.
        for (const Table::Count& count : table.counts_) {
            for (const QByteArray& sql : count.triggerSql) {
                if (!helper.execute(sql))
                    return false;
            }
            if (!helper.execute(count.recountSql))
                return false;
        }
        return true;
    });
    // Marked only after the commit, so that a table rolled back is tried again.
    if (made)
        helper.setTableReady(&table);
    return made;
}

// Goes to makeTable directly and not through inTable, so every call tries and reports the outcome,
// and the table's first use is not used up. For a complete table it costs only the look at the
// layout.
bool DBRecordModel::createTableIfNeeded(const Table& table) {
    DBRecordHelper& helper = DBRecordHelper::sharedHelper();
    return helper.inDatabase([&](sqlite3* db) { return makeTable(helper, db, table); });
}

// Stores the object as a new row whatever id it had, and takes over the id SQLite chose.
bool DBRecordModel::insertRecord() {
    const Table& table = recordTable();
    sqlite3_int64 rowId = 0;
    const bool ok = inTable(table, Access::Write, [&](DBRecordHelper& helper, sqlite3* db) {
        sqlite3_stmt* st = helper.statement(table.insertSql_);
        if (!st)
            return false;
        ResetOnExit reset{st};
        // Position 0 is skipped, which leaves the id to SQLite; column i is parameter i.
        for (qsizetype i = 1; i < table.columns_.size(); ++i)
            bindField(st, int(i), *this, table.columns_[i].field);
        if (!runToEnd(helper, db, st))
            return false;
        // Read while the lock is held, before another insert on this connection can replace it.
        rowId = sqlite3_last_insert_rowid(db);
        return true;
    });
    // The ids SQLite hands out here start at 1, so after a failure an update or delete of this
    // object finds no row.
    pk_ = ok ? rowId : 0;
    logWrite("insert", table, ok);
    return ok;
}

// Shared by single and batch changes; the caller holds the lock and has the table in place. An
// update binds the members first and the id last: nine members of a history row take parameters 1
// to 9 and the id 10. A delete has the id as its only parameter. An id that matches no row is
// still a success, since the statement runs to its end.
bool DBRecordModel::runStatement(DBRecordHelper& helper, sqlite3* db, const Table& table,
                                 Change kind) const {
    const bool update = kind == Change::Update;
    sqlite3_stmt* st = helper.statement(update ? table.updateSql_ : table.deleteSql_);
    if (!st)
        return false;
    ResetOnExit reset{st};
    int index = 1;
    if (update) {
        for (qsizetype i = 1; i < table.columns_.size(); ++i)
            bindField(st, index++, *this, table.columns_[i].field);
    }
    sqlite3_bind_int64(st, index, pk_);
    return runToEnd(helper, db, st);
}

bool DBRecordModel::updateRecord() const {
    return changeRecord(Change::Update);
}

bool DBRecordModel::deleteRecord() const {
    return changeRecord(Change::Delete);
}

// Needs no transaction of its own: SQLite commits a single statement by itself, together with what
// its triggers changed.
bool DBRecordModel::changeRecord(Change kind) const {
    const Table& table = recordTable();
    const bool ok = inTable(table, Access::Write, [&](DBRecordHelper& helper, sqlite3* db) {
        return runStatement(helper, db, table, kind);
    });
    logWrite(kind == Change::Update ? "update" : "delete", table, ok);
    return ok;
}

// Changes all rows or none, as the first failure rolls back those before it. One commit for the
// batch also spares a wait for the disk per row. The indexes start at 0 again when the store
// repeats the work, so record must give the same rows each time. A count of 0 succeeds.
bool DBRecordModel::runBatch(const Table& table, Change kind, qsizetype count,
                             const std::function<const DBRecordModel&(qsizetype)>& record) {
    const bool ok = inTable(table, Access::Write, [&](DBRecordHelper& helper, sqlite3* db) {
        return helper.inTransaction([&] {
            for (qsizetype i = 0; i < count; ++i) {
                if (!record(i).runStatement(helper, db, table, kind))
                    return false;
            }
            return true;
        });
    });
    logWrite(kind == Change::Update ? "batch update" : "batch delete", table, ok);
    return ok;
}

bool DBRecordModel::queryRows(const Table& table, const QByteArray& sql, const QVariantList& values,
                              const std::function<void()>& begin,
                              const std::function<void(sqlite3_stmt*)>& row) {
    return inTable(
        table, Access::Read,
        [&](DBRecordHelper& helper, sqlite3* db) {
            // The statement is fetched inside the work because a repeat may run on a new
            // connection, after those of the old one were finalized.
            return stepRows(helper, db, helper.statement(sql), values, row);
        },
        begin);
}

// Works without knowing the record's class: append adds an object to the caller's list and returns
// it to be filled through the field pointers.
bool DBRecordModel::selectRecords(const Table& table, const QString& clause,
                                  const QVariantList& values, const std::function<void()>& begin,
                                  const std::function<DBRecordModel&()>& append) {
    // The clause becomes part of the cached text while the values stay outside it, so pages with
    // different offsets share one prepared statement.
    const QByteArray sql = "SELECT * FROM " + table.name_ + ' ' + clause.toUtf8();
    QVarLengthArray<const Field*, 16> fields;
    QVarLengthArray<LastText, 16> lastTexts;
    // The column mapping is dropped along with the rows, since a repeat may read a new file whose
    // columns stand in another order.
    const auto restart = [&] {
        fields.clear();
        lastTexts.clear();
        begin();
    };
    return queryRows(table, sql, values, restart, [&](sqlite3_stmt* st) {
        // Done at the first row only, so names are not looked up again for every row.
        if (fields.isEmpty()) {
            // Result columns are matched by name: a table extended over time need not have them
            // in the declared order, and may hold columns this class no longer has.
            const int count = sqlite3_column_count(st);
            fields.resize(count);
            lastTexts.resize(count);
            for (int i = 0; i < count; ++i) {
                const Column* column = table.column(sqlite3_column_name(st, i));
                fields[i] = column ? &column->field : nullptr;
            }
        }
        DBRecordModel& record = append();
        // A member whose column is not in the result keeps the value the new object came with.
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields[i])
                readField(sqlite3_column_value(st, int(i)), record, *fields[i], lastTexts[i]);
        }
    });
}

// Prefers the kept count, a single row found by its key, and counts the rows when there is none to
// rely on. 0 can also mean an unknown column or a failed read.
qint64 DBRecordModel::countRecordsWithValue(const Table& table, const char* column, qint64 value) {
    const QByteArray name(column);
    if (!table.column(name)) {
        qCWarning(lcRecordStore).noquote() << table.name_ << "has no column" << name;
        return 0;
    }
    const Table::Count* kept = table.keptCount(name, value);
    // Stays empty until a value is read, which tells a missing kept count from a kept count of 0.
    std::optional<qint64> count;
    const auto readCount = [&count](sqlite3_stmt* st) { count = sqlite3_column_int64(st, 0); };
    const bool ok = inTable(
        table, Access::Read,
        [&](DBRecordHelper& helper, sqlite3* db) {
            // Only a table made complete on this connection has its triggers in place.
            if (kept && helper.isTableReady(&table) &&
                !stepRows(helper, db, helper.statement(kept->readSql), {}, readCount))
                return false;
            if (count)
                return true;
            // COUNT(*) returns one row even when nothing matches, so this fills count whenever it
            // succeeds.
            const QByteArray sql =
                "SELECT COUNT(*) FROM " + table.name_ + " WHERE " + name + " = ?";
            return stepRows(helper, db, helper.statement(sql), {value}, readCount);
        },
        [&count] { count.reset(); });
    // Success without a value means the table does not exist yet.
    return ok ? count.value_or(0) : 0;
}

QStringList DBRecordModel::findDistinctValuesOfColumn(const Table& table, const QString& column,
                                                      const QString& clause,
                                                      const QVariantList& values) {
    // The column name is spliced into the statement, so only the table's own columns are taken.
    const QByteArray name = column.toUtf8();
    if (!table.column(name)) {
        qCWarning(lcRecordStore).noquote() << table.name_ << "has no column" << column;
        return {};
    }
    // The clause is spliced in unchecked, unlike the column, so anything variable in it belongs in
    // values.
    const QByteArray sql =
        "SELECT DISTINCT " + name + " FROM " + table.name_ + ' ' + clause.toUtf8();
    QStringList texts;
    const bool ok = queryRows(
        table, sql, values, [&texts] { texts.clear(); },
        [&texts](sqlite3_stmt* st) {
            // Text before length, as in readField. NULL is listed as an empty text.
            const auto* text = utf8(sqlite3_column_text(st, 0));
            texts.append(QString::fromUtf8(text, sqlite3_column_bytes(st, 0)));
        });
    // An error partway gives no texts rather than some of them.
    return ok ? texts : QStringList();
}
