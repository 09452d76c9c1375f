/*
 * Checks on the real screen that the bar keeps no pixels of earlier buttons while screens come and
 * go. The test cleans one calculation from the history, opens it in the recycle bin, restores it
 * and goes back, and compares the bar after each change. The window must be exposed first, since
 * there is nothing on screen to compare before that.
 */
#include "calculator/HomeScreenFixture.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/history/HistorysByClearTimeViewController.h"
#include "shell/QVSettingsViewController.h"
#include "support/DrawnOnScreen.h"

#include <QCoreApplication>
#include <QTest>

namespace {

class BarRepaint : public HomeScreenTest {
protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // What the X server shows of the bar against the bar drawn afresh, once the repaints the
    // change asked for have gone out.
    int barPixelsLeftOver() {
        // Delivers the paint events still waiting; without this, pixels about to be redrawn would
        // count as left over.
        QCoreApplication::processEvents();
        return pixelsDrawnOtherwise(bar());
    }
};

TEST_F(BarRepaint, RestoreAndBackLeaveNothingOfTheirButtons) {
    showHome();
    press("1 Plus 1 Equals");
    tap({"1+1=2", "Clean", "Settings", "History record"});
    const auto list = shown<HistoryRecycleBinViewController>();
    ASSERT_NE(list, nullptr);
    tap({list->clearTimes().value(0)});
    ASSERT_NE(shown<HistorysByClearTimeViewController>(), nullptr);
    EXPECT_EQ(barPixelsLeftOver(), 0) << "the detail";
    tap({"Restore"});
    ASSERT_NE(shown<HistoryRecycleBinViewController>(), nullptr);
    EXPECT_EQ(barPixelsLeftOver(), 0) << "after Restore";
    click(bar()->backButton());
    ASSERT_NE(shown<QVSettingsViewController>(), nullptr);
    EXPECT_EQ(barPixelsLeftOver(), 0) << "after Back";
}

} // namespace
