/*
 * Checks how the configuration reacts to application and ad events: returning from the background,
 * dismissed ads, a turned screen, a timeout and a failing ad module. A recording strategy from the
 * fixture lists the calls it gets, and these are compared in order. A return takes two steps,
 * entering the background and then becoming active, and the second does nothing without the first.
 * The appearance count and the analytics file are shared state, so the tests set them or measure
 * the difference.
 */
#include "shell/KelvorQVSettingsAppConfig.h"

#include "StartUpTestSupport.h"
#include "ads/KelvorAdvertiseController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>

#include <thread>
#include <vector>

namespace {

// One row of the return table. The two settings say which kinds of ad are wanted, the three block
// answers can veto them, and appOpenPresented is what the strategy replies. Expected are the calls
// in order and the change of the appearance count.
struct ReturnCase {
    const char* name;
    bool appOpenSetting;
    bool interstitialSetting;
    bool adsEnabled;
    bool appOpenBlock;
    bool fullBlock;
    bool appOpenPresented;
    QStringList calls;
    qint64 appearanceChange;
};

class AdCoordination : public ConfigFlowTest {
protected:
    void SetUp() override {
        ConfigFlowTest::SetUp();
        platform::Analytics::shared().configure();
    }
    // Counts the event's name in the whole log file. The number grows from case to case, so
    // callers compare it with an earlier reading; a file that cannot be opened counts as 0.
    int eventsLogged() const {
        QFile file(platform::Analytics::shared().filePath());
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("AppLaunchFromBackground"))
                                              : 0;
    }
    static void post(const char* name) {
        platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
    }
};

// Puts the Tencent controller's failure record back.
struct AbnormalTencent {
    // Acts on a shared instance, so the count would stay abnormal for later tests. Resetting it in
    // the destructor works even when an assertion leaves the test early.
    AbnormalTencent() {
        controller->setFullAdsContinuousFailedCount(
            KelvorAdvertiseController::kAbnormalFailureCount);
    }
    ~AbnormalTencent() { controller->setFullAdsContinuousFailedCount(0); }
    std::shared_ptr<KelvorAdvertiseController> controller =
        KelvorAdvertiseController::shareTencentInstance();
};

} // namespace

TEST_F(AdCoordination, ReturnFromTheBackgroundFollowsTheAdSettings) {
    // The app-open ad comes first, and the interstitial gets its turn when the first is refused or
    // not wanted. The count falls by 1 just in the row where an app-open ad was really shown;
    // being asked is not enough.
    const std::vector<ReturnCase> cases = {
        {"launch settings, ad shown", true, false, true, true, true, true, {"appOpen@0"}, -1},
        {"launch settings, no ad ready", true, false, true, true, true, false, {"appOpen@0"}, 0},
        {"interstitial after a refused app-open ad",
         true,
         true,
         true,
         true,
         true,
         false,
         {"appOpen@0", "interstitial@0"},
         0},
        {"interstitial vetoed by its block",
         true,
         true,
         true,
         true,
         false,
         false,
         {"appOpen@0"},
         0},
        {"interstitial only", false, true, true, true, true, false, {"interstitial@0"}, 0},
        {"neither", false, false, true, true, true, true, {}, 0},
        {"app-open vetoed by its block", true, false, true, false, true, true, {}, 0},
        {"ads disabled", true, true, false, true, true, true, {}, 0},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same strategy and configuration serve all the rows, so everything a row depends on
        // is set again here.
        strategy->calls.clear();
        strategy->presentsAppOpenAd = c.appOpenPresented;
        config.setShouldShowAppOpenAd(c.appOpenSetting);
        config.setShouldParluneInterstitialAdFromBackground(c.interstitialSetting);
        config.setShouldShowAdvertiseParluneCheckBlock([&c] { return c.adsEnabled; });
        config.setShouldShowAppOpenAdBlock([&c] { return c.appOpenBlock; });
        config.setShowFullAdBlock([&c] { return c.fullBlock; });
        // Starting from 3 makes both outcomes visible: 2 after an ad was shown, 3 when the count
        // was left alone.
        defaults().setInteger(kKeyViewAppearForFullAds, 3);
        const int events = eventsLogged();

        // Becoming active without having been in the background, as at launch, must neither ask
        // for an ad nor log an event.
        config.onAppDidBecomeActiveNotification();
        EXPECT_TRUE(strategy->calls.isEmpty()) << "not back from the background";
        EXPECT_EQ(eventsLogged(), events);

        config.onAppDidEnterBackgroundNotificatioin();
        config.onAppDidBecomeActiveNotification();
        EXPECT_EQ(strategy->calls, c.calls);
        EXPECT_EQ(defaults().integer(kKeyViewAppearForFullAds), 3 + c.appearanceChange);
        EXPECT_EQ(eventsLogged(), events + 1) << "logged whether or not ads are on";
        // The return uses up the background mark. If it stayed set, the next row's first
        // activation would be taken for another return.
        EXPECT_FALSE(config.hasAppEnterBackground());
    }
}

