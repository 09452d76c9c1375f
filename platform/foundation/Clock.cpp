/*
 * Supplies the scheduler with time and with wake-ups, in two ways. The system clock arms a timer
 * from wakeAt and lets its timeout call runDue; the manual clock ignores wakeAt and asks for
 * nextDeadline while it is being advanced. Deadlines and wall-clock time are kept apart, so
 * changing the date moves no scheduled work.
 */
#include "platform/foundation/Clock.h"

#include "platform/foundation/Scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QTimer>

#include <cmath>
#include <limits>

namespace platform {

qint64 secondsToNanoseconds(double seconds) {
    // The negated test also turns NaN into 0, which `seconds <= 0` would let through.
    if (!(seconds > 0))
        return 0;
    // A quarter of the qint64 range, about 73 years, leaves room to add the span to an elapsed
    // count.
    constexpr double limit = double(std::numeric_limits<qint64>::max() / 4);
    const double ns = seconds * 1e9;
    return ns >= limit ? qint64(limit) : std::llround(ns);
}

Clock::~Clock() = default;

namespace {

QElapsedTimer& monotonic() {
    // Started on first use and shared, so all system clocks count from the same origin.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

SystemClock::SystemClock() : timer_(std::make_unique<QTimer>()) {
    // The timer belongs to the main thread even when another thread made the clock.
    if (const QCoreApplication* app = QCoreApplication::instance())
        timer_->moveToThread(app->thread());
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (scheduler())
            scheduler()->runDue();
    });
}

SystemClock::~SystemClock() = default;

qint64 SystemClock::elapsedNanoseconds() const {
    return monotonic().nsecsElapsed();
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

void SystemClock::wakeAt(std::optional<qint64> deadline) {
    if (!deadline) {
        timer_->stop();
        return;
    }
    const qint64 wait = *deadline - elapsedNanoseconds();
    // Round up so that the timer never fires before the work is due.
    const qint64 ms = wait <= 0 ? 0 : (wait + 999'999) / 1'000'000;
    // QTimer takes an int, so a wait over about 24.8 days is cut to that.
    timer_->start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
}

ManualClock::ManualClock(const QDateTime& start) : start_(start) {}

QDateTime ManualClock::defaultStart() {
    return QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QDateTime ManualClock::now() const {
    // Only the time elapsed since the last setNow counts, as start_ is the date that held at
    // startElapsed_.
    return start_.addMSecs((elapsed_ - startElapsed_) / 1'000'000);
}

void ManualClock::setNow(const QDateTime& now) {
    start_ = now;
    startElapsed_ = elapsed_;
}

void ManualClock::advance(double seconds) {
    const qint64 target = elapsed_ + secondsToNanoseconds(seconds);
    while (Scheduler* s = scheduler()) {
        const std::optional<qint64> due = s->nextDeadline();
        if (!due || *due > target)
            break;
        // Work sees the clock at its own deadline; max keeps an overdue deadline from turning time
        // back.
        elapsed_ = std::max(elapsed_, *due);
        s->runDue();
    }
    // Work that itself called advance may already have passed the target.
    elapsed_ = std::max(elapsed_, target);
}

} // namespace platform
