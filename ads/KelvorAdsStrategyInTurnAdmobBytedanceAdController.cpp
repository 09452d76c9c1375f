#include "ads/KelvorAdsStrategyInTurnAdmobBytedanceAdController.h"

#include "ads/KelvorAdsStrategyContext.h"
#include "ads/KelvorAdsStrategyPureAdmobController.h"
#include "ads/KelvorAdsStrategyPureBytedanceController.h"

KelvorAdsStrategyInTurnAdmobBytedanceAdController::
    KelvorAdsStrategyInTurnAdmobBytedanceAdController()
    : KelvorAdsStrategyInTurnController(
          {{AdNetworkTypeAdmob, std::make_shared<KelvorAdsStrategyPureAdmobController>()},
           {AdNetworkTypeBytedance, std::make_shared<KelvorAdsStrategyPureBytedanceController>()}},
          AdNetworkTypeAdmob, AdNetworkTypeBytedance) {}

// memberFor answers the strategy made for that network above, of the class asked for.
std::shared_ptr<KelvorAdsStrategyPureAdmobController>
KelvorAdsStrategyInTurnAdmobBytedanceAdController::pureAdmobAdController() const {
    return std::static_pointer_cast<KelvorAdsStrategyPureAdmobController>(
        memberFor(AdNetworkTypeAdmob));
}

std::shared_ptr<KelvorAdsStrategyPureBytedanceController>
KelvorAdsStrategyInTurnAdmobBytedanceAdController::pureBytedanceAdController() const {
    return std::static_pointer_cast<KelvorAdsStrategyPureBytedanceController>(
        memberFor(AdNetworkTypeBytedance));
}

AdNetworkType KelvorAdsStrategyInTurnAdmobBytedanceAdController::nextInitBannerAdsType() const {
    return KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobBytedanceAd();
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobBytedanceAdController::bannerTypeAfter(AdNetworkType type) const {
    return alternate(type, AdNetworkTypeBytedance);
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobBytedanceAdController::interstitialTypeAfter(AdNetworkType type) const {
    return alternate(type, AdNetworkTypeBytedance);
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobBytedanceAdController::appOpenTypeAfter(AdNetworkType type) const {
    return alternate(type, AdNetworkTypeBytedance);
}
