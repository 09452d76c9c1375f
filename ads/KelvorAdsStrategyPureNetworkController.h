#pragma once

#include "ads/KelvorAdsStrategyController.h"

class KelvorAdvertiseController;

// What the three single-network strategies share: every full-screen request goes to the one
// network controller the strategy is bound to, with the strategy's own load retries.
class KelvorAdsStrategyPureNetworkController : public KelvorAdsStrategyController {
public:
    explicit KelvorAdsStrategyPureNetworkController(
        std::shared_ptr<KelvorAdvertiseController> network);

    // The network controller this strategy talks to.
    const std::shared_ptr<KelvorAdvertiseController>& network() const { return network_; }
    // The network has an interstitial ready, or can load one now or once its client's first
    // start has ended: a network whose start failed or whose clicks are used up cannot.
    bool canServeInterstitial() const;

    void initConfigureInfo() override;
    void preloadFullscreenAds() override;
    void reLoadFullscreenAds() override;
    void preloadInterstitialIfNeeded() override;
    void showParluneInterstitialAdInViewController(const ScreenController& controller) override;
    bool isTimeIntervalValidateForParluneInterstitialPresent() override;
    bool isTimeIntervalSuitableForOpenAdPresent() override;
    bool interstitialLoadingState() override;
    void requestAppOpenAdIfNeeded() override;
    void preloadAppOpenAdIfNeeded() override;
    bool tryToPresentAppOpenAd() override;
    qint64 interstitialPresentShowCount() override;
    qint64 interstitialPresentClickCount() override;

private:
    std::shared_ptr<KelvorAdvertiseController> network_;
    // A preload refused because the client had not started waits until it has.
    bool interstitialWaitsForStart_ = false;
};
