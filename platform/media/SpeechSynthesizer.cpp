#include "platform/media/SpeechSynthesizer.h"

#include "platform/media/PcmBuffer.h"
#include "platform/media/SpeechEngine.h"

namespace platform {

SpeechSynthesizer::SpeechSynthesizer(AudioOutput& output) : track_(output) {}

SpeechSynthesizer::~SpeechSynthesizer() = default;

void SpeechSynthesizer::speakUtterance(std::shared_ptr<SpeechUtterance> utterance) {
    if (!utterance)
        return;
    const SpeechVoice voice = utterance->voice().value_or(SpeechVoice::defaultVoice());
    track_.output().logEvent(
        AudioEvent::speech(utterance->speechString(), utterance->rate(), voice.language()));
    queue_.push_back(utterance);
    // Each utterance is made into sound when its turn comes: made at once, a long queue (results
    // asked for faster than they are spoken) would hold all of its sound in memory.
    if (queue_.size() == 1)
        speakFront();
}

void SpeechSynthesizer::speakFront() {
    SpeechUtterance spoken = *queue_.front();
    spoken.setVoice(spoken.voice().value_or(SpeechVoice::defaultVoice()));
    synthesize(spoken);
    track_.whenPlayed([this] { finished(); });
}

void SpeechSynthesizer::synthesize(const SpeechUtterance& utterance) {
    SpeechEngine& engine = SpeechEngine::shared();
    const int outputRate = track_.output().sampleRate();
    // At the output's rate each piece is queued as soon as it is made; otherwise the whole
    // utterance is resampled once it is complete.
    PcmBuffer pcm{{}, engine.sampleRate()};
    std::vector<float> piece;
    engine.synthesize(utterance.speechString(), utterance.voice()->identifier(),
                      utterance.wordsPerMinute(), [&](std::span<const short> samples) {
                          piece.resize(samples.size());
                          for (size_t i = 0; i < samples.size(); ++i)
                              piece[i] = float(samples[i]) / 32768.0f;
                          if (engine.sampleRate() == outputRate)
                              track_.enqueue(piece);
                          else
                              pcm.samples.insert(pcm.samples.end(), piece.begin(), piece.end());
                      });
    if (!pcm.samples.empty())
        track_.enqueue(pcm.resampled(outputRate).samples);
}

void SpeechSynthesizer::finished() {
    const auto utterance = queue_.front();
    queue_.pop_front();
    if (!queue_.empty())
        speakFront();
    if (didFinish_)
        didFinish_(utterance);
}

bool SpeechSynthesizer::stopSpeaking() {
    if (queue_.empty())
        return false;
    track_.output().logEvent(AudioEvent::stop());
    track_.clear();
    const auto current = queue_.front();
    queue_.clear();
    if (didCancel_)
        didCancel_(current);
    return true;
}

} // namespace platform
