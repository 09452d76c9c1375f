#include "ads/KelvorTencentAdvertiseController.h"

#include "ads/KelvorAdsBannerSize.h"
#include "platform/services/SimulatedAdClient.h"
#include "platform/services/SimulatedBannerView.h"
#include "platform/services/SimulatedFullScreenAd.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"

using platform::AdKind;
using platform::AdNetwork;
using platform::SimulatedBannerView;
using platform::SimulatedFullScreenAd;

namespace {

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

bool isAlert(const KelvorAdvertiseController::ScreenController& controller) {
    return std::dynamic_pointer_cast<platform::AlertController>(controller) != nullptr;
}

bool fullScreenVariant() {
    return config().tencentInterstitialAdDisplayType() ==
           KelvorTencentAdvertiseController::kFullScreenDisplayType;
}

} // namespace

KelvorTencentAdvertiseController::KelvorTencentAdvertiseController() {
    setIsConfigureSetDone(false);
}

KelvorTencentAdvertiseController::~KelvorTencentAdvertiseController() {
    if (bannerView_ && !bannerView_->parentWidget())
        delete bannerView_.data();
}

std::weak_ptr<KelvorTencentAdvertiseController> KelvorTencentAdvertiseController::weakSelf() {
    return std::static_pointer_cast<KelvorTencentAdvertiseController>(shared_from_this());
}

KelvorAdvertiseController::ScreenController
KelvorTencentAdvertiseController::topMostController() const {
    return config().topMostController();
}

void KelvorTencentAdvertiseController::initConfigureInfo() {
    if (!isConfigureSetDone())
        initConfigureInfoWithCompletion(nullptr);
}

void KelvorTencentAdvertiseController::initConfigureInfoWithCompletion(StartCompletion completion) {
    if (isConfigureSetDone()) {
        if (completion)
            completion(true);
        return;
    }
    platform::SimulatedAdClient& client = platform::SimulatedAdClient::shared(AdNetwork::Tencent);
    if (!client.registerAppID(config().tencentAdSDKAppId())) {
        setIsConfigureSetDone(false);
        if (completion)
            completion(false);
        return;
    }
    client.start([weak = weakSelf(), completion](bool started, const auto&) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (started)
            platform::SimulatedAdClient::shared(AdNetwork::Tencent)
                .setManagesAudioSession(config().enableADLibraryAudioSessionSetting());
        self->setIsConfigureSetDone(started);
        if (completion)
            completion(started);
    });
}

// Banner.

void KelvorTencentAdvertiseController::fetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    reFetchBannerViewInViewController(controller, std::move(complete));
}

void KelvorTencentAdvertiseController::loadBannerView(const ScreenController& controller) {
    if (bannerView_)
        return;
    reloadLoadBannerView(controller);
}

void KelvorTencentAdvertiseController::reloadLoadBannerView(const ScreenController& controller) {
    if (!config().internetConnected()) {
        if (!isBannerViewLoaded())
            generateBannerAdAndCallback();
        return;
    }
    if (isClickCountTooMany()) {
        generateBannerAdAndCallback();
        return;
    }
    buildBannerView(controller);
}

void KelvorTencentAdvertiseController::buildBannerView(const ScreenController& controller) {
    dropBannerView();
    const double width = controller && controller->view() ? controller->view()->width() : 0;
    const QString adID = chooseAdID(config().tencentBannerAdID(), config().tencentBannerAdIDs());
    bannerView_ = new SimulatedBannerView(AdNetwork::Tencent, adID,
                                          KelvorAdsBannerSize::sizeForWidth(width, isPad()));
    bannerView_->setAnimated(true);
    bannerView_->setRefreshInterval(kBannerRefreshSeconds);
    const auto weak = weakSelf();
    bannerView_->setDelegate(
        {.didReceiveAd =
             [weak] {
                 const auto self = weak.lock();
                 if (!self || !self->bannerView_)
                     return;
                 QWidget* container = self->showInBannerView(self->bannerView_);
                 self->setIsBannerViewLoaded(true);
                 if (const BannerCompletion complete = self->handler())
                     complete(container);
             },
         .didFailToReceiveAd =
             [weak](const platform::Error&) {
                 const auto self = weak.lock();
                 if (!self || self->isBannerViewLoaded())
                     return;
                 self->generateBannerAdAndCallback();
                 if (!self->showBannerView())
                     self->dropBannerView();
             },
         .didRender = nullptr,
         .didFailToRender = nullptr,
         .didClick =
             [weak] {
                 if (const auto self = weak.lock()) {
                     self->setBannerAdClickCount(self->bannerAdClickCount() + 1);
                     self->checkClickCountAndDealWithIt();
                 }
             }});
    bannerView_->load();
}

