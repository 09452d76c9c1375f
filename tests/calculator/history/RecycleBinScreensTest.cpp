/*
 * Drives the recycle bin's two screens, the list of clear times and the rows of one clear time,
 * through taps, bar buttons and alerts. A test fills the store in SetUp, shows the list, may open
 * a group from it, and then checks both the screens and the rows left in the store. showList() has
 * to come first, since the other helpers work on the list and navigation stack it creates.
 */
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/history/HistorysByClearTimeViewController.h"

#include "HistoryStoreFixture.h"
#include "calculator/CalculatorNotifications.h"
#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/history/ComputeHistory.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/ShellScreenFixture.h"

#include <QDir>

#include <algorithm>

namespace {

// The clear time is what ties a group together, so rows stored with the same text form one group.
constexpr char kMorning[] = "2024-05-01 09:00:00";
constexpr char kEvening[] = "2024-05-01 21:30:00";

// The recycle bin list at the root of a navigation stack in the window, over a store holding
// two groups: three rows cleared in the morning (one action) and one in the evening, beside
// one row still in the calculator lists.
class RecycleBinTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // Stored out of time order (1000, 3000, 2000), so a list sorted by calculation time can be
        // told from one in the order of storing.
        storeCalculation("1+1=2", 1000, kMorning);
        storeCalculation("2+2=4", 3000, kMorning);
        storeCalculation("3+3=6", 2000, kMorning);
        storeCalculation("4+4=8", 4000, kEvening);
        storeCalculation("5+5=10", 5000, {});
    }
    void TearDown() override {
        // The navigation stack goes before the base fixture takes down its own part.
        navigation.reset();
        ShellScreenTest::TearDown();
    }

    // Answers the formulas in the order the clause gives. The values fill its placeholders in
    // turn: with kClearTimeClause, {1, kMorning} asks for cleared rows of the morning group.
    static QStringList formulasWhere(const char* clause, const QVariantList& values) {
        QStringList found;
        for (const ComputeHistory& record :
             ComputeHistory::findRecordsWithClause(QString::fromLatin1(clause), values))
            found.append(record.caculationFormula());
        return found;
    }
    static QString localized(const char* key) {
        return KelvorOxloLocalizeUtil::localizedStringForKey(key, key);
    }

    HistoryRecycleBinViewController& showList() {
        // A new list screen is built on each call, so changes made to the store before it are
        // already there when the screen first loads.
        list = std::make_shared<HistoryRecycleBinViewController>();
        navigation = std::make_shared<platform::NavigationController>(list);
        window->setRootViewController(navigation);
        advance(1);
        return *list;
    }
    // Sorted, so the checks don't depend on the order of the groups on screen. As text, "09:00:00"
    // comes before "21:30:00", which puts the morning first.
    QStringList shownClearTimes() const {
        QStringList times = list->clearTimes();
        std::sort(times.begin(), times.end());
        return times;
    }
    // Taps the list's row of that clear time and answers the screen pushed.
    std::shared_ptr<HistorysByClearTimeViewController> openGroup(const QString& clearTime) {
        // indexOf gives -1 for a clear time that isn't listed, which is reported here. The result
        // is null if the tap left another kind of screen on top, so callers check it.
        const int row = int(list->clearTimes().indexOf(clearTime));
        EXPECT_GE(row, 0);
        list->didSelectRowAtIndexPath(list->tableView(), {0, row});
        advance(1);
        return std::dynamic_pointer_cast<HistorysByClearTimeViewController>(
            navigation->topViewController());
    }
    // Null when the screen presents nothing, or something other than an alert.
    std::shared_ptr<platform::AlertController>
    alertOver(const std::shared_ptr<platform::ViewController>& screen) const {
        return std::dynamic_pointer_cast<platform::AlertController>(
            screen->presentedViewController());
    }
    // Checks the delete confirmation for `clearTime` and chooses OK or cancel.
    void answerDeleteAlert(const std::shared_ptr<platform::ViewController>& screen,
                           const QString& clearTime, bool ok) {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The actions are
        // checked before one is chosen because the choice goes by position: 0 deletes, 1 cancels.
        const auto alert = alertOver(screen);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), localized("Delete"));
        EXPECT_EQ(alert->message(), clearTime);
        ASSERT_EQ(alert->actions().size(), 2);
        EXPECT_EQ(alert->actions()[0].title, localized("OK"));
        EXPECT_EQ(alert->actions()[0].style, platform::AlertAction::Style::Destructive);
        EXPECT_EQ(alert->actions()[1].title,
                  KelvorOxloLocalizeUtil::localizedStringForKey("cancel", "Cancel"));
        EXPECT_EQ(alert->actions()[1].style, platform::AlertAction::Style::Cancel);
        alert->chooseAction(ok ? 0 : 1);
        advance(1);
    }

    std::shared_ptr<HistoryRecycleBinViewController> list;
    std::shared_ptr<platform::NavigationController> navigation;
};

