/*
 * Keeps one process-wide State that pairs values read from environment variables with optional
 * overrides. Getters prefer an override and otherwise give the machine's value or a default; those
 * for locale and languages go through machine(), which reads the variables when they are first
 * needed. Locale and language text is split by components() and rebuilt by localeIdentifierOf() or
 * languageTag(), so different spellings of one locale are stored alike. The bundle getters keep
 * nothing here and ask the main bundle.
 */
#include "platform/foundation/Environment.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVersionNumber>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcEnvironment, "parlune.environment")

const QString kFallbackLocale = QStringLiteral("en_US");
const QString kFallbackLanguage = QStringLiteral("en");

// The machine fields are filled together by readMachine. The optionals are overrides: an unset one
// means that nothing was chosen, which is not the same as a language list that was set and is
// empty.
struct State {
    bool machineRead = false;
    QString machineLocale;
    QStringList machineLanguages;

    std::optional<QString> systemVersion;
    std::optional<QString> locale;
    std::optional<QStringList> languages;
    std::optional<Environment::DeviceIdiom> idiom;
    std::optional<QTimeZone> zone;
};

State& state() {
    static State s;
    return s;
}

// Also true for an empty string, so callers check the length first.
bool isAsciiLetters(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

bool isAsciiDigits(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString titleCase(const QString& s) {
    return s.left(1).toUpper() + s.mid(1).toLower();
}

QString localeIdentifierOf(const LocaleComponents& c) {
    QString id = c.language;
    if (!c.script.isEmpty())
        id += u'-' + c.script;
    if (!c.country.isEmpty())
        id += u'_' + c.country;
    return id;
}

// A POSIX locale value names a language unless it is empty, "C" or "POSIX".
bool namesLanguage(const QString& value) {
    // The encoding and modifier are cut off before the comparison, so "C.UTF-8" counts as "C" and
    // names no language.
    const QString v = value.section(u'.', 0, 0).section(u'@', 0, 0);
    return !v.isEmpty() && v != u"C" && v != u"POSIX";
}

// The order of the names is their precedence. A variable set to nothing counts as unset, and the
// next one is tried.
QString firstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

void readMachine(State& s) {
    s.machineRead = true;
    const QString localeValue = firstSet({"LC_ALL", "LANG"});
    const LocaleComponents locale = Environment::components(localeValue);
    if (locale.language.isEmpty() && namesLanguage(localeValue))
        qCWarning(lcEnvironment) << "unknown locale" << localeValue << "- using" << kFallbackLocale;
    s.machineLocale = locale.language.isEmpty() ? kFallbackLocale : localeIdentifierOf(locale);

    // The LANGUAGE list ranks before the single locale variable: LANGUAGE="de:fr" with only
    // LANG="fr_FR.UTF-8" beside it gives de, fr, fr-FR.
    QStringList candidates = qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    candidates << firstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    s.machineLanguages.clear();
    for (const QString& candidate : candidates) {
        const QString tag = Environment::languageTag(candidate);
        if (tag.isEmpty()) {
            // An empty value, "C" or "POSIX" is an ordinary setting, so it is skipped without a
            // warning.
            if (namesLanguage(candidate))
                qCWarning(lcEnvironment) << "ignoring unknown language" << candidate;
            continue;
        }
        // Duplicates are found on the canonical tag, so "en_US" and "en_US.UTF-8" give a single
        // "en-US" at the earlier place.
        if (!s.machineLanguages.contains(tag))
            s.machineLanguages << tag;
    }
    if (s.machineLanguages.isEmpty())
        s.machineLanguages << kFallbackLanguage;
}

// The variables are read once and then kept until reset. readMachine writes just the machine
// fields, so an override set before the first read survives it.
State& machine() {
    State& s = state();
    if (!s.machineRead)
        readMachine(s);
    return s;
}

} // namespace

LocaleComponents Environment::components(const QString& identifier) {
    const QString id = identifier.trimmed().section(u'.', 0, 0).section(u'@', 0, 0);
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList parts = id.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString language = parts.first().toLower();
    // "C" and "POSIX" already fail on their length, so they come out as no language at all. An
    // empty language is how callers recognise a failed split.
    if (language.size() < 2 || language.size() > 3 || !isAsciiLetters(language) ||
        QLocale::codeToLanguage(language) == QLocale::AnyLanguage)
        return {};
    LocaleComponents c;
    c.language = language;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // A script is accepted only ahead of the country, and the first match for either one
        // stays. A part that fits neither is skipped: "es-419" takes the three digits as its
        // country, and "ca-ES-valencia" keeps ca and ES.
        if (part.size() == 4 && isAsciiLetters(part) && c.script.isEmpty() && c.country.isEmpty())
            c.script = titleCase(part);
        else if (c.country.isEmpty() && ((part.size() == 2 && isAsciiLetters(part)) ||
                                         (part.size() == 3 && isAsciiDigits(part))))
            c.country = part.toUpper();
    }
    return c;
}

QString Environment::languageTag(const QString& identifier) {
    LocaleComponents c = components(identifier);
    if (c.language.isEmpty())
        return {};
    // Chinese alone has a missing script filled in, from Qt's locale data for the territory; other
    // languages keep the parts they came with, so "sr_RS" becomes "sr-RS".
    if (c.language == u"zh" && c.script.isEmpty()) {
        const QLocale::Territory territory =
            c.country.isEmpty() ? QLocale::AnyTerritory : QLocale::codeToTerritory(c.country);
        c.script = QLocale::scriptToCode(QLocale(QLocale::Chinese, territory).script());
    }
    QStringList parts{c.language};
    if (!c.script.isEmpty())
        parts << c.script;
    if (!c.country.isEmpty())
        parts << c.country;
    return parts.join(u'-');
}

