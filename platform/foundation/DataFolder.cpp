#include "platform/foundation/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

QString& explicitRoot() {
    static QString path;
    return path;
}

QString ensured(const QString& path) {
    QDir().mkpath(path);
    return path;
}

} // namespace

QString DataFolder::root() {
    if (!explicitRoot().isEmpty())
        return explicitRoot();
    const QString home = qEnvironmentVariable("PARLUNE_HOME");
    if (!home.isEmpty())
        return home;
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return xdg + QStringLiteral("/parlune");
}

void DataFolder::setRoot(const QString& path) {
    explicitRoot() = QDir(path).absolutePath();
}

void DataFolder::resetRoot() {
    explicitRoot().clear();
}

QString DataFolder::documents() {
    return ensured(root() + QStringLiteral("/Documents"));
}

QString DataFolder::preferences() {
    return ensured(root() + QStringLiteral("/Preferences"));
}

} // namespace platform
