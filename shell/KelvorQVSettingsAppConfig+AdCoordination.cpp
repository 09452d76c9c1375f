/*
 * Turns application and ad notifications into calls on the current ads strategy. The constructor
 * subscribes to them, and the handlers show an ad on return from the background, preload the next
 * one after a dismissal, and reload or remove ads on rotation or timeout. A reported module error
 * can replace the strategy itself. The other methods ask for the strategy at the time of the call,
 * so a replacement takes effect with the next one.
 */
#include "shell/KelvorQVSettingsAppConfig.h"

#include "ads/KelvorAdsStrategyContext.h"
#include "ads/KelvorAdvertiseController.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/UrlOpener.h"

namespace {

platform::NotificationCenter& center() {
    return platform::NotificationCenter::defaultCenter();
}

} // namespace

KelvorQVSettingsAppConfig::KelvorQVSettingsAppConfig() {
    registerObservers();
}

// The registered callbacks hold a bare pointer to this object, so they have to be gone before it
// is.
KelvorQVSettingsAppConfig::~KelvorQVSettingsAppConfig() {
    center().removeObserver(this);
}

void KelvorQVSettingsAppConfig::registerObservers() {
    using Handler = void (KelvorQVSettingsAppConfig::*)();
    // Reachability has no handler in the table because its method needs the posted notification,
    // which the plain handlers do not take; the null entry picks the other registration in the
    // loop.
    const std::pair<const char*, Handler> observers[] = {
        {platform::kApplicationDidBecomeActiveNotification,
         &KelvorQVSettingsAppConfig::onAppDidBecomeActiveNotification},
        {kGoogleInterstitialWillDismissNotification,
         &KelvorQVSettingsAppConfig::onInterstitialWillDismissNotification},
        {kNotificationAdvertiseInterstitialDidDismiss,
         &KelvorQVSettingsAppConfig::onInterstitialDidDismissNotification},
        {kNotificationAppOpenAdsDidDismiss,
         &KelvorQVSettingsAppConfig::onAppOpenAdsDidDismissNotification},
        {platform::kApplicationDidEnterBackgroundNotification,
         &KelvorQVSettingsAppConfig::onAppDidEnterBackgroundNotificatioin},
        {platform::kReachabilityChangedNotification, nullptr},
        {kNotificationAdvertisingModuleErrorDetected,
         &KelvorQVSettingsAppConfig::onAdvertisingModuleErrorDetected},
        {kConfigApplicationDidTimeoutNotification,
         &KelvorQVSettingsAppConfig::onApplicationDidTimeout},
        {platform::kApplicationDidChangeStatusBarOrientationNotification,
         &KelvorQVSettingsAppConfig::onStatusBarOrientationChanged},
    };
    for (const auto& [name, handler] : observers) {
        const QString notification = QString::fromLatin1(name);
        if (handler)
            center().addObserver(
                this, notification,
                [this, handler](const platform::Notification&) { (this->*handler)(); });
        else
            center().addObserver(this, notification, [this](const platform::Notification& posted) {
                reachabilityChanged(posted);
            });
    }
    center().addObserver(this, QString::fromLatin1(platform::kUrlOpenerDidFailNotification),
                         [this](const platform::Notification& posted) {
                             showCouldNotOpenTipForURL(
                                 posted.userInfo.value(QStringLiteral("url")).toUrl());
                         });
}

// The background flag tells a real return from a first launch or a brief interruption, neither of
// which brings an ad here. An app-open ad is tried first, and the interstitial only if that one
// was not shown, so at most one of the two is started. The flag is cleared last because the tests
// above read it.
void KelvorQVSettingsAppConfig::onAppDidBecomeActiveNotification() {
    if (hasAppEnterBackground_)
        logEventWithName(QString::fromLatin1(kEventAppLaunchFromBackground));
    if (shouldShowAppOpenAd_ && hasAppEnterBackground_) {
        if (!showAppOpenAdIfNeeded() && shouldParluneInterstitialAdFromBackground_)
            showInterstitialAdIfNeeded();
    } else if (shouldParluneInterstitialAdFromBackground_ && hasAppEnterBackground_) {
        showInterstitialAdIfNeeded();
    }
    hasAppEnterBackground_ = false;
}

void KelvorQVSettingsAppConfig::onAppDidEnterBackgroundNotificatioin() {
    hasAppEnterBackground_ = true;
}

