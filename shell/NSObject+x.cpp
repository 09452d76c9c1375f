/*
 * Runs tasks now, queued or after a delay by passing them to the main thread's scheduler or Qt's
 * global thread pool. Delays start on the scheduler even for pool work, and the once-only helper
 * keeps its flag in the standard user defaults.
 */
#include "shell/NSObject+x.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"

#include <QThreadPool>

#include <cmath>

namespace NSObject {
namespace {

double wholeNanoseconds(double seconds) {
    // Truncation drops any fraction of a nanosecond: 0.0000000019 s becomes 1.9 ns, then 1 ns.
    return std::trunc(seconds * 1e9) / 1e9;
}

} // namespace

void dispatch_main_sync_safe(const Task& block) {
    platform::runOnMainThreadSync(block);
}

void asyncTask(Task block) {
    QThreadPool::globalInstance()->start(std::move(block));
}

void syncTask(Task block) {
    if (platform::isMainThread())
        syncTaskOnMain(std::move(block));
    else
        asyncTask(std::move(block));
}

void syncTaskOnMain(Task block) {
    platform::Scheduler::shared().runSoon(std::move(block));
}

void asyncTask(Task block, double seconds) {
    // The pool gets the task only when the delay ends, so no pool thread sleeps meanwhile.
    syncTaskOnMain([block = std::move(block)] { asyncTask(block); }, seconds);
}

void syncTask(Task block, double seconds) {
    if (platform::isMainThread())
        syncTaskOnMain(std::move(block), seconds);
    else
        asyncTask(std::move(block), seconds);
}

void syncTaskOnMain(Task block, double seconds) {
    platform::Scheduler::shared().runAfter(wholeNanoseconds(seconds), std::move(block));
}

void asyncTask(Task block, Task returnOnMain) {
    asyncTask([block = std::move(block), returnOnMain = std::move(returnOnMain)] {
        block();
        syncTaskOnMain(returnOnMain);
    });
}

void execOnceOnKey(const QString& key, const Task& block) {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    if (defaults.boolValue(key))
        return;
    // The flag is stored after the work, so work that throws runs again at the next call.
    block();
    defaults.setBool(key, true);
    defaults.synchronize();
}

} // namespace NSObject
