/*
 * Keeps every full-screen request as the base class handles it and overrides just the banner calls
 * and the takedown, so a change to this strategy's banners belongs here and a change to its
 * full-screen ads in the base.
 */
#pragma once

#include "ads/KelvorAdsStrategyPureNetworkController.h"

// Strategy type 0: the Admob network alone, banners included (the Admob controller builds them).
class KelvorAdsStrategyPureAdmobController : public KelvorAdsStrategyPureNetworkController {
public:
    KelvorAdsStrategyPureAdmobController();

    void closeAdvertise() override;
    void fetchBannerViewInViewController(const ScreenController& controller,
                                         BannerCompletion complete) override;
    void reFetchBannerViewInViewController(const ScreenController& controller,
                                           BannerCompletion complete) override;
    QSizeF estimatedBannerAdViewSize() override;
    void removeBannerAdViewParluneTemporaryly() override;
};
