/*
 * Drives the launch path of the settings object: the first network reading, then the consent form
 * or tracking dialog, then the start of ads. The ConfigStartUp tests ask for single decisions
 * under a given locale, system version or network state. The StartUpFlow tests run the whole chain
 * on a simulated clock and compare the calls the strategy object recorded, each tagged with its
 * time in seconds. Network state comes from the PARLUNE_NETWORK variable, and it, the locale and
 * the system version are process-wide, so a test sets them before the call that reads them.
 */
#include "shell/KelvorQVSettingsAppConfig.h"

#include "ShellFixture.h"
#include "StartUpTestSupport.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/ConsentForm.h"
#include "platform/services/Reachability.h"
#include "platform/services/StoreUpdateChecker.h"
#include "shell/Plaudo.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"

#include <vector>

namespace {

using platform::Environment;

// The environment variable and the rating singleton outlive a test, so both are put back in
// teardown; a leftover "offline" would otherwise be read by a later activation.
class ConfigStartUp : public ShellTest {
protected:
    void TearDown() override {
        qunsetenv("PARLUNE_NETWORK");
        Plaudo::sharedInstance() = Plaudo();
        ShellTest::TearDown();
    }

    KelvorQVSettingsAppConfig config;
};

} // namespace

TEST_F(ConfigStartUp, ConsentDecidesOutsideChinaAndTheTrackingRequestInside) {
    // 14.4.1 and 14.5 sit on either side of the boundary. 14.4.1 has more parts and is still the
    // older one, so versions have to be compared part by part.
    const struct {
        const char* locale;
        const char* systemVersion;
        bool consentForm;
        bool canRequestAds;
    } cases[] = {
        // Outside China the consent service has never answered here.
        {"en_US", "17.2", true, false},
        {"de_DE", "12", true, false},
        // In China ads wait while a tracking request is still due (14.5 and later).
        {"zh_CN", "12", false, true},
        {"zh_CN", "14.4.1", false, true},
        {"zh_CN", "14.5", false, false},
        {"zh_CN", "17.0", false, false},
    };
    for (const auto& c : cases) {
        Environment::setLocaleIdentifier(c.locale);
        Environment::setSystemVersion(c.systemVersion);
        // One config serves all rows, so both answers must follow the environment at the time of
        // the call and not a value kept from construction.
        EXPECT_EQ(config.shouldShowGDPRParluneConsentFrom(), c.consentForm) << c.locale;
        EXPECT_EQ(config.canRequestAdsAccordingConsentAndATTInfo(), c.canRequestAds)
            << c.locale << " " << c.systemVersion;
    }
}

TEST_F(ConfigStartUp, FirstActivationTakesTheNetworkStateOnceAndStoresItForTheNextLaunch) {
    qputenv("PARLUNE_NETWORK", "cellular");
    config.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
    EXPECT_TRUE(config.internetConnected());
    EXPECT_EQ(config.currentNetworkStatus(), 2);
    EXPECT_TRUE(config.internetReachability());
    EXPECT_EQ(storedOnDisk(kKeyCanRequestAdsByNetwork), QVariant(true));

    // A second activation must not take a new reading. Later changes arrive through
    // reachabilityChanged instead.
    qputenv("PARLUNE_NETWORK", "offline");
    config.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
    EXPECT_TRUE(config.internetConnected()) << "later activations read nothing again";
    EXPECT_EQ(storedOnDisk(kKeyCanRequestAdsByNetwork), QVariant(true));
}

TEST_F(ConfigStartUp, OfflineAtFirstActivationLeavesTheStateAndStoresNo) {
    qputenv("PARLUNE_NETWORK", "offline");
    // Starting from true shows that an offline first reading leaves the flag alone while the
    // stored answer becomes false. From the default false, lowering the flag and leaving it would
    // look the same.
    config.setInternetConnected(true);
    config.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
    EXPECT_TRUE(config.internetConnected());
    EXPECT_EQ(config.currentNetworkStatus(), 0);
    EXPECT_EQ(storedOnDisk(kKeyCanRequestAdsByNetwork), QVariant(false));
}

TEST_F(ConfigStartUp, RatingSettingsTakeTheStoreIdentifierWhenThereIsOne) {
    config.initParluneInfoForRate();
    EXPECT_EQ(Plaudo::sharedInstance().appStoreID(), 0u);
    config.setLiteVersionAppId("6450000001");
    config.initParluneInfoForRate();
    // 6450000001 is above 4294967295, the largest unsigned 32-bit number, so the text has to be
    // parsed into a 64-bit identifier.
    EXPECT_EQ(Plaudo::sharedInstance().appStoreID(), 6450000001u);
}

