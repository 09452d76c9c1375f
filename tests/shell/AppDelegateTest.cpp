/*
 * Launches the calculator application on a manual clock and follows its delegate: filling the
 * shared configuration from the settings, replacing the launch screen with the home screen,
 * holding back activations until then, and timing the rating event and the ad decisions. The
 * configuration, the rating state and the simulated ad networks live as long as the process, so
 * the fixture puts them back around each test. A counting subclass of the delegate shows how many
 * activations get through. The last test shrinks the window and checks the geometry of the
 * calculator keys.
 */
#include "shell/AppDelegate.h"

#include "ShellFixture.h"
#include "ads/KelvorSplashViewController.h"
#include "calculator/QVTimeApplication.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OneShotTimer.h"
#include "platform/foundation/SettingsFiles.h"
#include "platform/services/ConsentInformation.h"
#include "platform/services/SearchIndex.h"
#include "platform/services/SimulatedAdBehaviour.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/Plaudo.h"
#include "support/LocalHttpServer.h"

#include <QFile>

#include <QFile>

#include <limits>

namespace {

// Counts the activations handed to the configuration; can ask for the cold-start ad.
class CountingAppDelegate : public AppDelegate {
public:
    // Counts first and then runs the real handling, so the tests see its effects too.
    void dealWithAppDidBecomeActive() override {
        ++handled;
        AppDelegate::dealWithAppDidBecomeActive();
    }
    // The flag can only force a yes; while it is false, the real decision stands.
    bool shouldShowColdStartOpenAd() override {
        return wantsColdStartAd || AppDelegate::shouldShowColdStartOpenAd();
    }
    int handled = 0;
    bool wantsColdStartAd = false;
};

class AppDelegateTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Assigning a fresh object resets the shared instance in place, so counts left by an
        // earlier test do not carry over.
        Plaudo::sharedInstance() = Plaudo();
        application.setDelegate(delegate);
    }
    void TearDown() override {
        application.setDelegate(nullptr);
        delegate.reset();
        // Put back what launching changed on the shared configuration.
        KelvorQVSettingsAppConfig& c = config();
        c.setShowFullAdBlock({});
        c.setShouldShowAppOpenAdBlock({});
        // A test may install a random source that captures one of its own locals by reference.
        // That local is gone by now, so the source has to be cleared before another test draws
        // from it.
        c.setRandomSource({});
        c.setViewAppearCountForShowParluneFullScreenAd(5);
        c.setTimeIntervalParluneBetweenTheInterstitials(45);
        c.setEventsCountForParlunePromptRate(17);
        c.setStrategyType(0);
        c.setAdsStrategyController(nullptr);
        Plaudo::sharedInstance() = Plaudo();
        platform::SimulatedAdBehaviour::reset();
        ShellTest::TearDown();
    }

    KelvorQVSettingsAppConfig& config() { return KelvorQVSettingsAppConfig::shareInstance(); }
    void advance(double seconds) { clock->advance(seconds); }
    // Looks the root up anew at each call, because the launch replaces it. The window is used
    // without a null check, so it has to exist by then.
    std::shared_ptr<platform::ViewController> root() {
        return delegate->window()->rootViewController();
    }
    // Goes back whole days plus one second, so that rounding down to whole days gives exactly
    // daysAgo: 1 becomes 86401 seconds, just past the boundary, and 0 becomes one second ago.
    void startUsing(int daysAgo) {
        Plaudo::sharedInstance().setFirstUsed(clock->now().addSecs(-qint64(daysAgo) * 86400 - 1));
    }

    QVTimeApplication application;
    std::shared_ptr<CountingAppDelegate> delegate = std::make_shared<CountingAppDelegate>();
};

} // namespace

