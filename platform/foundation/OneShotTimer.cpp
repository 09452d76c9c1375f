/*
 * Wraps one scheduler handle: starting cancels the earlier task before queuing the new one, and
 * destruction cancels whatever is still pending.
 */
#include "platform/foundation/OneShotTimer.h"

namespace platform {

OneShotTimer::~OneShotTimer() {
    invalidate();
}

std::shared_ptr<OneShotTimer> OneShotTimer::scheduled(double seconds,
                                                      std::function<void()> action) {
    auto timer = std::make_shared<OneShotTimer>();
    timer->start(seconds, std::move(action));
    return timer;
}

void OneShotTimer::start(double seconds, std::function<void()> action) {
    invalidate();
    // Kept after the timer fires or is invalidated; a new start replaces it.
    interval_ = seconds;
    handle_ = Scheduler::shared().runAfter(seconds, std::move(action));
}

void OneShotTimer::invalidate() {
    handle_.cancel();
    handle_ = {};
}

} // namespace platform
