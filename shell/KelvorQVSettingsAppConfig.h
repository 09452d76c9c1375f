#pragma once

#include "ads/KelvorAdsStrategyController.h"
#include "platform/foundation/OnceGuard.h"
#include "platform/ui/Geometry.h"
#include "shell/PlaudoDelegate.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {
struct Notification;
class DateFormatter;
class ProgressHUD;
class Reachability;
class ViewController;
class Window;
} // namespace platform

// Keys of the standard user defaults owned by the configuration.
inline constexpr char kKeyViewAppearForFullAds[] = "Key_ViewAppear_For_FullAds";
inline constexpr char kKeyCanRequestAdsByNetwork[] = "KeyCanRequestAdsByNetwork";
inline constexpr char kKeyUserUpgradedFromOldVersion[] = "Key_User_Upgraded_From_OldVersion";
inline constexpr char kKeyVersionUserLangTime[] = "KEY_VERSION_USER_LANG_TIME";
inline constexpr char kKeyDangQianShiFouYunXingZhong[] = "keyDangQianShiFouYunXingZhong";

// Notifications posted by the configuration (object none).
inline constexpr char kNotificationUpgradeFromOldVersionStateChanged[] =
    "keyNotificationUpgradeFromOldVersionStateChanged";
inline constexpr char kNotificationVersionUserLangTimeDidChange[] =
    "KEY_VERSION_USER_LANG_TIME_DID_CHANGE";
inline constexpr char kNotificationNetworkStateChanged[] = "KeyNotificaitonNetworkStateChanged";
// Observed by the configuration, posted by nobody: the idle banner removal never runs.
inline constexpr char kConfigApplicationDidTimeoutNotification[] =
    "kApplicationDidTimeoutNotification";
// The analytics event of a return from the background.
inline constexpr char kEventAppLaunchFromBackground[] = "AppLaunchFromBackground";

// The process-wide configuration: settings stored at launch, the decision blocks through
// which the application steers ads, the network state, the ads strategy, a few stored flags,
// and the door to the rating component. Main thread only.
class KelvorQVSettingsAppConfig : public PlaudoDelegate {
public:
    // A decision that nobody installed (an empty function) means yes.
    using DecisionBlock = std::function<bool()>;
    // 32-bit unsigned random numbers for the probability decisions.
    using RandomSource = std::function<quint32()>;

    static KelvorQVSettingsAppConfig& shareInstance();

    static constexpr double kAdStartDelaySeconds = 0.3;
    static constexpr double kFullscreenPreloadDelaySeconds = 1.0;
    static constexpr char kTrackingRequestMinimumSystemVersion[] = "14.5";

    // Registers the configuration's observers on the default notification centre.
    KelvorQVSettingsAppConfig();
    ~KelvorQVSettingsAppConfig() override;
    KelvorQVSettingsAppConfig(const KelvorQVSettingsAppConfig&) = delete;
    KelvorQVSettingsAppConfig& operator=(const KelvorQVSettingsAppConfig&) = delete;

    // True unless the block exists and answers no.
    static bool decisionAllows(const DecisionBlock& block) { return !block || block(); }

