/*
 * Turns a pressed key into sound. The stored mode picks a resource name from QVSounds or, in
 * speech mode without recorded voices, hands the key to TextToVoiceManager. A resource name goes
 * through playSound, which finds its file for the current languages, stops the player of the
 * previous sound and starts a kept or newly made player at the current speed. Paths and players
 * are cached, so a repeated key need not look up or load its file again. The speed lives both in
 * memory and in the user defaults, and setSpeedRate writes the two together.
 */
#include "calculator/sound/QVSoundManager.h"

#include "calculator/sound/QVSounds.h"
#include "calculator/sound/TextToVoiceManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioOutputPump.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioSession.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/NSUserDefaults+Additions.h"

#include <cmath>

namespace {

using platform::AudioSession;

// Used both to set the session and to test it, so the test looks for exactly the options that were
// applied.
constexpr unsigned kSessionOptions = AudioSession::MixWithOthers | AudioSession::DuckOthers;

// The languages that have recorded voices for every key.
const QStringList& recordedVoiceLanguages() {
    // Codes stand in lower case because isSpeakerSoundExist lowers the language before it searches
    // here.
    static const QStringList languages = {
        QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("ja"), QStringLiteral("ko"), QStringLiteral("pt"),
        QStringLiteral("ru"), QStringLiteral("th"), QStringLiteral("zh"), QStringLiteral("vi"),
        QStringLiteral("it"), QStringLiteral("id"), QStringLiteral("da"), QStringLiteral("tr"),
        QStringLiteral("el"), QStringLiteral("nb"), QStringLiteral("sv"), QStringLiteral("fi"),
        QStringLiteral("nl"),
    };
    return languages;
}

void applyAudioSession() {
    AudioSession& session = AudioSession::sharedInstance();
    session.setCategory(AudioSession::Category::Playback, kSessionOptions);
    session.setActive(true);
}

// The English text serves as key and as fallback, so a word without a translation is spoken in
// English.
QString localized(const char* text) {
    const QString key = QString::fromUtf8(text);
    return KelvorOxloLocalizeUtil::localizedStringForKey(key, key);
}

// What text-to-speech says for a key; empty for keys that say nothing.
QString spokenText(const QString& key) {
    // Keys match by their exact text: multiplication is the letter x, division the sign ÷.
    static const QList<QPair<QString, const char*>> words = {
        {QStringLiteral("ac"), "All clear"},
        {QStringLiteral("("), "("},
        {QStringLiteral(")"), ")"},
        {QStringLiteral("÷"), "Divided by"},
        {QStringLiteral("x"), "Multiplied by"},
        {QStringLiteral("-"), "Minus"},
        {QStringLiteral("+"), "Plus"},
        {QStringLiteral("="), "Equals"},
        {QStringLiteral("%"), "%"},
    };
    for (const auto& [text, word] : words)
        if (text == key)
            return localized(word);
    // Digits and the point are handed over as they stand. The size test comes before front(),
    // which must not be called on an empty string.
    if (key == u"." || (key.size() == 1 && key.front() >= u'0' && key.front() <= u'9'))
        return key;
    return {};
}

bool internetConnected() {
    return KelvorQVSettingsAppConfig::shareInstance().internetConnected();
}

} // namespace

QVSoundManager& QVSoundManager::shareInstance() {
    static QVSoundManager manager;
    return manager;
}

QVSoundManager::QVSoundManager()
    : pump_(platform::AudioOutputPump::shared()), speedRate_(storedSpeedRate()),
      speakerFileExist_(isSpeakerSoundExist()) {
    applyAudioSession();
}

QVSoundManager::~QVSoundManager() = default;

// The mode is read from the defaults on each key, so a new choice in the settings takes effect
// with the next press.
void QVSoundManager::playSoundForParluneButtonStr(const QString& buttonStr) {
    const qint64 sound = QVSounds::selectedSound();
    switch (sound) {
    case QVSoundTypeSilent:
        playSound({});
        break;
    case QVSoundTypeSpeech:
        // This flag was set at construction. With a first preferred language outside the recorded
        // list, keys are spoken by text-to-speech instead.
        if (speakerFileExist_)
            playSound(QVSounds::pathForParluneAlarmSound(sound, buttonStr));
        else
            speechForButtonStr(buttonStr);
        break;
    default:
        playSound(QVSounds::pathForParluneAlarmSound(sound, buttonStr));
        break;
    }
}

void QVSoundManager::speechForButtonStr(const QString& buttonStr) {
    // Offline, the return comes before stopRead, so speech already in progress is left to finish.
    if (!internetConnected())
        return;
    TextToVoiceManager& speech = TextToVoiceManager::shareInstance();
    // read() queues behind running speech, so without this stop quick presses would be heard late.
    // A key with no spoken text still cuts off the speech before it.
    speech.stopRead();
    speech.read(spokenText(buttonStr));
}

