/*
 * Loads and presents Bytedance's full-screen videos and splash ads and takes its banner down,
 * while the base class keeps the state and the shared rules. A load first lets the base refuse it,
 * then stores the completion and a new ad object, attaches the ad's callbacks and starts it. Those
 * callbacks reach the controller through a holder that answers only while that same ad is held, so
 * late news of a replaced ad changes nothing. A show call presents the held ad or, in some
 * variants, loads one first.
 */
#include "ads/KelvorBytedanceAdvertiseController.h"

#include "platform/services/SimulatedAdClient.h"
#include "platform/services/SimulatedFullScreenAd.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ViewController.h"
#include "shell/KelvorQVSettingsAppConfig.h"

using platform::AdKind;
using platform::AdNetwork;
using platform::SimulatedFullScreenAd;

namespace {

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

} // namespace

KelvorBytedanceAdvertiseController::KelvorBytedanceAdvertiseController() {
    setIsConfigureSetDone(false);
}

void KelvorBytedanceAdvertiseController::initConfigureInfoWithCompletion(
    StartCompletion completion) {
    // No start is made when the client has started or is starting; beginStart has then answered or
    // queued the completion itself.
    if (!beginStart(std::move(completion)))
        return;
    platform::SimulatedAdClient& client = platform::SimulatedAdClient::shared(AdNetwork::Bytedance);
    client.setAppID(config().bytedanceBUSDKAppId());
    // The callback holds the controller weakly, so a pending start does not keep it alive.
    // startEnded passes the result to everyone waiting.
    client.start([weak = weak_from_this()](bool started, const auto&) {
        if (const auto self = weak.lock())
            self->startEnded(started);
    });
}

// Every fetch drops the shown banner and asks for a new one, whereas the base answers at once with
// a banner that is already loaded.
void KelvorBytedanceAdvertiseController::fetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    reFetchBannerViewInViewController(controller, std::move(complete));
}

void KelvorBytedanceAdvertiseController::closeAdvertise() {
    takeDownBanner();
}

void KelvorBytedanceAdvertiseController::removeBannerAdViewParluneTemporaryly() {
    takeDownBanner();
}

// Full-screen video.

void KelvorBytedanceAdvertiseController::loadInterstitialComplete(AdLoadCompletion completion) {
    // A refused load has already had its completion answered with a failure. Otherwise the
    // completion is untouched and can be moved into the controller below.
    if (refusesInterstitialLoad(completion))
        return;
    const QString portrait =
        chooseAdID(config().bytedanceInterstitialAdID(), config().bytedanceInterstitialAdIDs());
    const QString landscape = chooseAdID(config().bytedanceLandscapeInterstitialAdID(),
                                         config().bytedanceLandscapeInterstitialAdIDs());
    // The choice is made at load time: orientation 3 or 4 takes the landscape id, 1 the portrait
    // one. Turning the device later does not change the video.
    const QString adID = isLandscapeOrientation(currentOrientation()) ? landscape : portrait;
    // The new video is not ready before it downloaded, whatever the one it replaces was.
    setCanInterstialShow(false);
    setInterstitialFetchComplete(std::move(completion));
    setInterstitial(
        std::make_shared<SimulatedFullScreenAd>(AdNetwork::Bytedance, AdKind::Interstitial, adID));
    interstitial()->setDownloadsVideo(true);
    // Needs the new ad stored already, because it binds the callbacks to the interstitial held
    // now, and must come before load so that no callback is missed.
    watchInterstitial();
    interstitial()->load();
}

void KelvorBytedanceAdvertiseController::watchInterstitial() {
    const auto held = as<KelvorBytedanceAdvertiseController>(heldInterstitial());
    SimulatedFullScreenAd::Delegate delegate = interstitialDelegate();
    // The video counts as loaded only once it downloaded, not when its data arrives.
    delegate.didDownloadVideo = [held] {
        if (const auto self = held())
            self->interstitialReady();
    };
    delegate.willDismiss = [held] {
        // The spacing between ads is measured from the moment the video begins to close; the
        // splash below takes its time after the close.
        if (const auto self = held())
            self->setLastPresentInterstitialTime(now());
    };
    interstitial()->setDelegate(std::move(delegate));
}

// Yes while an interstitial is held at all, so also once it is ready or on screen.
bool KelvorBytedanceAdvertiseController::interstitialLoadingState() {
    return interstitial() != nullptr;
}

bool KelvorBytedanceAdvertiseController::showInterstitial(const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : config().topMostController();
    // Nothing is presented over an alert, nor before the download has set the flag.
    if (std::dynamic_pointer_cast<platform::AlertController>(from) || !canInterstialShow() ||
        !interstitial())
        return false;
    // Cleared before presenting, so a second call finds no ready video and answers no.
    setCanInterstialShow(false);
    interstitial()->present(from);
    setInterstitialShowCount(interstitialShowCount() + 1);
    return true;
}

