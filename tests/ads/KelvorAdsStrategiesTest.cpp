/*
 * Drives the ad strategies, both those of a single network and those that rotate between networks,
 * over simulated networks on a manual clock. A test scripts how a network behaves, builds a
 * strategy, asks it for ads and advances the clock, then reads the outcome from the network's
 * shared controller, the strategy's turn or the ads on screen. The controllers outlive a strategy,
 * so a test that loops over cases resets the networks before each one. The first tests hold a
 * strategy of their own; the later ones install it in the application's configuration, so that
 * closing an ad, returning to the foreground and module errors reach it.
 */
#include "AdNetworkTestSupport.h"
#include "ads/KelvorAdsBannerSize.h"
#include "ads/KelvorAdsStrategyContext.h"
#include "ads/KelvorAdsStrategyInTurnAdmobBytedanceAdController.h"
#include "ads/KelvorAdsStrategyInTurnAdmobTencentAdController.h"
#include "ads/KelvorAdsStrategyInTurnAdmobTxBdController.h"
#include "ads/KelvorAdsStrategyPureAdmobController.h"
#include "ads/KelvorAdsStrategyPureBytedanceController.h"
#include "ads/KelvorAdsStrategyPureTencentController.h"
#include "platform/services/SimulatedAdScreen.h"

