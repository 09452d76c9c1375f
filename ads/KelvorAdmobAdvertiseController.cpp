/*
 * Runs Admob banners, interstitials and app-open ads on top of a base class that supplies the
 * flags, counters and completion bookkeeping. Both full-screen kinds take the same path: loadAd
 * parks the loading ad in a slot member, an ended handler moves it to the held place, a watch
 * method swaps the loading delegate for a presenting one, and a show method presents it. A newer
 * load takes over the slot, which silences the older one. Banners go another way: the old view is
 * dropped first, and a new one is built only once isConfigureSetDone() is true, which the
 * constructor turns off.
 */
#include "ads/KelvorAdmobAdvertiseController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SharedSelf.h"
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

constexpr double kSecondsPerHour = 3600;
constexpr char kInterstitialLoadFailed[] = "Failed to load interstitial ad with error: %1";

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

// The width a banner may take on the top-most screen: its view less the side safe areas.
double topMostBannerWidth() {
    // Gives 0 when there is no screen or no view, which reloadLoadBannerView reads as no usable
    // width. A view 844 wide with insets of 47 on both sides gives 844 - 47 - 47 = 750.
    const auto top = config().topMostController();
    if (!top || !top->view())
        return 0;
    const QMargins insets = top->safeAreaInsets();
    return top->view()->width() - insets.left() - insets.right();
}

} // namespace

KelvorAdmobAdvertiseController::KelvorAdmobAdvertiseController() {
    setIsConfigureSetDone(false);
    if (isPad()) {
        portraitBannerAdSize_ = kTabletBannerSize;
        landscapeBannerAdSize_ = kTabletBannerSize;
    }
}

void KelvorAdmobAdvertiseController::initConfigureInfoWithCompletion(StartCompletion completion) {
    if (!beginStart(std::move(completion)))
        return;
    platform::SimulatedAdClient::shared(AdNetwork::Admob)
        .startReportingAdapters(
            [weak = weak_from_this()](
                const QList<platform::SimulatedAdClient::AdapterStatus>& statuses) {
                // One ready adapter is enough for a good start, while an empty list gives false.
                // The weak pointer lets a late report pass quietly once the controller is gone.
                if (const auto self = weak.lock())
                    self->startEnded(std::any_of(statuses.begin(), statuses.end(),
                                                 [](const auto& status) { return status.ready; }));
            });
}

// Banner.

void KelvorAdmobAdvertiseController::loadBannerView(const ScreenController& controller) {
    // A view already in place is kept; reloadLoadBannerView is the call that replaces it.
    if (bannerView())
        return;
    reloadLoadBannerView(controller);
}

void KelvorAdmobAdvertiseController::reloadLoadBannerView(const ScreenController&) {
    // A banner view that cannot be replaced must not stay behind: later fetches would wait for
    // it for ever.
    dropBannerView();
    // Offline, the old view is already gone and no new one is built.
    if (!config().internetConnected()) {
        if (!isBannerViewLoaded())
            generateBannerAdAndCallback();
        return;
    }
    if (isClickCountTooMany() || !isConfigureSetDone()) {
        generateBannerAdAndCallback();
        return;
    }
    const QRect screen = platform::Window::mainScreenBounds();
    // A square screen counts as upright, since the width has to be strictly larger.
    const bool wide = screen.width() > screen.height();
    QSizeF size = wide ? landscapeBannerAdSize_ : portraitBannerAdSize_;
    if (config().shouldUseAnchoredAdaptiveBannerAd()) {
        const double width = topMostBannerWidth();
        // At width 0 the fixed size chosen above stays, so a banner can still be asked for while
        // no screen is up.
        if (width > 0)
            size = wide ? SimulatedBannerView::landscapeAnchoredAdaptiveSize(width)
                        : SimulatedBannerView::portraitAnchoredAdaptiveSize(width);
    }
    auto* view = new SimulatedBannerView(
        AdNetwork::Admob, chooseAdID(config().admobBannerAdID(), config().admobBannerAdIDs()),
        size);
    view->setKeywords(config().admobAdKeyWords());
    buildBannerView(view, true);
}

void KelvorAdmobAdvertiseController::closeAdvertise() {
    takeDownBanner();
}

void KelvorAdmobAdvertiseController::removeBannerAdViewParluneTemporaryly() {
    takeDownBanner();
}

// Passes the width on even when it is 0, without the fallback to the fixed sizes that
// reloadLoadBannerView has.
QSizeF KelvorAdmobAdvertiseController::estimatedBannerAdViewSize() {
    return SimulatedBannerView::currentOrientationAnchoredAdaptiveSize(topMostBannerWidth());
}

// Loads.