    bool hasAppEnterBackground() const { return hasAppEnterBackground_; }
    void setHasAppEnterBackground(bool value) { hasAppEnterBackground_ = value; }
    std::shared_ptr<platform::Reachability> internetReachability() const {
        return internetReachability_;
    }
    void setInternetReachability(std::shared_ptr<platform::Reachability> monitor) {
        internetReachability_ = std::move(monitor);
    }
    // Made on first read, with the pattern "yyyy-MM-dd".
    std::shared_ptr<platform::DateFormatter> ratePeriodFormatter();
    void setRatePeriodFormatter(std::shared_ptr<platform::DateFormatter> formatter) {
        ratePeriodFormatter_ = std::move(formatter);
    }
    // Invalid while none is set.
    QDateTime showMoreAdDate() const { return showMoreAdDate_; }
    void setShowMoreAdDate(const QDateTime& date) { showMoreAdDate_ = date; }
    QString liteVersionAppId() const { return liteVersionAppId_; }
    void setLiteVersionAppId(const QString& value) { liteVersionAppId_ = value; }
    QString fadebackParluneEmail() const { return fadebackParluneEmail_; }
    void setFadebackParluneEmail(const QString& value) { fadebackParluneEmail_ = value; }
    QString fadebackParluneAppName() const { return fadebackParluneAppName_; }
    void setFadebackParluneAppName(const QString& value) { fadebackParluneAppName_ = value; }
    QString artistId() const { return artistId_; }
    void setArtistId(const QString& value) { artistId_ = value; }
    QStringList admobAdKeyWords() const { return admobAdKeyWords_; }
    void setAdmobAdKeyWords(const QStringList& value) { admobAdKeyWords_ = value; }
    bool shouldParluneInterstitialAdFromBackground() const {
        return shouldParluneInterstitialAdFromBackground_;
    }
    void setShouldParluneInterstitialAdFromBackground(bool value) {
        shouldParluneInterstitialAdFromBackground_ = value;
    }
    bool shouldShowAppOpenAd() const { return shouldShowAppOpenAd_; }
    void setShouldShowAppOpenAd(bool value) { shouldShowAppOpenAd_ = value; }
    bool shouldReloadNewBannerViewWhenViewTransition() const {
        return shouldReloadNewBannerViewWhenViewTransition_;
    }
    void setShouldReloadNewBannerViewWhenViewTransition(bool value) {
        shouldReloadNewBannerViewWhenViewTransition_ = value;
    }
    bool shouldUseAnchoredAdaptiveBannerAd() const { return shouldUseAnchoredAdaptiveBannerAd_; }
    void setShouldUseAnchoredAdaptiveBannerAd(bool value) {
        shouldUseAnchoredAdaptiveBannerAd_ = value;
    }
    DecisionBlock showFullAdBlock() const { return showFullAdBlock_; }
    void setShowFullAdBlock(DecisionBlock block) { showFullAdBlock_ = std::move(block); }
    DecisionBlock shouldShowBannerAdBlock() const { return shouldShowBannerAdBlock_; }
    void setShouldShowBannerAdBlock(DecisionBlock block) {
        shouldShowBannerAdBlock_ = std::move(block);
    }
    DecisionBlock shouldShowInterstitialAdBlock() const { return shouldShowInterstitialAdBlock_; }
    void setShouldShowInterstitialAdBlock(DecisionBlock block) {
        shouldShowInterstitialAdBlock_ = std::move(block);
    }
    DecisionBlock shouldLoadInterstitialAdBlock() const { return shouldLoadInterstitialAdBlock_; }
    void setShouldLoadInterstitialAdBlock(DecisionBlock block) {
        shouldLoadInterstitialAdBlock_ = std::move(block);
    }
    DecisionBlock shouldShowAppOpenAdBlock() const { return shouldShowAppOpenAdBlock_; }
    void setShouldShowAppOpenAdBlock(DecisionBlock block) {
        shouldShowAppOpenAdBlock_ = std::move(block);
    }
    DecisionBlock shouldShowAdvertiseParluneCheckBlock() const {
        return shouldShowAdvertiseParluneCheckBlock_;
    }
    void setShouldShowAdvertiseParluneCheckBlock(DecisionBlock block) {
        shouldShowAdvertiseParluneCheckBlock_ = std::move(block);
    }
    qint64 eventsCountForParlunePromptRate() const { return eventsCountForParlunePromptRate_; }
    void setEventsCountForParlunePromptRate(qint64 value) {
        eventsCountForParlunePromptRate_ = value;
    }
    qint64 viewAppearCountForShowParluneFullScreenAd() const {
        return viewAppearCountForShowParluneFullScreenAd_;
    }
    void setViewAppearCountForShowParluneFullScreenAd(qint64 value) {
        viewAppearCountForShowParluneFullScreenAd_ = value;
    }
    // Seconds.
    qint64 timeIntervalParluneBetweenTheInterstitials() const {
        return timeIntervalParluneBetweenTheInterstitials_;
    }
    void setTimeIntervalParluneBetweenTheInterstitials(qint64 value) {
        timeIntervalParluneBetweenTheInterstitials_ = value;
    }
    qint64 timeIntervalParluneBetweenTheOpenAd() const {
        return timeIntervalParluneBetweenTheOpenAd_;
    }
    void setTimeIntervalParluneBetweenTheOpenAd(qint64 value) {
        timeIntervalParluneBetweenTheOpenAd_ = value;
    }

