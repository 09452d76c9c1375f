/*
 * Runs work in place when the caller is on the application's thread and otherwise hands it over,
 * either waiting or not.
 */
#include "platform/foundation/MainThread.h"

#include "platform/foundation/Scheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace platform {

bool isMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void runOnMainThreadSync(const std::function<void()>& work) {
    if (isMainThread()) {
        work();
        return;
    }
    // Blocking on one's own thread would deadlock, so the check above must come first. It also
    // ensures that an application object exists here.
    QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection);
}

void runOnMainThreadOrPost(std::function<void()> work) {
    if (isMainThread())
        work();
    else
        Scheduler::shared().runSoon(std::move(work));
}

} // namespace platform
