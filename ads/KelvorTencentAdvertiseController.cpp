/*
 * Runs the Tencent client's start, banner, interstitial and splash ad on top of the base class,
 * which holds the ads, their completions and the show permissions. The start registers the app ID
 * first and then starts the client. Both full-screen kinds load in the same order: keep the
 * completion, hold a new ad, install its delegate, then load, so that the delegate is in place for
 * the first result. Showing needs a valid held ad and lowers the matching show permission before
 * presenting.
 */
#include "ads/KelvorTencentAdvertiseController.h"

#include "ads/KelvorAdsBannerSize.h"
#include "platform/services/SimulatedAdClient.h"
#include "platform/services/SimulatedBannerView.h"
#include "platform/services/SimulatedFullScreenAd.h"
#include "platform/ui/AlertController.h"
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

// Read both when an interstitial is loaded and when it is shown.
bool fullScreenVariant() {
    return config().tencentInterstitialAdDisplayType() ==
           KelvorTencentAdvertiseController::kFullScreenDisplayType;
}

} // namespace

KelvorTencentAdvertiseController::KelvorTencentAdvertiseController() {
    setIsConfigureSetDone(false);
}

KelvorAdvertiseController::ScreenController
KelvorTencentAdvertiseController::topMostController() const {
    return config().topMostController();
}

void KelvorTencentAdvertiseController::initConfigureInfoWithCompletion(StartCompletion completion) {
    // When beginStart returns false, this call leaves the client alone.
    if (!beginStart(std::move(completion)))
        return;
    platform::SimulatedAdClient& client = platform::SimulatedAdClient::shared(AdNetwork::Tencent);
    // Registration has to come before the start. If the client refuses the ID, the start ends as
    // failed without client.start being called.
    if (!client.registerAppID(config().tencentAdSDKAppId())) {
        startEnded(false);
        return;
    }
    // The weak reference keeps a pending start from holding this controller alive.
    client.start([weak = weak_from_this()](bool started, const auto&) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Applied after a successful start but before startEnded reports it, so the audio setting
        // is in place before anyone told of the start goes on to load an ad.
        if (started)
            platform::SimulatedAdClient::shared(AdNetwork::Tencent)
                .setManagesAudioSession(config().enableADLibraryAudioSessionSetting());
        self->startEnded(started);
    });
}

// Banner.

void KelvorTencentAdvertiseController::fetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    reFetchBannerViewInViewController(controller, std::move(complete));
}

void KelvorTencentAdvertiseController::loadBannerView(const ScreenController& controller) {
    // An existing banner is kept; only reloadLoadBannerView builds a new one over it.
    if (bannerView())
        return;
    reloadLoadBannerView(controller);
}

void KelvorTencentAdvertiseController::reloadLoadBannerView(const ScreenController& controller) {
    if (!config().internetConnected()) {
        // Offline, a banner that has loaded stays as it is, and no request is made in either case.
        if (!isBannerViewLoaded())
            generateBannerAdAndCallback();
        return;
    }
    // Unlike the offline case, this one applies even when a banner has already loaded.
    if (isClickCountTooMany()) {
        generateBannerAdAndCallback();
        return;
    }
    // The width falls back to 0 when there is no controller or its view does not exist, and the
    // size is then chosen for 0.
    const double width = controller && controller->view() ? controller->view()->width() : 0;
    auto* view = new SimulatedBannerView(
        AdNetwork::Tencent, chooseAdID(config().tencentBannerAdID(), config().tencentBannerAdIDs()),
        KelvorAdsBannerSize::sizeForWidth(width, isPad()));
    view->setAnimated(true);
    view->setRefreshInterval(kBannerRefreshSeconds);
    buildBannerView(view, false);
}

void KelvorTencentAdvertiseController::closeAdvertise() {
    takeDownBanner();
}

void KelvorTencentAdvertiseController::removeBannerAdViewParluneTemporaryly() {
    takeDownBanner();
}

// Interstitial.

void KelvorTencentAdvertiseController::loadInterstitialComplete(AdLoadCompletion completion) {
    // Has to see the completion before it is moved from below.
    if (refusesInterstitialLoad(completion))
        return;
    const QString adID =
        chooseAdID(config().tencentInterstitialAdID(), config().tencentInterstitialAdIDs());
    setInterstitialFetchComplete(std::move(completion));
    // The ad must be held before watchInterstitial runs, because that sets the delegate on the
    // held ad.
    setInterstitial(
        std::make_shared<SimulatedFullScreenAd>(AdNetwork::Tencent, AdKind::Interstitial, adID));
    interstitial()->setVideoMuted(true);
    interstitial()->setAllowsCellularAutoPlay(true);
    interstitial()->setFullScreenVariant(fullScreenVariant());
    watchInterstitial();
    interstitial()->load();
}

// Starts from the base class's delegate and replaces only the load and dismissal handlers, so its
// other handlers stay in force.
void KelvorTencentAdvertiseController::watchInterstitial() {
    const auto held = as<KelvorTencentAdvertiseController>(heldInterstitial());
    SimulatedFullScreenAd::Delegate delegate = interstitialDelegate();
    delegate.didLoad = [held] {
        if (const auto self = held())
            self->interstitialReady();
    };
    // The close time is taken once the interstitial closed.
    delegate.didDismiss = [held, closed = delegate.didDismiss] {
        // The inherited dismissal handler was copied into closed before being replaced, and it
        // runs first. The controller is locked for the whole block, so the time can still be
        // written after it.
        if (const auto self = held()) {
            closed();
            self->setLastPresentInterstitialTime(now());
        }
    };
    interstitial()->setDelegate(std::move(delegate));
}

