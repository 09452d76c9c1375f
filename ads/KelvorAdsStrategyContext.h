#pragma once

#include "ads/KelvorAdsStrategyController.h"
#include "ads/KelvorAdsTypes.h"

#include <memory>

// Makes strategy objects, chooses the network of a new rotation strategy's first banner, and
// suggests a smaller strategy after networks kept failing. Class methods only. Main thread only.
class KelvorAdsStrategyContext {
public:
    KelvorAdsStrategyContext() = delete;

    // A new strategy object for the type, owned by the caller.
    static std::shared_ptr<KelvorAdsStrategyController>
    adsStrategyControllerForType(AdsStrategyType type);

    // First banner networks: the other network than the one handed out last, or a random
    // draw (odd Admob) when the last one is not part of the rotation; the three-network
    // rotation follows a fixed successor table. Each answer is kept as the last one.
    static AdNetworkType getNextInitBannerAdsTypeForInTurnAdmobTencentAd();
    static AdNetworkType getNextInitBannerAdsTypeForInTurnAdmobBytedanceAd();
    static AdNetworkType getNextInitBannerAdsTypeForInTurnAdmobTxBdAd();

    // The strategy type to use from now on, judged by the Tencent and Bytedance controllers'
    // abnormal tests; the given type when nothing should change.
    static AdsStrategyType
    suggestionAdsStrategyTypeAccordingFailedAndCurrentType(AdsStrategyType currentType);

    // The network most recently handed out as a first banner network, shared by every
    // rotation strategy of the process; 0 at start.
    static AdNetworkType lastInitBannerAdsType();
    static void setLastInitBannerAdsType(AdNetworkType type);
};
