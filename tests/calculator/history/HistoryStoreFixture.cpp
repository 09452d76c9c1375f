#include "HistoryStoreFixture.h"

#include "platform/foundation/DataFolder.h"

#include <sqlite3.h>

void HistoryStoreTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    platform::DataFolder::setRoot(dir_.path());
}

void HistoryStoreTest::TearDown() {
    platform::DataFolder::resetRoot();
}

QString HistoryStoreTest::databaseFolder() const {
    return dir_.path() + QStringLiteral("/Documents/History");
}

QString HistoryStoreTest::databaseFile() const {
    return databaseFolder() + QStringLiteral("/history.sqlite");
}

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
    sqlite3_free(error);
}

QList<QStringList> RawDatabase::rows(const QString& sql) {
    QList<QStringList> result;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << qPrintable(sql) << ": " << sqlite3_errmsg(db_);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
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

QStringList& collected() {
    static QStringList messages;
    return messages;
}

QtMessageHandler& previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && qstrcmp(context.category, "parlune.history") == 0)
        collected().append(message);
    if (previousHandler())
        previousHandler()(type, context, message);
}

} // namespace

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

ComputeHistory calculation(const QString& formula, qint64 time, const QString& result) {
    ComputeHistory row;
    row.setCaculationFormula(formula);
    row.setCaculationDate(QStringLiteral("2024-05-01"));
    row.setCaculationTime(time);
    row.setCalcResult(result);
    return row;
}

QStringList formulas(const QList<ComputeHistory>& records) {
    QStringList texts;
    for (const ComputeHistory& record : records)
        texts.append(record.caculationFormula());
    return texts;
}
