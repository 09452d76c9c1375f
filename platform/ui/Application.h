#pragma once

#include "platform/ui/Geometry.h"

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Life-cycle notifications, posted on the default notification centre with the application
// object as sender, after the delegate has been told.
inline constexpr char kApplicationDidFinishLaunchingNotification[] =
    "ApplicationDidFinishLaunchingNotification";
inline constexpr char kApplicationDidBecomeActiveNotification[] =
    "ApplicationDidBecomeActiveNotification";
inline constexpr char kApplicationWillResignActiveNotification[] =
    "ApplicationWillResignActiveNotification";
inline constexpr char kApplicationDidEnterBackgroundNotification[] =
    "ApplicationDidEnterBackgroundNotification";
inline constexpr char kApplicationWillEnterForegroundNotification[] =
    "ApplicationWillEnterForegroundNotification";
// Posted by the key window when a resize turns it between portrait and landscape.
inline constexpr char kApplicationDidChangeStatusBarOrientationNotification[] =
    "ApplicationDidChangeStatusBarOrientationNotification";

// The address that opens the system settings page of the application.
inline constexpr char kApplicationOpenSettingsURLString[] = "app-settings:";

// Phases of a touch. A mouse button going down starts a touch, moving with a button held moves
// it, and letting go ends it.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// An input event as the application receives it.
class Event {
public:
    explicit Event(QEvent* event) : event_(event) {}

    bool hasTouches() const { return anyTouchPhase().has_value(); }
    // The phase of one of the event's touches (the first), none for events without touches.
    std::optional<TouchPhase> anyTouchPhase() const;

private:
    QEvent* event_;
};

// Told about the application's life cycle.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool applicationDidFinishLaunching() { return true; }
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

// The application object over the QApplication. It sees every input event before any view
// does (sendEvent) and turns the key window's activation and minimising into the life cycle:
// launched, active, inactive (window not active), background (window minimised).
class Application : public QObject {
    Q_OBJECT
public:
    enum class State { Active, Inactive, Background };

    // Needs a QApplication. The newest application object is the shared one.
    Application();
    ~Application() override;

    static Application* shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }

    // Finishes launching at once and becomes active on the next turn of the main queue.
    void launch();
    State applicationState() const { return state_; }

    // Called once for every input event, before it is delivered; it never stops an event.
    // Subclasses that override it call this one first.
    virtual void sendEvent(const Event& event);

    // The moves the window's state makes; callable directly to drive the life cycle.
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();

    // The screen does not dim while disabled; a desktop window has nothing to dim, so only the
    // wish is kept.
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }

    // Hands an address to the desktop and answers whether something took it. "mailto:" goes to
    // the desktop's mail handler and web addresses to its browser; the settings address opens
    // the desktop's network settings where a program for them is installed.
    bool openURL(const QUrl& url);
    InterfaceOrientation statusBarOrientation() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isNewInput(QEvent* event);
    void notify(void (ApplicationDelegate::*callback)(), const char* notification);
    bool move(State from, State to, void (ApplicationDelegate::*callback)(),
              const char* notification);

    std::shared_ptr<ApplicationDelegate> delegate_;
    State state_ = State::Inactive;
    bool launched_ = false;
    bool idleTimerDisabled_ = false;
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastTimestamp_ = 0;
    QPointF lastPosition_;
};

} // namespace platform
