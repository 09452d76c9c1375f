/*
 * Runs the Admob, Tencent and Bytedance controllers against simulated networks on a test clock and
 * pins down what they share and where they differ. A test usually scripts an outcome, starts a
 * controller, requests an ad and advances the clock until the result is due, then reads the
 * completion's outcome, the counters, the top screen and the posted notifications. Tests that loop
 * over the networks call resetNetworks() at the start of each pass, so one network's ads do not
 * count for the next. Settings changed through config() are put back by the tests themselves.
 */
#include "AdNetworkTestSupport.h"
#include "ads/KelvorAdmobAdvertiseController.h"
#include "ads/KelvorBytedanceAdvertiseController.h"
#include "ads/KelvorTencentAdvertiseController.h"
#include "platform/services/SimulatedAdScreen.h"
#include "platform/services/SimulatedBannerView.h"
#include "platform/services/SimulatedFullScreenAd.h"

#include <QAbstractButton>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using platform::AdKind;
using platform::AdNetwork;

const std::vector<AdNetwork> kNetworks = {AdNetwork::Admob, AdNetwork::Tencent,
                                          AdNetwork::Bytedance};

// Serves as the trace label and also as the expected error domain, since a network's failure
// carries the network's name there.
std::string nameOf(AdNetwork network) {
    return platform::SimulatedAdBehaviour::networkName(network).toStdString();
}

class NetworkControllers : public AdNetworkTest {
protected:
    // Closes the ad page on top with its close button.
    void closeAdOnTop() {
        // The cast gives null when the top screen is not an ad. ASSERT_NE then leaves only this
        // helper, and the calling test carries on.
        const auto page = std::dynamic_pointer_cast<platform::SimulatedAdScreen>(topScreen());
        ASSERT_NE(page, nullptr) << "no ad on top";
        page->closeButton()->click();
        // The click only queues the rest of the closing; advancing by zero runs what is due now
        // without moving the clock.
        advance(0);
    }
};

TEST_F(NetworkControllers, InterstitialLoadsPresentsAndClosesOnEveryNetwork) {
    for (AdNetwork network : kNetworks) {
        SCOPED_TRACE(nameOf(network));
        resetNetworks();
        const auto controller = started(network);
        LoadOutcome outcome;
        controller->loadInterstitialComplete(noteInto(outcome));
        // A simulated load takes one second by default, so this is the moment the answer is due.
        advance(1);
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.success);
        EXPECT_TRUE(controller->canInterstialShow());
        EXPECT_EQ(controller->fullAndBannerAdsSuccessCount(), 1);

        EXPECT_TRUE(controller->showInterstitial(root));
        // An interstitial can be shown once: it stops being ready as soon as it is presented,
        // although interstitial() still returns it for the click below.
        EXPECT_FALSE(controller->canInterstialShow());
        EXPECT_EQ(controller->interstitialShowCount(), 1);
        const auto shown = platform::SimulatedAdView::adsOnScreen();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].network, network);
        EXPECT_EQ(shown[0].kind, AdKind::Interstitial);
        controller->interstitial()->click();
        advance(0);
        EXPECT_EQ(controller->interstitialClickCount(), 1);

        closeAdOnTop();
        EXPECT_EQ(topScreen(), root);
        EXPECT_FALSE(controller->interstitialLoadingState());
        EXPECT_TRUE(controller->lastPresentInterstitialTime().has_value());
        // The close was recorded at the present moment, so its age is 0 s and the spacing rule
        // refuses another interstitial.
        EXPECT_FALSE(controller->isTimeIntervalValidateForParluneInterstitialPresent());
        // The lists are compared in order: Admob announces the coming dismissal before the
        // dismissal itself, the other two post only the latter.
        const QStringList expected =
            network == AdNetwork::Admob ? QStringList{kGoogleInterstitialWillDismissNotification,
                                                      kNotificationAdvertiseInterstitialDidDismiss}
                                        : QStringList{kNotificationAdvertiseInterstitialDidDismiss};
        EXPECT_EQ(posted, expected);
    }
}

