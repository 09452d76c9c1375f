#include "platform/media/PcmBuffer.h"

#include <QFile>
#include <cmath>
#include <sndfile.h>

namespace platform {

std::optional<PcmBuffer> PcmBuffer::decode(const QString& path, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<PcmBuffer> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sf_strerror(nullptr))));

    std::vector<float> interleaved;
    std::vector<float> block(4096 * size_t(info.channels));
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;)
        interleaved.insert(interleaved.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(file);
    if (info.samplerate <= 0 || info.channels <= 0)
        return fail(QStringLiteral("%1: no audio").arg(path));

    PcmBuffer buffer;
    buffer.sampleRate = info.samplerate;
    const size_t frames = interleaved.size() / size_t(info.channels);
    buffer.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += interleaved[i * size_t(info.channels) + size_t(c)];
        buffer.samples[i] = sum / float(info.channels);
    }
    return buffer;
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
