// Time from a result-speech request to its sound reaching the audio output.
#include "platform/media/SpeechEngine.h"
#include "platform/media/SpeechSynthesizer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

AudioOutput& benchOutput() {
    static AudioOutput output(AudioOutput::Options{});
    return output;
}

void report(const char* what, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.2f ms over %zu requests\n", what, ms[ms.size() / 2], ms.size());
}

// The whole request as the calculator makes it: voice by language, utterance, speak. Every
// sample, the first included, is on the output when speakUtterance returns.
void BM_ResultSpeechRequest(benchmark::State& state) {
    SpeechSynthesizer synthesizer(benchOutput());
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto utterance = std::make_shared<SpeechUtterance>(QStringLiteral("12.5"));
        utterance->setRate(0.6f);
        utterance->setVoice(SpeechVoice::voiceWithLanguage(QStringLiteral("en-US")));
        synthesizer.speakUtterance(utterance);
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000);
        benchOutput().drain();
    }
    report("result speech, request to all samples on the output", ms);
}
BENCHMARK(BM_ResultSpeechRequest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// espeak-ng alone: request to its first piece of PCM.
void BM_EngineFirstChunk(benchmark::State& state) {
    SpeechEngine& engine = SpeechEngine::shared();
    const QString voice = SpeechVoice::voiceWithLanguage(QStringLiteral("en-US"))->identifier();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::optional<double> first;
        engine.synthesize(QStringLiteral("12.5"), voice, 230, [&](std::span<const short>) {
            if (!first)
                first = std::chrono::duration<double>(Clock::now() - start).count();
        });
        state.SetIterationTime(first.value_or(0));
        ms.push_back(first.value_or(0) * 1000);
    }
    report("result speech, request to first sample", ms);
}
BENCHMARK(BM_EngineFirstChunk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
