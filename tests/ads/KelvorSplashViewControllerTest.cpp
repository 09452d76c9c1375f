/*
 * Checks when and how often the launch screen hands over, using a scripted network controller and
 * a test clock. The fixture makes the screen ask it for controllers, so the callbacks the screen
 * passes for start, load and presentation end up in the test's hands. Loading the view starts the
 * run; the test then moves the clock and fires those callbacks as events, while hand-overs are
 * noted in seconds. A table of timelines covers the ways a launch can end, and further tests cover
 * the choice of network and a load that arrives after the screen is gone.
 */
#include "ads/KelvorSplashViewController.h"

#include "AdsTestSupport.h"
#include "ads/KelvorAdsStrategyContext.h"
#include "ads/KelvorAdsStrategyInTurnController.h"
#include "ads/KelvorAdvertiseController.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "shell/AppDelegate.h"

#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

// A network controller whose start, load and presentation the test answers.
class ScriptedAppOpenController : public KelvorAdvertiseController {
public:
    void initConfigureInfoWithCompletion(StartCompletion completion) override {
        start = std::move(completion);
    }
    void requestAppOpenAdComplete(AdLoadCompletion completion) override {
        load = std::move(completion);
    }
    bool presentAppOpenAdWithDismissBlock(AppOpenAdBlock dismissBlock, AppOpenAdBlock clickBlock,
                                          AppOpenAdFailBlock failBlock) override {
        ++presents;
        dismiss = std::move(dismissBlock);
        click = std::move(clickBlock);
        fail = std::move(failBlock);
        return true;
    }
    // Once this has run, clicks, closes and failures fired by perform do nothing; start and load
    // are kept, so a late load can still be delivered.
    void clearAppOpenAdBlocks() override {
        dismiss = {};
        click = {};
        fail = {};
    }

    StartCompletion start;
    AdLoadCompletion load;
    AppOpenAdBlock dismiss;
    AppOpenAdBlock click;
    AppOpenAdFailBlock fail;
    int presents = 0;
};

class ColdStartDelegate : public AppDelegate {
public:
    bool shouldShowColdStartOpenAd() override { return wantsAd; }
    bool wantsAd = true;
};

enum class Event {
    Started,
    StartFailed,
    Loaded,
    LoadFailed,
    Clicked,
    Closed,
    PresentFailed,
    CloseButton
};

// Event times are seconds from launch in rising order, since the clock is moved by the difference
// between neighbours; handOverAt is the single expected hand-over on the same scale.
struct TimelineCase {
    const char* name;
    bool wantsAd;
    std::vector<std::pair<double, Event>> events;
    double handOverAt;
    int presents;
};

class LaunchScreen : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        platform::DataFolder::setRoot(home.path());
        platform::UserDefaults::resetStandard();
        application.setDelegate(delegate);
        // The lambda reads the controller member at each call, so a test can swap in a fresh one
        // before a launch. It captures the fixture, so TearDown has to take it out again.
        KelvorSplashViewController::setControllerForNetwork([this](AdNetworkType network) {
            askedNetworks.push_back(network);
            return controller;
        });
        useStrategy(AdsStrategyTypeInTurnAdmobTxBd);
    }
    void TearDown() override {
        KelvorSplashViewController::setControllerForNetwork({});
        config().setStrategyType(0);
        config().setAdsStrategyController(nullptr);
        application.setDelegate(nullptr);
        platform::UserDefaults::resetStandard();
        platform::DataFolder::resetRoot();
        AdsTest::TearDown();
    }

    void useStrategy(AdsStrategyType type) {
        config().setStrategyType(type);
        config().setAdsStrategyController(
            KelvorAdsStrategyContext::adsStrategyControllerForType(type));
    }
    // Call this only while an in-turn strategy is set, as the cast gives null for any other
    // controller.
    AdNetworkType nextAppOpenNetwork() {
        return std::dynamic_pointer_cast<KelvorAdsStrategyInTurnController>(
                   config().adsStrategyController())
            ->nextAppOpenAdType();
    }
    // Loads the launch screen's view at 0 s; hand-overs are noted in seconds from then.
    std::shared_ptr<KelvorSplashViewController> launch() {
        auto splash = std::make_shared<KelvorSplashViewController>();
        const QDateTime start = clock->now();
        // Set before the view is loaded, because a launch without an ad hands over at 0 s.
        splash->setSplashVcChangeRootVcParluneAction(
            [this, start] { handOvers.push_back(start.msecsTo(clock->now()) / 1000.0); });
        splash->view();
        return splash;
    }
    void perform(KelvorSplashViewController& splash, Event event) {
        ScriptedAppOpenController& c = *controller;
        switch (event) {
        case Event::Started:
        case Event::StartFailed:
            ASSERT_TRUE(c.start);
            c.start(event == Event::Started);
            break;
        case Event::Loaded:
        case Event::LoadFailed:
            ASSERT_TRUE(c.load);
            c.load(event == Event::Loaded, std::nullopt);
            break;
        case Event::Clicked:
            if (c.click)
                c.click();
            break;
        case Event::Closed:
            if (c.dismiss)
                c.dismiss();
            break;
        case Event::PresentFailed:
            if (c.fail)
                c.fail(platform::Error{"ad", 1, "cannot present"});
            break;
        case Event::CloseButton:
            ASSERT_FALSE(splash.closeButton()->isHidden());
            splash.closeButton()->click();
            break;
        }
    }

    QTemporaryDir home;
    platform::Application application;
    std::shared_ptr<ColdStartDelegate> delegate = std::make_shared<ColdStartDelegate>();
    std::shared_ptr<ScriptedAppOpenController> controller =
        std::make_shared<ScriptedAppOpenController>();
    std::vector<AdNetworkType> askedNetworks;
    std::vector<double> handOvers;
};

} // namespace

