#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A stored file that cannot be used as it is. It is moved aside, under a name beside it that
// says so, rather than deleted or overwritten, so that its bytes can still be looked at.
class DamagedFile {
public:
    // Renames `path` to "<path>.corrupt" (or "<path>.corrupt.2", ".3" ... when that is taken)
    // and each companion "<path><suffix>" that exists to the new name plus the same suffix.
    // Answers the new name of `path`, or an empty text when it could not be moved.
    static QString setAside(const QString& path, const QStringList& companionSuffixes = {});
};

} // namespace platform
