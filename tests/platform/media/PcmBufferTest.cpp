/*
 * Checks how MP3 files become float samples and how such samples are resampled to another rate and
 * speed. The decoding tests read bundled sounds and look at length, sample rate and loudness; the
 * resampling tests build their buffers by hand, so that the value at a given time can be
 * predicted. Files that cannot be decoded must give no buffer and an error text.
 */
#include "platform/media/PcmBuffer.h"
#include "platform/foundation/Bundle.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using platform::PcmBuffer;

namespace {

QString resource(const char* name) {
    return platform::Bundle::resourcesRoot() + u'/' + QLatin1String(name);
}

} // namespace

TEST(PcmBuffer, DecodesCommittedMp3s) {
    // Nominal lengths of the made sounds; MP3 framing adds up to about 0.1 s.
    const struct {
        const char* name;
        double seconds;
    } cases[] = {
        {"sounds/dada.mp3", 0.11},
        {"sounds/dongdong.mp3", 0.23},
        {"piano/P_0.mp3", 0.6},
        {"piano/P_d.mp3", 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto pcm = PcmBuffer::decode(resource(c.name), &error);
        ASSERT_TRUE(pcm) << error.toStdString();
        EXPECT_EQ(pcm->sampleRate, 22050);
        // The window runs from the nominal length to 0.12 s above it, so dada.mp3 may last from
        // 0.11 to 0.23 s.
        EXPECT_GE(pcm->duration(), c.seconds);
        EXPECT_LE(pcm->duration(), c.seconds + 0.12);
        // A peak above 0.1 rules out a result of the right length that is silent.
        EXPECT_GT(*std::max_element(pcm->samples.begin(), pcm->samples.end()), 0.1f);
    }
}

TEST(PcmBuffer, EveryRecordedVoiceDecodes) {
    const QStringList languages = {"ar", "de", "en", "es", "fr", "ja", "ko", "pt", "ru", "th", "zh",
                                   "vi", "it", "id", "da", "tr", "el", "nb", "sv", "fi", "nl"};
    const QStringList words = {"0",      "1",        "2",        "3",    "4",       "5",
                               "6",      "7",        "8",        "9",    "point",   "clear",
                               "divide", "multiply", "subtract", "plus", "percent", "equal"};
    for (const QString& language : languages)
        for (const QString& word : words) {
            const QString name = language + ".lproj/" + word + ".mp3";
            const auto pcm = PcmBuffer::decode(resource(name.toUtf8().constData()));
            // The first file that fails ends the whole test, so the message names the file.
            ASSERT_TRUE(pcm) << name.toStdString();
            EXPECT_GT(pcm->duration(), 0.1) << name.toStdString();
        }
}

TEST(PcmBuffer, UnreadableFilesFailWithAReason) {
    QTemporaryDir dir;
    QFile text(dir.filePath("not-audio.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not audio");
    // Closing flushes the text to disk before decode opens the file by its path.
    text.close();
    // The first path does not exist and the second holds no audio; either way the error must name
    // the path.
    for (const QString& path : {dir.filePath("missing.mp3"), text.fileName()}) {
        QString error;
        EXPECT_FALSE(PcmBuffer::decode(path, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
}

TEST(PcmBuffer, SpeedsThatAreNoSpeedMakeNoSound) {
    // One second of constant tone: there is plenty of input, so an empty result comes from the
    // speed alone.
    const PcmBuffer tone{std::vector<float>(22050, 0.5f), 22050};
    for (const double speed : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        const PcmBuffer out = tone.resampled(44100, speed);
        EXPECT_TRUE(out.samples.empty()) << speed;
        EXPECT_EQ(out.sampleRate, 44100);
    }
}

TEST(PcmBuffer, ResamplingScalesTheLengthBySpeedAndRate) {
    PcmBuffer ramp{std::vector<float>(22050), 22050};
    // The ramp climbs by 1/22050 a sample, so a sample's value equals its time in seconds.
    for (size_t i = 0; i < ramp.samples.size(); ++i)
        ramp.samples[i] = float(i) / 22050;
    const struct {
        int rate;
        double speed;
        double seconds;
    } cases[] = {{22050, 1.0, 1.0},
                 {22050, 1.5, 1 / 1.5},
                 {22050, 0.5, 2.0},
                 {44100, 1.0, 1.0},
                 {48000, 1.5, 1 / 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " x" << c.speed);
        const PcmBuffer out = ramp.resampled(c.rate, c.speed);
        EXPECT_EQ(out.sampleRate, c.rate);
        // The length may be off by two output samples, since a speed of 1.5 need not divide the
        // input evenly.
        EXPECT_NEAR(out.duration(), c.seconds, 2.0 / c.rate);
        // The ramp stays a ramp: what plays at a time is what was there at time x speed.
        const size_t middle = out.samples.size() / 2;
        // At rate 22050 and speed 1.5 about 14700 samples come out; number 7350 plays at 0.333 s
        // and must hold about 0.5.
        EXPECT_NEAR(out.samples[middle], double(middle) / c.rate * c.speed, 1e-3);
    }
}
