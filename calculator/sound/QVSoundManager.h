#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class AudioOutputPump;
class AudioPlayer;
} // namespace platform

// User-defaults keys of the speed rate and of the themed screen's sound switch.
inline constexpr char kKeySpeedRate[] = "Key_Speed_Rate";
inline constexpr char kKeyCalcSoundEnable[] = "keyCalcSoundEnable";

// The process-wide player of key sounds: decides per key between a click, a piano note, a
// recorded voice and text-to-speech, and speaks results.
class QVSoundManager {
public:
    static constexpr float kDefaultSpeedRate = 1.0f;

    static QVSoundManager& shareInstance();

    // Sets up the audio session and reads the speed and the recorded-voice test once. The
    // program uses the shared manager; tests make their own to vary what is read here.
    QVSoundManager();
    ~QVSoundManager();
    QVSoundManager(const QVSoundManager&) = delete;
    QVSoundManager& operator=(const QVSoundManager&) = delete;

    // The sound of one key in the stored mode.
    void playSoundForParluneButtonStr(const QString& buttonStr);
    // Speaks one key (cutting off speech in progress); only while the network is up.
    void speechForButtonStr(const QString& buttonStr);
    // Speaks a result behind any speech in progress; only in the speech mode, network up.
    void speechForParluneResultStr(const QString& resultStr);

    // Stops the previous sound, then plays the named resource ("sounds/dada.mp3") when it
    // exists; an empty name only stops.
    void playSound(const QString& name);
    void stopParlunePreviousSound();
    // Puts the audio session back to playback, mixing with and ducking others, when something
    // changed it.
    void checkAndResetAudioSessionIfNeeded();

    // Whether the first preferred language has recorded voices.
    static bool isSpeakerSoundExist();
    bool isSpeakerFileExist() const { return speakerFileExist_; }

    bool isSoundEnable() const;
    void setSoundEnable(bool enable);

    float speedRate() const { return speedRate_; }
    // Keeps the speed and stores it at once; it applies from the next sound or speech. A speed
    // that is not a finite number counts as the default.
    void setSpeedRate(float speedRate);
    // The stored speed; the default when none or a damaged one is stored.
    static float storedSpeedRate();
    static float finiteSpeedRate(float speedRate);

    // The player of the last sound file started; none before the first or after a failed load.
    const std::shared_ptr<platform::AudioPlayer>& audioPlayer() const { return audioPlayer_; }

private:
    // The file of a resource name for the resources folder and preferred languages of the
    // moment; empty when there is none. Looked up once per name, folder and language list.
    QString resolvedPath(const QString& name);
    // The player of a file, decoded on its first use and kept; none when it cannot be read.
    std::shared_ptr<platform::AudioPlayer> playerForPath(const QString& path);

    // Taken first, so that the output it plays on outlives the players kept here.
    platform::AudioOutputPump& pump_;
    float speedRate_ = kDefaultSpeedRate;
    bool speakerFileExist_ = false;
    std::shared_ptr<platform::AudioPlayer> audioPlayer_;
    QHash<QString, QString> resolvedPaths_;
    QStringList resolvedForLanguages_;
    QString resolvedForRoot_;
    QHash<QString, std::shared_ptr<platform::AudioPlayer>> players_;
};
