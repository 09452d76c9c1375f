/*
 * Plays bundled MP3 files through an AudioPlayer into the fixture's device-free output and checks
 * three results against each other: the finish callback, the samples in the WAV file and the
 * recorded event lines. The tests move playback on with output.advance or output.drain, so lengths
 * can be compared to about a millisecond.
 */
#include "platform/media/AudioPlayer.h"
#include "platform/media/MediaTestSupport.h"

#include <limits>

using platform::AudioPlayer;

class AudioPlayerTest : public MediaTest {
protected:
    std::shared_ptr<AudioPlayer> load(const QString& name) {
        QString error;
        auto player = AudioPlayer::withContentsOfFile(resource(name), &error, output);
        EXPECT_TRUE(player) << error.toStdString();
        return player;
    }
};

TEST_F(AudioPlayerTest, RatePlaysFasterOrSlowerOnlyWhenEnabled) {
    // The effective rate is the asked rate held within 0.5 to 1.5, so 3.0 plays at 1.5 and 0.1 at
    // 0.5. Infinities land on the nearer end, NaN counts as 1, and a disabled rate is ignored.
    const struct {
        bool enable;
        float rate;
        float effective;
    } cases[] = {{true, 1.0f, 1.0f},
                 {true, 1.5f, 1.5f},
                 {true, 0.5f, 0.5f},
                 {true, 3.0f, 1.5f},
                 {true, 0.1f, 0.5f},
                 {false, 1.5f, 1.0f},
                 {true, std::numeric_limits<float>::quiet_NaN(), 1.0f},
                 {true, std::numeric_limits<float>::infinity(), 1.5f},
                 {true, -std::numeric_limits<float>::infinity(), 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enable << " " << c.rate);
        // The output and the recorder serve all cases, so old events are cleared here and the
        // sample count is taken below to measure this case alone.
        events->lines.clear();
        auto player = load("piano/P_3.mp3");
        int finished = 0;
        // Adds the flag itself, so a count of 1 means one finish, reported as successful.
        player->setDidFinishPlaying([&](bool successfully) { finished += successfully; });
        player->setEnableRate(c.enable);
        player->setRate(c.rate);
        const double expected = player->duration() / c.effective;
        const qint64 before = written().samples.size();

        ASSERT_TRUE(player->prepareToPlay());
        ASSERT_TRUE(player->play());
        // Stops 10 ms short of the end, then steps 10 ms past it, to bracket the moment of
        // finishing.
        output.advance(expected - 0.01);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(finished, 0);
        output.advance(0.02);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(finished, 1);

        EXPECT_NEAR(double(written().samples.size() - before) / 22050, expected, 1e-3);
        // The event carries the effective rate, not the asked one: 3.0 is recorded as 1.5.
        const QByteArray rate = QByteArray::number(c.effective);
        EXPECT_EQ(events->lines,
                  QByteArrayList{R"({"event":"file","name":"piano/P_3.mp3","rate":)" + rate + "}"});
    }
}

TEST_F(AudioPlayerTest, StopCutsTheSoundOffWithoutFinishing) {
    auto player = load("sounds/dongdong.mp3");
    bool finished = false;
    player->setDidFinishPlaying([&](bool) { finished = true; });
    player->play();
    output.advance(0.05);
    player->stop();
    // A second stop finds nothing playing and must not add a second stop event.
    player->stop();
    output.drain();

    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(finished);
    EXPECT_NEAR(written().duration(), 0.05, 1e-3);
    EXPECT_EQ(events->lines,
              (QByteArrayList{R"({"event":"file","name":"sounds/dongdong.mp3","rate":1})",
                              R"({"event":"stop"})"}));
}

TEST_F(AudioPlayerTest, PlaysAgainFromTheStartAfterFinishing) {
    auto player = load("sounds/dada.mp3");
    int finished = 0;
    player->setDidFinishPlaying([&](bool) { ++finished; });
    player->play();
    EXPECT_TRUE(player->play()); // already playing: no second start
    output.drain();
    player->play();
    output.drain();
    EXPECT_EQ(finished, 2);
    EXPECT_NEAR(written().duration(), 2 * player->duration(), 1e-3);
}

TEST_F(AudioPlayerTest, ReleasingAPlayingPlayerSilencesIt) {
    bool finished = false;
    {
        // The test's one reference ends with the block, before any output time has passed, so not
        // a single sample may be written.
        auto player = load("sounds/dada.mp3");
        player->setDidFinishPlaying([&](bool) { finished = true; });
        player->play();
    }
    output.drain();
    EXPECT_FALSE(finished);
    EXPECT_EQ(written().samples.size(), 0u);
}

TEST_F(AudioPlayerTest, MissingFileMakesNoPlayer) {
    QString error;
    EXPECT_FALSE(AudioPlayer::withContentsOfFile(resource("sounds/none.mp3"), &error, output));
    EXPECT_FALSE(error.isEmpty());
}