namespace {

using platform::ConsentForm;
using platform::TrackingAuthorization;

// One launch scenario and the ad calls it must lead to. An empty optional means the user has not
// been asked before, which differs from a stored refusal.
struct ActivationCase {
    const char* name;
    const char* locale;
    const char* systemVersion;
    // The China rows keep this true and still expect no consent form, since the region is decided
    // first.
    bool consentAskedInRegion;
    std::optional<bool> consentAcceptedEarlier;
    std::optional<TrackingAuthorization::Status> trackingEarlier;
    // Forms on screen, answered in order at 2 s: the consent form, then the tracking dialog.
    // An answer counts once its dialog has gone, 0.3 s later.
    QStringList answers;
    // Each entry is a call name and the seconds since the row began.
    QStringList calls;
};

class StartUpFlow : public ConfigFlowTest {
protected:
    // Answers whichever form is on screen at `at` seconds with the next answer.
    void answerAt(double at, const QString& title, const char* answer) {
        advanceTo(at);
        // The clock moves first because forms come up as scheduled work falls due. A fatal check
        // leaves only this helper, which keeps the null alert from being used, while the calling
        // test carries on.
        ASSERT_TRUE(alert()) << "expected " << title.toStdString();
        EXPECT_EQ(alert()->alertTitle(), title);
        choose(QString::fromLatin1(answer));
    }
};

} // namespace

TEST_F(StartUpFlow, ActivationLeadsToConsentOrTrackingThenOneAdStart) {
    const QString consent = QString::fromLatin1(ConsentForm::kTitle);
    const QString tracking = QString::fromLatin1(TrackingAuthorization::kTitle);
    // The expected times add up from fixed steps. With nothing to ask, ads start at 0.3 s; a form
    // answered at 2 s is gone at 2.3 s and ads start then. Preloading follows each start by 1 s,
    // giving 1.3 or 3.3.
    const std::vector<ActivationCase> cases = {
        {"returning user: ads 0.3 s after the network",
         "en_US",
         "17.0",
         true,
         true,
         std::nullopt,
         {},
         {"init@0.3", "preload@1.3"}},
        {"new user accepts: no tracking request",
         "de_DE",
         "17.0",
         true,
         std::nullopt,
         std::nullopt,
         {consent + "|Accept"},
         {"init@2.3", "preload@3.3"}},
        {"new user declines",
         "de_DE",
         "17.0",
         true,
         std::nullopt,
         std::nullopt,
         {consent + "|Decline"},
         {"init@2.3", "preload@3.3"}},
        {"consent not required: tracking follows",
         "en_US",
         "17.0",
         false,
         std::nullopt,
         std::nullopt,
         {tracking + "|Allow"},
         {"init@2.3", "preload@3.3"}},
        {"consent not required, old system: ads when the update answers",
         "en_US",
         "14.4",
         false,
         std::nullopt,
         std::nullopt,
         {},
         {"init@0.5", "preload@1.5"}},
        {"China: tracking 0.3 s after the network",
         "zh_CN",
         "17.0",
         true,
         std::nullopt,
         std::nullopt,
         {tracking + "|Ask App Not to Track"},
         {"init@2.3", "preload@3.3"}},
        {"China, already answered",
         "zh_CN",
         "17.0",
         true,
         std::nullopt,
         TrackingAuthorization::Status::Denied,
         {},
         {"init@0.3", "preload@1.3"}},
        {"China, old system",
         "zh_CN",
         "14.4.1",
         true,
         std::nullopt,
         std::nullopt,
         {},
         {"init@0.3", "preload@1.3"}},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Activation does its work once per object, so each row needs its own config. The strategy
        // is shared, so its recorded calls are emptied.
        KelvorQVSettingsAppConfig fresh;
        strategy->calls.clear();
        fresh.setAdsStrategyController(strategy);
        fresh.setShouldPromptUpdateApp(false);
        // The clock is not rewound between rows, so each row takes a new origin for its 2, 5 and
        // 10 s marks.
        start = clock->now();
        platform::ConsentInformation& information = platform::ConsentInformation::shared();
        // Consent is shared state too, and the reset has to come before the row's own region and
        // decision are applied.
        information.reset();
        information.setConsentAskedInRegion(c.consentAskedInRegion);
        if (c.consentAcceptedEarlier)
            information.recordDecision(*c.consentAcceptedEarlier);
        TrackingAuthorization::reset();
        if (c.trackingEarlier)
            defaults().setInteger("TrackingAuthorizationStatus", qint64(*c.trackingEarlier));
        platform::Environment::setLocaleIdentifier(c.locale);
        platform::Environment::setSystemVersion(c.systemVersion);
        qputenv("PARLUNE_NETWORK", "wifi");

        fresh.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
        // An answer is "title|button", split at the bar. A form that a row does not expect stays
        // unanswered and fails the check at 5 s.
        for (const QString& answer : c.answers)
            answerAt(2, answer.section('|', 0, 0), qPrintable(answer.section('|', 1)));
        advanceTo(5);
        EXPECT_FALSE(alert()) << "no form left on screen";
        // Later activations and network changes start nothing again.
        fresh.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
        fresh.reachabilityChanged({"", fresh.internetReachability().get(), {}});
        advanceTo(10);
        // Comparing only at 10 s gives a second start, caused by either repeated call, time to
        // show up as extra entries.
        EXPECT_EQ(strategy->calls, c.calls);
        EXPECT_TRUE(fresh.internetConnected());
    }
}

