#pragma once

#include "ads/KelvorAdsStrategyPureOwnBannerController.h"

// Strategy type 2: the Bytedance network alone, with banners the strategy builds itself. Its
// full-screen preload waits a moment, and a banner asked for before the client started waits
// for the start.
class KelvorAdsStrategyPureBytedanceController : public KelvorAdsStrategyPureOwnBannerController {
public:
    static constexpr double kBannerRefreshSeconds = 30;
    static constexpr double kPreloadDelay = 0.75;
    // The banner waits this long for the client, then as long again as the second value.
    static constexpr double kFirstConfigurationWait = 1.0;
    static constexpr double kSecondConfigurationWait = 2.0;

    KelvorAdsStrategyPureBytedanceController();

    void preloadFullscreenAds() override;
    void fetchBannerViewInViewController(const ScreenController& controller,
                                         BannerCompletion complete) override;

    double bannerViewW() const { return bannerViewW_; }
    double bannerViewH() const { return bannerViewH_; }

protected:
    platform::SimulatedBannerView* makeBannerView(const QString& adUnitID,
                                                  const ScreenController& root,
                                                  const QSizeF& size) override;
    QString bannerAdID() const override;
    double estimatedBannerWidth() const override;
    bool deliversWhenRendered() const override { return true; }
    QSizeF fallbackContainerSize() const override { return {bannerViewW_, bannerViewH_}; }

private:
    double bannerViewW_ = 0;
    double bannerViewH_ = 0;
};
