/*
 * What each calculator key sounds like is checked by comparing the ordered event lines that reach
 * the shared audio output with expected ones. A test sets language and sound mode, presses keys on
 * a manager, and moves the manual clock either to let sounds end or to keep them playing. A stop
 * line appears when a sound is cut off but not when the clock ends it, so the timing of the
 * presses is part of what is tested. Mode, speed, locale and audio session are shared by the
 * process, so they must be set before the press they should affect.
 */
#include "calculator/sound/QVSoundManager.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/sound/SoundTestSupport.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaStack.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <QCoreApplication>
#include <QProcess>

using platform::AudioSession;

namespace {} // namespace

// A manager made in each test, after its language is set, as the process makes its one.
class SoundManagerTest : public SoundTest {
protected:
    std::unique_ptr<QVSoundManager> makeManager(const QString& language) {
        setLanguage(language);
        return std::make_unique<QVSoundManager>();
    }
    // Presses the keys without moving the clock, so each one finds the sound of the key before it
    // still playing.
    static void press(QVSoundManager& manager, const QStringList& keys) {
        for (const QString& key : keys)
            manager.playSoundForParluneButtonStr(key);
    }
    // Presses the keys, each after the previous sound has ended; answers what was played.
    QByteArrayList pressApart(QVSoundManager& manager, qint64 mode, const QStringList& keys) {
        // The mode goes into the stored settings and stays chosen after the call, while the
        // recorded lines start afresh, so the answer covers these keys alone.
        QVSounds::selectSound(mode);
        events->lines.clear();
        for (const QString& key : keys) {
            manager.playSoundForParluneButtonStr(key);
            // Ending the sound here keeps stop lines out of the answer, as the next key finds
            // nothing to cut off.
            finishPlaying();
        }
        return events->lines;
    }
};

TEST_F(SoundManagerTest, EachModePlaysItsFileOrSpeech) {
    auto recorded = makeManager(QStringLiteral("en-GB"));
    ASSERT_TRUE(recorded->isSpeakerFileExist());
    // Mode 0 is silent: the keys leave no event at all, not even a stop, since nothing was
    // playing.
    EXPECT_EQ(pressApart(*recorded, 0, {"7", "="}), QByteArrayList{});
    EXPECT_EQ(pressApart(*recorded, 1, {"7", "="}),
              (QByteArrayList{file("sounds/dada.mp3"), file("sounds/dada.mp3")}));
    EXPECT_EQ(pressApart(*recorded, 2, {"ac"}), QByteArrayList{file("sounds/dongdong.mp3")});
    // In the piano mode a digit has its own note, "ac" and the brackets share P_c, and the point,
    // the operators and "=" share P_d.
    EXPECT_EQ(pressApart(*recorded, 3, {"7", "ac", "(", ")", ".", "÷", "%", "="}),
              (QByteArrayList{file("piano/P_7.mp3"), file("piano/P_c.mp3"), file("piano/P_c.mp3"),
                              file("piano/P_c.mp3"), file("piano/P_d.mp3"), file("piano/P_d.mp3"),
                              file("piano/P_d.mp3"), file("piano/P_d.mp3")}));
    // With recorded voices, a key that has no recording, such as "(" or "←", falls back to the
    // click sound.
    EXPECT_EQ(pressApart(*recorded, 4, {"7", "(", "=", "←"}),
              (QByteArrayList{file("en.lproj/7.mp3"), file("sounds/dada.mp3"),
                              file("en.lproj/equal.mp3"), file("sounds/dada.mp3")}));

    auto zh = makeManager(QStringLiteral("zh-Hant-TW"));
    // The language part of the tag picks the folder: "zh-Hant-TW" leads to zh.lproj.
    EXPECT_EQ(pressApart(*zh, 4, {"x"}), QByteArrayList{file("zh.lproj/multiply.mp3")});

    auto spoken = makeManager(QStringLiteral("he"));
    ASSERT_FALSE(spoken->isSpeakerFileExist());
    // Without recordings for Hebrew, mode 4 turns to speech. Digits and the point are spoken as
    // they stand, while the other keys go through the text tables; "(" is spoken here, although it
    // only clicks when recorded voices are in use.
    EXPECT_EQ(pressApart(*spoken, 4, {"7", ".", "ac", "(", "÷", "%"}),
              (QByteArrayList{speech("7"), speech("."),
                              speech(KelvorOxloLocalizeUtil::localizedStringForKey("All clear")),
                              speech(KelvorOxloLocalizeUtil::localizedStringForKey("(")),
                              speech(KelvorOxloLocalizeUtil::localizedStringForKey("Divided by")),
                              speech(KelvorOxloLocalizeUtil::localizedStringForKey("%"))}));
    // Missing recordings matter to mode 4 alone here; the piano file plays for Hebrew as well.
    EXPECT_EQ(pressApart(*spoken, 3, {"7"}), QByteArrayList{file("piano/P_7.mp3")});
}

