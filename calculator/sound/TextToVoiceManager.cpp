/*
 * Queues texts on one speech synthesizer that is made on first use and given up when the
 * application goes to the background. Each text gets its rate from QVSoundManager's current speed
 * and its voice from the current language.
 */
#include "calculator/sound/TextToVoiceManager.h"

#include "calculator/sound/QVSoundManager.h"
#include "platform/foundation/Environment.h"
#include "platform/media/AudioOutputPump.h"
#include "platform/media/SpeechSynthesizer.h"
#include "platform/ui/Application.h"

#include <algorithm>

TextToVoiceManager& TextToVoiceManager::shareInstance() {
    static TextToVoiceManager manager;
    return manager;
}

TextToVoiceManager::TextToVoiceManager() : pump_(platform::AudioOutputPump::shared()) {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kApplicationDidEnterBackgroundNotification,
        [this](const platform::Notification& notification) {
            onAppDidEnterBackgroundNotificatioin(notification);
        });
}

TextToVoiceManager::~TextToVoiceManager() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

float TextToVoiceManager::speechRateForSpeedRate(float speedRate) {
    using platform::SpeechUtterance;
    // Speed 1.0 gives 0.6 and 0.5 gives 0.1; 1.5 would give 1.1 and is held at 1.0, so speeds from
    // 1.4 up sound alike.
    const float shifted = float(std::min(double(speedRate) - 0.4, 1.0));
    // Speeds below 0.4 (only a damaged store holds them) would fall off the slow end.
    return std::max(SpeechUtterance::kMinimumSpeechRate, shifted);
}

platform::SpeechSynthesizer& TextToVoiceManager::aVSpeechSynthesizer() {
    if (!synthesizer_)
        synthesizer_ = std::make_shared<platform::SpeechSynthesizer>();
    return *synthesizer_;
}

bool TextToVoiceManager::isSpeaking() const {
    // Tests the pointer directly, because aVSpeechSynthesizer() would make a synthesizer just to
    // answer no.
    return synthesizer_ && synthesizer_->isSpeaking();
}

void TextToVoiceManager::read(const QString& text) {
    if (text.isEmpty())
        return;
    auto utterance = std::make_shared<platform::SpeechUtterance>(text);
    // The rate is fixed per utterance, so a new speed applies to texts read after the change.
    utterance->setRate(speechRateForSpeedRate(QVSoundManager::shareInstance().speedRate()));
    QString language = platform::Environment::languageCode();
    if (language.isEmpty())
        language = QStringLiteral("en-US");
    // No voice for the language: the synthesizer's default voice speaks.
    utterance->setVoice(platform::SpeechVoice::voiceWithLanguage(language));
    aVSpeechSynthesizer().speakUtterance(std::move(utterance));
    pump_.runWhile(synthesizer_, &platform::SpeechSynthesizer::isSpeaking);
}

void TextToVoiceManager::stopRead() {
    if (synthesizer_)
        synthesizer_->stopSpeaking();
}

void TextToVoiceManager::onAppDidEnterBackgroundNotificatioin(const platform::Notification&) {
    // Stopping comes first, since stopRead does nothing once the pointer is empty.
    stopRead();
    synthesizer_.reset();
}
