#pragma once

#include "platform/media/PcmBuffer.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// The libraries that read, write, speak and play sound: libsndfile, espeak-ng and Qt
// Multimedia, with some thirty libraries behind them. The program does not link them: they sit
// in a module beside it that is loaded with the first sound, so that a start which plays
// nothing never pays for them. A module that cannot be loaded gives a stack that reads no file,
// speaks nothing and finds no device. Main thread only, except for the device's own thread.
class MediaStack {
public:
    using Render = std::function<void(float* out, qint64 frames)>;
    using Chunk = std::function<void(std::span<const short>)>;

    struct Voice {
        QString identifier;                   // espeak-ng voice file, e.g. "gmw/en-US"
        QList<QPair<int, QString>> languages; // (priority, lowercase code); low priority first
    };

    // Something the stack opened; dropping it closes it.
    class Handle {
    public:
        virtual ~Handle() = default;
    };
    // A 16-bit mono WAV file whose header is brought up to date after every write.
    class WavFile : public Handle {
    public:
        virtual void write(const float* samples, qint64 count) = 0;
    };

    virtual ~MediaStack() = default;

    // Loads the module on the first call.
    static MediaStack& shared();
    static bool isLoaded();

    // Reads any file libsndfile reads (MP3, WAV, ...), mixing its channels down to mono.
    virtual std::optional<PcmBuffer> decode(const QString& path, QString* error) = 0;
    virtual std::unique_ptr<WavFile> createWav(const QString& path, int sampleRate,
                                               QString* error) = 0;
    // The default sound device pulling the mix from `render` on a thread of its own, mono
    // 16-bit at `preferredRate` when it takes that, else in its own format (its rate in
    // `sampleRate`); none without a usable device.
    virtual std::unique_ptr<Handle> openDevice(int preferredRate, Render render,
                                               int* sampleRate) = 0;

    // Starts espeak-ng: its sample rate (0 when it cannot start) and the voices that can speak
    // here.
    virtual int startSpeech(std::vector<Voice>* voices) = 0;
    virtual bool setSpeechVoice(const QString& identifier) = 0;
    // Speaks the text at the current voice, handing PCM over as it is made.
    virtual bool synthesize(const QString& text, int wordsPerMinute, const Chunk& chunk) = 0;
};

} // namespace platform
