#include "platform/media/stack/AudioDevice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Roughly how much audio the device buffers ahead: enough to ride out scheduling hiccups,
// little enough that a key sound starts promptly.
constexpr double kBufferSeconds = 0.06;

// What the device pulls: the mix, converted to the device's sample format and channels.
class MixStream : public QIODevice {
public:
    MixStream(const QAudioFormat& format, AudioDevice::Render render)
        : format_(format), render_(std::move(render)) {}

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const int channels = format_.channelCount();
        const qint64 frames = maxSize / format_.bytesPerFrame();
        mix_.resize(size_t(frames));
        render_(mix_.data(), frames);
        for (qint64 i = 0; i < frames; ++i) {
            const float value = std::clamp(mix_[size_t(i)], -1.0f, 1.0f);
            // The buffer holds samples of the format the device was opened with, one of the
            // two that chooseFormat picks.
            for (int c = 0; c < channels; ++c) {
                if (format_.sampleFormat() == QAudioFormat::Float)
                    reinterpret_cast<float*>(data)[i * channels + c] = value;
                else
                    reinterpret_cast<qint16*>(data)[i * channels + c] = qint16(value * 32767);
            }
        }
        return frames * format_.bytesPerFrame();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QAudioFormat format_;
    AudioDevice::Render render_;
    std::vector<float> mix_;
};

} // namespace

std::optional<QAudioFormat> AudioDevice::chooseFormat(int preferredRate) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return std::nullopt;
    QAudioFormat format;
    format.setSampleRate(preferredRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format))
        return format;
    format = device.preferredFormat();
    if (format.sampleFormat() != QAudioFormat::Int16 &&
        format.sampleFormat() != QAudioFormat::Float)
        format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return std::nullopt;
    return format;
}

AudioDevice::AudioDevice(const QAudioFormat& format, Render render) {
    thread_.setObjectName(QStringLiteral("audio device"));
    thread_.start();
    context_ = new QObject;
    context_->moveToThread(&thread_);
    QMetaObject::invokeMethod(
        context_,
        [this, format, render = std::move(render)] {
            stream_ = new MixStream(format, render);
            stream_->open(QIODevice::ReadOnly);
            sink_ = new QAudioSink(QMediaDevices::defaultAudioOutput(), format);
            sink_->setBufferSize(format.bytesForDuration(qint64(kBufferSeconds * 1e6)));
            sink_->start(stream_);
        },
        Qt::BlockingQueuedConnection);
}

AudioDevice::~AudioDevice() {
    // The sink and its stream die in their own thread; the context follows once it has ended.
    QMetaObject::invokeMethod(
        context_,
        [this] {
            sink_->stop();
            delete sink_;
            delete stream_;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete context_;
}

} // namespace platform
