/*
 * Adds sound, history and skin rows to a generic settings screen, along with row icons, a close
 * button and a warning header when there is no connection. Rows are recognised by their localized
 * titles, not by position: viewDidLoad fetches the texts, the base class builds its sections from
 * them, and the icon, cell and selection methods compare against the same members. Titles that are
 * not among the three go to the base class for selection.
 */
#include "shell/QVSettingsViewController.h"

#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/sound/QVSoundsViewController.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace {

// These texts are the keys passed to localizedStringForKey, so rewording one changes which entry
// is looked up.
constexpr char kSounds[] = "Sounds";
constexpr char kHistoryRecord[] = "History record";
constexpr char kChangeSkin[] = "Change skin";
constexpr char kOfflineWarning[] = "Unable to play audio, please turn on wireless data.";
constexpr char kCloseImage[] = "oxlo_close";
constexpr char kCloseName[] = "Close";

} // namespace

// The ad is requested when the last owner lets go of the screen, not when the close button is
// pressed. Anything that still holds the controller delays it.
QVSettingsViewController::~QVSettingsViewController() {
    KelvorQVSettingsAppConfig::shareInstance()
        .showSuitableTimeIntervalInterstitialAdInTopMostViewController();
}

void QVSettingsViewController::viewDidLoad() {
    // The generic view load builds the sections from these.
    soundStr_ = KelvorOxloLocalizeUtil::localizedStringForKey(kSounds);
    historyStr_ = KelvorOxloLocalizeUtil::localizedStringForKey(kHistoryRecord);
    changeSkinStr_ = KelvorOxloLocalizeUtil::localizedStringForKey(kChangeSkin);
    KelvorSettingsViewController::viewDidLoad();
    // The handler is bound through whileAlive instead of a bare this, which ties it to the
    // controller's lifetime and not to the button's.
    navigationItem()->setLeftBarButtonItem(platform::BarButtonItem::withImage(
        platform::Image::named(QString::fromLatin1(kCloseImage)),
        platform::whileAlive(this, std::mem_fn(&QVSettingsViewController::onCloseBarItemTouched)),
        platform::BarButtonItem::Style::Plain,
        KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(kCloseName))));
    platform::View::setBackgroundColor(view(), platform::Colors::systemBackground());
    // Comes after the base class's load because it measures view() and puts its header on
    // tableView().
    setupTableViewHeadViewDisplay();
}

// The order of appending is the order handed to the base class. The other methods here match
// titles, so the rows can be reordered without touching them.
void QVSettingsViewController::setupProductSectionItems(QStringList& items) {
    items << soundStr_ << historyStr_ << changeSkinStr_;
}

platform::Image
QVSettingsViewController::cellImageViewForIndexPath(const platform::IndexPath& indexPath) {
    const QString title = titleForIndexPath(indexPath);
    // Built on each call because the keys are localized texts known only at run time. Should two
    // titles be translated alike, the later entry replaces the earlier and both rows get its icon.
    const QHash<QString, const char*> icons = {
        {soundStr_, "oxlo_setting_voice"},       {historyStr_, "oxlo_setting_history"},
        {changeSkinStr_, "oxlo_setting_themes"}, {rateStr(), "oxlo_setting_rate"},
        {suggectionStr(), "oxlo_setting_email"}, {shareToFirendStr(), "oxlo_setting_tellfriend"},
    };
    const auto icon = icons.constFind(title);
    // The test for an empty title matters because a text that is still empty becomes an empty key
    // in the table, and an untitled row would then pick up its icon. Unknown titles get a null
    // image.
    return icon == icons.constEnd() || title.isEmpty()
               ? platform::Image()
               : platform::Image::named(QString::fromLatin1(*icon));
}

void QVSettingsViewController::setBannerAdViewHeight(double height) {
    fitAboveBanner(tableView(), height);
}

// The empty check keeps an untitled row from matching a text that has not been loaded or is blank.
bool QVSettingsViewController::isCalculatorRow(const QString& title) const {
    return !title.isEmpty() &&
           (title == soundStr_ || title == historyStr_ || title == changeSkinStr_);
}

