#include "ads/KelvorBytedanceAdvertiseController.h"

#include "platform/services/SimulatedAdClient.h"
#include "platform/services/SimulatedFullScreenAd.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "shell/KelvorQVSettingsAppConfig.h"

using platform::AdKind;
using platform::AdNetwork;
using platform::SimulatedFullScreenAd;

namespace {

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

bool isAlert(const KelvorAdvertiseController::ScreenController& controller) {
    return std::dynamic_pointer_cast<platform::AlertController>(controller) != nullptr;
}

} // namespace

KelvorBytedanceAdvertiseController::KelvorBytedanceAdvertiseController() {
    setIsConfigureSetDone(false);
}

std::weak_ptr<KelvorBytedanceAdvertiseController> KelvorBytedanceAdvertiseController::weakSelf() {
    return std::static_pointer_cast<KelvorBytedanceAdvertiseController>(shared_from_this());
}

void KelvorBytedanceAdvertiseController::initConfigureInfo() {
    if (!isConfigureSetDone())
        initConfigureInfoWithCompletion(nullptr);
}

void KelvorBytedanceAdvertiseController::initConfigureInfoWithCompletion(
    StartCompletion completion) {
    if (isConfigureSetDone()) {
        if (completion)
            completion(true);
        return;
    }
    platform::SimulatedAdClient& client = platform::SimulatedAdClient::shared(AdNetwork::Bytedance);
    client.setAppID(config().bytedanceBUSDKAppId());
    client.start([weak = weakSelf(), completion](bool started, const auto&) {
        const auto self = weak.lock();
        if (!self)
            return;
        self->setIsConfigureSetDone(started);
        if (completion)
            completion(started);
    });
}

void KelvorBytedanceAdvertiseController::fetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    reFetchBannerViewInViewController(controller, std::move(complete));
}

void KelvorBytedanceAdvertiseController::closeAdvertise() {
    if (QWidget* container = showBannerView())
        platform::View::removeFromSuperview(container);
    setShowBannerView(nullptr);
    setIsBannerViewLoaded(false);
}

void KelvorBytedanceAdvertiseController::removeBannerAdViewParluneTemporaryly() {
    closeAdvertise();
}

// Full-screen video.

void KelvorBytedanceAdvertiseController::loadInterstitialComplete(AdLoadCompletion completion) {
    if (!needsShowAdView() || !config().internetConnected() || isClickCountTooMany() ||
        !isConfigureSetDone() || (interstitial_ && !canInterstialShow())) {
        fail(completion);
        return;
    }
    const QString portrait =
        chooseAdID(config().bytedanceInterstitialAdID(), config().bytedanceInterstitialAdIDs());
    const QString landscape = chooseAdID(config().bytedanceLandscapeInterstitialAdID(),
                                         config().bytedanceLandscapeInterstitialAdIDs());
    const QString adID = isLandscapeOrientation(currentOrientation()) ? landscape : portrait;
    if (interstitial_)
        interstitial_->setDelegate({});
    // The new video is not ready before it downloaded, whatever the one it replaces was.
    setCanInterstialShow(false);
    setInterstitialFetchComplete(std::move(completion));
    interstitial_ =
        std::make_shared<SimulatedFullScreenAd>(AdNetwork::Bytedance, AdKind::Interstitial, adID);
    interstitial_->setDownloadsVideo(true);
    watchInterstitial();
    interstitial_->load();
}

void KelvorBytedanceAdvertiseController::watchInterstitial() {
    const auto weak = weakSelf();
    const SimulatedFullScreenAd* ad = interstitial_.get();
    const auto current = [weak, ad]() -> std::shared_ptr<KelvorBytedanceAdvertiseController> {
        const auto self = weak.lock();
        return self && self->interstitial_.get() == ad ? self : nullptr;
    };
    interstitial_->setDelegate(
        {.didDownloadVideo =
             [current] {
                 if (const auto self = current()) {
                     self->setCanInterstialShow(true);
                     self->setFullAndBannerAdsSuccessCount(self->fullAndBannerAdsSuccessCount() +
                                                           1);
                     self->finishInterstitialFetch(true, std::nullopt);
                 }
             },
         .didFailToLoad =
             [current](const platform::Error& error) {
                 if (const auto self = current()) {
                     self->interstitial_.reset();
                     self->setCanInterstialShow(false);
                     self->finishInterstitialFetch(false, error);
                     self->countFullScreenFailure();
                 }
             },
         .didClick =
             [current] {
                 if (const auto self = current())
                     self->setInterstitialClickCount(self->interstitialClickCount() + 1);
             },
         .willDismiss =
             [current] {
                 if (const auto self = current())
                     self->setLastPresentInterstitialTime(now());
             },
         .didDismiss =
             [current] {
                 if (const auto self = current()) {
                     self->interstitial_.reset();
                     self->setCanInterstialShow(false);
                     post(kNotificationAdvertiseInterstitialDidDismiss);
                 }
             }});
}

bool KelvorBytedanceAdvertiseController::interstitialLoadingState() {
    return interstitial_ != nullptr;
}

bool KelvorBytedanceAdvertiseController::showInterstitial(const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : config().topMostController();
    if (isAlert(from) || !canInterstialShow() || !interstitial_)
        return false;
    setCanInterstialShow(false);
    interstitial_->present(from);
    setInterstitialShowCount(interstitialShowCount() + 1);
    return true;
}

