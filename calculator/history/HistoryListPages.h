#pragma once

#include "calculator/history/ComputeHistory.h"

#include <QList>
#include <optional>

// The history rows outside the recycle bin as a calculator screen lists them, oldest or newest
// first. A reload only counts them; rows are read a page at a time as the list asks for them,
// and all of them only when the list is asked for as a whole, so that reloading after every
// "=" stays short on long histories. Main thread only.
class HistoryListPages {
public:
    enum class Order { OldestFirst, NewestFirst };

    // Rows read from the store at a time.
    static constexpr qsizetype kPageSize = 100;

    explicit HistoryListPages(Order order) : order_(order) {}

    // Counts the rows again and forgets those read.
    void reload();
    qsizetype count() const { return count_; }
    // The row at `index` of the list as last reloaded; none out of range or when the table has
    // changed since.
    const ComputeHistory* at(qsizetype index);
    // The whole list, read on the first ask after a reload.
    const QList<ComputeHistory>& all() const;

private:
    static QList<ComputeHistory> read(Order order, qsizetype size, qsizetype offset);

    Order order_;
    qsizetype count_ = 0;
    mutable std::optional<QList<ComputeHistory>> all_;
    // The rows around those last asked for, from pageStart_ on.
    QList<ComputeHistory> page_;
    qsizetype pageStart_ = 0;
};