#include <QAbstractButton>

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace {

using platform::AdKind;
using platform::AdNetwork;
using Strategy = std::shared_ptr<KelvorAdsStrategyController>;

class Strategies : public AdNetworkTest {
protected:
    void SetUp() override {
        AdNetworkTest::SetUp();
        // The last banner network is remembered outside any one strategy and influences where the
        // next one starts, so it is cleared before and after each test to keep the tests
        // independent of their order.
        KelvorAdsStrategyContext::setLastInitBannerAdsType(AdNetworkTypeNone);
    }
    void TearDown() override {
        KelvorAdsStrategyContext::setLastInitBannerAdsType(AdNetworkTypeNone);
        AdNetworkTest::TearDown();
    }

    // A configured strategy of the type with its networks' clients started.
    Strategy configured(AdsStrategyType type) {
        const Strategy strategy = KelvorAdsStrategyContext::adsStrategyControllerForType(type);
        strategy->initConfigureInfo();
        // Clients start on the clock, not within the call. One second is enough for the default
        // start; a network scripted with a longer start delay would still be starting when this
        // returns.
        advance(1);
        return strategy;
    }

    static std::shared_ptr<KelvorAdsStrategyInTurnController> rotation(const Strategy& strategy) {
        // The cast gives null for a strategy that is not a rotation, so callers may only
        // dereference the result for the in-turn types.
        return std::dynamic_pointer_cast<KelvorAdsStrategyInTurnController>(strategy);
    }

    // The network whose member a rotation hands the strategy's `member` to.
    static AdNetworkType networkOf(const KelvorAdsStrategyInTurnController& rotation,
                                   const Strategy& member) {
        // Members are compared by pointer: the answer is the network for which the rotation holds
        // this very object, not merely one of the same class.
        for (AdNetworkType type :
             {AdNetworkTypeAdmob, AdNetworkTypeTencent, AdNetworkTypeBytedance})
            if (rotation.memberFor(type) == member)
                return type;
        // A member that belongs to none of the three, or a null one, shows up as None in the
        // compared lists instead of stopping the test.
        return AdNetworkTypeNone;
    }
};

// Single-network strategies.

TEST_F(Strategies, BannerSizeForTencentAndBytedance) {
    // The height is the width times 90/576, and the width is capped at 576 on a pad and 384 on a
    // phone. So 500 on a pad gives 500 * 90 / 576 = 78.125, while 414 on a phone is cut to 384 and
    // gives 60. A width of 0 gives an empty size.
    struct Case {
        double width;
        bool pad;
        QSizeF size;
    };
    for (const Case& c : std::vector<Case>{{1024, true, {576, 90}},
                                           {500, true, {500, 78.125}},
                                           {375, false, {375, 58.59375}},
                                           {414, false, {384, 60}},
                                           {0, false, {0, 0}}}) {
        EXPECT_EQ(KelvorAdsBannerSize::sizeForWidth(c.width, c.pad), c.size) << c.width;
    }
}

TEST_F(Strategies, FailedLoadIsRetriedOnceAfterTenSecondsAndThenLeftAlone) {
    // Seconds after the preload, and the failures the network has seen by then.
    const std::vector<std::pair<double, qint64>> timeline = {{0.5, 0},  {1, 1},  {10.5, 1},
                                                             {11.5, 1}, {12, 2}, {60, 2}};
    for (AdsStrategyType type : {AdsStrategyTypePureTencent, AdsStrategyTypePureBytedance}) {
        for (AdKind kind : {AdKind::Interstitial, AdKind::AppOpen}) {
            SCOPED_TRACE(testing::Message()
                         << "type " << type << ", "
                         << platform::SimulatedAdBehaviour::kindName(kind).toStdString());
            // The failure count lives in the shared controller, so without a reset the second kind
            // would start at the first one's 2. The reset also makes every network fill again,
            // which is why noFill has to follow it.
            resetNetworks();
            const AdNetwork network =
                type == AdsStrategyTypePureTencent ? AdNetwork::Tencent : AdNetwork::Bytedance;
            noFill(network, kind);
            const Strategy strategy = configured(type);
            const auto controller = controllerOf(network);
            if (kind == AdKind::Interstitial)
                strategy->preloadInterstitialIfNeeded();
            else
                strategy->preloadAppOpenAdIfNeeded();
            double now = 0;
            for (const auto& [at, failures] : timeline) {
                // The timeline holds absolute times while the clock moves by steps, so going from
                // 1 to 10.5 advances 9.5 s. The first load fails at 1 s, the retry goes out 10 s
                // later at 11 s and fails at 12 s; the entry at 60 s shows that no third attempt
                // follows.
                advance(at - now);
                now = at;
                EXPECT_EQ(controller->fullAdsContinuousFailedCount(), failures) << "at " << at;
            }
        }
    }
}

TEST_F(Strategies, BytedanceStrategyPreloadsAfterAMoment) {
    const Strategy strategy = configured(AdsStrategyTypePureBytedance);
    const auto bytedance = controllerOf(AdNetwork::Bytedance);
    strategy->preloadFullscreenAds();
    // The preload is put off, so nothing has been requested when the call returns. At 0.75 s the
    // ad objects exist although their 1 s load is still running: the test checks that the requests
    // went out, not that the ads arrived.
    EXPECT_EQ(bytedance->interstitial(), nullptr);
    advance(0.75);
    EXPECT_NE(bytedance->interstitial(), nullptr);
    EXPECT_NE(bytedance->heldAppOpenAd(), nullptr);
}

TEST_F(Strategies, AppOpenIsRefusedWhileAnAdScreenIsOnTopOrSpacingFails) {
    const Strategy strategy = configured(AdsStrategyTypePureAdmob);
    strategy->preloadAppOpenAdIfNeeded();
    advance(1);
    // The screen on top belongs to Tencent while the strategy serves Admob, so an ad screen of
    // another network blocks an app-open ad too.
    root->present(platform::SimulatedAdScreen::make(AdNetwork::Tencent, AdKind::Interstitial),
                  false);
    EXPECT_FALSE(strategy->tryToPresentAppOpenAd());
    topScreen()->dismiss(false);
    // The foreign screen is gone by now, so this refusal can only come from the spacing rule. The
    // same loaded ad is refused 5 s after the last one and accepted after 25 s, which puts the
    // limit between the two.
    controllerOf(AdNetwork::Admob)->setLastPresentOpenAdTime(secondsAgo(5));
    EXPECT_FALSE(strategy->tryToPresentAppOpenAd());
    controllerOf(AdNetwork::Admob)->setLastPresentOpenAdTime(secondsAgo(25));
    EXPECT_TRUE(strategy->tryToPresentAppOpenAd());
    EXPECT_NE(topScreen(), root);
}

// A strategy type together with the network it serves, so that a test can script that network and
// read its controller.
struct OwnBannerCase {
    AdsStrategyType type;
    AdNetwork network;
};

// Runs each banner test once for Tencent and once for Bytedance. Every answer of a fetch is kept
// in order, null ones included, so the length of the list tells whether a request was answered at
// all.
class OwnBanners : public Strategies, public testing::WithParamInterface<OwnBannerCase> {
protected:
    std::vector<QWidget*> received;
    BannerCompletion note() {
        // The completion writes into the fixture through this, so it must not run after the test
        // has ended.
        return [this](QWidget* view) { received.push_back(view); };
    }
};

TEST_P(OwnBanners, ShownBannerStaysOnAFetchAndIsReplacedOnARefetch) {
    const Strategy strategy = configured(GetParam().type);
    // The banner takes its width from the controller's view, so the view is sized before the
    // fetch: 375 wide gives a height of 58.59375, delivered as 59 whole pixels.
    root->view()->resize(375, 700);
    strategy->fetchBannerViewInViewController(root, note());
    advance(1);
    ASSERT_EQ(received.size(), 1);
    ASSERT_NE(received[0], nullptr);
    EXPECT_EQ(received[0]->size(), QSize(375, 59));
    EXPECT_EQ(controllerOf(GetParam().network)->fullAndBannerAdsSuccessCount(), 1);
    // The banner has to be on screen for the next step, since it is a shown banner that a plain
    // fetch leaves alone.
    platform::View::addSubview(root->view(), received[0]);
    EXPECT_EQ(platform::SimulatedAdView::adsOnScreen().size(), 1);

    strategy->fetchBannerViewInViewController(root, note());
    advance(2);
    // The second completion is not called, not even with null: the list would have grown to 2 in
    // either case. A caller must not wait for an answer to a fetch made while its banner is up.
    EXPECT_EQ(received.size(), 1) << "the shown banner stays";

    strategy->reFetchBannerViewInViewController(root, note());
    advance(1);
    ASSERT_EQ(received.size(), 2);
    EXPECT_NE(received[1], nullptr);
}

TEST_P(OwnBanners, FourthClickTakesTheBannerAwayAndLaterFetchesGetNone) {
    const Strategy strategy = configured(GetParam().type);
    strategy->fetchBannerViewInViewController(root, note());
    advance(1);
    platform::View::addSubview(root->view(), received.back());
    const auto own = std::dynamic_pointer_cast<KelvorAdsStrategyPureOwnBannerController>(strategy);
    // The banner is checked before each click, so clicks one to three must leave it in place and
    // only the fourth may remove it.
    for (int click = 1; click <= 4; ++click) {
        ASSERT_NE(own->bannerView(), nullptr) << click;
        own->bannerView()->click();
        // Advancing by nothing runs the work that the click queued for the present moment, without
        // letting a refresh or a load come due.
        advance(0);
    }
    EXPECT_EQ(own->bannerView(), nullptr);
    EXPECT_EQ(controllerOf(GetParam().network)->bannerAdClickCount(), 4);
    strategy->fetchBannerViewInViewController(root, note());
    // The answer is read without advancing the clock, so the refusal is given within the call. The
    // last entry before it was the delivered banner, so a null here can only be the new answer.
    EXPECT_EQ(received.back(), nullptr);
}

TEST_P(OwnBanners, AShownBannerRefreshesEveryThirtySecondsAndDeliversEachNewAd) {
    const Strategy strategy = configured(GetParam().type);
    strategy->fetchBannerViewInViewController(root, note());
    advance(1);
    ASSERT_EQ(received.size(), 1);
    platform::View::addSubview(root->view(), received[0]);
    const auto own = std::dynamic_pointer_cast<KelvorAdsStrategyPureOwnBannerController>(strategy);
    // A guarded pointer turns null if the banner is deleted, so the later comparison cannot be
    // fooled by a stale address.
    const QPointer<platform::SimulatedBannerView> banner = own->bannerView();
    // Each ad asks for the next one 30 s after it came, which comes after the banner delay.
    advance(30.5);
    // Counted from the fetch, the first ad came at 1 s, so the next is asked for at 31 s and
    // arrives at 32 s. The clock stands at 31.5 s here, and the half second that follows brings
    // the second delivery; another 31 s brings the third at 63 s.
    EXPECT_EQ(received.size(), 1);
    advance(0.5);
    ASSERT_EQ(received.size(), 2);
    advance(31);
    ASSERT_EQ(received.size(), 3);
    for (QWidget* container : {received[1], received[2]}) {
        ASSERT_NE(container, nullptr);
        // The first container is compared only by address and not dereferenced, so the check holds
        // even if it has been deleted by now.
        EXPECT_NE(container, received[0]) << "every delivery comes in a new container";
    }
    EXPECT_EQ(own->bannerView(), banner.data()) << "one banner view reports every delivery";
    // The single banner view is moved from container to container, so an older container no longer
    // holds it once a newer one has been delivered.
    EXPECT_EQ(banner->parentWidget(), received[2]);
    EXPECT_EQ(controllerOf(GetParam().network)->fullAndBannerAdsSuccessCount(), 3);
}

TEST_P(OwnBanners, FailedBannersAnswerNone) {
    const Strategy strategy = configured(GetParam().type);
    config().setInternetConnected(false);
    strategy->fetchBannerViewInViewController(root, note());
    // No time has passed since the fetch, so the null was delivered inside the call. A caller must
    // be ready for its completion to run before the fetch returns.
    ASSERT_EQ(received.size(), 1) << "offline answers at once";
    EXPECT_EQ(received[0], nullptr);

    config().setInternetConnected(true);
    noFill(GetParam().network, AdKind::Banner);
    strategy->fetchBannerViewInViewController(root, note());
    advance(1);
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1], nullptr);

    // A banner that loads but cannot render answers too.
    script(GetParam().network, AdKind::Banner, {.presentFails = true});
    strategy->fetchBannerViewInViewController(root, note());
    advance(1);
    ASSERT_EQ(received.size(), 3);
    // Both sides are booleans: Bytedance must answer null for a banner that fails to render, while
    // Tencent must still hand over a view.
    EXPECT_EQ(received[2] == nullptr, GetParam().network == AdNetwork::Bytedance);
}

