/*
 * Loads the sound module on the first shared() call and keeps the outcome for the rest of the
 * process, so a failed load is not tried again. On failure a silent substitute is returned, and
 * callers get ordinary failure results instead of a null stack. isLoaded() only reads a flag and
 * never starts the load.
 */
#include "platform/media/MediaStack.h"

#include "platform/foundation/LoadableModule.h"
#include "platform/foundation/Log.h"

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
    // A rate of 0 makes SpeechEngine::isAvailable() false, so its synthesize() returns before it
    // asks for a voice.
    int startSpeech(std::vector<Voice>*) override { return 0; }
    bool setSpeechVoice(const QString&) override { return false; }
    bool synthesize(const QString&, int, const Chunk&) override { return false; }
};

MediaStack* load() {
    QString error;
    if (MediaStack* stack = LoadableModule::instance<MediaStack>(
            LoadableModule::defaultFolders(), QLatin1String(kModuleFile), kEntryPoint, &error))
        return stack;
    qCWarning(lcParlune).noquote()
        << "sound: no sound libraries (" << error << ") - the program stays silent";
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
        // Set once load() has returned, with the substitute as well: true means that loading was
        // attempted, not that sound is available.
        loaded() = true;
        return made;
    }();
    return *stack;
}

bool MediaStack::isLoaded() {
    return loaded();
}

} // namespace platform
