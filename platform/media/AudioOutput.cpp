/*
 * Mixes the samples queued on separate tracks into one stream, one float per frame, for a sound
 * device, a WAV file or both. With a device, its callback pulls the frames; without one, advance
 * and drain do. Either way renderLocked adds the tracks together and moves the callbacks of
 * finished stretches to due_, from where runDueCallbacks calls them with no lock held. mutex_
 * guards what the device callback shares with the other methods, such as the tracks, the due
 * callbacks and the WAV samples waiting for the disk.
 */
#include "platform/media/AudioOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The rate of the sound resources and of espeak-ng's voices.
constexpr int kMixRate = 22050;
constexpr qint64 kBlockFrames = 4096;

bool hasScreen() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

AudioOutput::Options AudioOutput::Options::fromEnvironment() {
    Options options;
    options.useDevice = hasScreen();
    options.wavPath = qEnvironmentVariable("PARLUNE_AUDIO_OUT");
    options.eventLogPath = qEnvironmentVariable("PARLUNE_AUDIO_LOG");
    return options;
}

AudioOutput::AudioOutput(const Options& options)
    : options_(options), resourceFolder_(QDir(options.resourceFolder).absolutePath()) {
    if (!options.eventLogPath.isEmpty())
        eventSinks_.push_back(std::make_shared<AudioEventLogFile>(options.eventLogPath));
    // A WAV file asked for is there from the start, empty until something plays.
    if (!options.wavPath.isEmpty())
        open();
}

void AudioOutput::open() {
    if (opened_)
        return;
    // Set before anything can fail, so a device or file that does not open is not tried again.
    opened_ = true;
    if (!options_.useDevice && options_.wavPath.isEmpty())
        return;
    MediaStack& stack = MediaStack::shared();
    // openDevice gets the address of this; the WAV file and sampleRate_ take the value afterwards,
    // so both have the same rate.
    int rate = kMixRate;
    std::unique_ptr<MediaStack::Handle> device;
    if (options_.useDevice) {
        device = stack.openDevice(
            kMixRate,
            [this](float* out, qint64 frames) {
                bool becameDue;
                // One write is queued at a time: until writePendingWav clears wavFlushQueued_,
                // later blocks just add to wavPending_.
                bool flushWav = false;
                {
                    std::lock_guard lock(mutex_);
                    becameDue = renderLocked(out, frames);
                    // The file is written on the main thread: disk writes could stall the device.
                    if (!wavPending_.empty() && !wavFlushQueued_)
                        flushWav = wavFlushQueued_ = true;
                }
                if (becameDue)
                    QMetaObject::invokeMethod(this, &AudioOutput::runDueCallbacks,
                                              Qt::QueuedConnection);
                if (flushWav)
                    QMetaObject::invokeMethod(this, &AudioOutput::writePendingWav,
                                              Qt::QueuedConnection);
            },
            &rate);
    }
    std::unique_ptr<MediaStack::WavFile> wav;
    if (!options_.wavPath.isEmpty()) {
        QString error;
        wav = stack.createWav(options_.wavPath, rate, &error);
        if (!wav)
            qWarning("audio output: cannot write %s: %s", qPrintable(options_.wavPath),
                     qPrintable(error));
    }
    std::lock_guard lock(mutex_);
    sampleRate_ = rate;
    wav_ = std::move(wav);
    device_ = std::move(device);
}

int AudioOutput::sampleRate() {
    open();
    return sampleRate_;
}

bool AudioOutput::hasDevice() {
    open();
    return device_ != nullptr;
}

AudioOutput::~AudioOutput() {
    close();
}

AudioOutput& AudioOutput::shared() {
    static AudioOutput output(Options::fromEnvironment());
    // Closed while the application still runs, as the device thread must end before Qt does;
    // without an application, at exit.
    static const bool closeWithApplication = [] {
        qAddPostRoutine([] { output.close(); });
        return true;
    }();
    Q_UNUSED(closeWithApplication);
    return output;
}

void AudioOutput::close() {
    // Closed for good: nothing opens after this.
    opened_ = true;
    // The device goes first, so that nothing else takes frames while the rest of the queue is
    // rendered for the WAV file. Callbacks that become due in that rendering are not run here.
    device_.reset();
    if (wav_) {
        {
            std::lock_guard lock(mutex_);
            std::vector<float> rest(size_t(std::max<qint64>(queuedFramesLocked(), 0)));
            renderLocked(rest.data(), qint64(rest.size()));
        }
        writePendingWav();
        std::lock_guard lock(mutex_);
        wav_.reset();
    }
    eventSinks_.clear();
}

void AudioOutput::writePendingWav() {
    std::vector<float> pending;
    {
        std::lock_guard lock(mutex_);
        pending.swap(wavPending_);
        wavFlushQueued_ = false;
    }
    // Written after the lock is released, so a slow disk does not hold up the device callback.
    if (wav_ && !pending.empty())
        wav_->write(pending.data(), qint64(pending.size()));
}

void AudioOutput::advance(double seconds) {
    if (device_ || seconds <= 0)
        return;
    // The fraction of a frame is carried to the next call, or many short steps would fall behind.
    // At 22050 frames a second, 0.001 seconds is 22.05 frames: 22 are consumed and 0.05 is kept.
    const double frames = seconds * sampleRate_ + advanceCarry_;
    const double whole = std::floor(frames);
    advanceCarry_ = frames - whole;
    consume(qint64(whole));
    runDueCallbacks();
}

void AudioOutput::drain() {
    // A callback may queue more audio (a finished sound starting the next); a bounded number of
    // rounds keeps a callback that always re-queues from hanging the caller.
    for (int round = 0; round < 64; ++round) {
        qint64 queued;
        {
            std::lock_guard lock(mutex_);
            queued = queuedFramesLocked();
        }
        consume(queued);
        runDueCallbacks();
        std::lock_guard lock(mutex_);
        if (queuedFramesLocked() == 0 && due_.empty())
            return;
    }
}

