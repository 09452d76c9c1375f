#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/media/AudioEvent.h"
#include "platform/media/MediaStack.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

// The one mixer of the process. Players and synthesizers queue mono PCM on tracks; the mixer
// sums the tracks and hands the mix to its sinks: the sound device (when there is one), a WAV
// file (PARLUNE_AUDIO_OUT) and the event log (PARLUNE_AUDIO_LOG, plus any observer).
//
// Audio counts as played once the output has consumed it, and that decides when a track's
// "played" callbacks fire, always on the main thread:
// - with a device, the device consumes at its own pace on its own thread, and the callbacks
//   come back through the main thread's event loop;
// - without one (no device, or an offscreen run), audio is consumed only by advance(seconds),
//   for the program's clock to call at its own pace, or by drain(); both run the callbacks
//   that became due before they return, so tests finish playback deterministically.
// The WAV file receives the mix of the stretches where something was playing; silence between
// sounds is left out. Audio still queued when the output closes is written to it too.
//
// The device is opened, and the media stack loaded, with the first sound (the first call for
// the sample rate or the first audio queued); a WAV file, when one is asked for, at once.
class AudioOutput : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool useDevice = false;
        QString wavPath;
        QString eventLogPath;
        // Sound files are logged by their path relative to this folder.
        QString resourceFolder = Bundle::resourcesRoot();

        // A device when the application has a screen and Qt finds an output device;
        // PARLUNE_AUDIO_OUT and PARLUNE_AUDIO_LOG name the WAV file and the event log.
        static Options fromEnvironment();
    };

    explicit AudioOutput(const Options& options);
    ~AudioOutput() override;

    // Made from the environment on first use; closed when the application quits.
    static AudioOutput& shared();

    int sampleRate();
    bool hasDevice();

    // Without a device: consume this much audio (the clock's pace), then run due callbacks.
    void advance(double seconds);
    // Consumes all queued audio at once and runs the callbacks, including those of audio
    // queued by the callbacks themselves.
    void drain();

    void addEventSink(std::shared_ptr<AudioEventSink> sink);
    void removeEventSink(const std::shared_ptr<AudioEventSink>& sink);
    void logEvent(const AudioEvent& event);
    // The name a sound file is logged by.
    QString resourceName(const QString& path) const;

    // Stops the device, writes what is still queued to the WAV file and closes the files.
    void close();

private:
    friend class AudioTrack;

    struct Track {
        std::vector<float> samples;
        size_t read = 0;
        qint64 consumed = 0;
        qint64 queued = 0;
        std::deque<std::pair<qint64, std::function<void()>>> marks;
    };

    // Opens the device and the WAV file the options ask for, once.
    void open();
    quint64 openTrack();
    void closeTrack(quint64 id);
    void enqueue(quint64 id, std::span<const float> samples);
    void whenPlayed(quint64 id, std::function<void()> done);
    void clearTrack(quint64 id);

    // Mixes `frames` frames into `out` (silence past the queued audio), keeps the audible part
    // for the WAV file and moves passed marks to the due list; answers whether any mark became
    // due. Mutex held.
    bool renderLocked(float* out, qint64 frames);
    // Writes what the mix kept for the WAV file; main thread.
    void writePendingWav();
    // Consumes up to `frames` frames of queued audio on the main thread.
    void consume(qint64 frames);
    qint64 queuedFramesLocked() const;
    void runDueCallbacks();

    Options options_;
    bool opened_ = false;
    int sampleRate_ = 22050;
    QString resourceFolder_;
    mutable std::mutex mutex_;
    std::map<quint64, Track> tracks_;
    quint64 nextTrack_ = 1;
    std::deque<std::pair<quint64, std::function<void()>>> due_;
    double advanceCarry_ = 0;
    std::unique_ptr<MediaStack::WavFile> wav_;
    std::vector<float> wavPending_;
    bool wavFlushQueued_ = false;
    std::unique_ptr<MediaStack::Handle> device_;
    std::vector<std::shared_ptr<AudioEventSink>> eventSinks_;
};

// A queue of PCM on the output, at the output's sample rate. Closing it (destruction) drops
// what it has not played, and its callbacks with it.
class AudioTrack {
public:
    explicit AudioTrack(AudioOutput& output);
    ~AudioTrack();
    AudioTrack(const AudioTrack&) = delete;
    AudioTrack& operator=(const AudioTrack&) = delete;

    AudioOutput& output() const { return output_; }
    void enqueue(std::span<const float> samples) { output_.enqueue(id_, samples); }
    // `done` runs on the main thread once everything queued so far has been played.
    void whenPlayed(std::function<void()> done) { output_.whenPlayed(id_, std::move(done)); }
    // Drops the queued audio and the pending callbacks.
    void clear() { output_.clearTrack(id_); }

private:
    AudioOutput& output_;
    quint64 id_;
};

} // namespace platform