TEST_F(NetworkControllers, SecondFullScreenFailureReportsTheModuleErrorOnceExceptOnAdmob) {
    for (AdNetwork network : kNetworks) {
        SCOPED_TRACE(nameOf(network));
        resetNetworks();
        noFill(network, AdKind::Interstitial);
        noFill(network, AdKind::AppOpen);
        const auto controller = started(network);
        // Admob leaves its failure count at 0, so it neither posts the module error nor becomes
        // abnormal here, however many loads fail.
        const bool counts = network != AdNetwork::Admob;
        // Interstitial and app-open failures count together.
        const std::vector<std::function<void(AdLoadCompletion)>> loads = {
            [&](AdLoadCompletion done) { controller->loadInterstitialComplete(std::move(done)); },
            [&](AdLoadCompletion done) { controller->requestAppOpenAdComplete(std::move(done)); },
            [&](AdLoadCompletion done) { controller->loadInterstitialComplete(std::move(done)); }};
        // For a counting network the first failure gives count 1 and no post, the second gives
        // count 2 and the one post, and the third gives count 3 with still a single post in the
        // list.
        for (size_t failure = 1; failure <= loads.size(); ++failure) {
            LoadOutcome outcome;
            loads[failure - 1](noteInto(outcome));
            advance(1);
            ASSERT_EQ(outcome.calls, 1);
            EXPECT_FALSE(outcome.success);
            ASSERT_TRUE(outcome.error.has_value()) << "a network's failure carries its error";
            EXPECT_EQ(outcome.error->domain, QString::fromStdString(nameOf(network)));
            EXPECT_EQ(controller->fullAdsContinuousFailedCount(), counts ? qint64(failure) : 0);
            EXPECT_EQ(posted.count(kNotificationAdvertisingModuleErrorDetected),
                      counts && failure >= 2 ? 1 : 0)
                << "after failure " << failure;
        }
        EXPECT_EQ(controller->isCurrentAdvertisingAbnormal(), counts);
    }
}

TEST_F(NetworkControllers, RefusedLoadsAnswerAtOnceWithoutAnError) {
    // One reason to refuse a load. startClient is false where the missing start is itself the
    // reason; apply sees only the fixture, so a condition that needs the controller is set up in
    // the loop.
    struct Condition {
        const char* name;
        std::function<void(AdNetworkTest&)> apply;
        bool startClient;
    };
    const std::vector<Condition> conditions = {
        {"offline", [](AdNetworkTest&) { config().setInternetConnected(false); }, true},
        {"ads disabled", [](AdNetworkTest&) { disableAds(); }, true},
        {"client not started", [](AdNetworkTest&) {}, false},
        {"click limit", [](AdNetworkTest&) {}, true},
    };
    for (AdNetwork network : kNetworks) {
        for (const Condition& condition : conditions) {
            SCOPED_TRACE(nameOf(network) + ", " + condition.name);
            resetNetworks();
            // The offline and disabled conditions change settings, so both are undone before the
            // next condition; otherwise a later refusal could come from the wrong cause.
            config().setInternetConnected(true);
            config().setShouldShowAdvertiseParluneCheckBlock(nullptr);
            const auto controller =
                condition.startClient ? started(network) : controllerOf(network);
            // Picked out by name because the count lives in the controller, which apply is not
            // given. Four banner clicks alone reach the limit that covers all formats.
            if (QString(condition.name) == "click limit")
                controller->setBannerAdClickCount(4);
            condition.apply(*this);
            // Both answers are checked before the clock moves, which proves that a refusal is
            // given inside the call. It carries no error, unlike a network's failure.
            LoadOutcome interstitial;
            controller->loadInterstitialComplete(noteInto(interstitial));
            EXPECT_EQ(interstitial.calls, 1);
            EXPECT_FALSE(interstitial.success);
            EXPECT_FALSE(interstitial.error.has_value());
            LoadOutcome appOpen;
            controller->requestAppOpenAdIfNeededComplete(noteInto(appOpen));
            EXPECT_EQ(appOpen.calls, 1);
            EXPECT_FALSE(appOpen.success);
            EXPECT_FALSE(appOpen.error.has_value());
            // Ten seconds is far more than a load needs, so a second answer from a load started by
            // mistake would show up in the sum, which must stay at one per request.
            advance(10);
            EXPECT_EQ(interstitial.calls + appOpen.calls, 2) << "nothing more arrives later";
        }
    }
    config().setShouldShowAdvertiseParluneCheckBlock(nullptr);
}

