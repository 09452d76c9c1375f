/*
 * Checks when and where scheduled work runs, with timers, cancellation, a run-once guard and calls
 * onto the main thread. Most tests use the shared scheduler on a manual clock, where nothing
 * becomes due until the test advances time, so results do not depend on real delays. The others
 * run an event loop on the system clock or work across threads. Work from another thread first
 * passes through the main thread's event queue, so events must be processed before the clock is
 * advanced. A QCoreApplication must exist for the thread tests.
 */
#include "ManualClockFixture.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/OnceGuard.h"
#include "platform/foundation/OneShotTimer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimeZone>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace platform;

namespace {

using SchedulerOnManualClock = ManualClockTest;

TEST_F(SchedulerOnManualClock, RunsWorkInDeadlineOrderAndTiesInSchedulingOrder) {
    QStringList ran;
    scheduler().runAfter(2, [&] { ran << "two"; });
    scheduler().runAfter(1, [&] { ran << "one-a"; });
    scheduler().runSoon([&] { ran << "soon"; });
    scheduler().runAfter(1, [&] { ran << "one-b"; });
    scheduler().runAfter(0.5, [&] { ran << "half"; });
    EXPECT_TRUE(ran.isEmpty()) << "scheduling never runs work at once";

    // Advancing by zero still runs what is already due, which is how runSoon work is released
    // without moving time.
    clock->advance(0);
    EXPECT_EQ(ran, QStringList({"soon"}));
    // Time now stands at 0.999, so only the work due at 0.5 runs. The next 0.001 reaches 1, where
    // the two equal deadlines run in the order they were scheduled.
    clock->advance(0.999);
    EXPECT_EQ(ran, QStringList({"soon", "half"}));
    clock->advance(0.001);
    EXPECT_EQ(ran, QStringList({"soon", "half", "one-a", "one-b"}));
    clock->advance(5);
    EXPECT_EQ(ran.last(), "two");
    EXPECT_EQ(scheduler().pendingCount(), 0);
}

TEST_F(SchedulerOnManualClock, WorkScheduledByDueWorkRunsInTheSameAdvanceAtItsOwnTime) {
    QStringList ran;
    QList<double> times;
    const auto note = [&](const QString& name) {
        ran << name;
        times << scheduler().uptime();
    };
    scheduler().runAfter(2, [&] { note("at-2"); });
    // At time 1 this adds work for 1.5, for now and for 2. The clock must stop at each deadline on
    // its way to 3, so uptime reads 1, 1, 1.5, 2 and 2 inside the callbacks. "at-2" precedes
    // "at-2-later" because it was scheduled earlier for the same moment.
    scheduler().runAfter(1, [&] {
        note("at-1");
        scheduler().runAfter(0.5, [&] {
            note("at-1.5");
            scheduler().runAfter(10, [&] { note("at-11.5"); });
        });
        scheduler().runSoon([&] { note("soon-after-1"); });
        scheduler().runAfter(1, [&] { note("at-2-later"); });
    });

    clock->advance(3);
    EXPECT_EQ(ran, QStringList({"at-1", "soon-after-1", "at-1.5", "at-2", "at-2-later"}));
    EXPECT_EQ(times, QList<double>({1, 1, 1.5, 2, 2}));
    EXPECT_DOUBLE_EQ(scheduler().uptime(), 3);
    EXPECT_EQ(scheduler().pendingCount(), 1);
    // The remaining work was scheduled at 1.5 with a delay of 10, so it is due at 11.5, which is 3
    // plus 8.5.
    clock->advance(8.5);
    EXPECT_EQ(ran.last(), "at-11.5");
}

TEST_F(SchedulerOnManualClock, CancelledWorkNeverRuns) {
    QStringList ran;
    TaskHandle later = scheduler().runAfter(1, [&] { ran << "later"; });
    TaskHandle victim = scheduler().runAfter(1, [&] { ran << "victim"; });
    scheduler().runAfter(1, [&] { ran << "first"; });
    // Runs at 0.5 and cancels work due at 1 within the same advance, so the scheduler must not
    // settle the full list of due work beforehand.
    TaskHandle killer = scheduler().runAfter(0.5, [&] {
        ran << "killer";
        victim.cancel();
    });
    EXPECT_TRUE(later.isPending());
    later.cancel();
    later.cancel();
    EXPECT_FALSE(later.isPending());

    clock->advance(1);
    EXPECT_EQ(ran, QStringList({"killer", "first"}));
    EXPECT_FALSE(killer.isPending()) << "work that ran is no longer pending";
    // Cancelling is allowed in every state: twice in a row, after the work has run, and on a
    // handle that never had any work.
    killer.cancel();
    TaskHandle().cancel();
    EXPECT_FALSE(TaskHandle().isPending());
}

TEST_F(SchedulerOnManualClock, SwappingTheClockKeepsTheTimeLeft) {
    bool ran = false;
    scheduler().runAfter(5, [&] { ran = true; });
    clock->advance(2);
    auto next = std::make_shared<ManualClock>();
    // The new clock starts at 100 to show that deadlines are carried over as time left. Three of
    // the five seconds remain, so the work is due at 103; keeping the old deadline of 5 would make
    // it overdue at once.
    next->advance(100);
    scheduler().setClock(next);
    clock->advance(10);
    EXPECT_FALSE(ran) << "the old clock no longer drives the scheduler";
    next->advance(2.9);
    EXPECT_FALSE(ran);
    next->advance(0.1);
    EXPECT_TRUE(ran);
}

TEST_F(SchedulerOnManualClock, WallClockFollowsTheManualClock) {
    const QDateTime start = scheduler().now();
    EXPECT_EQ(start, ManualClock::defaultStart());
    clock->advance(90.5);
    EXPECT_EQ(start.msecsTo(scheduler().now()), 90500);
    const QDateTime moved(QDate(2030, 5, 6), QTime(7, 8), QTimeZone::utc());
    // Setting the wall time replaces the date, and later advances count from the new date and not
    // from the original start.
    clock->setNow(moved);
    EXPECT_EQ(scheduler().now(), moved);
    clock->advance(1);
    EXPECT_EQ(scheduler().now(), moved.addSecs(1));
}

TEST_F(SchedulerOnManualClock, OneShotTimerFiresOnceAndCanBeRestartedOrInvalidated) {
    int fired = 0;
    OneShotTimer timer;
    EXPECT_FALSE(timer.isValid());
    timer.start(10, [&] { ++fired; });
    EXPECT_TRUE(timer.isValid());
    EXPECT_DOUBLE_EQ(timer.interval(), 10);

    clock->advance(9);
    // The first start was due at 10 and this one is due at 19. Advancing to 18.99 passes the old
    // deadline without a call, so restarting must cancel the earlier work.
    timer.start(10, [&] { ++fired; }); // restarted: counts from now
    clock->advance(9.99);
    EXPECT_EQ(fired, 0);
    clock->advance(0.01);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isValid());
    clock->advance(100);
    EXPECT_EQ(fired, 1) << "a one-shot timer does not repeat";

