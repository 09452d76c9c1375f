/*
 * Checks that the pump consumes the audio output in clock ticks for as long as a sound needs it,
 * then stops by itself. Each sound is started and handed to runWhile() with its condition, and
 * moving the manual clock runs the ticks without real waiting.
 */
#include "platform/media/AudioOutputPump.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/MediaTestSupport.h"

using platform::AudioOutputPump;
using platform::AudioPlayer;

class AudioOutputPumpTest : public MediaTest {
protected:
    // Declaration order matters: the scheduler is built from the clock and the pump from the
    // scheduler.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Scheduler scheduler{clock};
    AudioOutputPump pump{output, scheduler};

    std::shared_ptr<AudioPlayer> playing(const QString& name) {
        auto player = AudioPlayer::withContentsOfFile(resource(name), nullptr, output);
        player->play();
        pump.runWhile(player, &AudioPlayer::isPlaying);
        return player;
    }
};

TEST_F(AudioOutputPumpTest, ClockTimeConsumesTheOutputUntilNothingPlays) {
    auto player = playing("sounds/dada.mp3");
    const double length = player->duration();
    EXPECT_TRUE(pump.isRunning());

    clock->advance(length / 2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(written().duration(), length / 2, AudioOutputPump::kTickSeconds);

    // The extra tick covers an end that falls between two ticks.
    clock->advance(length / 2 + AudioOutputPump::kTickSeconds);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(pump.isRunning());
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(AudioOutputPumpTest, RunsForTheLongestOfSeveralSoundsAndStopsForAGoneOne) {
    auto shorter = playing("sounds/dada.mp3");
    auto longer = playing("en.lproj/7.mp3");
    ASSERT_LT(shorter->duration(), longer->duration());

    clock->advance(shorter->duration() + AudioOutputPump::kTickSeconds);
    EXPECT_FALSE(shorter->isPlaying());
    EXPECT_TRUE(longer->isPlaying());
    EXPECT_TRUE(pump.isRunning());

    // This drops the test's only reference. A pump that kept the player alive would go on running
    // for it.
    longer.reset();
    clock->advance(AudioOutputPump::kTickSeconds);
    EXPECT_FALSE(pump.isRunning());
}

TEST_F(AudioOutputPumpTest, NothingToWaitForSchedulesNothing) {
    pump.runWhile([] { return false; });
    clock->advance(1);
    EXPECT_FALSE(pump.isRunning());
    // An empty condition cannot be called and must count as nothing to wait for.
    pump.runWhile({});
    EXPECT_EQ(scheduler.pendingCount(), 0);
}
