/*
 * Keeps searchable items in one JSON file and merges new ones into it. Indexing waits until after
 * the first paint, then reads the file, lays the given items over the stored ones by identifier
 * and writes the result when something differs or the old file was damaged. No items are held in
 * memory between calls, so a reader sees a new batch only once its postponed write is done. The
 * two JSON converters must agree on their key names, or a field is lost on the way back.
 */
#include "platform/services/SearchIndex.h"

#include "platform/foundation/AfterFirstPaint.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace platform {

namespace {

QJsonObject toJson(const SearchableItem& item) {
    QJsonObject descriptions;
    for (auto it = item.attributeSet.contentDescription.begin();
         it != item.attributeSet.contentDescription.end(); ++it)
        descriptions.insert(it.key(), it.value());
    return {{"uniqueIdentifier", item.uniqueIdentifier},
            {"domainIdentifier", item.domainIdentifier},
            {"contentType", item.attributeSet.contentType},
            {"title", item.attributeSet.title},
            {"contentDescription", descriptions},
            {"keywords", QJsonArray::fromStringList(item.attributeSet.keywords)}};
}

SearchableItem fromJson(const QJsonObject& object) {
    SearchableItem item;
    // Missing or wrongly typed values become empty strings rather than errors, so such an object
    // still gives an item.
    item.uniqueIdentifier = object.value("uniqueIdentifier").toString();
    item.domainIdentifier = object.value("domainIdentifier").toString();
    item.attributeSet.contentType = object.value("contentType").toString();
    item.attributeSet.title = object.value("title").toString();
    const QJsonObject descriptions = object.value("contentDescription").toObject();
    for (auto it = descriptions.begin(); it != descriptions.end(); ++it)
        item.attributeSet.contentDescription.insert(it.key(), it.value().toString());
    for (const QJsonValue& keyword : object.value("keywords").toArray())
        item.attributeSet.keywords.append(keyword.toString());
    return item;
}

struct StoredItems {
    QMap<QString, SearchableItem> items;
    // The file is there but holds no list of items.
    bool damaged = false;
};

StoredItems readItems() {
    QFile file(SearchIndex::filePath());
    StoredItems stored;
    // A file that does not exist is the normal state before the first write, not damage.
    if (!file.exists())
        return stored;
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    // A file that cannot be opened or parsed gives a null document, which is no array and so
    // counts as damaged; an empty array does not.
    stored.damaged = !document.isArray();
    for (const QJsonValue& value : document.array()) {
        const SearchableItem item = fromJson(value.toObject());
        // Array elements that are not objects arrive here with an empty identifier and are
        // skipped.
        if (!item.uniqueIdentifier.isEmpty())
            stored.items.insert(item.uniqueIdentifier, item);
    }
    return stored;
}

} // namespace

SearchIndex& SearchIndex::defaultIndex() {
    static SearchIndex index;
    return index;
}

QString SearchIndex::filePath() {
    return DataFolder::root() + QStringLiteral("/SearchIndex/items.json");
}

void SearchIndex::indexSearchableItems(const QList<SearchableItem>& items) {
    // The same items come on every launch; the file is written only when they change, and
    // not before the first frame.
    AfterFirstPaint::run([items] {
        const StoredItems before = readItems();
        const QString path = filePath();
        if (before.damaged) {
            // Kept for a look at what went wrong; a new file takes its place.
            const QString aside = DamagedFile::setAside(path);
            // Stopping here leaves the damaged file in place; going on would overwrite what it
            // holds.
            if (aside.isEmpty()) {
                qCWarning(lcParlune)
                    << "search index:" << path << "is damaged and could not be set aside";
                return;
            }
            qCWarning(lcParlune) << "search index:" << path << "is damaged; set aside as" << aside;
        }
        // Items outside this batch stay. With a and b stored, a batch of a changed b and a new c
        // leaves a, the changed b and c. If a batch repeats an identifier, the later item wins.
        QMap<QString, SearchableItem> kept = before.items;
        for (const SearchableItem& item : items)
            kept.insert(item.uniqueIdentifier, item);
        // A damaged file has been moved away by now, so a new one is written even when the batch
        // is empty.
        if (kept == before.items && !before.damaged)
            return;
        QJsonArray array;
        for (const SearchableItem& item : std::as_const(kept))
            array.append(toJson(item));
        QDir().mkpath(QFileInfo(path).path());
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed
        // write leaves an earlier file whole.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(array).toJson()) < 0 ||
            !file.commit())
            qCWarning(lcParlune) << "search index: cannot write" << path << file.errorString();
    });
}

QList<SearchableItem> SearchIndex::items() const {
    return readItems().items.values();
}

} // namespace platform
