// Time from a click on a key of the colour-skin screen to its updated labels and history list
// (the click handled and the posted layout and paint work done), with 0, 10,000 and 100,000
// rows in the history: a digit, an operator and "=" (which stores a row and reloads the list);
// also a digit on a line of 10,000 characters, and "=" while another process holds the
// history database's write lock.
#include "bench/HistorySeed.h"
#include "calculator/QVCaculatorViewController.h"
#include "calculator/sound/QVSounds.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <map>
#include <memory>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

// The real screen as the window's root over a history of `rows` calculations, keys silent,
// on a manual clock that moves only between timed clicks.
class Screen {
public:
    explicit Screen(int rows) {
        platform::DataFolder::setRoot(dir.path());
        platform::UserDefaults::resetStandard();
        QVSounds::selectSound(QVSoundTypeSilent);
        seed(rows);
        platform::Scheduler::shared().setClock(clock);
        window.makeKeyAndVisible();
        window.setRootViewController(controller);
        settle();
        list = controller->view()->findChild<platform::TableView*>("historyList");
    }

    ~Screen() {
        platform::Scheduler::shared().cancelAll();
        platform::UserDefaults::resetStandard();
    }

    // Lets animations and delayed work finish.
    void settle() {
        clock->advance(1);
        QCoreApplication::processEvents();
    }

    void click(const char* key) {
        platform::SyntheticTouch::tap(
            controller->view()->findChild<QAbstractButton*>(QString::fromLatin1(key)));
    }

    // Seconds from the click to the screen brought up to date.
    double timedClick(const char* key) {
        const auto start = Steady::now();
        click(key);
        QCoreApplication::processEvents();
        return std::chrono::duration<double>(Steady::now() - start).count();
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Window window;
    std::shared_ptr<QVCaculatorViewController> controller =
        std::make_shared<QVCaculatorViewController>();
    platform::TableView* list = nullptr;
};

std::map<int, std::unique_ptr<Screen>>& screens() {
    static std::map<int, std::unique_ptr<Screen>> made;
    return made;
}

// One screen per history size, kept between the runs the library makes.
Screen& screenWith(int rows) {
    auto& made = screens();
    if (!made.contains(rows)) {
        made.clear();
        made.emplace(rows, std::make_unique<Screen>(rows));
    }
    return *made.at(rows);
}

const char* const kDigitKeys[] = {"key_0", "key_1", "key_2", "key_3", "key_4",
                                  "key_5", "key_6", "key_7", "key_8", "key_9"};

// 1 to 9 in turn.
const char* nonZeroDigit(int n) {
    return kDigitKeys[1 + n % 9];
}

void BM_Digit(benchmark::State& state) {
    Screen& screen = screenWith(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.SetIterationTime(screen.timedClick(nonZeroDigit(n)));
        // Keep the line short.
        if (++n % 12 == 0)
            screen.click("key_AC");
    }
}

void BM_Operator(benchmark::State& state) {
    Screen& screen = screenWith(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        screen.click(nonZeroDigit(n));
        state.SetIterationTime(screen.timedClick("key_plus"));
        if (++n % 10 == 0)
            screen.click("key_AC");
    }
}

// Types "n+1" and times its "=": a line that differs from the one before, so that every "="
// stores a row.
double timedNewLine(Screen& screen, int n) {
    screen.click("key_AC");
    for (QChar digit : QString::number(n))
        screen.click(kDigitKeys[digit.digitValue()]);
    screen.click("key_plus");
    screen.click("key_1");
    return screen.timedClick("key_equal");
}

void BM_Equal(benchmark::State& state) {
    Screen& screen = screenWith(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.SetIterationTime(timedNewLine(screen, ++n));
        screen.settle();
    }
    state.counters["rows"] = screen.list->numberOfRowsInSection(0);
}

// A digit typed at the end of a line of 10,000 characters ("12345678+" over and over), then
// taken back untimed.
void BM_DigitOnALongLine(benchmark::State& state) {
    Screen& screen = screenWith(0);
    screen.click("key_AC");
    const char* const pattern[] = {"key_1", "key_2", "key_3", "key_4",   "key_5",
                                   "key_6", "key_7", "key_8", "key_plus"};
    for (int i = 0; i < 10'000; ++i)
        screen.click(pattern[i % 9]);
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        state.SetIterationTime(screen.timedClick(nonZeroDigit(n++)));
        screen.click("key_BS");
        QCoreApplication::processEvents();
    }
    screen.click("key_AC");
    screen.settle();
}

// "=" while another process holds the history database's write lock: the row waits for a later
// try, and the window must not wait longer than a frame.
void BM_EqualWhileAnotherProcessHoldsTheWriteLock(benchmark::State& state) {
    Screen& screen = screenWith(int(state.range(0)));
    const QByteArray file = DBRecordHelper::sharedHelper().databasePath().toUtf8();
    int ready[2];
    if (::pipe(ready) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t holder = ::fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.constData(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        (void)!::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    // Numbered apart from the rows BM_Equal stored.
    int n = 1'000'000;
    for (auto _ : state)
        state.SetIterationTime(timedNewLine(screen, ++n));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The rows kept back are stored now that the lock is gone.
    screen.clock->advance(1);
    screen.settle();
    state.counters["rows"] = screen.list->numberOfRowsInSection(0);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(0)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Digit)->Apply(sizes);
BENCHMARK(BM_Operator)->Apply(sizes);
BENCHMARK(BM_Equal)->Apply(sizes);
BENCHMARK(BM_DigitOnALongLine)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualWhileAnotherProcessHoldsTheWriteLock)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("parlune.*=false\nparlune=false"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Screens go before the application does.
    screens().clear();
    return 0;
}
