// Time from a click on a key of the colour-skin screen to its updated labels and history list
// (the click handled and the posted layout and paint work done), with 0, 10,000 and 100,000
// rows in the history: a digit, an operator and "=" (which stores a row and reloads the list);
// also a digit on a line of 10,000 characters, and "=" while another process holds the
// history database's write lock. BM_EqualWithItsScroll takes the CPU time of an "=" that adds a
// row to a full list together with every frame of the scroll that brings the row into view,
// and counts the pixels those frames paint.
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
#include "tests/support/AnimationFrames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <ctime>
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

// Types "n+1": a line that differs from the one before, so that its "=" stores a row.
void typeNewLine(Screen& screen, int n) {
    screen.click("key_AC");
    for (QChar digit : QString::number(n))
        screen.click(kDigitKeys[digit.digitValue()]);
    screen.click("key_plus");
    screen.click("key_1");
}

double timedNewLine(Screen& screen, int n) {
    typeNewLine(screen, n);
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

// The area of every paint event a widget gets, summed over all widgets: a widget painted over
// another counts twice, as it costs twice.
class PaintedPixels : public QObject {
public:
    PaintedPixels() { qApp->installEventFilter(this); }
    ~PaintedPixels() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRect rect = static_cast<QPaintEvent*>(event)->rect();
            pixels += double(rect.width()) * rect.height();
        }
        return false;
    }

    double pixels = 0;
};

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_EqualWithItsScroll(benchmark::State& state) {
    Screen& screen = screenWith(int(state.range(0)));
    AnimationFrames frames;
    constexpr double kFrameSeconds = AnimationFrames::kFrameMs / 1000.0;
    const int framesPerScroll = int(platform::TableView::kScrollSeconds / kFrameSeconds) + 1;
    double pixels = 0;
    int n = 2'000'000;
    for (auto _ : state) {
        typeNewLine(screen, ++n);
        QCoreApplication::processEvents();
        PaintedPixels painted;
        const double start = cpuSeconds();
        screen.click("key_equal");
        QCoreApplication::processEvents();
        for (int frame = 0; frame < framesPerScroll; ++frame) {
            frames.step();
            screen.clock->advance(kFrameSeconds);
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(cpuSeconds() - start);
        pixels += painted.pixels;
        screen.settle();
    }
    state.counters["frames"] = framesPerScroll;
    state.counters["px/frame"] =
        benchmark::Counter(pixels / framesPerScroll, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = screen.list->numberOfRowsInSection(0);
}

// The probe's cycle of new lines, a key every 48 ms: two digits, "+", a digit and "=", counted
// through the digits 1 to 9 so that every "=" stores a row, with the frames of each scroll drawn.
void typeNewLineKeys(Screen& screen, AnimationFrames& frames, int first, int count) {
    for (int key = first; key < first + count; ++key) {
        const int line = key / 5;
        const char* const keys[] = {nonZeroDigit(line / 81), nonZeroDigit(line / 9), "key_plus",
                                    nonZeroDigit(line), "key_equal"};
        screen.click(keys[key % 5]);
        for (int frame = 0; frame < 3; ++frame) {
            QCoreApplication::processEvents();
            frames.step();
            screen.clock->advance(AnimationFrames::kFrameMs / 1000.0);
        }
        QCoreApplication::processEvents();
    }
}

// CPU per key over 200 keys of that cycle once `state.range(0)` keys have been typed on a new
// screen: flat when nothing the session leaves behind weighs on later keys.
void BM_KeysLateInASession(benchmark::State& state) {
    constexpr int kTimedKeys = 200;
    screens().clear();
    Screen& screen = screenWith(0);
    AnimationFrames frames;
    const int before = int(state.range(0));
    for (auto _ : state) {
        typeNewLineKeys(screen, frames, 0, before);
        const double start = cpuSeconds();
        typeNewLineKeys(screen, frames, before, kTimedKeys);
        state.SetIterationTime((cpuSeconds() - start) / kTimedKeys);
    }
    state.counters["rows"] = screen.list->numberOfRowsInSection(0);
    screens().clear();
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(0)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Digit)->Apply(sizes);
BENCHMARK(BM_Operator)->Apply(sizes);
BENCHMARK(BM_Equal)->Apply(sizes);
BENCHMARK(BM_EqualWithItsScroll)
    ->Arg(100)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeysLateInASession)
    ->Arg(0)
    ->Arg(10'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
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
