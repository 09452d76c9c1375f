#include "platform/foundation/LoadableModule.h"

#include <QFileInfo>
#include <QLibrary>

#include <deque>

namespace platform {

QStringList LoadableModule::defaultFolders() {
    // /proc/self/exe names the program even before a QCoreApplication exists.
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (programFolder.isEmpty())
        return {};
    return {programFolder, programFolder + QLatin1String("/../lib/parlune")};
}

void* LoadableModule::resolve(const QStringList& folders, const QString& fileName,
                              const char* entryPoint, QString* error) {
    QStringList failures;
    for (const QString& folder : folders) {
        const QString candidate = folder + u'/' + fileName;
        if (!QFileInfo::exists(candidate)) {
            failures << candidate + QLatin1String(": no such file");
            continue;
        }
        // Kept for the life of the process; QLibrary's end does not unload it either.
        static std::deque<QLibrary> modules;
        QLibrary& module = modules.emplace_back(candidate);
        // Handed out untyped; each caller casts it back to its own entry point's type.
        if (void* entry = reinterpret_cast<void*>(module.resolve(entryPoint)))
            return entry;
        failures << module.errorString();
    }
    if (failures.isEmpty())
        failures << fileName + QLatin1String(": nowhere to look for it");
    if (error)
        *error = failures.join(QLatin1String("; "));
    return nullptr;
}

} // namespace platform
