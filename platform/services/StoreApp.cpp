/*
 * Turns the raw bytes of a store lookup reply into an application record, an error, or neither
 * when nothing was found. Trouble is handled at two levels: a reply of the wrong overall shape
 * throws inside readApp and fromReply turns that into an error, while a single bad field is left
 * out and its name noted in the record. The small field readers share that list of names, and
 * callers query it afterwards through unreadable for the fields they depend on.
 */
#include "platform/services/StoreApp.h"

#include "platform/services/StoreLookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>

namespace platform {

namespace {

// JSON numbers are read as doubles, which hold each whole number exactly only up to here. The
// limit itself is refused too, because 9007199254740993 would be rounded to this very value and
// pass for another id.
constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53
// Longer versions ("1.2.3.4" is 7 characters) are no version a store gives.
constexpr qsizetype kLongestVersion = 32;
// Characters of a name or text from the reply that are shown: what one line of an alert holds.
constexpr int kLongestShownText = 64;

// A reply that is not a lookup reply at all.
struct Unreadable {
    // The reason alone; unreadableError puts the fixed sentence in front of it.
    QString what;
};

// The readers of one entry's fields: a field in a form that cannot be read reads as none and
// its name is added to `unreadable`.

std::optional<QString> textField(const QJsonObject& entry, const char* name,
                                 QStringList& unreadable) {
    const QJsonValue value = entry.value(QLatin1String(name));
    // A missing field and an explicit null both count as not given, so neither is noted as
    // unreadable.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        unreadable.append(QLatin1String(name));
        return std::nullopt;
    }
    return value.toString();
}

std::optional<quint64> wholeNumberField(const QJsonObject& entry, const char* name,
                                        QStringList& unreadable) {
    const QJsonValue value = entry.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // A value that is not a number gives -1 here. So "42" in quotes is refused, as are -3 and 1.5
    // (which truncates to 1), while 0 and 42.0 are taken.
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number >= kLargestExactInteger ||
        std::trunc(number) != number) {
        unreadable.append(QLatin1String(name));
        return std::nullopt;
    }
    return quint64(number);
}

// Digits and dots, as "1.10.2".
std::optional<QString> versionField(const QJsonObject& entry, const char* name,
                                    QStringList& unreadable) {
    static const QRegularExpression version(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    const std::optional<QString> text = textField(entry, name, unreadable);
    // When textField has refused the value, text is empty and the name is already noted, so it is
    // not added twice. "1.10.2" passes; "1." and "1.2b" do not.
    if (text && (text->size() > kLongestVersion || !version.match(*text).hasMatch())) {
        unreadable.append(QLatin1String(name));
        return std::nullopt;
    }
    return text;
}

// Cut after kLongestShownText characters as a reader counts them, with "…" where cut.
std::optional<QString> shownTextField(const QJsonObject& entry, const char* name,
                                      QStringList& unreadable) {
    std::optional<QString> text = textField(entry, name, unreadable);
    if (!text)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, *text);
    qsizetype end = 0;
    // Each step moves to the end of one more visible character, and `end` remembers where the last
    // accepted one stopped. A boundary found at count 64 proves there is a 65th character, so the
    // text is cut after the 64th and the mark added. A text of exactly 64, or an empty one, runs
    // out of boundaries first and is returned whole.
    for (int count = 0; characters.toNextBoundary() >= 0; ++count) {
        if (count == kLongestShownText)
            return text->left(end) + QChar(0x2026);
        end = characters.position();
    }
    return text;
}

std::optional<QDateTime> dateField(const QJsonObject& entry, const char* name,
                                   QStringList& unreadable) {
    const std::optional<QString> text = textField(entry, name, unreadable);
    if (!text)
        return std::nullopt;
    // Text that is not an ISO 8601 date gives an invalid QDateTime rather than a failure, hence
    // the check that follows.
    const QDateTime date = QDateTime::fromString(*text, Qt::ISODate);
    if (!date.isValid()) {
        unreadable.append(QLatin1String(name));
        return std::nullopt;
    }
    return date;
}

Error unreadableError(const QString& what) {
    return {QString::fromLatin1(kStoreLookupErrorDomain), StoreLookup::ReplyUnreadable,
            QStringLiteral("The store's reply could not be read: %1").arg(what)};
}

// Returning none means the store knows no such application; throwing means the body is no lookup
// reply. Keep the two apart, since callers see the first as an empty reading and the second as an
// error.
std::optional<StoreApp> readApp(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw Unreadable{parseError.errorString()};
    if (!document.isObject())
        throw Unreadable{QStringLiteral("not an object")};
    const QJsonValue results = document.object().value(QLatin1String("results"));
    if (results.isUndefined() || results.isNull())
        return std::nullopt;
    if (!results.isArray())
        throw Unreadable{QStringLiteral("\"results\" is not a list")};
    const QJsonArray list = results.toArray();
    if (list.isEmpty())
        return std::nullopt;
    // Only the last entry is examined, so the form of earlier ones does not matter.
    if (!list.last().isObject())
        throw Unreadable{QStringLiteral("a result is not an object")};
    const QJsonObject entry = list.last().toObject();
    StoreApp app;
    // Refers to the record's own list, so whatever the readers note travels with the returned
    // record.
    QStringList& unreadable = app.unreadableFields;
    const std::optional<QString> bundleId = textField(entry, StoreApp::kBundleIdField, unreadable);
    // Leaving here discards the record with its notes, so a bundle identifier of the wrong type
    // reads as nothing found and not as an error.
    if (!bundleId)
        return std::nullopt;
    app.bundleId = *bundleId;
    app.trackId = wholeNumberField(entry, StoreApp::kTrackIdField, unreadable);
    app.primaryGenreId = wholeNumberField(entry, StoreApp::kPrimaryGenreIdField, unreadable);
    app.version = versionField(entry, StoreApp::kVersionField, unreadable);
    app.trackName = shownTextField(entry, StoreApp::kTrackNameField, unreadable);
    app.minimumOsVersion = versionField(entry, StoreApp::kMinimumOsVersionField, unreadable);
    app.currentVersionReleaseDate = dateField(entry, StoreApp::kReleaseDateField, unreadable);
    return app;
}

} // namespace

StoreAppReading StoreApp::fromReply(const QByteArray& body) {
    try {
        return {readApp(body), std::nullopt};
    } catch (const Unreadable& unreadable) {
        return {std::nullopt, unreadableError(unreadable.what)};
    }
}

std::optional<Error> StoreApp::unreadable(std::initializer_list<const char*> fields) const {
    // The order of the arguments decides which field is named: asked for version and then
    // trackName with both unreadable, the error names version. A missing field passes, so the
    // caller still has to check that its optional holds a value.
    for (const char* field : fields)
        if (unreadableFields.contains(QLatin1String(field)))
            return unreadableError(QStringLiteral("\"%1\" is not in a form that can be read")
                                       .arg(QLatin1String(field)));
    return std::nullopt;
}

} // namespace platform