bool KelvorTencentAdvertiseController::interstitialLoadingState() {
    // True for any held interstitial, whether it is still loading or already loaded.
    return interstitial() != nullptr;
}

bool KelvorTencentAdvertiseController::showInterstitial(const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : topMostController();
    // An alert on screen blocks the interstitial, and so does a missing, invalid or not yet
    // permitted one. None of these refusals changes any state, so the held ad can be tried again.
    if (std::dynamic_pointer_cast<platform::AlertController>(from) || !canInterstialShow() ||
        !interstitial() || !interstitial()->isValid())
        return false;
    // Lowered before presenting, so a second call is refused until the permission is given again.
    setCanInterstialShow(false);
    // The display type is read again here, so the value at show time counts and not the one from
    // the load.
    interstitial()->setFullScreenVariant(fullScreenVariant());
    interstitial()->present(from);
    setInterstitialShowCount(interstitialShowCount() + 1);
    return true;
}

bool KelvorTencentAdvertiseController::showInterstitialLoadIfNeeded(
    const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : topMostController();
    if (std::dynamic_pointer_cast<platform::AlertController>(from))
        return false;
    // Without a permitted, valid interstitial the call goes on to load one. The true returned
    // there means that a load and show was asked for, not that an ad is on screen.
    if (canInterstialShow() && interstitial() && interstitial()->isValid())
        return showInterstitial(from);
    loadAndShowInterstitial(from);
    return true;
}

// Splash ad.

void KelvorTencentAdvertiseController::requestAppOpenAdComplete(AdLoadCompletion completion) {
    // Tablets get no splash ad from this network, whatever the settings say.
    if (isPad() || !config().internetConnected() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    if (!beginAppOpenAdRequest(std::move(completion), config().tencentAppOpenAdID()))
        return;
    setHeldAppOpenAd(std::make_shared<SimulatedFullScreenAd>(AdNetwork::Tencent, AdKind::AppOpen,
                                                             config().tencentAppOpenAdID()));
    // The timeout and the delegate are set before load, so both apply to the whole fetch.
    splashAd()->setTimeout(kSplashFetchDelay);
    watchSplashAd();
    splashAd()->load();
}

void KelvorTencentAdvertiseController::watchSplashAd() {
    const auto held = as<KelvorTencentAdvertiseController>(heldAppOpenAdOnly());
    // The client's one failure report, for a failed load as for a failed presentation.
    const auto failed = [held](const platform::Error& error) {
        // The ad is released and the permission lowered before the two callbacks run, so code they
        // call finds no failed ad still held. Both callbacks are run because this one report
        // serves a failed load and a failed presentation alike.
        if (const auto self = held()) {
            self->countFullScreenFailure();
            self->setHeldAppOpenAd(nullptr);
            self->setCanAppOpenAdShow(false);
            self->finishAppOpenAdFetch(false, error);
            self->runOpenAdPresentFailBlock(error);
        }
    };
    SimulatedFullScreenAd::Delegate delegate = appOpenAdDelegate();
    delegate.didLoad = [held] {
        if (const auto self = held()) {
            // The orientation is recorded before the ad is announced as ready, so whoever hears of
            // it can already read the value.
            self->setCurrOpenAdOrientation(currentOrientation());
            self->appOpenAdReady();
        }
    };
    delegate.didFailToLoad = failed;
    delegate.didFailToPresent = failed;
    // The splash time is taken as the closing begins, whereas the interstitial's is taken once it
    // has closed.
    delegate.willDismiss = [held] {
        if (const auto self = held())
            self->setLastPresentOpenAdTime(now());
    };
    splashAd()->setDelegate(std::move(delegate));
}

void KelvorTencentAdvertiseController::requestAppOpenAdIfNeededComplete(
    AdLoadCompletion completion) {
    // Tested before the held ad, so an ad loaded earlier is not reported as available once ads are
    // switched off.
    if (!needsShowAdView() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    if (splashAd()) {
        if (completion)
            completion(true, std::nullopt);
        return;
    }
    requestAppOpenAdComplete(std::move(completion));
}

bool KelvorTencentAdvertiseController::showAppOpenAd() {
    if (!needsShowAdView() || !splashAd() || !splashAd()->isValid())
        return false;
    // The splash is presented from the window's root, not from the top-most screen. Without a root
    // the call returns before touching the permission, and the ad stays held.
    platform::Window* window = platform::Window::keyWindow();
    const ScreenController root = window ? window->rootViewController() : nullptr;
    if (!root)
        return false;
    setCanAppOpenAdShow(false);
    splashAd()->present(root);
    return true;
}

bool KelvorTencentAdvertiseController::tryToPresentAppOpenAd() {
    if (!needsShowAdView())
        return false;
    // Presents at once or prepares for a later call. With no valid ad the first call starts a load
    // and returns false, and a call made after that load succeeded can present the ad.
    if (splashAd() && splashAd()->isValid())
        return showAppOpenAd();
    requestAppOpenAdComplete(nullptr);
    return false;
}

bool KelvorTencentAdvertiseController::tryToLoadAndPresentAppOpenAd() {
    return loadAndPresentAppOpenAd();
}
