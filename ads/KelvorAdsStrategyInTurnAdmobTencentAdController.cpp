/*
 * Sets up the rotation between Admob and Tencent on top of the in-turn base, with a special case
 * for app-open ads on a tablet. The base moves its positions through the overrides here and looks
 * up the app-open member through appOpenMemberAt, which overrules the position on a tablet.
 */
#include "ads/KelvorAdsStrategyInTurnAdmobTencentAdController.h"

#include "ads/KelvorAdsStrategyContext.h"
#include "ads/KelvorAdsStrategyPureAdmobController.h"
#include "ads/KelvorAdsStrategyPureTencentController.h"
#include "platform/ui/Window.h"

// App-open ads start on Tencent on a phone and on Admob on a tablet; interstitials start on Admob
// on both.
KelvorAdsStrategyInTurnAdmobTencentAdController::KelvorAdsStrategyInTurnAdmobTencentAdController()
    : KelvorAdsStrategyInTurnController(
          {{AdNetworkTypeAdmob, std::make_shared<KelvorAdsStrategyPureAdmobController>()},
           {AdNetworkTypeTencent, std::make_shared<KelvorAdsStrategyPureTencentController>()}},
          AdNetworkTypeAdmob,
          platform::Window::isPadIdiom() ? AdNetworkTypeAdmob : AdNetworkTypeTencent) {}

std::shared_ptr<KelvorAdsStrategyPureAdmobController>
KelvorAdsStrategyInTurnAdmobTencentAdController::admobAdController() const {
    return memberAs<KelvorAdsStrategyPureAdmobController>(AdNetworkTypeAdmob);
}

std::shared_ptr<KelvorAdsStrategyPureTencentController>
KelvorAdsStrategyInTurnAdmobTencentAdController::tencentAdController() const {
    return memberAs<KelvorAdsStrategyPureTencentController>(AdNetworkTypeTencent);
}

AdNetworkType KelvorAdsStrategyInTurnAdmobTencentAdController::nextInitBannerAdsType() const {
    return KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTencentAd();
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobTencentAdController::bannerTypeAfter(AdNetworkType type) const {
    return alternate(type, AdNetworkTypeTencent);
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobTencentAdController::interstitialTypeAfter(AdNetworkType type) const {
    return alternate(type, AdNetworkTypeTencent);
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobTencentAdController::appOpenTypeAfter(AdNetworkType type) const {
    // On a tablet this still gives Tencent after Admob; appOpenMemberAt puts the position back to
    // Admob at the next lookup.
    return alternate(type, AdNetworkTypeTencent);
}

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyInTurnAdmobTencentAdController::appOpenMemberAt(AdNetworkType& type) {
    // Tencent serves no app-open ads on a tablet.
    if (platform::Window::isPadIdiom()) {
        // The parameter refers to the base's own position, so writing it keeps nextAppOpenAdType()
        // in step with the member returned.
        type = AdNetworkTypeAdmob;
        return memberFor(AdNetworkTypeAdmob);
    }
    return memberOrAdmob(type);
}
