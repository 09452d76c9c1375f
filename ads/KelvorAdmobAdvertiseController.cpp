#include "ads/KelvorAdmobAdvertiseController.h"

#include "platform/foundation/Log.h"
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

constexpr double kSecondsPerHour = 3600;

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

// The width a banner may take on the top-most screen: its view less the side safe areas.
double topMostBannerWidth() {
    const auto top = config().topMostController();
    if (!top || !top->view())
        return 0;
    const QMargins insets = top->safeAreaInsets();
    return top->view()->width() - insets.left() - insets.right();
}

bool isAlert(const KelvorAdvertiseController::ScreenController& controller) {
    return std::dynamic_pointer_cast<platform::AlertController>(controller) != nullptr;
}

} // namespace

KelvorAdmobAdvertiseController::KelvorAdmobAdvertiseController() {
    setIsConfigureSetDone(false);
    if (isPad()) {
        portraitBannerAdSize_ = kTabletBannerSize;
        landscapeBannerAdSize_ = kTabletBannerSize;
    }
}

KelvorAdmobAdvertiseController::~KelvorAdmobAdvertiseController() {
    if (bannerView_ && !bannerView_->parentWidget())
        delete bannerView_.data();
}

std::weak_ptr<KelvorAdmobAdvertiseController> KelvorAdmobAdvertiseController::weakSelf() {
    return std::static_pointer_cast<KelvorAdmobAdvertiseController>(shared_from_this());
}

void KelvorAdmobAdvertiseController::initConfigureInfo() {
    if (!isConfigureSetDone())
        initConfigureInfoWithCompletion(nullptr);
}

void KelvorAdmobAdvertiseController::initConfigureInfoWithCompletion(StartCompletion completion) {
    if (isConfigureSetDone()) {
        if (completion)
            completion(true);
        return;
    }
    platform::SimulatedAdClient::shared(AdNetwork::Admob)
        .startReportingAdapters(
            [weak = weakSelf(),
             completion](const QList<platform::SimulatedAdClient::AdapterStatus>& statuses) {
                const auto self = weak.lock();
                if (!self)
                    return;
                self->setIsConfigureSetDone(
                    std::any_of(statuses.begin(), statuses.end(),
                                [](const auto& status) { return status.ready; }));
                if (completion)
                    completion(self->isConfigureSetDone());
            });
}

// Banner.

void KelvorAdmobAdvertiseController::loadBannerView(const ScreenController& controller) {
    if (bannerView_)
        return;
    reloadLoadBannerView(controller);
}

void KelvorAdmobAdvertiseController::reloadLoadBannerView(const ScreenController&) {
    // A banner that cannot be replaced must not stay behind: later fetches would wait for it
    // for ever.
    dropBannerView();
    if (!config().internetConnected()) {
        if (!isBannerViewLoaded())
            generateBannerAdAndCallback();
        return;
    }
    if (isClickCountTooMany() || !isConfigureSetDone()) {
        generateBannerAdAndCallback();
        return;
    }
    buildBannerView();
}

void KelvorAdmobAdvertiseController::buildBannerView() {
    const QRect screen = platform::Window::mainScreenBounds();
    const bool wide = screen.width() > screen.height();
    QSizeF size = wide ? landscapeBannerAdSize_ : portraitBannerAdSize_;
    if (config().shouldUseAnchoredAdaptiveBannerAd()) {
        const double width = topMostBannerWidth();
        if (width > 0)
            size = wide ? SimulatedBannerView::landscapeAnchoredAdaptiveSize(width)
                        : SimulatedBannerView::portraitAnchoredAdaptiveSize(width);
    }
    const QString adID = chooseAdID(config().admobBannerAdID(), config().admobBannerAdIDs());
    bannerView_ = new SimulatedBannerView(AdNetwork::Admob, adID, size);
    const auto weak = weakSelf();
    bannerView_->setDelegate({.didReceiveAd =
                                  [weak] {
                                      if (const auto self = weak.lock())
                                          self->bannerReceived();
                                  },
                              .didFailToReceiveAd =
                                  [weak](const platform::Error&) {
                                      if (const auto self = weak.lock())
                                          self->bannerFailed();
                                  },
                              .didRender = nullptr,
                              .didFailToRender = nullptr,
                              .didClick =
                                  [weak] {
                                      if (const auto self = weak.lock())
                                          self->bannerClicked();
                                  }});
    bannerView_->setKeywords(config().admobAdKeyWords());
    bannerView_->load();
}