void KelvorTencentAdvertiseController::dropBannerView() {
    if (!bannerView_)
        return;
    bannerView_->setDelegate({});
    if (!bannerView_->parentWidget())
        delete bannerView_.data();
    bannerView_ = nullptr;
}

void KelvorTencentAdvertiseController::generateBannerAdAndCallback() {
    if (const BannerCompletion complete = handler())
        complete(nullptr);
}

void KelvorTencentAdvertiseController::checkClickCountAndDealWithIt() {
    if (isClickCountTooMany())
        removeBannerAdViewParluneTemporaryly();
}

void KelvorTencentAdvertiseController::closeAdvertise() {
    if (bannerView_)
        platform::View::removeFromSuperview(bannerView_);
    dropBannerView();
    if (QWidget* container = showBannerView())
        platform::View::removeFromSuperview(container);
    setShowBannerView(nullptr);
    setIsBannerViewLoaded(false);
}

void KelvorTencentAdvertiseController::removeBannerAdViewParluneTemporaryly() {
    closeAdvertise();
}

// Interstitial.

void KelvorTencentAdvertiseController::loadInterstitialComplete(AdLoadCompletion completion) {
    if (!needsShowAdView() || !config().internetConnected() || isClickCountTooMany() ||
        !isConfigureSetDone() || (interstitial_ && !canInterstialShow())) {
        fail(completion);
        return;
    }
    const QString adID =
        chooseAdID(config().tencentInterstitialAdID(), config().tencentInterstitialAdIDs());
    if (interstitial_)
        interstitial_->setDelegate({});
    setInterstitialFetchComplete(std::move(completion));
    interstitial_ =
        std::make_shared<SimulatedFullScreenAd>(AdNetwork::Tencent, AdKind::Interstitial, adID);
    interstitial_->setVideoMuted(true);
    interstitial_->setAllowsCellularAutoPlay(true);
    interstitial_->setFullScreenVariant(fullScreenVariant());
    watchInterstitial();
    interstitial_->load();
}

void KelvorTencentAdvertiseController::watchInterstitial() {
    const auto weak = weakSelf();
    const SimulatedFullScreenAd* ad = interstitial_.get();
    const auto current = [weak, ad]() -> std::shared_ptr<KelvorTencentAdvertiseController> {
        const auto self = weak.lock();
        return self && self->interstitial_.get() == ad ? self : nullptr;
    };
    interstitial_->setDelegate(
        {.didLoad =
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
         .didDismiss =
             [current] {
                 if (const auto self = current()) {
                     self->interstitial_.reset();
                     self->setCanInterstialShow(false);
                     post(kNotificationAdvertiseInterstitialDidDismiss);
                     self->setLastPresentInterstitialTime(now());
                 }
             }});
}

bool KelvorTencentAdvertiseController::interstitialLoadingState() {
    return interstitial_ != nullptr;
}

bool KelvorTencentAdvertiseController::showInterstitial(const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : topMostController();
    if (isAlert(from) || !canInterstialShow() || !interstitial_ || !interstitial_->isValid())
        return false;
    setCanInterstialShow(false);
    interstitial_->setFullScreenVariant(fullScreenVariant());
    interstitial_->present(from);
    setInterstitialShowCount(interstitialShowCount() + 1);
    return true;
}

bool KelvorTencentAdvertiseController::showInterstitialLoadIfNeeded(
    const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : topMostController();
    if (isAlert(from))
        return false;
    if (canInterstialShow() && interstitial_ && interstitial_->isValid())
        return showInterstitial(from);
    loadInterstitialComplete([weak = weakSelf(), from](bool success, const auto&) {
        if (const auto self = weak.lock(); self && success)
            self->showInterstitial(from);
    });
    return true;
}

// Splash ad.

