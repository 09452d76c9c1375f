/*
 * Looks for the script library in a list of paths, opens it and asks its entry point for the
 * runtime. The shared result is made once from the current candidates, so setCandidates has to
 * come before the first call of shared. A failed attempt is kept as well, with the reasons joined
 * into one text.
 */
#include "engine/ScriptModule.h"

#include <QFileInfo>
#include <QLibrary>
#include <deque>

namespace {

constexpr char kEntryPoint[] = "parluneScriptRuntime";

QStringList& candidates() {
    static QStringList list = ScriptModule::defaultCandidates();
    return list;
}

// Kept apart from shared so that isLoaded can answer without starting a load. Calling load
// directly leaves it unchanged.
bool& loaded() {
    static bool done = false;
    return done;
}

} // namespace

QStringList ScriptModule::defaultCandidates() {
    // /proc/self/exe names the program even without a QCoreApplication (engine-eval, fuzzers).
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (programFolder.isEmpty())
        return {};
    const QString file = QLatin1String(kFileName);
    return {programFolder + u'/' + file, programFolder + QLatin1String("/../lib/parlune/") + file};
}

void ScriptModule::setCandidates(const QStringList& list) {
    candidates() = list;
}

ScriptModule::Loaded ScriptModule::load(const QStringList& list) {
    using Entry = ScriptRuntime* (*)();
    QStringList failures;
    for (const QString& candidate : list) {
        if (!QFileInfo::exists(candidate)) {
            failures << candidate + QLatin1String(": no such file");
            continue;
        }
        // Never unloaded: values and contexts the runtime made live as long as the process.
        static std::deque<QLibrary> modules;
        // A deque adds at the end without moving its elements, which a QLibrary could not survive,
        // as it can be neither copied nor moved.
        QLibrary& module = modules.emplace_back(candidate);
        // resolve hands out the entry point's address untyped.
        if (auto entry = reinterpret_cast<Entry>(module.resolve(kEntryPoint)))
            return {entry(), QString()};
        // A file that exists but does not open or lacks the entry point counts as a failure, and
        // the next candidate is tried.
        failures << module.errorString();
    }
    if (failures.isEmpty())
        failures << QLatin1String(kFileName) + QLatin1String(": nowhere to look for it");
    return {nullptr, QLatin1String("the script library cannot be loaded (") +
                         failures.join(QLatin1String("; ")) + u')'};
}

const ScriptModule::Loaded& ScriptModule::shared() {
    // A static initialiser runs once, even when several threads make the first call together.
    static const Loaded module = [] {
        Loaded made = load(candidates());
        loaded() = made.runtime != nullptr;
        return made;
    }();
    return module;
}

bool ScriptModule::isLoaded() {
    return loaded();
}