    // Ad identifiers. Beside a single identifier a network may have a list; a non-empty list
    // is drawn from in place of the single identifier.
    QString admobBannerAdID() const { return admobBannerAdID_; }
    void setAdmobBannerAdID(const QString& value) { admobBannerAdID_ = value; }
    QStringList admobBannerAdIDs() const { return admobBannerAdIDs_; }
    void setAdmobBannerAdIDs(const QStringList& value) { admobBannerAdIDs_ = value; }
    QString admobInterstitialAdID() const { return admobInterstitialAdID_; }
    void setAdmobInterstitialAdID(const QString& value) { admobInterstitialAdID_ = value; }
    QStringList admobInterstitialAdIDs() const { return admobInterstitialAdIDs_; }
    void setAdmobInterstitialAdIDs(const QStringList& value) { admobInterstitialAdIDs_ = value; }

    bool internetConnected() const { return internetConnected_; }
    void setInternetConnected(bool value) { internetConnected_ = value; }
    bool shouldShowMoreAd() const { return shouldShowMoreAd_; }
    void setShouldShowMoreAd(bool value) { shouldShowMoreAd_ = value; }
    bool shouldPromptUpdateApp() const { return shouldPromptUpdateApp_; }
    void setShouldPromptUpdateApp(bool value) { shouldPromptUpdateApp_ = value; }
    QString admobAppOpenAdID() const { return admobAppOpenAdID_; }
    void setAdmobAppOpenAdID(const QString& value) { admobAppOpenAdID_ = value; }
    // 0 no network, 1 Wi-Fi, 2 cellular.
    qint64 currentNetworkStatus() const { return currentNetworkStatus_; }
    void setCurrentNetworkStatus(qint64 value) { currentNetworkStatus_ = value; }
    qint64 appOpenAdOrientation() const { return appOpenAdOrientation_; }
    void setAppOpenAdOrientation(qint64 value) { appOpenAdOrientation_ = value; }

    QString tencentAdSDKAppId() const { return tencentAdSDKAppId_; }
    void setTencentAdSDKAppId(const QString& value) { tencentAdSDKAppId_ = value; }
    QString tencentBannerAdID() const { return tencentBannerAdID_; }
    void setTencentBannerAdID(const QString& value) { tencentBannerAdID_ = value; }
    QStringList tencentBannerAdIDs() const { return tencentBannerAdIDs_; }
    void setTencentBannerAdIDs(const QStringList& value) { tencentBannerAdIDs_ = value; }
    QString tencentInterstitialAdID() const { return tencentInterstitialAdID_; }
    void setTencentInterstitialAdID(const QString& value) { tencentInterstitialAdID_ = value; }
    QStringList tencentInterstitialAdIDs() const { return tencentInterstitialAdIDs_; }
    void setTencentInterstitialAdIDs(const QStringList& value) {
        tencentInterstitialAdIDs_ = value;
    }
    QString tencentAppOpenAdID() const { return tencentAppOpenAdID_; }
    void setTencentAppOpenAdID(const QString& value) { tencentAppOpenAdID_ = value; }
    // 1 the full-screen variant, any other value the ordinary interstitial.
    qint64 tencentInterstitialAdDisplayType() const { return tencentInterstitialAdDisplayType_; }
    void setTencentInterstitialAdDisplayType(qint64 value) {
        tencentInterstitialAdDisplayType_ = value;
    }
    bool enableADLibraryAudioSessionSetting() const { return enableADLibraryAudioSessionSetting_; }
    void setEnableADLibraryAudioSessionSetting(bool value) {
        enableADLibraryAudioSessionSetting_ = value;
    }

