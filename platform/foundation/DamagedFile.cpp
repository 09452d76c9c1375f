/*
 * Moves an unusable file and its companions to the first free name, giving them all the same
 * number.
 */
#include "platform/foundation/DamagedFile.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

QString DamagedFile::setAside(const QString& path, const QStringList& companionSuffixes) {
    // A leftover companion alone also makes a name taken, since the new companion could not be
    // moved there.
    const auto taken = [&](const QString& target) {
        if (QFileInfo::exists(target))
            return true;
        for (const QString& suffix : companionSuffixes)
            if (QFileInfo::exists(target + suffix))
                return true;
        return false;
    };
    QString target = path + QStringLiteral(".corrupt");
    for (int n = 2; taken(target); ++n)
        target = path + QStringLiteral(".corrupt.%1").arg(n);
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(path, target))
        return {};
    // The answer depends on the main file's move alone.
    for (const QString& suffix : companionSuffixes)
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, target + suffix);
    return target;
}

} // namespace platform
