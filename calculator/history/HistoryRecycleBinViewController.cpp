/*
 * Lists the distinct clear times found in the history store, and lets the user open or delete the
 * group of rows behind each one. clearTimes_ is the single source for the table:
 * reloadTableViewData fills it, and the data source and delegate methods index into it by row.
 * Selecting a row hands its clear time to a HistorysByClearTimeViewController, while a swipe goes
 * through that class's confirmation alert to deleteGroup, which ends with another reload. Layout
 * runs separately, from layout passes and from the banner height, and places the table and the
 * empty note together.
 */
#include "calculator/history/HistoryRecycleBinViewController.h"

#include "calculator/history/ComputeHistory.h"
#include "calculator/history/HistorysByClearTimeViewController.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/UITableView+Additions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kHistoryRecordKey[] = "History record";
constexpr char kEmptyKey[] = "The recycle bin is empty";
// The empty bin's note: a line of secondary text near the top, inset from the sides.
constexpr int kEmptyInset = 20;
constexpr int kEmptyTop = 40;
constexpr double kEmptyTextSize = 17;

} // namespace

// Builds the views without reading any data; the first read comes with viewWillAppear. The note
// therefore starts hidden, and reloadTableViewData decides whether it shows.
void HistoryRecycleBinViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    setTitle(KelvorOxloLocalizeUtil::localizedStringForKey(kHistoryRecordKey, kHistoryRecordKey));
    tableView_ = UITableView::addGroupedTable(view(), QStringLiteral("recycleBinList"), this, this);
    platform::View::setBackgroundColor(view(), platform::Colors::systemBackground());
    auto* empty = new platform::Label(KelvorOxloLocalizeUtil::localizedStringForKey(kEmptyKey));
    empty->setObjectName(QStringLiteral("recycleBinEmpty"));
    empty->setFont(platform::Font::system(kEmptyTextSize));
    empty->setTextColor(platform::Colors::secondaryLabel());
    empty->setTextAlignment(Qt::AlignHCenter);
    empty->setNumberOfLines(0);
    empty->hide();
    platform::View::addSubview(view(), empty);
    emptyLabel_ = empty;
}

// Reading here rather than in viewDidLoad picks up groups that the detail screen restored or
// deleted before it was popped.
void HistoryRecycleBinViewController::viewWillAppear(bool animated) {
    KelvorBaseViewController::viewWillAppear(animated);
    reloadTableViewData();
}

void HistoryRecycleBinViewController::reloadTableViewData() {
    // The times are replaced before reloadData, because the table asks numberOfRowsInSection and
    // cellForRowAtIndexPath for rows from this list. The null checks let the times be read even
    // when the views do not exist.
    clearTimes_ = ComputeHistory::findDistinctValuesOfColumn(
        QStringLiteral("clearTime"), QString::fromLatin1(ComputeHistory::kClearedClause), {1});
    if (tableView_)
        tableView_->reloadData();
    if (emptyLabel_)
        emptyLabel_->setVisible(clearTimes_.isEmpty());
}

int HistoryRecycleBinViewController::numberOfRowsInSection(platform::TableView*, int) {
    return int(clearTimes_.size());
}

platform::TableViewCell*
HistoryRecycleBinViewController::cellForRowAtIndexPath(platform::TableView* tableView,
                                                       const platform::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    // Text and accessory are set on new and reused cells alike, so a reused one does not keep the
    // time of the row it showed before.
    cell->textLabel()->setText(clearTimes_.at(indexPath.row));
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void HistoryRecycleBinViewController::didSelectRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath) {
    auto detail = std::make_shared<HistorysByClearTimeViewController>();
    // Set before the push, since the detail screen reads its rows by this value once, when it
    // loads.
    detail->setClearTime(clearTimes_.at(indexPath.row));
    if (const auto navigation = navigationController())
        navigation->pushViewController(detail, true);
}

bool HistoryRecycleBinViewController::canEditRowAtIndexPath(platform::TableView*,
                                                            const platform::IndexPath&) {
    return true;
}

void HistoryRecycleBinViewController::commitEditingStyle(platform::TableView* tableView,
                                                         platform::TableViewCellEditingStyle style,
                                                         const platform::IndexPath& indexPath) {
    // With three groups, rows 0 to 2 pass; -1 and 3 are ignored, as is a style other than Delete.
    if (style != platform::TableViewCellEditingStyle::Delete || indexPath.row < 0 ||
        indexPath.row >= clearTimes_.size())
        return;
    tableView->setEditing(false, true);
    // Copied out before the alert opens: a reload while it is showing can shift the rows, so the
    // index might then name another group. The weak reference covers a screen that is gone by the
    // time the answer comes.
    const QString clearTime = clearTimes_.at(indexPath.row);
    const auto weak = platform::weakSelf(this);
    present(HistorysByClearTimeViewController::deleteConfirmationAlert(
                clearTime,
                [weak, clearTime] {
                    const auto self = weak.lock();
                    if (!self)
                        return;
                    self->deleteGroup(clearTime);
                }),
            true);
}

void HistoryRecycleBinViewController::deleteGroup(const QString& clearTime) {
    // The rows are looked up again at the moment of confirmation, so the deletion follows what the
    // store holds then, not what it held when the list was drawn.
    DBRecordModel::deleteRecords(HistorysByClearTimeViewController::recordsOfClearTime(clearTime));
    reloadTableViewData();
}

void HistoryRecycleBinViewController::setBannerAdViewHeight(double height) {
    // Kept as well as applied, because layoutTableView reads it again on later layout passes.
    bannerHeight_ = height;
    layoutTableView();
}

void HistoryRecycleBinViewController::viewDidLayoutSubviews() {
    KelvorBaseViewController::viewDidLayoutSubviews();
    layoutTableView();
}

// On every size change, so that the room for the banner stays.
void HistoryRecycleBinViewController::layoutTableView() {
    if (bannerHeight_)
        fitAboveBanner(tableView_, *bannerHeight_);
    else if (tableView_)
        tableView_->setGeometry(view()->rect());
    if (emptyLabel_ && tableView_) {
        const QRect list = tableView_->geometry();
        // Never negative, even for a list narrower than the two insets. A list 320 wide at the
        // origin gives a note at (20, 40), 280 wide and as tall as its text needs at that width.
        const int width = std::max(0, list.width() - 2 * kEmptyInset);
        emptyLabel_->setGeometry(list.left() + kEmptyInset, list.top() + kEmptyTop, width,
                                 emptyLabel_->heightForWidth(width));
    }
}