void KelvorAdmobAdvertiseController::dropBannerView() {
    if (!bannerView_)
        return;
    bannerView_->setDelegate({});
    // Only a view still waiting for its container is ours to delete; a shown one goes with
    // its container.
    if (!bannerView_->parentWidget())
        delete bannerView_.data();
    bannerView_ = nullptr;
}

void KelvorAdmobAdvertiseController::bannerReceived() {
    setFullAndBannerAdsSuccessCount(fullAndBannerAdsSuccessCount() + 1);
    QWidget* container = showInBannerView(bannerView_);
    setIsBannerViewLoaded(true);
    if (const BannerCompletion complete = handler())
        complete(container);
}

void KelvorAdmobAdvertiseController::bannerFailed() {
    if (isBannerViewLoaded())
        return;
    generateBannerAdAndCallback();
    if (!showBannerView())
        dropBannerView();
}

void KelvorAdmobAdvertiseController::bannerClicked() {
    setBannerAdClickCount(bannerAdClickCount() + 1);
    checkClickCountAndDealWithIt();
}

void KelvorAdmobAdvertiseController::generateBannerAdAndCallback() {
    if (const BannerCompletion complete = handler())
        complete(nullptr);
}

void KelvorAdmobAdvertiseController::checkClickCountAndDealWithIt() {
    if (isClickCountTooMany())
        removeBannerAdViewParluneTemporaryly();
}

void KelvorAdmobAdvertiseController::closeAdvertise() {
    if (bannerView_)
        platform::View::removeFromSuperview(bannerView_);
    dropBannerView();
    if (QWidget* container = showBannerView())
        platform::View::removeFromSuperview(container);
    setShowBannerView(nullptr);
    setIsBannerViewLoaded(false);
}

void KelvorAdmobAdvertiseController::removeBannerAdViewParluneTemporaryly() {
    closeAdvertise();
}

QSizeF KelvorAdmobAdvertiseController::estimatedBannerAdViewSize() {
    return SimulatedBannerView::currentOrientationAnchoredAdaptiveSize(topMostBannerWidth());
}

// Interstitial.

void KelvorAdmobAdvertiseController::loadInterstitialComplete(AdLoadCompletion completion) {
    if (!needsShowAdView() || !config().internetConnected() || isClickCountTooMany() ||
        !isConfigureSetDone()) {
        fail(completion);
        return;
    }
    if (interstitial_ && !canInterstialShow()) {
        fail(completion);
        return;
    }
    const QString adID =
        chooseAdID(config().admobInterstitialAdID(), config().admobInterstitialAdIDs());
    setCanInterstialShow(false);
    interstitialLoading_ =
        std::make_shared<SimulatedFullScreenAd>(AdNetwork::Admob, AdKind::Interstitial, adID);
    interstitialLoading_->setKeywords(config().admobAdKeyWords());
    const auto weak = weakSelf();
    const SimulatedFullScreenAd* loading = interstitialLoading_.get();
    const auto ended = [weak, loading, completion](const std::optional<platform::Error>& error) {
        const auto self = weak.lock();
        if (self && self->interstitialLoading_.get() == loading)
            self->interstitialLoadEnded(error, completion);
    };
    interstitialLoading_->setDelegate(
        {.didLoad = [ended] { ended(std::nullopt); },
         .didFailToLoad = [ended](const platform::Error& error) { ended(error); }});
    interstitialLoading_->load();
}

