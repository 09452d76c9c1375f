// Time the input model spends on one key press: an operator checks the whole typed line and
// computes it, the engine resuming from where the line parts from the one it computed before,
// and "=" also stores the line in the history database.
#include "calculator/QVCalculatorInputModel.h"
#include "calculator/sound/QVSoundManager.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A themed screen with its sound switch off, so that only the model itself is timed.
class Session {
public:
    Session() {
        platform::DataFolder::setRoot(dir.path());
        platform::UserDefaults::resetStandard();
        QVSoundManager::shareInstance().setSoundEnable(false);
    }
    ~Session() {
        platform::UserDefaults::resetStandard();
        platform::DataFolder::resetRoot();
    }

    QTemporaryDir dir;
    std::shared_ptr<QVCalculatorInputModel> model =
        QVCalculatorInputModel::create(QVCalculatorInputModel::Screen::Themed);
};

// "+" at the end of a line of n terms, then backspace (which computes nothing). The engine
// computes only the last number again, as it would one just typed; what grows with n is the
// check of the line and its copies.
void BM_OperatorOnLine(benchmark::State& state) {
    Session session;
    QVCalculatorInputModel& model = *session.model;
    for (int64_t i = 0; i < state.range(0); ++i) {
        model.onNumberParluneButtonTouched(107);
        model.onPlusParluneButtonTouched();
    }
    model.onNumberParluneButtonTouched(107);
    for (auto _ : state) {
        model.onPlusParluneButtonTouched();
        model.onInputDeleteParluneButtonTouched();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OperatorOnLine)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

// "=" ending a short line, which is stored each time (two lines in turn, so none repeats the
// line before it).
void BM_EnterStoresLine(benchmark::State& state) {
    Session session;
    QVCalculatorInputModel& model = *session.model;
    int digit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.onNumberParluneButtonTouched(107);
        model.onPlusParluneButtonTouched();
        model.onNumberParluneButtonTouched(108 + digit);
        digit = 1 - digit;
        state.ResumeTiming();
        model.onEnterParluneButtonTouched();
    }
}
BENCHMARK(BM_EnterStoresLine)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