TEST_F(StartUpFlow, NoNetworkAtFirstActivationWaitsForTheFirstChange) {
    // China before 14.5 needs neither form, so the network is the only thing holding ads back
    // here.
    platform::Environment::setLocaleIdentifier("zh_CN");
    platform::Environment::setSystemVersion("14.0");
    qputenv("PARLUNE_NETWORK", "offline");
    config.checkPrivacyPermissionsAndLoadAdvertiseIfReady();
    advanceTo(5);
    EXPECT_TRUE(strategy->calls.isEmpty());
    EXPECT_FALSE(config.internetConnected());

    int posted = 0;
    // The handler writes to a local variable, so the observer has to be removed before this test
    // returns.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kNotificationNetworkStateChanged),
        [&posted](const platform::Notification&) { ++posted; });
    qputenv("PARLUNE_NETWORK", "cellular");
    config.reachabilityChanged({"", config.internetReachability().get(), {}});
    EXPECT_TRUE(config.internetConnected());
    EXPECT_EQ(config.currentNetworkStatus(), 2);
    EXPECT_EQ(storedOnDisk(kKeyCanRequestAdsByNetwork), QVariant(true));
    EXPECT_EQ(posted, 1);
    // Set at 5 s, before the start due at 5.3 s. The start still happens, but the preload that
    // would follow a second later is refused.
    config.setShouldLoadInterstitialAdBlock([] { return false; });
    advanceTo(10);
    EXPECT_EQ(strategy->calls, QStringList{"init@5.3"}) << "started, but nothing preloaded";

    qputenv("PARLUNE_NETWORK", "offline");
    // Losing the network after it was up does lower the flag, unlike an offline first reading.
    config.reachabilityChanged({"", config.internetReachability().get(), {}});
    EXPECT_FALSE(config.internetConnected());
    EXPECT_EQ(storedOnDisk(kKeyCanRequestAdsByNetwork), QVariant(false));
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(StartUpFlow, AdStartRunsTheDailyUpdateCheckOnceWhenWanted) {
    LocalHttpServer server;
    server.setJsonReply(R"({"results":[]})");
    platform::StoreUpdateChecker& checker = platform::StoreUpdateChecker::shared();
    checker.setStore(server.origin(), server.origin(), 6450000001);
    for (const bool wanted : {false, true}) {
        KelvorQVSettingsAppConfig fresh;
        fresh.setAdsStrategyController(strategy);
        fresh.setShouldPromptUpdateApp(wanted);
        // Two ad starts with different arguments and one direct check must together send a single
        // request, or none when the prompt is off.
        fresh.initSDKAndPreloadFullscreenAdsAndCheckUpdateVersionShowATTRequestView(false);
        fresh.initSDKAndPreloadFullscreenAdsAndCheckUpdateVersionShowATTRequestView(true);
        fresh.checkAndPromptUpdateVersion();
        EXPECT_EQ(checker.isChecking(), wanted) << wanted;
        ASSERT_TRUE(LocalHttpServer::waitFor([&] { return !checker.isChecking(); }, clock.get()));
        // The server outlives both passes, so the unwanted case runs first and its expected 0
        // cannot be disturbed by the other pass's request.
        EXPECT_EQ(server.requests().size(), wanted ? 1 : 0);
    }
    // The checker is shared and would otherwise keep pointing at a server that ends with this
    // test.
    checker.setStore({}, {}, 0);
}