    timer.start(1, [&] { ++fired; });
    timer.invalidate();
    EXPECT_FALSE(timer.isValid());
    clock->advance(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerOnManualClock, DestroyedTimerNeverFiresAndATimerMayRestartItself) {
    int fired = 0;
    {
        // The timer is destroyed at the end of this block, before its deadline, and destruction
        // has to cancel the pending action.
        auto dropped = OneShotTimer::scheduled(1, [&] { ++fired; });
        EXPECT_TRUE(dropped->isValid());
    }
    clock->advance(2);
    EXPECT_EQ(fired, 0);

    OneShotTimer retry;
    // Starts the same timer again from inside its own action, so the timer must already accept a
    // new start at that point. Time stands at 2, so the action runs at 12, 22 and 32, all within
    // the advance to 37, and the third run does not restart.
    std::function<void()> again = [&] {
        if (++fired < 3)
            retry.start(10, again);
    };
    retry.start(10, again);
    clock->advance(35);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(retry.isValid());
}

TEST_F(SchedulerOnManualClock, TimerActionMayDestroyItsOwnTimer) {
    // The action holds a copy of the outer pointer, and resetting the inner one destroys the timer
    // that started the action. The action being run must therefore not depend on storage inside
    // that timer.
    auto owner = std::make_shared<std::unique_ptr<OneShotTimer>>(std::make_unique<OneShotTimer>());
    bool fired = false;
    (*owner)->start(1, [&, owner] {
        fired = true;
        owner->reset();
    });
    clock->advance(1);
    EXPECT_TRUE(fired);
    EXPECT_EQ(*owner, nullptr);
}

TEST_F(SchedulerOnManualClock, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
    QThread* ranOn = nullptr;
    std::thread worker([&] { scheduler().runSoon([&] { ranOn = QThread::currentThread(); }); });
    worker.join();
    // Joining the worker ensures that the request has been posted. Processing events then hands it
    // to the scheduler, and advancing by zero runs it; without this step there would be nothing to
    // run yet.
    QCoreApplication::processEvents();
    clock->advance(0);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST_F(SchedulerOnManualClock, WorkPostedFromAnotherThreadCanBeCancelledBeforeItArrives) {
    bool ran = false;
    TaskHandle handle;
    std::thread worker([&] { handle = scheduler().runAfter(1, [&] { ran = true; }); });
    worker.join();
    // The handle must work as soon as runAfter returns on the worker, even though the main thread
    // has not processed the request. Cancelling now has to stop the work when it arrives later.
    EXPECT_TRUE(handle.isPending());
    handle.cancel();
    QCoreApplication::processEvents();
    clock->advance(2);
    EXPECT_FALSE(ran);
}

TEST(OnceGuard, RunsItsWorkOnceEvenWhenCalledFromThatWork) {
    OnceGuard guard;
    int runs = 0;
    std::function<void()> work = [&] {
        ++runs;
        // The guard must mark itself as run before it calls the work. Otherwise this inner call
        // would run the work again and recurse without end.
        EXPECT_FALSE(guard.run(work));
    };
    EXPECT_FALSE(guard.hasRun());
    EXPECT_TRUE(guard.run(work));
    EXPECT_FALSE(guard.run(work));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(guard.hasRun());
}

TEST(SystemClock, EventLoopRunsDueWorkInDeadlineOrder) {
    Scheduler scheduler(std::make_shared<SystemClock>());
    QStringList ran;
    QEventLoop loop;
    // Far enough ahead that "soon", asked for next, is due first even in a slow build.
    scheduler.runAfter(0.1, [&] {
        ran << "later";
        loop.quit();
    });
    scheduler.runSoon([&] { ran << "soon"; });
    EXPECT_TRUE(ran.isEmpty());
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // guard against a hang
    loop.exec();
    EXPECT_EQ(ran, QStringList({"soon", "later"}));
    EXPECT_GT(scheduler.now(), QDateTime::currentDateTime().addSecs(-60));
}

TEST(MainThread, RunsAtOnceOnTheMainThreadAndWaitsFromOthers) {
    bool ran = false;
    runOnMainThreadSync([&] { ran = true; });
    EXPECT_TRUE(ran) << "on the main thread the work runs before the call returns";
    EXPECT_TRUE(isMainThread());

    std::atomic<bool> done{false};
    QThread* ranOn = nullptr;
    bool workerSawResult = false;
    std::thread worker([&] {
        EXPECT_FALSE(isMainThread());
        runOnMainThreadSync([&] { ranOn = QThread::currentThread(); });
        // Read immediately after the call, this is true only if the call waited for the work to
        // finish on the main thread.
        workerSawResult = ranOn != nullptr;
        done = true;
    });
    // The worker waits inside runOnMainThreadSync until this thread runs its work, so events must
    // be processed here. Joining straight away would leave the two threads waiting for each other.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    worker.join();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(workerSawResult);
}

} // namespace

namespace {

TEST(SystemClock, ClockMadeOnAnotherThreadFiresOnTheMainThread) {
    std::shared_ptr<SystemClock> clock;
    std::thread maker([&] { clock = std::make_shared<SystemClock>(); });
    // The thread that made the clock has ended before the clock is used, so due work cannot rely
    // on that thread's event loop and has to arrive through the loop below.
    maker.join();
    Scheduler scheduler(clock);
    QThread* ranOn = nullptr;
    QEventLoop loop;
    scheduler.runSoon([&] {
        ranOn = QThread::currentThread();
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // guard against a hang
    loop.exec();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

} // namespace
