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

constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53
// Longer versions ("1.2.3.4" is 7 characters) are no version a store gives.
constexpr qsizetype kLongestVersion = 32;
// Characters of a name or text from the reply that are shown: what one line of an alert holds.
constexpr int kLongestShownText = 64;

struct Unreadable {
    QString what;
};

std::optional<QString> textField(const QJsonObject& entry, const char* name) {
    const QJsonValue value = entry.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw Unreadable{QStringLiteral("\"%1\" is not text").arg(QLatin1String(name))};
    return value.toString();
}

std::optional<quint64> wholeNumberField(const QJsonObject& entry, const char* name) {
    const QJsonValue value = entry.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number >= kLargestExactInteger ||
        std::trunc(number) != number)
        throw Unreadable{QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(name))};
    return quint64(number);
}

// Digits and dots, as "1.10.2".
std::optional<QString> versionField(const QJsonObject& entry, const char* name) {
    static const QRegularExpression version(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    const std::optional<QString> text = textField(entry, name);
    if (text && (text->size() > kLongestVersion || !version.match(*text).hasMatch()))
        throw Unreadable{QStringLiteral("\"%1\" is not a version").arg(QLatin1String(name))};
    return text;
}

// Cut after kLongestShownText characters as a reader counts them, with "…" where cut.
std::optional<QString> shownTextField(const QJsonObject& entry, const char* name) {
    std::optional<QString> text = textField(entry, name);
    if (!text)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, *text);
    qsizetype end = 0;
    for (int count = 0; characters.toNextBoundary() >= 0; ++count) {
        if (count == kLongestShownText)
            return text->left(end) + QChar(0x2026);
        end = characters.position();
    }
    return text;
}

std::optional<QDateTime> dateField(const QJsonObject& entry, const char* name) {
    const std::optional<QString> text = textField(entry, name);
    if (!text)
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(*text, Qt::ISODate);
    if (!date.isValid())
        throw Unreadable{QStringLiteral("\"%1\" is not a date").arg(QLatin1String(name))};
    return date;
}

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
    if (!list.last().isObject())
        throw Unreadable{QStringLiteral("a result is not an object")};
    const QJsonObject entry = list.last().toObject();
    const std::optional<QString> bundleId = textField(entry, "bundleId");
    if (!bundleId)
        return std::nullopt;
    StoreApp app;
    app.bundleId = *bundleId;
    app.trackId = wholeNumberField(entry, "trackId");
    app.primaryGenreId = wholeNumberField(entry, "primaryGenreId");
    app.version = versionField(entry, "version");
    app.trackName = shownTextField(entry, "trackName");
    app.minimumOsVersion = versionField(entry, "minimumOsVersion");
    app.currentVersionReleaseDate = dateField(entry, "currentVersionReleaseDate");
    return app;
}

} // namespace

StoreAppReading StoreApp::fromReply(const QByteArray& body) {
    try {
        return {readApp(body), std::nullopt};
    } catch (const Unreadable& unreadable) {
        return {
            std::nullopt,
            Error{QString::fromLatin1(kStoreLookupErrorDomain), StoreLookup::ReplyUnreadable,
                  QStringLiteral("The store's reply could not be read: %1").arg(unreadable.what)}};
    }
}

} // namespace platform
