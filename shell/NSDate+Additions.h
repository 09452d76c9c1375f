#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Date helpers of the shell, in a namespace named after the platform's date class.
namespace NSDate {

// "2024-03-01 12:30:00 Europe/Paris": date and time read in the named zone. None unless the text
// has exactly these three blank-separated parts, parses, and names a known zone.
std::optional<QDateTime> dateWithZoneDateString(const QString& text);

// The date in GMT followed by the zone name ("1970-01-01 00:00:00 Etc/GMT"); none for an invalid
// date.
std::optional<QString> GMTdateString(const QDateTime& date);

// Milliseconds since 1970 to the date at the whole seconds (truncated toward zero).
QDateTime dateWithMSTimestamp(qint64 milliseconds);

} // namespace NSDate
