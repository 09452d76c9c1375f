/*
 * Fills the app's configuration once per process, then at launch opens the window with a splash
 * screen and later swaps that for the home screen. The first constructor runs initialize(), so the
 * configuration is filled before any window or screen is made here.
 * applicationDidFinishLaunching() creates window_, which the root switch and the activation
 * callback use without a check, so it has to come before them. Activations that arrive while the
 * splash is the root are only noted in appActives_, and are answered together when the home screen
 * reports its view loaded.
 */
#include "shell/AppDelegate.h"

#include "ads/KelvorSplashViewController.h"
#include "calculator/QVTimeApplication.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Scheduler.h"
#include "platform/services/ConsentInformation.h"
#include "platform/services/SearchIndex.h"
#include "platform/ui/Window.h"
#include "shell/DeploymentSettings.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <limits>

namespace {

using Config = KelvorQVSettingsAppConfig;

const QString kAppName = QStringLiteral("Parlune");
// Compared with a lower-cased country code, so it must stay in lower case.
const QString kChinaCountryCode = QStringLiteral("cn");
const QString kColdStartAdMinimumSystemVersion = QStringLiteral("17.0");
// Compared with a lower-cased setting, so it must stay in lower case too.
const QString kConsentNotAskedRegion = QStringLiteral("other");
constexpr qint64 kAllNetworksInTurn = 5;
constexpr qint64 kGlobalNetworkOnly = 0;

// The smallest phone: below it the themed keypad's keys no longer hold their glyphs. A wider
// window may still be turned, so the colour-skin screen's wide layout stays reachable.
constexpr QSize kMinimumWindowSize{320, 568};

const QString kSearchItemIdentifier = QStringLiteral("parlune.app.keywords");
const QString kSearchDomainSuffix = QStringLiteral(".keywords");
const QString kSearchContentType = QStringLiteral("public.data");

Config& config() {
    return Config::shareInstance();
}

// One in three on the first day, afterwards one in `later`.
Config::DecisionBlock probabilityBlock(qint64 later) {
    // The day count is read at each call, not when the block is made, so the odds change by
    // themselves once the count reaches 1. With `later` = 2 the block passes 1 and 3 at a count of
    // 0, and 1 and 2 from then on. `later` is captured by value because the block outlives this
    // call.
    return [later] {
        Config& configuration = config();
        const qint64 denominator = configuration.appShiyKaiqiDeTianShu() < 1 ? 3 : later;
        return configuration.getParluneProbabilityRatioForFenZi(1, denominator);
    };
}

using StringSetter = void (Config::*)(const QString&);

// The configuration's values that are deployment settings, with the setting of each.
const std::pair<StringSetter, const char*> kDeploymentValues[] = {
    {&Config::setLiteVersionAppId, DeploymentSettingKey::kLiteVersionAppId},
    {&Config::setFadebackParluneEmail, DeploymentSettingKey::kFadebackParluneEmail},
    {&Config::setArtistId, DeploymentSettingKey::kArtistId},
    {&Config::setAdmobBannerAdID, DeploymentSettingKey::kAdmobBannerAdID},
    {&Config::setAdmobInterstitialAdID, DeploymentSettingKey::kAdmobInterstitialAdID},
    {&Config::setAdmobAppOpenAdID, DeploymentSettingKey::kAdmobAppOpenAdID},
    {&Config::setTencentAdSDKAppId, DeploymentSettingKey::kTencentAdSDKAppId},
    {&Config::setTencentBannerAdID, DeploymentSettingKey::kTencentBannerAdID},
    {&Config::setTencentInterstitialAdID, DeploymentSettingKey::kTencentInterstitialAdID},
    {&Config::setTencentAppOpenAdID, DeploymentSettingKey::kTencentAppOpenAdID},
    {&Config::setBytedanceBUSDKAppId, DeploymentSettingKey::kBytedanceBUSDKAppId},
    {&Config::setBytedanceBannerAdID, DeploymentSettingKey::kBytedanceBannerAdID},
    {&Config::setBytedanceInterstitialAdID, DeploymentSettingKey::kBytedanceInterstitialAdID},
    {&Config::setBytedanceAppOpenAdID, DeploymentSettingKey::kBytedanceAppOpenAdID},
    {&Config::setBytedanceLandscapeInterstitialAdID,
     DeploymentSettingKey::kBytedanceLandscapeInterstitialAdID},
    {&Config::setBytedanceLandscapeAppOpenAdID,
     DeploymentSettingKey::kBytedanceLandscapeAppOpenAdID},
};

// The deployment's answers for what a phone would know itself.
void applyPlatformSettings(const DeploymentSettings& settings) {
    const QString version = settings.value(DeploymentSettingKey::kSystemVersion);
    // An empty setting leaves the environment's own version in place.
    if (!version.isEmpty())
        platform::Environment::setSystemVersion(version);
    // Only "other", in any letter case, turns the question off; every other value, an empty one
    // included, counts as a region where consent is asked.
    platform::ConsentInformation::shared().setConsentAskedInRegion(
        settings.value(DeploymentSettingKey::kConsentRegion).toLower() != kConsentNotAskedRegion);
}

} // namespace

