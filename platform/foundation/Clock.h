#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <memory>
#include <optional>

class QTimer;

namespace platform {

class Scheduler;

// The time source of the scheduler. Deadlines are measured on a monotonic count of
// nanoseconds; `now()` is the wall-clock time that dates shown and stored are taken from.
class Clock {
public:
    virtual ~Clock();

    virtual qint64 elapsedNanoseconds() const = 0;
    virtual QDateTime now() const = 0;

protected:
    friend class Scheduler;
    // The scheduler tells its clock the earliest deadline after every change of its queue
    // (none when the queue is empty); a clock that runs on its own arms a wake-up for it.
    virtual void wakeAt(std::optional<qint64> deadline) = 0;
    Scheduler* scheduler() const { return scheduler_; }

private:
    Scheduler* scheduler_ = nullptr;
};

// The machine's clocks, driven by the Qt event loop: one precise single-shot QTimer is armed
// for the earliest deadline, and when it fires the scheduler runs the work that is due.
class SystemClock final : public Clock {
public:
    SystemClock();
    ~SystemClock() override;

    qint64 elapsedNanoseconds() const override;
    QDateTime now() const override;

protected:
    void wakeAt(std::optional<qint64> deadline) override;

private:
    std::unique_ptr<QTimer> timer_;
};

// A clock that only moves when told to. `advance` runs every piece of work that falls due
// within the advanced span in deadline order (ties in scheduling order), including work that
// due work schedules inside the span, so tests never wait for real time.
class ManualClock final : public Clock {
public:
    explicit ManualClock(const QDateTime& start = defaultStart());

    qint64 elapsedNanoseconds() const override { return elapsed_; }
    QDateTime now() const override;

    void advance(double seconds);
    // Sets the wall-clock time without moving deadlines, as a user changing the device date.
    void setNow(const QDateTime& now);

    static QDateTime defaultStart();

protected:
    void wakeAt(std::optional<qint64>) override {}

private:
    qint64 elapsed_ = 0;
    QDateTime start_;
    qint64 startElapsed_ = 0;
};

// Seconds to the scheduler's nanoseconds, rounded to the nearest; negative spans count as 0.
qint64 secondsToNanoseconds(double seconds);

} // namespace platform