INSTANTIATE_TEST_SUITE_P(
    TencentAndBytedance, OwnBanners,
    testing::Values(OwnBannerCase{AdsStrategyTypePureTencent, AdNetwork::Tencent},
                    OwnBannerCase{AdsStrategyTypePureBytedance, AdNetwork::Bytedance}),
    [](const auto& info) {
        // The name becomes part of the test's name, where GoogleTest accepts only letters, digits
        // and underscores and wants each one to be different.
        return platform::SimulatedAdBehaviour::networkName(info.param.network).toStdString();
    });

// A fetch made before the client is ready looks again after 1 s and after 3 s. A start of 0.5 s is
// found at 1 s and the banner arrives at 2 s; a start of 2 s is missed at 1 s, found at 3 s and
// answered at 4 s; a start of 5 s is missed both times, so null comes at 3 s.
TEST_F(Strategies, BytedanceBannerAskedBeforeItsClientStartedTriesAfterOneAndThreeSeconds) {
    struct Case {
        double startDelay;
        double answeredAt; // seconds after the fetch
        bool banner;
    };
    for (const Case& c : std::vector<Case>{{0.5, 2, true}, {2, 4, true}, {5, 3, false}}) {
        SCOPED_TRACE(c.startDelay);
        resetNetworks();
        platform::AdNetworkBehaviour behaviour;
        behaviour.startDelay = c.startDelay;
        platform::SimulatedAdBehaviour::setForNetwork(AdNetwork::Bytedance, behaviour);
        const Strategy strategy =
            KelvorAdsStrategyContext::adsStrategyControllerForType(AdsStrategyTypePureBytedance);
        // Only the client's start is set off here. The fixture's configured() would also advance a
        // second, and the fetch would then no longer come before the start.
        controllerOf(AdNetwork::Bytedance)->initConfigureInfo();
        std::vector<std::pair<double, bool>> answers;
        double now = 0;
        strategy->fetchBannerViewInViewController(root, [&](QWidget* view) {
            answers.push_back({now, view != nullptr});
        });
        // The loop runs to 6 s, past the latest expected answer at 4 s, so that a second answer
        // would be counted too.
        for (; now < 6; now += 0.5)
            advance(0.5);
        ASSERT_EQ(answers.size(), 1);
        // The time is raised only after each step, so an answer that arrives during a step is
        // noted with the step's beginning: one due at 2 s is recorded as 1.5.
        EXPECT_EQ(answers[0].first, c.answeredAt - 0.5);
        EXPECT_EQ(answers[0].second, c.banner);
    }
}

// Rotation orders.

struct RotationCase {
    // The expected networks of each kind, in order. The length of a list is also the number of
    // attempts the test makes.
    AdsStrategyType type;
    bool tablet;
    std::vector<AdNetworkType> interstitials;
    std::vector<AdNetworkType> appOpens;
};

class RotationOrders : public Strategies, public testing::WithParamInterface<RotationCase> {};

TEST_P(RotationOrders, EachKindFollowsItsCycle) {
    const RotationCase& c = GetParam();
    // The device decides which networks take part in the app-open turn, so it is set before the
    // strategy is built. The fixture puts the phone back afterwards.
    platform::Environment::setDeviceIdiom(c.tablet ? platform::Environment::DeviceIdiom::Tablet
                                                   : platform::Environment::DeviceIdiom::Phone);
    const Strategy strategy = configured(c.type);
    const auto turns = rotation(strategy);
    ASSERT_NE(turns, nullptr);

    std::vector<AdNetworkType> interstitials;
    for (size_t i = 0; i < c.interstitials.size(); ++i) {
        // The turn is read before the attempt because the attempt moves it. No time passes in this
        // loop, so a load begun here cannot finish: the turn moves on with the attempt, not with
        // an ad that was shown.
        interstitials.push_back(
            networkOf(*turns, turns->currentInterstitialAdsStrategyController()));
        strategy->showParluneInterstitialAdInViewController(root);
    }
    EXPECT_EQ(interstitials, c.interstitials);

    std::vector<AdNetworkType> appOpens;
    for (size_t i = 0; i < c.appOpens.size(); ++i) {
        appOpens.push_back(networkOf(*turns, turns->currentAppOpenAdsStrategyController()));
        strategy->tryToPresentAppOpenAd();
    }
    EXPECT_EQ(appOpens, c.appOpens);
}

constexpr AdNetworkType A = AdNetworkTypeAdmob;
constexpr AdNetworkType T = AdNetworkTypeTencent;
constexpr AdNetworkType B = AdNetworkTypeBytedance;

// Interstitials follow the same cycle on both devices. App-open ads leave Tencent out on a tablet,
// so type 3 stays on Admob there and type 5 shrinks from B, A, T to B, A. The lists run past one
// full cycle, which proves the wrap: five entries for a cycle of three.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, RotationOrders,
                         testing::Values(RotationCase{3, false, {A, T, A, T}, {T, A, T, A}},
                                         RotationCase{3, true, {A, T, A, T}, {A, A, A, A}},
                                         RotationCase{4, false, {A, B, A, B}, {B, A, B, A}},
                                         RotationCase{4, true, {A, B, A, B}, {B, A, B, A}},
                                         RotationCase{5, false, {T, B, A, T}, {B, A, T, B, A}},
                                         RotationCase{5, true, {T, B, A, T}, {B, A, B, A}}),
                         [](const auto& info) {
                             return "type" + std::to_string(info.param.type) +
                                    (info.param.tablet ? "Tablet" : "Phone");
                         });

