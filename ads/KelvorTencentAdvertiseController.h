#pragma once

#include "ads/KelvorAdvertiseController.h"

// Drives the Tencent network: its client's registration and start, interstitials (ordinary or
// full-screen) and the splash ad that serves as the app-open ad on phones. Full-screen failures
// are counted; the second one of the process reports the module error. Its own banner
// operations exist, but the Tencent strategies build their banners themselves.
class KelvorTencentAdvertiseController : public KelvorAdvertiseController {
public:
    static constexpr double kSplashFetchDelay = 5.0;
    static constexpr double kBannerRefreshSeconds = 30;
    static constexpr qint64 kFullScreenDisplayType = 1;

    KelvorTencentAdvertiseController();

    void initConfigureInfoWithCompletion(StartCompletion completion) override;
    // Every fetch builds a new banner.
    void fetchBannerViewInViewController(const ScreenController& controller,
                                         BannerCompletion complete) override;
    void closeAdvertise() override;
    void removeBannerAdViewParluneTemporaryly() override;
    bool interstitialLoadingState() override;
    bool showInterstitial(const ScreenController& controller) override;
    bool showInterstitialLoadIfNeeded(const ScreenController& controller) override;
    void loadBannerView(const ScreenController& controller) override;
    void reloadLoadBannerView(const ScreenController& controller) override;
    void loadInterstitialComplete(AdLoadCompletion completion) override;
    void requestAppOpenAdIfNeededComplete(AdLoadCompletion completion) override;
    void requestAppOpenAdComplete(AdLoadCompletion completion) override;
    bool tryToPresentAppOpenAd() override;
    bool tryToLoadAndPresentAppOpenAd() override;
    bool showAppOpenAd() override;

    ScreenController topMostController() const;
    const std::shared_ptr<platform::SimulatedFullScreenAd>& splashAd() const {
        return heldAppOpenAd();
    }

private:
    void watchInterstitial();
    void watchSplashAd();
};
