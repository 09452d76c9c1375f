#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QString>
#include <memory>

namespace platform {
class AudioOutputPump;
class SpeechSynthesizer;
} // namespace platform

// The process-wide text-to-speech: speaks in the voice of the current locale's language at a
// rate derived from the sound manager's speed, and falls silent when the application goes to
// the background.
class TextToVoiceManager {
public:
    static TextToVoiceManager& shareInstance();

    // Observes the application's move to the background for as long as it lives.
    TextToVoiceManager();
    ~TextToVoiceManager();
    TextToVoiceManager(const TextToVoiceManager&) = delete;
    TextToVoiceManager& operator=(const TextToVoiceManager&) = delete;

    // Speaks the text after any speech in progress; an empty text does nothing.
    void read(const QString& text);
    // Stops speaking at once, dropping what is queued.
    void stopRead();
    // Stops speaking and lets the synthesizer go; the next speech makes a new one.
    void onAppDidEnterBackgroundNotificatioin(const platform::Notification& notification);

    // The synthesizer, made on first use.
    platform::SpeechSynthesizer& aVSpeechSynthesizer();
    bool isSpeaking() const;

    // The speech rate for a speed: the speed less 0.4, within the synthesizer's scale.
    static float speechRateForSpeedRate(float speedRate);

private:
    // Taken first, so that the output it speaks on outlives the synthesizer kept here.
    platform::AudioOutputPump& pump_;
    std::shared_ptr<platform::SpeechSynthesizer> synthesizer_;
};
