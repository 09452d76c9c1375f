#pragma once

#include "calculator/history/ComputeHistory.h"

#include <QList>
#include <map>
#include <optional>

// The history rows outside the recycle bin as a calculator screen lists them, oldest or newest
// first: a snapshot, taken by a reload and grown by the rows this program stores after it.
// The snapshot holds every row up to its newest, so that taking it costs a count and one row
// however long the history is, and rows another program stores later stay out of it. Rows are
// read a page at a time as the list asks for them; a page once read is kept as it was read, so
// that the row an action finds at a place is the row drawn there. Main thread only.
class HistoryListPages {
public:
    enum class Order { OldestFirst, NewestFirst };

    // The rows a list showed at one moment, to be found again by their keys.
    struct Shown {
        Order order = Order::OldestFirst;
        // The newest row then; none for an empty list.
        std::optional<ComputeHistory::Key> newest;
    };

    // Rows read from the store at a time.
    static constexpr qsizetype kPageSize = 100;

    explicit HistoryListPages(Order order) : order_(order) {}

    // Takes a new snapshot and forgets the rows read.
    void reload();
    qsizetype count() const { return count_; }
    // The row at `index` of the snapshot; none out of range, or when the row had left the list
    // before its page was read.
    const ComputeHistory* at(qsizetype index);
    // Takes a row stored after the snapshot into it as its newest row (the last oldest first,
    // the first newest first). False, with the snapshot unchanged, when the row would go
    // elsewhere, when rows stored elsewhere came between, or when it is no longer listed: a
    // reload then shows the list as it is.
    bool add(const ComputeHistory::Key& key);

    Shown shown() const { return {order_, newest_}; }
    // The rows of what was shown as the store holds them now, in the list's order; those that
    // have left the list since (deleted, or in the recycle bin) are not among them.
    static QList<ComputeHistory> rows(const Shown& shown);

private:
    // The page holding the place `at`, counted from the oldest row, read when missing; none
    // when nothing could be read.
    const QList<ComputeHistory>* pageAt(qsizetype at);

    Order order_;
    qsizetype count_ = 0;
    std::optional<ComputeHistory::Key> newest_;
    // Pages read since the snapshot was taken, by their number counted from the oldest row. A
    // row that had left the list when its page was read is there as a record without a key.
    std::map<qsizetype, QList<ComputeHistory>> pages_;
};
