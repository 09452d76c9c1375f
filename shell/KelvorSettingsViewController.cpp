/*
 * Runs a settings screen as a grouped table whose rows are recognised by their localized titles.
 * viewDidLoad fetches those titles, then reloadTableViewData fills one list per section and
 * records the codes of the non-empty ones in sections_. A section index from the table is a
 * position in sections_, not a section code, and itemsOfSection translates it for the row
 * callbacks. Picture, accessory and tap action are chosen by comparing titles, so the titles must
 * stay distinct in every language. Taps lead to the ratings page, the feedback mail or the share
 * sheet.
 */
#include "shell/KelvorSettingsViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/KelvorSendEmailManager.h"
#include "shell/UITableView+Additions.h"

namespace {

// These English strings are passed to the localizer as keys, so even a spelling change alters the
// lookup. The first serves both as the screen title and as the product section's header.
constexpr char kSettingsTitle[] = "Settings";
constexpr char kFeedbackHeader[] = "Feedback";
constexpr char kShareHeader[] = "Share";
constexpr char kRateUs[] = "Rate Us";
constexpr char kSuggections[] = "Suggections";
constexpr char kTellAFriend[] = "Tell a friend";
constexpr char kRateImage[] = "rate";
constexpr char kFeedbackImage[] = "fadeback";

// Under the UIKit convention, zero lines means no line limit and 0.5 lets text shrink to half its
// size, for example from 16 points to 8.
void styleLabel(platform::Label* label, const QColor& color) {
    label->setNumberOfLines(0);
    label->setMinimumScaleFactor(0.5);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextColor(color);
}

} // namespace

KelvorSettingsViewController::~KelvorSettingsViewController() {
    // Unregisters this object so that the notification centre keeps no pointer to a destroyed
    // controller.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void KelvorSettingsViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    // The titles must be loaded before reloadTableViewData, which copies them into the section
    // lists. They are fetched only here, so a later reload repeats the same row texts, while the
    // headers are localized again on each request.
    rateStr_ = KelvorOxloLocalizeUtil::localizedStringForKey(kRateUs);
    suggectionStr_ = KelvorOxloLocalizeUtil::localizedStringForKey(kSuggections);
    shareToFirendStr_ = KelvorOxloLocalizeUtil::localizedStringForKey(kTellAFriend);

    platform::TableView* table =
        UITableView::addGroupedTable(view(), QStringLiteral("settingsList"), this, this);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    // Stored before the reload below, which refreshes the table only through this member.
    tableView_ = table;
    reloadTableViewData();
    table->setBackgroundColor(tableViewBackgroundColor());
    // No separator lines below the last row.
    auto* footer = new QWidget;
    footer->resize(0, 0);
    table->setTableFooterView(footer);
    setTitle(KelvorOxloLocalizeUtil::localizedStringForKey(kSettingsTitle));
}

// Rebuilds the lists and the section order together, so that indexes and contents agree when the
// table asks again. If the product setup adds nothing, sections_ holds general then share: index 0
// has two rows and index 1 has one.
void KelvorSettingsViewController::reloadTableViewData() {
    sections_.clear();
    // The order of these entries is the order of the sections on screen. A new section needs an
    // entry here and a case in both itemsOfSection and titleForHeaderInSection.
    const struct {
        int code;
        QStringList* items;
        void (KelvorSettingsViewController::*setup)(QStringList&);
    } builders[] = {
        {kProductSection, &productSectionItems_,
         &KelvorSettingsViewController::setupProductSectionItems},
        {kGeneralSection, &generalSectionItems_,
         &KelvorSettingsViewController::setupGeneralSectionItems},
        {kShareSection, &shareSectionItems_, &KelvorSettingsViewController::setupShareSectionItems},
    };
    for (const auto& builder : builders) {
        // The setup methods append, so without this clear a second reload would turn the two
        // general rows into four.
        builder.items->clear();
        (this->*builder.setup)(*builder.items);
        // An empty section gets no code, so the table shows no header for it and later sections
        // move up by one.
        if (!builder.items->isEmpty())
            sections_.append(builder.code);
    }
    // The lists are rebuilt even while there is no table. Only the refresh is skipped.
    if (tableView_)
        tableView_->reloadData();
}

void KelvorSettingsViewController::setupGeneralSectionItems(QStringList& items) {
    // The order of appending is the row order, and nothing else depends on it because rows are
    // matched by title.
    items << rateStr_ << suggectionStr_;
}

void KelvorSettingsViewController::setupShareSectionItems(QStringList& items) {
    items << shareToFirendStr_;
}

platform::Image
KelvorSettingsViewController::cellImageViewForIndexPath(const platform::IndexPath& indexPath) {
    const QString title = titleForIndexPath(indexPath);
    if (title == rateStr_)
        return platform::Image::named(QString::fromLatin1(kRateImage));
    if (title == suggectionStr_)
        return platform::Image::named(QString::fromLatin1(kFeedbackImage));
    // Rows without a picture get an empty image, which also clears the one left in a reused cell.
    return {};
}

QColor KelvorSettingsViewController::tableViewBackgroundColor() const {
    return platform::Colors::systemGroupedBackground();
}

QColor KelvorSettingsViewController::tableViewCellBackgroundColor() const {
    return platform::Colors::secondarySystemGroupedBackground();
}

QColor KelvorSettingsViewController::tableViewCellTextColor() const {
    return platform::Colors::label();
}

