#pragma once

#include "ads/KelvorAdsStrategyInTurnController.h"

class KelvorAdsStrategyPureAdmobController;
class KelvorAdsStrategyPureBytedanceController;
class KelvorAdsStrategyPureTencentController;

// Strategy type 5: Admob, Tencent and Bytedance in turn. Banners cycle Admob, Bytedance,
// Tencent; interstitials Tencent, Bytedance, Admob; app-open ads Bytedance, Admob, Tencent on a
// phone and Bytedance, Admob on a tablet.
class KelvorAdsStrategyInTurnAdmobTxBdController : public KelvorAdsStrategyInTurnController {
public:
    KelvorAdsStrategyInTurnAdmobTxBdController();

    std::shared_ptr<KelvorAdsStrategyController> getCurrInterstitialAdsStrategyController() {
        return currentInterstitialAdsStrategyController();
    }
    std::shared_ptr<KelvorAdsStrategyController> getCurrentAppOpenAdsStrategyController() {
        return currentAppOpenAdsStrategyController();
    }
    std::shared_ptr<KelvorAdsStrategyPureAdmobController> pureAdmobAdController() const;
    std::shared_ptr<KelvorAdsStrategyPureTencentController> pureTencentAdController() const;
    std::shared_ptr<KelvorAdsStrategyPureBytedanceController> pureBytedanceAdController() const;

protected:
    AdNetworkType nextInitBannerAdsType() const override;
    AdNetworkType bannerTypeAfter(AdNetworkType type) const override;
    AdNetworkType interstitialTypeAfter(AdNetworkType type) const override;
    AdNetworkType appOpenTypeAfter(AdNetworkType type) const override;
};
