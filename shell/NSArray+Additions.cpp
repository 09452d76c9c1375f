#include "shell/NSArray+Additions.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QSaveFile>

// The archive is a CBOR map from the key to the list: a self-describing format whose reader
// rejects damaged input instead of trusting lengths read from it.
namespace NSArray {

bool writeToFile(const QVariantList& array, const QString& path, const QString& key) {
    QCborMap archive;
    archive.insert(key, QCborArray::fromVariantList(array));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QCborValue(archive).toCbor();
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace NSArray

namespace NSMutableArray {

std::optional<QVariantList> arrayWithContentsOfFile(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCborParserError error;
    const QCborValue archive = QCborValue::fromCbor(file.readAll(), &error);
    if (error.error != QCborError::NoError || !archive.isMap())
        return std::nullopt;
    const QCborValue list = archive.toMap().value(key);
    if (!list.isArray())
        return std::nullopt;
    return list.toArray().toVariantList();
}

} // namespace NSMutableArray
