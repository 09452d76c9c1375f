#pragma once

#include "platform/foundation/Scheduler.h"

#include <functional>
#include <memory>

namespace platform {

// A timer that fires once through the shared scheduler. It is valid from `start` until it
// fires or is invalidated; destroying it invalidates it, so its action never outlives it.
class OneShotTimer {
public:
    OneShotTimer() = default;
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // A new timer, already started.
    static std::shared_ptr<OneShotTimer> scheduled(double seconds, std::function<void()> action);

    // Starts the timer, replacing a pending start.
    void start(double seconds, std::function<void()> action);
    void invalidate();
    bool isValid() const { return handle_.isPending(); }
    double interval() const { return interval_; }

private:
    TaskHandle handle_;
    double interval_ = 0;
};

} // namespace platform