bool KelvorBytedanceAdvertiseController::showInterstitialLoadIfNeeded(
    const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : config().topMostController();
    if (isAlert(from))
        return false;
    if (canInterstialShow() && interstitial_)
        return showInterstitial(from);
    loadInterstitialComplete([weak = weakSelf(), from](bool success, const auto&) {
        if (const auto self = weak.lock(); self && success)
            self->showInterstitial(from);
    });
    return true;
}

// Splash ad.

void KelvorBytedanceAdvertiseController::requestAppOpenAdComplete(AdLoadCompletion completion) {
    if (!config().internetConnected() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    if (splashAd_)
        splashAd_->setDelegate({});
    splashAd_.reset();
    setCanAppOpenAdShow(false);
    // A request still waiting is answered now; the replaced splash ad reports nothing more.
    replaceAppOpenAdFetchComplete(nullptr);
    if (isClickCountTooMany() || !isConfigureSetDone() ||
        config().bytedanceAppOpenAdID().isEmpty()) {
        fail(completion);
        return;
    }
    QString slotID = config().bytedanceAppOpenAdID();
    // Without a landscape slot the portrait one serves in landscape too.
    if (isLandscapeOrientation(currentOrientation()) &&
        !config().bytedanceLandscapeAppOpenAdID().isEmpty())
        slotID = config().bytedanceLandscapeAppOpenAdID();
    setAppOpenAdFetchComplete(std::move(completion));
    splashAd_ =
        std::make_shared<SimulatedFullScreenAd>(AdNetwork::Bytedance, AdKind::AppOpen, slotID);
    splashAd_->setTimeout(kSplashTimeout);
    watchSplashAd();
    splashAd_->load();
    setCurrOpenAdOrientation(currentOrientation());
}

void KelvorBytedanceAdvertiseController::watchSplashAd() {
    const auto weak = weakSelf();
    const SimulatedFullScreenAd* ad = splashAd_.get();
    const auto current = [weak, ad]() -> std::shared_ptr<KelvorBytedanceAdvertiseController> {
        const auto self = weak.lock();
        return self && self->splashAd_.get() == ad ? self : nullptr;
    };
    splashAd_->setDelegate({.didLoad =
                                [current] {
                                    if (const auto self = current()) {
                                        self->setAppOpenAdLoadTime(now());
                                        self->setCanAppOpenAdShow(true);
                                        self->setFullAndBannerAdsSuccessCount(
                                            self->fullAndBannerAdsSuccessCount() + 1);
                                        self->finishAppOpenAdFetch(true, std::nullopt);
                                    }
                                },
                            .didFailToLoad =
                                [current](const platform::Error& error) {
                                    if (const auto self = current()) {
                                        self->splashAd_.reset();
                                        self->setCanAppOpenAdShow(false);
                                        self->countFullScreenFailure();
                                        self->finishAppOpenAdFetch(false, error);
                                    }
                                },
                            .didFailToPresent =
                                [current](const platform::Error& error) {
                                    if (const auto self = current()) {
                                        // A splash that cannot render would fail again: drop it.
                                        self->splashAd_.reset();
                                        self->setCanAppOpenAdShow(false);
                                        self->runOpenAdPresentFailBlock(error);
                                    }
                                },
                            .didClick =
                                [current] {
                                    if (const auto self = current()) {
                                        self->setAppOpenAdClickCount(self->appOpenAdClickCount() +
                                                                     1);
                                        self->runOpenAdClickBlock();
                                    }
                                },
                            .didDismiss =
                                [current] {
                                    if (const auto self = current()) {
                                        self->setCanAppOpenAdShow(false);
                                        post(kNotificationAppOpenAdsDidDismiss);
                                        self->runOpenAdDismissBlock();
                                        self->setLastPresentOpenAdTime(now());
                                    }
                                }});
}

void KelvorBytedanceAdvertiseController::requestAppOpenAdIfNeededComplete(
    AdLoadCompletion completion) {
    if (!needsShowAdView() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    if (splashAd_) {
        if (completion)
            completion(true, std::nullopt);
        return;
    }
    requestAppOpenAdComplete(std::move(completion));
}

bool KelvorBytedanceAdvertiseController::showAppOpenAd() {
    if (!needsShowAdView() || !splashAd_)
        return false;
    const ScreenController from = config().topMostFullScreenViewController();
    setCanAppOpenAdShow(false);
    splashAd_->present(from);
    return true;
}

bool KelvorBytedanceAdvertiseController::tryToPresentAppOpenAd() {
    if (!needsShowAdView())
        return false;
    const qint64 orientation = currentOrientation();
    if (currOpenAdOrientation() != 0 && orientation != 0 && currOpenAdOrientation() != orientation)
        return tryToLoadAndPresentAppOpenAd();
    if (splashAd_)
        return showAppOpenAd();
    requestAppOpenAdComplete(nullptr);
    return false;
}

bool KelvorBytedanceAdvertiseController::tryToLoadAndPresentAppOpenAd() {
    return loadAndPresentAppOpenAd();
}

bool KelvorBytedanceAdvertiseController::presentAppOpenAdWithDismissBlock(AppOpenAdBlock dismiss,
                                                                          AppOpenAdBlock click,
                                                                          AppOpenAdFailBlock fail) {
    keepAppOpenAdBlocks(std::move(dismiss), std::move(click), std::move(fail));
    return showAppOpenAd();
}

void KelvorBytedanceAdvertiseController::clearAppOpenAdBlocks() {
    dropAppOpenAdBlocks();
}
