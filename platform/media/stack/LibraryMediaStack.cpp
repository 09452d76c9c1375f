/*
 * Decodes sound files to mono floats, writes mono WAV files, opens the sound device and drives
 * espeak-ng. Speech needs an order: startSpeech initialises espeak-ng and installs synthCallback
 * before setSpeechVoice and synthesize are used. synthesize sends its chunk through espeak-ng as
 * user data, and synthCallback passes each buffer of samples to it. Voice and rate are global
 * state in espeak-ng, so they stay in force for later calls.
 */
#include "platform/media/stack/LibraryMediaStack.h"

#include "platform/media/stack/AudioDevice.h"

#include <QFile>
#include <espeak-ng/speak_lib.h>
#include <sndfile.h>

namespace platform {
namespace {

// Short buffers let the first sound reach the output soon after synthesis starts.
constexpr int kSpeechBufferMilliseconds = 20;

int synthCallback(short* wav, int count, espeak_EVENT* events) {
    // The user data is the chunk synthesize hands to espeak_Synth.
    const auto* chunk = static_cast<const MediaStack::Chunk*>(events->user_data);
    // espeak-ng passes a null wav to mark the end of synthesis. The samples lie in its own buffer,
    // so a chunk that keeps them must copy them.
    if (wav && count > 0 && chunk)
        (*chunk)(std::span<const short>(wav, size_t(count)));
    // Zero tells espeak-ng to go on; 1 would stop the synthesis.
    return 0;
}

class SndfileWav : public MediaStack::WavFile {
public:
    explicit SndfileWav(SNDFILE* file) : file_(file) {}
    ~SndfileWav() override { sf_close(file_); }
    // The count is in frames, which equals samples only because createWav opens the file with one
    // channel.
    void write(const float* samples, qint64 count) override {
        sf_writef_float(file_, samples, count);
    }

private:
    SNDFILE* file_;
};

class Device : public MediaStack::Handle {
public:
    Device(const QAudioFormat& format, MediaStack::Render render)
        : device_(format, std::move(render)) {}

private:
    AudioDevice device_;
};

} // namespace

std::optional<PcmBuffer> LibraryMediaStack::decode(const QString& path, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<PcmBuffer> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // libsndfile requires a zeroed format field when opening for reading, and fills in the rest.
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sf_strerror(nullptr))));

    std::vector<float> interleaved;
    std::vector<float> block(4096 * size_t(info.channels));
    // Reads count frames, not floats: 4096 stereo frames give 8192 floats. A shorter last block
    // adds only what was read.
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;)
        interleaved.insert(interleaved.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(file);
    if (info.samplerate <= 0 || info.channels <= 0)
        return fail(QStringLiteral("%1: no audio").arg(path));

    PcmBuffer buffer;
    buffer.sampleRate = info.samplerate;
    const size_t frames = interleaved.size() / size_t(info.channels);
    buffer.samples.resize(frames);
    // Channels are averaged rather than summed, so the mix stays within the input's range: 0.5 and
    // -0.1 give 0.2.
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += interleaved[i * size_t(info.channels) + size_t(c)];
        buffer.samples[i] = sum / float(info.channels);
    }
    return buffer;
}

std::unique_ptr<MediaStack::WavFile> LibraryMediaStack::createWav(const QString& path,
                                                                  int sampleRate, QString* error) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) {
        if (error)
            *error = QString::fromUtf8(sf_strerror(nullptr));
        return nullptr;
    }
    // The header is rewritten after every write, so the file is valid at any exit.
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    // Without clipping, a float above 1.0 could wrap round to a negative 16-bit sample.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return std::make_unique<SndfileWav>(file);
}

std::unique_ptr<MediaStack::Handle> LibraryMediaStack::openDevice(int preferredRate, Render render,
                                                                  int* sampleRate) {
    const std::optional<QAudioFormat> format = AudioDevice::chooseFormat(preferredRate);
    if (!format)
        return nullptr;
    // The device may not take preferredRate, so the caller has to mix at the rate reported here.
    if (sampleRate)
        *sampleRate = format->sampleRate();
    return std::make_unique<Device>(*format, std::move(render));
}

int LibraryMediaStack::startSpeech(std::vector<Voice>* voices) {
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kSpeechBufferMilliseconds, nullptr, 0);
    // A positive result is the sample rate of the speech in Hz; the caller sees any failure as 0.
    if (rate <= 0) {
        qWarning("speech: espeak-ng could not start (%d)", rate);
        return 0;
    }
    espeak_SetSynthCallback(synthCallback);
    // The list ends with a null pointer. A languages field of 5, "en-gb", 0, 2, "en", 0, 0 yields
    // the pairs (5, en-gb) and (2, en).
    for (const espeak_VOICE* const* v = espeak_ListVoices(nullptr); v && *v; ++v) {
        Voice voice{QString::fromUtf8((*v)->identifier), {}};
        if (voice.identifier.startsWith(QLatin1String("mb/")))
            continue;
        // The language list is a run of (priority byte, NUL-terminated code), ended by a 0 byte.
        for (const char* p = (*v)->languages; p && *p; p += 1 + qstrlen(p + 1) + 1)
            voice.languages.append({int(*p), QString::fromUtf8(p + 1).toLower()});
        if (voices)
            voices->push_back(std::move(voice));
    }
    return rate;
}

bool LibraryMediaStack::setSpeechVoice(const QString& identifier) {
    return espeak_SetVoiceByName(identifier.toUtf8().constData()) == EE_OK;
}

bool LibraryMediaStack::synthesize(const QString& text, int wordsPerMinute, const Chunk& chunk) {
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    // The size passed on includes the terminating zero, so five ASCII letters count as 6. Output
    // is synchronous, so this buffer and the chunk outlive espeak-ng's use of them.
    const QByteArray utf8 = text.toUtf8();
    // espeak carries the user data as a plain pointer; synthCallback only reads the chunk.
    const espeak_ERROR result =
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, const_cast<Chunk*>(&chunk));
    return result == EE_OK;
}

} // namespace platform

// The module's entry: the stack, made on the first call.
extern "C" Q_DECL_EXPORT platform::MediaStack* parluneMediaStack() {
    // The module keeps ownership, so callers must not delete the pointer.
    static platform::LibraryMediaStack stack;
    return &stack;
}
