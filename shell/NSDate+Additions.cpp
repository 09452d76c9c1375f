/*
 * Converts between date texts and date-times, with no state between calls. The zone travels as the
 * last word of the text, so what GMTdateString writes has the three-part form that
 * dateWithZoneDateString reads.
 */
#include "shell/NSDate+Additions.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

namespace NSDate {
namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kGmt = QStringLiteral("Etc/GMT");

} // namespace

std::optional<QDateTime> dateWithZoneDateString(const QString& text) {
    // Each single blank splits, so a doubled blank yields an empty fourth part and the text is
    // refused.
    const QStringList parts = text.split(u' ');
    if (parts.size() != 3)
        return std::nullopt;
    const QTimeZone zone(parts[2].toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    const QDateTime local = QLocale(QLocale::English, QLocale::UnitedStates)
                                .toDateTime(parts[0] + u' ' + parts[1], kFormat);
    if (!local.isValid())
        return std::nullopt;
    // Re-labels the parsed clock time with the zone instead of converting it: 12:30 stays 12:30 in
    // that zone.
    const QDateTime zoned(local.date(), local.time(), zone);
    if (!zoned.isValid())
        return std::nullopt;
    return zoned;
}

std::optional<QString> GMTdateString(const QDateTime& date) {
    if (!date.isValid())
        return std::nullopt;
    return date.toTimeZone(QTimeZone(kGmt.toUtf8())).toString(kFormat) + u' ' + kGmt;
}

QDateTime dateWithMSTimestamp(qint64 milliseconds) {
    // Integer division drops the fraction: 1999 gives second 1, and -1500 gives second -1, not -2.
    return QDateTime::fromSecsSinceEpoch(milliseconds / 1000, QTimeZone::utc());
}

} // namespace NSDate
