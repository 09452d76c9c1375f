/*
 * Drives the settings screens with synthetic taps and checks the table, the screens pushed, the
 * addresses handed to the desktop and the ad offered on closing. The fixture puts a plain home
 * controller in the window, catches outgoing addresses in a list and records ad requests in a
 * strategy. A test opens a screen, which is presented over home in its own navigation controller,
 * then taps rows found by their localized text. Each step advances the manual clock so that
 * transitions end before the checks. Opener, connection and rating state outlive a test, so they
 * are put back at the end.
 */
#include "shell/QVSettingsViewController.h"

#include "ShellScreenFixture.h"
#include "calculator/history/HistoryRecycleBinViewController.h"
#include "calculator/sound/QVSoundsViewController.h"
#include "calculator/themes/QVSkinTypesViewController.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/UrlOpener.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorSendEmailManager.h"
#include "shell/Plaudo.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QUrl>

using platform::IndexPath;
using platform::TableViewCell;
using platform::ViewController;

namespace {

// Expected texts go through the same lookup as the screen's own, so the checks don't depend on the
// language in use.
QString localized(const char* text) {
    return KelvorOxloLocalizeUtil::localizedStringForKey(QString::fromLatin1(text));
}

// A settings table that adds rows of its own, or none.
class PlainSettings : public KelvorSettingsViewController {
public:
    explicit PlainSettings(QStringList rows = {}) : rows_(std::move(rows)) {}
    // With nothing appended, the product section is left out altogether: sections() is then {2, 3}
    // instead of {0, 2, 3}.
    void setupProductSectionItems(QStringList& items) override { items << rows_; }

private:
    QStringList rows_;
};

// A strategy that records which screens are offered an interstitial.
class RecordingStrategy : public KelvorAdsStrategyController {
public:
    bool showSuitableParluneIntervalInterstitialAdInViewController(
        const ScreenController& screen) override {
        askers.push_back(screen);
        // False reports that no ad was shown, so closing a screen goes on without one.
        return false;
    }
    std::vector<ScreenController> askers;
};

class SettingsScreen : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        window->setRootViewController(home);
        // No banner is wanted, so the room kept below a table depends only on the height a test
        // sets itself.
        config().setShouldShowBannerAdBlock([] { return false; });
        config().setAdsStrategyController(strategy);
        // The handler is shared by the whole process, so the one it replaces is kept for TearDown.
        // The flag is read at each call, which lets a test refuse addresses after SetUp has run.
        previousOpener = platform::UrlOpener::setHandler([this](const QUrl& url) {
            opened.append(url);
            return desktopTakesAddresses;
        });
    }
    void TearDown() override {
        // The installed handler captures this fixture, so it must be gone before the fixture is
        // destroyed.
        platform::UrlOpener::setHandler(previousOpener);
        config().setInternetConnected(true);
        Plaudo::sharedInstance().setRatedThisVersion(false);
        if (home->presentedViewController())
            home->dismiss(false);
        // Lets the dismissal finish while the window still exists; the base class destroys it
        // next.
        advance(1);
        ShellScreenTest::TearDown();
    }

    // Presents the screen in a navigation controller of its own, as the calculators do.
    template <typename Screen = QVSettingsViewController>
    std::shared_ptr<Screen> open(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        // The member holds one navigation controller at a time. A test that opens a second screen
        // dismisses the first from home before calling again.
        navigation = std::make_shared<platform::NavigationController>(screen);
        navigation->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
        home->present(navigation, false);
        advance(1);
        return screen;
    }

    // Every row's text, section by section.
    static QList<QStringList> rows(KelvorSettingsViewController& screen) {
        QList<QStringList> sections;
        platform::TableView* table = screen.tableView();
        // These are positions in the table, not the numbers in sections(): with {2, 3}, the
        // feedback rows are at position 0.
        for (int section = 0; section < table->numberOfSections(); ++section) {
            QStringList texts;
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
                texts << screen.titleForIndexPath({section, row});
            sections << texts;
        }
        return sections;
    }
    static QStringList headers(KelvorSettingsViewController& screen) {
        QStringList texts;
        for (int section = 0; section < screen.tableView()->numberOfSections(); ++section)
            texts << screen.titleForHeaderInSection(screen.tableView(), section);
        return texts;
    }

    // Looks through visible cells only, so a row scrolled out of the window counts as missing. A
    // miss is recorded as a failure and returns null, which callers have to check.
    TableViewCell* cellTitled(KelvorSettingsViewController& screen, const char* key) {
        for (TableViewCell* cell : screen.tableView()->visibleCells())
            if (cell->textLabel()->text() == localized(key))
                return cell;
        ADD_FAILURE() << "no row " << key;
        return nullptr;
    }
    void tapRow(KelvorSettingsViewController& screen, const char* key) {
        if (TableViewCell* cell = cellTitled(screen, key))
            platform::SyntheticTouch::tap(cell);
        // One second on the manual clock lets a push or presentation started by the tap come to
        // its end.
        advance(1);
    }

    platform::Application application;
    std::shared_ptr<ViewController> home = std::make_shared<ViewController>();
    std::shared_ptr<platform::NavigationController> navigation;
    std::shared_ptr<RecordingStrategy> strategy = std::make_shared<RecordingStrategy>();
    QList<QUrl> opened;
    // What the desktop answers: no where it has no mail program or browser.
    bool desktopTakesAddresses = true;
    platform::UrlOpener::Handler previousOpener;
};

