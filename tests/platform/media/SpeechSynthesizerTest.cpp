/*
 * Speaks utterances through a SpeechSynthesizer into the fixture's device-free output and checks
 * the sound written, the recorded events and the finish and cancel callbacks. Voice lookup and the
 * rate scale are tested on their own, without an output. An utterance is built with its rate and
 * voice first and then queued; the tests move the sound on by hand, so the state before, during
 * and after speech can be checked.
 */
#include "platform/media/SpeechSynthesizer.h"
#include "platform/media/MediaTestSupport.h"

#include <QLocale>
#include <algorithm>

#include <limits>

using platform::SpeechSynthesizer;
using platform::SpeechUtterance;
using platform::SpeechVoice;

namespace {

// An empty language leaves the voice unset. For a code without a voice the lookup's empty result
// is passed to setVoice, which the default voice test relies on.
std::shared_ptr<SpeechUtterance> utterance(const QString& text, const QString& language = {},
                                           float rate = SpeechUtterance::kDefaultSpeechRate) {
    auto made = std::make_shared<SpeechUtterance>(text);
    made->setRate(rate);
    if (!language.isEmpty())
        made->setVoice(SpeechVoice::voiceWithLanguage(language));
    return made;
}

// Takes absolute values, so a negative swing counts as loud too; an empty buffer gives 0.
float peak(const platform::PcmBuffer& pcm) {
    float most = 0;
    for (float s : pcm.samples)
        most = std::max(most, std::abs(s));
    return most;
}

} // namespace

class SpeechTest : public MediaTest {
protected:
    // Built on the base class's output, which exists before this member and is destroyed after it.
    SpeechSynthesizer synthesizer{output};
};

TEST(SpeechVoice, FindsVoicesByLanguageCode) {
    // The voice keeps the code as it was asked, while the identifier names the voice found:
    // "de_DE" stays "de_DE" but resolves to the general German voice.
    const struct {
        const char* code;
        const char* identifier;
    } cases[] = {
        {"en-US", "gmw/en-US"}, {"en", "gmw/en"},
        {"pt-BR", "roa/pt-BR"}, {"zh-Hant-TW", "sit/cmn-Latn-pinyin"},
        {"de_DE", "gmw/de"},    {"ar", "sem/ar"},
        {"ja", "jpx/ja"},       {"nb", "gmq/nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto voice = SpeechVoice::voiceWithLanguage(c.code);
        ASSERT_TRUE(voice);
        EXPECT_EQ(voice->language(), c.code);
        EXPECT_EQ(voice->identifier(), c.identifier);
    }
    // Lookup makes no fallback of its own; a code without a voice gives an empty result.
    for (const char* unknown : {"xx", "qq-ZZ", ""})
        EXPECT_FALSE(SpeechVoice::voiceWithLanguage(unknown)) << unknown;
}

TEST(SpeechUtterance, RateScaleMapsOntoWordsPerMinute) {
    // The table fits two straight lines, from 80 to 175 words over rates 0 to 0.5 and from 175 to
    // 450 over 0.5 to 1. So 0.25 gives 127.5, rounded to 128, and 0.6 gives 175 + 0.2 x 275 = 230.
    // Rates beyond the ends are held at 80 or 450, and NaN counts as 0.5.
    const struct {
        float rate;
        int wpm;
    } cases[] = {{-1.0f, 80},
                 {0.0f, 80},
                 {0.25f, 128},
                 {0.5f, 175},
                 {0.6f, 230},
                 {1.0f, 450},
                 {2.0f, 450},
                 {std::numeric_limits<float>::quiet_NaN(), 175},
                 {std::numeric_limits<float>::infinity(), 450},
                 {-std::numeric_limits<float>::infinity(), 80}};
    for (const auto& c : cases) {
        SpeechUtterance spoken("7");
        spoken.setRate(c.rate);
        EXPECT_EQ(spoken.wordsPerMinute(), c.wpm) << c.rate;
    }
}

TEST_F(SpeechTest, SpeaksInTheVoiceOfEachLanguage) {
    for (const char* code : {"en-US", "de", "zh", "ja", "ar", "el"}) {
        SCOPED_TRACE(code);
        const qint64 before = written().samples.size();
        synthesizer.speakUtterance(utterance("12.5", code));
        // Speaking is true from the call on, before any output time has passed.
        EXPECT_TRUE(synthesizer.isSpeaking());
        output.drain();
        EXPECT_FALSE(synthesizer.isSpeaking());
        platform::PcmBuffer spoken = written();
        // The file grows from language to language, so the earlier speech is cut off before length
        // and loudness are measured.
        spoken.samples.erase(spoken.samples.begin(), spoken.samples.begin() + before);
        EXPECT_GT(spoken.duration(), 0.3);
        EXPECT_GT(peak(spoken), 0.05f);
    }
}

TEST_F(SpeechTest, WithoutAVoiceForTheCodeTheDefaultVoiceSpeaks) {
    ASSERT_FALSE(SpeechVoice::voiceWithLanguage("xx"));
    synthesizer.speakUtterance(utterance("7", "xx"));
    output.drain();
    EXPECT_GT(written().duration(), 0.2);
    // The event names the language of the voice that really speaks, not the "xx" that was asked
    // for.
    EXPECT_EQ(events->lines.value(0), R"({"event":"speech","language":")" +
                                          SpeechVoice::defaultVoice().language().toUtf8() +
                                          R"(","rate":0.5,"text":"7"})");
}

