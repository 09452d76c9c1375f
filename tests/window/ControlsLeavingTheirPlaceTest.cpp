#include "platform/ui/Button.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/View.h"
#include "support/DrawnOnScreen.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A button whose own click hides it, moves it or takes it away leaves nothing of itself on the
// screen: the place it left is drawn again.
TEST(ControlsLeavingTheirPlace, LeaveNoPixelsBehind) {
    const struct {
        const char* name;
        std::function<void(platform::Button*)> action;
    } cases[] = {
        {"hidden", [](platform::Button* button) { button->hide(); }},
        {"moved", [](platform::Button* button) { button->move(button->x(), 60); }},
        {"discarded", [](platform::Button* button) { platform::View::discard(button); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        platform::View::setBackgroundColor(&window, Qt::white);
        window.resize(240, 120);
        auto* button = new platform::Button(&window);
        button->setTitle(QStringLiteral("Restore"));
        button->setGeometry(20, 10, 120, 44);
        QObject::connect(button, &platform::Button::clicked, button,
                         [button, action = c.action] { action(button); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        platform::SyntheticTouch::tap(button);
        QCoreApplication::processEvents();
        EXPECT_EQ(pixelsDrawnOtherwise(&window), 0);
    }
}

} // namespace
