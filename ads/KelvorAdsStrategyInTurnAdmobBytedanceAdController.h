/*
 * Declares the Admob and Bytedance rotation: public access to the members by turn or by network,
 * and protected overrides through which the base asks for the order.
 */
#pragma once

#include "ads/KelvorAdsStrategyInTurnController.h"

// Forward declarations are enough for the shared_ptr return types; the casts in the .cpp need the
// full classes, which it includes.
class KelvorAdsStrategyPureAdmobController;
class KelvorAdsStrategyPureBytedanceController;

// Strategy type 4: Admob and Bytedance in turn.
class KelvorAdsStrategyInTurnAdmobBytedanceAdController : public KelvorAdsStrategyInTurnController {
public:
    KelvorAdsStrategyInTurnAdmobBytedanceAdController();

    // Not const, because the lookup in the base sets a position that names no member to Admob.
    std::shared_ptr<KelvorAdsStrategyController> getCurrInterstitialAdsStrategyController() {
        return currentInterstitialAdsStrategyController();
    }
    std::shared_ptr<KelvorAdsStrategyController> getCurrentAppOpenAdsStrategyController() {
        return currentAppOpenAdsStrategyController();
    }
    std::shared_ptr<KelvorAdsStrategyPureAdmobController> pureAdmobAdController() const;
    std::shared_ptr<KelvorAdsStrategyPureBytedanceController> pureBytedanceAdController() const;

protected:
    AdNetworkType nextInitBannerAdsType() const override;
    AdNetworkType bannerTypeAfter(AdNetworkType type) const override;
    AdNetworkType interstitialTypeAfter(AdNetworkType type) const override;
    AdNetworkType appOpenTypeAfter(AdNetworkType type) const override;
};
