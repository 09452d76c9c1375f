/*
 * Ties the history row class to the generic record store: one static description maps column names
 * to members, and the functions below hand that description, or the class itself, to the shared
 * code that runs the SQL.
 */
#include "calculator/history/ComputeHistory.h"

const DBRecordModel::Table& ComputeHistory::table() {
    // Built once and kept at one address, which matters because the helper remembers prepared
    // tables by address. The index suits the clauses that filter on isCleared and sort by
    // caculationTime.
    static const Table table("ComputeHistory",
                             {
                                 {"caculationFormula", &ComputeHistory::caculationFormula_},
                                 {"caculationDate", &ComputeHistory::caculationDate_},
                                 {"caculationTime", &ComputeHistory::caculationTime_},
                                 {"caculationResult", &ComputeHistory::caculationResult_},
                                 {"calcResult", &ComputeHistory::calcResult_},
                                 {"isNote", &ComputeHistory::isNote_},
                                 {"isCleared", &ComputeHistory::isCleared_},
                                 {"clearTime", &ComputeHistory::clearTime_},
                                 {"noteStr", &ComputeHistory::noteStr_},
                             },
                             {{"isCleared", "caculationTime"}}, {{"isCleared", 0}});
    return table;
}

bool ComputeHistory::createTableIfNeeded() {
    return DBRecordModel::createTableIfNeeded(table());
}

QList<ComputeHistory> ComputeHistory::findRecordsWithClause(const QString& clause,
                                                            const QVariantList& values) {
    return DBRecordModel::findRecordsWithClause<ComputeHistory>(clause, values);
}

QStringList ComputeHistory::findDistinctValuesOfColumn(const QString& column, const QString& clause,
                                                       const QVariantList& values) {
    return DBRecordModel::findDistinctValuesOfColumn(table(), column, clause, values);
}

qint64 ComputeHistory::countOutsideRecycleBin() {
    // Uses the count declared in table(), so no rows are scanned once the table is complete. A
    // failed read also gives 0.
    return DBRecordModel::countRecordsWithValue(table(), "isCleared", 0);
}

std::optional<ComputeHistory> ComputeHistory::findListedRow(const Key& key) {
    // The id finds one row at most; the time then rejects a newer row that was given a deleted
    // row's id.
    const QList<ComputeHistory> found = findRecordsWithClause(
        QStringLiteral(" WHERE pk = ? AND caculationTime = ? AND isCleared = 0 "),
        {key.pk, key.time});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}
