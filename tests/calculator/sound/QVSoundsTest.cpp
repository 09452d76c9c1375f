/*
 * The mapping from sound mode and key to a resource file is checked here, along with the presence
 * of those files in the app bundle and the way the chosen mode is stored, read and named. One
 * table of keys drives both the mapping test and the resource test, so a key added to it is
 * covered by both. Tests that touch the stored choice use the fixture, which gives them their own
 * settings.
 */
#include "calculator/sound/QVSounds.h"
#include "calculator/sound/SoundTestSupport.h"
#include "platform/foundation/Bundle.h"
#include "shell/KelvorOxloLocalizeUtil.h"

namespace {

// Every key the screens pass, with its piano note and its recorded voice.
const struct KeySounds {
    const char* key;
    const char* piano;
    // A bare name such as "7.mp3" lies in the folder of each recorded language; a value that
    // starts with "sounds/" is the shared click, for keys without a voice.
    const char* voice;
} kKeys[] = {
    {"0", "piano/P_0.mp3", "0.mp3"},           {"1", "piano/P_1.mp3", "1.mp3"},
    {"2", "piano/P_2.mp3", "2.mp3"},           {"3", "piano/P_3.mp3", "3.mp3"},
    {"4", "piano/P_4.mp3", "4.mp3"},           {"5", "piano/P_5.mp3", "5.mp3"},
    {"6", "piano/P_6.mp3", "6.mp3"},           {"7", "piano/P_7.mp3", "7.mp3"},
    {"8", "piano/P_8.mp3", "8.mp3"},           {"9", "piano/P_9.mp3", "9.mp3"},
    {".", "piano/P_d.mp3", "point.mp3"},       {"ac", "piano/P_c.mp3", "clear.mp3"},
    {"(", "piano/P_c.mp3", "sounds/dada.mp3"}, {")", "piano/P_c.mp3", "sounds/dada.mp3"},
    {"÷", "piano/P_d.mp3", "divide.mp3"},      {"x", "piano/P_d.mp3", "multiply.mp3"},
    {"-", "piano/P_d.mp3", "subtract.mp3"},    {"+", "piano/P_d.mp3", "plus.mp3"},
    {"%", "piano/P_d.mp3", "percent.mp3"},     {"=", "piano/P_d.mp3", "equal.mp3"},
    {"←", "piano/P_d.mp3", "sounds/dada.mp3"}, {"10", "piano/P_d.mp3", "sounds/dada.mp3"},
    {"", "piano/P_d.mp3", "sounds/dada.mp3"},
};

} // namespace

class QVSoundsTest : public SoundTest {};

TEST(QVSounds, FileTableGivesEachKeyItsSoundInEveryMode) {
    for (const KeySounds& k : kKeys) {
        const QString key = QString::fromUtf8(k.key);
        SCOPED_TRACE(k.key);
        // Silent (0) and numbers out of range (5, -1) also get the click file, so the mapping
        // itself does not keep mode 0 quiet; its caller has to.
        for (qint64 click : {0, 1, 5, -1})
            EXPECT_EQ(QVSounds::pathForParluneAlarmSound(click, key), "sounds/dada.mp3") << click;
        EXPECT_EQ(QVSounds::pathForParluneAlarmSound(2, key), "sounds/dongdong.mp3");
        EXPECT_EQ(QVSounds::pathForParluneAlarmSound(3, key), k.piano);
        EXPECT_EQ(QVSounds::pathForParluneAlarmSound(4, key), k.voice);
    }
}

TEST(QVSounds, EveryNamedFileIsAmongTheResourcesInEveryRecordedLanguage) {
    const platform::Bundle bundle = platform::Bundle::main();
    const QStringList languages = {"ar", "de", "en", "es", "fr", "ja", "ko", "pt", "ru", "th", "zh",
                                   "vi", "it", "id", "da", "tr", "el", "nb", "sv", "fi", "nl"};
    for (const KeySounds& k : kKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_FALSE(bundle.pathForResource(k.piano, {}).isEmpty());
        const QString voice = QString::fromUtf8(k.voice);
        // The shared click belongs to no language, so one lookup is enough and the language loop
        // is skipped.
        if (voice.startsWith(u"sounds/")) {
            EXPECT_FALSE(bundle.pathForResource(voice, {}).isEmpty());
            continue;
        }
        // A voice must be found in each of the 21 languages; the stream names the one that lacks
        // it.
        for (const QString& language : languages)
            EXPECT_FALSE(bundle.pathForResource(voice, {}, {}, language).isEmpty())
                << language.toStdString();
    }
}

TEST_F(QVSoundsTest, SelectedSoundReadsOutOfRangeNumbersAsSpeech) {
    EXPECT_EQ(QVSounds::soundsTypes(), (QList<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(QVSounds::selectedSound(), 4) << "nothing stored";
    // Numbers from 0 to 4 come back unchanged, and those below or above, such as -1 and 7, read as
    // 4.
    const struct {
        qint64 stored;
        qint64 read;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 4}, {-1, 4}, {INT64_MIN, 4}};
    for (const auto& c : cases) {
        defaults().setInteger(kKeySelectButtonSound, c.stored);
        EXPECT_EQ(QVSounds::selectedSound(), c.read) << c.stored;
    }
    // The unreadable text becomes 0 before the range is looked at, and 0 is in range, so the
    // result is silent rather than the speech default.
    defaults().setString(kKeySelectButtonSound, QStringLiteral("piano"));
    EXPECT_EQ(QVSounds::selectedSound(), 0) << "a text that is no number reads 0";
}

TEST_F(QVSoundsTest, SelectSoundIsWrittenAtOnce) {
    QVSounds::selectSound(2);
    // Only a value already written to disk is visible to a second store on the same file.
    platform::UserDefaults reopened(defaults().filePath());
    EXPECT_EQ(reopened.integer(kKeySelectButtonSound), 2);
    EXPECT_EQ(QVSounds::selectedSound(), 2);
}

TEST(QVSounds, SoundNamesComeFromTheTextTables) {
    // A number out of range, here 9, takes the name of silent, unlike selectedSound, which reads
    // such a number as speech.
    const struct {
        qint64 sound;
        const char* key;
        const char* fallback;
    } cases[] = {{1, "Sound One", "Sound One"},
                 {2, "Sound Two", "Sound Two"},
                 {3, "Piano Sound", "Piano Sound"},
                 {4, "Speech", "Speech"},
                 {0, "Silent", "无声"},
                 {9, "Silent", "无声"}};
    for (const auto& c : cases) {
        const QString name = QVSounds::soundNameForAlarmSound(c.sound);
        EXPECT_EQ(name, KelvorOxloLocalizeUtil::localizedStringForKey(
                            QString::fromUtf8(c.key), QString::fromUtf8(c.fallback)))
            << c.sound;
        EXPECT_FALSE(name.isEmpty());
    }
    // The comparison with the text tables would also pass if they gave one text for every key, so
    // two names are checked to differ.
    EXPECT_NE(QVSounds::soundNameForAlarmSound(3), QVSounds::soundNameForAlarmSound(4));
}
