/*
 * Starts speech once through the media stack, then switches voice when needed before passing each
 * text on.
 */
#include "platform/media/SpeechEngine.h"

namespace platform {

SpeechEngine& SpeechEngine::shared() {
    static SpeechEngine engine;
    return engine;
}

SpeechEngine::SpeechEngine() {
    sampleRate_ = MediaStack::shared().startSpeech(&voices_);
}

bool SpeechEngine::synthesize(const QString& text, const QString& voiceIdentifier,
                              int wordsPerMinute, const Chunk& chunk) {
    if (!isAvailable())
        return false;
    MediaStack& stack = MediaStack::shared();
    // currentVoice_ changes only after the stack accepts the voice, so a refused one is tried
    // again on the next call.
    if (voiceIdentifier != currentVoice_) {
        if (!stack.setSpeechVoice(voiceIdentifier))
            return false;
        currentVoice_ = voiceIdentifier;
    }
    return stack.synthesize(text, wordsPerMinute, chunk);
}

} // namespace platform
