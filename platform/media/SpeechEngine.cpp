#include "platform/media/SpeechEngine.h"

#include <espeak-ng/speak_lib.h>

namespace platform {
namespace {

// Short buffers let the first sound reach the output soon after synthesis starts.
constexpr int kBufferMilliseconds = 20;

int synthCallback(short* wav, int count, espeak_EVENT* events) {
    const auto* chunk = static_cast<const SpeechEngine::Chunk*>(events->user_data);
    if (wav && count > 0 && chunk)
        (*chunk)(std::span<const short>(wav, size_t(count)));
    return 0;
}

} // namespace

SpeechEngine& SpeechEngine::shared() {
    static SpeechEngine engine;
    return engine;
}

SpeechEngine::SpeechEngine() {
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBufferMilliseconds, nullptr, 0);
    if (rate <= 0) {
        qWarning("speech: espeak-ng could not start (%d)", rate);
        return;
    }
    sampleRate_ = rate;
    espeak_SetSynthCallback(synthCallback);
    for (const espeak_VOICE* const* v = espeak_ListVoices(nullptr); v && *v; ++v) {
        Voice voice{QString::fromUtf8((*v)->identifier), {}};
        if (voice.identifier.startsWith(QLatin1String("mb/")))
            continue;
        // The language list is a run of (priority byte, NUL-terminated code), ended by a 0 byte.
        for (const char* p = (*v)->languages; p && *p; p += 1 + qstrlen(p + 1) + 1)
            voice.languages.append({int(*p), QString::fromUtf8(p + 1).toLower()});
        voices_.push_back(std::move(voice));
    }
}

bool SpeechEngine::synthesize(const QString& text, const QString& voiceIdentifier,
                              int wordsPerMinute, const Chunk& chunk) {
    if (!isAvailable())
        return false;
    if (voiceIdentifier != currentVoice_) {
        if (espeak_SetVoiceByName(voiceIdentifier.toUtf8().constData()) != EE_OK)
            return false;
        currentVoice_ = voiceIdentifier;
    }
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR result =
        espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, const_cast<Chunk*>(&chunk));
    return result == EE_OK;
}

} // namespace platform
