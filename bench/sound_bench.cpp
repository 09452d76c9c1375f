// Time a key press spends on the main thread before it returns, per sound mode.
#include "calculator/sound/QVSoundManager.h"
#include "calculator/sound/QVSounds.h"
#include "calculator/sound/TextToVoiceManager.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioOutput.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Presses keys in one mode and language; reports the median and the slowest press.
void pressKeys(benchmark::State& state, qint64 mode, const char* language, const char* what) {
    // Declared before the manager, so it is destroyed after it and the folder outlives the
    // manager's use of it.
    QTemporaryDir dir;
    platform::DataFolder::setRoot(dir.path());
    platform::UserDefaults::resetStandard();
    platform::Environment::setPreferredLanguages({QString::fromUtf8(language)});
    KelvorQVSettingsAppConfig::shareInstance().setInternetConnected(true);
    QVSounds::selectSound(mode);
    QVSoundManager manager;
    const QStringList keys = {"7", "x", "ac", "=", ".", "÷"};
    std::vector<double> ms;
    for (auto _ : state) {
        // The number of presses timed so far picks the key, so the six keys take turns and 120
        // presses give each one 20.
        const QString& key = keys[ms.size() % keys.size()];
        const auto start = Clock::now();
        manager.playSoundForParluneButtonStr(key);
        const std::chrono::duration<double> took = Clock::now() - start;
        // The library takes manual times in seconds, while the list for the summary line holds
        // milliseconds.
        state.SetIterationTime(took.count());
        ms.push_back(took.count() * 1000);
        // Draining comes after the time is taken, so its cost stays out of the figures.
        platform::AudioOutput::shared().drain();
    }
    TextToVoiceManager::shareInstance().stopRead();
    // Sorting puts the median in the middle and the slowest press last. With 120 presses the
    // median printed is the 61st value. At least one press is needed.
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.2f ms, slowest %.2f ms over %zu presses\n", what, ms[ms.size() / 2],
                ms.back(), ms.size());
    platform::UserDefaults::resetStandard();
    platform::DataFolder::resetRoot();
}

void BM_ClickKey(benchmark::State& state) {
    pressKeys(state, QVSoundTypeDada, "en", "click sound");
}
void BM_PianoKey(benchmark::State& state) {
    pressKeys(state, QVSoundTypePiano, "en", "piano note");
}
void BM_RecordedVoiceKey(benchmark::State& state) {
    pressKeys(state, QVSoundTypeSpeech, "en", "recorded voice");
}
// Same mode as the recorded voice; only the preferred language differs.
void BM_SpokenKey(benchmark::State& state) {
    pressKeys(state, QVSoundTypeSpeech, "he", "key speech");
}
// A fixed count spares the library its trial runs to find one, so a single run prints one summary
// line over all 120 presses. Manual time makes it report the measured span alone, without the
// drain.
BENCHMARK(BM_ClickKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_PianoKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_RecordedVoiceKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_SpokenKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
