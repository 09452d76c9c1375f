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

    friend bool operator==(const SearchableItemAttributeSet&,
                           const SearchableItemAttributeSet&) = default;
};

struct SearchableItem {
    QString uniqueIdentifier;
    QString domainIdentifier;
    SearchableItemAttributeSet attributeSet;

    friend bool operator==(const SearchableItem&, const SearchableItem&) = default;
};

// The system's searchable index. The desktop has no search of this kind, so the index keeps
// its items as JSON in SearchIndex/items.json in the data folder, where a desktop search can
// read them; an item replaces the one with the same identifier. A file that cannot be read
// counts as empty and is set aside as damaged when items are next indexed; a failed write is
// logged. Main thread only.
class SearchIndex {
public:
    static SearchIndex& defaultIndex();
    static bool isIndexingAvailable() { return true; }

    void indexSearchableItems(const QList<SearchableItem>& items);
    // The items kept, by identifier.
    QList<SearchableItem> items() const;
    static QString filePath();
};

} // namespace platform
