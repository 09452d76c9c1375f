/*
 * Checks the audio output by what it produces: the mixed WAV file, the callbacks of its tracks and
 * the event log. Tracks queue samples on a shared output, and advance(), drain() or close()
 * consumes them; callbacks come due as their samples are used up. The remaining tests cover the
 * exact JSON of events and the options taken from the environment.
 */
#include "platform/media/MediaTestSupport.h"

#include <QFile>
#include <sndfile.h>

using platform::AudioEvent;
using platform::AudioOutput;
using platform::AudioTrack;

namespace {

std::vector<float> constant(float value, size_t frames) {
    return std::vector<float>(frames, value);
}

} // namespace

class AudioOutputTest : public MediaTest {};

TEST_F(AudioOutputTest, WavFileHoldsTheMixOfWhatPlayed) {
    AudioTrack a(output), b(output);
    int played = 0;
    // At 22050 frames a second this lasts 0.1 s. The mix is 0.75 up to frame 1000, then 1.25
    // clipped to 1 up to frame 2000, then 0.5 from this track alone. Samples 0, 1500 and 2100
    // below probe the three parts.
    a.enqueue(constant(0.5f, 2205));
    a.whenPlayed([&] { ++played; });
    b.enqueue(constant(0.25f, 1000));
    b.enqueue(constant(0.75f, 1000)); // 0.5 + 0.75 clips
    b.whenPlayed([&] { ++played; });
    output.advance(0.01); // 220.5 frames: the half frame is carried over
    output.advance(0.01);
    EXPECT_EQ(played, 0);
    output.drain();
    EXPECT_EQ(played, 2);
    output.drain(); // nothing left: writes nothing
    // Time that passes with nothing queued must add no silence: the file stays at 2205 frames.
    output.advance(1.0);

    SF_INFO info{};
    // The output is still open, so the header must already be right after drain().
    SNDFILE* file =
        sf_open(QFile::encodeName(dir.filePath("out.wav")).constData(), SFM_READ, &info);
    ASSERT_TRUE(file);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.samplerate, 22050);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frames, 2205);
    std::vector<short> pcm(size_t(info.frames));
    sf_readf_short(file, pcm.data(), info.frames);
    sf_close(file);
    EXPECT_NEAR(pcm[0], 0.75 * 32767, 2);
    EXPECT_EQ(pcm[1500], 32767);
    EXPECT_NEAR(pcm[2100], 0.5 * 32767, 2);
}

TEST_F(AudioOutputTest, ClosingWritesWhatIsStillQueued) {
    {
        AudioTrack track(output);
        track.enqueue(constant(0.1f, 500));
        // Consumes 220 of the 500 frames, which leaves 280 for close() to write.
        output.advance(0.01);
        output.close();
    }
    EXPECT_EQ(written().samples.size(), 500u);
}

TEST_F(AudioOutputTest, PlayedCallbacksOfAClearedTrackNeverRun) {
    AudioTrack track(output);
    bool played = false;
    track.enqueue(constant(0.1f, 100));
    track.whenPlayed([&] { played = true; });
    // Clearing drops the waiting callback along with the samples.
    track.clear();
    output.drain();
    EXPECT_FALSE(played);

    track.whenPlayed([&] { played = true; }); // nothing queued: due at the next consumption
    output.advance(0.001);
    EXPECT_TRUE(played);
}

TEST(AudioEvent, JsonLines) {
    // Compared byte for byte: keys are in alphabetical order, and 0.7f must appear as 0.7, not as
    // the 0.699999988 it becomes when widened to double.
    const struct {
        AudioEvent event;
        const char* json;
    } cases[] = {
        {AudioEvent::file("piano/P_d.mp3", 1.5f),
         R"({"event":"file","name":"piano/P_d.mp3","rate":1.5})"},
        {AudioEvent::file("en.lproj/7.mp3", 0.7f),
         R"({"event":"file","name":"en.lproj/7.mp3","rate":0.7})"},
        {AudioEvent::speech("12.5", 0.6f, "en-US"),
         R"({"event":"speech","language":"en-US","rate":0.6,"text":"12.5"})"},
        {AudioEvent::speech("Égal \"÷\"", 1.0f, "fr"),
         R"({"event":"speech","language":"fr","rate":1,"text":"Égal \"÷\""})"},
        {AudioEvent::stop(), R"({"event":"stop"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.event.toJson(), QByteArray(c.json));
}

TEST(AudioEvent, LogFileHasOneLinePerEvent) {
    QTemporaryDir dir;
    AudioOutput::Options options;
    options.eventLogPath = dir.filePath("events.jsonl");
    options.resourceFolder = dir.path();
    AudioOutput output(options);
    output.logEvent(AudioEvent::file(output.resourceName(dir.filePath("sounds/dada.mp3")), 1));
    output.logEvent(AudioEvent::stop());

    // Read while the output is still open, so each event must reach the file as it is logged.
    QFile log(options.eventLogPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        log.readAll(),
        "{\"event\":\"file\",\"name\":\"sounds/dada.mp3\",\"rate\":1}\n{\"event\":\"stop\"}\n");
    // A path outside the resource folder is kept whole.
    EXPECT_EQ(output.resourceName("/elsewhere/x.mp3"), "/elsewhere/x.mp3");
}

TEST(AudioOutputOptions, EnvironmentNamesTheFilesAndOffscreenRunsHaveNoDevice) {
    qputenv("PARLUNE_AUDIO_OUT", "/tmp/a.wav");
    qputenv("PARLUNE_AUDIO_LOG", "/tmp/a.jsonl");
    const auto options = AudioOutput::Options::fromEnvironment();
    // Removed before the checks, so that later tests do not inherit the variables.
    qunsetenv("PARLUNE_AUDIO_OUT");
    qunsetenv("PARLUNE_AUDIO_LOG");
    EXPECT_EQ(options.wavPath, "/tmp/a.wav");
    EXPECT_EQ(options.eventLogPath, "/tmp/a.jsonl");
    EXPECT_FALSE(options.useDevice);
}
