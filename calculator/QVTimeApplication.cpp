#include "calculator/QVTimeApplication.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OneShotTimer.h"

QVTimeApplication::QVTimeApplication() = default;

QVTimeApplication::~QVTimeApplication() = default;

void QVTimeApplication::sendEvent(const platform::Event& event) {
    platform::Application::sendEvent(event);
    // One touch of the event decides; only a touch that begins counts as activity.
    if (event.anyTouchPhase() == platform::TouchPhase::Began)
        resetQVAppTimeOutIdleTimer();
}

void QVTimeApplication::resetQVAppTimeOutIdleTimer() {
    disableQVAppTimeOutIdleTimer();
    // The timer belongs to this object and dies with it, so its action never outlives it.
    myidleTimer_ = platform::OneShotTimer::scheduled(kIdleTimeoutSeconds,
                                                     [this] { qvAppIdleTimerTimeOutReached(); });
}

void QVTimeApplication::qvAppIdleTimerTimeOutReached() {
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(kApplicationDidTimeoutNotification));
}

void QVTimeApplication::disableQVAppTimeOutIdleTimer() {
    if (!myidleTimer_)
        return;
    myidleTimer_->invalidate();
    myidleTimer_.reset();
}