TEST_F(SoundManagerTest, RecordedVoicesFollowTheFirstPreferredLanguage) {
    // Only the first language counts: {"he", "en"} gives false although "en" has recordings. A
    // region is ignored, so "nb-NO" matches "nb", but "nn" is not taken for "nb", and an empty
    // list gives false.
    const struct {
        QStringList languages;
        bool recorded;
    } cases[] = {
        {{"en-US"}, true},     {{"zh-Hant-TW"}, true}, {{"pt-BR"}, true},
        {{"nb-NO"}, true},     {{"nl"}, true},         {{"nn"}, false},
        {{"he", "en"}, false}, {{"pl"}, false},        {{}, false},
    };
    for (const auto& c : cases) {
        platform::Environment::setPreferredLanguages(c.languages);
        EXPECT_EQ(QVSoundManager::isSpeakerSoundExist(), c.recorded)
            << c.languages.join(',').toStdString();
        EXPECT_EQ(QVSoundManager().isSpeakerFileExist(), c.recorded);
    }
}

TEST_F(SoundManagerTest, QuickKeysCutEachFileOffAndAnEndedOneNeedsNoStop) {
    auto manager = makeManager(QStringLiteral("en"));
    QVSounds::selectSound(1);
    press(*manager, {"1", "2"});
    ASSERT_TRUE(manager->audioPlayer()->isPlaying());
    // The length is that of the sound for "2". The clock goes to 0.05 seconds before its end and
    // then 0.05 seconds past it, so the end is pinned down from both sides.
    const double length = manager->audioPlayer()->duration();
    clock->advance(length - 0.05);
    EXPECT_TRUE(manager->audioPlayer()->isPlaying());
    clock->advance(0.1);
    EXPECT_FALSE(manager->audioPlayer()->isPlaying()) << "the clock ends the sound";
    manager->playSoundForParluneButtonStr("3");
    // The sound of "3" is still playing when the mode turns silent. Key "4" then cuts it off and
    // starts nothing, which explains why the expected lines end with a stop. No stop comes before
    // the third file, because the clock had already ended the second.
    QVSounds::selectSound(0);
    manager->playSoundForParluneButtonStr("4");
    EXPECT_EQ(events->lines,
              (QByteArrayList{file("sounds/dada.mp3"), stop(), file("sounds/dada.mp3"),
                              file("sounds/dada.mp3"), stop()}));
}

TEST_F(SoundManagerTest, MissingOrUnreadableFilesPlayNothingButStillStop) {
    auto manager = makeManager(QStringLiteral("en"));
    manager->playSound("sounds/dada.mp3");
    // A path that is not found stops the current sound but leaves a player object in place, which
    // is why the test can still ask it whether it is playing.
    manager->playSound("sounds/missing.mp3");
    ASSERT_TRUE(manager->audioPlayer());
    EXPECT_FALSE(manager->audioPlayer()->isPlaying());
    manager->playSound("sounds/dongdong.mp3");
    // Here the file is found but cannot be loaded as sound: the current sound is stopped too, but
    // the player is gone afterwards, so callers must expect a null audioPlayer().
    manager->playSound("Info.json");
    EXPECT_FALSE(manager->audioPlayer()) << "a failed load leaves no player";
    EXPECT_EQ(events->lines, (QByteArrayList{file("sounds/dada.mp3"), stop(),
                                             file("sounds/dongdong.mp3"), stop()}));
}

