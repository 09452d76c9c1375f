/*
 * Maps strategy types to strategy objects, picks the first banner network for the rotating ones
 * and proposes a smaller strategy when networks turn abnormal. The picks all read and overwrite
 * one remembered network, so a pick made for one rotation influences the next pick of another. The
 * suggestion only returns a type; the caller has to build and install the matching strategy.
 */
#include "ads/KelvorAdsStrategyContext.h"

#include "ads/KelvorAdsStrategyInTurnAdmobBytedanceAdController.h"
#include "ads/KelvorAdsStrategyInTurnAdmobTencentAdController.h"
#include "ads/KelvorAdsStrategyInTurnAdmobTxBdController.h"
#include "ads/KelvorAdsStrategyPureAdmobController.h"
#include "ads/KelvorAdsStrategyPureBytedanceController.h"
#include "ads/KelvorAdsStrategyPureTencentController.h"
#include "ads/KelvorAdvertiseController.h"

namespace {

// Returned by reference so that the pickers and the setter change the one stored value in place.
AdNetworkType& lastInitBanner() {
    static AdNetworkType type = AdNetworkTypeNone;
    return type;
}

// Alternates Admob with its partner; any other last network gives a random pick.
AdNetworkType nextInTurnWithAdmob(AdNetworkType partner) {
    // With partner Tencent, a last value of Admob gives Tencent, and the next call gives Admob
    // again. If the last value is Bytedance, left by another rotation, the pick is random.
    AdNetworkType& last = lastInitBanner();
    if (last == AdNetworkTypeAdmob)
        last = partner;
    else if (last == partner)
        last = AdNetworkTypeAdmob;
    else
        last = adsRandom32() % 2 == 1 ? AdNetworkTypeAdmob : partner;
    return last;
}

} // namespace

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyContext::adsStrategyControllerForType(AdsStrategyType type) {
    switch (type) {
    case AdsStrategyTypePureTencent:
        return std::make_shared<KelvorAdsStrategyPureTencentController>();
    case AdsStrategyTypePureBytedance:
        return std::make_shared<KelvorAdsStrategyPureBytedanceController>();
    case AdsStrategyTypeInTurnAdmobTencent:
        return std::make_shared<KelvorAdsStrategyInTurnAdmobTencentAdController>();
    case AdsStrategyTypeInTurnAdmobBytedance:
        return std::make_shared<KelvorAdsStrategyInTurnAdmobBytedanceAdController>();
    case AdsStrategyTypeInTurnAdmobTxBd:
        return std::make_shared<KelvorAdsStrategyInTurnAdmobTxBdController>();
    // Covers the pure Admob type and any value without a case of its own, so the result is never
    // null.
    default:
        return std::make_shared<KelvorAdsStrategyPureAdmobController>();
    }
}

AdNetworkType KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTencentAd() {
    return nextInTurnWithAdmob(AdNetworkTypeTencent);
}

AdNetworkType KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobBytedanceAd() {
    return nextInTurnWithAdmob(AdNetworkTypeBytedance);
}

// Runs Bytedance, Tencent, Admob and round again. The default branch takes both Admob and the
// initial none, so a fresh process starts with Bytedance and no random draw is involved.
AdNetworkType KelvorAdsStrategyContext::getNextInitBannerAdsTypeForInTurnAdmobTxBdAd() {
    AdNetworkType& last = lastInitBanner();
    switch (last) {
    case AdNetworkTypeTencent:
        last = AdNetworkTypeAdmob;
        break;
    case AdNetworkTypeBytedance:
        last = AdNetworkTypeTencent;
        break;
    default:
        last = AdNetworkTypeBytedance;
        break;
    }
    return last;
}

AdsStrategyType KelvorAdsStrategyContext::suggestionAdsStrategyTypeAccordingFailedAndCurrentType(
    AdsStrategyType currentType) {
    const auto abnormal = [](const std::shared_ptr<KelvorAdvertiseController>& controller) {
        return controller->isCurrentAdvertisingAbnormal();
    };
    switch (currentType) {
    case AdsStrategyTypeInTurnAdmobTencent:
        return abnormal(KelvorAdvertiseController::shareTencentInstance())
                   ? AdsStrategyTypePureAdmob
                   : currentType;
    case AdsStrategyTypeInTurnAdmobBytedance:
        return abnormal(KelvorAdvertiseController::shareBytedanceInstance())
                   ? AdsStrategyTypePureAdmob
                   : currentType;
    case AdsStrategyTypeInTurnAdmobTxBd: {
        // Both networks are tested before choosing, since two abnormal ones must lead straight to
        // pure Admob. Shrinking can also take two calls: Tencent abnormal gives Admob with
        // Bytedance, and a later call with that type gives pure Admob once Bytedance is abnormal
        // too.
        const bool tencent = abnormal(KelvorAdvertiseController::shareTencentInstance());
        const bool bytedance = abnormal(KelvorAdvertiseController::shareBytedanceInstance());
        if (tencent && bytedance)
            return AdsStrategyTypePureAdmob;
        if (tencent)
            return AdsStrategyTypeInTurnAdmobBytedance;
        if (bytedance)
            return AdsStrategyTypeInTurnAdmobTencent;
        return currentType;
    }
    // Pure strategies stay as they are, even when their own network is abnormal.
    default:
        return currentType;
    }
}

AdNetworkType KelvorAdsStrategyContext::lastInitBannerAdsType() {
    return lastInitBanner();
}

// Steers the next pick: setting none makes the two-network rotations draw at random and the
// three-network one give Bytedance.
void KelvorAdsStrategyContext::setLastInitBannerAdsType(AdNetworkType type) {
    lastInitBanner() = type;
}
