#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <variant>

class DBRecordHelper;
struct sqlite3;
struct sqlite3_stmt;

// Base of every stored record. Each record class has one table, named after the class, whose
// first column is the integer primary key "pk"; the class lists its other columns in a Table.
// Every operation waits for its result; failures are logged and answered with NO or no rows.
class DBRecordModel {
public:
    // A stored field. The member's type gives the column type: text -> TEXT, bytes -> BLOB,
    // integers and booleans -> INTEGER, floating point -> REAL.
    using Field = std::variant<QString DBRecordModel::*, QByteArray DBRecordModel::*,
                               int DBRecordModel::*, bool DBRecordModel::*, qint64 DBRecordModel::*,
                               float DBRecordModel::*, double DBRecordModel::*>;

    struct Column {
        // A record class's own member, kept as a member of the base: every record class
        // derives from DBRecordModel, and its columns are read and written on such records.
        template <class Record, class T>
        Column(const char* columnName, T Record::*member)
            : name(columnName), field(static_cast<T DBRecordModel::*>(member)) {
            static_assert(std::is_base_of_v<DBRecordModel, Record>);
        }
        const char* name;
        Field field;
    };

    // The rows whose `column` holds `value`, counted by the file itself: triggers keep the
    // count as rows come, go and change, so that reading it takes one row however long the
    // table is.
    struct KeptCount {
        const char* column;
        qint64 value;
    };

    // A record class's table: its name, its columns in table order ("pk" first), the column
    // lists of the indexes that serve its usual clauses and the counts the file keeps.
    class Table {
    public:
        Table(const char* name, std::initializer_list<Column> columns,
              std::initializer_list<QByteArrayList> indexes = {},
              std::initializer_list<KeptCount> keptCounts = {});
        const char* name() const { return name_.constData(); }
        const QList<Column>& columns() const { return columns_; }
        const Column* column(const QByteArray& name) const;

    private:
        friend class DBRecordModel;
        // The statements of one kept count.
        struct Count {
            QByteArray column;
            qint64 value;
            QByteArray readSql, recountSql;
            QByteArrayList triggerNames, triggerSql;
        };
        const Count* keptCount(const QByteArray& column, qint64 value) const;

        QByteArray name_;
        QList<Column> columns_;
        QByteArray createSql_, insertSql_, updateSql_, deleteSql_;
        QByteArrayList indexNames_, indexSql_;
        QByteArray countsName_, createCountsSql_;
        QList<Count> counts_;
    };

    // Tables the record layer makes and fills from others (the kept counts): a copy of a
    // damaged file leaves them out, and they are made again from the rows carried.
    static bool isDerivedTable(const QByteArray& name);

    DBRecordModel() = default;
    DBRecordModel(const DBRecordModel&) = default;
    DBRecordModel& operator=(const DBRecordModel&) = default;
    DBRecordModel(DBRecordModel&&) = default;
    DBRecordModel& operator=(DBRecordModel&&) = default;
    virtual ~DBRecordModel() = default;

    // 0 until the record is stored (and after a failed insert). Row ids are 64-bit.
    qint64 pk() const { return pk_; }
    void setPk(qint64 pk) { pk_ = pk; }

    QStringList columnNames() const;
    QStringList columnTypes() const;

    // Stores the record as a new row and sets pk to its row id (0 on failure).
    bool insertRecord();
    // Rewrites every column of the row with this pk; YES also when no row matches.
    bool updateRecord() const;
    bool deleteRecord() const;

    // All or nothing: one write transaction, rolled back at the first failing record.
    template <class Record> static bool updateRecords(const QList<Record>& records) {
        return runBatch(Record::table(), Change::Update, records.size(),
                        [&records](qsizetype i) -> const DBRecordModel& { return records[i]; });
    }
    template <class Record> static bool deleteRecords(const QList<Record>& records) {
        return runBatch(Record::table(), Change::Delete, records.size(),
                        [&records](qsizetype i) -> const DBRecordModel& { return records[i]; });
    }

protected:
    virtual const Table& recordTable() const = 0;

    // Creates the table, or adds the columns and indexes an older table lacks. Otherwise this
    // happens once on the first use through each connection, and only when something is
    // missing: reads take no write lock.
    static bool createTableIfNeeded(const Table& table);

    // Rows of "SELECT * FROM <table> <clause>"; the clause's "?" take values in order.
    template <class Record>
    static QList<Record> findRecordsWithClause(const QString& clause, const QVariantList& values) {
        QList<Record> records;
        if (!selectRecords(
                Record::table(), clause, values, [&records] { records.clear(); },
                [&records]() -> DBRecordModel& { return records.emplaceBack(); }))
            records.clear();
        return records;
    }
    static QStringList findDistinctValuesOfColumn(const Table& table, const QString& column,
                                                  const QString& clause,
                                                  const QVariantList& values);
    // The number of rows whose `column` holds `value`: the file's kept count when the table
    // declares one and the file has it, else counted through the rows. 0 when reading fails.
    static qint64 countRecordsWithValue(const Table& table, const char* column, qint64 value);

private:
    enum class Change { Update, Delete };

    enum class Access { Read, Write };
    struct Layout;

    // `begin`, when given, runs first on each run of the work (see DBRecordHelper::inDatabase).
    static bool inTable(const Table& table, Access access,
                        const std::function<bool(DBRecordHelper&, sqlite3*)>& work,
                        const std::function<void()>& begin = {});
    static bool readLayout(DBRecordHelper& helper, sqlite3* db, const Table& table, Layout& layout);
    static bool makeTable(DBRecordHelper& helper, sqlite3* db, const Table& table);
    bool changeRecord(Change kind) const;
    bool runStatement(DBRecordHelper& helper, sqlite3* db, const Table& table, Change kind) const;
    static bool runBatch(const Table& table, Change kind, qsizetype count,
                         const std::function<const DBRecordModel&(qsizetype)>& record);
    // `begin` runs before the first row of each run of the query (see DBRecordHelper).
    static bool queryRows(const Table& table, const QByteArray& sql, const QVariantList& values,
                          const std::function<void()>& begin,
                          const std::function<void(sqlite3_stmt*)>& row);
    static bool selectRecords(const Table& table, const QString& clause, const QVariantList& values,
                              const std::function<void()>& begin,
                              const std::function<DBRecordModel&()>& append);

    qint64 pk_ = 0;
};
