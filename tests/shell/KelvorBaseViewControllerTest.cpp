/*
 * Puts a banner-hosting screen in the fixture's window and checks when it asks for banners, where
 * it places them, how it counts appearances and what it answers about rotation. A scripted
 * strategy keeps the completion it is handed, so a test decides when a banner arrives and of what
 * size; a request must therefore have been made before deliver() is called. Two strategies are in
 * play: the screen's own one gets the banner requests, while the one in the shared configuration
 * gets the interstitial offers. Leaving and returning are played by hand through appearance
 * transitions, and delays run on the fixture's clock.
 */
#include "shell/KelvorBaseViewController.h"

#include "ShellScreenFixture.h"
#include "ads/KelvorAdsStrategyController.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TransitionCoordinator.h"
#include "support/QtPrinters.h"

#include <QPointer>

using platform::ViewController;

namespace {

// A strategy that records what the screens ask of it and answers as told.
class ScriptedStrategy : public KelvorAdsStrategyController {
public:
    // Stores the completion instead of running it, which leaves the screen waiting for its banner
    // until the test calls deliver().
    void fetchBannerViewInViewController(const ScreenController& screen,
                                         BannerCompletion complete) override {
        ++fetches;
        asker = screen;
        completion = std::move(complete);
    }
    void reFetchBannerViewInViewController(const ScreenController&,
                                           BannerCompletion complete) override {
        ++refetches;
        completion = std::move(complete);
    }
    QSizeF estimatedBannerAdViewSize() override { return {320, 50}; }
    bool showSuitableParluneIntervalInterstitialAdInViewController(
        const ScreenController& screen) override {
        interstitialAskers.push_back(screen);
        return presentsInterstitial;
    }
    void removeBannerAdViewParluneTemporaryly() override { ++removals; }

    // Hands the screen a banner of the given size (none for an empty size).
    QWidget* deliver(QSize size) {
        // A default QSize is -1 by -1 and so counts as empty: deliver({}) hands over a null
        // banner, the same as a failed load.
        QWidget* banner = size.isEmpty() ? nullptr : new QWidget;
        if (banner)
            banner->resize(size);
        // The completion stays stored after the call, so one request can be answered several
        // times, as when a banner refreshes itself. Without an earlier fetch it is an empty
        // function, and calling it throws.
        completion(banner);
        return banner;
    }

    int fetches = 0;
    int refetches = 0;
    int removals = 0;
    bool presentsInterstitial = false;
    // A strong pointer here would form a cycle with the screen, and neither object would be freed.
    std::weak_ptr<platform::ViewController> asker; // the screen owns its strategy
    BannerCompletion completion;
    std::vector<ScreenController> interstitialAskers;
};

// Turns the hooks into plain fields, so a test can change an answer between two calls. The heights
// the screen reports are kept in order, which shows both their values and how many reports there
// were.
class Screen : public KelvorBaseViewController {
public:
    bool needLoadAndShowParluneBannerView() override { return hostsBanner; }
    double secondsOfDelayLoadingBannerAdView() override { return delay; }
    void setBannerAdViewHeight(double height) override { heights.push_back(height); }
    bool needIncreaseCountForParluneFullscreenAdWhenViewAppear() override { return counted; }

    bool hostsBanner = true;
    double delay = 0;
    bool counted = true;
    std::vector<double> heights;
};

class BaseScreen : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // Set before the screen is shown, because its appearance already asks for a banner. The
        // two strategies are separate objects so that a request sent to the wrong one shows up in
        // the counts.
        screen->setAdsStrategyController(strategy);
        config().setAdsStrategyController(appStrategy);
    }
    void TearDown() override {
        // The device idiom is process-wide, and the rotation test changes it to Tablet; left so,
        // it would leak into later tests.
        platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Phone);
        ShellScreenTest::TearDown();
    }
    void show() { window->setRootViewController(screen); }
    // The screen leaves and comes back.
    void reappear() {
        // Each begin needs its matching end. One call of this helper adds one counted appearance,
        // so show() followed by reappear() gives 2.
        screen->beginAppearanceTransition(false, false);
        screen->endAppearanceTransition();
        screen->beginAppearanceTransition(true, false);
        screen->endAppearanceTransition();
    }
    qint64 appearances() { return defaults().integer("Key_ViewAppear_For_FullAds"); }

    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<ScriptedStrategy> strategy = std::make_shared<ScriptedStrategy>();
    std::shared_ptr<ScriptedStrategy> appStrategy = std::make_shared<ScriptedStrategy>();
};

