#include "platform/media/MediaStack.h"

#include "platform/foundation/Log.h"

#include <QFileInfo>
#include <QLibrary>

namespace platform {
namespace {

constexpr char kModuleFile[] = "libparlune-media-stack.so";
constexpr char kEntryPoint[] = "parluneMediaStack";

// What is left when the module cannot be loaded: silence.
class MissingMediaStack : public MediaStack {
public:
    std::optional<PcmBuffer> decode(const QString& path, QString* error) override {
        if (error)
            *error = QStringLiteral("%1: the sound libraries are not available").arg(path);
        return std::nullopt;
    }
    std::unique_ptr<WavFile> createWav(const QString& path, int, QString* error) override {
        if (error)
            *error = QStringLiteral("%1: the sound libraries are not available").arg(path);
        return nullptr;
    }
    std::unique_ptr<Handle> openDevice(int, Render, int*) override { return nullptr; }
    int startSpeech(std::vector<Voice>*) override { return 0; }
    bool setSpeechVoice(const QString&) override { return false; }
    bool synthesize(const QString&, int, const Chunk&) override { return false; }
};

// Beside the running program (a build tree), then in ../lib/parlune/ next to it (an installed
// tree). The engine finds its script module the same way; it may not use this layer.
QStringList moduleCandidates() {
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (programFolder.isEmpty())
        return {};
    const QString file = QLatin1String(kModuleFile);
    return {programFolder + u'/' + file, programFolder + QLatin1String("/../lib/parlune/") + file};
}

MediaStack* load() {
    using Entry = MediaStack* (*)();
    QStringList failures;
    // Kept for the life of the process; its end does not unload the module.
    static QLibrary module;
    for (const QString& candidate : moduleCandidates()) {
        if (!QFileInfo::exists(candidate))
            continue;
        module.setFileName(candidate);
        // resolve hands out the entry point's address untyped.
        if (auto entry = reinterpret_cast<Entry>(module.resolve(kEntryPoint)))
            return entry();
        failures << module.errorString();
    }
    qCWarning(lcParlune).noquote()
        << "sound: no sound libraries (" << failures.join(u"; ") << ") - the program stays silent";
    static MissingMediaStack missing;
    return &missing;
}

bool& loaded() {
    static bool done = false;
    return done;
}

} // namespace

MediaStack& MediaStack::shared() {
    static MediaStack* const stack = [] {
        MediaStack* made = load();
        loaded() = true;
        return made;
    }();
    return *stack;
}

bool MediaStack::isLoaded() {
    return loaded();
}

} // namespace platform
