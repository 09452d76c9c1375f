/*
 * Loads a localisation table through the platform's parser and, separately, reduces the
 * placeholders of a text to a comparable list. read() passes the file's bytes to parse(), which
 * also decodes them itself just to judge the encoding.
 */
#include "support/StringsTable.h"

#include "platform/foundation/StringsTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

StringsTable StringsTable::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        StringsTable table;
        table.error = QStringLiteral("cannot open %1").arg(path);
        return table;
    }
    return parse(file.readAll());
}

StringsTable StringsTable::parse(const QByteArray& bytes) {
    StringsTable table;
    // Stateless makes a sequence cut off at the end count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString is what runs the decoding; hasError() tells nothing before that.
    const QString decoded = utf8(bytes);
    table.validUtf8 = !utf8.hasError();
    const QHash<QString, QString> entries =
        platform::StringsTable::parse(bytes, &table.error, &table.duplicateKeys);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        table.entries.insert(it.key(), it.value());
    return table;
}

QStringList formatPlaceholders(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("%(?:(\\d+)\\$)?[-+#0]*\\d*(?:\\.\\d+)?(hh|h|ll|l|q|z|t|j|L)?([@"
                       "dDiuUxXoOfFeEgGcCsSpaA%])"));
    QList<std::pair<int, QString>> found;
    int next = 1;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(3) == u"%")
            continue;
        // "%2$@ %5d" gives "1$d" and "2$@": the width is dropped, and the unnumbered placeholder
        // takes the first running position.
        const int position = m.captured(1).isEmpty() ? next++ : m.captured(1).toInt();
        found.append({position, m.captured(2) + m.captured(3)});
    }
    // Stable, so placeholders sharing a position keep their order in the text.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& [position, conversion] : found)
        out << QStringLiteral("%1$%2").arg(position).arg(conversion);
    return out;
}