TEST_F(SettingsScreen, TablesOfBothLayoutsShowTheirSectionsInOrder) {
    auto plain = open(std::make_shared<PlainSettings>());
    EXPECT_EQ(plain->sections(), (QList<int>{2, 3}));
    EXPECT_EQ(headers(*plain), (QStringList{localized("Feedback"), localized("Share")}));
    EXPECT_EQ(rows(*plain), (QList<QStringList>{{localized("Rate Us"), localized("Suggections")},
                                                {localized("Tell a friend")}}));
    // Reloading twice would show lists that are appended to without being cleared first: the two
    // feedback items would become four, then six.
    plain->reloadTableViewData();
    plain->reloadTableViewData();
    EXPECT_EQ(rows(*plain).size(), 2) << "reloading rebuilds the lists";
    EXPECT_EQ(plain->generalSectionItems().size(), 2);
    home->dismiss(false);
    advance(1);

    auto app = open();
    EXPECT_EQ(app->title(), localized("Settings"));
    EXPECT_EQ(app->sections(), (QList<int>{0, 2, 3}));
    EXPECT_EQ(headers(*app),
              (QStringList{localized("Settings"), localized("Feedback"), localized("Share")}));
    EXPECT_EQ(rows(*app), (QList<QStringList>{{localized("Sounds"), localized("History record"),
                                               localized("Change skin")},
                                              {localized("Rate Us"), localized("Suggections")},
                                              {localized("Tell a friend")}}));
    EXPECT_EQ(app->heightForHeaderInSection(app->tableView(), 1), 38);
}

