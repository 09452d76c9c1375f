/*
 * Checks the base strategy controller's own rules: when an interstitial may be shown, how failed
 * loads are retried or handed to a switch hook, and whether an ad screen is on top. A scripted
 * subclass answers the network questions and logs each overridden call, so tests can check both
 * results and the calls made. Loads never finish by themselves; a test ends one by calling the
 * completion the controller hands out, then advances the test clock to let the delayed retry run.
 * The retry tests run once for interstitials and once for app-open ads.
 */
#include "ads/KelvorAdsStrategyController.h"

#include "AdsTestSupport.h"
#include "platform/foundation/OneShotTimer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QStringList>

#include <memory>
#include <vector>

// Stand-ins for the ad clients' full-screen screens, named as the clients name theirs.
namespace platform {
// These classes add nothing to ViewController, so only their type can make the controller treat
// them as ad screens.
class AdmobFullScreenTestAdScreen : public ViewController {};
class TencentTestInterstitialScreen : public ViewController {};
class BytedanceTestSplashScreen : public ViewController {};
} // namespace platform

namespace {

using platform::ViewController;
using ScreenController = KelvorAdsStrategyController::ScreenController;

// A strategy whose network answers what the test sets and whose loads the test ends.
class ScriptedStrategy : public KelvorAdsStrategyController {
public:
    bool interstitialLoadingState() override {
        log << "loaded?";
        return loaded;
    }
    bool isTimeIntervalValidateForParluneInterstitialPresent() override {
        log << "spacing?";
        return spacingPasses;
    }
    void showParluneInterstitialAdInViewController(const ScreenController& controller) override {
        log << "show";
        // Keeps the controller that was passed, so a test can tell both how often an ad was shown
        // and on which screen.
        shownOn.push_back(controller);
    }
    // Logging without calling back leaves the load open until the test reports its result.
    void preloadInterstitialIfNeeded() override { log << "load interstitial"; }
    void requestAppOpenAdIfNeeded() override { log << "load app-open"; }

    // By default both answers let an ad through, so a test sets only the one it wants to block.
    bool loaded = true;
    bool spacingPasses = true;
    QStringList log;
    std::vector<ScreenController> shownOn;
};

// The presence of an error is what separates a failed load, which is retried, from a refused one,
// which is not.
const platform::Error kNetworkError{"test", 1, "no fill"};

class StrategyGatedShow : public AdsTest {
protected:
    std::shared_ptr<ScriptedStrategy> strategy = std::make_shared<ScriptedStrategy>();
    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
};

// Showing needs a loaded ad, a decision block that agrees, and enough spacing. With no decision
// block installed the decision counts as yes, so the first row shows.
TEST_F(StrategyGatedShow, PresentsOnTheGivenScreenOnlyWhenEveryRulePasses) {
    struct Case {
        bool loaded;
        std::optional<bool> decision; // none: no decision block installed
        bool spacing;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{true, std::nullopt, true, true},
                                           {true, true, true, true},
                                           {true, false, true, false},
                                           {true, std::nullopt, false, false},
                                           {false, true, true, false}}) {
        // A fresh strategy for each row keeps an earlier row's shown screens out of the comparison
        // below.
        strategy = std::make_shared<ScriptedStrategy>();
        strategy->loaded = c.loaded;
        strategy->spacingPasses = c.spacing;
        // Set on each row, including to null, because a block left from the previous row would
        // still decide.
        config().setShouldShowInterstitialAdBlock(
            c.decision ? KelvorQVSettingsAppConfig::DecisionBlock([d = *c.decision] { return d; })
                       : nullptr);
        SCOPED_TRACE(testing::Message()
                     << "loaded " << c.loaded << ", decision "
                     << (c.decision ? int(*c.decision) : -1) << ", spacing " << c.spacing);
        EXPECT_EQ(strategy->showSuitableParluneIntervalInterstitialAdInViewController(screen),
                  c.shown);
        EXPECT_EQ(strategy->shownOn, c.shown ? std::vector<ScreenController>{screen}
                                             : std::vector<ScreenController>{});
    }
}

// The loaded check comes first and ends the call, so neither the app's decision block nor the
// spacing rule is consulted for an ad that could not be shown.
TEST_F(StrategyGatedShow, NothingLoadedAsksNothingElse) {
    bool decisionAsked = false;
    config().setShouldShowInterstitialAdBlock([&] {
        decisionAsked = true;
        return true;
    });
    strategy->loaded = false;
    EXPECT_FALSE(strategy->showSuitableParluneIntervalInterstitialAdInViewController(screen));
    EXPECT_FALSE(decisionAsked);
    EXPECT_EQ(strategy->log, QStringList{"loaded?"});
}

