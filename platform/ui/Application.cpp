/*
 * Follows whether the program is active, inactive or in the background, and passes each user input
 * on once. An event filter on the QApplication, which has to exist first, sees the events: input
 * goes through isNewInput() to sendEvent(), while activation and minimizing of the key window
 * drive the state once launch() has run. Each transition goes through move(), which acts only from
 * the expected state, so repeated window events do no harm. The delegate hears of a transition
 * before the notification is posted.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/AfterFirstPaint.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTouchEvent>
#include <QWindow>

namespace platform {

namespace {

QPointer<Application>& current() {
    // A guarded pointer, so shared() answers null once the application object is gone.
    static QPointer<Application> application;
    return application;
}

std::optional<TouchPhase> phaseOf(QEventPoint::State state) {
    switch (state) {
    case QEventPoint::State::Pressed:
        return TouchPhase::Began;
    case QEventPoint::State::Updated:
        return TouchPhase::Moved;
    case QEventPoint::State::Stationary:
        return TouchPhase::Stationary;
    case QEventPoint::State::Released:
        return TouchPhase::Ended;
    default:
        return std::nullopt;
    }
}

// isNewInput() casts whatever passes here to QInputEvent, so a type added to the list has to
// belong to that class.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<TouchPhase> Event::anyTouchPhase() const {
    switch (event_->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return TouchPhase::Began;
    case QEvent::MouseButtonRelease:
        return TouchPhase::Ended;
    case QEvent::MouseMove:
        // A move with no button held is hovering, which a touch screen does not have, so it has no
        // phase.
        if (static_cast<QMouseEvent*>(event_)->buttons() != Qt::NoButton)
            return TouchPhase::Moved;
        return std::nullopt;
    case QEvent::TouchBegin:
        return TouchPhase::Began;
    case QEvent::TouchEnd:
        return TouchPhase::Ended;
    case QEvent::TouchCancel:
        return TouchPhase::Cancelled;
    case QEvent::TouchUpdate: {
        // Only the first point counts: when a second finger lands while the first rests, the
        // answer is Stationary, not Began.
        const auto& points = static_cast<QTouchEvent*>(event_)->points();
        return points.isEmpty() ? std::nullopt : phaseOf(points.first().state());
    }
    default:
        return std::nullopt;
    }
}

Application::Application() {
    current() = this;
    qApp->installEventFilter(this);
}

Application::~Application() {
    // qApp is null when the QApplication was destroyed first, and its filters went with it.
    if (qApp)
        qApp->removeEventFilter(this);
}

Application* Application::shared() {
    return current();
}

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
    delegate_ = std::move(delegate);
}

void Application::notify(void (ApplicationDelegate::*callback)(), const char* notification) {
    if (delegate_)
        (delegate_.get()->*callback)();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(notification), this);
}

void Application::launch() {
    if (launched_)
        return;
    // Set before the delegate is called, so a launch() from inside that callback does nothing.
    launched_ = true;
    if (delegate_)
        delegate_->applicationDidFinishLaunching();
    NotificationCenter::defaultCenter().post(
        QString::fromLatin1(kApplicationDidFinishLaunchingNotification), this);
    // The callback runs later, when this object may already be destroyed.
    QPointer<Application> self(this);
    // Becoming active starts work of its own; the launch screen is on screen first.
    AfterFirstPaint::runSoon([self] {
        // The window may have been activated or minimized in the meantime. Without the check on
        // the state, a program already in the background would be brought back to the foreground
        // here.
        if (self && self->state_ == State::Inactive)
            self->becomeActive();
    });
}

bool Application::move(State from, State to, void (ApplicationDelegate::*callback)(),
                       const char* notification) {
    if (state_ != from)
        return false;
    // The state changes before anyone is told, so a delegate or observer that asks sees the new
    // one, and a repeated call from there finds nothing to do.
    state_ = to;
    notify(callback, notification);
    return true;
}

void Application::becomeActive() {
    // The way out of the background leads through Inactive: enterForeground() makes that step and
    // calls back here, where the other branch then completes it.
    if (state_ == State::Background)
        enterForeground();
    else
        move(State::Inactive, State::Active, &ApplicationDelegate::applicationDidBecomeActive,
             kApplicationDidBecomeActiveNotification);
}

void Application::resignActive() {
    move(State::Active, State::Inactive, &ApplicationDelegate::applicationWillResignActive,
         kApplicationWillResignActiveNotification);
}

void Application::enterBackground() {
    // An active program passes through Inactive first, so the delegate hears that it resigns
    // before it hears of the background. When it is already inactive this call does nothing.
    resignActive();
    move(State::Inactive, State::Background, &ApplicationDelegate::applicationDidEnterBackground,
         kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (move(State::Background, State::Inactive,
             &ApplicationDelegate::applicationWillEnterForeground,
             kApplicationWillEnterForegroundNotification))
        becomeActive();
}

void Application::sendEvent(const Event&) {}

bool Application::openURL(const QUrl& url) {
    return UrlOpener::open(url);
}

InterfaceOrientation Application::statusBarOrientation() const {
    const Window* window = Window::keyWindow();
    return window ? window->orientation() : InterfaceOrientation::Portrait;
}

bool Application::isNewInput(QEvent* event) {
    // One input reaches the window, then the widget under it and, unless taken, its parents;
    // every copy has the same time and place. Mouse events that Qt makes from touches repeat
    // a touch already seen.
    // Asked only for the event types isInput lets through, all of them input events.
    auto* input = static_cast<QInputEvent*>(event);
    // Stays at the origin for key events, which are then told apart by type and time alone.
    QPointF position;
    if (event->isPointerEvent()) {
        auto* pointer = static_cast<QPointerEvent*>(event);
        // A single-point event from a touch screen is a mouse event made from a touch. Wheel
        // events are single-point events too and are let through by name. Returning here leaves
        // the remembered input as it was.
        if (event->isSinglePointEvent() && pointer->pointingDevice() &&
            pointer->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen &&
            event->type() != QEvent::Wheel)
            return false;
        if (pointer->pointCount() > 0)
            position = pointer->point(0).globalPosition();
    }
    // All three have to match. A press that reaches the window and then a widget repeats type,
    // time and place, so the second delivery is dropped; the release that follows differs in type
    // and counts as new.
    if (event->type() == lastType_ && input->timestamp() == lastTimestamp_ &&
        position == lastPosition_)
        return false;
    lastType_ = event->type();
    lastTimestamp_ = input->timestamp();
    lastPosition_ = position;
    return true;
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (isInput(type)) {
        // Only deliveries to widgets and windows count. The filter returns false on every path, so
        // it watches events without holding any back.
        if ((watched->isWidgetType() || watched->isWindowType()) && isNewInput(event))
            sendEvent(Event(event));
        return false;
    }
    // Window events before launch(), or of a window other than the key window, leave the state
    // alone.
    if (!launched_ || watched != Window::keyWindow())
        return false;
    if (type == QEvent::WindowActivate) {
        becomeActive();
    } else if (type == QEvent::WindowDeactivate) {
        resignActive();
    } else if (type == QEvent::WindowStateChange) {
        // Maximizing and other changes of the window state arrive here too; enterForeground()
        // ignores them unless the program is in the background.
        if (Window::keyWindow()->isMinimized())
            enterBackground();
        else
            enterForeground();
    }
    return false;
}

} // namespace platform
