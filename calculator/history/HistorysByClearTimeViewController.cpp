/*
 * Shows the formulas of the history rows that share one clear time, and restores or deletes them
 * as a group. The clear time must be set before the view loads, because viewDidLoad reads the rows
 * into clearHistorys_ once; the table and both bar buttons then work on that list. Restoring
 * changes the records in memory, writes them back, pops the screen and posts a notification, while
 * deleting first waits for the alert. The static lookup and the alert factory are shared with
 * HistoryRecycleBinViewController, so that its swipe selects and confirms a group in the same way.
 */
#include "calculator/history/HistorysByClearTimeViewController.h"

#include "calculator/CalculatorNotifications.h"
#include "calculator/NSString+DecimalNumber.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <functional>

namespace {

constexpr char kDeleteKey[] = "Delete";
constexpr char kRestoreKey[] = "Restore";
constexpr char kOkKey[] = "OK";
// This key differs in case from the wanted text, so the text is passed along as the lookup's
// second argument; the other labels here are looked up by key alone.
constexpr char kCancelKey[] = "cancel";
constexpr char kCancelDefault[] = "Cancel";

} // namespace

// The values follow the order of the clause's placeholders: first 1, the same value the recycle
// bin list passes with kClearedClause, then the clear time as text.
QList<ComputeHistory>
HistorysByClearTimeViewController::recordsOfClearTime(const QString& clearTime) {
    return ComputeHistory::findRecordsWithClause(
        QString::fromLatin1(ComputeHistory::kClearTimeClause), {1, clearTime});
}

// Only builds the alert; the caller presents it and supplies the deletion. The clear time is the
// message, so the user sees which group is meant. Cancel has no handler and changes nothing.
// `confirmed` must hold a callable, since calling an empty std::function throws.
std::shared_ptr<platform::AlertController>
HistorysByClearTimeViewController::deleteConfirmationAlert(const QString& clearTime,
                                                           std::function<void()> confirmed) {
    auto alert = std::make_shared<platform::AlertController>(
        KelvorOxloLocalizeUtil::localizedStringForKey(kDeleteKey), clearTime,
        platform::AlertController::Style::Alert);
    alert->addAction(
        {KelvorOxloLocalizeUtil::localizedStringForKey(kOkKey),
         platform::AlertAction::Style::Destructive,
         [confirmed = std::move(confirmed)](const platform::AlertAction&) { confirmed(); }});
    alert->addAction({KelvorOxloLocalizeUtil::localizedStringForKey(kCancelKey, kCancelDefault),
                      platform::AlertAction::Style::Cancel, nullptr});
    return alert;
}

void HistorysByClearTimeViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    // Turns a member function into a button handler. std::mem_fn takes the object as its first
    // argument, and whileAlive ties the call to this controller's lifetime, as the button stores
    // the handler for later.
    const auto run = [this](void (HistorysByClearTimeViewController::*action)()) {
        return platform::whileAlive(this, std::mem_fn(action));
    };
    navigationItem()->setRightBarButtonItems(
        {platform::BarButtonItem::withTitle(
             KelvorOxloLocalizeUtil::localizedStringForKey(kDeleteKey),
             run(&HistorysByClearTimeViewController::onDeleteBarItemTouched),
             platform::BarButtonItem::Style::Done),
         platform::BarButtonItem::withTitle(
             KelvorOxloLocalizeUtil::localizedStringForKey(kRestoreKey),
             run(&HistorysByClearTimeViewController::onRestoreBarItemTouched),
             platform::BarButtonItem::Style::Done)});

    auto* table = new platform::TableView(platform::TableView::Style::Grouped);
    table->setObjectName(QStringLiteral("clearedHistoryList"));
    table->setGeometry(view()->rect());
    platform::View::setAutoresizingMask(table, platform::View::FlexibleWidth |
                                                   platform::View::FlexibleHeight);
    table->setDelegate(this);
    table->setDataSource(this);
    // Rows only show their line; a tap does nothing.
    table->setAllowsSelection(false);
    platform::View::addSubview(view(), table);
    tableView_ = table;

    // Read before the reload that draws them. The list is not read again, so a row index keeps
    // pointing at the same record while the screen is open.
    clearHistorys_ = recordsOfClearTime(clearTime_);
    tableView_->reloadData();
}

int HistorysByClearTimeViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(clearHistorys_.size());
}

platform::TableViewCell*
HistorysByClearTimeViewController::cellForRowAtIndexPath(platform::TableView* tableView,
                                                         const platform::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    platform::Label* text = cell->textLabel();
    text->setText(NSString::singleLineString(clearHistorys_.at(indexPath.row).caculationFormula()));
    text->setNumberOfLines(0);
    text->setAdjustsFontSizeToFitWidth(true);
    // With a scale of 0.2, a font of 20 points shrinks to no less than 4.
    text->setMinimumScaleFactor(kMinimumFontScale);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
    return cell;
}

// Both fields are reset together, so a restored row carries neither the recycle bin flag nor an
// old clear time. The loop changes only the copies held here; updateRecords writes them to the
// store. That comes before the notification, so a listener that rereads the history finds the rows
// back in place.
void HistorysByClearTimeViewController::onRestoreBarItemTouched() {
    for (ComputeHistory& record : clearHistorys_) {
        record.setIsCleared(false);
        record.setClearTime(QString());
    }
    DBRecordModel::updateRecords(clearHistorys_);
    leave();
    // Posted after leaving, and without touching a member of this object.
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(kComputeHistoryDidRestoreNotification));
}

void HistorysByClearTimeViewController::onDeleteBarItemTouched() {
    const auto weak = platform::weakSelf(this);
    present(deleteConfirmationAlert(clearTime_,
                                    [weak] {
                                        // The alert can outlast the screen, so the controller is
                                        // locked only when the answer arrives. The rows deleted
                                        // are the ones read at load, whereas the swipe in the
                                        // recycle bin list looks them up afresh.
                                        const auto self = weak.lock();
                                        if (!self)
                                            return;
                                        DBRecordModel::deleteRecords(self->clearHistorys_);
                                        self->leave();
                                    }),
            true);
}

// Without a navigation controller nothing is popped. Otherwise the recycle bin list reads its
// clear times again as it reappears, and a group left without rows drops out.
void HistorysByClearTimeViewController::leave() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void HistorysByClearTimeViewController::viewDidLayoutSubviews() {
    KelvorBaseViewController::viewDidLayoutSubviews();
    // The list fills the view.
    if (tableView_)
        tableView_->setGeometry(view()->rect());
}

void HistorysByClearTimeViewController::setBannerAdViewHeight(double height) {
    // The inset leaves the table's frame alone, so it survives the geometry set on each layout
    // pass and needs no stored height. The fraction is cut off: 50.5 becomes 50.
    if (tableView_)
        tableView_->setContentInset(QMargins(0, 0, 0, int(height)));
}
