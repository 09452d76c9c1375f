/*
 * Sets up the rotation of Admob, Tencent and Bytedance on top of the in-turn base. Each ad format
 * has its own order, written as the three successors passed to one shared helper; the base applies
 * them whenever a position moves. On a tablet the app-open order leaves Tencent out.
 */
#include "ads/KelvorAdsStrategyInTurnAdmobTxBdController.h"

#include "ads/KelvorAdsStrategyContext.h"
#include "ads/KelvorAdsStrategyPureAdmobController.h"
#include "ads/KelvorAdsStrategyPureBytedanceController.h"
#include "ads/KelvorAdsStrategyPureTencentController.h"
#include "platform/ui/Window.h"

namespace {

// The position after 1 (Admob), 2 (Tencent) and 3 (Bytedance); other values stay.
AdNetworkType successor(AdNetworkType type, AdNetworkType afterAdmob, AdNetworkType afterTencent,
                        AdNetworkType afterBytedance) {
    // The arguments name what follows each network, not the order of the cycle, so swapping two of
    // them changes the cycle itself.
    switch (type) {
    case AdNetworkTypeAdmob:
        return afterAdmob;
    case AdNetworkTypeTencent:
        return afterTencent;
    case AdNetworkTypeBytedance:
        return afterBytedance;
    default:
        return type;
    }
}

} // namespace

// Interstitials start on Tencent and app-open ads on Bytedance. The list order sets the order of
// starting and closing only; the turns follow the overrides below.
KelvorAdsStrategyInTurnAdmobTxBdController::KelvorAdsStrategyInTurnAdmobTxBdController()
    : KelvorAdsStrategyInTurnController(
          {{AdNetworkTypeAdmob, std::make_shared<KelvorAdsStrategyPureAdmobController>()},
           {AdNetworkTypeBytedance, std::make_shared<KelvorAdsStrategyPureBytedanceController>()},
           {AdNetworkTypeTencent, std::make_shared<KelvorAdsStrategyPureTencentController>()}},
          AdNetworkTypeTencent, AdNetworkTypeBytedance) {}

std::shared_ptr<KelvorAdsStrategyPureAdmobController>
KelvorAdsStrategyInTurnAdmobTxBdController::pureAdmobAdController() const {
    return memberAs<KelvorAdsStrategyPureAdmobController>(AdNetworkTypeAdmob);
}

std::shared_ptr<KelvorAdsStrategyPureTencentController>
KelvorAdsStrategyInTurnAdmobTxBdController::pureTencentAdController() const {
    return memberAs<KelvorAdsStrategyPureTencentController>(AdNetworkTypeTencent);
}

std::shared_ptr<KelvorAdsStrategyPureBytedanceController>
KelvorAdsStrategyInTurnAdmobTxBdController::pureBytedanceAdController() const {
    return memberAs<KelvorAdsStrategyPureBytedanceController>(AdNetworkTypeBytedance);
}

AdNetworkType KelvorAdsStrategyInTurnAdmobTxBdController::nextInitBannerAdsType() const {
    return KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTxBdAd();
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobTxBdController::bannerTypeAfter(AdNetworkType type) const {
    // Read as a chain: Admob to Bytedance, Bytedance to Tencent, Tencent to Admob.
    return successor(type, AdNetworkTypeBytedance, AdNetworkTypeAdmob, AdNetworkTypeTencent);
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobTxBdController::interstitialTypeAfter(AdNetworkType type) const {
    // The reverse of the banner cycle: Tencent to Bytedance, Bytedance to Admob, Admob to Tencent.
    return successor(type, AdNetworkTypeTencent, AdNetworkTypeBytedance, AdNetworkTypeAdmob);
}

AdNetworkType
KelvorAdsStrategyInTurnAdmobTxBdController::appOpenTypeAfter(AdNetworkType type) const {
    // Tencent serves no app-open ads on a tablet: there Admob hands over to Bytedance.
    const AdNetworkType afterAdmob =
        platform::Window::isPadIdiom() ? AdNetworkTypeBytedance : AdNetworkTypeTencent;
    // On a phone this is the interstitial cycle, entered at Bytedance. On a tablet Bytedance and
    // Admob alternate, and a position that was set to Tencent moves on to Bytedance and does not
    // return.
    return successor(type, afterAdmob, AdNetworkTypeBytedance, AdNetworkTypeAdmob);
}
