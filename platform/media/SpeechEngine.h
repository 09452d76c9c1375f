#pragma once

#include "platform/media/MediaStack.h"

#include <QList>
#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace platform {

// espeak-ng, set up on first use for the whole process. Main thread only: synthesis runs there,
// handing PCM over as espeak-ng makes it.
class SpeechEngine {
public:
    using Voice = MediaStack::Voice;

    static SpeechEngine& shared();

    bool isAvailable() const { return sampleRate_ > 0; }
    int sampleRate() const { return sampleRate_; }
    // Voices that can speak here (MBROLA voices need databases Debian does not ship).
    const std::vector<Voice>& voices() const { return voices_; }

    using Chunk = MediaStack::Chunk;
    bool synthesize(const QString& text, const QString& voiceIdentifier, int wordsPerMinute,
                    const Chunk& chunk);

private:
    SpeechEngine();

    int sampleRate_ = 0;
    std::vector<Voice> voices_;
    QString currentVoice_;
};

} // namespace platform