TEST_F(AdCoordination, ObserversReactToTheAdControllersAndTheOrientation) {
    // The stored count is shared with the process's own configuration, which listens too.
    config.onInterstitialWillDismissNotification();
    // Nothing was stored, so one reduction from 0 gives -1. The handler is called directly because
    // a posted notification would reach the other configuration too and could reduce the count
    // twice.
    EXPECT_EQ(defaults().integer(kKeyViewAppearForFullAds), -1);
    post(kNotificationAdvertiseInterstitialDidDismiss);
    post(kNotificationAppOpenAdsDidDismiss);
    post(platform::kApplicationDidChangeStatusBarOrientationNotification);
    post(kConfigApplicationDidTimeoutNotification);
    // One call for each of the four posts, in the order they were posted.
    EXPECT_EQ(strategy->calls, QStringList({"preloadInterstitial@0", "preloadAppOpen@0", "reload@0",
                                            "removeBanner@0"}));

    strategy->calls.clear();
    config.setShouldShowAdvertiseParluneCheckBlock([] { return false; });
    post(platform::kApplicationDidChangeStatusBarOrientationNotification);
    post(kConfigApplicationDidTimeoutNotification);
    EXPECT_TRUE(strategy->calls.isEmpty()) << "ads disabled";
}

TEST_F(AdCoordination, ModuleErrorFromAWorkerRunsTheFallbackOnTheMainQueue) {
    // Must stay alive until the end of the test: the fallback depends on the failure count it
    // holds up.
    const AbnormalTencent tencent;
    config.setStrategyType(AdsStrategyTypeInTurnAdmobTxBd);
    // The main thread is busy joining the worker: a worker that waited for it would hang.
    std::thread worker([] { post(kNotificationAdvertisingModuleErrorDetected); });
    worker.join();
    // After the join the post has returned, yet nothing has changed: the worker merely queued the
    // work and did not touch the configuration from its own thread.
    EXPECT_EQ(config.strategyType(), AdsStrategyTypeInTurnAdmobTxBd);
    EXPECT_EQ(config.adsStrategyController(), strategy);

    // Now the main thread is free, and the queued work can run. Both the event loop and the
    // fixture's clock are given a turn before the result is read.
    QCoreApplication::processEvents();
    advanceTo(0);
    EXPECT_EQ(config.strategyType(), AdsStrategyTypeInTurnAdmobBytedance);
    const auto replaced = config.adsStrategyController();
    EXPECT_NE(replaced, strategy);

    // The type already equals the suggested one. Building the strategy again would throw away the
    // present object and whatever it had loaded, so the pointer must stay the same.
    config.onAdvertisingModuleErrorDetected();
    EXPECT_EQ(config.adsStrategyController(), replaced) << "the same suggestion changes nothing";
    EXPECT_EQ(config.strategyType(), AdsStrategyTypeInTurnAdmobBytedance);
}
