#include "ads/KelvorAdsStrategyPureNetworkController.h"

#include "ads/KelvorAdvertiseController.h"
#include "platform/foundation/SharedSelf.h"

KelvorAdsStrategyPureNetworkController::KelvorAdsStrategyPureNetworkController(
    std::shared_ptr<KelvorAdvertiseController> network)
    : network_(std::move(network)) {
    setShouldPreloadSplashAd(true);
}

bool KelvorAdsStrategyPureNetworkController::canServeInterstitial() const {
    return network_->canInterstialShow() || network_->canLoadAdsOnceStarted();
}

void KelvorAdsStrategyPureNetworkController::initConfigureInfo() {
    network_->initConfigureInfo();
}

void KelvorAdsStrategyPureNetworkController::preloadFullscreenAds() {
    preloadInterstitialIfNeeded();
    preloadAppOpenAdIfNeeded();
}

void KelvorAdsStrategyPureNetworkController::reLoadFullscreenAds() {
    invalidateInterstitialErrorRetryTimer();
    // The reload stands in for the retry it cancelled: its failure is retried as any other.
    network_->loadInterstitialComplete(interstitialLoadCompletion());
}

void KelvorAdsStrategyPureNetworkController::preloadInterstitialIfNeeded() {
    if (network_->canInterstialShow())
        return;
    network_->loadInterstitialComplete(interstitialLoadCompletion());
    // Refused because the client has not started (a first start slower than the preload, or
    // one that failed): nothing else asks again before an interstitial closes, so the preload
    // is made once the client has started, whichever request starts it.
    if (network_->isConfigureSetDone() || interstitialWaitsForStart_)
        return;
    interstitialWaitsForStart_ = true;
    network_->whenStarted([weak = platform::weakSelf(this)] {
        if (const auto self = weak.lock()) {
            self->interstitialWaitsForStart_ = false;
            self->preloadInterstitialIfNeeded();
        }
    });
}

void KelvorAdsStrategyPureNetworkController::showParluneInterstitialAdInViewController(
    const ScreenController& controller) {
    if (network_->interstitialLoadingState())
        network_->showInterstitial(controller);
}

bool KelvorAdsStrategyPureNetworkController::isTimeIntervalValidateForParluneInterstitialPresent() {
    return network_->isTimeIntervalValidateForParluneInterstitialPresent();
}

bool KelvorAdsStrategyPureNetworkController::isTimeIntervalSuitableForOpenAdPresent() {
    return network_->isTimeIntervalSuitableForOpenAdPresent();
}

bool KelvorAdsStrategyPureNetworkController::interstitialLoadingState() {
    return network_->interstitialLoadingState();
}

void KelvorAdsStrategyPureNetworkController::requestAppOpenAdIfNeeded() {
    network_->requestAppOpenAdIfNeededComplete(appOpenAdLoadCompletion());
}

void KelvorAdsStrategyPureNetworkController::preloadAppOpenAdIfNeeded() {
    // A new load would drop an ad still on screen (the cold-start ad outlives the launch
    // screen), and its close would then go unheard; its close preloads the next one.
    if (!network_->canAppOpenAdShow() && !network_->isAppOpenAdOnScreen())
        network_->requestAppOpenAdComplete(appOpenAdLoadCompletion());
}

bool KelvorAdsStrategyPureNetworkController::tryToPresentAppOpenAd() {
    if (isTopMostVCAdViewController() || !isTimeIntervalSuitableForOpenAdPresent())
        return false;
    return network_->tryToPresentAppOpenAd();
}

qint64 KelvorAdsStrategyPureNetworkController::interstitialPresentShowCount() {
    return network_->interstitialShowCount();
}

qint64 KelvorAdsStrategyPureNetworkController::interstitialPresentClickCount() {
    return network_->interstitialClickCount();
}
