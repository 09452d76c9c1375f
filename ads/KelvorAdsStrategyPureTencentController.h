/*
 * Fills in the banner hooks for one network and leaves the public calls of the shared own-banner
 * strategy as they are.
 */
#pragma once

#include "ads/KelvorAdsStrategyPureOwnBannerController.h"

// Strategy type 1: the Tencent network alone, with banners the strategy builds itself.
class KelvorAdsStrategyPureTencentController : public KelvorAdsStrategyPureOwnBannerController {
public:
    static constexpr double kBannerRefreshSeconds = 30;

    KelvorAdsStrategyPureTencentController();

protected:
    platform::SimulatedBannerView* makeBannerView(const QString& adUnitID,
                                                  const ScreenController& root,
                                                  const QSizeF& size) override;
    QString bannerAdID() const override;
    double estimatedBannerWidth() const override;
    // With false the base delivers on didReceiveAd and sets no handler for a failed render.
    bool deliversWhenRendered() const override { return false; }
};
