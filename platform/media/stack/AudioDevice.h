#pragma once

#include <QAudioFormat>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

class QAudioSink;
class QIODevice;

namespace platform {

// The default sound device, pulling mono float frames from `render` on a thread of its own so
// that work on the main thread never starves it.
class AudioDevice {
public:
    using Render = std::function<void(float* out, qint64 frames)>;

    // The format to mix in for the default output device: mono 16-bit at `preferredRate` when
    // it takes that, else its own preferred format; none without a usable device.
    static std::optional<QAudioFormat> chooseFormat(int preferredRate);

    AudioDevice(const QAudioFormat& format, Render render);
    ~AudioDevice();

private:
    QThread thread_;
    QObject* context_ = nullptr; // lives in thread_, as do the sink and its stream
    QAudioSink* sink_ = nullptr;
    QIODevice* stream_ = nullptr;
};

} // namespace platform