void AudioOutput::consume(qint64 frames) {
    std::vector<float> block(static_cast<size_t>(kBlockFrames));
    {
        std::lock_guard lock(mutex_);
        while (frames > 0) {
            // Stops at the end of the longest queue. With 10000 frames asked for and 9000 queued,
            // the blocks are 4096, 4096 and 808, and the last 1000 are dropped.
            const qint64 n = std::min(std::min(frames, kBlockFrames), queuedFramesLocked());
            if (n <= 0)
                break;
            renderLocked(block.data(), n);
            frames -= n;
        }
    }
    writePendingWav();
}

// The longest remainder, not the sum, as tracks play at the same time. The caller holds mutex_.
qint64 AudioOutput::queuedFramesLocked() const {
    qint64 most = 0;
    for (const auto& [id, track] : tracks_)
        most = std::max(most, track.queued - track.consumed);
    return most;
}

bool AudioOutput::renderLocked(float* out, qint64 frames) {
    std::fill(out, out + frames, 0.0f);
    qint64 audible = 0;
    bool becameDue = false;
    for (auto& [id, track] : tracks_) {
        const qint64 n = std::min(frames, track.queued - track.consumed);
        const float* from = track.samples.data() + track.read;
        for (qint64 i = 0; i < n; ++i)
            out[i] += from[i];
        track.read += size_t(n);
        track.consumed += n;
        audible = std::max(audible, n);
        // Played samples are erased once they pass half the buffer, which saves moving the rest at
        // each block. Of 10000 samples, 4096 read stay; at 8192 they go, leaving 1808 and read at
        // 0.
        if (track.read > track.samples.size() / 2) {
            track.samples.erase(track.samples.begin(),
                                track.samples.begin() + std::ptrdiff_t(track.read));
            track.read = 0;
        }
        // Marks are positions in the track's running total of queued frames, which never falls, so
        // they stand in order and checking the front is enough.
        while (!track.marks.empty() && track.marks.front().first <= track.consumed) {
            due_.emplace_back(id, std::move(track.marks.front().second));
            track.marks.pop_front();
            becameDue = true;
        }
    }
    // Silence past the longest track is left out, so pauses with nothing queued do not appear in
    // the file.
    if (wav_ && audible > 0)
        wavPending_.insert(wavPending_.end(), out, out + audible);
    return becameDue;
}

void AudioOutput::runDueCallbacks() {
    // One at a time: a callback may close another track, whose due callbacks must then not run.
    for (;;) {
        std::function<void()> done;
        {
            std::lock_guard lock(mutex_);
            if (due_.empty())
                return;
            done = std::move(due_.front().second);
            due_.pop_front();
        }
        // Called without the lock, since a callback may enqueue or close tracks, which takes
        // mutex_.
        done();
    }
}

quint64 AudioOutput::openTrack() {
    std::lock_guard lock(mutex_);
    const quint64 id = nextTrack_++;
    tracks_[id];
    return id;
}

void AudioOutput::closeTrack(quint64 id) {
    std::lock_guard lock(mutex_);
    tracks_.erase(id);
    std::erase_if(due_, [id](const auto& entry) { return entry.first == id; });
}

void AudioOutput::enqueue(quint64 id, std::span<const float> samples) {
    open();
    std::lock_guard lock(mutex_);
    Track& track = tracks_[id];
    track.samples.insert(track.samples.end(), samples.begin(), samples.end());
    track.queued += qint64(samples.size());
}

void AudioOutput::whenPlayed(quint64 id, std::function<void()> done) {
    std::lock_guard lock(mutex_);
    Track& track = tracks_[id];
    if (track.queued > track.consumed) {
        track.marks.emplace_back(track.queued, std::move(done));
        return;
    }
    // Everything queued has already played. The callback still goes through due_ and is not called
    // from here; without a device, the next advance or drain runs it.
    due_.emplace_back(id, std::move(done));
    if (device_)
        QMetaObject::invokeMethod(this, &AudioOutput::runDueCallbacks, Qt::QueuedConnection);
}

void AudioOutput::clearTrack(quint64 id) {
    std::lock_guard lock(mutex_);
    Track& track = tracks_[id];
    track.samples.clear();
    track.read = 0;
    // Skips to the end instead of going back to 0, so queued minus consumed matches the emptied
    // buffer. The callbacks dropped below are never called.
    track.consumed = track.queued;
    track.marks.clear();
    std::erase_if(due_, [id](const auto& entry) { return entry.first == id; });
}

void AudioOutput::addEventSink(std::shared_ptr<AudioEventSink> sink) {
    eventSinks_.push_back(std::move(sink));
}

void AudioOutput::removeEventSink(const std::shared_ptr<AudioEventSink>& sink) {
    std::erase(eventSinks_, sink);
}

void AudioOutput::logEvent(const AudioEvent& event) {
    for (const auto& sink : eventSinks_)
        sink->audioEvent(event);
}

QString AudioOutput::resourceName(const QString& path) const {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps out sibling folders: with /app/res, /app/res/a.mp3 becomes a.mp3, but
    // /app/res2/a.mp3 is returned as given.
    if (absolute.startsWith(resourceFolder_ + QLatin1Char('/')))
        return absolute.mid(resourceFolder_.size() + 1);
    return path;
}

AudioTrack::AudioTrack(AudioOutput& output) : output_(output), id_(output.openTrack()) {}

AudioTrack::~AudioTrack() {
    output_.closeTrack(id_);
}

} // namespace platform