TEST_F(NetworkControllers, NothingIsShownOrLoadedForShowingWhileAdsAreDisabled) {
    for (AdNetwork network : kNetworks) {
        SCOPED_TRACE(nameOf(network));
        resetNetworks();
        // The pass before ended with ads disabled; without this the load below would be refused
        // and there would be no ready ad to test with.
        config().setShouldShowAdvertiseParluneCheckBlock(nullptr);
        const auto controller = started(network);
        controller->loadInterstitialComplete(nullptr);
        advance(1);
        ASSERT_TRUE(controller->canInterstialShow());
        // Ads are disabled only after the interstitial is ready, so the refusals below come from
        // the check made when showing and not from a lack of an ad.
        disableAds();
        EXPECT_FALSE(controller->showInterstitial(root));
        EXPECT_FALSE(controller->showInterstitialLoadIfNeeded(root));
        EXPECT_EQ(topScreen(), root);
    }
    // The last pass leaves ads disabled, and clearing the block undoes that.
    config().setShouldShowAdvertiseParluneCheckBlock(nullptr);
}

TEST_F(NetworkControllers, AppOpenRequestReplacedWhileLoadingAnswersTheFirstCallerAndIgnoresItsAd) {
    for (AdNetwork network : kNetworks) {
        SCOPED_TRACE(nameOf(network));
        resetNetworks();
        const auto controller = started(network);
        LoadOutcome first, second;
        controller->requestAppOpenAdComplete(noteInto(first));
        // The first request is due at 1 s and the second, made at 0.5 s, at 1.5 s. The first
        // caller is answered at 0.5 s; at 1 s its ad counts neither as a success nor as the second
        // caller's answer; at 1.5 s the second ad arrives and the success count becomes 1.
        advance(0.5);
        controller->requestAppOpenAdComplete(noteInto(second));
        EXPECT_EQ(first.calls, 1);
        EXPECT_FALSE(first.success);
        EXPECT_FALSE(first.error.has_value()) << "not a network failure: no retry";
        advance(0.5); // the first ad would have arrived now
        EXPECT_EQ(second.calls, 0);
        EXPECT_EQ(controller->fullAndBannerAdsSuccessCount(), 0);
        advance(0.5);
        EXPECT_EQ(second.calls, 1);
        EXPECT_TRUE(second.success);
        EXPECT_EQ(controller->fullAndBannerAdsSuccessCount(), 1);
        EXPECT_EQ(first.calls, 1);
    }
}

TEST_F(NetworkControllers, OverlappingInterstitialLoadsAnswerEveryCallerOnce) {
    // Admob answers the load it replaces; Tencent and Bytedance refuse the newer one.
    for (AdNetwork network : kNetworks) {
        // The unfilled variant tells the two kinds of failure apart: the load that really ran ends
        // with the network's error, the one replaced or refused ends without any.
        for (bool fills : {true, false}) {
            SCOPED_TRACE(nameOf(network) + (fills ? ", filled" : ", no fill"));
            resetNetworks();
            if (!fills)
                noFill(network, AdKind::Interstitial);
            const auto controller = started(network);
            LoadOutcome first, second;
            controller->loadInterstitialComplete(noteInto(first));
            advance(0.5);
            controller->loadInterstitialComplete(noteInto(second));
            advance(5);
            EXPECT_EQ(first.calls, 1);
            EXPECT_EQ(second.calls, 1);
            // The roles swap by network: on Admob the second load carries on and the first is
            // answered early, on the other two the first carries on. Either way exactly one of the
            // callers can receive the ad.
            const LoadOutcome& answered = network == AdNetwork::Admob ? first : second;
            const LoadOutcome& loaded = network == AdNetwork::Admob ? second : first;
            EXPECT_FALSE(answered.success);
            EXPECT_FALSE(answered.error.has_value()) << "not a network failure: no retry";
            EXPECT_EQ(loaded.success, fills);
            EXPECT_EQ(loaded.error.has_value(), !fills);
            EXPECT_EQ(controller->canInterstialShow(), fills);
        }
    }
}