    QString bytedanceBUSDKAppId() const { return bytedanceBUSDKAppId_; }
    void setBytedanceBUSDKAppId(const QString& value) { bytedanceBUSDKAppId_ = value; }
    QString bytedanceBannerAdID() const { return bytedanceBannerAdID_; }
    void setBytedanceBannerAdID(const QString& value) { bytedanceBannerAdID_ = value; }
    QStringList bytedanceBannerAdIDs() const { return bytedanceBannerAdIDs_; }
    void setBytedanceBannerAdIDs(const QStringList& value) { bytedanceBannerAdIDs_ = value; }
    QString bytedanceInterstitialAdID() const { return bytedanceInterstitialAdID_; }
    void setBytedanceInterstitialAdID(const QString& value) { bytedanceInterstitialAdID_ = value; }
    QStringList bytedanceInterstitialAdIDs() const { return bytedanceInterstitialAdIDs_; }
    void setBytedanceInterstitialAdIDs(const QStringList& value) {
        bytedanceInterstitialAdIDs_ = value;
    }
    QString bytedanceAppOpenAdID() const { return bytedanceAppOpenAdID_; }
    void setBytedanceAppOpenAdID(const QString& value) { bytedanceAppOpenAdID_ = value; }
    QString bytedanceLandscapeInterstitialAdID() const {
        return bytedanceLandscapeInterstitialAdID_;
    }
    void setBytedanceLandscapeInterstitialAdID(const QString& value) {
        bytedanceLandscapeInterstitialAdID_ = value;
    }
    QStringList bytedanceLandscapeInterstitialAdIDs() const {
        return bytedanceLandscapeInterstitialAdIDs_;
    }
    void setBytedanceLandscapeInterstitialAdIDs(const QStringList& value) {
        bytedanceLandscapeInterstitialAdIDs_ = value;
    }
    QString bytedanceLandscapeAppOpenAdID() const { return bytedanceLandscapeAppOpenAdID_; }
    void setBytedanceLandscapeAppOpenAdID(const QString& value) {
        bytedanceLandscapeAppOpenAdID_ = value;
    }

    // An ads strategy type: 0 Admob only ... 5 all three networks in turn.
    qint64 strategyType() const { return strategyType_; }
    void setStrategyType(qint64 value) { strategyType_ = value; }
    // Made on first read for the current strategy type.
    std::shared_ptr<KelvorAdsStrategyController> adsStrategyController();
    void setAdsStrategyController(std::shared_ptr<KelvorAdsStrategyController> controller) {
        adsStrategyController_ = std::move(controller);
    }

    // Whether ads are enabled at all.
    bool shouldShowParluneAdvertise() const;
    // Yes with the probability numerator / denominator; a denominator below 2 counts as 1.
    bool getParluneProbabilityRatioForFenZi(qint64 numerator, qint64 denominator) const;
    // An empty source restores the system's random numbers.
    void setRandomSource(RandomSource source);

    // The door to the rating component.
    void increaseParlunePlaudoEvent(bool deferPrompt);
    void clearPlaudoEvent();
    bool shouldPromptForRatingIgnoreEvent() const;
    void promptForRating();
    void promptIfAllCriteriaMet();
    void openParluneRatingsPageInAppStore();
    void setRatedStateForThisVersion(bool rated);
    bool isThisParluneVersionRated() const;
    bool isParluneAnyVersionRated() const;
    bool isFirstUseApp() const;
    quint64 appShiyKaiqiDeCishu() const;
    // Whole days since the first use; 0 before it is known.
    quint64 appShiyKaiqiDeTianShu() const;
    QString currentAppID() const;
    QString appStoreTrackName() const;
    QString applicationName() const;
    void PlaudoUserDidDeclineToRateApp() override;

    // Counters and stored flags.
    void decreaseViewAppearCountForShowFullscreenAd();
    void clearViewAppearCountForShowFullscreenAd();
    void clearRecordingCounts();
    void setUpgradeFromOldVersion(bool upgraded);
    bool isUpgradeFromOldVersion() const;
    void setVersionUserLongTime(bool longTime);
    bool isVersionUserLongTime() const;
    bool canRequestAdsForColdStartOpenAd() const;