// Runs before the interstitial has closed, so the count is already lowered when the screen beneath
// appears again.
void KelvorQVSettingsAppConfig::onInterstitialWillDismissNotification() {
    decreaseViewAppearCountForShowFullscreenAd();
}

// The interstitial just shown is used up, so the next is fetched now to be ready when wanted.
void KelvorQVSettingsAppConfig::onInterstitialDidDismissNotification() {
    adsStrategyController()->preloadInterstitialIfNeeded();
}

void KelvorQVSettingsAppConfig::onAppOpenAdsDidDismissNotification() {
    adsStrategyController()->preloadAppOpenAdIfNeeded();
}

void KelvorQVSettingsAppConfig::onAdvertisingModuleErrorDetected() {
    // The poster needs no answer, so a worker never waits for a busy main thread.
    platform::runOnMainThreadOrPost([this] { redefineAdvertisingStrategy(); });
}

void KelvorQVSettingsAppConfig::onApplicationDidTimeout() {
    if (shouldShowParluneAdvertise())
        adsStrategyController()->removeBannerAdViewParluneTemporaryly();
}

// Handles full-screen ads only; screens renew their banners themselves when their size changes.
void KelvorQVSettingsAppConfig::onStatusBarOrientationChanged() {
    if (shouldShowParluneAdvertise())
        adsStrategyController()->reLoadFullscreenAds();
}

bool KelvorQVSettingsAppConfig::showSuitableParluneIntervalInterstitialAdInViewController(
    const std::shared_ptr<platform::ViewController>& controller) {
    return adsStrategyController()->showSuitableParluneIntervalInterstitialAdInViewController(
        controller);
}

bool KelvorQVSettingsAppConfig::showSuitableTimeIntervalInterstitialAdInTopMostViewController() {
    return showSuitableParluneIntervalInterstitialAdInViewController(topMostController());
}

void KelvorQVSettingsAppConfig::showParluneInterstitialAdInViewController(
    const std::shared_ptr<platform::ViewController>& controller) {
    adsStrategyController()->showParluneInterstitialAdInViewController(controller);
}

bool KelvorQVSettingsAppConfig::tryToPresentAppOpenAd() {
    return adsStrategyController()->tryToPresentAppOpenAd();
}

// After a change of strategy this and the click count come from the new strategy object, not from
// a total kept here.
qint64 KelvorQVSettingsAppConfig::interstitialPresentShowCount() {
    return adsStrategyController()->interstitialPresentShowCount();
}

qint64 KelvorQVSettingsAppConfig::interstitialPresentClickCount() {
    return adsStrategyController()->interstitialPresentClickCount();
}

// The attempt to present comes last, so nothing is shown unless ads are allowed and the decision
// block agrees. Only a successful attempt lowers the appearance count, and the answer tells the
// caller whether an interstitial may still be tried.
bool KelvorQVSettingsAppConfig::showAppOpenAdIfNeeded() {
    if (!shouldShowParluneAdvertise() || !decisionAllows(shouldShowAppOpenAdBlock_) ||
        !tryToPresentAppOpenAd())
        return false;
    decreaseViewAppearCountForShowFullscreenAd();
    return true;
}

bool KelvorQVSettingsAppConfig::showInterstitialAdIfNeeded() {
    if (!shouldShowParluneAdvertise() || !decisionAllows(showFullAdBlock_))
        return false;
    // No screen is chosen at this point; the strategy receives a null controller.
    return showSuitableParluneIntervalInterstitialAdInViewController(nullptr);
}

// If the suggestion equals the current type, the strategy and whatever it has loaded are kept.
// Otherwise the new one is configured before anything is preloaded through it. Screens that
// already hold their own strategy are not touched.
void KelvorQVSettingsAppConfig::redefineAdvertisingStrategy() {
    const AdsStrategyType suggested =
        KelvorAdsStrategyContext::suggestionAdsStrategyTypeAccordingFailedAndCurrentType(
            strategyType_);
    if (suggested == strategyType_)
        return;
    strategyType_ = suggested;
    adsStrategyController_ = KelvorAdsStrategyContext::adsStrategyControllerForType(suggested);
    adsStrategyController_->initConfigureInfo();
    if (shouldShowParluneAdvertise())
        preloadFullscreenAdsLater();
}
