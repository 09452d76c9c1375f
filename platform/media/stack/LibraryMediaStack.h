#pragma once

#include "platform/media/MediaStack.h"

namespace platform {

// The media stack over libsndfile, espeak-ng and Qt Multimedia; the module's one export hands
// out the process's instance.
class LibraryMediaStack : public MediaStack {
public:
    std::optional<PcmBuffer> decode(const QString& path, QString* error) override;
    std::unique_ptr<WavFile> createWav(const QString& path, int sampleRate,
                                       QString* error) override;
    std::unique_ptr<Handle> openDevice(int preferredRate, Render render, int* sampleRate) override;
    int startSpeech(std::vector<Voice>* voices) override;
    bool setSpeechVoice(const QString& identifier) override;
    bool synthesize(const QString& text, int wordsPerMinute, const Chunk& chunk) override;
};

} // namespace platform
