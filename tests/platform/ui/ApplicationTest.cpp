/*
 * Feeds Qt events to the application object and checks what comes out: touch phases, calls of the
 * event hook, life cycle callbacks and notifications. One helper subclass counts the events that
 * reach the hook, and a delegate writes each callback into a list so that the order can be
 * compared as a whole. Each application is created inside its test while the fixture's window
 * already exists, and the life cycle test has to launch it before window states are turned into
 * callbacks.
 */
#include "UiTest.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>

using platform::Application;
using platform::Event;
using platform::TouchPhase;

namespace {

// Counts what passes through the hook and leaves the handling to the base class. Each call raises
// inputs, and only a beginning touch raises began, so press, release, press gives 2 and 3.
class CountingApplication : public Application {
public:
    void sendEvent(const Event& event) override {
        Application::sendEvent(event);
        if (event.anyTouchPhase() == TouchPhase::Began)
            ++began;
        ++inputs;
    }
    int began = 0;
    int inputs = 0;
};

// Writes one word per callback into a list it does not own. The list has to outlive the delegate,
// so the test declares it before the application that holds the delegate.
class JournalDelegate : public platform::ApplicationDelegate {
public:
    explicit JournalDelegate(QStringList* journal) : journal_(journal) {}
    bool applicationDidFinishLaunching() override {
        journal_->append("launched");
        return true;
    }
    void applicationDidBecomeActive() override { journal_->append("active"); }
    void applicationWillResignActive() override { journal_->append("resign"); }
    void applicationDidEnterBackground() override { journal_->append("background"); }
    void applicationWillEnterForeground() override { journal_->append("foreground"); }

private:
    QStringList* journal_;
};

using ApplicationEvents = UiTest;

} // namespace

TEST_F(ApplicationEvents, EveryPressReachesTheHookOnceBeforeAnyView) {
    CountingApplication application;
    QWidget container(window.get());
    QLabel label("7", &container); // takes no mouse events: the press goes on to its parents
    container.show();
    // Qt offers a press that the label ignores to its parents one after another. The hook still
    // has to see it once, not once per widget on the way.
    sendMouse(&label, QEvent::MouseButtonPress);
    EXPECT_EQ(application.began, 1);
    sendMouse(&label, QEvent::MouseButtonRelease);
    sendMouse(&label, QEvent::MouseButtonPress);
    EXPECT_EQ(application.began, 2);
    EXPECT_EQ(application.inputs, 3);
}

TEST_F(ApplicationEvents, MouseEventsReadAsTouchPhases) {
    // The third column is the expected phase, empty where the event is no touch. A move counts
    // only with a button held, and a release carries no buttons because Qt reports the state after
    // the event.
    const struct {
        QEvent::Type type;
        Qt::MouseButtons buttons;
        std::optional<TouchPhase> phase;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, TouchPhase::Began},
        {QEvent::MouseMove, Qt::LeftButton, TouchPhase::Moved},
        {QEvent::MouseMove, Qt::NoButton, std::nullopt},
        {QEvent::MouseButtonRelease, Qt::NoButton, TouchPhase::Ended},
    };
    for (const auto& c : cases) {
        // The causing button is the left one in each case, so only the type and the held buttons
        // tell the cases apart.
        QMouseEvent mouse(c.type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, c.buttons,
                          Qt::NoModifier);
        EXPECT_EQ(Event(&mouse).anyTouchPhase(), c.phase) << c.type;
        EXPECT_EQ(Event(&mouse).hasTouches(), c.phase.has_value());
    }
    QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    EXPECT_FALSE(Event(&key).hasTouches());
}

TEST_F(ApplicationEvents, WindowStatesDriveTheLifeCycle) {
    QStringList journal;
    QStringList posted;
    Application application;
    application.setDelegate(std::make_shared<JournalDelegate>(&journal));
    // The address of the list identifies the observer and is used again to remove it. The prefix
    // check keeps unrelated notifications out of the comparison.
    platform::NotificationCenter::defaultCenter().addObserver(
        &posted, QString(), [&](const platform::Notification& n) {
            if (n.name.startsWith("Application"))
                posted.append(n.name);
        });

    // Launching tells the delegate at once but leaves the application inactive. Becoming active is
    // scheduled work, which advance(0) lets run without any time passing.
    application.launch();
    EXPECT_EQ(journal, QStringList({"launched"}));
    EXPECT_EQ(application.applicationState(), Application::State::Inactive);
    advance(0);
    EXPECT_EQ(application.applicationState(), Application::State::Active);

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window.get(), &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    // Minimising adds two steps, resign and then background, and restoring adds foreground and
    // then active. With the launch and the deactivation and activation above, that makes the eight
    // entries compared below.
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(application.applicationState(), Application::State::Background);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(journal, QStringList({"launched", "active", "resign", "active", "resign",
                                    "background", "foreground", "active"}));
    EXPECT_EQ(posted, QStringList({platform::kApplicationDidFinishLaunchingNotification,
                                   platform::kApplicationDidBecomeActiveNotification,
                                   platform::kApplicationWillResignActiveNotification,
                                   platform::kApplicationDidBecomeActiveNotification,
                                   platform::kApplicationWillResignActiveNotification,
                                   platform::kApplicationDidEnterBackgroundNotification,
                                   platform::kApplicationWillEnterForegroundNotification,
                                   platform::kApplicationDidBecomeActiveNotification}));
    // The default centre outlives this test and its observer refers to local lists, so it has to
    // be removed before they go.
    platform::NotificationCenter::defaultCenter().removeObserver(&posted);
}

TEST_F(ApplicationEvents, KeyWindowClosingWhileTheApplicationWatchesIsNoLongerKey) {
    CountingApplication application;
    auto other = std::make_unique<platform::Window>();
    other->makeKeyAndVisible();
    application.launch();
    // The key window is destroyed while a launched application is watching. Afterwards no window
    // may be key: neither the deleted one nor the fixture's window as a replacement.
    other.reset();
    EXPECT_EQ(platform::Window::keyWindow(), nullptr);
}
