#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>
#include <optional>

namespace platform {

struct StoreAppReading;

// What the store's lookup reply says of an application: the last entry of its "results" list.
// Fields other than the bundle identifier may be missing. Versions are digits and dots of a
// length a store gives; the name is cut to what one line of an alert holds. A field the reply
// gives in a form that cannot be read (a wrong type, a version or date that is none) is left
// out and named in `unreadableFields`, so that one odd field does not cost the callers that
// never read it the rest of the reply.
struct StoreApp {
    // The reply's field names.
    static constexpr char kBundleIdField[] = "bundleId";
    static constexpr char kTrackIdField[] = "trackId";
    static constexpr char kPrimaryGenreIdField[] = "primaryGenreId";
    static constexpr char kVersionField[] = "version";
    static constexpr char kTrackNameField[] = "trackName";
    static constexpr char kMinimumOsVersionField[] = "minimumOsVersion";
    static constexpr char kReleaseDateField[] = "currentVersionReleaseDate";

    QString bundleId;
    std::optional<quint64> trackId;
    std::optional<quint64> primaryGenreId;
    std::optional<QString> version;
    std::optional<QString> trackName;
    std::optional<QString> minimumOsVersion;
    std::optional<QDateTime> currentVersionReleaseDate;
    QStringList unreadableFields;

    // Reads a reply body; see StoreAppReading.
    static StoreAppReading fromReply(const QByteArray& body);

    // A caller that cannot do without the true value of some fields (a version it compares)
    // asks here: the error (StoreLookup::ReplyUnreadable) names the first of them the reply gave
    // in a form that cannot be read; none when each was readable or missing.
    std::optional<Error> unreadable(std::initializer_list<const char*> fields) const;
};

// The reading of a reply body: an error when it is not JSON or not the shape of a lookup reply
// (StoreLookup::ReplyUnreadable); else the application, or none when the store found nothing
// (no "results", an empty list, or an entry without a readable "bundleId").
struct StoreAppReading {
    std::optional<StoreApp> app;
    std::optional<Error> error;
};

} // namespace platform
