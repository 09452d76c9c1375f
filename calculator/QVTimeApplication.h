#pragma once

#include "calculator/CalculatorNotifications.h"
#include "platform/ui/Application.h"

#include <memory>

namespace platform {
class OneShotTimer;
}

// The application object: every touch that begins restarts a one-shot idle timer, which posts
// kApplicationDidTimeoutNotification (object none) when it runs out.
class QVTimeApplication : public platform::Application {
    Q_OBJECT
public:
    static constexpr double kIdleTimeoutSeconds = 10.0;

    QVTimeApplication();
    ~QVTimeApplication() override;

    void sendEvent(const platform::Event& event) override;

    // Stops any running timer and starts a new one.
    void resetQVAppTimeOutIdleTimer();
    void qvAppIdleTimerTimeOutReached();
    // Stops and drops the timer; the next touch that begins starts a new one.
    void disableQVAppTimeOutIdleTimer();

    // The timer started by the last touch that began; it stays (spent) after firing until the
    // next touch or until it is stopped.
    const std::shared_ptr<platform::OneShotTimer>& myidleTimer() const { return myidleTimer_; }

private:
    std::shared_ptr<platform::OneShotTimer> myidleTimer_;
};
