/*
 * Declares the Admob and Tencent rotation, which besides the order of the networks also overrides
 * how the app-open member is looked up.
 */
#pragma once

#include "ads/KelvorAdsStrategyInTurnController.h"

// Only named here, since shared_ptr can be returned for an incomplete class; a caller that uses a
// member needs its header.
class KelvorAdsStrategyPureAdmobController;
class KelvorAdsStrategyPureTencentController;

// Strategy type 3: Admob and Tencent in turn. Tencent serves no app-open ads on a tablet, so
// there every app-open request goes to Admob.
class KelvorAdsStrategyInTurnAdmobTencentAdController : public KelvorAdsStrategyInTurnController {
public:
    KelvorAdsStrategyInTurnAdmobTencentAdController();

    // May change the position: one that names no member is set to Admob before the member is
    // returned.
    std::shared_ptr<KelvorAdsStrategyController> getCurrentInterstitialAdsStrategyController() {
        return currentInterstitialAdsStrategyController();
    }
    // Goes through appOpenMemberAt, so on a tablet this returns the Admob member even just after
    // the turn moved to Tencent.
    std::shared_ptr<KelvorAdsStrategyController> getCurrAppOpenAdsStrategyController() {
        return currentAppOpenAdsStrategyController();
    }
    std::shared_ptr<KelvorAdsStrategyPureAdmobController> admobAdController() const;
    std::shared_ptr<KelvorAdsStrategyPureTencentController> tencentAdController() const;

protected:
    AdNetworkType nextInitBannerAdsType() const override;
    AdNetworkType bannerTypeAfter(AdNetworkType type) const override;
    AdNetworkType interstitialTypeAfter(AdNetworkType type) const override;
    AdNetworkType appOpenTypeAfter(AdNetworkType type) const override;
    std::shared_ptr<KelvorAdsStrategyController> appOpenMemberAt(AdNetworkType& type) override;
};
