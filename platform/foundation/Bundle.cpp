/*
 * Finds resource files in a bundle folder, picks localized versions by the user's languages and
 * reads strings and Info.json values. A lookup tries the plain folder first, then the .lproj
 * folders in the order of preferredLocalizations, and a text lookup reads the table found that
 * way. Parsed files and folder listings sit in static caches shared by all Bundle objects and
 * keyed by path. The root of the main bundle is worked out on each call, so a changed override
 * applies to bundles made afterwards.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

// Where the resources are installed relative to the program's folder; set by the build.
#ifndef PARLUNE_RELATIVE_RESOURCES
#define PARLUNE_RELATIVE_RESOURCES "../share/parlune"
#endif

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcBundle, "parlune.bundle")

QString& explicitRoot() {
    // Empty means no override is set.
    static QString root;
    return root;
}

// Parsed files, kept while the file on disk stays the same.
template <typename T> class FileCache {
public:
    // Checks the file's time and size on each call and loads again when either differs. The
    // reference points into the hash, so use it before the next call on the same cache, which may
    // insert and move entries.
    template <typename Load> const T& get(const QString& path, Load load) {
        const QFileInfo info(path);
        const QDateTime modified = info.lastModified();
        const qint64 size = info.size();
        auto it = entries_.find(path);
        // A missing file has an invalid time and size 0, so its empty result is cached too, until
        // the file appears.
        if (it == entries_.end() || it->modified != modified || it->size != size)
            it = entries_.insert(path, Entry{modified, size, load(path)});
        return it->value;
    }

private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        T value;
    };
    QHash<QString, Entry> entries_;
};

QVariantMap readInfo(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Also true for valid JSON whose top level is an array, and for an empty file; both give an
    // empty map and a warning.
    if (!doc.isObject()) {
        qCWarning(lcBundle) << "ignoring damaged" << path << error.errorString();
        return {};
    }
    return doc.object().toVariantMap();
}

const QVariantMap& info(const QString& bundlePath) {
    static FileCache<QVariantMap> cache;
    return cache.get(bundlePath + QStringLiteral("/Info.json"), readInfo);
}

const QHash<QString, QString>& stringsTable(const QString& path) {
    static FileCache<QHash<QString, QString>> cache;
    return cache.get(path, StringsTable::readFile);
}

// Makes tags comparable: "zh_Hans" and "zh-hans" both become "zh-hans".
QString normalizedTag(const QString& tag) {
    return tag.toLower().replace(u'_', u'-');
}

// Names come from the program, but a ".." part would still leave the bundle.
bool leavesBundle(const QString& part) {
    // Compares whole path parts, so "../x" is caught while a name such as "a..b" passes.
    return part.split(u'/').contains(QStringLiteral(".."));
}

} // namespace

Bundle Bundle::main() {
    return Bundle(resourcesRoot());
}

std::optional<Bundle> Bundle::atPath(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    return Bundle(QDir(path).absolutePath());
}

// The explicit root wins, then the environment variable, then the folder relative to the program.
// Only the last is remembered, as the program does not move while it runs.
QString Bundle::resourcesRoot() {
    if (!explicitRoot().isEmpty())
        return explicitRoot();
    const QString fromEnvironment = qEnvironmentVariable("PARLUNE_RESOURCES");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    // The running program itself, whether or not an application object exists yet.
    static const QString installed = [] {
        const QFileInfo program(QStringLiteral("/proc/self/exe"));
        // The links are resolved first, so a program started through a symbolic link still finds
        // the resources beside its real file.
        const QDir folder = QFileInfo(program.canonicalFilePath()).dir();
        return QDir::cleanPath(folder.absoluteFilePath(QStringLiteral(PARLUNE_RELATIVE_RESOURCES)));
    }();
    return installed;
}

void Bundle::setResourcesRoot(const QString& path) {
    explicitRoot() = QDir(path).absolutePath();
}

void Bundle::resetResourcesRoot() {
    explicitRoot().clear();
}

// The language folder goes before the subdirectory: "en.lproj", "img" and "a.png" give
// "<bundle>/en.lproj/img/a.png". Null when nothing exists there.
QString Bundle::find(const QString& fileName, const QString& subdirectory,
                     const QString& folder) const {
    QString candidate = path_;
    for (const QString& part : {folder, subdirectory}) {
        if (!part.isEmpty())
            candidate += u'/' + part;
    }
    candidate += u'/' + fileName;
    return QFileInfo::exists(candidate) ? QDir::cleanPath(candidate) : QString();
}

// An unlocalized file hides localized ones of the same name, because the languages are worked out
// only when the plain folder has no match.
QString Bundle::pathForResource(const QString& name, const QString& type,
                                const QString& subdirectory) const {
    if (name.isEmpty() || leavesBundle(name) || leavesBundle(subdirectory))
        return {};
    const QString fileName = type.isEmpty() ? name : name + u'.' + type;
    QString found = find(fileName, subdirectory, {});
    const QStringList languages = found.isEmpty() ? preferredLocalizations() : QStringList();
    for (const QString& language : languages) {
        found = find(fileName, subdirectory, language + QStringLiteral(".lproj"));
        if (!found.isEmpty())
            break;
    }
    return found;
}

// Looks in the one named language folder, with no fallback to the plain folder or to other
// languages. The localization becomes part of the path, so it is checked like the name.
QString Bundle::pathForResource(const QString& name, const QString& type,
                                const QString& subdirectory, const QString& localization) const {
    if (name.isEmpty() || leavesBundle(name) || leavesBundle(subdirectory) ||
        localization.isEmpty() || leavesBundle(localization))
        return {};
    const QString fileName = type.isEmpty() ? name : name + u'.' + type;
    return find(fileName, subdirectory, localization + QStringLiteral(".lproj"));
}

QStringList Bundle::localizations() const {
    // Every localised lookup asks; the folder is listed again only when it changed.
    static FileCache<QStringList> cache;
    // Adding or removing an entry changes the folder's modification time, which is what makes the
    // cache list it again.
    return cache.get(path_, [](const QString& path) {
        QStringList names;
        const QStringList folders = QDir(path).entryList({QStringLiteral("*.lproj")}, QDir::Dirs);
        // Cuts off the six characters of ".lproj": "en.lproj" becomes "en".
        for (const QString& folder : folders)
            names << folder.chopped(6);
        // A fixed order keeps the match the same when two folder names differ only in case or
        // separator.
        names.sort();
        return names;
    });
}

QStringList Bundle::preferredLocalizations() const {
    const QStringList available = localizations();
    // Returns the name as spelled on disk, since the caller builds a path from it.
    const auto match = [&](const QString& candidate) {
        for (const QString& name : available) {
            if (normalizedTag(name) == normalizedTag(candidate))
                return name;
        }
        return QString();
    };
    // Holds the order of the user's languages. With en and zh-Hans available, the tags zh-Hans-CN
    // and fr-FR give zh-Hans, then en from the fallback below.
    QStringList result;
    for (const QString& tag : Environment::preferredLanguages()) {
        const LocaleComponents c = Environment::components(tag);
        // From the whole tag down to the bare language: zh-Hans-CN, zh-Hans, zh-CN, zh.
        QStringList candidates{tag};
        if (!c.script.isEmpty())
            candidates << c.language + u'-' + c.script;
        if (!c.country.isEmpty())
            candidates << c.language + u'-' + c.country;
        candidates << c.language;
        for (const QString& candidate : candidates) {
            const QString found = candidate.isEmpty() ? QString() : match(candidate);
            // Several tags can lead to one folder, as en-US and en-GB do to en; the first mention
            // sets its place.
            if (!found.isEmpty() && !result.contains(found))
                result << found;
        }
    }
    // English closes the list as the last resort, unless a preferred language has already brought
    // it in.
    const QString english = match(QStringLiteral("en"));
    if (!english.isEmpty() && !result.contains(english))
        result << english;
    return result;
}

// With no table named, "Localizable" is used. If no table file is found, the path is empty and
// stringInTable falls back to the value or key.
QString Bundle::localizedString(const QString& key, const QString& value,
                                const QString& table) const {
    return stringInTable(
        pathForResource(table.isEmpty() ? QStringLiteral("Localizable") : table, "strings"), key,
        value);
}

QString Bundle::stringInTable(const QString& tablePath, const QString& key, const QString& value) {
    if (!tablePath.isEmpty()) {
        const QHash<QString, QString>& strings = stringsTable(tablePath);
        const auto it = strings.constFind(key);
        // A key present with an empty text returns that empty text; the fallback is for missing
        // keys.
        if (it != strings.constEnd())
            return *it;
    }
    // Showing the key makes a missing translation visible instead of leaving a blank.
    return value.isEmpty() ? key : value;
}

// An absent key or an unreadable Info.json gives an invalid variant, which the text accessors
// below turn into an empty string.
QVariant Bundle::infoValue(const QString& key) const {
    return info(path_).value(key);
}

QString Bundle::bundleIdentifier() const {
    return infoValue(kBundleIdentifierKey).toString();
}

QString Bundle::displayName() const {
    return infoValue(kBundleDisplayNameKey).toString();
}

QString Bundle::version() const {
    return infoValue(kBundleShortVersionKey).toString();
}

QString Bundle::build() const {
    return infoValue(kBundleVersionKey).toString();
}

} // namespace platform
