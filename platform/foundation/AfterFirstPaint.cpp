#include "platform/foundation/AfterFirstPaint.h"

#include "platform/foundation/Scheduler.h"

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <vector>

namespace platform {
namespace {

struct Held {
    bool holding = false;
    std::vector<std::function<void()>> work;
    std::unique_ptr<QObject> quitHook;
};

Held& held() {
    static Held state;
    return state;
}

// Hands the held work over, in order; nothing is held afterwards.
std::vector<std::function<void()>> release() {
    Held& state = held();
    state.holding = false;
    return std::exchange(state.work, {});
}

} // namespace

void AfterFirstPaint::hold() {
    Held& state = held();
    state.holding = true;
    // A program that quits before it paints still does the work, at once.
    if (QCoreApplication* app = QCoreApplication::instance(); app && !state.quitHook) {
        state.quitHook = std::make_unique<QObject>();
        QObject::connect(app, &QCoreApplication::aboutToQuit, state.quitHook.get(), [] {
            for (const auto& work : release())
                work();
        });
    }
}

void AfterFirstPaint::painted() {
    if (!held().holding)
        return;
    // A frame later rather than now: the window system takes the frame only once the event
    // loop is idle, and work queued to run at once would keep it from idling.
    Scheduler::shared().runAfter(kHandOverDelaySeconds, [work = release()] {
        for (const auto& piece : work)
            piece();
    });
}

bool AfterFirstPaint::isHolding() {
    return held().holding;
}

void AfterFirstPaint::run(std::function<void()> work) {
    if (held().holding)
        held().work.push_back(std::move(work));
    else
        work();
}

void AfterFirstPaint::runSoon(std::function<void()> work) {
    if (held().holding)
        held().work.push_back(std::move(work));
    else
        Scheduler::shared().runSoon(std::move(work));
}

} // namespace platform