TEST_F(BaseScreen, BannerSitsCentredOnTheBottomSafeAreaAndNewSizesReuseTheContainer) {
    show();
    ASSERT_EQ(strategy->fetches, 1);
    EXPECT_EQ(strategy->asker.lock(), screen);
    EXPECT_FALSE(screen->isBannerViewShown());

    // A guarded pointer, since the screen may delete this banner when the next one takes its
    // place.
    QPointer<QWidget> first = strategy->deliver({320, 50});
    QWidget* container = screen->bannerParentView();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->parentWidget(), screen->view());
    // With a 390 by 844 screen and 34 kept free at the bottom, a 320 by 50 banner lands at x = 35
    // and y = 760.
    EXPECT_EQ(container->geometry(), QRect((390 - 320) / 2, 844 - 34 - 50, 320, 50));
    EXPECT_EQ(first->parentWidget(), container);
    EXPECT_EQ(screen->heights, std::vector<double>{50});
    EXPECT_EQ(screen->sizeOfBannerAdView(), QSizeF(320, 50));

    // Answers the same request again. The container must be the same widget, moved and resized to
    // x = 45 and y = 750, and not a second one laid over the first.
    QWidget* second = strategy->deliver({300, 60});
    EXPECT_EQ(screen->bannerParentView(), container);
    EXPECT_EQ(container->geometry(), QRect((390 - 300) / 2, 844 - 34 - 60, 300, 60));
    EXPECT_EQ(second->geometry(), QRect(0, 0, 300, 60));
    EXPECT_TRUE(!first || first->parentWidget() != container) << "the old banner left";
    EXPECT_EQ(screen->heights, (std::vector<double>{50, 60}));
    // The old banner may have been deleted or merely detached. In the second case the test has to
    // free it; in the first the pointer is null and delete does nothing.
    delete first.data();

    strategy->deliver({});
    EXPECT_EQ(screen->heights.size(), 2u) << "no banner changes nothing";
    EXPECT_EQ(container->geometry().height(), 60);

    // The container keeps its place as the screen grows.
    window->resize(420, 844);
    // Growing from 390 to 420 moves the container from x = 45 to x = 60. QRect::bottom() is y +
    // height - 1, hence the + 1 to get the real edge at 810.
    EXPECT_EQ(container->x(), (420 - 300) / 2);
    EXPECT_EQ(container->geometry().bottom() + 1, 844 - 34);
}

TEST_F(BaseScreen, DelayedRequestAsksTheHookAgainWhenTheDelayEnds) {
    screen->delay = 0.8;
    show();
    advance(0.79);
    EXPECT_EQ(strategy->fetches, 0);
    // Changed while the request is waiting. The hook said yes when the screen appeared, so a fetch
    // at 0.8 would mean that the old answer had been kept.
    screen->hostsBanner = false;
    advance(0.01);
    EXPECT_EQ(strategy->fetches, 0);

    screen->hostsBanner = true;
    // The refused request is not held for later: it takes a new appearance and a full new delay to
    // reach the first fetch.
    reappear();
    advance(0.8);
    EXPECT_EQ(strategy->fetches, 1);
}

TEST_F(BaseScreen, HiddenBannersAndAdsOffFetchNothing) {
    screen->setBannerAdViewHiden(true);
    show();
    EXPECT_EQ(strategy->fetches, 0);
    screen->setBannerAdViewHiden(false);
    screen->fetchAndShowBannerAdIfNeeded();
    EXPECT_EQ(strategy->fetches, 1);
    strategy->deliver({320, 50});
    screen->setBannerAdViewHiden(true);
    EXPECT_TRUE(screen->bannerParentView()->isHidden());

    screen->setBannerAdViewHiden(false);
    EXPECT_EQ(screen->estimatedBannerAdViewSize(), QSizeF(320, 50));
    // From here the configuration says no to ads. Both counters must stay at their earlier values,
    // for a first fetch and for a repeated one, and the estimate drops from 320 by 50 to zero.
    config().setShouldShowAdvertiseParluneCheckBlock([] { return false; });
    screen->fetchAndDisplayParluneBannerAdView();
    screen->reFetchAndShowBannerView();
    EXPECT_EQ(strategy->fetches, 1);
    EXPECT_EQ(strategy->refetches, 0);
    EXPECT_EQ(screen->estimatedBannerAdViewSize(), QSizeF(0, 0));
}

TEST_F(BaseScreen, TemporaryRemovalDropsTheContainer) {
    show();
    strategy->deliver({320, 50});
    QPointer<QWidget> container = screen->bannerParentView();
    screen->tempRemoveBannerAd();
    EXPECT_EQ(strategy->removals, 1);
    EXPECT_EQ(screen->bannerParentView(), nullptr);
    EXPECT_FALSE(screen->isBannerViewShown());
    EXPECT_EQ(screen->heights.back(), 0);
    // Either outcome will do: the container is deleted, or it lives on without a parent and so is
    // no longer on the screen.
    EXPECT_TRUE(!container || !container->parentWidget());
    // With no container left, adjusting the frame must neither crash nor report the old height of
    // 50 again.
    screen->adjustBannerAdviewFrame();
    EXPECT_EQ(screen->heights.back(), 0);
}