TEST_F(Strategies, RefusedAppOpenAttemptLeavesTheTurnWhereItWas) {
    const Strategy strategy = configured(AdsStrategyTypeInTurnAdmobTxBd);
    const auto turns = rotation(strategy);
    root->present(platform::SimulatedAdScreen::make(AdNetwork::Admob, AdKind::AppOpen), false);
    // A false answer has two meanings in this test. An attempt stopped by a rule leaves the turn
    // alone, while one that passes the rules and finds no ad uses the turn up. The turn has to be
    // read to tell them apart.
    EXPECT_FALSE(strategy->tryToPresentAppOpenAd());
    EXPECT_EQ(turns->nextAppOpenAdType(), B);
    topScreen()->dismiss(false);
    // It is Bytedance's turn, yet Tencent's recent interstitial stops the attempt: the spacing
    // rule looks at every member, not only at the one about to serve. With 10 s it refuses, with
    // 30 s it lets the attempt through.
    controllerOf(AdNetwork::Tencent)->setLastPresentInterstitialTime(secondsAgo(10));
    EXPECT_FALSE(strategy->tryToPresentAppOpenAd());
    EXPECT_EQ(turns->nextAppOpenAdType(), B) << "one member's spacing rule failed";
    controllerOf(AdNetwork::Tencent)->setLastPresentInterstitialTime(secondsAgo(30));
    EXPECT_FALSE(strategy->tryToPresentAppOpenAd()) << "nothing loaded on Bytedance yet";
    EXPECT_EQ(turns->nextAppOpenAdType(), A) << "an attempt let through moves the turn";
}

TEST_F(Strategies, IntervalGatedInterstitialsAlternateAndAnOutsidePositionRestartsAtAdmob) {
    const Strategy strategy = configured(AdsStrategyTypeInTurnAdmobTencent);
    const auto turns = rotation(strategy);
    std::vector<AdNetwork> shown;
    for (int i = 0; i < 3; ++i) {
        strategy->preloadInterstitialIfNeeded();
        advance(1);
        ASSERT_TRUE(strategy->showSuitableParluneIntervalInterstitialAdInViewController(root)) << i;
        // The network is read while the ad is up, because closing it takes it off the screen. The
        // assertion before also ensures that the top screen is worth casting to an ad screen.
        const auto ads = platform::SimulatedAdView::adsOnScreen();
        ASSERT_EQ(ads.size(), 1) << i;
        shown.push_back(ads[0].network);
        std::dynamic_pointer_cast<platform::SimulatedAdScreen>(topScreen())->closeButton()->click();
        advance(46); // past the spacing floor
    }
    EXPECT_EQ(shown,
              (std::vector<AdNetwork>{AdNetwork::Admob, AdNetwork::Tencent, AdNetwork::Admob}));
    // A position that is not part of this pair's cycle must not leave the rotation without a
    // member: Admob's is handed out and the stored position is Admob's again.
    turns->setNextInterstitialAdType(4);
    EXPECT_EQ(turns->currentInterstitialAdsStrategyController(), turns->memberFor(A));
    EXPECT_EQ(turns->nextInterstitialAdType(), A);
}

TEST_F(Strategies, ThreeNetworkBannersMoveOnSixtySecondsAfterADeliveredBanner) {
    const auto setBannersFill = [](bool fill) {
        for (AdNetwork network : {AdNetwork::Admob, AdNetwork::Tencent, AdNetwork::Bytedance})
            script(network, AdKind::Banner, {.fill = fill});
    };
    const Strategy strategy = configured(AdsStrategyTypeInTurnAdmobTxBd);
    std::vector<AdNetwork> delivered;
    const BannerCompletion note = [&](QWidget* view) {
        // While filling is switched off, a refreshing banner may answer null. Those answers are no
        // deliveries and must stay out of the list.
        if (!view)
            return;
        platform::View::addSubview(root->view(), view);
        const auto ads = platform::SimulatedAdView::adsOnScreen();
        // Banners of earlier requests may still be on the root view, so the last entry is taken as
        // the one just added.
        delivered.push_back(ads.back().network);
    };
    // Seconds to wait before each request, and whether the request is a re-fetch.
    const std::vector<std::pair<double, bool>> requests = {
        {0, false}, {59, true}, {60, true}, {60, false}, {60, true}};
    // The wait counts from the last delivery, because each round ends with the second in which its
    // banner arrives. The first banner comes from Bytedance; 59 s later the turn has not moved, so
    // Bytedance serves again. From then on each 60 s wait moves it: Tencent, Admob and back to
    // Bytedance. Whether the request is a fetch or a re-fetch makes no difference.
    for (const auto& [wait, refetch] : requests) {
        // A banner that refreshes delivers again every 30 s, and each delivery counts: here
        // only the requested banners fill.
        setBannersFill(false);
        advance(wait);
        setBannersFill(true);
        if (refetch)
            strategy->reFetchBannerViewInViewController(root, note);
        else
            strategy->fetchBannerViewInViewController(root, note);
        advance(1);
    }
    EXPECT_EQ(delivered,
              (std::vector<AdNetwork>{AdNetwork::Bytedance, AdNetwork::Bytedance,
                                      AdNetwork::Tencent, AdNetwork::Admob, AdNetwork::Bytedance}));
}

TEST_F(Strategies, BannerNetworkNeverChangesWhileNoBannerWasDelivered) {
    noFill(AdNetwork::Admob, AdKind::Banner);
    noFill(AdNetwork::Tencent, AdKind::Banner);
    scriptRandom({1}); // odd: Admob first
    const Strategy strategy = configured(AdsStrategyTypeInTurnAdmobTencent);
    for (int i = 0; i < 3; ++i) {
        strategy->fetchBannerViewInViewController(root, nullptr);
        // Each round is longer than the 60 s after which a delivered banner would move the turn.
        // Only one random draw is scripted and a further one would fail the test, so the starting
        // network is not drawn again between the fetches.
        advance(61);
        EXPECT_EQ(rotation(strategy)->nextBannerAdType(), A);
    }
}