TEST_F(SpeechTest, FasterRatesSpeakShorter) {
    double seconds[2];
    for (int i = 0; i < 2; ++i) {
        const qint64 before = written().samples.size();
        synthesizer.speakUtterance(utterance("123.456", "en", i == 0 ? 0.5f : 1.0f));
        output.drain();
        seconds[i] = double(written().samples.size() - before) / 22050;
    }
    // The rates stand for 175 and 450 words a minute, a ratio of about 0.39; the limit of 0.6
    // leaves some room.
    EXPECT_LT(seconds[1], seconds[0] * 0.6);
}

TEST_F(SpeechTest, UtterancesQueueAndFinishInOrder) {
    QStringList finished;
    synthesizer.setDidFinishUtterance(
        [&](const auto& spoken) { finished.append(spoken->speechString()); });
    synthesizer.speakUtterance(utterance("Equals", "en-US"));
    synthesizer.speakUtterance(utterance("12.5", "en-US", 0.6f));
    // After 50 ms the first word is still sounding, so neither utterance may have finished.
    output.advance(0.05);
    EXPECT_TRUE(finished.isEmpty());
    output.drain();
    EXPECT_EQ(finished, (QStringList{"Equals", "12.5"}));
    EXPECT_EQ(
        events->lines,
        (QByteArrayList{R"({"event":"speech","language":"en-US","rate":0.5,"text":"Equals"})",
                        R"({"event":"speech","language":"en-US","rate":0.6,"text":"12.5"})"}));
}

TEST_F(SpeechTest, StopIsImmediateAndCancelsOnlyTheCurrentUtterance) {
    QStringList finished, cancelled;
    synthesizer.setDidFinishUtterance(
        [&](const auto& spoken) { finished.append(spoken->speechString()); });
    synthesizer.setDidCancelUtterance(
        [&](const auto& spoken) { cancelled.append(spoken->speechString()); });
    synthesizer.speakUtterance(utterance("Multiplied by", "en"));
    synthesizer.speakUtterance(utterance("12.5", "en"));
    output.advance(0.1);

    EXPECT_TRUE(synthesizer.stopSpeaking());
    EXPECT_FALSE(synthesizer.isSpeaking());
    // The result tells whether there was speech to stop, so the second call answers false.
    EXPECT_FALSE(synthesizer.stopSpeaking());
    output.drain();
    EXPECT_EQ(cancelled, QStringList{"Multiplied by"});
    EXPECT_TRUE(finished.isEmpty());
    // Draining after the stop adds no sound, so the queued "12.5" was dropped too, and it reports
    // neither a finish nor a cancel.
    EXPECT_NEAR(written().duration(), 0.1, 1e-3);
    // One event for each of the two utterances and one stop; the second stop call adds none.
    EXPECT_EQ(events->lines.size(), 3);
    EXPECT_EQ(events->lines.last(), R"({"event":"stop"})");

    // Speech after a stop plays normally.
    synthesizer.speakUtterance(utterance("5", "en"));
    output.drain();
    EXPECT_EQ(finished, QStringList{"5"});
}
