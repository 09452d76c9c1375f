/*
 * Checks which screen and window the configuration picks to show things on, and the alerts, tips
 * and waiting views it puts there. Tests build a chain of screens in the fixture's window, call
 * the configuration, then look for the result in the presented controller or among the children of
 * the view. Presenting and dismissing take time on the fixture's clock, so the clock is moved past
 * the transition before the chain is used again. System pages that would be opened are caught and
 * recorded.
 */
#include "ShellScreenFixture.h"
#include "platform/foundation/Environment.h"
#include "platform/services/StoreUpdateChecker.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SyntheticTouch.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "support/LocalHttpServer.h"
#include "support/OpenedUrls.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUrl>

using platform::AlertAction;
using platform::AlertController;
using platform::ProgressHUD;
using platform::ViewController;

namespace {

using Presentation = ShellScreenTest;

// Makes a new alert at each call, so that no test presents the same controller twice.
std::shared_ptr<AlertController> alert() {
    return std::make_shared<AlertController>("", "message", AlertController::Style::Alert);
}

TEST_F(Presentation, TopMostWalksNavigationAndPresentationsButNeverAnAlertOrShareSheet) {
    auto home = std::make_shared<ViewController>();
    window->setRootViewController(home);
    EXPECT_EQ(config().topMostController(), home);
    EXPECT_EQ(config().topMostFullScreenViewController(), home);

    home->present(alert(), false);
    EXPECT_EQ(config().topMostController(), home);
    EXPECT_EQ(config().topMostFullScreenViewController(), home);
    // The dismissal has to finish before the next screen is presented, which is why the clock
    // moves by a full transition.
    home->dismiss(false);
    advance(ViewController::kTransitionDuration);

    home->present(std::make_shared<platform::ActivityViewController>(QVariantList{"text"}), false);
    EXPECT_EQ(config().topMostController(), home);
    home->dismiss(false);
    advance(ViewController::kTransitionDuration);

    auto first = std::make_shared<ViewController>();
    auto second = std::make_shared<ViewController>();
    auto navigation = std::make_shared<platform::NavigationController>(first);
    navigation->pushViewController(second, false);
    home->present(navigation, false);
    // The two answers differ here: the first goes into the navigation and gives its top screen,
    // the second gives the navigation controller itself.
    EXPECT_EQ(config().topMostController(), second);
    EXPECT_EQ(config().topMostFullScreenViewController(), navigation);

    // Presented from the navigation's top screen, then an alert over it.
    auto sheet = std::make_shared<ViewController>();
    // The chain is now home, navigation, sheet, alert. Both answers pass over the alert and stop
    // at the sheet.
    second->present(sheet, false);
    sheet->present(alert(), false);
    EXPECT_EQ(config().topMostController(), sheet);
    EXPECT_EQ(config().topMostFullScreenViewController(), sheet);

    EXPECT_FALSE(config().isValidPresentedViewController(nullptr));
}

TEST_F(Presentation, NoWindowMeansNoScreen) {
    // Destroys the window, so there is no root screen to begin the walk from.
    window.reset();
    EXPECT_EQ(config().topMostController(), nullptr);
    config().showAlertViewWithMessage("nowhere"); // nothing to present on, nothing breaks
    config().showTipViewWithMessage("nowhere");
}

TEST_F(Presentation, OfflineAlertStacksOverAnAlertOnTheHomeScreen) {
    platform::Application application;
    OpenedUrls opened;
    auto home = std::make_shared<ViewController>();
    window->setRootViewController(home);
    auto first = alert();
    home->present(first, false);

    config().showTurnOnWirelessDataSettingsAlertView();
    advance(ViewController::kTransitionDuration);
    const auto chain = window->presentationChain();
    // Home, the first alert and the offline alert. The search for the topmost screen passes over
    // alerts, but presenting on home would fail while it already shows one, so the new alert has
    // to go on top of the old.
    ASSERT_EQ(chain.size(), 3u);
    auto offline = std::dynamic_pointer_cast<AlertController>(chain.back());
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->alertTitle(), "");
    EXPECT_EQ(offline->message(),
              KelvorOxloLocalizeUtil::localizedStringForKey("Turn on wireless data in settings",
                                                            "Turn on wireless data in settings"));
    ASSERT_EQ(offline->actions().size(), 2);
    EXPECT_EQ(offline->actions()[0].title,
              KelvorOxloLocalizeUtil::localizedStringForKey("Set up", "Set up"));
    EXPECT_EQ(offline->actions()[0].style, AlertAction::Style::Default);
    EXPECT_EQ(offline->actions()[1].title,
              KelvorOxloLocalizeUtil::localizedStringForKey("cancel", "Cancel"));
    EXPECT_EQ(offline->actions()[1].style, AlertAction::Style::Cancel);

