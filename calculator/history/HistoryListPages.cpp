#include "calculator/history/HistoryListPages.h"

#include <algorithm>
#include <limits>

namespace {

QVariantList upTo(const ComputeHistory::Key& newest) {
    return {0, newest.time, newest.pk};
}

} // namespace

void HistoryListPages::reload() {
    pages_.clear();
    // The newest row first: a row another program stores between the two reads is then counted
    // without being part of the snapshot, which leaves a place empty, rather than part of the
    // snapshot without being shown.
    const QList<ComputeHistory> newest =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kNewestRowClause, {0});
    newest_.reset();
    if (!newest.isEmpty())
        newest_ = newest.first().key();
    count_ = newest_ ? ComputeHistory::countOutsideRecycleBin() : 0;
}

const ComputeHistory* HistoryListPages::at(qsizetype index) {
    if (index < 0 || index >= count_)
        return nullptr;
    const qsizetype at = order_ == Order::OldestFirst ? index : count_ - 1 - index;
    const QList<ComputeHistory>* page = pageAt(at);
    if (!page)
        return nullptr;
    const ComputeHistory& row = page->at(at % kPageSize);
    return row.pk() != 0 ? &row : nullptr;
}

const QList<ComputeHistory>* HistoryListPages::pageAt(qsizetype at) {
    const qsizetype number = at / kPageSize;
    if (const auto found = pages_.find(number); found != pages_.end())
        return &found->second;
    // Read from the nearer end of the list, so that the usual view of either end reads no more
    // than it shows.
    const qsizetype start = number * kPageSize;
    const qsizetype size = std::min(kPageSize, count_ - start);
    const qsizetype fromEnd = count_ - start - size;
    const bool fromNewest = fromEnd <= start;
    QVariantList values = upTo(*newest_);
    values << size << (fromNewest ? fromEnd : start);
    QList<ComputeHistory> page =
        ComputeHistory::findRecordsWithClause(fromNewest ? ComputeHistory::kNewestFirstPageClause
                                                         : ComputeHistory::kOldestFirstPageClause,
                                              values);
    // Nothing read (the store could not be read, say) is asked for again next time.
    if (page.isEmpty())
        return nullptr;
    // Rows that left the list since the snapshot leave places without a row at the far end.
    if (fromNewest) {
        std::reverse(page.begin(), page.end());
        page.insert(0, size - page.size(), ComputeHistory());
    } else {
        page.resize(size);
    }
    return &pages_.emplace(number, std::move(page)).first->second;
}

bool HistoryListPages::add(const ComputeHistory::Key& key) {
    if (newest_ && key <= *newest_)
        return false;
    // The row must follow the snapshot's newest directly: rows stored elsewhere in between were
    // never shown, and a reload shows them.
    const ComputeHistory::Key after = newest_.value_or(ComputeHistory::Key{
        std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()});
    QVariantList values = upTo(after);
    values << key.time << key.pk;
    const QList<ComputeHistory> between =
        ComputeHistory::findRecordsWithClause(ComputeHistory::kAfterUpToClause, values);
    if (between.size() != 1 || between.first().key() != key)
        return false;
    const ComputeHistory& row = between.first();
    // A page read holds every place up to the end of the list; one not read yet reads the row
    // from the store when it is.
    const qsizetype number = count_ / kPageSize;
    if (const auto found = pages_.find(number); found != pages_.end())
        found->second.append(row);
    else if (count_ % kPageSize == 0)
        pages_.emplace(number, QList<ComputeHistory>{row});
    ++count_;
    newest_ = key;
    return true;
}

QList<ComputeHistory> HistoryListPages::rows(const Shown& shown) {
    if (!shown.newest)
        return {};
    return ComputeHistory::findRecordsWithClause(shown.order == Order::OldestFirst
                                                     ? ComputeHistory::kOldestFirstUpToClause
                                                     : ComputeHistory::kNewestFirstUpToClause,
                                                 upTo(*shown.newest));
}
