#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

// Reader of localisation tables: `"key" = "value";` entries, `"key";` (the key is its own
// value), /* */ and // comments, the escapes \" \\ \' \n \t \r \0 and \uXXXX (\UXXXX too),
// in UTF-8 or, with a byte-order mark, UTF-16. A later entry of the same key wins.
// A fault ends the reading: the entries before it are kept.
class StringsTable {
public:
    // `error` receives "line N: what" for a fault and is cleared otherwise; `duplicateKeys`, when
    // given, receives every key that stands more than once.
    static QHash<QString, QString> parse(const QByteArray& bytes, QString* error = nullptr,
                                         QStringList* duplicateKeys = nullptr);
    // A missing or unreadable file gives an empty table; faults are logged with the path.
    static QHash<QString, QString> readFile(const QString& path);
};

} // namespace platform
