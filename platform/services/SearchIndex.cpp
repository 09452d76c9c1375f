#include "platform/services/SearchIndex.h"

#include "platform/foundation/Log.h"

namespace platform {

SearchIndex& SearchIndex::defaultIndex() {
    static SearchIndex index;
    return index;
}

void SearchIndex::indexSearchableItems(const QList<SearchableItem>& items) {
    for (const SearchableItem& item : items) {
        items_.insert(item.uniqueIdentifier, item);
        qCInfo(lcParlune) << "search index: indexed" << item.uniqueIdentifier << "in"
                          << item.domainIdentifier;
    }
}

} // namespace platform
