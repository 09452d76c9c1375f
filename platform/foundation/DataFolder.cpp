/*
 * Works out the storage root anew on each call and hands out its two subfolders. An explicit root,
 * kept in one string for the whole process, comes first; the environment is read only while that
 * string is empty.
 */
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
    // mkpath also makes missing parents, so the root need not exist beforehand.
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
    // Made absolute at once, so that a later change of working directory does not move the data.
    explicitRoot() = QDir(path).absolutePath();
}

void DataFolder::resetRoot() {
    explicitRoot().clear();
}

void DataFolder::applyArguments(const QStringList& arguments) {
    static const QString option = QStringLiteral("--data-dir");
    // When the option is repeated, the last folder wins.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.startsWith(option + u'='))
            setRoot(arg.mid(option.size() + 1));
        else if (arg == option && i + 1 < arguments.size())
            setRoot(arguments[++i]);
    }
}

QString DataFolder::documents() {
    return ensured(root() + QStringLiteral("/Documents"));
}

QString DataFolder::preferences() {
    return ensured(root() + QStringLiteral("/Preferences"));
}

} // namespace platform
