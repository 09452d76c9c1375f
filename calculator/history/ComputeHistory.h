#pragma once

#include "calculator/history/DBRecordModel.h"

#include <compare>
#include <optional>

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

    // What tells a listed row from every other, in the order of the lists. The row id alone
    // does not: SQLite gives the id of a deleted newest row to the next row stored. Neither
    // changes while the row lives.
    struct Key {
        qint64 time = 0;
        qint64 pk = 0;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    Key key() const { return {caculationTime_, pk()}; }

    // The clauses the history screens run; each "?" takes a value in order.
    // isCleared: rows outside (0) or inside (1) the recycle bin, oldest or newest first.
    static constexpr const char* kOldestFirstClause =
        " WHERE isCleared = ? ORDER BY caculationTime ";
    static constexpr const char* kNewestFirstClause =
        " WHERE isCleared = ? ORDER BY caculationTime DESC ";
    // isCleared: the newest row of a list.
    static constexpr const char* kNewestRowClause =
        " WHERE isCleared = ? ORDER BY caculationTime DESC, pk DESC LIMIT 1 ";
    // isCleared, then the time and pk of a list's last row: the rows of a list up to that row,
    // rows of the same time in the order they were stored. With a count and an offset, a page
    // of it; pages counted from the newest end read only what they return.
    static constexpr const char* kOldestFirstUpToClause =
        " WHERE isCleared = ? AND (caculationTime, pk) <= (?, ?) ORDER BY caculationTime, pk ";
    static constexpr const char* kNewestFirstUpToClause =
        " WHERE isCleared = ? AND (caculationTime, pk) <= (?, ?) "
        "ORDER BY caculationTime DESC, pk DESC ";
    static constexpr const char* kOldestFirstPageClause =
        " WHERE isCleared = ? AND (caculationTime, pk) <= (?, ?) ORDER BY caculationTime, pk "
        "LIMIT ? OFFSET ? ";
    static constexpr const char* kNewestFirstPageClause =
        " WHERE isCleared = ? AND (caculationTime, pk) <= (?, ?) "
        "ORDER BY caculationTime DESC, pk DESC LIMIT ? OFFSET ? ";
    // isCleared, the time and pk of a list's last row, then those of a row after it: the rows
    // after the first up to the second, at most two.
    static constexpr const char* kAfterUpToClause =
        " WHERE isCleared = ? AND (caculationTime, pk) > (?, ?) AND (caculationTime, pk) <= (?, ?) "
        "ORDER BY caculationTime, pk LIMIT 2 ";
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
    // The row with this key as stored now, while it is listed: none once it is deleted or in
    // the recycle bin.
    static std::optional<ComputeHistory> findListedRow(const Key& key);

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