TEST_F(NetworkControllers, AppOpenAdPresentedFromTheLaunchScreenRunsItsBlocksOnce) {
    for (AdNetwork network : kNetworks) {
        SCOPED_TRACE(nameOf(network));
        resetNetworks();
        const auto controller = started(network);
        controller->requestAppOpenAdComplete(nullptr);
        advance(1);
        ASSERT_TRUE(controller->canAppOpenAdShow());
        int dismissed = 0, clicked = 0;
        EXPECT_TRUE(controller->presentAppOpenAdWithDismissBlock([&] { ++dismissed; },
                                                                 [&] { ++clicked; }, nullptr));
        EXPECT_FALSE(controller->canAppOpenAdShow());
        // Two clicks on the same ad raise the count to 2 but run the click block once, so the
        // launch screen reacts to the first click only.
        controller->heldAppOpenAd()->click();
        controller->heldAppOpenAd()->click();
        advance(0);
        EXPECT_EQ(clicked, 1);
        EXPECT_EQ(controller->appOpenAdClickCount(), 2);
        const auto page = std::dynamic_pointer_cast<platform::SimulatedAdScreen>(topScreen());
        ASSERT_NE(page, nullptr);
        page->closeButton()->click();
        advance(0);
        EXPECT_EQ(dismissed, 1);
        EXPECT_TRUE(controller->lastPresentOpenAdTime().has_value());
        EXPECT_EQ(posted, QStringList{kNotificationAppOpenAdsDidDismiss});
        EXPECT_NE(controller->heldAppOpenAd(), nullptr) << "a closed app-open ad stays held";
        // The held ad answers this request: success comes within the call, with no clock advance
        // and so no time for a new load.
        LoadOutcome again;
        controller->requestAppOpenAdIfNeededComplete(noteInto(again));
        EXPECT_EQ(again.calls, 1);
        EXPECT_TRUE(again.success);
    }
}

TEST_F(NetworkControllers, TencentInterstitialShowsItsDisplayTypeAndMutedVideo) {
    // Kept so that the setting can be put back after the loop has tried both display types.
    const qint64 launchDisplayType = config().tencentInterstitialAdDisplayType();
    const auto tencent = started(AdNetwork::Tencent);
    for (const auto& [displayType, variant, caption] :
         std::vector<std::tuple<qint64, QString, QString>>{
             {1, "fullScreen", "Test ad · Tencent interstitial · full screen · muted"},
             {2, "ordinary", "Test ad · Tencent interstitial · ordinary · muted"}}) {
        SCOPED_TRACE(displayType);
        // Set before the load, so the type is in force for both the loading and the presentation
        // of this pass.
        config().setTencentInterstitialAdDisplayType(displayType);
        tencent->loadInterstitialComplete(nullptr);
        advance(1);
        ASSERT_TRUE(tencent->showInterstitial(root));
        const auto shown = platform::SimulatedAdView::adsOnScreen();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].variant, variant);
        EXPECT_TRUE(shown[0].muted);
        const auto* page = dynamic_cast<const platform::SimulatedAdView*>(topScreen()->view());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->caption(), caption);
        // Without the close the ad would stay on screen, and the next pass would find two where it
        // expects one.
        closeAdOnTop();
    }
    config().setTencentInterstitialAdDisplayType(launchDisplayType);
}

TEST_F(NetworkControllers, TencentServesNoAppOpenAdsOnATablet) {
    platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Tablet);
    const auto controller = started(AdNetwork::Tencent);
    LoadOutcome outcome;
    controller->requestAppOpenAdComplete(noteInto(outcome));
    // The answer is there before the clock moves and has no error, so this is a refusal by the
    // controller and not a failed network load.
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(outcome.error.has_value());
}