    // Runs the first button's action; the settings page must have been requested by the time the
    // transition is over.
    offline->chooseAction(0);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(platform::kApplicationOpenSettingsURLString)});
}

TEST_F(Presentation, SetUpWithoutANetworkSettingsProgramSaysWhereToTurnTheNetworkOn) {
    platform::Application application;
    OpenedUrls opened;
    // Opening is still recorded but reports failure, which leads to the second alert.
    opened.succeeds = false;
    auto home = std::make_shared<ViewController>();
    window->setRootViewController(home);
    config().showTurnOnWirelessDataSettingsAlertView();
    auto offline = std::dynamic_pointer_cast<AlertController>(home->presentedViewController());
    ASSERT_NE(offline, nullptr);
    offline->chooseAction(0);
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(opened.urls.size(), 1);
    auto help = std::dynamic_pointer_cast<AlertController>(home->presentedViewController());
    ASSERT_NE(help, nullptr);
    // The presented controller must be a new one, since the offline alert could otherwise pass for
    // the help text.
    ASSERT_NE(help, offline);
    EXPECT_TRUE(help->message().contains("network settings")) << help->message().toStdString();
    ASSERT_EQ(help->actions().size(), 1);
}

// "Update" on a desktop without a browser: the store page it could not open is named.
TEST_F(Presentation, AnUpdateTheDesktopCannotOpenNamesTheStorePage) {
    config(); // made at launch, before anything else
    OpenedUrls opened;
    opened.succeeds = false;
    LocalHttpServer server;
    auto home = std::make_shared<ViewController>();
    window->setRootViewController(home);
    platform::Environment::setSystemVersion("12");
    platform::StoreUpdateChecker checker;
    // Requests go to the local server, while the second argument supplies the host of the store
    // page. That is why the tip at the end names the public page and not the test server.
    checker.setStore(server.origin(), "itunes.apple.com", 6450000001);
    checker.setAlertType(platform::StoreUpdateChecker::AlertType::Force);
    checker.setPresenterProvider([home] { return home; });
    // Two days before the scheduler's present time, not the machine's, so the release has the same
    // age whenever the test is run.
    const QString released = platform::Scheduler::shared().now().addDays(-2).toString(Qt::ISODate);
    // The reply has to make an update worth offering: the version is 9.0.0, and its minimum system
    // of 11.0 is met by the 12 set above.
    server.setJsonReply(R"({"resultCount":1,"results":[{"bundleId":"app.parlune.calculator",)"
                        R"("trackId":6450000001,"version":"9.0.0","minimumOsVersion":"11.0",)"
                        R"("currentVersionReleaseDate":")" +
                        released.toLatin1() + R"("}]})");
    checker.checkVersion();
    // The reply travels over a real connection, so moving the clock alone would not bring it in;
    // the wait ends when the checker is no longer busy.
    ASSERT_TRUE(LocalHttpServer::waitFor([&] { return !checker.isChecking(); }, clock.get()));
    advance(ViewController::kTransitionDuration);
    auto update = std::dynamic_pointer_cast<AlertController>(home->presentedViewController());
    ASSERT_NE(update, nullptr);
    // Taps the real button, so the whole way from the touch to the failed opening is covered,
    // unlike a direct chooseAction().
    platform::SyntheticTouch::tap(update->buttonForAction(0));
    advance(ViewController::kTransitionDuration);
    ASSERT_EQ(opened.urls.size(), 1);
    const auto tips = home->view()->findChildren<ProgressHUD*>();
    ASSERT_EQ(tips.size(), 1);
    // The expected text is built from the same translated pattern, with %@ replaced by the page,
    // so the check holds in any language.
    EXPECT_EQ(tips[0]->detailsLabel()->text(),
              KelvorOxloLocalizeUtil::localizedStringForKey("Could not open %@", "")
                  .replace("%@", "https://itunes.apple.com/app/id6450000001"));
}

TEST_F(Presentation, OneButtonAndRateAlertsOfferTheirActions) {
    auto home = std::make_shared<ViewController>();
    window->setRootViewController(home);
    config().showAlertViewWithTitle("Title", "Body");
    auto shown = std::dynamic_pointer_cast<AlertController>(home->presentedViewController());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->alertTitle(), "Title");
    ASSERT_EQ(shown->actions().size(), 1);
    EXPECT_EQ(shown->actions()[0].title, KelvorOxloLocalizeUtil::localizedStringForKey("OK", "OK"));
    EXPECT_EQ(shown->actions()[0].style, AlertAction::Style::Cancel);
    // The first alert has to be gone, or the second would not be what home presents.
    home->dismiss(false);
    advance(ViewController::kTransitionDuration);

    config().showParluneRateForUserFunctionViewWithMsg("Enjoying it?");
    shown = std::dynamic_pointer_cast<AlertController>(home->presentedViewController());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->message(), "Enjoying it?");
    ASSERT_EQ(shown->actions().size(), 2);
    EXPECT_EQ(shown->actions()[0].title,
              KelvorOxloLocalizeUtil::localizedStringForKey("Rate Us", "Rate Us"));
    EXPECT_EQ(shown->actions()[1].style, AlertAction::Style::Cancel);
}