TEST_F(SettingsScreen, RowsCarryTheirIconsAndDisclosureMarks) {
    const struct {
        const char* row;
        const char* icon;
        TableViewCell::AccessoryType accessory;
    } cases[] = {
        {"Sounds", "oxlo_setting_voice", TableViewCell::AccessoryType::DisclosureIndicator},
        {"History record", "oxlo_setting_history",
         TableViewCell::AccessoryType::DisclosureIndicator},
        {"Change skin", "oxlo_setting_themes", TableViewCell::AccessoryType::DisclosureIndicator},
        {"Rate Us", "oxlo_setting_rate", TableViewCell::AccessoryType::DisclosureIndicator},
        {"Suggections", "oxlo_setting_email", TableViewCell::AccessoryType::None},
        {"Tell a friend", "oxlo_setting_tellfriend", TableViewCell::AccessoryType::None},
    };
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TableViewCell* cell = cellTitled(*screen, c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->accessoryType(), c.accessory);
        const platform::Image expected = platform::Image::named(QString::fromLatin1(c.icon));
        // Without this check a missing picture could pass, since two null images compare equal.
        ASSERT_FALSE(expected.isNull()) << "the picture is among the resources";
        // Compared as QImage because QPixmap has no comparison of its contents.
        EXPECT_EQ(cell->imageView()->image().pixmap().toImage(), expected.pixmap().toImage());
    }
    // An index path outside the table's sections gives a null image.
    EXPECT_TRUE(screen->cellImageViewForIndexPath({7, 0}).isNull());
}

TEST_F(SettingsScreen, OfflineHeaderShowsOnlyWhenOpenedOfflineAndOffersTheNetworkSettings) {
    config().setInternetConnected(true);
    auto online = open();
    EXPECT_EQ(online->offlineHeaderView(), nullptr);
    // The header is decided when the screen opens. Going offline and reloading adds none, so the
    // offline half of the test needs a newly opened screen.
    config().setInternetConnected(false);
    online->reloadTableViewData();
    EXPECT_EQ(online->tableView()->tableHeaderView(), nullptr) << "it never comes later";
    home->dismiss(false);
    advance(1);

    auto offline = open();
    QWidget* header = offline->tableView()->tableHeaderView();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header, offline->offlineHeaderView());
    EXPECT_EQ(header->height(), 40);
    auto* label = header->findChild<platform::Label*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("\u274e %1 >>")
                                 .arg(localized("Unable to play audio, please turn on wireless "
                                                "data.")));
    platform::SyntheticTouch::tap(header);
    advance(1);
    // The last controller in the chain is the one on top, here the alert presented by the tap.
    auto alert =
        std::dynamic_pointer_cast<platform::AlertController>(window->presentationChain().back());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), localized("Turn on wireless data in settings"));
}

TEST_F(SettingsScreen, OnATabletInLandscapeTheHeaderTakesMostOfTheShorterSide) {
    // Idiom and window size are set before the screen opens, because the warning gets its width
    // when it is made. ShellTest resets the environment afterwards.
    platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Tablet);
    window->resize(1000, 700);
    ASSERT_GT(window->width(), window->height());
    config().setInternetConnected(false);
    auto screen = open();
    ASSERT_NE(screen->offlineHeaderView(), nullptr);
    // The table stretches its header across; the warning keeps the width it was made for.
    auto* label = screen->offlineHeaderView()->findChild<platform::Label*>();
    ASSERT_NE(label, nullptr);
    // At a window height of 700 the header is made 700 * 0.8 = 560 wide; a margin of 10 on both
    // sides leaves the label 540.
    EXPECT_EQ(label->geometry(), QRect(10, 0, int(window->height() * 0.8) - 20, 40));
}

TEST_F(SettingsScreen, CalculatorRowsPushTheirScreens) {
    const struct {
        const char* row;
        // A lambda without captures converts to this plain function pointer. The casts inside give
        // null for a controller of another type, so the result tells whether the right screen is
        // on top.
        bool (*pushed)(const std::shared_ptr<ViewController>&);
    } cases[] = {
        {"Sounds",
         [](const auto& top) {
             return bool(std::dynamic_pointer_cast<QVSoundsViewController>(top));
         }},
        {"History record",
         [](const auto& top) {
             return bool(std::dynamic_pointer_cast<HistoryRecycleBinViewController>(top));
         }},
        {"Change skin",
         [](const auto& top) {
             return bool(std::dynamic_pointer_cast<QVSkinTypesViewController>(top));
         }},
    };
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        tapRow(*screen, c.row);
        EXPECT_TRUE(c.pushed(navigation->topViewController()));
        // The selection is cleared by the time the new screen is up, so the row is not still
        // highlighted on return.
        EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow().has_value());
        // Back to the settings, so that the next case starts from the same screen.
        navigation->popViewController(false);
        advance(1);
    }
    screen->onHistoryRecycleBinTouched();
    advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<HistoryRecycleBinViewController>(
        navigation->topViewController()));
}