TEST_F(NetworkControllers, TencentSplashFailureReachesTheLaunchScreenAndDropsTheSplash) {
    const auto controller = started(AdNetwork::Tencent);
    // The load still succeeds with this script; only the presentation fails, so the error must
    // travel through the third block given to the present call.
    script(AdNetwork::Tencent, AdKind::AppOpen, {.presentFails = true});
    controller->requestAppOpenAdComplete(nullptr);
    advance(1);
    std::optional<platform::Error> failure;
    controller->presentAppOpenAdWithDismissBlock(
        nullptr, nullptr, [&](const platform::Error& error) { failure = error; });
    advance(0);
    EXPECT_TRUE(failure.has_value());
    EXPECT_EQ(controller->heldAppOpenAd(), nullptr);
    // A Tencent splash that fails to present counts as a full-screen failure, whereas the
    // Bytedance render failure tested further down leaves the count at 0.
    EXPECT_EQ(controller->fullAdsContinuousFailedCount(), 1);
}

// Admob.

TEST_F(NetworkControllers, AdmobInterstitialWhoseReloadOrPresentationFailedLetsTheNextLoadRun) {
    const auto admob = started(AdNetwork::Admob);
    admob->loadInterstitialComplete(nullptr);
    advance(1);
    ASSERT_TRUE(admob->canInterstialShow());

    // A reload over the ready interstitial fails.
    noFill(AdNetwork::Admob, AdKind::Interstitial);
    LoadOutcome reload;
    admob->loadInterstitialComplete(noteInto(reload));
    advance(1);
    EXPECT_TRUE(reload.error.has_value());
    // An empty script puts the default behaviour back, in which the load fills. The next load must
    // then run although the interstitial from the first load was never shown.
    script(AdNetwork::Admob, AdKind::Interstitial, {});
    LoadOutcome next;
    admob->loadInterstitialComplete(noteInto(next));
    advance(1);
    EXPECT_TRUE(next.success) << "the failed reload must not block later loads";

    // Its presentation fails.
    script(AdNetwork::Admob, AdKind::Interstitial, {.presentFails = true});
    // True means only that presenting began. The failure comes with the advance below, which
    // leaves the root screen on top.
    EXPECT_TRUE(admob->showInterstitial(root));
    advance(0);
    EXPECT_EQ(topScreen(), root);
    EXPECT_EQ(posted, QStringList{kNotificationAdvertiseInterstitialDidDismiss})
        << "its end is heard as a close is, so the next interstitial loads";
    script(AdNetwork::Admob, AdKind::Interstitial, {});
    LoadOutcome afterFailure;
    admob->loadInterstitialComplete(noteInto(afterFailure));
    advance(1);
    EXPECT_TRUE(afterFailure.success) << "the failed presentation must not block later loads";
}

TEST_F(NetworkControllers, AdmobLoadIfNeededLoadsAndPresentsOnceReady) {
    const auto admob = started(AdNetwork::Admob);
    // True is returned although nothing is on screen yet: the call has started a load and presents
    // the ad when it arrives a second later.
    EXPECT_TRUE(admob->showInterstitialLoadIfNeeded(root));
    EXPECT_EQ(topScreen(), root);
    advance(1);
    EXPECT_NE(topScreen(), root);
}

TEST_F(NetworkControllers, AdmobAppOpenAdIsKeptTwelveHoursAndOfferedFour) {
    // Two age limits apply. At 1 hour the ad is shown; at 5 hours it is too old to show but still
    // held, so a request is answered without a load; at 13 hours it is no longer kept and the
    // answer waits for a new one.
    struct Case {
        double hoursOld;
        bool answeredWithoutLoading;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{1, true, true}, {5, true, false}, {13, false, false}}) {
        SCOPED_TRACE(c.hoursOld);
        resetNetworks();
        const auto admob =
            std::static_pointer_cast<KelvorAdmobAdvertiseController>(started(AdNetwork::Admob));
        admob->requestAppOpenAdComplete(nullptr);
        advance(1);
        advance(c.hoursOld * 3600);
        EXPECT_EQ(admob->showAppOpenAd(), c.shown);
        // The ad page is taken down without animation before the next request is made.
        if (c.shown)
            topScreen()->dismiss(false);
        LoadOutcome ifNeeded;
        admob->requestAppOpenAdIfNeededComplete(noteInto(ifNeeded));
        // Read before the clock moves: 1 means the held ad answered, 0 means a load is under way,
        // and the advance below lets it finish.
        EXPECT_EQ(ifNeeded.calls, c.answeredWithoutLoading ? 1 : 0);
        advance(1);
        EXPECT_TRUE(ifNeeded.success);
    }
}

