/*
 * Checks the rules the advertise controller keeps whichever network serves the ads: spacing
 * between full-screen ads, click and failure limits, the choice of an ad id, and the hand-over of
 * a banner to the handler waiting for it. The rule tests write settings, counters and close times
 * straight in and read the verdict back, so no ad is loaded. The banner tests swap the two load
 * methods for counters; a fetch then stays open until the test calls arrive(), which stores the
 * container, marks it loaded and runs the handler.
 */
#include "ads/KelvorAdvertiseController.h"

#include "AdsTestSupport.h"
#include "platform/ui/View.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace {

class AdvertiseController : public AdsTest {
protected:
    std::shared_ptr<KelvorAdvertiseController> controller =
        std::make_shared<KelvorAdvertiseController>();
};

// Settings and ages are in seconds. An empty age means that no such ad has closed yet, and then
// that side holds nothing back.
struct SpacingCase {
    qint64 interstitialSetting;
    qint64 openAdSetting;
    std::optional<double> openAdClosedAgo;
    std::optional<double> interstitialClosedAgo;
    bool interstitialRule;
    bool openAdRule;
};

TEST_F(AdvertiseController, SpacingRulesKeepFloorsAndCompareStrictly) {
    const std::vector<SpacingCase> cases = {
        {60, 20, std::nullopt, std::nullopt, true, true},
        // The interstitial floor is 45 s whatever less is configured; exactly 45 s is not enough.
        {30, 20, std::nullopt, 45, false, true},
        {30, 20, std::nullopt, 45.5, true, true},
        {60, 20, std::nullopt, 50, false, true},
        {60, 20, std::nullopt, 60.5, true, true},
        // Launch settings: an app-open ad 25 s ago passes both rules on that side.
        {60, 20, 25, std::nullopt, true, true},
        {60, 20, 25, 30, false, true},
        // The app-open floor is 20 s whatever less is configured.
        {60, 5, 15, std::nullopt, false, false},
        {60, 5, 21, std::nullopt, true, true},
        // The app-open rule measures both closes against the app-open floor.
        {60, 30, std::nullopt, 25, false, false},
        {60, 30, std::nullopt, 31, false, true},
        // A close that lies ahead (the clock was set back) counts by its distance.
        {60, 20, -100, -100, true, true},
    };
    // All rows share one controller, so each row writes all four inputs; an empty age clears the
    // time the row before left behind. In the row 60, 20, 25, 30 the interstitial rule fails
    // because 30 is not above 60, while the app-open rule passes because 25 and 30 are both above
    // 20.
    for (const SpacingCase& c : cases) {
        config().setTimeIntervalParluneBetweenTheInterstitials(c.interstitialSetting);
        config().setTimeIntervalParluneBetweenTheOpenAd(c.openAdSetting);
        controller->setLastPresentOpenAdTime(
            c.openAdClosedAgo ? std::optional(secondsAgo(*c.openAdClosedAgo)) : std::nullopt);
        controller->setLastPresentInterstitialTime(
            c.interstitialClosedAgo ? std::optional(secondsAgo(*c.interstitialClosedAgo))
                                    : std::nullopt);
        // In the trace -1 means no close at all; the row with the clock set back prints -100.
        SCOPED_TRACE(testing::Message()
                     << "settings " << c.interstitialSetting << "/" << c.openAdSetting
                     << ", app-open closed " << c.openAdClosedAgo.value_or(-1)
                     << " s ago, interstitial " << c.interstitialClosedAgo.value_or(-1));
        EXPECT_EQ(controller->isTimeIntervalValidateForParluneInterstitialPresent(),
                  c.interstitialRule);
        EXPECT_EQ(controller->isTimeIntervalSuitableForOpenAdPresent(), c.openAdRule);
    }
}

TEST_F(AdvertiseController, SpacingFollowsTheClock) {
    config().setTimeIntervalParluneBetweenTheInterstitials(60);
    controller->setLastPresentInterstitialTime(scheduler().now());
    // The test clock stops exactly on the limit: 60 s against a setting of 60 is refused, and half
    // a second more passes.
    clock->advance(60);
    EXPECT_FALSE(controller->isTimeIntervalValidateForParluneInterstitialPresent());
    clock->advance(0.5);
    EXPECT_TRUE(controller->isTimeIntervalValidateForParluneInterstitialPresent());
}

TEST_F(AdvertiseController, FourthClickOfAnyFormatIsTooMany) {
    struct Clicks {
        qint64 banner, interstitial, appOpen;
        bool tooMany;
    };
    // The three counts are added up: 1+1+1 is 3 and allowed, 2+1+1 is 4 and too many, though no
    // single format got that far.
    for (const Clicks& c : std::vector<Clicks>{{0, 0, 0, false},
                                               {1, 1, 1, false},
                                               {3, 0, 0, false},
                                               {0, 0, 4, true},
                                               {2, 1, 1, true},
                                               {0, 4, 0, true}}) {
        controller->setBannerAdClickCount(c.banner);
        controller->setInterstitialClickCount(c.interstitial);
        controller->setAppOpenAdClickCount(c.appOpen);
        EXPECT_EQ(controller->isClickCountTooMany(), c.tooMany)
            << c.banner << "/" << c.interstitial << "/" << c.appOpen;
    }
}