TEST_F(BaseScreen, AppearancesAreCountedAndTheThresholdOffersAnInterstitial) {
    // The threshold is 3: show() makes the count 1 and the first reappear() makes it 2, still too
    // low for an offer.
    config().setViewAppearCountForShowParluneFullScreenAd(3);
    show();
    reappear();
    EXPECT_EQ(appearances(), 2);
    EXPECT_TRUE(appStrategy->interstitialAskers.empty());
    EXPECT_FALSE(storedOnDisk("Key_ViewAppear_For_FullAds").isValid()) << "counts stay in memory";

    reappear(); // third: asked, but nothing shown, so the count stays
    ASSERT_EQ(appStrategy->interstitialAskers.size(), 1u);
    EXPECT_EQ(appStrategy->interstitialAskers[0], screen);
    EXPECT_EQ(appearances(), 3);

    // The count stands at 3, so this appearance takes it to 4. An offer is still made, which shows
    // that reaching the threshold or passing it is enough; this time an ad is presented and the
    // count returns to 0.
    appStrategy->presentsInterstitial = true;
    reappear();
    EXPECT_EQ(appearances(), 0);
    EXPECT_EQ(storedOnDisk("Key_ViewAppear_For_FullAds"), 0) << "clearing is written to disk";

    screen->counted = false;
    reappear();
    EXPECT_EQ(appearances(), 0);

    screen->counted = true;
    // Five appearances are still counted under the largest threshold, but the offers stay at the
    // two made earlier. The reduction then takes the count from 5 to 4.
    config().setViewAppearCountForShowParluneFullScreenAd(std::numeric_limits<qint64>::max());
    for (int i = 0; i < 5; ++i)
        reappear();
    EXPECT_EQ(appStrategy->interstitialAskers.size(), 2u) << "the launch threshold never fires";
    screen->reduceCountForParluneFullscreenAdDisplay();
    EXPECT_EQ(appearances(), 4);
}

TEST_F(BaseScreen, RotationAnswersFollowTheDevice) {
    EXPECT_FALSE(screen->shouldAutorotate());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 2u);
    EXPECT_EQ(screen->preferredInterfaceOrientationForPresentation(),
              platform::InterfaceOrientation::Portrait);
    // The answers are worked out at each call: the same screen changes them without being rebuilt.
    platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Tablet);
    EXPECT_TRUE(screen->shouldAutorotate());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 30u);
}

TEST_F(BaseScreen, OnlyARealSizeChangeFetchesANewBanner) {
    show();
    strategy->deliver({320, 50});
    platform::TransitionCoordinator same;
    screen->viewWillTransitionToSize(screen->view()->size(), same);
    // Ending the transition lets work that waits for its completion run, so a zero count means
    // that no fetch was queued either.
    same.finish();
    EXPECT_EQ(strategy->refetches, 0) << "a half turn keeps the size";

    window->resize(844, 390);
    EXPECT_EQ(strategy->refetches, 1);

    // Both settings are off here; with them off even a real size change keeps the present banner.
    config().setShouldUseAnchoredAdaptiveBannerAd(false);
    config().setShouldReloadNewBannerViewWhenViewTransition(false);
    window->resize(390, 844);
    EXPECT_EQ(strategy->refetches, 1);

    config().setShouldReloadNewBannerViewWhenViewTransition(true);
    screen->hostsBanner = false;
    window->resize(844, 390);
    EXPECT_EQ(strategy->refetches, 1) << "a screen without a banner fetches none";

    screen->hostsBanner = true;
    // This screen hosts a banner by default and shares the strategy, so a request from it would
    // raise the same counter. Having no window is what must stop it.
    auto offscreen = std::make_shared<Screen>();
    offscreen->setAdsStrategyController(strategy);
    platform::TransitionCoordinator coordinator;
    offscreen->viewWillTransitionToSize(QSize(10, 10), coordinator);
    coordinator.finish();
    EXPECT_EQ(strategy->refetches, 1) << "a screen in no window fetches none";
}

TEST_F(BaseScreen, ToastOnTheScreenHidesAfterItsSeconds) {
    show();
    screen->showToastMessage("Saved", 2);
    QPointer<platform::ProgressHUD> toast = screen->view()->findChild<platform::ProgressHUD*>();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->detailsLabel()->text(), "Saved");
    // The toast goes away after its 2 seconds plus the hiding animation. The null pointer proves
    // that it was deleted and not just made invisible.
    advance(2 + platform::ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(toast.isNull());
}

TEST_F(BaseScreen, EachScreenMakesItsOwnStrategyForTheConfiguredType) {
    // Neither screen is given a strategy, so the getter has to make one. It must hand back the
    // same object on a second call, or the screen would lose track of the banner it had asked for.
    auto a = std::make_shared<Screen>();
    auto b = std::make_shared<Screen>();
    ASSERT_NE(a->adsStrategyController(), nullptr);
    EXPECT_EQ(a->adsStrategyController(), a->adsStrategyController());
    EXPECT_NE(a->adsStrategyController(), b->adsStrategyController());
    EXPECT_NE(a->adsStrategyController(), config().adsStrategyController());
}

} // namespace