    // Start-up.
    // At launch: the analytics client, then the update checker's settings.
    void configParluneAnalyticsWhenAppDidLaunched();
    void initPromptUpdateVersion();
    // The rating component's launch settings.
    void initParluneInfoForRate();
    // On every activation once the launch screen is gone.
    void checkPrivacyPermissionsAndLoadAdvertiseIfReady();
    // Once per process: reads the network state, keeps it and stores whether ads can be
    // requested on it for the next launch's cold-start ad.
    void observeInternetReachability();
    // The monitor's change notification: keeps the network state and, on the first network
    // seen, goes on to consent.
    void reachabilityChanged(const platform::Notification& notification);
    // Once per process: consent gathering (or, in China, the tracking request) and the ad start.
    void gatherConsentFromAndLoadAdvertisement();
    // Consent comes from the consent service everywhere but in China.
    bool shouldShowGDPRParluneConsentFrom() const;
    // Once per process: the tracking request when asked for and due, then the ad clients'
    // start, the full-screen preload 1 s later and the update check.
    void initSDKAndPreloadFullscreenAdsAndCheckUpdateVersionShowATTRequestView(bool showRequest);
    bool shouldRequestAppTrackingAccess() const;
    // The completion (on the main queue) gets whether tracking is authorized.
    void requestAppTrackingAccessWithCompletion(std::function<void(bool)> completion);
    bool canRequestAdsAccordingConsentAndATTInfo() const;
    // Once per process, when update prompts are wanted: the store update checker's daily check.
    void checkAndPromptUpdateVersion();
    void logEventWithName(const QString& name, const QVariantMap& parameters = {});

    // Ad coordination: reactions to the application's life cycle and the ad controllers'
    // notifications, and the screens' doors into the strategy's full-screen ads.
    void onAppDidBecomeActiveNotification();
    void onAppDidEnterBackgroundNotificatioin();
    void onInterstitialWillDismissNotification();
    void onInterstitialDidDismissNotification();
    void onAppOpenAdsDidDismissNotification();
    // Runs the fallback at once on the main thread; from another thread it is posted to the
    // main queue and the poster goes on without waiting.
    void onAdvertisingModuleErrorDetected();
    void onApplicationDidTimeout();
    void onStatusBarOrientationChanged();
    bool showSuitableParluneIntervalInterstitialAdInViewController(
        const std::shared_ptr<platform::ViewController>& controller);
    // Offers an interstitial on the top-most screen under the strategy's interval rules.
    bool showSuitableTimeIntervalInterstitialAdInTopMostViewController();
    void showParluneInterstitialAdInViewController(
        const std::shared_ptr<platform::ViewController>& controller);
    bool tryToPresentAppOpenAd();
    qint64 interstitialPresentShowCount();
    qint64 interstitialPresentClickCount();
    bool showAppOpenAdIfNeeded();
    bool showInterstitialAdIfNeeded();
    // A smaller strategy after networks kept failing.
    void redefineAdvertisingStrategy();

    // Whether this version is live in the store.
    bool isDangQianBanBenShiFouZaiXian();
    // Whether the first preferred language is a Chinese one.
    bool isZaiTianChaoDaluShiyChaoz() const;
    // A "yyyy-MM-dd" date; text that does not parse clears the date.
    void setDisplayMoreAdParluneBeginDate(const QString& text);
    bool isDateAfterShowMoreParluneFunc() const;
    void testEnableCrashReporting() {}