TEST_F(SettingsScreen, FeedbackRowsRateMailAndShare) {
    Plaudo::sharedInstance().setAppStoreID(6450000001);
    auto screen = open();
    tapRow(*screen, "Rate Us");
    // The tap itself marks this version as rated; nothing waits for word from the review page.
    EXPECT_TRUE(config().isThisParluneVersionRated());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toString().contains("6450000001")) << "the review page";

    tapRow(*screen, "Suggections");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].scheme(), "mailto");
    EXPECT_EQ(opened[1].path(), config().fadebackParluneEmail());
    // The subject is percent-encoded inside the address, so the query is decoded before it is
    // searched.
    EXPECT_TRUE(opened[1]
                    .query(QUrl::FullyDecoded)
                    .contains(KelvorSendEmailManager::fadebackEmailSubject()));

    tapRow(*screen, "Tell a friend");
    auto sheet = std::dynamic_pointer_cast<platform::ActivityViewController>(
        window->presentationChain().back());
    ASSERT_NE(sheet, nullptr);
    // Only the first three items are compared; whatever follows them in either list is left open.
    EXPECT_EQ(sheet->activityItems().mid(0, 3), KelvorSendEmailManager::shareItems().mid(0, 3));
    // The sheet is presented over the settings, not pushed, so the navigation stack is unchanged.
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
}

// A desktop with no mail program or browser takes no address: each hand-off tells the person
// what did not happen, in a toast over the settings.
TEST_F(SettingsScreen, HandOffsTheDesktopRefusesAreToldInAToast) {
    Plaudo::sharedInstance().setAppStoreID(6450000001);
    // Refused addresses are still recorded in opened, because the handler appends before it
    // answers.
    desktopTakesAddresses = false;
    auto screen = open();
    const QString mailFailed = localized("send email failed");
    // The localized text holds the placeholder %@, which QString::arg would not fill, so it is
    // replaced by hand.
    const auto pageFailed = [](const QString& address) {
        return localized("Could not open %@").replace("%@", address);
    };
    const QString reviewPage = "https://itunes.apple.com/app/id6450000001?action=write-review";
    // The toast now over the settings, which then goes.
    const auto toast = [this]() -> QString {
        const auto tips = navigation->view()->findChildren<platform::ProgressHUD*>();
        // None or several toasts give an empty text, which fails the caller's comparison. The text
        // is read before the clock moves, as the toast is gone afterwards.
        const QString text = tips.size() == 1 ? tips[0]->detailsLabel()->text() : QString();
        advance(3 + platform::ProgressHUD::kAnimationDuration);
        return text;
    };

    tapRow(*screen, "Rate Us");
    EXPECT_EQ(toast(), pageFailed(reviewPage)) << "the review page, by its desktop address";
    tapRow(*screen, "Suggections");
    EXPECT_EQ(toast(), mailFailed);

    const struct {
        const char* target;
        QString told;
    } shares[] = {
        {"Mail", mailFailed},
        {"Open in Browser", pageFailed(KelvorSendEmailManager::shareAppUrl().toString())},
    };
    for (const auto& share : shares) {
        tapRow(*screen, "Tell a friend");
        auto sheet = std::dynamic_pointer_cast<platform::ActivityViewController>(
            window->presentationChain().back());
        ASSERT_NE(sheet, nullptr);
        // The position of a target depends on which types are available, so it is looked up. The
        // same index must fit actions(), which the title check below confirms.
        const int index = sheet->availableActivityTypes().indexOf(
            share.target == QLatin1String("Mail") ? platform::ActivityType::Mail
                                                  : platform::ActivityType::OpenInBrowser);
        ASSERT_EQ(sheet->actions().at(index).title, localized(share.target));
        platform::SyntheticTouch::tap(sheet->buttonForAction(index));
        advance(1);
        EXPECT_EQ(toast(), share.told) << share.target;
    }
    // One address each for rating, feedback mail, shared mail and the shared page.
    EXPECT_EQ(opened.size(), 4);
}