TEST_F(NetworkControllers, AdmobAppOpenAdLoadedInAnotherOrientationIsReplacedBeforeItShows) {
    const auto admob = started(AdNetwork::Admob);
    admob->requestAppOpenAdComplete(nullptr);
    advance(1);
    ASSERT_EQ(admob->currOpenAdOrientation(), 1);
    // Makes the window wider than it is tall, so the held ad no longer matches the orientation it
    // was loaded for.
    window->resize(844, 390);
    // True again promises an ad and does not mean one is visible: the root screen stays on top
    // until the replacement has loaded a second later.
    EXPECT_TRUE(admob->tryToPresentAppOpenAd());
    EXPECT_EQ(topScreen(), root);
    advance(1);
    EXPECT_NE(topScreen(), root);
    EXPECT_TRUE(
        platform::isLandscape(platform::InterfaceOrientation(admob->currOpenAdOrientation())));
}

// Banners.

TEST_F(NetworkControllers, AdmobBannerArrivesInAContainerAndTheFourthClickTakesItDown) {
    const auto admob = started(AdNetwork::Admob);
    std::vector<QWidget*> received;
    // One handler serves all the fetches, so the list keeps every answer in order, null ones
    // included.
    const BannerCompletion note = [&received](QWidget* view) { received.push_back(view); };
    admob->fetchBannerViewInViewController(root, note);
    EXPECT_TRUE(received.empty());
    advance(1);
    ASSERT_EQ(received.size(), 1);
    ASSERT_NE(received[0], nullptr);
    platform::View::addSubview(root->view(), received[0]);
    EXPECT_EQ(admob->fullAndBannerAdsSuccessCount(), 1);

    admob->fetchBannerViewInViewController(root, note);
    EXPECT_EQ(received.size(), 2) << "a loaded banner is handed over at once";
    EXPECT_EQ(received[1], received[0]);

    for (int click = 1; click <= 4; ++click) {
        // Checked before each click, because the click that exceeds the limit takes the banner
        // away. Clicks one to three must leave it in place, and only the fourth clears it.
        ASSERT_NE(admob->bannerView(), nullptr) << "click " << click;
        admob->bannerView()->click();
        advance(0);
    }
    EXPECT_EQ(admob->showBannerView(), nullptr);
    EXPECT_TRUE(platform::SimulatedAdView::adsOnScreen().isEmpty());
    admob->fetchBannerViewInViewController(root, note);
    EXPECT_EQ(received.back(), nullptr) << "no banner after the click limit";
}

TEST_F(NetworkControllers, AdmobBannerRefetchThatCannotLoadLeavesLaterFetchesWorking) {
    const auto admob = started(AdNetwork::Admob);
    std::vector<QWidget*> received;
    const BannerCompletion note = [&received](QWidget* view) { received.push_back(view); };
    admob->fetchBannerViewInViewController(root, note);
    advance(1);
    platform::View::addSubview(root->view(), received.back());

    // Offline, the refetch cannot load and answers null at once. The fetch after reconnecting must
    // start a load of its own and not wait for the failed one, which brings the list to three
    // entries: banner, null, new banner.
    config().setInternetConnected(false);
    admob->reFetchBannerViewInViewController(root, note);
    EXPECT_EQ(received.back(), nullptr);
    config().setInternetConnected(true);
    admob->fetchBannerViewInViewController(root, note);
    advance(1);
    ASSERT_EQ(received.size(), 3);
    EXPECT_NE(received.back(), nullptr);
}

TEST_F(NetworkControllers, TencentAndBytedanceControllersHandNoBannerOnAFetch) {
    const auto tencent = started(AdNetwork::Tencent);
    const auto bytedance = started(AdNetwork::Bytedance);
    int tencentAnswers = 0, bytedanceAnswers = 0;
    // The two controllers differ here: Bytedance does not run the handler within the two seconds,
    // not even with null, while Tencent runs it once with a view of its own.
    bytedance->fetchBannerViewInViewController(root, [&](QWidget*) { ++bytedanceAnswers; });
    tencent->fetchBannerViewInViewController(root, [&](QWidget* view) {
        ++tencentAnswers;
        EXPECT_EQ(view->size(), QSize(384, 60));
    });
    advance(2);
    EXPECT_EQ(bytedanceAnswers, 0);
    EXPECT_EQ(tencentAnswers, 1) << "the Tencent controller's own banner still works";
}

