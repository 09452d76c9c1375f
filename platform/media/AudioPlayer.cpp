/*
 * Keeps the decoded PCM as it was read and plays a copy resampled to the output's sample rate and
 * the current speed. play() queues that copy on the player's own track and puts a callback behind
 * it to learn of the end. stop() clears both.
 */
#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::shared_ptr<AudioPlayer> AudioPlayer::withContentsOfFile(const QString& path, QString* error,
                                                             AudioOutput& output) {
    auto pcm = PcmBuffer::decode(path, error);
    if (!pcm)
        return nullptr;
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(path, std::move(*pcm), output));
}

AudioPlayer::AudioPlayer(QString path, PcmBuffer pcm, AudioOutput& output)
    : path_(std::move(path)), pcm_(std::move(pcm)), track_(output) {}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::setRate(float rate) {
    // std::clamp lets NaN through, and no rate can make sense of it.
    rate_ = std::isnan(rate) ? 1.0f : std::clamp(rate, kMinimumRate, kMaximumRate);
}

bool AudioPlayer::prepareToPlay() {
    // preparedRate_ starts at 0, which no effective rate can equal, so the first call always
    // resamples; later calls reuse the copy until speed or output rate changes.
    if (preparedRate_ != effectiveRate() || prepared_.sampleRate != track_.output().sampleRate()) {
        prepared_ = pcm_.resampled(track_.output().sampleRate(), effectiveRate());
        preparedRate_ = effectiveRate();
    }
    return true;
}

bool AudioPlayer::play() {
    if (playing_)
        return true;
    prepareToPlay();
    track_.output().logEvent(
        AudioEvent::file(track_.output().resourceName(path_), effectiveRate()));
    playing_ = true;
    track_.enqueue(prepared_.samples);
    track_.whenPlayed([this] {
        // Cleared before didFinish_ runs, so that the callback can call play() again without
        // meeting its early return.
        playing_ = false;
        if (didFinish_)
            didFinish_(true);
    });
    return true;
}

void AudioPlayer::stop() {
    if (!playing_)
        return;
    track_.output().logEvent(AudioEvent::stop());
    track_.clear();
    playing_ = false;
}

} // namespace platform
