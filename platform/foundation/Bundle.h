#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {

// Info keys of a bundle's Info.json.
inline constexpr char kBundleIdentifierKey[] = "CFBundleIdentifier";
inline constexpr char kBundleNameKey[] = "CFBundleName";
inline constexpr char kBundleDisplayNameKey[] = "CFBundleDisplayName";
// The name of the program's icon, of its files hicolor/NxN/apps/NAME.png and of its desktop entry.
inline constexpr char kBundleIconNameKey[] = "CFBundleIconName";
inline constexpr char kBundleShortVersionKey[] = "CFBundleShortVersionString";
inline constexpr char kBundleVersionKey[] = "CFBundleVersion";

// A folder of resources. Resources are found by name, type and sub-folder, first in the
// folder itself, then in its `<language>.lproj/` folders in the order of the preferred
// languages (with English as the last resort). A bundle's info values are read from the
// Info.json file at its top. The main bundle is the resources folder: set by `setResourcesRoot`,
// else $PARLUNE_RESOURCES, else the folder that stands where the program's data is installed
// relative to the running program (`../share/parlune` beside `bin/`; the build tree links it
// to the source tree's resources/).
class Bundle {
public:
    static Bundle main();
    // The bundle at a folder; none when there is no folder there.
    static std::optional<Bundle> atPath(const QString& path);

    static QString resourcesRoot();
    static void setResourcesRoot(const QString& path);
    static void resetResourcesRoot();

    QString path() const { return path_; }

    // The full path, or an empty string when there is no such resource. An empty type takes
    // `name` as the whole file name.
    QString pathForResource(const QString& name, const QString& type,
                            const QString& subdirectory = {}) const;
    // The same, only in one language's folder.
    QString pathForResource(const QString& name, const QString& type, const QString& subdirectory,
                            const QString& localization) const;

    // The languages the bundle has a `.lproj` folder for, sorted.
    QStringList localizations() const;
    // The bundle's languages that match the preferred languages, best first: for each
    // preferred language its own folder, then the folders of its more general forms
    // (zh-Hans-CN: zh-Hans, then zh), and English last.
    QStringList preferredLocalizations() const;

    // The text for `key` in the table (default "Localizable") that resource lookup finds;
    // `value` when the key is missing, or the key itself when `value` is empty too.
    QString localizedString(const QString& key, const QString& value = {},
                            const QString& table = {}) const;
    // The same from the strings file at `tablePath` (as pathForResource answers it; an empty
    // path is no table).
    static QString stringInTable(const QString& tablePath, const QString& key,
                                 const QString& value = {});

    QVariant infoValue(const QString& key) const;
    QString bundleIdentifier() const;
    QString displayName() const;
    QString version() const;
    QString build() const;

private:
    explicit Bundle(QString path) : path_(std::move(path)) {}
    QString find(const QString& fileName, const QString& subdirectory, const QString& folder) const;

    QString path_;
};

} // namespace platform
