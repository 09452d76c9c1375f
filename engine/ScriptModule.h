#pragma once

#include "engine/ScriptRuntime.h"

#include <QString>
#include <QStringList>

// Finds and loads the module that holds the script route's JavaScriptCore calls, so that a
// process which never runs a script never maps JavaScriptCore.
class ScriptModule {
public:
    static constexpr char kFileName[] = "libparlune-script.so";

    // The runtime, or none with `failure` saying why.
    struct Loaded {
        ScriptRuntime* runtime = nullptr;
        QString failure;
    };

    // Loaded on the first call and kept for the process.
    static const Loaded& shared();
    static bool isLoaded();

    // The module beside the running program (a build tree), then in ../lib/parlune/ next to it
    // (an installed tree).
    static QStringList defaultCandidates();
    // Where shared() looks; a change after the first load has no effect.
    static void setCandidates(const QStringList& candidates);

    // Loads the first candidate that exists and offers the runtime.
    static Loaded load(const QStringList& candidates);
};