TEST_F(RecycleBinTest, ListHasOneRowPerClearTime) {
    HistoryRecycleBinViewController& shown = showList();
    EXPECT_EQ(shown.title(), localized("History record"));
    EXPECT_EQ(shown.tableView()->geometry(), shown.view()->rect());
    // Four cleared rows make two entries, since the three morning rows share one; the row that was
    // never cleared adds none.
    EXPECT_EQ(shownClearTimes(), QStringList({kMorning, kEvening}));
    platform::TableViewCell* row = shown.tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(row, nullptr);
    // Compared with the list's own first clear time, so either group may come first.
    EXPECT_EQ(row->textLabel()->text(), shown.clearTimes().first());
    EXPECT_EQ(row->accessoryType(), platform::TableViewCell::AccessoryType::DisclosureIndicator);
}

TEST_F(RecycleBinTest, ListIsEmptyWithNothingCleared) {
    // Removes the four cleared rows for good. "5+5=10" stays in the store, so the empty list also
    // shows that rows outside the bin are left out.
    for (ComputeHistory record :
         ComputeHistory::findRecordsWithClause(ComputeHistory::kClearedClause, {1}))
        ASSERT_TRUE(record.deleteRecord());
    HistoryRecycleBinViewController& shown = showList();
    EXPECT_TRUE(shown.clearTimes().isEmpty());
    EXPECT_EQ(shown.tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(RecycleBinTest, GroupShowsItsRowsOldestFirst) {
    showList();
    const auto group = openGroup(kMorning);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->clearTime(), kMorning);
    EXPECT_TRUE(group->title().isEmpty());
    EXPECT_TRUE(navigation->navigationBar()->titleLabel()->text().isEmpty())
        << "no time squeezed between the buttons: the row tapped and the Delete alert name it";
    QStringList shown;
    for (int row = 0; row < group->tableView()->numberOfRowsInSection(0); ++row)
        shown.append(group->tableView()->cellForRowAtIndexPath({0, row})->textLabel()->text());
    // By calculation time: 1000, 2000, 3000.
    EXPECT_EQ(shown, QStringList({"1+1=2", "3+3=6", "2+2=4"}));
    const auto& items = group->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 2);
    // The tests below press these buttons by index, so this order matters to them too.
    EXPECT_EQ(items[0].title, localized("Delete"));
    EXPECT_EQ(items[1].title, localized("Restore"));
}

TEST_F(RecycleBinTest, RestoreBringsTheGroupBackToTheCalculatorLists) {
    // Created before the restore and not reloaded by the test, so the rows it gains later must
    // reach it through its own response to the restore.
    auto calculator = std::make_shared<OXLOClassicCalcViewController>();
    calculator->loadViewIfNeeded();
    ASSERT_EQ(calculator->historys().size(), 1);
    int restored = 0;
    // The block refers to the local counter, so the observer has to be removed before the test
    // returns.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kComputeHistoryDidRestoreNotification),
        [&restored](const platform::Notification& note) {
            EXPECT_EQ(note.object, nullptr);
            ++restored;
        });

    showList();
    const auto group = openGroup(kMorning);
    ASSERT_NE(group, nullptr);
    group->navigationItem()->rightBarButtonItems()[1].action();
    advance(1);
    platform::NotificationCenter::defaultCenter().removeObserver(this);

    // One notification for the whole group of three rows, not one for each.
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_EQ(shownClearTimes(), QStringList({kEvening}));
    QStringList calculatorRows;
    for (const ComputeHistory& record : calculator->historys())
        calculatorRows.append(record.caculationFormula());
    // The calculator shows the newest first: 5000, 3000, 2000, 1000.
    EXPECT_EQ(calculatorRows, QStringList({"5+5=10", "2+2=4", "3+3=6", "1+1=2"}));
    RawDatabase raw(
        QDir(platform::DataFolder::root()).filePath("Documents/History/history.sqlite"));
    // quote() writes an empty text as '' and a missing value as NULL, so this proves that restored
    // rows carry an empty clear time, the same as the row that was never cleared.
    EXPECT_EQ(raw.column("SELECT quote(clearTime) FROM ComputeHistory WHERE isCleared = 0 "
                         "ORDER BY caculationTime"),
              QStringList({"''", "''", "''", "''"}));
}

