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

    // What the entry point `entryPoint`, a function of no arguments answering a `T*`, hands
    // out; none, with the reasons in `error`, when no folder holds a usable module.
    template <class T>
    static T* instance(const QStringList& folders, const QString& fileName, const char* entryPoint,
                       QString* error) {
        using Entry = T* (*)();
        // resolve hands out the entry point's address untyped.
        const auto entry = reinterpret_cast<Entry>(resolve(folders, fileName, entryPoint, error));
        return entry ? entry() : nullptr;
    }

private:
    // The entry point `entryPoint` of the first "<folder>/<fileName>" that exists and exports
    // it; none, with the reasons in `error`, when no folder holds a usable one.
    static void* resolve(const QStringList& folders, const QString& fileName,
                         const char* entryPoint, QString* error);
};

} // namespace platform