TEST_F(SettingsScreen, OnATabletTheShareSheetPointsAtTheSelectedRow) {
    platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Tablet);
    window->resize(820, 1180);
    auto screen = open();
    // Fetched before the tap, while the table is uncovered, to compare positions later.
    TableViewCell* row = cellTitled(*screen, "Tell a friend");
    tapRow(*screen, "Tell a friend");
    auto sheet = std::dynamic_pointer_cast<platform::ActivityViewController>(
        window->presentationChain().back());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->modalPresentationStyle(), ViewController::ModalPresentationStyle::Popover);
    ASSERT_NE(row, nullptr);
    // Sheet and row have different parents, so both are mapped to global coordinates. The top of
    // the sheet may lie at most just under 200 pixels below the top of the row.
    EXPECT_LT(sheet->box()->mapToGlobal(QPoint()).y(), row->mapToGlobal(QPoint()).y() + 200)
        << "the sheet stands next to the row";
}

TEST_F(SettingsScreen, AnUnknownRowDoesNothing) {
    auto screen = open(std::make_shared<PlainSettings>(QStringList{"Other"}));
    // The row exists and takes the tap, but no action belongs to its title: nothing is presented,
    // pushed, opened or marked as rated.
    tapRow(*screen, "Other");
    EXPECT_EQ(window->presentationChain().back(), navigation);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(config().isThisParluneVersionRated());
}

TEST_F(SettingsScreen, BannerHeightLeavesRoomBelowTheTable) {
    auto plain = open(std::make_shared<PlainSettings>());
    // The offset is asked of the screen, so the test holds whatever its value is. This layout
    // keeps the table's size and makes room through the bottom inset.
    const int offset = int(plain->bannerAdViewBottomOffsetFromParluneSuperView());
    plain->setBannerAdViewHeight(50);
    EXPECT_EQ(plain->tableView()->contentInset(), QMargins(0, 0, 0, offset + 50));
    plain->setBannerAdViewHeight(0);
    // Without a banner the inset falls back to the offset, not to zero.
    EXPECT_EQ(plain->tableView()->contentInset(), QMargins(0, 0, 0, offset));
    home->dismiss(false);
    advance(1);

    auto app = open();
    app->setBannerAdViewHeight(50);
    // This layout shrinks the table instead. For example, a view 800 high with an offset of 34
    // would leave 800 - 34 - 50 = 716.
    EXPECT_EQ(app->tableView()->geometry(),
              QRect(0, 0, app->view()->width(),
                    int(app->view()->height() -
                        app->bannerAdViewBottomOffsetFromParluneSuperView() - 50)));
}

TEST_F(SettingsScreen, ClosingOffersOneInterstitialWhenTheScreenGoes) {
    auto screen = open();
    // A weak pointer watches the screen without keeping it alive.
    std::weak_ptr<QVSettingsViewController> gone = screen;
    // Counted before closing, so that requests made while opening don't matter.
    const std::size_t before = strategy->askers.size();
    screen->onCloseBarItemTouched();
    // The test's own references have to go, or the screen would outlive its dismissal and
    // expired() would stay false.
    screen.reset();
    navigation.reset();
    advance(1);
    // Objects given to deleteLater wait for an event loop, and none runs here, so their deletion
    // is carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_TRUE(gone.expired());
    ASSERT_EQ(strategy->askers.size(), before + 1);
    EXPECT_EQ(strategy->askers.back(), home) << "offered on the screen left on top";
}

} // namespace
