#include "calculator/history/HistoryListPages.h"

#include <algorithm>

void HistoryListPages::reload() {
    count_ = ComputeHistory::countOutsideRecycleBin();
    all_.reset();
    page_.clear();
    pageStart_ = 0;
}

const QList<ComputeHistory>& HistoryListPages::all() const {
    if (!all_)
        all_ = read(order_, -1, 0);
    return *all_;
}

const ComputeHistory* HistoryListPages::at(qsizetype index) {
    if (all_)
        return index >= 0 && index < all_->size() ? &all_->at(index) : nullptr;
    if (index < 0 || index >= count_)
        return nullptr;
    if (index < pageStart_ || index >= pageStart_ + page_.size()) {
        // A page centred on the row, counted from the nearer end of the list, so that the
        // usual view of either end reads no more than it shows.
        pageStart_ = std::clamp<qsizetype>(index - kPageSize / 2, 0,
                                           std::max<qsizetype>(0, count_ - kPageSize));
        const qsizetype size = std::min<qsizetype>(kPageSize, count_ - pageStart_);
        const qsizetype fromEnd = count_ - pageStart_ - size;
        if (fromEnd <= pageStart_) {
            page_ = read(order_ == Order::OldestFirst ? Order::NewestFirst : Order::OldestFirst,
                         size, fromEnd);
            std::reverse(page_.begin(), page_.end());
        } else {
            page_ = read(order_, size, pageStart_);
        }
    }
    const qsizetype at = index - pageStart_;
    return at < page_.size() ? &page_.at(at) : nullptr;
}

QList<ComputeHistory> HistoryListPages::read(Order order, qsizetype size, qsizetype offset) {
    return ComputeHistory::findRecordsWithClause(order == Order::OldestFirst
                                                     ? ComputeHistory::kOldestFirstPageClause
                                                     : ComputeHistory::kNewestFirstPageClause,
                                                 {0, size, offset});
}
