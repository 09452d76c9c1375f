#include "platform/media/AudioOutput.h"

#include "platform/media/AudioDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <sndfile.h>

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
    : resourceFolder_(QDir(options.resourceFolder).absolutePath()) {
    std::optional<QAudioFormat> format;
    if (options.useDevice)
        format = AudioDevice::chooseFormat(kMixRate);
    sampleRate_ = format ? format->sampleRate() : kMixRate;

    if (!options.wavPath.isEmpty()) {
        SF_INFO info{};
        info.samplerate = sampleRate_;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        wav_ = sf_open(QFile::encodeName(options.wavPath).constData(), SFM_WRITE, &info);
        if (wav_) {
            // The header is rewritten after every write, so the file is valid at any exit.
            sf_command(wav_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
            sf_command(wav_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        } else {
            qWarning("audio output: cannot write %s: %s", qPrintable(options.wavPath),
                     sf_strerror(nullptr));
        }
    }
    if (!options.eventLogPath.isEmpty())
        eventSinks_.push_back(std::make_shared<AudioEventLogFile>(options.eventLogPath));

    if (format) {
        device_ = std::make_unique<AudioDevice>(*format, [this](float* out, qint64 frames) {
            bool becameDue;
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
        });
    }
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
    device_.reset();
    if (wav_) {
        {
            std::lock_guard lock(mutex_);
            std::vector<float> rest(size_t(std::max<qint64>(queuedFramesLocked(), 0)));
            renderLocked(rest.data(), qint64(rest.size()));
        }
        writePendingWav();
        sf_close(wav_);
        std::lock_guard lock(mutex_);
        wav_ = nullptr;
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
    if (wav_ && !pending.empty())
        sf_writef_float(wav_, pending.data(), sf_count_t(pending.size()));
}

void AudioOutput::advance(double seconds) {
    if (device_ || seconds <= 0)
        return;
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
            const qint64 n = std::min(std::min(frames, kBlockFrames), queuedFramesLocked());
            if (n <= 0)
                break;
            renderLocked(block.data(), n);
            frames -= n;
        }
    }
    writePendingWav();
}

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
        if (track.read > track.samples.size() / 2) {
            track.samples.erase(track.samples.begin(),
                                track.samples.begin() + std::ptrdiff_t(track.read));
            track.read = 0;
        }
        while (!track.marks.empty() && track.marks.front().first <= track.consumed) {
            due_.emplace_back(id, std::move(track.marks.front().second));
            track.marks.pop_front();
            becameDue = true;
        }
    }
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
    due_.emplace_back(id, std::move(done));
    if (device_)
        QMetaObject::invokeMethod(this, &AudioOutput::runDueCallbacks, Qt::QueuedConnection);
}

void AudioOutput::clearTrack(quint64 id) {
    std::lock_guard lock(mutex_);
    Track& track = tracks_[id];
    track.samples.clear();
    track.read = 0;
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
    if (absolute.startsWith(resourceFolder_ + QLatin1Char('/')))
        return absolute.mid(resourceFolder_.size() + 1);
    return path;
}

AudioTrack::AudioTrack(AudioOutput& output) : output_(output), id_(output.openTrack()) {}

AudioTrack::~AudioTrack() {
    output_.closeTrack(id_);
}

} // namespace platform
