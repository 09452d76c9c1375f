#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace platform {

// Mono audio as floats in -1..1 at one sample rate.
struct PcmBuffer {
    std::vector<float> samples;
    int sampleRate = 0;

    double duration() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }

    // Reads any file libsndfile reads (MP3, WAV, ...), mixing its channels down to mono.
    static std::optional<PcmBuffer> decode(const QString& path, QString* error = nullptr);

    // The audio at `targetRate`, played `speed` times as fast (1.5: two thirds as long, and
    // higher in pitch, as a tape played faster).
    PcmBuffer resampled(int targetRate, double speed = 1.0) const;
};

} // namespace platform