QColor KelvorSettingsViewController::tableViewHeadViewTextColor() const {
    return platform::Colors::secondaryLabel();
}

QColor KelvorSettingsViewController::tableViewFooterViewTextColor() const {
    return platform::Colors::secondaryLabel();
}

QColor KelvorSettingsViewController::tableViewHeadViewBackgroundColor() const {
    return platform::Colors::secondarySystemGroupedBackground();
}

// Returns a pointer to the member list itself, so a reload changes what it points to. Callers must
// handle null, which stands for an index outside sections_ or a code without a list. With general
// and share present, index 1 gives the share list and index 2 gives null.
const QStringList* KelvorSettingsViewController::itemsOfSection(int section) const {
    if (section < 0 || section >= sections_.size())
        return nullptr;
    switch (sections_.at(section)) {
    case kProductSection:
        return &productSectionItems_;
    case kGeneralSection:
        return &generalSectionItems_;
    case kShareSection:
        return &shareSectionItems_;
    default:
        return nullptr;
    }
}

QString
KelvorSettingsViewController::titleForIndexPath(const platform::IndexPath& indexPath) const {
    const QStringList* items = itemsOfSection(indexPath.section);
    // The null test comes first and guards the size check after it. Row 2 of the two-row general
    // section yields an empty string instead of reading past the end.
    return items && indexPath.row >= 0 && indexPath.row < items->size() ? items->at(indexPath.row)
                                                                        : QString();
}

// Keeps the last rows clear of the banner by padding the bottom of the table. Offset and height
// are added before the cast drops the fraction, so 10.5 and 50.7 give 61. It has no effect until
// viewDidLoad has created the table.
void KelvorSettingsViewController::setBannerAdViewHeight(double height) {
    if (tableView_)
        tableView_->setContentInset(
            QMargins(0, 0, 0, int(bannerAdViewBottomOffsetFromParluneSuperView() + height)));
}

int KelvorSettingsViewController::numberOfSectionsInTableView(platform::TableView*) {
    return int(sections_.size());
}

int KelvorSettingsViewController::numberOfRowsInSection(platform::TableView*, int section) {
    const QStringList* items = itemsOfSection(section);
    return items ? int(items->size()) : 0;
}

QString KelvorSettingsViewController::titleForHeaderInSection(platform::TableView*, int section) {
    // The bounds check must come before at(), which requires a valid index.
    if (section < 0 || section >= sections_.size())
        return {};
    switch (sections_.at(section)) {
    case kProductSection:
        return KelvorOxloLocalizeUtil::localizedStringForKey(kSettingsTitle);
    case kGeneralSection:
        return KelvorOxloLocalizeUtil::localizedStringForKey(kFeedbackHeader);
    case kShareSection:
        return KelvorOxloLocalizeUtil::localizedStringForKey(kShareHeader);
    default:
        return {};
    }
}

double KelvorSettingsViewController::heightForHeaderInSection(platform::TableView*, int) {
    return kHeaderHeight;
}

void KelvorSettingsViewController::willDisplayHeaderView(platform::TableView* tableView,
                                                         platform::TableViewHeaderFooterView* view,
                                                         int section) {
    if (!view)
        return;
    // Takes the text from the same method that answers the table's title request, so the two
    // cannot differ.
    view->textLabel()->setText(titleForHeaderInSection(tableView, section));
    view->textLabel()->setTextColor(tableViewHeadViewTextColor());
}

void KelvorSettingsViewController::willDisplayFooterView(platform::TableView*,
                                                         platform::TableViewHeaderFooterView* view,
                                                         int) {
    if (!view)
        return;
    // Footers stay blank, so text left in the view by an earlier use is removed.
    view->textLabel()->setText({});
    view->textLabel()->setTextColor(tableViewFooterViewTextColor());
}

platform::TableViewCell*
KelvorSettingsViewController::cellForRowAtIndexPath(platform::TableView* tableView,
                                                    const platform::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    // A reused cell still carries its previous row's content, so everything below is set on every
    // call, blank values included. Without that, a cell that last showed the rating row would keep
    // its arrow when reused for the share row.
    platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    const QString title = titleForIndexPath(indexPath);
    cell->textLabel()->setText(title);
    styleLabel(cell->textLabel(), tableViewCellTextColor());
    cell->detailTextLabel()->setText({});
    styleLabel(cell->detailTextLabel(), tableViewCellTextColor());
    cell->setAccessoryType(title == rateStr_
                               ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                               : platform::TableViewCell::AccessoryType::None);
    cell->setBackgroundColor(tableViewCellBackgroundColor());
    cell->imageView()->setImage(cellImageViewForIndexPath(indexPath));
    return cell;
}

void KelvorSettingsViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                           const platform::IndexPath& indexPath) {
    // Clears the highlight before the action runs, since the action may open something over this
    // screen.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QString title = titleForIndexPath(indexPath);
    // A title that matches none of the three, such as a product row's, does nothing here. For
    // sharing, the tapped cell anchors the sheet and the empty callback means the outcome is
    // ignored.
    if (title == rateStr_)
        KelvorQVSettingsAppConfig::shareInstance().openParluneRatingsPageInAppStore();
    else if (title == suggectionStr_)
        KelvorSendEmailManager::sharedInstance().sendParluneAppFeedbackEmail();
    else if (title == shareToFirendStr_)
        KelvorSendEmailManager::sharedInstance()
            .shareAppThroughSystemActivityParluneViewFromSourceView(
                tableView->cellForRowAtIndexPath(indexPath), {});
}