TEST_F(AdvertiseController, AbnormalAfterTwoFailuresWithoutAnySuccess) {
    struct Counts {
        qint64 failures, successes;
        bool abnormal;
    };
    // One success outweighs the failures: two failures alone are abnormal, two failures beside one
    // success are not.
    for (const Counts& c : std::vector<Counts>{
             {0, 0, false}, {1, 0, false}, {2, 0, true}, {5, 0, true}, {2, 1, false}}) {
        controller->setFullAdsContinuousFailedCount(c.failures);
        controller->setFullAndBannerAdsSuccessCount(c.successes);
        EXPECT_EQ(controller->isCurrentAdvertisingAbnormal(), c.abnormal)
            << c.failures << " failures, " << c.successes << " successes";
    }
}

TEST_F(AdvertiseController, AdIdFromTheListWhenThereIsOne) {
    EXPECT_EQ(KelvorAdvertiseController::chooseAdID("single", {}), "single");
    // 7 leaves remainder 1 over three ids, which is the index of "b". The call above scripts no
    // random number, as an empty list falls back to the single id.
    scriptRandom({7});
    EXPECT_EQ(KelvorAdvertiseController::chooseAdID("single", {"a", "b", "c"}), "b");
}

// Banners arrive when the test says so, as a network's callback would deliver them.
class BannerNetwork : public KelvorAdvertiseController {
public:
    void loadBannerView(const ScreenController&) override { ++loads; }
    void reloadLoadBannerView(const ScreenController&) override { ++reloads; }

    QWidget* arrive() {
        banner = new QWidget;
        banner->resize(320, 50);
        QWidget* container = showInBannerView(banner);
        setIsBannerViewLoaded(true);
        // Some tests fetch with an empty handler, which must not be called.
        if (handler())
            handler()(container);
        return container;
    }

    // Not owned here: the container becomes its parent and deletes it, so the pointer is good only
    // while the container lives.
    QWidget* banner = nullptr;
    int loads = 0;
    int reloads = 0;
};

class BannerFetch : public AdsTest {
protected:
    // The handler holds a reference to the vector, so no banner may arrive once the vector has
    // gone out of scope.
    BannerCompletion recordInto(std::vector<QWidget*>& received) {
        return [&received](QWidget* view) { received.push_back(view); };
    }

    std::shared_ptr<BannerNetwork> network = std::make_shared<BannerNetwork>();
};

TEST_F(BannerFetch, LoadedBannerGoesToTheNewestHandlerAtOnce) {
    std::vector<QWidget*> first, second;
    network->fetchBannerViewInViewController(nullptr, recordInto(first));
    EXPECT_EQ(network->loads, 1);
    EXPECT_TRUE(first.empty());

    QWidget* container = network->arrive();
    ASSERT_EQ(first, std::vector<QWidget*>{container});
    EXPECT_EQ(container->size(), QSize(320, 50));
    EXPECT_EQ(network->banner->parentWidget(), container);

    network->fetchBannerViewInViewController(nullptr, recordInto(second));
    EXPECT_EQ(second, std::vector<QWidget*>{container});
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(BannerFetch, RefetchDropsTheShownBannerAndWaitsForANewOne) {
    QWidget screenView;
    network->fetchBannerViewInViewController(nullptr, {});
    // QPointer turns null when the widget is deleted, so the test can see the deletion without
    // touching freed memory.
    QPointer<QWidget> old = network->arrive();
    platform::View::addSubview(&screenView, old);

    std::vector<QWidget*> received;
    network->reFetchBannerViewInViewController(nullptr, recordInto(received));
    EXPECT_TRUE(old.isNull());
    EXPECT_FALSE(network->isBannerViewLoaded());
    EXPECT_EQ(network->showBannerView(), nullptr);
    EXPECT_EQ(network->reloads, 1);
    EXPECT_TRUE(received.empty());

    QWidget* fresh = network->arrive();
    EXPECT_EQ(received, std::vector<QWidget*>{fresh});
}

TEST_F(BannerFetch, BannerDeletedWithItsScreenIsNoLongerHandedOut) {
    auto screenView = std::make_unique<QWidget>();
    network->fetchBannerViewInViewController(nullptr, {});
    platform::View::addSubview(screenView.get(), network->arrive());
    // The container dies as a Qt child of the screen, and the test does not tell the controller.
    // The loaded flag was set by arrive(), yet the next fetch must find the banner gone and wait
    // for another instead of handing out a dangling pointer.
    screenView.reset();

    std::vector<QWidget*> received;
    network->fetchBannerViewInViewController(nullptr, recordInto(received));
    EXPECT_FALSE(network->isBannerViewLoaded());
    EXPECT_TRUE(received.empty());
}

TEST(AdvertiseControllerSingletons, OneControllerPerNetworkAndASeparateDefault) {
    const auto admob = KelvorAdvertiseController::shareAdmobInstance();
    EXPECT_EQ(admob, KelvorAdvertiseController::shareAdmobInstance());
    EXPECT_NE(admob, KelvorAdvertiseController::shareInstance());
    EXPECT_NE(admob, KelvorAdvertiseController::shareTencentInstance());
    EXPECT_NE(KelvorAdvertiseController::shareTencentInstance(),
              KelvorAdvertiseController::shareBytedanceInstance());
}

} // namespace