TEST_F(Strategies, TwoNewScreensOfAPairStartTheirBannersOnDifferentNetworks) {
    scriptRandom({2}); // even: the partner first
    const Strategy first =
        KelvorAdsStrategyContext::adsStrategyControllerForType(AdsStrategyTypeInTurnAdmobTencent);
    const Strategy second =
        KelvorAdsStrategyContext::adsStrategyControllerForType(AdsStrategyTypeInTurnAdmobTencent);
    // The first strategy uses up the one scripted draw, and 2 gives it Tencent. The second has to
    // come out on Admob without a draw of its own, as that would fail the test; it goes by the
    // network the first one started on.
    first->estimatedBannerAdViewSize();
    second->estimatedBannerAdViewSize();
    EXPECT_EQ(rotation(first)->nextBannerAdType(), T);
    EXPECT_EQ(rotation(second)->nextBannerAdType(), A);
}

// Switching after failures and the fallback.

TEST_F(Strategies, RepeatedFailuresMoveTheTurnToTheNextNetwork) {
    noFill(AdNetwork::Admob, AdKind::Interstitial);
    const Strategy strategy = configured(AdsStrategyTypeInTurnAdmobBytedance);
    const auto bytedance = controllerOf(AdNetwork::Bytedance);
    strategy->preloadInterstitialIfNeeded();
    // Admob fails at 1 s, is tried again at 11 s and fails at 12 s; at 22 s the turn moves.
    advance(21.5);
    EXPECT_EQ(rotation(strategy)->nextInterstitialAdType(), A);
    EXPECT_EQ(bytedance->interstitial(), nullptr);
    advance(0.5);
    EXPECT_EQ(rotation(strategy)->nextInterstitialAdType(), B);
    ASSERT_NE(bytedance->interstitial(), nullptr) << "the partner loads at once";
    advance(1);
    // The state is true here with the ad ready to show, so it must not be read as a load in
    // progress.
    EXPECT_TRUE(strategy->interstitialLoadingState());
    EXPECT_TRUE(bytedance->canInterstialShow());
}

// The application-wide strategy of the type, configured, as the configuration holds it.
class ApplicationStrategy : public Strategies {
protected:
    void TearDown() override {
        // The type is a setting of the shared configuration and would otherwise carry over into
        // the next test.
        config().setStrategyType(AdsStrategyTypePureAdmob);
        Strategies::TearDown();
    }
    Strategy applicationWide(AdsStrategyType type) {
        config().setStrategyType(type);
        // Dropping the strategy makes the configuration build a new one, of the type set just
        // before, when it is next asked. Until then it holds the idle strategy that the base
        // fixture installed, so the type has to be set first and the old strategy dropped second.
        config().setAdsStrategyController(nullptr);
        config().adsStrategyController()->initConfigureInfo();
        advance(1);
        return config().adsStrategyController();
    }
    // Presents the interstitial of the turn as a screen does, closes it and lets the next one
    // load; answers the network that served it.
    std::optional<AdNetwork> showAndCloseInterstitial() {
        // A true answer means that the attempt was let through, not that an ad came up, so the ads
        // on screen are counted as well. Both a refusal and an attempt that showed nothing end as
        // nullopt.
        if (!config().showSuitableParluneIntervalInterstitialAdInViewController(root))
            return std::nullopt;
        const auto shown = platform::SimulatedAdView::adsOnScreen();
        if (shown.size() != 1)
            return std::nullopt;
        std::dynamic_pointer_cast<platform::SimulatedAdScreen>(topScreen())->closeButton()->click();
        // One second is the default fill time, so the interstitial requested by the close is ready
        // when this returns.
        advance(1);
        return shown[0].network;
    }
};

TEST_F(ApplicationStrategy, TheInterstitialTurnPassesAMemberThatCannotLoad) {
    // Type 5 starts its interstitial turn on Tencent.
    for (const bool startFails : {true, false}) {
        SCOPED_TRACE(startFails ? "client failed to start" : "clicks used up");
        resetNetworks();
        platform::AdNetworkBehaviour tencent;
        tencent.startSucceeds = !startFails;
        platform::SimulatedAdBehaviour::setForNetwork(AdNetwork::Tencent, tencent);
        const Strategy strategy = applicationWide(AdsStrategyTypeInTurnAdmobTxBd);
        // The used-up clicks are set after the controllers were made anew and before the preload,
        // so that the preload already passes Tencent by.
        if (!startFails)
            controllerOf(AdNetwork::Tencent)->setInterstitialClickCount(4);
        strategy->preloadFullscreenAds();
        advance(1);
        std::vector<std::optional<AdNetwork>> served;
        for (int i = 0; i < 3; ++i) {
            served.push_back(showAndCloseInterstitial());
            advance(60); // past the spacing rule
        }
        // The cycle is Tencent, Bytedance, Admob. With Tencent passed over each time, the third
        // showing goes from Admob straight to Bytedance, and no opportunity is lost on the member
        // that cannot load.
        EXPECT_EQ(served, (std::vector<std::optional<AdNetwork>>{
                              AdNetwork::Bytedance, AdNetwork::Admob, AdNetwork::Bytedance}));
    }
}

