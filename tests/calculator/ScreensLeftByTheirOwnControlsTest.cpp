/*
 * Drives the calculator by pressing controls by name and checks which screen is left on top and
 * which history rows are stored. A test shows the home screen, enters its sums with press(), walks
 * through screens with tap() or click(), then asks shown(), top() and stored() for the outcome.
 * The sums must come first, because later taps find history rows by the text of the sum. Names in
 * one tap() list are pressed in order, so a later name may exist only once an earlier one has
 * opened its screen.
 */
#include "HomeScreenFixture.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/OXLOHistoryTableViewCell.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/history/HistorysByClearTimeViewController.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "platform/ui/ActivityViewController.h"
#include "shell/QVSettingsViewController.h"
#include "support/OpenedUrls.h"

namespace {

// Every control pressed here closes, pops or rebuilds the screen it stands on, or the list it
// lies in; the sanitizer build sees any touch of what that took away.
class OwnControls : public HomeScreenTest {
protected:
    // The clear time the recycle bin on top lists first.
    QString clearTime() const {
        // The result is empty both when the recycle bin is not on top and when it lists no group,
        // because value(0) on an empty list gives a default string.
        const auto list = shown<HistoryRecycleBinViewController>();
        return list ? list->clearTimes().value(0) : QString();
    }
};

TEST_F(OwnControls, RestoreInTheRecycleBinBringsTheRowsBackAndLeavesTheGroup) {
    showHome();
    press("1 Plus 1 Equals 2 Plus 2 Equals");
    tap({"1+1=2", "Clean", "Settings", "History record"});
    // This cannot join the list above: arguments are evaluated before tap() runs, and the clear
    // time can be read only once the bin is on top.
    tap({clearTime()});
    ASSERT_NE(shown<HistorysByClearTimeViewController>(), nullptr);
    tap({"Restore"});
    const auto list = shown<HistoryRecycleBinViewController>();
    ASSERT_NE(list, nullptr) << "back on the list of clear times";
    EXPECT_TRUE(list->clearTimes().isEmpty());
    // Tapping 1+1=2 was just the way to the sheet. Both sums went into the bin with Clean, and
    // both come back, in the order they were typed.
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), (QStringList{"1+1=2", "2+2=4"}));
}

TEST_F(OwnControls, DeleteInTheRecycleBinAsksAndLeavesTheGroupForGood) {
    showHome();
    press("3 Plus 3 Equals");
    tap({"3+3=6", "Clean", "Settings", "History record"});
    // Kept for the query at the end: by then the group is gone and clearTime() would no longer
    // return its time.
    const QString cleared = clearTime();
    tap({cleared, "Delete", "cancel"});
    EXPECT_NE(shown<HistorysByClearTimeViewController>(), nullptr) << "cancel stays";
    // Cancel left the group open, so Delete is pressed again without reopening it.
    tap({"Delete", "OK"});
    EXPECT_NE(shown<HistoryRecycleBinViewController>(), nullptr);
    EXPECT_TRUE(stored(ComputeHistory::kClearTimeClause, {1, cleared}).isEmpty());
}

TEST_F(OwnControls, BackAndCloseLeaveTheSettingsRowByRow) {
    showHome();
    for (const char* row : {"History record", "Sounds", "Change skin"}) {
        SCOPED_TRACE(row);
        tap({"Settings", row});
        EXPECT_EQ(shown<QVSettingsViewController>(), nullptr) << "the row's screen is pushed";
        click(bar()->backButton());
        EXPECT_NE(shown<QVSettingsViewController>(), nullptr);
        // Returns to the home screen, where the next pass of the loop expects to find Settings.
        tap({"Close"});
        EXPECT_EQ(top(), home);
    }
}