TEST_F(StrategyGatedShow, BaseStrategyServesNothing) {
    auto base = std::make_shared<KelvorAdsStrategyController>();
    bool called = false;
    base->fetchBannerViewInViewController(screen, [&](QWidget*) { called = true; });
    EXPECT_FALSE(base->showSuitableParluneIntervalInterstitialAdInViewController(screen));
    EXPECT_FALSE(base->tryToPresentAppOpenAd());
    EXPECT_TRUE(base->shouldPreloadSplashAd());
    // Gives a delayed callback a full minute to arrive before the test concludes that the base
    // class never delivers a banner.
    clock->advance(60);
    EXPECT_FALSE(called);
}

// The same retry rules hold for both kinds of full-screen ad; each row names one kind.
struct RetryKind {
    const char* name;
    // Member pointers let one test body drive either kind of ad through the same steps.
    AdLoadCompletion (KelvorAdsStrategyController::*completion)();
    qint64 (KelvorAdsStrategyController::*count)() const;
    void (KelvorAdsStrategyController::*setHook)(KelvorAdsStrategyController::SwitchHook);
    // Must match the text ScriptedStrategy logs for this kind, since the tests compare the log
    // with it.
    const char* load;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const RetryKind& kind, std::ostream* os) {
    *os << kind.name;
}

class StrategyRetry : public AdsTest, public testing::WithParamInterface<RetryKind> {
protected:
    // Each helper asks for a new completion, as a separate load would.
    void fail() { (strategy.get()->*GetParam().completion)()(false, kNetworkError); }
    void refused() { (strategy.get()->*GetParam().completion)()(false, std::nullopt); }
    void succeed() { (strategy.get()->*GetParam().completion)()(true, std::nullopt); }
    qint64 count() const { return (strategy.get()->*GetParam().count)(); }
    QStringList loads() const { return strategy->log; }
    QString load() const { return GetParam().load; }
    // The hook only logs and starts no load, so a "switch" entry cannot be confused with a retry.
    void installHook() {
        (strategy.get()->*GetParam().setHook)([this] { strategy->log << "switch"; });
    }

    std::shared_ptr<ScriptedStrategy> strategy = std::make_shared<ScriptedStrategy>();
};

// The first failure reloads after 10 seconds: nothing at 9.9, one load at 10. A second failure
// raises the count to 2 without another load, and a third leaves no timer behind. A success
// returns the count to 0, which allows one retry again.
TEST_P(StrategyRetry, AloneItRetriesOnceThenWaitsForASuccess) {
    fail();
    clock->advance(9.9);
    EXPECT_TRUE(loads().isEmpty());
    clock->advance(0.1);
    EXPECT_EQ(loads(), QStringList{load()});
    EXPECT_EQ(count(), 1);

    fail();
    clock->advance(10);
    EXPECT_EQ(loads(), QStringList{load()});
    EXPECT_EQ(count(), 2);

    fail();
    EXPECT_EQ(scheduler().pendingCount(), 0);

    succeed();
    EXPECT_EQ(count(), 0);
    fail();
    clock->advance(10);
    EXPECT_EQ(loads(), QStringList({load(), load()}));
}

// The first failure still reloads the same network; the second calls the hook 10 seconds later.
// The count is then 1 rather than 0, so the next failure goes straight to another switch without a
// reload in between.
TEST_P(StrategyRetry, WithAHookTheSecondFailureSwitchesAndLaterFailuresSwitchAfterOneWait) {
    installHook();
    fail();
    clock->advance(10);
    fail();
    clock->advance(10);
    EXPECT_EQ(loads(), QStringList({load(), "switch"}));
    EXPECT_EQ(count(), 1);

    fail();
    clock->advance(10);
    EXPECT_EQ(loads(), QStringList({load(), "switch", "switch"}));
    EXPECT_EQ(count(), 1);
}

// The failure at 15 seconds restarts the wait begun at 10, so the switch comes at 25 and not at
// 20. It runs once, and no second timer remains.
TEST_P(StrategyRetry, WithAHookAFailureWhileTheSwitchWaitsStillEndsInTheSwitch) {
    installHook();
    fail();
    clock->advance(10);
    fail(); // the switch waits from here
    clock->advance(5);
    fail(); // a reload that stood in for the wait failed
    clock->advance(9.9);
    EXPECT_EQ(loads(), QStringList{load()});
    clock->advance(0.1);
    EXPECT_EQ(loads(), QStringList({load(), "switch"}));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(scheduler().pendingCount(), 0);
}