TEST_F(ApplicationStrategy, AClientStillStartingKeepsItsInterstitialTurnAndLoadsOnceStarted) {
    struct Case {
        AdsStrategyType type;
        AdNetwork slow; // the first network of the turn, whose start takes 1.5 s
        bool startSucceeds;
        std::vector<AdNetwork> served;
    };
    for (const Case& c :
         std::vector<Case>{{AdsStrategyTypeInTurnAdmobTencent,
                            AdNetwork::Admob,
                            true,
                            {AdNetwork::Admob, AdNetwork::Tencent, AdNetwork::Admob}},
                           {AdsStrategyTypeInTurnAdmobBytedance,
                            AdNetwork::Admob,
                            true,
                            {AdNetwork::Admob, AdNetwork::Bytedance, AdNetwork::Admob}},
                           {AdsStrategyTypeInTurnAdmobTxBd,
                            AdNetwork::Tencent,
                            true,
                            {AdNetwork::Tencent, AdNetwork::Bytedance, AdNetwork::Admob}},
                           // A start that fails at its end hands the turn on then.
                           {AdsStrategyTypeInTurnAdmobTencent,
                            AdNetwork::Admob,
                            false,
                            {AdNetwork::Tencent, AdNetwork::Tencent, AdNetwork::Tencent}},
                           {AdsStrategyTypeInTurnAdmobTxBd,
                            AdNetwork::Tencent,
                            false,
                            {AdNetwork::Bytedance, AdNetwork::Admob, AdNetwork::Bytedance}}}) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << (c.startSucceeds ? "" : ", the slow start fails"));
        resetNetworks();
        platform::AdNetworkBehaviour slow;
        slow.startDelay = 1.5;
        slow.startSucceeds = c.startSucceeds;
        platform::SimulatedAdBehaviour::setForNetwork(c.slow, slow);
        const Strategy strategy = applicationWide(c.type);
        // The fixture has advanced 1 s of the 1.5 s start, so the preload below meets a client
        // that is still starting. The half second after it ends the start, and one more second
        // loads the ad.
        ASSERT_FALSE(controllerOf(c.slow)->isConfigureSetDone());
        strategy->preloadFullscreenAds(); // as the ads do 1 s after their start
        advance(0.5);                     // the start has ended
        advance(1);                       // loaded
        std::vector<std::optional<AdNetwork>> served;
        for (size_t i = 0; i < c.served.size(); ++i) {
            served.push_back(showAndCloseInterstitial());
            advance(60); // past the spacing rule
        }
        // The expected networks are turned into optionals so that a showing that brought no ad
        // appears as an empty entry and fails the comparison. In a pair whose first client fails,
        // the partner must serve all three.
        EXPECT_EQ(served, std::vector<std::optional<AdNetwork>>(c.served.begin(), c.served.end()));
    }
}

TEST_F(ApplicationStrategy, ASingleNetworkWhoseClientStartsLateStillServesInterstitials) {
    enum class Start {
        Slow,                // 1.5 s, longer than the wait before the preload
        FailedOnce,          // made again by the preload's request
        FailedUntilReturning // made again by the app-open request on return from the background
    };
    for (const auto& [type, network] : std::vector<std::pair<AdsStrategyType, AdNetwork>>{
             {AdsStrategyTypePureAdmob, AdNetwork::Admob},
             {AdsStrategyTypePureTencent, AdNetwork::Tencent},
             {AdsStrategyTypePureBytedance, AdNetwork::Bytedance}}) {
        for (const Start start : {Start::Slow, Start::FailedOnce, Start::FailedUntilReturning}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", start " << int(start));
            resetNetworks();
            platform::AdNetworkBehaviour behaviour;
            behaviour.startSucceeds = start == Start::Slow;
            // A failing start ends after 0.1 s, within the second the fixture waits, so its
            // failure is known before the preload. The slow one needs 1.5 s and is still running.
            // Either way the client is not ready at the assertion below.
            behaviour.startDelay = start == Start::Slow ? 1.5 : 0.1;
            platform::SimulatedAdBehaviour::setForNetwork(network, behaviour);
            const Strategy strategy = applicationWide(type);
            ASSERT_FALSE(controllerOf(network)->isConfigureSetDone());
            // The network recovers between the failed start and the preload, so the preload's own
            // request is the one that starts the client successfully. In the third variant it
            // stays broken, and that second start fails too.
            if (start == Start::FailedOnce)
                platform::SimulatedAdBehaviour::setForNetwork(network, {});
            strategy->preloadFullscreenAds();
            advance(3);
            if (start == Start::FailedUntilReturning) {
                EXPECT_EQ(showAndCloseInterstitial(), std::nullopt);
                platform::SimulatedAdBehaviour::setForNetwork(network, {});
                config().onAppDidEnterBackgroundNotificatioin();
                config().onAppDidBecomeActiveNotification();
                advance(3);
                // The return to the foreground may have put an app-open ad on screen. It is closed
                // if so, and the minute after it gets past the spacing rule, so that neither holds
                // back the interstitial checked next.
                if (const auto page =
                        std::dynamic_pointer_cast<platform::SimulatedAdScreen>(topScreen()))
                    page->closeButton()->click();
                advance(60);
            }
            EXPECT_TRUE(controllerOf(network)->isConfigureSetDone());
            EXPECT_EQ(showAndCloseInterstitial(), network) << "the next opportunity";
            EXPECT_EQ(showAndCloseInterstitial(), std::nullopt) << "held back by the spacing rule";
            advance(60);
            EXPECT_EQ(showAndCloseInterstitial(), network) << "the close loaded the next one";
        }
    }
}

TEST_F(ApplicationStrategy, AnInterstitialAskedForWhileStillLoadingLeavesTheNextTurnLoaded) {
    const Strategy strategy = applicationWide(AdsStrategyTypeInTurnAdmobTxBd);
    strategy->preloadInterstitialIfNeeded(); // Tencent's arrives after 1 s
    advance(0.5);
    // True although the ad is still half a second away: the attempt passed the rules and used
    // Tencent's turn.
    EXPECT_TRUE(config().showSuitableParluneIntervalInterstitialAdInViewController(root));
    EXPECT_EQ(topScreen(), root) << "not ready: nothing is shown";
    EXPECT_EQ(rotation(strategy)->nextInterstitialAdType(), B);
    // Bytedance's load begins with the attempt at 0.5 s and ends at 1.5 s, exactly now. That it is
    // served at once shows that an attempt which put nothing on screen does not start the spacing
    // wait.
    advance(1);
    EXPECT_EQ(showAndCloseInterstitial(), AdNetwork::Bytedance);
}

TEST_F(ApplicationStrategy, AFailedStartIsMadeAgainByALaterRequestOnly) {
    platform::AdNetworkBehaviour tencent;
    tencent.startSucceeds = false;
    platform::SimulatedAdBehaviour::setForNetwork(AdNetwork::Tencent, tencent);
    const Strategy strategy = applicationWide(AdsStrategyTypeInTurnAdmobTxBd);
    strategy->preloadFullscreenAds(); // asks Tencent, which starts again and fails again
    advance(1);
    tencent.startSucceeds = true;
    platform::SimulatedAdBehaviour::setForNetwork(AdNetwork::Tencent, tencent);
    EXPECT_EQ(showAndCloseInterstitial(), AdNetwork::Bytedance);
    // Two minutes pass without a new start, so a failed client is not started again by time alone.
    // It takes a request, which comes only when the turn gets back to Tencent.
    advance(120);
    EXPECT_FALSE(controllerOf(AdNetwork::Tencent)->isConfigureSetDone())
        << "no request reached Tencent";
    EXPECT_EQ(showAndCloseInterstitial(), AdNetwork::Admob); // the turn comes to Tencent
    // Closing Admob's ad moved the turn to Tencent and asked it to load. That request found the
    // client not started and set off the start, which ended within the second that the helper
    // waits.
    EXPECT_TRUE(controllerOf(AdNetwork::Tencent)->isConfigureSetDone());
    advance(60);
    EXPECT_EQ(showAndCloseInterstitial(), AdNetwork::Bytedance)
        << "the request that started it again had passed it";
    advance(60);
    EXPECT_EQ(showAndCloseInterstitial(), AdNetwork::Admob);
    advance(60);
    EXPECT_EQ(showAndCloseInterstitial(), AdNetwork::Tencent);
}