platform::TableViewCell*
QVSettingsViewController::cellForRowAtIndexPath(platform::TableView* tableView,
                                                const platform::IndexPath& indexPath) {
    platform::TableViewCell* cell =
        KelvorSettingsViewController::cellForRowAtIndexPath(tableView, indexPath);
    // Applied after the base class has filled the cell, so that these settings win: the calculator
    // rows show no detail text and a disclosure arrow, since each opens a further screen.
    if (isCalculatorRow(titleForIndexPath(indexPath))) {
        cell->detailTextLabel()->setText({});
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    return cell;
}

void QVSettingsViewController::didSelectRowAtIndexPath(platform::TableView* tableView,
                                                       const platform::IndexPath& indexPath) {
    const QString title = titleForIndexPath(indexPath);
    // Other rows are left wholly to the base class, including their deselection; the code below
    // runs for the three calculator rows alone.
    if (!isCalculatorRow(title)) {
        KelvorSettingsViewController::didSelectRowAtIndexPath(tableView, indexPath);
        return;
    }
    // Deselecting before the push means the row is not still highlighted when the user comes back.
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The last branch needs no comparison: isCalculatorRow() has already narrowed the title to
    // three, so what remains is the skin row.
    if (title == soundStr_)
        push(std::make_shared<QVSoundsViewController>());
    else if (title == historyStr_)
        push(std::make_shared<HistoryRecycleBinViewController>());
    else
        push(std::make_shared<QVSkinTypesViewController>());
}

// Without a navigation controller nothing is shown, and the new screen is destroyed when this
// function's pointer goes out of scope.
void QVSettingsViewController::push(std::shared_ptr<platform::ViewController> screen) {
    if (const auto navigation = navigationController())
        navigation->pushViewController(std::move(screen), true);
}

void QVSettingsViewController::onCloseBarItemTouched() {
    dismiss(true);
}

void QVSettingsViewController::onHeadViewTapGestureTouched() {
    KelvorQVSettingsAppConfig::shareInstance().showTurnOnWirelessDataSettingsAlertView();
}

// Opens the same screen as the history row, but without a row to deselect.
void QVSettingsViewController::onHistoryRecycleBinTouched() {
    push(std::make_shared<HistoryRecycleBinViewController>());
}

// Decided once: the header neither comes nor goes while the screen is shown.
void QVSettingsViewController::setupTableViewHeadViewDisplay() {
    if (KelvorQVSettingsAppConfig::shareInstance().internetConnected())
        return;
    // The view takes the window's size once shown; until then the window tells it.
    const QWidget* window = platform::Window::keyWindow();
    // With no key window the view's own size has to serve, even though it may not be final yet.
    const QWidget* root = window ? window : view();
    // The shorter side gives the same width in either orientation: a window of 1180 by 820 yields
    // 820, which the pad share then scales.
    double width = std::min(root->width(), root->height());
    if (platform::Window::isPadIdiom())
        width *= kPadHeaderWidthShare;

    // A button, so that the keyboard reaches and presses it as a tap does; a screen reader
    // reads the warning without the marks drawn around it.
    const QString warning = KelvorOxloLocalizeUtil::localizedStringForKey(kOfflineWarning);
    auto* header = new platform::Button;
    header->setObjectName(QStringLiteral("offlineHeader"));
    header->setAccessibleName(warning);
    header->resize(int(width), int(kHeaderHeight));
    platform::View::setBackgroundColor(header,
                                       QColor::fromRgbF(230 / 255.0, 230 / 255.0, 230 / 255.0, 1));
    // The button is also the connection's context object, so the connection ends with it;
    // whileAlive covers the other case, a button that outlives the controller.
    QObject::connect(
        header, &QAbstractButton::clicked, header,
        [tapped = platform::whileAlive(
             this, std::mem_fn(&QVSettingsViewController::onHeadViewTapGestureTouched))] {
            tapped();
        });

    // A child of the button, so it is destroyed with the header and needs no pointer of its own.
    auto* label = new platform::Label(header);
    // Leaves 10 on each side: a header 390 wide holds a label of 370. The clamp keeps the width
    // from going negative when the header is narrower than 20.
    label->setGeometry(10, 0, std::max(0, int(width) - 20), int(kHeaderHeight));
    label->setNumberOfLines(0);
    // Gives long translations room to shrink instead of being cut off: 0.3 of the 15 point font is
    // 4.5 points.
    label->setMinimumScaleFactor(0.3);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextColor(QColor::fromRgbF(240 / 255.0, 60 / 255.0, 0, 1));
    label->setFont(platform::Font::system(15));
    // The marks are added around the translated sentence, so the translations stay free of them
    // and the same text can serve as the accessible name.
    label->setText(QStringLiteral("\u274e ") + QStringLiteral("%1 >>").arg(warning));
    label->setAccessibleName(warning);

    headerView_ = header;
    tableView()->setTableHeaderView(header);
}