TEST_F(SoundManagerTest, SpeedSetsTheFileRateAndTheShiftedSpeechRate) {
    // The speech rate is the speed less 0.4, held between 0 and 1: 0.75 gives 0.35, 1.5 would give
    // 1.1 and stops at 1, and 0.2 would give -0.2 and stops at 0. The file rate equals the speed
    // but goes no lower than 0.5.
    const struct {
        float speed;
        float fileRate;
        float speechRate;
    } cases[] = {{1.0f, 1.0f, 0.6f},
                 {1.5f, 1.5f, 1.0f},
                 {0.5f, 0.5f, 0.1f},
                 {1.4f, 1.4f, 1.0f},
                 {0.75f, 0.75f, 0.35f},
                 // A damaged store: the file rate stops at its slowest, so does speech.
                 {0.2f, 0.5f, 0.0f},
                 {-3.0f, 0.5f, 0.0f}};
    QVSoundManager& shared = QVSoundManager::shareInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_FLOAT_EQ(TextToVoiceManager::speechRateForSpeedRate(c.speed), c.speechRate);
        shared.setSpeedRate(c.speed);
        events->lines.clear();
        shared.playSound("sounds/dada.mp3");
        // The speech begins while the file is still playing, and no stop line is expected between
        // them: speaking a button this way does not cut off a file sound.
        shared.speechForButtonStr("7");
        EXPECT_EQ(
            events->lines,
            (QByteArrayList{file("sounds/dada.mp3", c.fileRate),
                            speech("7", TextToVoiceManager::speechRateForSpeedRate(c.speed))}));
        // Both sounds must end before the next case, or its first file would be preceded by a stop
        // line.
        finishPlaying();
    }
    // The shared manager outlives the test, so the speed of the last case could otherwise carry
    // over into later tests.
    shared.setSpeedRate(QVSoundManager::kDefaultSpeedRate);
}

// Files are looked up and decoded once, so one manager plays the same key again after each
// change: the file of the new mode or language, at the new speed, for the time that speed takes.
TEST_F(SoundManagerTest, KeptSoundsFollowModeSpeedAndLanguage) {
    auto manager = makeManager(QStringLiteral("en"));
    EXPECT_EQ(pressApart(*manager, 4, {"7", "7"}),
              (QByteArrayList{file("en.lproj/7.mp3"), file("en.lproj/7.mp3")}));
    EXPECT_EQ(pressApart(*manager, 3, {"7"}), QByteArrayList{file("piano/P_7.mp3")});
    // The language changes under a manager that already exists and has played the English file for
    // this key, so a file kept by key alone would be the wrong one here.
    setLanguage(QStringLiteral("de"));
    EXPECT_EQ(pressApart(*manager, 4, {"7"}), QByteArrayList{file("de.lproj/7.mp3")});

    for (const float speed : {1.0f, 1.5f, 0.5f}) {
        SCOPED_TRACE(speed);
        manager->setSpeedRate(speed);
        events->lines.clear();
        manager->playSoundForParluneButtonStr("7");
        EXPECT_EQ(events->lines, QByteArrayList{file("de.lproj/7.mp3", speed)});
        // The heard time is the file's length divided by the rate: a sound of 0.3 seconds would
        // last 0.2 at speed 1.5 and 0.6 at speed 0.5. The clock is then moved to 0.02 seconds
        // before that moment and 0.02 past it, which also leaves nothing playing for the next
        // speed.
        const double heard = manager->audioPlayer()->duration() / speed;
        clock->advance(heard - 0.02);
        EXPECT_TRUE(manager->audioPlayer()->isPlaying());
        clock->advance(0.04);
        EXPECT_FALSE(manager->audioPlayer()->isPlaying());
    }
}

TEST_F(SoundManagerTest, SpeedAndSoundSwitchAreStoredAtOnce) {
    // With nothing stored, a new manager starts at speed 1 with sound on.
    EXPECT_FLOAT_EQ(QVSoundManager().speedRate(), 1.0f);
    EXPECT_TRUE(QVSoundManager().isSoundEnable());

    QVSoundManager manager;
    manager.setSpeedRate(1.25f);
    manager.setSoundEnable(false);
    EXPECT_FLOAT_EQ(manager.speedRate(), 1.25f);
    EXPECT_FALSE(manager.isSoundEnable());
    // A second store opened on the same file sees the values only if the setters have already
    // written them to disk.
    platform::UserDefaults reopened(defaults().filePath());
    EXPECT_FLOAT_EQ(reopened.floatValue(kKeySpeedRate), 1.25f);
    EXPECT_FALSE(reopened.boolValue(kKeyCalcSoundEnable));
    EXPECT_FLOAT_EQ(QVSoundManager().speedRate(), 1.25f) << "a new manager reads the speed";
}

