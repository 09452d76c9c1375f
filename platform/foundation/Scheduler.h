#pragma once

#include "platform/foundation/Clock.h"

#include <QDateTime>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

class Scheduler;

namespace detail {
struct ScheduledTask;
}

// A handle on one piece of scheduled work. Dropping it leaves the work scheduled; `cancel`
// stops it if it has not started yet. A default handle refers to nothing.
class TaskHandle {
public:
    TaskHandle() = default;

    void cancel();
    // Scheduled and neither started nor cancelled.
    bool isPending() const;

private:
    friend class Scheduler;
    explicit TaskHandle(std::weak_ptr<detail::ScheduledTask> task) : task_(std::move(task)) {}
    std::weak_ptr<detail::ScheduledTask> task_;
};

// The main queue: work runs on the main thread, in deadline order and, for equal deadlines,
// in the order it was scheduled. Work is never run inside the call that schedules it.
// Scheduling from another thread is allowed; the work is handed to the main thread first.
class Scheduler {
public:
    // The process-wide scheduler, on the system clock until a test installs another.
    static Scheduler& shared();

    explicit Scheduler(std::shared_ptr<Clock> clock = {});
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Pending work keeps the time it still had to wait, measured on the new clock.
    void setClock(std::shared_ptr<Clock> clock);

    QDateTime now() const { return clock_->now(); }
    double uptime() const;

    TaskHandle runSoon(std::function<void()> work);
    TaskHandle runAfter(double seconds, std::function<void()> work);

    // Runs every piece of work whose deadline has passed, including work scheduled meanwhile
    // that is due as well.
    void runDue();
    std::optional<qint64> nextDeadline() const;
    int pendingCount() const;
    void cancelAll();

private:
    friend class TaskHandle;
    using Key = std::pair<qint64, quint64>;

    TaskHandle enqueue(std::shared_ptr<detail::ScheduledTask> task, qint64 delay);
    void insert(const std::shared_ptr<detail::ScheduledTask>& task, qint64 deadline);
    void erase(detail::ScheduledTask& task);
    void rearm();

    std::shared_ptr<Clock> clock_;
    std::map<Key, std::shared_ptr<detail::ScheduledTask>> queue_;
    quint64 nextSequence_ = 0;
};

namespace detail {
struct ScheduledTask {
    enum State { Waiting, Pending, Started, Cancelled };
    std::function<void()> work;
    std::atomic<int> state{Waiting};
    Scheduler* owner = nullptr;
    qint64 deadline = 0;
    quint64 sequence = 0;
};
} // namespace detail

} // namespace platform
