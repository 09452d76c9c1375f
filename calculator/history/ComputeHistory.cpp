#include "calculator/history/ComputeHistory.h"

const DBRecordModel::Table& ComputeHistory::table() {
    static const Table table("ComputeHistory",
                             {
                                 {"caculationFormula", &ComputeHistory::m_caculationFormula},
                                 {"caculationDate", &ComputeHistory::m_caculationDate},
                                 {"caculationTime", &ComputeHistory::m_caculationTime},
                                 {"caculationResult", &ComputeHistory::m_caculationResult},
                                 {"calcResult", &ComputeHistory::m_calcResult},
                                 {"isNote", &ComputeHistory::m_isNote},
                                 {"isCleared", &ComputeHistory::m_isCleared},
                                 {"clearTime", &ComputeHistory::m_clearTime},
                                 {"noteStr", &ComputeHistory::m_noteStr},
                             },
                             {{"isCleared", "caculationTime"}});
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

qint64 ComputeHistory::countRecordsWithClause(const QString& clause, const QVariantList& values) {
    return DBRecordModel::countRecordsWithClause(table(), clause, values);
}