    // Presentation: where to present and ready-made alerts and overlays (their own source
    // file). A scene is one of the platform's windows, which is also the scene's key window.
    // The window, scene and orientation answers may be asked from any thread (they wait for the
    // main thread); everything else is main thread only.
    std::shared_ptr<platform::ViewController> topMostController() const;
    bool isValidPresentedViewController(
        const std::shared_ptr<platform::ViewController>& controller) const;
    std::shared_ptr<platform::ViewController> topMostFullScreenViewController() const;
    platform::Window* currentWindow() const;
    platform::Window* currentWindowScene() const;
    platform::InterfaceOrientation currentStatusBarOrientation() const;
    platform::Window* unsafe_currentWindow() const;
    platform::Window* unsafe_currentWindowScene() const;
    platform::InterfaceOrientation unsafe_currentStatusBarOrientation() const;
    void showTurnOnWirelessDataSettingsAlertView();
    void showAlertViewWithMessage(const QString& message);
    void showAlertViewWithTitle(const QString& title, const QString& message);
    void showParluneRateForUserFunctionViewWithMsg(const QString& message);
    void showTipViewWithMessage(const QString& message);
    // Tells the person that the desktop took no address `url` (posted by the URL opener): mail
    // that could not be sent, or the page that could not be opened, by its address.
    void showCouldNotOpenTipForURL(const QUrl& url);
    void showWaitingViewWithMessage(const QString& message);
    void dismissWaitingView();

private:
    void registerObservers();
    // The ad clients' start, the delayed full-screen preload and the update check.
    void startAdClients();
    void preloadFullscreenAdsLater();

    QPointer<platform::ProgressHUD> waitingView_;

private:
    bool hasAppEnterBackground_ = false;
    std::shared_ptr<platform::Reachability> internetReachability_;
    std::shared_ptr<platform::DateFormatter> ratePeriodFormatter_;
    QDateTime showMoreAdDate_;
    QString liteVersionAppId_;
    QString fadebackParluneEmail_;
    QString fadebackParluneAppName_;
    QString artistId_;
    QStringList admobAdKeyWords_;
    bool shouldParluneInterstitialAdFromBackground_ = false;
    bool shouldShowAppOpenAd_ = true;
    bool shouldReloadNewBannerViewWhenViewTransition_ = true;
    bool shouldUseAnchoredAdaptiveBannerAd_ = true;
    DecisionBlock showFullAdBlock_;
    DecisionBlock shouldShowBannerAdBlock_;
    DecisionBlock shouldShowInterstitialAdBlock_;
    DecisionBlock shouldLoadInterstitialAdBlock_;
    DecisionBlock shouldShowAppOpenAdBlock_;
    DecisionBlock shouldShowAdvertiseParluneCheckBlock_;
    qint64 eventsCountForParlunePromptRate_ = 17;
    qint64 viewAppearCountForShowParluneFullScreenAd_ = 5;
    qint64 timeIntervalParluneBetweenTheInterstitials_ = 45;
    qint64 timeIntervalParluneBetweenTheOpenAd_ = 20;
    QString admobBannerAdID_;
    QStringList admobBannerAdIDs_;
    QString admobInterstitialAdID_;
    QStringList admobInterstitialAdIDs_;
    bool internetConnected_ = false;
    bool shouldShowMoreAd_ = false;
    bool shouldPromptUpdateApp_ = true;
    QString admobAppOpenAdID_;
    qint64 currentNetworkStatus_ = 0;
    qint64 appOpenAdOrientation_ = 0;
    QString tencentAdSDKAppId_;
    QString tencentBannerAdID_;
    QStringList tencentBannerAdIDs_;
    QString tencentInterstitialAdID_;
    QStringList tencentInterstitialAdIDs_;
    QString tencentAppOpenAdID_;
    qint64 tencentInterstitialAdDisplayType_ = 0;
    bool enableADLibraryAudioSessionSetting_ = false;
    QString bytedanceBUSDKAppId_;
    QString bytedanceBannerAdID_;
    QStringList bytedanceBannerAdIDs_;
    QString bytedanceInterstitialAdID_;
    QStringList bytedanceInterstitialAdIDs_;
    QString bytedanceAppOpenAdID_;
    QString bytedanceLandscapeInterstitialAdID_;
    QStringList bytedanceLandscapeInterstitialAdIDs_;
    QString bytedanceLandscapeAppOpenAdID_;
    qint64 strategyType_ = 0;
    std::shared_ptr<KelvorAdsStrategyController> adsStrategyController_;
    RandomSource randomSource_;
    platform::OnceGuard reachabilityStart_;
    platform::OnceGuard consentPath_;
    platform::OnceGuard adStart_;
    platform::OnceGuard updateCheck_;
};
