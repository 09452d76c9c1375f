#pragma once

#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace platform {

// The parts of a locale identifier or language tag: "zh-Hans-CN" gives zh, Hans, CN.
struct LocaleComponents {
    QString language; // lower case; empty when the identifier names no known language
    QString script;   // title case, or empty
    QString country;  // upper case, or empty
};

// What the program knows of the machine it runs on. Values come from the machine (LANG,
// LANGUAGE, LC_ALL, LC_MESSAGES, the OS release and time zone), can be overridden from the
// command line and are set directly by tests. A value that names no known language is
// ignored with a log line; with no language at all the locale is "en_US" and the preferred
// languages are ["en"].
class Environment {
public:
    enum class DeviceIdiom { Phone, Tablet };

    // The phone system's version the program runs as: a deployment setting, applied at launch
    // with setSystemVersion; kDefaultSystemVersion until then.
    static constexpr char kDefaultSystemVersion[] = "17.0";
    static QString systemVersion();
    static void setSystemVersion(const QString& version);
    // Whether the system version is `version` or later, compared number by number ("14.10" is
    // later than "14.5", "17" equals "17.0").
    static bool isSystemVersionAtLeast(const QString& version);
    // -1, 0 or 1 as `left` is earlier, equal or later.
    static int compareVersions(const QString& left, const QString& right);

    // "en_US", "zh-Hans_CN": language, optional script, optional country.
    static QString localeIdentifier();
    static void setLocaleIdentifier(const QString& identifier);
    static LocaleComponents locale() { return components(localeIdentifier()); }
    static QString languageCode() { return locale().language; }
    static QString countryCode() { return locale().country; }
    // Keeps the language and script, replaces the country; anything but two letters is
    // ignored with a log line.
    static void setCountryCode(const QString& code);

    // Language tags in order of preference ("zh-Hans-CN", "en-US"); may be empty only when a
    // test sets it so.
    static QStringList preferredLanguages();
    static void setPreferredLanguages(const QStringList& tags);

    // Phone unless `--device tablet` or a test says otherwise.
    static DeviceIdiom deviceIdiom();
    static void setDeviceIdiom(DeviceIdiom idiom);

    static QTimeZone timeZone();
    static void setTimeZone(const QTimeZone& zone);

    // The main bundle's info values.
    static QString bundleIdentifier();
    static QString displayName();
    static QString version();
    static QString build();

    // `--language TAG` puts TAG first among the preferred languages; `--device phone|tablet`
    // sets the idiom; `--country CC` sets the locale's country. Other arguments are left to
    // their own readers.
    static void applyArguments(const QStringList& arguments);

    // Drops every override and reads the machine again.
    static void reset();

    // Splits a locale identifier or language tag ("zh_CN.UTF-8", "pt-BR", "sr-Latn-RS").
    static LocaleComponents components(const QString& identifier);
    // The canonical tag of an identifier, empty when it names no known language. Chinese
    // always carries its script, as the system's own language list does: zh_CN gives
    // "zh-Hans-CN", zh_TW "zh-Hant-TW".
    static QString languageTag(const QString& identifier);
};

} // namespace platform
