/*
 * Keeps tasks in a map sorted by deadline and then sequence number, and asks the clock to wake it
 * for the first one. A task starts as Waiting, becomes Pending when it enters the queue, and ends
 * as Started or Cancelled. Starting a task and cancelling it through its handle compete by
 * compare-exchange, so only one of them wins. Work scheduled off the main thread reaches the queue
 * through a queued call. Handles refer to tasks weakly and do not keep them alive.
 */
#include "platform/foundation/Scheduler.h"

#include "platform/foundation/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform {

using detail::ScheduledTask;

void TaskHandle::cancel() {
    const std::shared_ptr<ScheduledTask> task = task_.lock();
    if (!task)
        return;
    int state = task->state.load();
    // A failed exchange reloads `state`, so the loop ends if the task starts or is cancelled
    // meanwhile. A successful one leaves the old value in `state`, which tells below whether the
    // task had reached the queue.
    while (state == ScheduledTask::Waiting || state == ScheduledTask::Pending) {
        if (task->state.compare_exchange_weak(state, ScheduledTask::Cancelled))
            break;
    }
    // Off the main thread the cancelled entry stays queued and is skipped when it falls due.
    if (state == ScheduledTask::Pending && task->owner && isMainThread())
        task->owner->erase(*task);
}

bool TaskHandle::isPending() const {
    const std::shared_ptr<ScheduledTask> task = task_.lock();
    if (!task)
        return false;
    const int state = task->state.load();
    return state == ScheduledTask::Waiting || state == ScheduledTask::Pending;
}

Scheduler& Scheduler::shared() {
    // Never destroyed, so timers and handles held by other statics stay safe at exit.
    static Scheduler* const instance = new Scheduler;
    return *instance;
}

Scheduler::Scheduler(std::shared_ptr<Clock> clock) {
    setClock(clock ? std::move(clock) : std::make_shared<SystemClock>());
}

Scheduler::~Scheduler() {
    cancelAll();
    // The clock is shared and may outlive this scheduler, so its back pointer is cleared.
    clock_->scheduler_ = nullptr;
}

void Scheduler::setClock(std::shared_ptr<Clock> clock) {
    if (clock_ == clock)
        return;
    if (clock_) {
        clock_->wakeAt(std::nullopt);
        clock_->scheduler_ = nullptr;
    }
    std::shared_ptr<Clock> previous = std::exchange(clock_, std::move(clock));
    clock_->scheduler_ = this;
    if (previous && !queue_.empty()) {
        const qint64 oldNow = previous->elapsedNanoseconds();
        const qint64 newNow = clock_->elapsedNanoseconds();
        auto moved = std::exchange(queue_, {});
        for (auto& [key, task] : moved) {
            // Deadlines are readings of one clock and must be rebased: due at 900 with the old
            // clock at 400 and the new one at 50 gives 550. An overdue task becomes due at once.
            // The task's own deadline changes along with the key because `erase` rebuilds the key
            // from it.
            const qint64 remaining = std::max<qint64>(0, key.first - oldNow);
            task->deadline = newNow + remaining;
            queue_.emplace(Key{task->deadline, task->sequence}, std::move(task));
        }
    }
    rearm();
}

double Scheduler::uptime() const {
    return double(clock_->elapsedNanoseconds()) / 1e9;
}

TaskHandle Scheduler::runSoon(std::function<void()> work) {
    return runAfter(0, std::move(work));
}

TaskHandle Scheduler::runAfter(double seconds, std::function<void()> work) {
    auto task = std::make_shared<ScheduledTask>();
    task->work = std::move(work);
    task->owner = this;
    return enqueue(std::move(task), secondsToNanoseconds(seconds));
}

TaskHandle Scheduler::enqueue(std::shared_ptr<ScheduledTask> task, qint64 delay) {
    TaskHandle handle(task);
    if (isMainThread()) {
        task->state = ScheduledTask::Pending;
        insert(task, clock_->elapsedNanoseconds() + delay);
        return handle;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, task, delay] {
            // A cancel that came before this call has already moved the state from Waiting, so the
            // exchange fails and the task never enters the queue. The delay counts from here, not
            // from the moment of scheduling.
            int waiting = ScheduledTask::Waiting;
            if (task->state.compare_exchange_strong(waiting, ScheduledTask::Pending))
                insert(task, clock_->elapsedNanoseconds() + delay);
        },
        Qt::QueuedConnection);
    return handle;
}

void Scheduler::insert(const std::shared_ptr<ScheduledTask>& task, qint64 deadline) {
    task->deadline = deadline;
    task->sequence = nextSequence_++;
    const auto it = queue_.emplace(Key{deadline, task->sequence}, task).first;
    // The wake-up time changes only when the new entry is the earliest.
    if (it == queue_.begin())
        rearm();
}

void Scheduler::erase(ScheduledTask& task) {
    const auto it = queue_.find(Key{task.deadline, task.sequence});
    // The entry may already have been taken out; comparing the pointer keeps a different task
    // under that key from being erased.
    if (it == queue_.end() || it->second.get() != &task)
        return;
    const bool wasFirst = it == queue_.begin();
    queue_.erase(it);
    if (wasFirst)
        rearm();
}

void Scheduler::runDue() {
    while (!queue_.empty()) {
        const auto it = queue_.begin();
        // The clock is read again on each pass, so work that falls due while earlier work runs is
        // run too.
        if (it->first.first > clock_->elapsedNanoseconds())
            break;
        // Taken out before it runs, so the work itself may schedule, cancel or clear the queue;
        // the loop holds no iterator across the call.
        const std::shared_ptr<ScheduledTask> task = std::move(it->second);
        queue_.erase(it);
        int pending = ScheduledTask::Pending;
        // This fails for a task cancelled off the main thread, whose entry was left in the queue.
        if (!task->state.compare_exchange_strong(pending, ScheduledTask::Started))
            continue;
        // The work is released as soon as it has run, so whatever it holds is freed.
        const std::function<void()> work = std::move(task->work);
        work();
    }
    rearm();
}

std::optional<qint64> Scheduler::nextDeadline() const {
    if (queue_.empty())
        return std::nullopt;
    return queue_.begin()->first.first;
}

int Scheduler::pendingCount() const {
    return int(queue_.size());
}

void Scheduler::cancelAll() {
    for (auto& [key, task] : std::exchange(queue_, {}))
        task->state = ScheduledTask::Cancelled;
    rearm();
}

void Scheduler::rearm() {
    clock_->wakeAt(nextDeadline());
}

} // namespace platform
