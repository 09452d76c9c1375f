/*
 * Checks when the app may ask for a rating, and the helpers that run a closure on the main thread,
 * later, in the background, or once per stored key. The helper tests share the ShellTest fixture:
 * its manual clock holds queued work back until a test advances it, and its fresh defaults mean
 * that no key has been stored yet.
 */
#include "shell/QVRateForAskManager.h"

#include "ShellFixture.h"
#include "shell/NSObject+x.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <thread>

namespace {

TEST(RateForAskManager, AsksAfterMoreThanTwoCalculationsOncePerLaunch) {
    QVRateForAskManager manager;
    EXPECT_FALSE(manager.haveAskForRate());
    EXPECT_EQ(manager.calculationCount(), 0);
    // The index is the count and the limit is strict: 2 still gives false, 3 is the first true.
    const bool expected[] = {false, false, false, true, true, true};
    for (qint64 count = 0; count < 6; ++count) {
        manager.setCalculationCount(count);
        EXPECT_EQ(manager.shouldAskForRate(), expected[count]) << count;
    }
    manager.setHaveAskForRate(true);
    manager.setCalculationCount(1000);
    EXPECT_FALSE(manager.shouldAskForRate());
    EXPECT_EQ(&QVRateForAskManager::shareInstance(), &QVRateForAskManager::shareInstance());
}

using MainThreadHelpers = ShellTest;

TEST_F(MainThreadHelpers, MainSyncRunsAtOnceOnTheMainThreadAndWaitsFromOthers) {
    bool ran = false;
    NSObject::dispatch_main_sync_safe([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(scheduler().pendingCount(), 0) << "nothing was queued";

    std::atomic<bool> done{false};
    QThread* ranOn = nullptr;
    bool finishedBeforeReturn = false;
    std::thread worker([&] {
        NSObject::dispatch_main_sync_safe([&] { ranOn = QThread::currentThread(); });
        finishedBeforeReturn = ranOn != nullptr;
        done = true;
    });
    // The worker is blocked until the main thread runs its closure, so joining here at once would
    // deadlock. Setting done posts no event, hence the 100 ms limit, after which the flag is read
    // again.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    worker.join();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(finishedBeforeReturn);
}

TEST_F(MainThreadHelpers, QueuedAndDelayedWorkRunsOnTheMainQueue) {
    QStringList ran;
    NSObject::syncTaskOnMain([&] { ran << "soon"; });
    NSObject::syncTask([&] { ran << "current"; });
    NSObject::syncTaskOnMain([&] { ran << "later"; }, 0.25);
    EXPECT_TRUE(ran.isEmpty()) << "never inside the call";
    clock->advance(0);
    EXPECT_EQ(ran, QStringList({"soon", "current"}));
    // One millisecond short of the 0.25 s delay, so the list must still hold two entries.
    clock->advance(0.249);
    EXPECT_EQ(ran.size(), 2);
    clock->advance(0.001);
    EXPECT_EQ(ran.last(), "later");
}

TEST_F(MainThreadHelpers, BackgroundWorkHandsItsCompletionToTheMainQueue) {
    std::atomic<QThread*> workOn{nullptr};
    QThread* completionOn = nullptr;
    NSObject::asyncTask([&] { workOn = QThread::currentThread(); },
                        [&] { completionOn = QThread::currentThread(); });
    // The order matters: the work finishes first, then events posted to the main thread are
    // delivered, then whatever is due on the manual clock runs.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    clock->advance(0);
    EXPECT_NE(workOn.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(completionOn, QCoreApplication::instance()->thread());

    std::atomic<bool> delayed{false};
    NSObject::asyncTask([&] { delayed = true; }, 1.0);
    clock->advance(0.9);
    // Waiting for the pool rules out a late thread as the reason why the flag is still false.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(delayed);
    clock->advance(0.1);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(delayed);
}

TEST_F(MainThreadHelpers, OnceOnKeyRunsOncePerInstallation) {
    int runs = 0;
    NSObject::execOnceOnKey("keyOnce", [&] { ++runs; });
    NSObject::execOnceOnKey("keyOnce", [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(storedOnDisk("keyOnce"), QVariant(true));

    defaults().setBool("keyDoneBefore", true);
    NSObject::execOnceOnKey("keyDoneBefore", [&] { ++runs; });
    // A stored false counts as not yet run, so runs goes from 1 to 2, while the key stored as true
    // adds nothing.
    defaults().setBool("keyReset", false);
    NSObject::execOnceOnKey("keyReset", [&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

} // namespace