TEST_F(Presentation, TipShowsOnTheTopPresentedScreenAndHidesAfterTwoAndAHalfSeconds) {
    auto home = std::make_shared<ViewController>();
    window->setRootViewController(home);
    auto sheet = alert(); // the tip goes on top of any kind of screen
    home->present(sheet, false);
    advance(ViewController::kTransitionDuration);

    config().showTipViewWithMessage("Email sent successfully");
    // The second tip starts 1 second after the first, so the first is due at 2.5 and the second at
    // 3.5.
    advance(1);
    config().showTipViewWithMessage("second");
    const auto tips = sheet->view()->findChildren<ProgressHUD*>();
    ASSERT_EQ(tips.size(), 2);
    // Children are listed in the order they were added, so the older tip comes first.
    QPointer<ProgressHUD> first = tips[0];
    QPointer<ProgressHUD> second = tips[1];
    EXPECT_EQ(first->detailsLabel()->text(), "Email sent successfully");
    EXPECT_EQ(first->mode(), ProgressHUD::Mode::Text);
    EXPECT_EQ(first->contentColor(), QColor(Qt::black));

    // The clock reaches 2.49, just before the first tip is due. The next step takes it to 2.5 plus
    // the hiding animation, when the first must be deleted and the second still be there.
    advance(1.49);
    EXPECT_TRUE(first && first->isVisible());
    advance(0.01 + ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second.isNull()) << "each tip keeps its own time";
    advance(1);
    EXPECT_TRUE(second.isNull());
}

TEST_F(Presentation, ASecondWaitingViewReplacesTheFirst) {
    auto home = std::make_shared<ViewController>();
    window->setRootViewController(home);
    config().showWaitingViewWithMessage("Loading");
    QPointer<ProgressHUD> first = home->view()->findChild<ProgressHUD*>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->label()->text(), "Loading");
    EXPECT_EQ(first->mode(), ProgressHUD::Mode::Indeterminate);

    config().showWaitingViewWithMessage("Still loading");
    // Gone at once, with no step of the clock: a replaced waiting view does not linger for an
    // animation beside the new one.
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(home->view()->findChildren<ProgressHUD*>().size(), 1);
    QPointer<ProgressHUD> second = home->view()->findChild<ProgressHUD*>();
    EXPECT_EQ(second->label()->text(), "Still loading");

    config().dismissWaitingView();
    EXPECT_TRUE(second.isNull());
    // With nothing left to dismiss, the call must simply do nothing.
    config().dismissWaitingView();
}

TEST_F(Presentation, SceneIsTheFirstActiveWindowAndOrientationFallsBackWithoutOne) {
    platform::Application application;
    platform::Window hidden;
    // The application is not active yet, so no window is in the foreground-active state and the
    // choice falls back to the first one.
    EXPECT_EQ(config().currentWindowScene(), window.get()) << "the first in any state";

    application.becomeActive();
    hidden.makeKeyAndVisible();
    // Made key and then hidden, this window was the last to be key, yet it must not be chosen
    // while another one is active.
    hidden.hide();
    EXPECT_EQ(config().currentWindowScene(), window.get()) << "the first foreground-active one";
    EXPECT_EQ(config().currentWindow(), window.get());

    // 844 by 390 is wider than tall, which is reported as landscape.
    window->resize(844, 390);
    EXPECT_EQ(config().currentStatusBarOrientation(),
              platform::InterfaceOrientation::LandscapeRight);

    // With the visible window gone, a hidden one is still preferred to none at all.
    window.reset();
    EXPECT_EQ(config().currentWindowScene(), &hidden) << "only the hidden one is left";
}

TEST_F(Presentation, WithoutAnyWindowTheStatusBarOrientationAnswers) {
    window.reset();
    EXPECT_EQ(config().currentWindowScene(), nullptr);
    EXPECT_EQ(config().currentWindow(), nullptr);
    // With no window to take a size from, the answer is portrait rather than an unknown
    // orientation.
    EXPECT_EQ(config().currentStatusBarOrientation(), platform::InterfaceOrientation::Portrait);
}

} // namespace