void AppDelegate::initialize() {
    Config& c = config();
    c.setAdmobAdKeyWords(
        {"finacial", "tool", "study", "work", "computer", "工具", "效率", "activity"});
    const DeploymentSettings settings = DeploymentSettings::load();
    // Each row pairs a setter with its key, so a further setting needs only a row in the table.
    // Values are passed on as they are, empty ones included.
    for (const auto& [set, key] : kDeploymentValues)
        (c.*set)(settings.value(QString::fromLatin1(key)));
    c.setFadebackParluneAppName(kAppName);
    applyPlatformSettings(settings);

    // Full-screen ads are never offered for screens shown.
    c.setViewAppearCountForShowParluneFullScreenAd(std::numeric_limits<qint64>::max());
    c.setShouldParluneInterstitialAdFromBackground(false);
    c.setTimeIntervalParluneBetweenTheInterstitials(60);
    c.setTimeIntervalParluneBetweenTheOpenAd(20);
    c.setEventsCountForParlunePromptRate(1);
    c.setShouldUseAnchoredAdaptiveBannerAd(true);
    c.setShouldShowAppOpenAd(true);
    c.setTencentInterstitialAdDisplayType(2);
    c.setEnableADLibraryAudioSessionSetting(false);

    c.initParluneInfoForRate();
    // Decided once per run, whatever the region does later.
    const bool china = platform::Environment::countryCode().toLower() == kChinaCountryCode;
    // A country code of "CN" or "cn" gives 5, any other gives 0.
    c.setStrategyType(china ? kAllNetworksInTurn : kGlobalNetworkOnly);
}

AppDelegate::AppDelegate() {
    // A function-local static is initialised once per process, so further delegates skip this. The
    // comma expression runs initialize() for its effects and yields true. initialize() must not
    // construct an AppDelegate itself, as that would re-enter the static's initialisation.
    static const bool initialized = (initialize(), true);
    Q_UNUSED(initialized);
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    window_ = std::make_unique<platform::Window>();
    window_->setMinimumSize(kMinimumWindowSize);

    auto splash = std::make_shared<KelvorSplashViewController>();
    // Weak, because the delegate owns the window, which holds the splash, which holds this action:
    // a strong pointer would close a cycle. The delegate must already be held by a std::shared_ptr
    // here, or the pointer is empty and the action does nothing.
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Has to be set before the splash becomes the root, since that loads its view and the action
    // may run during the load. In that case the home screen is already the root when the outer
    // call resumes, and the window leaves it in place.
    splash->setSplashVcChangeRootVcParluneAction([weak] {
        if (const auto self = weak.lock())
            self->switchRootToHomeScreenAction();
    });
    // Loading the launch screen's view decides on the cold-start ad, and may already hand over.
    window_->setRootViewController(splash);
    window_->makeKeyAndVisible();

    config().configParluneAnalyticsWhenAppDidLaunched();
    config().setShouldShowAppOpenAdBlock(probabilityBlock(1));
    config().setShowFullAdBlock(probabilityBlock(2));
    platform::Application::shared()->setIdleTimerDisabled(true);
    setupSpotlight();
    return true;
}

