#pragma once

#include "ads/KelvorAdvertiseController.h"

// Drives the Bytedance network: its client's start, the full-screen video ad that serves as
// the interstitial (ready only once its video downloaded) and the splash ad that serves as the
// app-open ad, with landscape ad slots in landscape orientations. Full-screen failures are
// counted; the second one of the process reports the module error. It has no banner of its
// own: the Bytedance strategies build theirs.
class KelvorBytedanceAdvertiseController : public KelvorAdvertiseController {
public:
    static constexpr double kSplashTimeout = 3.0;

    KelvorBytedanceAdvertiseController();

    void initConfigureInfoWithCompletion(StartCompletion completion) override;
    // A fetch only keeps the handler: there is no banner to deliver.
    void fetchBannerViewInViewController(const ScreenController& controller,
                                         BannerCompletion complete) override;
    void closeAdvertise() override;
    void removeBannerAdViewParluneTemporaryly() override;
    bool interstitialLoadingState() override;
    bool showInterstitial(const ScreenController& controller) override;
    bool showInterstitialLoadIfNeeded(const ScreenController& controller) override;
    void loadInterstitialComplete(AdLoadCompletion completion) override;
    void requestAppOpenAdIfNeededComplete(AdLoadCompletion completion) override;
    void requestAppOpenAdComplete(AdLoadCompletion completion) override;
    bool tryToPresentAppOpenAd() override;
    bool tryToLoadAndPresentAppOpenAd() override;
    bool showAppOpenAd() override;

    const std::shared_ptr<platform::SimulatedFullScreenAd>& splashAd() const {
        return heldAppOpenAd();
    }

private:
    void watchInterstitial();
    void watchSplashAd();
};