void KelvorAdmobAdvertiseController::interstitialLoadEnded(
    const std::optional<platform::Error>& error, const AdLoadCompletion& completion) {
    const std::shared_ptr<SimulatedFullScreenAd> loaded = std::move(interstitialLoading_);
    if (error) {
        qCInfo(platform::lcParlune).noquote()
            << QStringLiteral("Failed to load interstitial ad with error: %1")
                   .arg(error->description);
        // The held interstitial was marked not ready when this load started; keeping it would
        // refuse every later load.
        interstitial_.reset();
        setCanInterstialShow(false);
        fail(completion, error);
        return;
    }
    interstitial_ = loaded;
    watchInterstitial();
    setCanInterstialShow(true);
    setFullAndBannerAdsSuccessCount(fullAndBannerAdsSuccessCount() + 1);
    if (completion)
        completion(true, std::nullopt);
}

void KelvorAdmobAdvertiseController::watchInterstitial() {
    const auto weak = weakSelf();
    const SimulatedFullScreenAd* ad = interstitial_.get();
    const auto current = [weak, ad]() -> std::shared_ptr<KelvorAdmobAdvertiseController> {
        const auto self = weak.lock();
        return self && self->interstitial_.get() == ad ? self : nullptr;
    };
    interstitial_->setDelegate({.didFailToPresent =
                                    [current](const platform::Error&) {
                                        // An interstitial that failed to present can neither be
                                        // shown nor replaced while it is held: drop it so the next
                                        // load runs.
                                        if (const auto self = current()) {
                                            self->interstitial_.reset();
                                            self->setCanInterstialShow(false);
                                        }
                                    },
                                .didClick =
                                    [current] {
                                        if (const auto self = current())
                                            self->setInterstitialClickCount(
                                                self->interstitialClickCount() + 1);
                                    },
                                .willDismiss =
                                    [current] {
                                        if (const auto self = current()) {
                                            post(kGoogleInterstitialWillDismissNotification);
                                            self->setLastPresentInterstitialTime(now());
                                        }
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

bool KelvorAdmobAdvertiseController::interstitialLoadingState() {
    return interstitial_ != nullptr;
}

bool KelvorAdmobAdvertiseController::showInterstitial(const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : config().topMostController();
    if (isAlert(from) || !interstitial_)
        return false;
    if (!interstitial_->canPresent(from) || !canInterstialShow())
        return false;
    setCanInterstialShow(false);
    interstitial_->present(from);
    setInterstitialShowCount(interstitialShowCount() + 1);
    return true;
}

bool KelvorAdmobAdvertiseController::showInterstitialLoadIfNeeded(
    const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    if (showInterstitial(controller))
        return true;
    loadInterstitialComplete([weak = weakSelf(), controller](bool success, const auto&) {
        if (const auto self = weak.lock(); self && success)
            self->showInterstitial(controller);
    });
    return true;
}

// App-open ad.

void KelvorAdmobAdvertiseController::requestAppOpenAdComplete(AdLoadCompletion completion) {
    if (!config().internetConnected() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    appOpenAd_.reset();
    setCanAppOpenAdShow(false);
    // A request still in flight is answered now; its ad, should it come, goes unused.
    appOpenAdLoading_.reset();
    replaceAppOpenAdFetchComplete(nullptr);
    if (isClickCountTooMany() || config().admobAppOpenAdID().isEmpty() || !isConfigureSetDone()) {
        fail(completion);
        return;
    }
    setAppOpenAdFetchComplete(std::move(completion));
    appOpenAdLoading_ = std::make_shared<SimulatedFullScreenAd>(AdNetwork::Admob, AdKind::AppOpen,
                                                                config().admobAppOpenAdID());
    const auto weak = weakSelf();
    const SimulatedFullScreenAd* loading = appOpenAdLoading_.get();
    const auto ended = [weak, loading](const std::optional<platform::Error>& error) {
        const auto self = weak.lock();
        if (self && self->appOpenAdLoading_.get() == loading)
            self->appOpenAdLoadEnded(error, nullptr);
    };
    appOpenAdLoading_->setDelegate(
        {.didLoad = [ended] { ended(std::nullopt); },
         .didFailToLoad = [ended](const platform::Error& error) { ended(error); }});
    appOpenAdLoading_->load();
}

void KelvorAdmobAdvertiseController::appOpenAdLoadEnded(const std::optional<platform::Error>& error,
                                                        const AdLoadCompletion&) {
    const std::shared_ptr<SimulatedFullScreenAd> loaded = std::move(appOpenAdLoading_);
    if (error) {
        finishAppOpenAdFetch(false, error);
        return;
    }
    appOpenAd_ = loaded;
    setCanAppOpenAdShow(true);
    watchAppOpenAd();
    setAppOpenAdLoadTime(now());
    setCurrOpenAdOrientation(currentOrientation());
    setFullAndBannerAdsSuccessCount(fullAndBannerAdsSuccessCount() + 1);
    finishAppOpenAdFetch(true, std::nullopt);
}

void KelvorAdmobAdvertiseController::watchAppOpenAd() {
    const auto weak = weakSelf();
    const SimulatedFullScreenAd* ad = appOpenAd_.get();
    const auto current = [weak, ad]() -> std::shared_ptr<KelvorAdmobAdvertiseController> {
        const auto self = weak.lock();
        return self && self->appOpenAd_.get() == ad ? self : nullptr;
    };
    appOpenAd_->setDelegate({.didFailToPresent =
                                 [current](const platform::Error& error) {
                                     if (const auto self = current()) {
                                         self->requestAppOpenAdComplete(nullptr);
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

void KelvorAdmobAdvertiseController::requestAppOpenAdIfNeededComplete(AdLoadCompletion completion) {
    if (!needsShowAdView() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    if (appOpenAd_ && wasLoadTimeLessThanNHoursAgo(kAppOpenAdKeepHours)) {
        if (completion)
            completion(true, std::nullopt);
        return;
    }
    requestAppOpenAdComplete(std::move(completion));
}

bool KelvorAdmobAdvertiseController::wasLoadTimeLessThanNHoursAgo(qint64 hours) const {
    if (!appOpenAdLoadTime())
        return false;
    const double seconds = double(appOpenAdLoadTime()->msecsTo(now())) / 1000.0;
    return seconds / kSecondsPerHour < double(hours);
}

bool KelvorAdmobAdvertiseController::showAppOpenAd() {
    if (!needsShowAdView())
        return false;
    if (!appOpenAd_ || !wasLoadTimeLessThanNHoursAgo(kAppOpenAdShowHours))
        return false;
    const ScreenController from = config().topMostFullScreenViewController();
    if (!appOpenAd_->canPresent(from))
        return false;
    setCanAppOpenAdShow(false);
    appOpenAd_->present(from);
    return true;
}

bool KelvorAdmobAdvertiseController::tryToPresentAppOpenAd() {
    const qint64 orientation = currentOrientation();
    if (currOpenAdOrientation() != 0 && orientation != 0 && currOpenAdOrientation() != orientation)
        return tryToLoadAndPresentAppOpenAd();
    if (showAppOpenAd())
        return true;
    requestAppOpenAdComplete(nullptr);
    return false;
}

bool KelvorAdmobAdvertiseController::tryToLoadAndPresentAppOpenAd() {
    return loadAndPresentAppOpenAd();
}

bool KelvorAdmobAdvertiseController::presentAppOpenAdWithDismissBlock(AppOpenAdBlock dismiss,
                                                                      AppOpenAdBlock click,
                                                                      AppOpenAdFailBlock fail) {
    keepAppOpenAdBlocks(std::move(dismiss), std::move(click), std::move(fail));
    return showAppOpenAd();
}

void KelvorAdmobAdvertiseController::clearAppOpenAdBlocks() {
    dropAppOpenAdBlocks();
}