TEST_F(SoundManagerTest, KeySpeechCutsOffSpeechButAResultQueuesBehindIt) {
    auto manager = makeManager(QStringLiteral("he"));
    QVSounds::selectSound(4);
    // Each key speech stops the one before it, hence a stop before "Minus" and another before
    // "Equals".
    press(*manager, {"+", "-", "="});
    // A result does not stop the speech of "=" but waits behind it, so the two lines stand next to
    // each other without a stop.
    manager->speechForParluneResultStr("12.5");
    EXPECT_TRUE(TextToVoiceManager::shareInstance().isSpeaking());
    // In this language "←" has nothing to say, yet it still cuts speech off. One stop ends the
    // running speech together with the queued result.
    manager->playSoundForParluneButtonStr("←");
    EXPECT_FALSE(TextToVoiceManager::shareInstance().isSpeaking());
    EXPECT_EQ(
        events->lines,
        (QByteArrayList{speech(KelvorOxloLocalizeUtil::localizedStringForKey("Plus")), stop(),
                        speech(KelvorOxloLocalizeUtil::localizedStringForKey("Minus")), stop(),
                        speech(KelvorOxloLocalizeUtil::localizedStringForKey("Equals")),
                        speech("12.5"), stop()}));

    events->lines.clear();
    manager->playSoundForParluneButtonStr("=");
    manager->speechForParluneResultStr("3");
    // After 0.3 seconds speech is still going on; the longer step that follows covers both the key
    // and the result, and as the clock ends them no stop is recorded.
    clock->advance(0.3);
    EXPECT_TRUE(TextToVoiceManager::shareInstance().isSpeaking());
    finishPlaying();
    EXPECT_FALSE(TextToVoiceManager::shareInstance().isSpeaking()) << "the clock ends speech";
    EXPECT_EQ(events->lines,
              (QByteArrayList{speech(KelvorOxloLocalizeUtil::localizedStringForKey("Equals")),
                              speech("3")}));
}

TEST_F(SoundManagerTest, ResultsAreSpokenOnlyInTheSpeechModeEvenWithRecordedVoices) {
    auto manager = makeManager(QStringLiteral("en"));
    // In the four modes other than speech, a result is never spoken, whether or not the language
    // has recordings.
    for (qint64 mode : {0, 1, 2, 3}) {
        QVSounds::selectSound(mode);
        manager->speechForParluneResultStr("42");
    }
    EXPECT_EQ(events->lines, QByteArrayList{});
    QVSounds::selectSound(4);
    manager->playSoundForParluneButtonStr("=");
    // The result is spoken by the speech engine even though "=" was a recorded file, and that file
    // is not cut off for it. The empty result after it adds no line.
    manager->speechForParluneResultStr("42");
    manager->speechForParluneResultStr("");
    EXPECT_EQ(events->lines, (QByteArrayList{file("en.lproj/equal.mp3"), speech("42")}));
}

TEST_F(SoundManagerTest, SpeechFollowsTheLocaleLanguage) {
    auto manager = makeManager(QStringLiteral("he"));
    // The first preferred language remains Hebrew, while the locale becomes German. The expected
    // "de" shows that speech takes its language from the locale, without the region.
    platform::Environment::setLocaleIdentifier("de_DE");
    manager->speechForButtonStr("7");
    EXPECT_EQ(events->lines, QByteArrayList{speech("7", 0.6f, "de")});
}

