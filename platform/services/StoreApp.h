#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform {

struct StoreAppReading;

// What the store's lookup reply says of an application: the last entry of its "results" list.
// Fields other than the bundle identifier may be missing. Versions are digits and dots of a
// length a store gives; the name is cut to what one line of an alert holds.
struct StoreApp {
    QString bundleId;
    std::optional<quint64> trackId;
    std::optional<quint64> primaryGenreId;
    std::optional<QString> version;
    std::optional<QString> trackName;
    std::optional<QString> minimumOsVersion;
    std::optional<QDateTime> currentVersionReleaseDate;

    // Reads a reply body; see StoreAppReading.
    static StoreAppReading fromReply(const QByteArray& body);
};

// The reading of a reply body: an error when it is not JSON, a field has the wrong type or a
// version is none (StoreLookup::ReplyUnreadable); else the application, or none when the store
// found nothing (no "results", an empty list, or an entry without "bundleId").
struct StoreAppReading {
    std::optional<StoreApp> app;
    std::optional<Error> error;
};

} // namespace platform