TEST_F(ApplicationStrategy, TurningTheWindowWhileARetryOrSwitchWaitsKeepsInterstitialsComing) {
    struct Case {
        const char* name;
        AdsStrategyType type;
        double turnAt; // seconds after the preload
        AdNetwork loadedOn;
    };
    // Admob fails at 1 s and 12 s; its retry waits from 1 s to 11 s, the switch from 12 s to
    // 22 s. A failed reload goes on from where the wait it cancelled stood.
    for (const Case& c : std::vector<Case>{
             {"retry waiting", AdsStrategyTypeInTurnAdmobTencent, 5, AdNetwork::Tencent},
             {"switch waiting", AdsStrategyTypeInTurnAdmobBytedance, 15, AdNetwork::Bytedance}}) {
        SCOPED_TRACE(c.name);
        // The previous case left the window lying on its side. It is stood up again so that the
        // later resize really changes its orientation.
        window->resize(390, 844);
        resetNetworks();
        noFill(AdNetwork::Admob, AdKind::Interstitial);
        const Strategy strategy = applicationWide(c.type);
        strategy->preloadInterstitialIfNeeded();
        advance(c.turnAt);
        window->resize(844, 390); // the window turns: the interstitial is loaded again
        advance(2);
        EXPECT_EQ(controllerOf(AdNetwork::Admob)->interstitial(), nullptr) << "the reload failed";
        // This makes 22 s since the window turned. A reload that fails after 1 s, a 10 s wait and
        // the partner's 1 s load fit in. Beginning the whole series again would not: 1 + 10 + 1 +
        // 10 + 1 = 23 s.
        advance(20);
        EXPECT_TRUE(strategy->interstitialLoadingState());
        EXPECT_TRUE(controllerOf(c.loadedOn)->canInterstialShow());
    }
}

TEST_F(ApplicationStrategy, InterstitialsThatCannotBePresentedHandTheTurnOnAndLoadAgainLater) {
    script(AdNetwork::Tencent, AdKind::Interstitial, {.presentFails = true});
    script(AdNetwork::Bytedance, AdKind::Interstitial, {.presentFails = true});
    const Strategy strategy = applicationWide(AdsStrategyTypeInTurnAdmobTxBd);
    strategy->preloadFullscreenAds(); // the interstitial turn starts on Tencent
    // Each round loads for a second and then presents. The failure to present drops the ad, counts
    // as one failure of that network and leaves the turn on the next one, whose load is ready a
    // second later. No spacing wait is needed in between because nothing was shown.
    for (AdNetwork failing : {AdNetwork::Tencent, AdNetwork::Bytedance}) {
        SCOPED_TRACE(platform::SimulatedAdBehaviour::networkName(failing).toStdString());
        advance(1);
        ASSERT_TRUE(config().showSuitableParluneIntervalInterstitialAdInViewController(root));
        // The failure is reported through queued work, so the clock has to be run once, without
        // moving, before the controller is read.
        advance(0);
        EXPECT_EQ(topScreen(), root);
        const auto controller = controllerOf(failing);
        EXPECT_FALSE(controller->interstitialLoadingState()) << "dropped";
        EXPECT_EQ(controller->fullAdsContinuousFailedCount(), 1);
    }
    advance(1);
    ASSERT_TRUE(config().showSuitableParluneIntervalInterstitialAdInViewController(root));
    const auto shown = platform::SimulatedAdView::adsOnScreen();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].network, AdNetwork::Admob);

    std::dynamic_pointer_cast<platform::SimulatedAdScreen>(topScreen())->closeButton()->click();
    advance(1);
    EXPECT_TRUE(controllerOf(AdNetwork::Tencent)->canInterstialShow())
        << "the turn is back on Tencent, which loads again";
}

TEST_F(ApplicationStrategy, ATabletLeavesAdmobAppOpenAdsAloneOnceTheirAttemptsAreUsedUp) {
    platform::Environment::setDeviceIdiom(platform::Environment::DeviceIdiom::Tablet);
    noFill(AdNetwork::Admob, AdKind::AppOpen);
    const Strategy strategy = applicationWide(AdsStrategyTypeInTurnAdmobTencent);
    const auto admob = controllerOf(AdNetwork::Admob);
    const Strategy member = rotation(strategy)->memberFor(A);
    // Work is outstanding while the controller holds the completion of a running load or the
    // member holds a timer. The timer covers the wait before the switch as well as the one before
    // the retry, as the entry at 21.5 s shows.
    const auto pending = [&] {
        return admob->appOpenAdFetchComplete() != nullptr ||
               member->appOpenAdErrorRetryTimer() != nullptr;
    };
    strategy->preloadAppOpenAdIfNeeded();
    // Admob fails at 1 s, is tried again at 11 s and fails at 12 s; the switch at 22 s finds
    // the turn back on Admob, as a tablet keeps Tencent out of the app-open turn.
    double now = 0;
    // The entries fall into the first load, the retry, the wait for the switch and the quiet
    // afterwards. The last one, at 600 s, makes sure that the turn coming back to Admob does not
    // begin an endless series of loads.
    for (const auto& [at, loadingOrWaiting] : std::vector<std::pair<double, bool>>{
             {0.5, true}, {11.5, true}, {21.5, true}, {22.5, false}, {40, false}, {600, false}}) {
        advance(at - now);
        now = at;
        EXPECT_EQ(pending(), loadingOrWaiting) << "at " << at;
    }
    EXPECT_EQ(rotation(strategy)->nextAppOpenAdType(), A);

    script(AdNetwork::Admob, AdKind::AppOpen, {});
    // A new preload gets a fresh set of attempts: the used-up ones stop the automatic retries, not
    // a later explicit request.
    strategy->preloadFullscreenAds(); // as the ads do when they start
    advance(1);
    EXPECT_TRUE(admob->canAppOpenAdShow());
}