TEST_F(SoundManagerTest, OfflineOnlyRecordedVoicesSound) {
    setOnline(false);
    auto recorded = makeManager(QStringLiteral("en"));
    QVSounds::selectSound(4);
    press(*recorded, {"7", "(", "="});
    // The recorded keys are files and need no network, but a result has no recording and would
    // have to be spoken, so offline it is dropped.
    recorded->speechForParluneResultStr("7");
    EXPECT_EQ(events->lines,
              (QByteArrayList{file("en.lproj/7.mp3"), stop(), file("sounds/dada.mp3"), stop(),
                              file("en.lproj/equal.mp3")}));
    finishPlaying();

    events->lines.clear();
    auto spoken = makeManager(QStringLiteral("he"));
    setOnline(true);
    spoken->playSoundForParluneButtonStr("+");
    // The speech of "+" began while online and is still running when the network goes. The offline
    // keys neither speak nor stop it, not even "←", which does cut speech off when online.
    setOnline(false);
    press(*spoken, {"7", "←"});
    spoken->speechForParluneResultStr("7");
    EXPECT_TRUE(TextToVoiceManager::shareInstance().isSpeaking()) << "offline keys stop nothing";
    EXPECT_EQ(events->lines,
              QByteArrayList{speech(KelvorOxloLocalizeUtil::localizedStringForKey("Plus"))});
}

TEST_F(SoundManagerTest, AudioSessionIsPutBackBeforeEachFileSound) {
    AudioSession& session = AudioSession::sharedInstance();
    // The session starts with a wrong category, no options and inactive, so the checks after
    // makeManager show that making a manager already sets up all three.
    session.setCategory(AudioSession::Category::SoloAmbient, 0);
    session.setActive(false);
    auto manager = makeManager(QStringLiteral("en"));
    EXPECT_EQ(session.category(), AudioSession::Category::Playback);
    EXPECT_EQ(session.categoryOptions(), AudioSession::MixWithOthers | AudioSession::DuckOthers);
    EXPECT_TRUE(session.isActive());

    // Each case spoils one thing: the first the category, the other two leave out one of the two
    // options. Each is made inactive as well, and the next sound must repair everything.
    const struct {
        AudioSession::Category category;
        unsigned options;
    } changes[] = {{AudioSession::Category::SoloAmbient, 3},
                   {AudioSession::Category::Playback, AudioSession::MixWithOthers},
                   {AudioSession::Category::Playback, AudioSession::DuckOthers}};
    for (const auto& change : changes) {
        session.setCategory(change.category, change.options);
        session.setActive(false);
        // The repair comes with the call itself and needs no named file.
        manager->playSound({});
        EXPECT_EQ(session.category(), AudioSession::Category::Playback);
        EXPECT_EQ(session.categoryOptions(), 3u);
        EXPECT_TRUE(session.isActive());
    }
    // The needed options are present along with one more bit, 3 | 4 = 7. The extra bit does not
    // count as damage, so the options stay at 7, and since nothing is repaired the session is not
    // made active either.
    session.setCategory(AudioSession::Category::Playback, 3 | 4);
    session.setActive(false);
    manager->playSound("sounds/dada.mp3");
    EXPECT_EQ(session.categoryOptions(), 7u) << "an intact session is left alone";
    EXPECT_FALSE(session.isActive());
}

// Run by the test below in a fresh process, where nothing has loaded the sound libraries yet.
TEST_F(SoundManagerTest, DISABLED_FirstKeyLoadsTheMediaStackAndSounds) {
    auto manager = makeManager(QStringLiteral("en"));
    QVSounds::selectSound(4);
    // Making a manager and choosing a mode must not load the libraries. This check only makes
    // sense in a process where no other test has played a sound before.
    ASSERT_FALSE(platform::MediaStack::isLoaded()) << "nothing has sounded yet";
    manager->playSoundForParluneButtonStr("7");
    EXPECT_TRUE(platform::MediaStack::isLoaded());
    EXPECT_EQ(events->lines, QByteArrayList{file("en.lproj/7.mp3")});
    ASSERT_TRUE(manager->audioPlayer());
    EXPECT_GT(manager->audioPlayer()->duration(), 0.1) << "the file was decoded";
    EXPECT_TRUE(manager->audioPlayer()->isPlaying());
}

TEST(SoundManagerStart, TheSoundLibrariesLoadWithTheFirstKeyAndPlayIt) {
    QProcess child;
    // GoogleTest skips names that start with DISABLED_ unless told otherwise, so the child needs
    // the extra flag besides the filter.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=SoundManagerTest.DISABLED_FirstKeyLoadsTheMediaStackAndSounds"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matches no test also ends with exit code 0, so the output must show that one
    // test really ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
