#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

// What a searchable item shows in the system's search.
struct SearchableItemAttributeSet {
    QString contentType;
    QString title;
    // Language code -> description.
    QMap<QString, QString> contentDescription;
    QStringList keywords;
};

struct SearchableItem {
    QString uniqueIdentifier;
    QString domainIdentifier;
    SearchableItemAttributeSet attributeSet;
};

// The system's searchable index. The desktop has no search of this kind, so the index keeps
// its items in memory (an item replaces the one with the same identifier) and logs them.
class SearchIndex {
public:
    static SearchIndex& defaultIndex();
    static bool isIndexingAvailable() { return true; }

    void indexSearchableItems(const QList<SearchableItem>& items);
    QList<SearchableItem> items() const { return items_.values(); }

private:
    QMap<QString, SearchableItem> items_;
};

} // namespace platform
