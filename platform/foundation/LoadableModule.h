#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A library of this program's own that is loaded on first use instead of linked, so that a
// start which never needs it never maps it or the libraries behind it. A module is never
// unloaded: what it made lives as long as the process. The engine finds its script module the
// same way in ScriptModule, as it may not use this layer.
class LoadableModule {
public:
    // Where the program's modules stand: beside the running program (a build tree), then in
    // ../lib/parlune/ next to it (an installed tree).
    static QStringList defaultFolders();

    // The entry point `entryPoint` of the first "<folder>/<fileName>" that exists and exports
    // it; none, with the reasons in `error`, when no folder holds a usable one.
    static void* resolve(const QStringList& folders, const QString& fileName,
                         const char* entryPoint, QString* error);
};

} // namespace platform
