#pragma once

#include "platform/media/SpeechVoice.h"

#include <QString>
#include <optional>

namespace platform {

// A text to speak, with its speech rate and voice.
class SpeechUtterance {
public:
    // The speech rate scale: slowest, normal, fastest.
    static constexpr float kMinimumSpeechRate = 0.0f;
    static constexpr float kDefaultSpeechRate = 0.5f;
    static constexpr float kMaximumSpeechRate = 1.0f;

    explicit SpeechUtterance(QString text) : text_(std::move(text)) {}

    const QString& speechString() const { return text_; }

    float rate() const { return rate_; }
    // Kept within the scale above.
    void setRate(float rate);

    // None: the default voice speaks.
    const std::optional<SpeechVoice>& voice() const { return voice_; }
    void setVoice(std::optional<SpeechVoice> voice) { voice_ = std::move(voice); }

    // The rate as espeak-ng's words per minute.
    int wordsPerMinute() const;

private:
    QString text_;
    float rate_ = kDefaultSpeechRate;
    std::optional<SpeechVoice> voice_;
};

} // namespace platform
