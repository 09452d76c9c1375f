#pragma once

#include "platform/media/AudioOutput.h"
#include "platform/media/SpeechUtterance.h"

#include <deque>
#include <functional>
#include <memory>

namespace platform {

// Speaks utterances one after another through the audio output, with espeak-ng.
class SpeechSynthesizer {
public:
    using UtteranceCallback = std::function<void(const std::shared_ptr<SpeechUtterance>&)>;

    explicit SpeechSynthesizer(AudioOutput& output = AudioOutput::shared());
    // Goes silent at once, without callbacks.
    ~SpeechSynthesizer();

    // Queues the utterance behind those still being spoken. Its sound is made at once; it is
    // heard when the ones before it have been.
    void speakUtterance(std::shared_ptr<SpeechUtterance> utterance);
    // Stops at once (not at the end of a word) and drops the queue; the utterance being spoken
    // is reported cancelled. Answers whether anything was being spoken.
    bool stopSpeaking();
    bool isSpeaking() const { return !queue_.empty(); }

    // Run on the main thread when an utterance has been heard to its end, or cut off.
    void setDidFinishUtterance(UtteranceCallback callback) { didFinish_ = std::move(callback); }
    void setDidCancelUtterance(UtteranceCallback callback) { didCancel_ = std::move(callback); }

private:
    void speakFront();
    void synthesize(const SpeechUtterance& utterance);
    void finished();

    AudioTrack track_;
    std::deque<std::shared_ptr<SpeechUtterance>> queue_;
    UtteranceCallback didFinish_;
    UtteranceCallback didCancel_;
};

} // namespace platform
