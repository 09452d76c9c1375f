/*
 * Sets up the rotation between Admob and Bytedance on top of the in-turn base, which keeps the
 * positions and routes the requests. The constructor hands the base both members and the starting
 * positions; the base then calls the overrides here to learn the first banner network and the
 * network that follows a given one.
 */
#include "ads/KelvorAdsStrategyInTurnAdmobBytedanceAdController.h"

#include "ads/KelvorAdsStrategyContext.h"
#include "ads/KelvorAdsStrategyPureAdmobController.h"
#include "ads/KelvorAdsStrategyPureBytedanceController.h"

// Interstitials start on Admob and app-open ads on Bytedance, so the two formats begin on
// different networks.
KelvorAdsStrategyInTurnAdmobBytedanceAdController::
    KelvorAdsStrategyInTurnAdmobBytedanceAdController()
    : KelvorAdsStrategyInTurnController(
          {{AdNetworkTypeAdmob, std::make_shared<KelvorAdsStrategyPureAdmobController>()},
           {AdNetworkTypeBytedance, std::make_shared<KelvorAdsStrategyPureBytedanceController>()}},
          AdNetworkTypeAdmob, AdNetworkTypeBytedance) {}

std::shared_ptr<KelvorAdsStrategyPureAdmobController>
KelvorAdsStrategyInTurnAdmobBytedanceAdController::pureAdmobAdController() const {
    // The cast is unchecked: it holds only while the constructor pairs this key with this class.
    return memberAs<KelvorAdsStrategyPureAdmobController>(AdNetworkTypeAdmob);
}

std::shared_ptr<KelvorAdsStrategyPureBytedanceController>
KelvorAdsStrategyInTurnAdmobBytedanceAdController::pureBytedanceAdController() const {
    return memberAs<KelvorAdsStrategyPureBytedanceController>(AdNetworkTypeBytedance);
}

AdNetworkType KelvorAdsStrategyInTurnAdmobBytedanceAdController::nextInitBannerAdsType() const {
    return KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobBytedanceAd();
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobBytedanceAdController::bannerTypeAfter(AdNetworkType type) const {
    // AdNetworkTypeNone comes back unchanged, so an unset banner position is still chosen by the
    // context on the next request.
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
