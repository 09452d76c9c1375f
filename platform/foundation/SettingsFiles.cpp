/*
 * Loads the two settings files and caches them with the folder paths they came from. Each request
 * compares those paths with the current ones and reads both files again if either differs. A
 * change to a file's contents alone goes unnoticed until `reset` empties the cache. One mutex
 * guards the comparison, the reading and the reset.
 */
#include "platform/foundation/SettingsFiles.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"

#include <QFile>
#include <QJsonDocument>

#include <mutex>
#include <optional>

namespace platform {

Q_LOGGING_CATEGORY(lcSettings, "parlune.settings")

namespace {

const QString kFileName = QStringLiteral("Settings.json");

SettingsFiles::File read(const QString& folder, bool required) {
    // The path is filled in before anything can fail, so even a missing or unreadable file is
    // returned with its path and no entries.
    SettingsFiles::File result{folder + u'/' + kFileName, {}};
    QFile file(result.path);
    if (!file.exists()) {
        if (required)
            qCWarning(lcSettings) << "no settings file" << result.path;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "cannot read" << result.path << file.errorString();
        return result;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A well-formed array parses without an error, hence the separate "not an object" text. In
    // either case `object()` below gives an empty object.
    if (!document.isObject())
        qCWarning(lcSettings) << "ignoring damaged settings file" << result.path
                              << (error.error == QJsonParseError::NoError
                                      ? QStringLiteral("not an object")
                                      : error.errorString());
    result.entries = document.object();
    return result;
}

struct Cache {
    std::mutex lock;
    QString resources;
    QString data;
    std::optional<QList<SettingsFiles::File>> files;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

QList<SettingsFiles::File> SettingsFiles::files() {
    Cache& c = cache();
    const std::lock_guard guard(c.lock);
    const QString resources = Bundle::main().path();
    const QString data = DataFolder::root();
    if (!c.files || c.resources != resources || c.data != data) {
        c.files = QList<File>{read(resources, true), read(data, false)};
        c.resources = resources;
        c.data = data;
    }
    // The copy is made while the lock is still held, so a concurrent `reset` cannot empty the list
    // under it.
    return *c.files;
}

void SettingsFiles::reset() {
    Cache& c = cache();
    const std::lock_guard guard(c.lock);
    c.files.reset();
}

} // namespace platform