QString Environment::systemVersion() {
    const State& s = state();
    return s.systemVersion ? *s.systemVersion : QString::fromLatin1(kDefaultSystemVersion);
}

bool Environment::isSystemVersionAtLeast(const QString& version) {
    return compareVersions(systemVersion(), version) >= 0;
}

int Environment::compareVersions(const QString& left, const QString& right) {
    const int order = QVersionNumber::compare(QVersionNumber::fromString(left).normalized(),
                                              QVersionNumber::fromString(right).normalized());
    // Qt promises only the sign of its result, not its size. The two tests reduce it to -1, 0 or
    // 1: an order of 5 gives 1 - 0 = 1, and one of -3 gives 0 - 1 = -1.
    return (order > 0) - (order < 0);
}

void Environment::setSystemVersion(const QString& version) {
    state().systemVersion = version;
}

QString Environment::localeIdentifier() {
    const State& s = machine();
    return s.locale ? *s.locale : s.machineLocale;
}

void Environment::setLocaleIdentifier(const QString& identifier) {
    const LocaleComponents c = components(identifier);
    if (c.language.isEmpty()) {
        qCWarning(lcEnvironment) << "ignoring unknown locale" << identifier;
        return;
    }
    // Stored in rebuilt form, so "pt-BR" becomes "pt_BR" and an encoding suffix is gone. Unlike
    // languageTag, this adds no script: "zh_CN" stays "zh_CN".
    state().locale = localeIdentifierOf(c);
}

void Environment::setCountryCode(const QString& code) {
    if (code.size() != 2 || !isAsciiLetters(code)) {
        qCWarning(lcEnvironment) << "ignoring country code" << code << "- two letters expected";
        return;
    }
    // Starts from the locale in effect, override or machine value, and stores the whole result as
    // an override. With "zh-Hans_CN" in effect, "tw" gives "zh-Hans_TW".
    LocaleComponents c = locale();
    c.country = code.toUpper();
    state().locale = localeIdentifierOf(c);
}

QStringList Environment::preferredLanguages() {
    const State& s = machine();
    return s.languages ? *s.languages : s.machineLanguages;
}

void Environment::setPreferredLanguages(const QStringList& tags) {
    QStringList languages;
    for (const QString& candidate : tags) {
        const QString tag = languageTag(candidate);
        if (tag.isEmpty())
            qCWarning(lcEnvironment) << "ignoring unknown language" << candidate;
        else if (!languages.contains(tag))
            languages << tag;
    }
    // The new list replaces the old one even when no tag was usable. An empty list is still an
    // override, so neither the machine's languages nor "en" step in.
    state().languages = languages;
}

Environment::DeviceIdiom Environment::deviceIdiom() {
    const State& s = state();
    return s.idiom ? *s.idiom : DeviceIdiom::Phone;
}

void Environment::setDeviceIdiom(DeviceIdiom idiom) {
    state().idiom = idiom;
}

QTimeZone Environment::timeZone() {
    const State& s = state();
    // Without an override the system zone is asked for on each call and not kept in the state.
    return s.zone ? *s.zone : QTimeZone::systemTimeZone();
}

void Environment::setTimeZone(const QTimeZone& zone) {
    if (!zone.isValid()) {
        qCWarning(lcEnvironment) << "ignoring an invalid time zone";
        return;
    }
    state().zone = zone;
}

QString Environment::bundleIdentifier() {
    return Bundle::main().bundleIdentifier();
}

QString Environment::displayName() {
    return Bundle::main().displayName();
}

QString Environment::version() {
    return Bundle::main().version();
}

QString Environment::build() {
    return Bundle::main().build();
}

void Environment::applyArguments(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const QString option = arg.section(u'=', 0, 0);
        if (option != u"--language" && option != u"--device" && option != u"--country")
            continue;
        // Both "--language=de" and "--language de" are accepted; the second form also consumes the
        // following argument. An option at the end of the list leaves the value empty, which the
        // branches below answer with a log line.
        QString value;
        if (arg.contains(u'='))
            value = arg.section(u'=', 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        if (option == u"--language") {
            const QString tag = languageTag(value);
            if (tag.isEmpty()) {
                qCWarning(lcEnvironment) << "--language: unknown language" << value;
                continue;
            }
            QStringList languages = preferredLanguages();
            // Removing the tag first moves it instead of repeating it: en-US, de with "--language
            // de" becomes de, en-US. When the option is given twice, the later one ends up in
            // front.
            languages.removeAll(tag);
            languages.prepend(tag);
            state().languages = languages;
        } else if (option == u"--country") {
            setCountryCode(value);
        } else if (value == u"phone") {
            setDeviceIdiom(DeviceIdiom::Phone);
        } else if (value == u"tablet") {
            setDeviceIdiom(DeviceIdiom::Tablet);
        } else {
            qCWarning(lcEnvironment) << "--device: expected phone or tablet, not" << value;
        }
    }
}

void Environment::reset() {
    // A fresh State also clears machineRead, so the variables are read again at the next locale or
    // language lookup, not here.
    state() = State{};
}

} // namespace platform