TEST_F(ApplicationStrategy, AnAppOpenAdStillUpAfterTheLaunchScreenIsHeardWhenItCloses) {
    struct Case {
        AdsStrategyType type;
        AdNetwork network;
        bool tablet;
    };
    // The rotation case needs a tablet, where Admob keeps the app-open turn; on a phone that pair
    // would begin with Tencent.
    for (const Case& c :
         std::vector<Case>{{AdsStrategyTypePureAdmob, AdNetwork::Admob, false},
                           {AdsStrategyTypePureTencent, AdNetwork::Tencent, false},
                           {AdsStrategyTypePureBytedance, AdNetwork::Bytedance, false},
                           {AdsStrategyTypeInTurnAdmobTencent, AdNetwork::Admob, true}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.tablet ? " tablet" : ""));
        resetNetworks();
        platform::Environment::setDeviceIdiom(c.tablet ? platform::Environment::DeviceIdiom::Tablet
                                                       : platform::Environment::DeviceIdiom::Phone);
        const Strategy strategy = applicationWide(c.type);
        const auto controller = controllerOf(c.network);
        // The launch screen's cold-start ad: loaded, presented, and still up at the hand-over.
        controller->requestAppOpenAdComplete(nullptr);
        advance(1);
        int dismissed = 0;
        ASSERT_TRUE(
            controller->presentAppOpenAdWithDismissBlock([&] { ++dismissed; }, nullptr, nullptr));
        advance(9);
        // The hand-over removes the blocks given at presentation, so the dismiss block no longer
        // runs when the ad closes. The strategy has to learn of the close in another way, and the
        // checks below cover that.
        controller->clearAppOpenAdBlocks();
        advance(1.3);
        strategy->preloadFullscreenAds();
        advance(2);
        const auto page = std::dynamic_pointer_cast<platform::SimulatedAdScreen>(topScreen());
        ASSERT_NE(page, nullptr) << "the ad is still up";
        // Cleared so that the dismissal found below can only come from this close.
        posted.clear();
        page->closeButton()->click();
        advance(0);
        EXPECT_TRUE(posted.contains(QString::fromLatin1(kNotificationAppOpenAdsDidDismiss)));
        // The time noted is that of the close, not of the presentation 12.3 s earlier, so spacing
        // is measured from the moment the user left the ad. The comparison is exact because the
        // manual clock has not moved since the click.
        EXPECT_EQ(controller->lastPresentOpenAdTime(), std::optional(scheduler().now()));
        EXPECT_EQ(dismissed, 0) << "the launch screen is gone";
        advance(1);
        EXPECT_TRUE(controller->canAppOpenAdShow()) << "its close preloaded the next one";
    }
}

// The configuration's fallback on a module error, driven through its notification: it takes the
// suggested type and starts over with a new configured strategy that preloads 1 s later.
class FallingBack : public ApplicationStrategy {
protected:
    void SetUp() override {
        ApplicationStrategy::SetUp();
        config().setShouldShowAppOpenAd(false); // only interstitials fail in these runs
    }
    void TearDown() override {
        // The base fixture's setting is put back before its own teardown runs.
        config().setShouldShowAppOpenAd(true);
        ApplicationStrategy::TearDown();
    }
};

TEST_F(FallingBack, TencentThenBytedanceFailingTurnAllThreeIntoAdmobOnly) {
    noFill(AdNetwork::Tencent, AdKind::Interstitial);
    noFill(AdNetwork::Bytedance, AdKind::Interstitial);
    noFill(AdNetwork::Admob, AdKind::Interstitial);
    // Only the configuration holds its strategy, so the one it drops is gone.
    applicationWide(AdsStrategyTypeInTurnAdmobTxBd)->preloadFullscreenAds(); // starts on Tencent
    advance(12); // Tencent failed at 1 s and again at 12 s
    EXPECT_EQ(config().strategyType(), AdsStrategyTypeInTurnAdmobBytedance);
    // The class is checked besides the type, as the setting alone would not prove that a matching
    // strategy was built.
    EXPECT_NE(std::dynamic_pointer_cast<KelvorAdsStrategyInTurnAdmobBytedanceAdController>(
                  config().adsStrategyController()),
              nullptr);

    // Admob and Bytedance: Admob fails twice, the turn moves to Bytedance, which fails twice.
    advance(60);
    // Admob fails at about 14 s and 25 s, the turn moves at about 35 s, and Bytedance fails at
    // about 36 s and 47 s. That is well before the 72 s reached here.
    EXPECT_EQ(config().strategyType(), AdsStrategyTypePureAdmob);
    EXPECT_NE(std::dynamic_pointer_cast<KelvorAdsStrategyPureAdmobController>(
                  config().adsStrategyController()),
              nullptr);
    // The counts survive the changes of strategy because the controllers are shared. Tencent's
    // stays at 2, so no later strategy asked it again.
    EXPECT_EQ(controllerOf(AdNetwork::Tencent)->fullAdsContinuousFailedCount(), 2);
    EXPECT_EQ(controllerOf(AdNetwork::Bytedance)->fullAdsContinuousFailedCount(), 2);
}

TEST_F(FallingBack, ANetworkThatOnceSucceededNeverFallsBack) {
    const Strategy strategy = applicationWide(AdsStrategyTypeInTurnAdmobTxBd);
    strategy->preloadFullscreenAds();
    advance(1); // Tencent delivered one interstitial
    noFill(AdNetwork::Tencent, AdKind::Interstitial);
    const auto tencent = controllerOf(AdNetwork::Tencent);
    for (int failure = 0; failure < 2; ++failure) {
        tencent->setCanInterstialShow(true);
        // The controller is asked directly, so the two failures take 2 s instead of the 12 s a
        // strategy's retry would need.
        tencent->loadInterstitialComplete(nullptr);
        advance(1);
    }
    EXPECT_EQ(tencent->fullAdsContinuousFailedCount(), 2);
    // The error is still announced after two failures. Staying with the type is therefore the
    // configuration's decision on hearing it, and not the result of a missing notification.
    EXPECT_TRUE(posted.contains(QString::fromLatin1(kNotificationAdvertisingModuleErrorDetected)));
    EXPECT_EQ(config().strategyType(), AdsStrategyTypeInTurnAdmobTxBd);
    // The same object must remain, since a new strategy of the same type would have lost its turn.
    EXPECT_EQ(config().adsStrategyController(), strategy);
}

} // namespace