// Yes means that a video was presented or that the load path was taken; in the second case it
// appears on the same controller once ready.
bool KelvorBytedanceAdvertiseController::showInterstitialLoadIfNeeded(
    const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    const ScreenController from = controller ? controller : config().topMostController();
    if (std::dynamic_pointer_cast<platform::AlertController>(from))
        return false;
    if (canInterstialShow() && interstitial())
        return showInterstitial(from);
    loadAndShowInterstitial(from);
    return true;
}

// Splash ad.

void KelvorBytedanceAdvertiseController::requestAppOpenAdComplete(AdLoadCompletion completion) {
    if (!config().internetConnected() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    // The portrait id is the one checked here, so it must be set even when the landscape slot is
    // used below.
    if (!beginAppOpenAdRequest(std::move(completion), config().bytedanceAppOpenAdID()))
        return;
    QString slotID = config().bytedanceAppOpenAdID();
    // Without a landscape slot the portrait one serves in landscape too.
    if (isLandscapeOrientation(currentOrientation()) &&
        !config().bytedanceLandscapeAppOpenAdID().isEmpty())
        slotID = config().bytedanceLandscapeAppOpenAdID();
    setHeldAppOpenAd(
        std::make_shared<SimulatedFullScreenAd>(AdNetwork::Bytedance, AdKind::AppOpen, slotID));
    splashAd()->setTimeout(kSplashTimeout);
    watchSplashAd();
    splashAd()->load();
    // Remembered so that tryToPresentAppOpenAd can tell whether the splash still fits the screen.
    setCurrOpenAdOrientation(currentOrientation());
}

void KelvorBytedanceAdvertiseController::watchSplashAd() {
    const auto held = as<KelvorBytedanceAdvertiseController>(heldAppOpenAdOnly());
    SimulatedFullScreenAd::Delegate delegate = appOpenAdDelegate();
    delegate.didLoad = [held] {
        if (const auto self = held())
            self->appOpenAdReady();
    };
    delegate.didFailToLoad = [held](const platform::Error& error) {
        if (const auto self = held()) {
            // The ad is let go before the completion runs, so a completion that asks again starts
            // a new load instead of finding the failed splash.
            self->setHeldAppOpenAd(nullptr);
            self->setCanAppOpenAdShow(false);
            self->countFullScreenFailure();
            self->finishAppOpenAdFetch(false, error);
        }
    };
    delegate.didFailToPresent = [held](const platform::Error& error) {
        if (const auto self = held()) {
            // A splash that cannot render would fail again each time it is shown: drop it.
            self->setHeldAppOpenAd(nullptr);
            self->setCanAppOpenAdShow(false);
            self->runOpenAdPresentFailBlock(error);
        }
    };
    // The close time is taken once the splash closed.
    delegate.didDismiss = [held, closed = delegate.didDismiss] {
        if (const auto self = held()) {
            // The shared close handler was copied into this callback before being replaced, so it
            // still runs. The time is set through the same pointer, without asking the holder
            // again, and is stored even if closing let the ad go.
            closed();
            self->setLastPresentOpenAdTime(now());
        }
    };
    splashAd()->setDelegate(std::move(delegate));
}

void KelvorBytedanceAdvertiseController::requestAppOpenAdIfNeededComplete(
    AdLoadCompletion completion) {
    if (!needsShowAdView() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    // A held splash is kept and answered as a success, whereas requestAppOpenAdComplete would drop
    // it and load another.
    if (splashAd()) {
        if (completion)
            completion(true, std::nullopt);
        return;
    }
    requestAppOpenAdComplete(std::move(completion));
}

bool KelvorBytedanceAdvertiseController::showAppOpenAd() {
    if (!needsShowAdView() || !splashAd())
        return false;
    setCanAppOpenAdShow(false);
    splashAd()->present(config().topMostFullScreenViewController());
    return true;
}

bool KelvorBytedanceAdvertiseController::tryToPresentAppOpenAd() {
    if (!needsShowAdView())
        return false;
    const qint64 orientation = currentOrientation();
    // A splash requested in portrait (1) with the screen now at 3 is replaced by a new one; 3
    // against 4 counts as a change too. A 0 on either side skips the comparison.
    if (currOpenAdOrientation() != 0 && orientation != 0 && currOpenAdOrientation() != orientation)
        return tryToLoadAndPresentAppOpenAd();
    if (splashAd())
        return showAppOpenAd();
    // With nothing held, this only starts a load for a later call to present, hence the no.
    requestAppOpenAdComplete(nullptr);
    return false;
}

bool KelvorBytedanceAdvertiseController::tryToLoadAndPresentAppOpenAd() {
    return loadAndPresentAppOpenAd();
}
