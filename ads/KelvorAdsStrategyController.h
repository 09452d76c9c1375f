#pragma once

#include "ads/KelvorAdsTypes.h"

#include <QSizeF>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {
class OneShotTimer;
class ViewController;
} // namespace platform

// Class-name prefixes of the ad clients' full-screen screens: the Admob client's full-screen
// ad screen, and every screen class of the Tencent and Bytedance clients.
inline constexpr char kAdmobFullScreenAdClassPrefix[] = "platform::AdmobFullScreen";
inline constexpr char kTencentAdClientClassPrefix[] = "platform::Tencent";
inline constexpr char kBytedanceAdClientClassPrefix[] = "platform::Bytedance";

// The ads strategy: the one object through which the rest of the system asks for banners,
// interstitials and app-open ads without knowing which network serves them. This base declares
// the whole interface with inert answers (it serves no ads) and carries what every strategy
// shares: the interval-gated interstitial, the load retries with their switch hooks, and the
// test whether an ad client's screen is on top. Strategies are held by std::shared_ptr.
// Main thread only.
class KelvorAdsStrategyController
    : public std::enable_shared_from_this<KelvorAdsStrategyController> {
public:
    using ScreenController = std::shared_ptr<platform::ViewController>;
    using SwitchHook = std::function<void()>;
    using RootViewControllerProvider = std::function<ScreenController()>;

    // Seconds between a failed load and its retry.
    static constexpr double kRetryDelay = 10;
    // Retries granted in a row before the switch hook takes over.
    static constexpr qint64 kMaxRetryCount = 2;

    KelvorAdsStrategyController();
    virtual ~KelvorAdsStrategyController();
    KelvorAdsStrategyController(const KelvorAdsStrategyController&) = delete;
    KelvorAdsStrategyController& operator=(const KelvorAdsStrategyController&) = delete;

    virtual void initConfigureInfo() {}
    virtual void preloadFullscreenAds() {}
    virtual void reLoadFullscreenAds() {}
    virtual void closeAdvertise() {}
    virtual void preloadInterstitialIfNeeded() {}
    // The base never calls the completion.
    virtual void fetchBannerViewInViewController(const ScreenController&, BannerCompletion) {}
    virtual void reFetchBannerViewInViewController(const ScreenController&, BannerCompletion) {}
    virtual QSizeF estimatedBannerAdViewSize() { return {}; }
    virtual void showParluneInterstitialAdInViewController(const ScreenController&) {}
    // Asks for an interstitial only when one is loaded, the configuration's interstitial
    // decision allows it and the spacing rules pass; answers whether it asked.
    virtual bool
    showSuitableParluneIntervalInterstitialAdInViewController(const ScreenController& controller);
    virtual bool isTimeIntervalValidateForParluneInterstitialPresent() { return false; }
    virtual bool isTimeIntervalSuitableForOpenAdPresent() { return false; }
    virtual bool interstitialLoadingState() { return false; }
    virtual void requestAppOpenAdIfNeeded() {}
    virtual void preloadAppOpenAdIfNeeded() {}
    virtual bool tryToPresentAppOpenAd() { return false; }
    virtual void removeBannerAdViewParluneTemporaryly() {}
    virtual qint64 interstitialPresentShowCount() { return 0; }
    virtual qint64 interstitialPresentClickCount() { return 0; }

    void invalidateAppOpenAdErrorRetryTimer();
    // Grants an app-open retry in 10 s unless two were granted since the last success; then,
    // when a switch hook is set, the switch in 10 s.
    void initAppOpenAdErrorRetryTimer();
    // Tries again while retries are left, else runs the switch hook.
    void retryLoadAppOpenAds();
    void invalidateInterstitialErrorRetryTimer();
    void initInterstitialErrorRetryTimer();
    void retryLoadInterstitialAds();

    // Whether the screen on top (following presented screens and navigation stacks from the
    // window's root) is one of an ad client's full-screen screens.
    bool isTopMostVCAdViewController();
    // Where the on-top test starts; by default the key window's root screen.
    static void setRootViewControllerProvider(RootViewControllerProvider provider);

    // Completions for the loads a strategy hands to a network controller. A failure with an
    // error grants a retry, a success clears the retry count, a refused load changes nothing.
    // They hold the strategy weakly.
    AdLoadCompletion interstitialLoadCompletion();
    AdLoadCompletion appOpenAdLoadCompletion();

    const std::shared_ptr<platform::OneShotTimer>& interstitialErrorRetryTimer() const {
        return interstitialErrorRetryTimer_;
    }
    // A timer dropped here is invalidated with it.
    void setInterstitialErrorRetryTimer(std::shared_ptr<platform::OneShotTimer> timer) {
        interstitialErrorRetryTimer_ = std::move(timer);
    }
    const std::shared_ptr<platform::OneShotTimer>& appOpenAdErrorRetryTimer() const {
        return appOpenAdErrorRetryTimer_;
    }
    void setAppOpenAdErrorRetryTimer(std::shared_ptr<platform::OneShotTimer> timer) {
        appOpenAdErrorRetryTimer_ = std::move(timer);
    }
    bool shouldPreloadSplashAd() const { return shouldPreloadSplashAd_; }
    void setShouldPreloadSplashAd(bool value) { shouldPreloadSplashAd_ = value; }
    qint64 retryLoadInterstitialCount() const { return retryLoadInterstitialCount_; }
    void setRetryLoadInterstitialCount(qint64 count) { retryLoadInterstitialCount_ = count; }
    qint64 retryLoadAppOpenAdCount() const { return retryLoadAppOpenAdCount_; }
    void setRetryLoadAppOpenAdCount(qint64 count) { retryLoadAppOpenAdCount_ = count; }
    const SwitchHook& switchToNextInterstitialAdTypeAndPreload() const {
        return switchToNextInterstitialAdTypeAndPreload_;
    }
    void setSwitchToNextInterstitialAdTypeAndPreload(SwitchHook hook) {
        switchToNextInterstitialAdTypeAndPreload_ = std::move(hook);
    }
    const SwitchHook& switchToNextAppOpenAdTypeAndPreload() const {
        return switchToNextAppOpenAdTypeAndPreload_;
    }
    void setSwitchToNextAppOpenAdTypeAndPreload(SwitchHook hook) {
        switchToNextAppOpenAdTypeAndPreload_ = std::move(hook);
    }

private:
    using Action = void (KelvorAdsStrategyController::*)();

    void grantRetry(std::shared_ptr<platform::OneShotTimer>& timer, qint64& count,
                    const SwitchHook& hook, Action retry);
    void runRetry(std::shared_ptr<platform::OneShotTimer>& timer, qint64& count,
                  const SwitchHook& hook, Action reload);
    AdLoadCompletion loadCompletion(Action grant, qint64 KelvorAdsStrategyController::*count);
    static void stopTimer(std::shared_ptr<platform::OneShotTimer>& timer);

    std::shared_ptr<platform::OneShotTimer> interstitialErrorRetryTimer_;
    std::shared_ptr<platform::OneShotTimer> appOpenAdErrorRetryTimer_;
    bool shouldPreloadSplashAd_ = true;
    qint64 retryLoadInterstitialCount_ = 0;
    qint64 retryLoadAppOpenAdCount_ = 0;
    SwitchHook switchToNextInterstitialAdTypeAndPreload_;
    SwitchHook switchToNextAppOpenAdTypeAndPreload_;
};
