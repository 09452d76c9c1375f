#include "platform/services/SearchIndex.h"

#include "platform/foundation/AfterFirstPaint.h"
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

QMap<QString, SearchableItem> readItems() {
    QFile file(SearchIndex::filePath());
    QMap<QString, SearchableItem> items;
    if (!file.open(QIODevice::ReadOnly))
        return items;
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue& value : array) {
        const SearchableItem item = fromJson(value.toObject());
        if (!item.uniqueIdentifier.isEmpty())
            items.insert(item.uniqueIdentifier, item);
    }
    return items;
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
        const QMap<QString, SearchableItem> before = readItems();
        QMap<QString, SearchableItem> kept = before;
        for (const SearchableItem& item : items)
            kept.insert(item.uniqueIdentifier, item);
        if (kept == before)
            return;
        QJsonArray array;
        for (const SearchableItem& item : std::as_const(kept))
            array.append(toJson(item));
        const QString path = filePath();
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(array).toJson()) < 0 ||
            !file.commit())
            qCWarning(lcParlune) << "search index: cannot write" << path << file.errorString();
    });
}

QList<SearchableItem> SearchIndex::items() const {
    return readItems().values();
}

} // namespace platform