TEST_F(AppDelegateTest, FillsTheConfigurationFromTheDeploymentSettings) {
    KelvorQVSettingsAppConfig& c = config();
    EXPECT_EQ(c.admobAdKeyWords().size(), 8);
    EXPECT_EQ(c.liteVersionAppId(), "6450000001");
    EXPECT_EQ(c.fadebackParluneAppName(), "Parlune");
    EXPECT_FALSE(c.fadebackParluneEmail().isEmpty());
    EXPECT_EQ(c.admobBannerAdID(), "ca-app-pub-3940256099942544/2934735716");
    EXPECT_EQ(c.bytedanceLandscapeAppOpenAdID(), "900000005");

    // Set to a value the settings do not give, so that the 60 expected below can only come from
    // the new run of initialize.
    c.setTimeIntervalParluneBetweenTheInterstitials(0);
    platform::Environment::setLocaleIdentifier("zh_CN");
    AppDelegate::initialize();
    EXPECT_EQ(c.timeIntervalParluneBetweenTheInterstitials(), 60);
    EXPECT_EQ(c.timeIntervalParluneBetweenTheOpenAd(), 20);
    EXPECT_EQ(c.viewAppearCountForShowParluneFullScreenAd(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(c.eventsCountForParlunePromptRate(), 1);
    EXPECT_EQ(c.tencentInterstitialAdDisplayType(), 2);
    EXPECT_EQ(Plaudo::sharedInstance().appStoreID(), 6450000001u);
    EXPECT_EQ(c.strategyType(), 5) << "all three networks in China";
    // The strategy is chosen from the locale while initialize runs, so a change of locale shows
    // only after another call: 5 for zh_CN, 0 for en_US.
    platform::Environment::setLocaleIdentifier("en_US");
    AppDelegate::initialize();
    EXPECT_EQ(c.strategyType(), 0);
}

TEST_F(AppDelegateTest, SystemVersionAndConsentRegionAreDeploymentSettings) {
    platform::ConsentInformation& consent = platform::ConsentInformation::shared();
    // A version set by hand does not survive initialize: with no entry in the data folder, the
    // shipped 17.0 replaces it.
    platform::Environment::setSystemVersion("12");
    AppDelegate::initialize();
    EXPECT_EQ(platform::Environment::systemVersion(), "17.0");
    EXPECT_TRUE(consent.isConsentAskedInRegion());

    QFile file(home.path() + "/Settings.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"systemVersion": "14.5.1", "consentRegion": "other"})");
    file.close();
    // As the next launch reads them.
    platform::SettingsFiles::reset();
    AppDelegate::initialize();
    EXPECT_EQ(platform::Environment::systemVersion(), "14.5.1");
    EXPECT_FALSE(consent.isConsentAskedInRegion());
    // The consent object is shared by the whole process, so the answer for the region is put back
    // for the tests that follow.
    consent.setConsentAskedInRegion(true);
}

TEST_F(AppDelegateTest, LaunchHandsOverAtOnceWhenNoColdStartAdIsTried) {
    application.launch();
    // The cast gives null for a root of another class, so the assertion checks the kind of screen
    // as well as its presence.
    const auto home = std::dynamic_pointer_cast<OXLOHomeViewController>(root());
    ASSERT_TRUE(home) << "the launch screen left while its view loaded";
    EXPECT_TRUE(home->childVC());
    EXPECT_EQ(home->delegate().lock(), delegate);
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_TRUE(application.isIdleTimerDisabled());
    EXPECT_TRUE(config().shouldShowAppOpenAdBlock());
    EXPECT_TRUE(config().showFullAdBlock());
    const auto items = platform::SearchIndex::defaultIndex().items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().uniqueIdentifier, "parlune.app.keywords");
    EXPECT_EQ(items.first().domainIdentifier, "app.parlune.calculator.keywords");
    EXPECT_EQ(items.first().attributeSet.keywords.size(), 20);

    // Launching does not handle the activation within the call; it arrives with the next due work,
    // which advance(0) runs. The empty list afterwards shows that nothing was stored for a replay.
    EXPECT_EQ(delegate->handled, 0);
    advance(0);
    EXPECT_EQ(delegate->handled, 1) << "the first activation goes straight on";
    EXPECT_TRUE(delegate->appActives().isEmpty());
}

TEST_F(AppDelegateTest, ActivationsDuringTheLaunchScreenAreReplayedOnceAfterTheHomeLoads) {
    // Forces the cold-start path, which keeps the launch screen up instead of handing over at
    // once.
    delegate->wantsColdStartAd = true;
    // The network starts, but its app-open ad takes longer than 4 s to load.
    platform::AdNetworkBehaviour admob =
        platform::SimulatedAdBehaviour::forNetwork(platform::AdNetwork::Admob);
    admob.kind(platform::AdKind::AppOpen).delay = 5;
    platform::SimulatedAdBehaviour::setForNetwork(platform::AdNetwork::Admob, admob);
    application.launch();
    const auto splash = std::dynamic_pointer_cast<KelvorSplashViewController>(root());
    ASSERT_TRUE(splash);
    advance(0);
    delegate->applicationDidBecomeActive();
    // One activation comes from the launch itself and one from the direct call above. Both are
    // stored while the launch screen is up, and neither is handled yet.
    EXPECT_EQ(delegate->appActives().size(), 2);
    EXPECT_EQ(delegate->handled, 0);
    EXPECT_TRUE(splash->closeButton()->isHidden());

    // 3.9 s and then 0.1 s meet the limit from both sides: the launch screen is still the root
    // just before 4 s and has gone at 4 s. The ad would need 5 s.
    advance(3.9);
    EXPECT_EQ(root(), splash);
    advance(0.1);
    EXPECT_TRUE(std::dynamic_pointer_cast<OXLOHomeViewController>(root()))
        << "no ad loaded within 4 s";
    EXPECT_FALSE(splash->closeButton()->isHidden()) << "the close button is offered at 4 s";
    // The two stored activations come out as a single call, and the list is emptied with it.
    EXPECT_EQ(delegate->handled, 1);
    EXPECT_TRUE(delegate->appActives().isEmpty());
    EXPECT_FALSE(splash->admobOpenAdCheckBlock().isPending());

    // With the home screen up nothing is held back any more, so this call raises the count from 1
    // to 2 immediately.
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(delegate->handled, 2);
}

TEST_F(AppDelegateTest, RatingEventComesHalfASecondAfterTheHomeLoadsFromTheFirstWholeDay) {
    for (int days : {0, 1}) {
        // Each round starts from a fresh state; otherwise the event of one round would be counted
        // in the next.
        Plaudo::sharedInstance() = Plaudo();
        startUsing(days);
        delegate->mainViewControllerViewDidLoad();
        // 0.49 s and then 0.01 s show that the event comes at half a second and not before. With
        // days at 0 the count stays 0 even then.
        advance(0.49);
        EXPECT_EQ(Plaudo::sharedInstance().eventCount(), 0u) << days;
        advance(0.01);
        EXPECT_EQ(Plaudo::sharedInstance().eventCount(), days == 0 ? 0u : 1u) << days;
    }
}

TEST_F(AppDelegateTest, DayOneEventLooksTheAppUpAndPromptsOverTheHomeScreen) {
    LocalHttpServer server;
    server.setJsonReply(R"({"results":[{"bundleId":"app.parlune.calculator","version":"1.0.0"}]})");
    // Points the store lookup at the local server. The file has to be in place before initialize
    // reads the settings.
    QFile settings(home.path() + QStringLiteral("/Settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"storeLookupHost": ")" + server.origin().toLatin1() + R"("})");
    settings.close();
    AppDelegate::initialize();
    // Consent was given in an earlier run, so no consent form comes up over the home screen.
    platform::ConsentInformation::shared().recordDecision(true);
    application.launch();
    startUsing(1);
    Plaudo& plaudo = Plaudo::sharedInstance();
    plaudo.setUsesCount(2);

    delegate->mainViewControllerViewDidLoad();
    advance(0.5);
    EXPECT_EQ(plaudo.eventCount(), 1u);
    EXPECT_TRUE(plaudo.checkingForPrompt());
    // The reply travels over a real socket, so moving the manual clock alone would not bring it.
    // The wait goes on until the check reports that it has finished.
    ASSERT_TRUE(LocalHttpServer::waitFor([&] { return !plaudo.checkingForPrompt(); }, clock.get()));
    // Gives the prompt's presentation its full transition time before the screen over the root is
    // examined.
    advance(platform::ViewController::kTransitionDuration);
    const auto prompt =
        std::dynamic_pointer_cast<platform::AlertController>(root()->presentedViewController());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->alertTitle(), "Rate Parlune");
    EXPECT_EQ(plaudo.promptCount(), 1u);
    EXPECT_TRUE(server.requests().last().endsWith("/lookup?id=6450000001"));
}

TEST_F(AppDelegateTest, ProbabilityBlocksAreOneInThreeOnTheFirstDay) {
    application.launch();
    quint32 draw = 0;
    // Counting up replaces chance. Any six numbers in a row hold each remainder of three twice and
    // each remainder of two three times, which agrees with the 2 and 3 expected below wherever the
    // counter stands.
    config().setRandomSource([&draw] { return draw++; });
    const auto countYes = [](const KelvorQVSettingsAppConfig::DecisionBlock& block) {
        int yes = 0;
        for (int i = 0; i < 6; ++i)
            yes += block() ? 1 : 0;
        return yes;
    };
    EXPECT_EQ(countYes(config().shouldShowAppOpenAdBlock()), 2);
    EXPECT_EQ(countYes(config().showFullAdBlock()), 2);
    startUsing(1);
    // After a whole day the app-open block says yes all six times, while the full-screen block
    // goes from one in three to one in two.
    EXPECT_EQ(countYes(config().shouldShowAppOpenAdBlock()), 6);
    EXPECT_EQ(countYes(config().showFullAdBlock()), 3);
}

TEST_F(AppDelegateTest, ColdStartAdNeedsARecentSystemAndANetworkSeenBefore) {
    defaults().setBool(kKeyCanRequestAdsByNetwork, true);
    platform::Environment::setSystemVersion("16.7");
    // The qualified call bypasses the counting subclass, so its flag plays no part. The two
    // conditions are broken one at a time: first an older system with the network key set, then a
    // recent system without the key.
    EXPECT_FALSE(delegate->AppDelegate::shouldShowColdStartOpenAd());
    platform::Environment::setSystemVersion("17.0");
    defaults().remove(kKeyCanRequestAdsByNetwork);
    EXPECT_FALSE(delegate->AppDelegate::shouldShowColdStartOpenAd()) << "first launch";
}

TEST_F(AppDelegateTest, BackgroundStopsTheIdleTimerUntilTheNextTouch) {
    int timeouts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kApplicationDidTimeoutNotification),
        [&timeouts](const platform::Notification&) { ++timeouts; });
    application.launch();
    advance(0);
    application.resetQVAppTimeOutIdleTimer();
    advance(5);
    application.enterBackground();
    EXPECT_FALSE(application.myidleTimer());
    advance(30);
    application.enterForeground();
    // Sixty seconds pass after the application went to the background, half of them back in the
    // foreground, without a timeout: returning does not restart the countdown by itself.
    advance(30);
    EXPECT_EQ(timeouts, 0);
    // The callback refers to the local counter, so it must be gone before the test returns.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