TEST_F(OwnControls, SkinThumbnailPicksTheSkinAndTheCalculatorIsSwappedOnReturn) {
    showHome();
    // A weak pointer, since a shared one would itself keep the old screen alive and expired()
    // below could not become true.
    const std::weak_ptr<platform::ViewController> first = home->childVC();
    tap({"Settings", "Change skin", QVSkinTypesViewController::accessibleNameForSkinType(9)});
    EXPECT_NE(shown<QVSettingsViewController>(), nullptr) << "the skins pop themselves";
    tap({"Close"});
    EXPECT_EQ(QVSkinUtil::selectedSkinType(), 9);
    EXPECT_NE(std::dynamic_pointer_cast<OXLOClassicCalcViewController>(home->childVC()), nullptr);
    EXPECT_TRUE(first.expired()) << "the old screen is let go";
}

TEST_F(OwnControls, ShareSheetActionsCloseTheSheet) {
    // Stands before the taps so that it is in place when the browser action opens its address.
    OpenedUrls opened;
    showHome();
    tap({"Settings", "Tell a friend"});
    ASSERT_NE(std::dynamic_pointer_cast<platform::ActivityViewController>(top()), nullptr);
    tap({"Open in Browser"});
    EXPECT_NE(shown<QVSettingsViewController>(), nullptr);
    EXPECT_EQ(opened.urls.size(), 1);
    tap({"Tell a friend", "cancel"});
    EXPECT_NE(shown<QVSettingsViewController>(), nullptr);
}

TEST_F(OwnControls, NoteEditorClosesByItsOwnBarButtons) {
    showHome();
    press("4 Plus 4 Equals");
    tap({"4+4=8", "Insert notes&segments"});
    ASSERT_NE(bar(), nullptr) << "the note editor is up";
    click(bar()->leftButtons().value(0));
    EXPECT_EQ(top(), home) << "closed";

    tap({"4+4=8", "Insert notes&segments"});
    type(QStringLiteral("rent"));
    ASSERT_NE(bar(), nullptr);
    click(bar()->rightButtons().value(0));
    EXPECT_EQ(top(), home) << "confirmed";
    // Just one note is stored, as a row of its own after the sum: the first visit, closed by the
    // left button, left nothing behind.
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), (QStringList{"4+4=8", "rent"}));
}

TEST_F(OwnControls, RowActionsOfTheSheetReloadTheListTheyCameFrom) {
    showHome();
    press("5 Plus 5 Equals 6 Plus 6 Equals");
    tap({"5+5=10", "Delete this line"});
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), QStringList{"6+6=12"});
    // Finding 6+6=12 by its text shows that the list still offers the remaining row after the
    // deletion.
    tap({"6+6=12", "cancel"});
    EXPECT_EQ(top(), home);
}

TEST_F(OwnControls, SwipedRowsDeleteButtonRemovesTheRowOnTheThemedScreen) {
    showHome(8);
    press("7 Plus 7 Equals 8 Plus 8 Equals");
    tap({"History"});
    auto* screen = dynamic_cast<OXLOClassicCalcViewController*>(home->childVC().get());
    ASSERT_NE(screen, nullptr);
    // The list reloads at once, and the first row it fills takes the last cell put aside:
    // the one whose button is being clicked.
    platform::TableViewCell* row = screen->historyTableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(row, nullptr);
    const int middle = row->height() / 2;
    // Drags leftwards at mid height, from 20 pixels inside the right edge to x = 60, to bring out
    // the Delete button. Row 1 is the older sum, so 8+8=16 is what remains.
    swipe(row, QPoint(row->width() - 20, middle), QPoint(60, middle));
    tap({"Delete"});
    EXPECT_EQ(stored(ComputeHistory::kOldestFirstClause, {0}), QStringList{"8+8=16"});
}

TEST_F(OwnControls, NoteAlertButtonsOnTheThemedScreen) {
    showHome(8);
    press("9 Plus 9 Equals");
    tap({"History"});
    auto* screen = dynamic_cast<OXLOClassicCalcViewController*>(home->childVC().get());
    ASSERT_NE(screen, nullptr);
    auto* row = static_cast<OXLOHistoryTableViewCell*>(
        screen->historyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    click(row->editNoteButton());
    type(QStringLiteral("tip"));
    tap({"OK"});
    EXPECT_EQ(top(), home);
    // Read from the screen's own list and not from the store, so the list must have taken in the
    // note as well.
    EXPECT_EQ(screen->historys().value(0).noteStr(), "tip");
}

} // namespace