void KelvorAdmobAdvertiseController::loadAd(FullScreenAd KelvorAdmobAdvertiseController::*slot,
                                            FullScreenAd ad, LoadEnded ended) {
    // Storing the new ad first ends the slot's hold on an older load, whose callbacks no longer
    // match from here on.
    this->*slot = std::move(ad);
    // A raw pointer that is compared but never followed. Capturing the shared pointer instead
    // would let the ad keep itself alive through its own delegate.
    const SimulatedFullScreenAd* loading = (this->*slot).get();
    const auto end = [weak = platform::weakSelf(this), loading, slot,
                      ended](const std::optional<platform::Error>& error) {
        const auto self = weak.lock();
        // If ad A is loading and ad B is then put in the slot, A's late answer finds B there and
        // is dropped. Once a handler has emptied the slot, a repeated answer from the same ad is
        // dropped too.
        if (self && ((*self).*slot).get() == loading)
            ended(*self, error);
    };
    SimulatedFullScreenAd::Delegate delegate;
    delegate.didLoad = [end] { end(std::nullopt); };
    delegate.didFailToLoad = [end](const platform::Error& error) { end(error); };
    (this->*slot)->setDelegate(std::move(delegate));
    (this->*slot)->load();
}

// Interstitial.

void KelvorAdmobAdvertiseController::loadInterstitialComplete(AdLoadCompletion completion) {
    // The completion is passed without a move, because a load that goes ahead still has to store
    // it below.
    if (refusesInterstitialLoad(completion))
        return;
    const QString adID =
        chooseAdID(config().admobInterstitialAdID(), config().admobInterstitialAdIDs());
    // An interstitial held from before stays in place but cannot be shown during the load, as
    // showInterstitial tests this flag.
    setCanInterstialShow(false);
    // A load still in flight is answered now; its ad, should it come, goes unused.
    finishInterstitialFetch(false, std::nullopt);
    // Stored only after the previous fetch has been answered; the other way round, the new caller
    // would receive the old fetch's false.
    setInterstitialFetchComplete(std::move(completion));
    auto ad = std::make_shared<SimulatedFullScreenAd>(AdNetwork::Admob, AdKind::Interstitial, adID);
    ad->setKeywords(config().admobAdKeyWords());
    loadAd(&KelvorAdmobAdvertiseController::interstitialLoading_, std::move(ad),
           [](KelvorAdmobAdvertiseController& self, const std::optional<platform::Error>& error) {
               self.interstitialLoadEnded(error);
           });
}

void KelvorAdmobAdvertiseController::interstitialLoadEnded(
    const std::optional<platform::Error>& error) {
    // The move empties the slot before any completion runs, so a completion that starts another
    // load fills a free slot which this method no longer touches.
    FullScreenAd loaded = std::move(interstitialLoading_);
    if (error) {
        qCInfo(platform::lcParlune).noquote()
            << QString::fromLatin1(kInterstitialLoadFailed).arg(error->description);
        // The held interstitial was marked not ready when this load started; keeping it would
        // refuse every later load.
        setInterstitial(nullptr);
        setCanInterstialShow(false);
        finishInterstitialFetch(false, error);
        return;
    }
    // The ad is held, watched and marked showable before the completion runs, so the caller may
    // show it straight from that completion.
    setInterstitial(std::move(loaded));
    watchInterstitial();
    setCanInterstialShow(true);
    setFullAndBannerAdsSuccessCount(fullAndBannerAdsSuccessCount() + 1);
    finishInterstitialFetch(true, std::nullopt);
}

void KelvorAdmobAdvertiseController::watchInterstitial() {
    const auto held = as<KelvorAdmobAdvertiseController>(heldInterstitial());
    // Starts from the base's callbacks and replaces three of them; a replaced callback does not
    // run as well. Setting the result on the ad also removes the loading callbacks that loadAd
    // installed.
    SimulatedFullScreenAd::Delegate delegate = interstitialDelegate();
    // Admob failures are not counted.
    delegate.didFailToLoad = nullptr;
    delegate.didFailToPresent = [held](const platform::Error&) {
        if (const auto self = held())
            self->interstitialFailedToPresent();
    };
    delegate.willDismiss = [held] {
        if (const auto self = held()) {
            post(kGoogleInterstitialWillDismissNotification);
            self->setLastPresentInterstitialTime(now());
        }
    };
    interstitial()->setDelegate(std::move(delegate));
}

// True means an interstitial is held, not that one is on its way: during a first load the ad sits
// in interstitialLoading_ and this gives false.
bool KelvorAdmobAdvertiseController::interstitialLoadingState() {
    return interstitial() != nullptr;
}

bool KelvorAdmobAdvertiseController::showInterstitial(const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    // Without a given screen the top-most one is used, and an alert found either way blocks the
    // ad. The null test on interstitial() has to stay ahead of canPresent.
    const ScreenController from = controller ? controller : config().topMostController();
    if (std::dynamic_pointer_cast<platform::AlertController>(from) || !interstitial() ||
        !interstitial()->canPresent(from) || !canInterstialShow())
        return false;
    // Cleared ahead of presenting, so a second call gets false; in this class only a successful
    // interstitial load sets it again.
    setCanInterstialShow(false);
    interstitial()->present(from);
    setInterstitialShowCount(interstitialShowCount() + 1);
    return true;
}