// Without an error the load counts as refused: no timer is set and the count stays at 0, even
// after 30 seconds.
TEST_P(StrategyRetry, RefusedLoadIsNotRetried) {
    refused();
    EXPECT_EQ(scheduler().pendingCount(), 0);
    clock->advance(30);
    EXPECT_TRUE(loads().isEmpty());
    EXPECT_EQ(count(), 0);
}

TEST_P(StrategyRetry, PendingRetryKeepsADroppedStrategyAliveUntilItRuns) {
    fail();
    // Taken while the test still holds the strategy, then kept past its end.
    const AdLoadCompletion completion = (strategy.get()->*GetParam().completion)();
    std::weak_ptr<ScriptedStrategy> weak = strategy;
    strategy.reset();
    // The waiting timer is now the only owner. Once it has run the strategy is gone although the
    // completion still exists, so a completion must not own its strategy.
    ASSERT_FALSE(weak.expired());
    clock->advance(10);
    EXPECT_TRUE(weak.expired());
    // A completion that outlives its strategy does nothing.
    completion(false, kNetworkError);
    EXPECT_EQ(scheduler().pendingCount(), 0);
}

// The last argument names each run after its kind, so a failure reads as interstitial or appOpen
// instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StrategyRetry,
    testing::Values(
        RetryKind{"interstitial", &KelvorAdsStrategyController::interstitialLoadCompletion,
                  &KelvorAdsStrategyController::retryLoadInterstitialCount,
                  &KelvorAdsStrategyController::setSwitchToNextInterstitialAdTypeAndPreload,
                  "load interstitial"},
        RetryKind{"appOpen", &KelvorAdsStrategyController::appOpenAdLoadCompletion,
                  &KelvorAdsStrategyController::retryLoadAppOpenAdCount,
                  &KelvorAdsStrategyController::setSwitchToNextAppOpenAdTypeAndPreload,
                  "load app-open"}),
    [](const testing::TestParamInfo<RetryKind>& info) { return info.param.name; });

class AdScreenOnTop : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
        // The search for the top screen starts from this root while no other provider is
        // installed.
        window->setRootViewController(root);
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down, in the reverse order of SetUp.
        window.reset();
        AdsTest::TearDown();
    }

    std::shared_ptr<KelvorAdsStrategyController> strategy =
        std::make_shared<KelvorAdsStrategyController>();
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::unique_ptr<platform::Window> window;
};

// The search has to follow two kinds of link: from a screen to the one it presents, and from a
// navigation controller to the top of its stack.
TEST_F(AdScreenOnTop, FollowsPresentedScreensAndNavigationStacks) {
    EXPECT_FALSE(strategy->isTopMostVCAdViewController());

    auto navigation =
        std::make_shared<platform::NavigationController>(std::make_shared<ViewController>());
    navigation->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
    root->present(navigation, false);
    EXPECT_FALSE(strategy->isTopMostVCAdViewController());

    navigation->pushViewController(std::make_shared<platform::TencentTestInterstitialScreen>(),
                                   false);
    EXPECT_TRUE(strategy->isTopMostVCAdViewController());
    // With the ad popped off the stack, the next true result can only come from the screen
    // presented over the navigation controller.
    navigation->popViewController(false);

    navigation->present(std::make_shared<platform::AdmobFullScreenTestAdScreen>(), false);
    EXPECT_TRUE(strategy->isTopMostVCAdViewController());
}

// An ad covered by an ordinary screen no longer counts, even though it is still presented
// underneath.
TEST_F(AdScreenOnTop, OnlyTheScreenOnTopCounts) {
    auto splash = std::make_shared<platform::BytedanceTestSplashScreen>();
    root->present(splash, false);
    EXPECT_TRUE(strategy->isTopMostVCAdViewController());
    splash->present(std::make_shared<ViewController>(), false);
    EXPECT_FALSE(strategy->isTopMostVCAdViewController());
}

// The provided screen is in no window and the window's root is an ordinary screen, so a true
// result proves that the provider takes precedence. A provider that returns null gives false.
TEST_F(AdScreenOnTop, StartsFromTheInstalledRoot) {
    auto other = std::make_shared<platform::AdmobFullScreenTestAdScreen>();
    KelvorAdsStrategyController::setRootViewControllerProvider([other] { return other; });
    EXPECT_TRUE(strategy->isTopMostVCAdViewController());
    KelvorAdsStrategyController::setRootViewControllerProvider([] { return nullptr; });
    EXPECT_FALSE(strategy->isTopMostVCAdViewController());
    // The provider is static, so it has to be cleared here or later tests would start their search
    // from it.
    KelvorAdsStrategyController::setRootViewControllerProvider({});
}

} // namespace