void KelvorTencentAdvertiseController::requestAppOpenAdComplete(AdLoadCompletion completion) {
    if (isPad() || !config().internetConnected() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    if (splashAd_)
        splashAd_->setDelegate({});
    splashAd_.reset();
    setCanAppOpenAdShow(false);
    // A request still waiting is answered now; the replaced splash ad reports nothing more.
    replaceAppOpenAdFetchComplete(nullptr);
    if (isClickCountTooMany() || !isConfigureSetDone() || config().tencentAppOpenAdID().isEmpty()) {
        fail(completion);
        return;
    }
    setAppOpenAdFetchComplete(std::move(completion));
    splashAd_ = std::make_shared<SimulatedFullScreenAd>(AdNetwork::Tencent, AdKind::AppOpen,
                                                        config().tencentAppOpenAdID());
    splashAd_->setTimeout(kSplashFetchDelay);
    watchSplashAd();
    splashAd_->load();
}

void KelvorTencentAdvertiseController::watchSplashAd() {
    const auto weak = weakSelf();
    const SimulatedFullScreenAd* ad = splashAd_.get();
    const auto current = [weak, ad]() -> std::shared_ptr<KelvorTencentAdvertiseController> {
        const auto self = weak.lock();
        return self && self->splashAd_.get() == ad ? self : nullptr;
    };
    // The client's one failure report, for a failed load as for a failed presentation.
    const auto failed = [current](const platform::Error& error) {
        if (const auto self = current()) {
            self->countFullScreenFailure();
            self->splashAd_.reset();
            self->setCanAppOpenAdShow(false);
            self->finishAppOpenAdFetch(false, error);
            self->runOpenAdPresentFailBlock(error);
        }
    };
    splashAd_->setDelegate({.didLoad =
                                [current] {
                                    if (const auto self = current()) {
                                        self->setFullAndBannerAdsSuccessCount(
                                            self->fullAndBannerAdsSuccessCount() + 1);
                                        self->setCanAppOpenAdShow(true);
                                        self->setAppOpenAdLoadTime(now());
                                        self->finishAppOpenAdFetch(true, std::nullopt);
                                        self->setCurrOpenAdOrientation(currentOrientation());
                                    }
                                },
                            .didFailToLoad = failed,
                            .didFailToPresent = failed,
                            .didClick =
                                [current] {
                                    if (const auto self = current()) {
                                        self->setAppOpenAdClickCount(self->appOpenAdClickCount() +
                                                                     1);
                                        self->runOpenAdClickBlock();
                                    }
                                },
                            .willDismiss =
                                [current] {
                                    if (const auto self = current())
                                        self->setLastPresentOpenAdTime(now());
                                },
                            .didDismiss =
                                [current] {
                                    if (const auto self = current()) {
                                        self->setCanAppOpenAdShow(false);
                                        post(kNotificationAppOpenAdsDidDismiss);
                                        self->runOpenAdDismissBlock();
                                    }
                                }});
}

void KelvorTencentAdvertiseController::requestAppOpenAdIfNeededComplete(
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

bool KelvorTencentAdvertiseController::showAppOpenAd() {
    if (!needsShowAdView() || !splashAd_ || !splashAd_->isValid())
        return false;
    platform::Window* window = platform::Window::keyWindow();
    const ScreenController root = window ? window->rootViewController() : nullptr;
    if (!root)
        return false;
    setCanAppOpenAdShow(false);
    splashAd_->present(root);
    return true;
}

bool KelvorTencentAdvertiseController::tryToPresentAppOpenAd() {
    if (!needsShowAdView())
        return false;
    if (splashAd_ && splashAd_->isValid())
        return showAppOpenAd();
    requestAppOpenAdComplete(nullptr);
    return false;
}

bool KelvorTencentAdvertiseController::tryToLoadAndPresentAppOpenAd() {
    return loadAndPresentAppOpenAd();
}

bool KelvorTencentAdvertiseController::presentAppOpenAdWithDismissBlock(AppOpenAdBlock dismiss,
                                                                        AppOpenAdBlock click,
                                                                        AppOpenAdFailBlock fail) {
    keepAppOpenAdBlocks(std::move(dismiss), std::move(click), std::move(fail));
    return showAppOpenAd();
}

void KelvorTencentAdvertiseController::clearAppOpenAdBlocks() {
    dropAppOpenAdBlocks();
}