TEST_F(RecycleBinTest, GroupDeleteAsksThenRemovesItsRowsForGood) {
    showList();
    const auto group = openGroup(kMorning);
    ASSERT_NE(group, nullptr);
    // The first round calls the handler directly and cancels, which must keep the group open with
    // its three rows. The second goes through the bar button and confirms.
    group->onDeleteBarItemTouched();
    answerDeleteAlert(group, kMorning, false);
    EXPECT_EQ(navigation->topViewController(), group);
    EXPECT_EQ(formulasWhere(ComputeHistory::kClearTimeClause, {1, kMorning}).size(), 3);

    group->navigationItem()->rightBarButtonItems()[0].action();
    answerDeleteAlert(group, kMorning, true);
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_TRUE(formulasWhere(ComputeHistory::kClearTimeClause, {1, kMorning}).isEmpty());
    EXPECT_EQ(shownClearTimes(), QStringList({kEvening}));
    // The row outside the bin must survive the delete.
    EXPECT_EQ(formulasWhere(ComputeHistory::kOldestFirstClause, {0}), QStringList({"5+5=10"}));
}

TEST_F(RecycleBinTest, SwipeOnTheListDeletesTheWholeGroupAfterAsking) {
    HistoryRecycleBinViewController& shown = showList();
    platform::TableView* table = shown.tableView();
    // Looked up, because the position of the morning group isn't fixed. The index still holds for
    // the second swipe, since cancelling leaves both groups in place.
    const int row = int(shown.clearTimes().indexOf(kMorning));
    ASSERT_EQ(table->rowActionsForRowAtIndexPath({0, row}).size(), 1);

    table->performRowAction({0, row}, 0);
    // The swipe closes at once, before the alert is answered.
    EXPECT_FALSE(table->isEditing());
    answerDeleteAlert(list, kMorning, false);
    EXPECT_EQ(shownClearTimes(), QStringList({kMorning, kEvening}));

    table->performRowAction({0, row}, 0);
    answerDeleteAlert(list, kMorning, true);
    EXPECT_EQ(shownClearTimes(), QStringList({kEvening}));
    EXPECT_TRUE(formulasWhere(ComputeHistory::kClearTimeClause, {1, kMorning}).isEmpty());
    // Only the swiped group goes; the evening row keeps its place in the bin.
    EXPECT_EQ(formulasWhere(ComputeHistory::kClearTimeClause, {1, kEvening}),
              QStringList({"4+4=8"}));
}

TEST_F(RecycleBinTest, BannerMakesRoomBelowBothLists) {
    HistoryRecycleBinViewController& shown = showList();
    shown.setBannerAdViewHeight(50);
    // The list makes room by shrinking its table: with a view 800 high and a bottom offset of 20,
    // the table is 800 - 20 - 50 = 730 high. The group's table gets a bottom inset instead.
    EXPECT_EQ(shown.tableView()->geometry(),
              QRect(0, 0, shown.view()->width(),
                    shown.view()->height() -
                        int(shown.bannerAdViewBottomOffsetFromParluneSuperView()) - 50));
    const auto group = openGroup(kEvening);
    ASSERT_NE(group, nullptr);
    group->setBannerAdViewHeight(50);
    EXPECT_EQ(group->tableView()->contentInset(), QMargins(0, 0, 0, 50));
}

} // namespace
