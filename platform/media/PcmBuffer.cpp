#include "platform/media/PcmBuffer.h"

#include "platform/media/MediaStack.h"

#include <cmath>

namespace platform {

std::optional<PcmBuffer> PcmBuffer::decode(const QString& path, QString* error) {
    return MediaStack::shared().decode(path, error);
}

PcmBuffer PcmBuffer::resampled(int targetRate, double speed) const {
    PcmBuffer out;
    out.sampleRate = targetRate;
    // Written so that a NaN or endless speed also makes no sound rather than a huge buffer.
    if (samples.empty() || sampleRate <= 0 || targetRate <= 0 || !(speed > 0) ||
        !std::isfinite(speed))
        return out;
    // Linear interpolation: each output sample steps this far through the input.
    const double step = double(sampleRate) * speed / targetRate;
    const auto frames = size_t(std::floor(double(samples.size() - 1) / step)) + 1;
    out.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double position = double(i) * step;
        const auto index = size_t(position);
        const float fraction = float(position - double(index));
        const float next = index + 1 < samples.size() ? samples[index + 1] : samples[index];
        out.samples[i] = samples[index] + (next - samples[index]) * fraction;
    }
    return out;
}

} // namespace platform
