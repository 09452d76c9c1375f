/*
 * Exercises the simulated ads: settings files decide how a network behaves, and full-screen ads
 * and banners act on that behaviour and report through delegates. Time is a manual clock, so
 * loading delays, timeouts and scripted clicks happen when a test advances it. Most tests collect
 * the reports as short words in a list and compare the whole list, which checks order and absence
 * as well as presence. Behaviour is kept per network in shared state, which the fixture resets
 * around the tests.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/ManualClockFixture.h"
#include "platform/services/SimulatedAdBehaviour.h"
#include "platform/services/SimulatedAdScreen.h"
#include "platform/services/SimulatedBannerView.h"
#include "platform/services/SimulatedFullScreenAd.h"
#include "platform/ui/SyntheticTouch.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace {

using platform::AdKind;
using platform::AdNetwork;
using platform::SimulatedAdBehaviour;
using platform::SimulatedFullScreenAd;

class SimulatedAds : public ManualClockTest {
protected:
    // Points resources and data at empty temporary folders, so a test sees just the settings it
    // writes itself. The reset follows, dropping behaviour left by an earlier test.
    void SetUp() override {
        ManualClockTest::SetUp();
        savedRoot = platform::DataFolder::root();
        platform::Bundle::setResourcesRoot(resources.path());
        platform::DataFolder::setRoot(home.path());
        SimulatedAdBehaviour::reset();
    }
    // Puts the shared roots back while the temporary folders still exist; they are members and are
    // deleted after this.
    void TearDown() override {
        SimulatedAdBehaviour::reset();
        platform::DataFolder::setRoot(savedRoot);
        platform::Bundle::resetResourcesRoot();
        ManualClockTest::TearDown();
    }

    // Writes the settings file of either folder; the file is closed when the function returns. A
    // failed assertion leaves just this helper, not the calling test.
    static void write(const QString& folder, const QByteArray& content) {
        QFile file(folder + "/Settings.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Every report of the ad, in order, as "name".
    static SimulatedFullScreenAd::Delegate journal(QStringList& log) {
        // The callbacks hold a reference to the list, so the list must outlive the ad or at least
        // its delegate. Only a failed load adds its error code; a failed presentation adds a bare
        // word.
        SimulatedFullScreenAd::Delegate delegate;
        delegate.didLoad = [&log] { log << "load"; };
        delegate.didDownloadVideo = [&log] { log << "video"; };
        delegate.didFailToLoad = [&log](const platform::Error& e) {
            log << "fail " + QString::number(e.code);
        };
        delegate.willPresent = [&log] { log << "willPresent"; };
        delegate.didFailToPresent = [&log](const platform::Error&) { log << "presentFail"; };
        delegate.didClick = [&log] { log << "click"; };
        delegate.willDismiss = [&log] { log << "willDismiss"; };
        delegate.didDismiss = [&log] { log << "dismiss"; };
        return delegate;
    }

    QTemporaryDir resources;
    QTemporaryDir home;
    QString savedRoot;
};

TEST_F(SimulatedAds, BehaviourComesFromTheShippedFileOverriddenFieldByField) {
    // The shipped file gives Tencent's interstitial a delay of 2, and the data folder's file below
    // changes just that to 0.5. Fill and error code keep their shipped values, so the merge goes
    // down to single fields and does not replace the whole kind.
    write(resources.path(), R"({"adSimulation": {
        "Tencent": {"start": false, "interstitial": {"fill": false, "delay": 2, "errorCode": 7}},
        "Admob": {"banner": {"delay": 3}}}})");
    write(home.path(), R"({"adSimulation": {"Tencent": {"interstitial": {"delay": 0.5}},
                                             "Bytedance": {"appOpen": {"presentFails": true,
                                                                       "clickAfter": 1}}}})");
    const auto tencent = SimulatedAdBehaviour::forNetwork(AdNetwork::Tencent);
    EXPECT_FALSE(tencent.startSucceeds);
    EXPECT_FALSE(tencent.interstitial.fill);
    EXPECT_EQ(tencent.interstitial.delay, 0.5);
    EXPECT_EQ(tencent.interstitial.errorCode, 7);
    EXPECT_TRUE(tencent.appOpen.fill) << "unnamed kinds keep the defaults";
    EXPECT_EQ(SimulatedAdBehaviour::forNetwork(AdNetwork::Admob).banner.delay, 3);
    const auto bytedance = SimulatedAdBehaviour::forNetwork(AdNetwork::Bytedance);
    EXPECT_TRUE(bytedance.appOpen.presentFails);
    EXPECT_EQ(bytedance.appOpen.clickAfter, 1.0);
    // The closing time is optional; when no file names it, it stays empty instead of becoming 0.
    EXPECT_FALSE(bytedance.appOpen.closeAfter.has_value());
}

TEST_F(SimulatedAds, MissingOrDamagedFilesGiveTheDefaults) {
    // The resources folder has no settings file at all, so missing and damaged are tested
    // together.
    write(home.path(), "{not json");
    const auto admob = SimulatedAdBehaviour::forNetwork(AdNetwork::Admob);
    EXPECT_TRUE(admob.startSucceeds);
    EXPECT_TRUE(admob.interstitial.fill);
    EXPECT_EQ(admob.interstitial.delay, 1.0);
}

TEST_F(SimulatedAds, FullScreenAdReportsOnTheMainQueueInOrder) {
    struct Case {
        const char* name;
        platform::AdKindBehaviour behaviour;
        bool video;
        double timeout;
        QStringList expected; // after load and, when it loaded, presentation and close
    };
    // The number after "fail" is the error code of the report. In the "too slow" case the ad would
    // need 4 s but is given 3, so it fails and never loads.
    const std::vector<Case> cases = {
        {"filled", {}, false, 0, {"load", "willPresent", "willDismiss", "dismiss"}},
        {"video", {}, true, 0, {"load", "video", "willPresent", "willDismiss", "dismiss"}},
        {"no fill", {.fill = false, .errorCode = 9}, false, 0, {"fail 9"}},
        {"too slow", {.delay = 4}, false, 3, {"fail 4"}},
        {"cannot present", {.presentFails = true}, false, 0, {"load", "presentFail"}},
        {"clicked and closed by script",
         {.clickAfter = 1, .closeAfter = 2},
         false,
         0,
         {"load", "willPresent", "click", "willDismiss", "dismiss"}},
    };
    platform::Window window;
    window.makeKeyAndVisible();
    const auto root = std::make_shared<platform::ViewController>();
    window.setRootViewController(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AdNetworkBehaviour behaviour;
        behaviour.interstitial = c.behaviour;
        // Set before the ad is made, and replaces the whole behaviour, so nothing from the case
        // before remains.
        SimulatedAdBehaviour::setForNetwork(AdNetwork::Bytedance, behaviour);
        const auto ad = std::make_shared<SimulatedFullScreenAd>(AdNetwork::Bytedance,
                                                                AdKind::Interstitial, "x");
        QStringList log;
        ad->setDelegate(journal(log));
        ad->setDownloadsVideo(c.video);
        ad->setTimeout(c.timeout);
        ad->load();
        EXPECT_TRUE(log.isEmpty()) << "nothing is reported inside the call";
        // Five seconds go past the longest delay in the table, 4 s, as well as the timeout of 3 s.
        clock->advance(5);
        // An ad that failed to load is not presented, so its list must end with the failure.
        if (ad->isLoaded() && ad->present(root)) {
            if (!c.behaviour.presentFails) {
                EXPECT_FALSE(ad->present(root)) << "one presentation at a time";
            }
            // After 1.5 s the click scripted for 1 s has come, while the close scripted for 2 s is
            // not yet due. A page that is still up is closed by its button, and the second that
            // follows passes the 2 s mark without a second dismissal in the list.
            clock->advance(1.5);
            if (const auto page = std::dynamic_pointer_cast<platform::SimulatedAdScreen>(
                    root->presentedViewController()))
                page->closeButton()->click();
            clock->advance(1);
        }
        EXPECT_EQ(log, c.expected);
        // The cases share one root screen, so a page left behind would get in the way of the next
        // presentation.
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(SimulatedAds, ClosingThePageByAClickThroughTheWindowTakesItAway) {
    platform::Window window;
    window.makeKeyAndVisible();
    const auto root = std::make_shared<platform::ViewController>();
    window.setRootViewController(root);
    // Three networks, each with the ad still held and with it already released: six rounds on the
    // same window.
    for (const AdNetwork network : {AdNetwork::Admob, AdNetwork::Tencent, AdNetwork::Bytedance})
        for (const bool adDropped : {false, true}) {
            SCOPED_TRACE(SimulatedAdBehaviour::networkName(network).toStdString() +
                         (adDropped ? ", ad dropped" : ""));
            auto ad = std::make_shared<SimulatedFullScreenAd>(network, AdKind::Interstitial, "x");
            QStringList log;
            ad->setDelegate(journal(log));
            ad->load();
            clock->advance(5);
            ASSERT_TRUE(ad->present(root));
            clock->advance(1);
            const auto page = std::dynamic_pointer_cast<platform::SimulatedAdScreen>(
                root->presentedViewController());
            ASSERT_NE(page, nullptr);
            // From here only the page is left. It must still close when tapped, though there is no
            // ad to report through.
            if (adDropped)
                ad.reset();
            // Sends a synthetic touch to the button, where the test above calls click() on it
            // directly.
            platform::SyntheticTouch::tap(page->closeButton());
            clock->advance(1);
            EXPECT_EQ(root->presentedViewController(), nullptr);
            // Without the ad the page goes away silently; with it the dismissal is the last
            // report.
            EXPECT_EQ(log.endsWith("dismiss"), !adDropped);
        }
}

TEST_F(SimulatedAds, AnAdWithoutDelegateOrGoneReportsNothing) {
    QStringList log;
    {
        // Released at the end of the block while its load is still pending, so the answer finds no
        // ad to report for.
        const auto dropped =
            std::make_shared<SimulatedFullScreenAd>(AdNetwork::Admob, AdKind::AppOpen, "x");
        dropped->setDelegate(journal(log));
        dropped->load();
    }
    const auto detached =
        std::make_shared<SimulatedFullScreenAd>(AdNetwork::Admob, AdKind::AppOpen, "y");
    detached->setDelegate(journal(log));
    detached->load();
    // The delegate is taken away after load() but before the answer. The report is lost, yet the
    // load itself completes, as isLoaded() shows below.
    detached->setDelegate({});
    clock->advance(2);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(detached->isLoaded());
}

// A click is reported for a banner that has received an ad, even if it failed to render, but not
// for one that got no fill.
TEST_F(SimulatedAds, BannerReceivesRendersAndCountsClicksOnlyForItself) {
    struct Case {
        const char* name;
        platform::AdKindBehaviour behaviour;
        QStringList expected;
    };
    for (const Case& c : std::vector<Case>{
             {"filled", {}, {"receive", "render", "click"}},
             {"no fill", {.fill = false}, {"fail"}},
             {"cannot render", {.presentFails = true}, {"receive", "renderFail", "click"}}}) {
        SCOPED_TRACE(c.name);
        platform::AdNetworkBehaviour behaviour;
        behaviour.banner = c.behaviour;
        SimulatedAdBehaviour::setForNetwork(AdNetwork::Tencent, behaviour);
        // Declared before the banners, so the lists are destroyed after the delegates that refer
        // to them.
        QStringList log, other;
        platform::SimulatedBannerView banner(AdNetwork::Tencent, "b", {320, 50});
        // Same network but never loaded: a report meant for the first banner must not turn up
        // here.
        platform::SimulatedBannerView second(AdNetwork::Tencent, "c", {320, 50});
        platform::SimulatedBannerView::Delegate delegate;
        delegate.didReceiveAd = [&log] { log << "receive"; };
        delegate.didFailToReceiveAd = [&log](const platform::Error&) { log << "fail"; };
        delegate.didRender = [&log] { log << "render"; };
        delegate.didFailToRender = [&log](const platform::Error&) { log << "renderFail"; };
        delegate.didClick = [&log] { log << "click"; };
        banner.setDelegate(delegate);
        second.setDelegate({.didReceiveAd = [&other] { other << "receive"; }});
        EXPECT_EQ(banner.size(), QSize(320, 50));
        banner.load();
        // One second is the default loading delay, so the answer is in before the click.
        clock->advance(1);
        banner.click();
        // Lets through a click report that is waiting in the queue, without moving the time on.
        clock->advance(0);
        EXPECT_EQ(log, c.expected);
        EXPECT_TRUE(other.isEmpty());
    }
}

TEST_F(SimulatedAds, ShownAdsAreListedWithTheirNetworkAndKind) {
    platform::Window window;
    window.makeKeyAndVisible();
    auto* banner = new platform::SimulatedBannerView(AdNetwork::Bytedance, "b", {320, 50}, &window);
    banner->show();
    // The list follows what is visible: the banner is in it after show() and out of it after
    // hide(), though the object still exists.
    const auto shown = platform::SimulatedAdView::adsOnScreen();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].network, AdNetwork::Bytedance);
    EXPECT_EQ(shown[0].kind, AdKind::Banner);
    EXPECT_EQ(banner->caption(), "Test ad · Bytedance banner");
    banner->hide();
    EXPECT_TRUE(platform::SimulatedAdView::adsOnScreen().isEmpty());
}

TEST_F(SimulatedAds, AnchoredAdaptiveBannersStayWithinBannerHeights) {
    // The width is passed through and the height is kept within limits: in step with the 50 at
    // width 320, a width of 1024 would give 160, but the result is 90. A width of 0 gives an empty
    // size.
    EXPECT_EQ(platform::SimulatedBannerView::portraitAnchoredAdaptiveSize(390), QSizeF(390, 59));
    EXPECT_EQ(platform::SimulatedBannerView::portraitAnchoredAdaptiveSize(320), QSizeF(320, 50));
    EXPECT_EQ(platform::SimulatedBannerView::portraitAnchoredAdaptiveSize(1024), QSizeF(1024, 90));
    EXPECT_EQ(platform::SimulatedBannerView::landscapeAnchoredAdaptiveSize(844), QSizeF(844, 59));
    EXPECT_TRUE(platform::SimulatedBannerView::portraitAnchoredAdaptiveSize(0).isEmpty());
}

} // namespace
