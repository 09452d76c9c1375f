#pragma once

#include "platform/media/AudioOutput.h"
#include "platform/media/PcmBuffer.h"

#include <functional>
#include <memory>

namespace platform {

// Plays one sound file through the audio output, optionally faster or slower.
class AudioPlayer {
public:
    static constexpr float kMinimumRate = 0.5f;
    static constexpr float kMaximumRate = 1.5f;

    // Decodes the file; none, with the reason in `error`, when it cannot be read.
    static std::shared_ptr<AudioPlayer>
    withContentsOfFile(const QString& path, QString* error = nullptr,
                       AudioOutput& output = AudioOutput::shared());
    // Goes silent at once, without callbacks.
    ~AudioPlayer();

    // Seconds at normal speed.
    double duration() const { return pcm_.duration(); }

    // The rate applies only while rate control is enabled.
    void setEnableRate(bool enable) { enableRate_ = enable; }
    float rate() const { return rate_; }
    // Kept within kMinimumRate..kMaximumRate; 1.5 plays 1.5 times as fast.
    void setRate(float rate);

    // Makes the sound at the current rate ahead of play().
    bool prepareToPlay();
    // Plays from the start; does nothing while already playing.
    bool play();
    // Cuts the sound off; the finished callback does not run.
    void stop();
    bool isPlaying() const { return playing_; }

    // Run on the main thread when the sound has been heard to its end.
    void setDidFinishPlaying(std::function<void(bool successfully)> callback) {
        didFinish_ = std::move(callback);
    }

private:
    AudioPlayer(QString path, PcmBuffer pcm, AudioOutput& output);
    float effectiveRate() const { return enableRate_ ? rate_ : 1.0f; }

    QString path_;
    PcmBuffer pcm_;
    AudioTrack track_;
    bool enableRate_ = false;
    float rate_ = 1.0f;
    PcmBuffer prepared_;
    float preparedRate_ = 0;
    bool playing_ = false;
    std::function<void(bool)> didFinish_;
};

} // namespace platform