bool KelvorAdmobAdvertiseController::showInterstitialLoadIfNeeded(
    const ScreenController& controller) {
    if (!needsShowAdView())
        return false;
    // When nothing can be shown now, the request passes to loadAndShowInterstitial. The answer is
    // true either way, so it tells the caller that ads are allowed, not that one appeared.
    if (!showInterstitial(controller))
        loadAndShowInterstitial(controller);
    return true;
}

// App-open ad.

void KelvorAdmobAdvertiseController::requestAppOpenAdComplete(AdLoadCompletion completion) {
    // Refused before the slot is touched, so a load already in flight goes on undisturbed.
    if (!config().internetConnected() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    // A load still in flight is answered now; its ad, should it come, goes unused.
    appOpenAdLoading_.reset();
    // The completion is handed over here, so loadAd gets only an internal handler. On false no
    // load starts, yet the slot is already empty and an older load stays silenced.
    if (!beginAppOpenAdRequest(std::move(completion), config().admobAppOpenAdID()))
        return;
    loadAd(&KelvorAdmobAdvertiseController::appOpenAdLoading_,
           std::make_shared<SimulatedFullScreenAd>(AdNetwork::Admob, AdKind::AppOpen,
                                                   config().admobAppOpenAdID()),
           [](KelvorAdmobAdvertiseController& self, const std::optional<platform::Error>& error) {
               self.appOpenAdLoadEnded(error);
           });
}

void KelvorAdmobAdvertiseController::appOpenAdLoadEnded(
    const std::optional<platform::Error>& error) {
    FullScreenAd loaded = std::move(appOpenAdLoading_);
    if (error) {
        // Unlike a failed interstitial load, this path does not clear an ad held from before.
        finishAppOpenAdFetch(false, error);
        return;
    }
    setHeldAppOpenAd(std::move(loaded));
    watchAppOpenAd();
    // Kept for tryToPresentAppOpenAd, which compares it with the orientation at showing time. It
    // is set before appOpenAdReady() so that code run from there sees the value of the new ad.
    setCurrOpenAdOrientation(currentOrientation());
    appOpenAdReady();
}

void KelvorAdmobAdvertiseController::watchAppOpenAd() {
    const auto held = as<KelvorAdmobAdvertiseController>(heldAppOpenAdOnly());
    SimulatedFullScreenAd::Delegate delegate = appOpenAdDelegate();
    delegate.didFailToPresent = [held](const platform::Error& error) {
        if (const auto self = held()) {
            // The replacement load is requested before the fail block hears of the error, and has
            // no completion of its own.
            self->requestAppOpenAdComplete(nullptr);
            self->runOpenAdPresentFailBlock(error);
        }
    };
    delegate.willDismiss = [held] {
        if (const auto self = held())
            self->setLastPresentOpenAdTime(now());
    };
    heldAppOpenAd()->setDelegate(std::move(delegate));
}

void KelvorAdmobAdvertiseController::requestAppOpenAdIfNeededComplete(AdLoadCompletion completion) {
    if (!needsShowAdView() || !config().shouldShowAppOpenAd()) {
        fail(completion);
        return;
    }
    // An ad 5 hours old still counts as held here although showAppOpenAd refuses it.
    // tryToPresentAppOpenAd then replaces it, because it calls requestAppOpenAdComplete directly
    // and so skips this age test.
    if (heldAppOpenAd() && wasLoadTimeLessThanNHoursAgo(kAppOpenAdKeepHours)) {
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
    if (!needsShowAdView() || !heldAppOpenAd() ||
        !wasLoadTimeLessThanNHoursAgo(kAppOpenAdShowHours))
        return false;
    const ScreenController from = config().topMostFullScreenViewController();
    if (!heldAppOpenAd()->canPresent(from))
        return false;
    setCanAppOpenAdShow(false);
    heldAppOpenAd()->present(from);
    return true;
}

bool KelvorAdmobAdvertiseController::tryToPresentAppOpenAd() {
    const qint64 orientation = currentOrientation();
    // An ad loaded in another orientation is not shown but loaded anew: recorded 1 and now 2 goes
    // this way. A 0 on either side skips the comparison, and the held ad is tried as it is.
    if (currOpenAdOrientation() != 0 && orientation != 0 && currOpenAdOrientation() != orientation)
        return tryToLoadAndPresentAppOpenAd();
    if (showAppOpenAd())
        return true;
    // Loads for a later attempt; false is returned even if this load succeeds.
    requestAppOpenAdComplete(nullptr);
    return false;
}

bool KelvorAdmobAdvertiseController::tryToLoadAndPresentAppOpenAd() {
    return loadAndPresentAppOpenAd();
}