namespace {

// Shrunk as far as the desktop lets it, the window keeps the calculator screen's keys apart and
// each themed key large enough for its glyph; in a colour skin and a theme.
class ShrunkWindow : public AppDelegateTest, public testing::WithParamInterface<qint64> {};

} // namespace

TEST_P(ShrunkWindow, KeepsEveryKeyWhole) {
    // Chosen before the launch, so the calculator screen is built with this skin from the start.
    QVSkinUtil::selectSkinType(GetParam());
    application.launch();
    platform::Window* window = delegate->window();
    // This is a request; the layout's minimum may keep the window larger. The check below
    // therefore asks only for less than the phone's width and not for 240.
    window->resize(240, 360);
    advance(0);
    EXPECT_LT(window->width(), platform::Window::kPhoneSize.width());
    QList<platform::Button*> keys;
    for (platform::Button* button : window->findChildren<platform::Button*>())
        if (button->objectName().startsWith(QLatin1String("key_")) && button->isVisible())
            keys.append(button);
    // Without this floor an empty list would pass, since the loops below would have nothing to
    // check.
    ASSERT_GE(keys.size(), 20);
    // Keys may sit in different parent widgets, so their rectangles are brought into window
    // coordinates before they are compared.
    const auto place = [window](const QWidget* key) {
        return QRect(key->mapTo(window, QPoint(0, 0)), key->size());
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const std::string name = keys[i]->objectName().toStdString();
        const QSizeF glyph = keys[i]->currentImage().size();
        EXPECT_FALSE(place(keys[i]).isEmpty()) << name;
        EXPECT_GE(place(keys[i]).width(), glyph.width()) << name;
        EXPECT_GE(place(keys[i]).height(), glyph.height()) << name;
        // Starting at i + 1 compares each pair once and never a key with itself; 20 keys make 190
        // pairs. Keys that merely touch do not intersect.
        for (qsizetype j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(place(keys[i]).intersects(place(keys[j])))
                << name << " " << keys[j]->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, ShrunkWindow, testing::Values(0, 8));