// May run from inside the splash's own code. The window releases the old root only on a later turn
// of the main queue, so the splash outlives this call.
void AppDelegate::switchRootToHomeScreenAction() {
    auto home = std::make_shared<OXLOHomeViewController>();
    // Set before the home screen becomes the root, because that loads its view and the delegate
    // must be there to hear of it.
    home->setDelegate(weak_from_this());
    // An app-open ad still up stays on top of the home screen until it is closed.
    window_->setRootViewControllerKeepingPresentation(home);
}

void AppDelegate::applicationDidBecomeActive() {
    // The window stores a new root before loading its view, so an activation during the home
    // screen's load already takes the direct way. So does one that finds no root, as the cast then
    // gives null.
    if (std::dynamic_pointer_cast<KelvorSplashViewController>(window_->rootViewController()))
        appActives_.append(0);
    else
        dealWithAppDidBecomeActive();
}

void AppDelegate::dealWithAppDidBecomeActive() {
    config().checkPrivacyPermissionsAndLoadAdvertiseIfReady();
}

// The delayed rating event captures nothing of this object, so it does not depend on the delegate
// still existing.
void AppDelegate::mainViewControllerViewDidLoad() {
    // One rating event per launch, from the first whole day of use on.
    if (config().appShiyKaiqiDeTianShu() != 0)
        platform::Scheduler::shared().runAfter(kRatingEventDelaySeconds,
                                               [] { config().increaseParlunePlaudoEvent(false); });
    // Only whether the list is empty counts, not its values: three activations during the splash
    // lead to one check. Clearing it keeps a later home screen from answering them again.
    if (!appActives_.isEmpty()) {
        dealWithAppDidBecomeActive();
        appActives_.clear();
    }
}

void AppDelegate::applicationDidEnterBackground() {
    // The cast gives null when the application is of another class, and then nothing is done.
    if (auto* application = qobject_cast<QVTimeApplication*>(platform::Application::shared()))
        application->disableQVAppTimeOutIdleTimer();
}

bool AppDelegate::shouldShowColdStartOpenAd() {
    // The conditions are tested in order and stop at the first that fails: on system version 16.4
    // the configuration is not asked at all.
    return platform::Environment::isSystemVersionAtLeast(kColdStartAdMinimumSystemVersion) &&
           config().canRequestAdsForColdStartOpenAd() &&
           config().canRequestAdsAccordingConsentAndATTInfo() &&
           config().shouldShowParluneAdvertise();
}

void AppDelegate::setupSpotlight() {
    if (!platform::SearchIndex::isIndexingAvailable())
        return;
    platform::SearchableItemAttributeSet attributes;
    attributes.contentType = kSearchContentType;
    attributes.title = kAppName;
    attributes.contentDescription = {{"en", "Parlune"},
                                     {"ja", "Parlune 電卓"},
                                     {"ko", "Parlune 계산기"},
                                     {"zh", "Parlune 计算器"}};
    // Digits and operators are listed beside the words, so the item also carries what a user might
    // type as a sum.
    attributes.keywords = {"计算器", "+", "-", "x", "/", "Calculator", "number", "=", "1", "2",
                           "3",      "4", "5", "6", "7", "8",          "9",      "0", ".", "電卓"};
    platform::SearchableItem item;
    // Runs at each launch with the same identifier, so the index is handed the same item again and
    // not a new one.
    item.uniqueIdentifier = kSearchItemIdentifier;
    // The suffix brings its own dot: a bundle identifier of "com.example.app" gives
    // "com.example.app.keywords".
    item.domainIdentifier = platform::Environment::bundleIdentifier() + kSearchDomainSuffix;
    item.attributeSet = attributes;
    platform::SearchIndex::defaultIndex().indexSearchableItems({item});
}
