#pragma once

#include "calculator/history/DBRecordModel.h"

// One history row, a calculation or a note, stored in the table "ComputeHistory".
class ComputeHistory : public DBRecordModel {
public:
    // The line as shown, ending in "=" and the result (or "Error"); for a note, its text.
    QString caculationFormula() const { return caculationFormula_; }
    void setCaculationFormula(const QString& formula) { caculationFormula_ = formula; }
    // Day of the row, "yyyy-MM-dd".
    QString caculationDate() const { return caculationDate_; }
    void setCaculationDate(const QString& date) { caculationDate_ = date; }
    // Milliseconds since 1970; every list is sorted by it.
    qint64 caculationTime() const { return caculationTime_; }
    void setCaculationTime(qint64 time) { caculationTime_ = time; }
    float caculationResult() const { return caculationResult_; }
    void setCaculationResult(float result) { caculationResult_ = result; }
    // The formatted result; empty for a failed calculation and for a note.
    QString calcResult() const { return calcResult_; }
    void setCalcResult(const QString& result) { calcResult_ = result; }
    bool isNote() const { return isNote_; }
    void setIsNote(bool note) { isNote_ = note; }
    // In the recycle bin since clearTime ("yyyy-MM-dd HH:mm:ss").
    bool isCleared() const { return isCleared_; }
    void setIsCleared(bool cleared) { isCleared_ = cleared; }
    QString clearTime() const { return clearTime_; }
    void setClearTime(const QString& time) { clearTime_ = time; }
    // A note attached to a calculation.
    QString noteStr() const { return noteStr_; }
    void setNoteStr(const QString& note) { noteStr_ = note; }

    // The clauses the history screens run; each "?" takes a value in order.
    // isCleared: rows outside (0) or inside (1) the recycle bin, oldest or newest first.
    static constexpr const char* kOldestFirstClause =
        " WHERE isCleared = ? ORDER BY caculationTime ";
    static constexpr const char* kNewestFirstClause =
        " WHERE isCleared = ? ORDER BY caculationTime DESC ";
    // isCleared, count, offset: a page of a list in either order, rows of the same time in
    // the order they were stored. Pages counted from the newest end read only what they return.
    static constexpr const char* kOldestFirstPageClause =
        " WHERE isCleared = ? ORDER BY caculationTime, pk LIMIT ? OFFSET ? ";
    static constexpr const char* kNewestFirstPageClause =
        " WHERE isCleared = ? ORDER BY caculationTime DESC, pk DESC LIMIT ? OFFSET ? ";
    // isCleared; with findDistinctValuesOfColumn("clearTime", ...) it lists the recycle bin.
    static constexpr const char* kClearedClause = " WHERE isCleared = ? ";
    // isCleared, clearTime: one group of the recycle bin, oldest first.
    static constexpr const char* kClearTimeClause =
        " WHERE isCleared = ? AND clearTime = ? ORDER BY caculationTime ";

    static const Table& table();

    static bool createTableIfNeeded();
    static QList<ComputeHistory> findRecordsWithClause(const QString& clause,
                                                       const QVariantList& values = {});
    static QStringList findDistinctValuesOfColumn(const QString& column, const QString& clause,
                                                  const QVariantList& values = {});
    // The rows of the history lists (isCleared 0), counted by the file as they change.
    static qint64 countOutsideRecycleBin();

protected:
    const Table& recordTable() const override { return table(); }

private:
    QString caculationFormula_;
    QString caculationDate_;
    qint64 caculationTime_ = 0;
    float caculationResult_ = 0;
    QString calcResult_;
    bool isNote_ = false;
    bool isCleared_ = false;
    QString clearTime_;
    QString noteStr_;
};