// Bytedance.

TEST_F(NetworkControllers, BytedanceVideoIsReadyOnlyOnceDownloadedAndAReloadStartsNotReady) {
    const auto bytedance = started(AdNetwork::Bytedance);
    bytedance->loadInterstitialComplete(nullptr);
    advance(0.5); // its data arrived, the video has not
    EXPECT_FALSE(bytedance->canInterstialShow());
    // While the video is missing, showing is refused outright; the call does not wait for the
    // download.
    EXPECT_FALSE(bytedance->showInterstitial(root));
    advance(0.5);
    EXPECT_TRUE(bytedance->canInterstialShow());

    // The reload gives up the ready video at once, so between this call and the end of the
    // download there is nothing to show.
    bytedance->loadInterstitialComplete(nullptr);
    EXPECT_FALSE(bytedance->canInterstialShow()) << "the new video has not downloaded";
    EXPECT_FALSE(bytedance->showInterstitial(root));
    advance(1);
    EXPECT_TRUE(bytedance->canInterstialShow());
}

TEST_F(NetworkControllers, BytedanceSlotsFollowTheOrientation) {
    // A window size and the landscape app-open setting, with the slot each format must then
    // request.
    struct Case {
        QSize window;
        const char* interstitial;
        QString landscapeAppOpen;
        const char* appOpen;
    };
    const std::vector<Case> cases = {
        {{390, 844},
         "bytedance-interstitial",
         "bytedance-landscape-app-open",
         "bytedance-app-open"},
        {{844, 390},
         "bytedance-landscape-interstitial",
         "bytedance-landscape-app-open",
         "bytedance-landscape-app-open"},
        // Without a landscape slot the portrait one serves.
        {{844, 390}, "bytedance-landscape-interstitial", "", "bytedance-app-open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appOpen);
        resetNetworks();
        // Window size and slot setting are both in place before the controller starts, so the
        // choice of slot cannot depend on values from the row before.
        window->resize(c.window);
        config().setBytedanceLandscapeAppOpenAdID(c.landscapeAppOpen);
        const auto bytedance = started(AdNetwork::Bytedance);
        bytedance->loadInterstitialComplete(nullptr);
        // The ad object exists as soon as the load is requested, so its slot can be read without
        // waiting for the ad to arrive.
        EXPECT_EQ(bytedance->interstitial()->adUnitID(), c.interstitial);
        LoadOutcome outcome;
        bytedance->requestAppOpenAdComplete(noteInto(outcome));
        ASSERT_NE(bytedance->heldAppOpenAd(), nullptr);
        EXPECT_EQ(bytedance->heldAppOpenAd()->adUnitID(), c.appOpen);
        advance(1);
        EXPECT_TRUE(outcome.success);
    }
    // The last row leaves a different landscape slot in the settings; this puts back the value the
    // other rows use.
    config().setBytedanceLandscapeAppOpenAdID("bytedance-landscape-app-open");
}

TEST_F(NetworkControllers, BytedanceSplashThatCannotRenderIsDroppedAndNotShownAgain) {
    const auto bytedance = started(AdNetwork::Bytedance);
    script(AdNetwork::Bytedance, AdKind::AppOpen, {.presentFails = true});
    bytedance->requestAppOpenAdComplete(nullptr);
    advance(1);
    int failures = 0;
    // The call reports true because a loaded splash was there to present. The render failure
    // arrives with the advance, runs the failure block once and drops the splash.
    EXPECT_TRUE(bytedance->presentAppOpenAdWithDismissBlock(
        nullptr, nullptr, [&](const platform::Error&) { ++failures; }));
    advance(0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(bytedance->heldAppOpenAd(), nullptr);
    EXPECT_EQ(bytedance->fullAdsContinuousFailedCount(), 0) << "a render failure is not counted";
    // With the splash dropped there is nothing to present, so the result is false; the broken one
    // must not be tried again.
    EXPECT_FALSE(bytedance->tryToPresentAppOpenAd()) << "it loads a new splash instead";
}

} // namespace