TEST_F(LaunchScreen, HandsOverExactlyOnceOnEveryPath) {
    using E = Event;
    // Without a loaded ad the screen hands over at 4 s, so a load at 5 s presents nothing. An ad
    // left on screen ends at 10 s, and its close at 12 s must not hand over again. After a click
    // the 10 s limit no longer holds, and the close at 15 s hands over.
    const std::vector<TimelineCase> cases = {
        {"no cold-start ad", false, {}, 0, 0},
        {"the network never starts", true, {}, 4, 0},
        {"the start fails", true, {{1, E::StartFailed}}, 1, 0},
        {"the load fails", true, {{0.5, E::Started}, {1, E::LoadFailed}}, 1, 0},
        {"closed at 7 s", true, {{0.5, E::Started}, {2, E::Loaded}, {7, E::Closed}}, 7, 1},
        {"left on screen", true, {{0.5, E::Started}, {2, E::Loaded}, {12, E::Closed}}, 10, 1},
        {"clicked, closed at 15 s",
         true,
         {{0.5, E::Started}, {2, E::Loaded}, {3, E::Clicked}, {15, E::Closed}},
         15,
         1},
        {"loads after 4 s", true, {{0.5, E::Started}, {5, E::Loaded}}, 4, 0},
        {"close button", true, {{0.5, E::Started}, {2, E::Loaded}, {5, E::CloseButton}}, 5, 1},
        {"presentation fails",
         true,
         {{0.5, E::Started}, {2, E::Loaded}, {3, E::PresentFailed}},
         3,
         1},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        controller = std::make_shared<ScriptedAppOpenController>();
        // Starts the rotation afresh, since the row before may have moved it on by presenting.
        useStrategy(AdsStrategyTypeInTurnAdmobTxBd);
        ASSERT_EQ(nextAppOpenNetwork(), AdNetworkTypeBytedance) << "the first app-open network";
        askedNetworks.clear();
        handOvers.clear();
        delegate->wantsAd = c.wantsAd;

        const auto splash = launch();
        double now = 0;
        for (const auto& [at, event] : c.events) {
            // Event times are absolute but the clock takes steps: for "closed at 7 s" it moves
            // 0.5, 1.5 and 5 s, then 13 s more to reach 20 s.
            clock->advance(at - now);
            now = at;
            perform(*splash, event);
        }
        // Runs past both the 4 s and the 10 s limit, so a timer left over would show up as a
        // second hand-over.
        clock->advance(20 - now);
        EXPECT_EQ(handOvers, std::vector<double>{c.handOverAt});
        EXPECT_EQ(controller->presents, c.presents);
        EXPECT_EQ(nextAppOpenNetwork() != AdNetworkTypeBytedance, c.presents == 1)
            << "one step per presentation attempt";
        EXPECT_EQ(askedNetworks, c.wantsAd ? std::vector<AdNetworkType>{AdNetworkTypeBytedance}
                                           : std::vector<AdNetworkType>{});
        EXPECT_TRUE(splash->hasEnteredMain());
        EXPECT_FALSE(splash->advertiseController());
        EXPECT_FALSE(splash->admobOpenAdCheckBlock().isPending());
        // Looked at 20 s after launch, so it also holds for rows that handed over before 4 s, such
        // as the failed start at 1 s.
        const bool closeOffered = splash->closeButton() && !splash->closeButton()->isHidden();
        EXPECT_EQ(closeOffered, c.wantsAd) << "offered from 4 s on";
    }
}

TEST_F(LaunchScreen, SingleNetworkStrategiesUseTheirOwnNetwork) {
    const std::pair<AdsStrategyType, AdNetworkType> cases[] = {
        {AdsStrategyTypePureAdmob, AdNetworkTypeAdmob},
        {AdsStrategyTypePureTencent, AdNetworkTypeTencent},
        {AdsStrategyTypePureBytedance, AdNetworkTypeBytedance},
        {AdsStrategyTypeInTurnAdmobTxBd, AdNetworkTypeBytedance},
        {42, AdNetworkTypeAdmob},
    };
    for (const auto& [type, network] : cases) {
        askedNetworks.clear();
        useStrategy(type);
        // The network is asked for while the view loads, so the returned screen need not be kept.
        launch();
        EXPECT_EQ(askedNetworks, std::vector<AdNetworkType>{network}) << type;
        clock->advance(10);
    }
    askedNetworks.clear();
    handOvers.clear();
    // The strategy type is still 42, which asked Admob above, so here the controller decides; with
    // no network asked, the 4 s limit alone hands over.
    config().setAdsStrategyController(std::make_shared<KelvorAdsStrategyController>());
    const auto splash = launch();
    clock->advance(4);
    EXPECT_TRUE(askedNetworks.empty()) << "no network for any other strategy";
    EXPECT_EQ(handOvers, std::vector<double>{4});
}

TEST_F(LaunchScreen, ALateLoadAfterTheScreenWasReleasedDoesNothing) {
    auto splash = launch();
    perform(*splash, Event::Started);
    clock->advance(4);
    ASSERT_EQ(handOvers.size(), 1u);
    splash.reset();
    // The test's controller still holds the completion the screen passed, so it runs after its
    // screen is gone and must neither present nor hand over.
    controller->load(true, std::nullopt);
    clock->advance(10);
    EXPECT_EQ(controller->presents, 0);
    EXPECT_EQ(nextAppOpenNetwork(), AdNetworkTypeBytedance) << "the rotation did not move";
    EXPECT_EQ(handOvers.size(), 1u);
}