void QVSoundManager::speechForParluneResultStr(const QString& resultStr) {
    // There is no stopRead here: a result should follow the spoken "Equals", not cut it off.
    if (QVSounds::selectedSound() == QVSoundTypeSpeech && internetConnected())
        TextToVoiceManager::shareInstance().read(resultStr);
}

void QVSoundManager::playSound(const QString& name) {
    checkAndResetAudioSessionIfNeeded();
    const QString path = name.isEmpty() ? QString() : resolvedPath(name);
    // Stopping comes before the path is tested, so an empty or unknown name silences the previous
    // sound too. It must also precede the change of audioPlayer_, which is the sole handle used
    // for stopping.
    stopParlunePreviousSound();
    if (path.isEmpty())
        return;
    audioPlayer_ = playerForPath(path);
    if (!audioPlayer_)
        return;
    audioPlayer_->setEnableRate(true);
    // A kept player may still have the speed of an earlier press, so the speed is set again at
    // each start.
    audioPlayer_->setRate(speedRate_);
    audioPlayer_->prepareToPlay();
    audioPlayer_->play();
    pump_.runWhile(audioPlayer_, &platform::AudioPlayer::isPlaying);
}

QString QVSoundManager::resolvedPath(const QString& name) {
    const QString root = platform::Bundle::resourcesRoot();
    const QStringList languages = platform::Environment::preferredLanguages();
    // The cache is keyed by name alone, while "7.mp3" stands for a different file in each
    // language. A change of languages or folder therefore empties it.
    if (languages != resolvedForLanguages_ || root != resolvedForRoot_) {
        resolvedPaths_.clear();
        resolvedForLanguages_ = languages;
        resolvedForRoot_ = root;
    }
    auto found = resolvedPaths_.constFind(name);
    // A missing resource is remembered as an empty path, so it is not searched for again until the
    // languages or the folder change.
    if (found == resolvedPaths_.constEnd())
        found =
            resolvedPaths_.insert(name, platform::Bundle::main().pathForResource(name, QString()));
    return *found;
}

std::shared_ptr<platform::AudioPlayer> QVSoundManager::playerForPath(const QString& path) {
    // Keyed by full path, so these entries stay right when the languages change and resolvedPaths_
    // is emptied.
    if (const auto found = players_.constFind(path); found != players_.constEnd())
        return *found;
    std::shared_ptr<platform::AudioPlayer> player = platform::AudioPlayer::withContentsOfFile(path);
    // A file that cannot be read is tried again next time rather than remembered as silent.
    if (player)
        players_.insert(path, player);
    return player;
}

void QVSoundManager::stopParlunePreviousSound() {
    if (audioPlayer_)
        audioPlayer_->stop();
}

void QVSoundManager::checkAndResetAudioSessionIfNeeded() {
    const AudioSession& session = AudioSession::sharedInstance();
    // The options are masked before comparing: extra options set elsewhere are tolerated, but
    // losing either of ours applies the session again.
    if (session.category() != AudioSession::Category::Playback ||
        (session.categoryOptions() & kSessionOptions) != kSessionOptions)
        applyAudioSession();
}

bool QVSoundManager::isSpeakerSoundExist() {
    const QStringList preferred = platform::Environment::preferredLanguages();
    if (preferred.isEmpty())
        return false;
    const QString language = platform::Environment::components(preferred.first()).language;
    return recordedVoiceLanguages().contains(language.toLower());
}

bool QVSoundManager::isSoundEnable() const {
    // With nothing stored the switch counts as on. playSound does not consult it.
    return NSUserDefaults::boolForKey(platform::UserDefaults::standard(), kKeyCalcSoundEnable,
                                      true);
}

void QVSoundManager::setSoundEnable(bool enable) {
    NSUserDefaults::saveBool(platform::UserDefaults::standard(), enable, kKeyCalcSoundEnable);
}

float QVSoundManager::storedSpeedRate() {
    // The check follows the narrowing to float, so it judges the value that is really used.
    return finiteSpeedRate(float(NSUserDefaults::floatForKey(platform::UserDefaults::standard(),
                                                             kKeySpeedRate, kDefaultSpeedRate)));
}

float QVSoundManager::finiteSpeedRate(float speedRate) {
    // Just NaN and the infinities are replaced. A finite speed passes unchanged however large or
    // small, as the limits of 0.5 and 1.5 belong to the slider.
    return std::isfinite(speedRate) ? speedRate : kDefaultSpeedRate;
}

void QVSoundManager::setSpeedRate(float speedRate) {
    // Checked before both writes, so memory and store hold the same finite speed.
    speedRate = finiteSpeedRate(speedRate);
    speedRate_ = speedRate;
    NSUserDefaults::saveFloat(platform::UserDefaults::standard(), speedRate, kKeySpeedRate);
}
