/*
 * Presses, moves and releases the mouse on a label, advances the test's time and counts the
 * time-out notifications that follow. A press starts the ten-second count afresh; moves and
 * releases leave it alone. Each test gets its own application object and a counter starting at
 * zero, so expected counts are totals since the test began.
 */
#include "calculator/QVTimeApplication.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UiTest.h"

#include <QLabel>

namespace {

// The application object over a shown window, counting the idle time-outs it posts.
class IdleTimer : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        target = new QLabel(QStringLiteral("7"), window.get());
        target->show();
        // The callback captures this fixture, so the registration must not outlive it; TearDown
        // removes it by the same observer pointer.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, QString::fromLatin1(kApplicationDidTimeoutNotification),
            [this](const platform::Notification&) { ++timeouts; });
    }
    void TearDown() override {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        UiTest::TearDown();
    }

    void press() { sendMouse(target, QEvent::MouseButtonPress); }
    void move() { sendMouse(target, QEvent::MouseMove, QPoint(8, 8)); }
    void release() { sendMouse(target, QEvent::MouseButtonRelease); }

    QVTimeApplication application;
    QWidget* target = nullptr;
    int timeouts = 0;
};

} // namespace

TEST_F(IdleTimer, NoTimerRunsBeforeTheFirstTouchBegins) {
    advance(60);
    EXPECT_EQ(timeouts, 0);
    EXPECT_FALSE(application.myidleTimer());
}

TEST_F(IdleTimer, FiresOnceTenSecondsAfterTheLastTouchBeganEvenWithTheFingerDown) {
    press();
    advance(5);
    move();
    // 5 + 4.9 = 9.9 s since the press, just short of the limit; the next 0.1 s reaches it.
    advance(4.9);
    EXPECT_EQ(timeouts, 0) << "a moving touch does not restart the timer";
    advance(0.1);
    EXPECT_EQ(timeouts, 1);
    release();
    advance(30);
    EXPECT_EQ(timeouts, 1) << "the timer fires once and ending touches start nothing";
    EXPECT_TRUE(application.myidleTimer()) << "the spent timer is kept until the next touch";
}

TEST_F(IdleTimer, TapsEveryNineSecondsNeverLetItFire) {
    for (int tap = 0; tap < 5; ++tap) {
        press();
        release();
        advance(9);
    }
    EXPECT_EQ(timeouts, 0);
    // The loop's last wait left 9 s on the fifth press, so one more second makes ten.
    advance(1);
    EXPECT_EQ(timeouts, 1);
}

TEST_F(IdleTimer, StoppedTimerStaysQuietUntilATouchBeginsAgain) {
    press();
    release();
    advance(5);
    application.disableQVAppTimeOutIdleTimer();
    EXPECT_FALSE(application.myidleTimer());
    // Only 5 s were left when the timer was stopped, so 30 s would expose one still running.
    advance(30);
    EXPECT_EQ(timeouts, 0);
    press();
    advance(10);
    EXPECT_EQ(timeouts, 1);
}
