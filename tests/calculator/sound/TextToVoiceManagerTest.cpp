/*
 * Drives the shared speech object and a local sound manager and compares what they record, in
 * order, in one event list. Reading adds a line per non-empty text, and stopping adds one stop
 * line however often it is asked.
 */
#include "calculator/sound/QVSoundManager.h"
#include "calculator/sound/SoundTestSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Application.h"

class TextToVoiceManagerTest : public SoundTest {};

TEST_F(TextToVoiceManagerTest, ReadQueuesAndIgnoresEmptyText) {
    TextToVoiceManager& speech = TextToVoiceManager::shareInstance();
    speech.read("1");
    speech.read("");
    speech.read("2");
    EXPECT_EQ(events->lines, (QByteArrayList{SoundTest::speech("1"), SoundTest::speech("2")}));
    speech.stopRead();
    speech.stopRead();
    EXPECT_FALSE(speech.isSpeaking());
    // Two speech lines plus one line for both stops together, so the repeated stop records
    // nothing.
    EXPECT_EQ(events->lines.size(), 3);
}

TEST_F(TextToVoiceManagerTest, BackgroundStopsSpeechAtOnceButNotFileSounds) {
    QVSoundManager manager;
    TextToVoiceManager& speech = TextToVoiceManager::shareInstance();
    manager.playSound("sounds/dongdong.mp3");
    speech.read("Ten");
    speech.read("Eleven");
    platform::NotificationCenter::defaultCenter().post(
        platform::kApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(speech.isSpeaking());
    EXPECT_TRUE(manager.audioPlayer()->isPlaying());
    // One stop ends both queued texts, and the file sound adds no stop of its own.
    EXPECT_EQ(events->lines, (QByteArrayList{file("sounds/dongdong.mp3"), SoundTest::speech("Ten"),
                                             SoundTest::speech("Eleven"), stop()}));

    // Clearing the list lets the last comparison see only what is spoken after the background
    // stop.
    events->lines.clear();
    speech.read("Twelve");
    EXPECT_TRUE(speech.isSpeaking()) << "a new synthesizer speaks";
    finishPlaying();
    EXPECT_FALSE(speech.isSpeaking());
    EXPECT_EQ(events->lines, QByteArrayList{SoundTest::speech("Twelve")});
}
