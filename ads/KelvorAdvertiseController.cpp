/*
 * Holds what the ad networks' controllers share: starting the client, interstitials and app-open
 * ads, the banner with its container, and the click and result counts. A start goes through
 * beginStart and startEnded, which release the waiting callers. A full-screen load stores its
 * completion, and the ready or failed step updates the state before calling it once. A banner load
 * ends in a container passed to the stored handler. Callbacks first compare the ad or view they
 * were made for with the one held now, so late events from a replaced one do nothing.
 */
#include "ads/KelvorAdvertiseController.h"

#include "ads/KelvorAdmobAdvertiseController.h"
#include "ads/KelvorBytedanceAdvertiseController.h"
#include "ads/KelvorTencentAdvertiseController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/services/SimulatedBannerView.h"
#include "platform/services/SimulatedFullScreenAd.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Makes the slot's controller on first use and returns that same one until resetSharedInstances
// empties the slot.
template <typename Controller>
std::shared_ptr<KelvorAdvertiseController>
instanceIn(std::shared_ptr<KelvorAdvertiseController>& slot) {
    if (!slot)
        slot = std::make_shared<Controller>();
    return slot;
}

// Yes when nothing closed yet, else whether more than `floor` seconds lie between the close
// and now (either way round, so a clock set back does not block ads).
bool closedLongerAgoThan(const std::optional<QDateTime>& closed, qint64 floor) {
    if (!closed)
        return true;
    const double seconds =
        std::abs(double(closed->msecsTo(platform::Scheduler::shared().now()))) / 1000.0;
    // Strictly more: with a floor of 30, a close exactly 30 seconds ago still blocks, and one
    // 30.001 seconds ago does not.
    return seconds > double(floor);
}

// The configured interval can lengthen the wait but never bring it below the built-in minimum.
qint64 openAdFloor() {
    return std::max(
        KelvorQVSettingsAppConfig::shareInstance().timeIntervalParluneBetweenTheOpenAd(),
        KelvorAdvertiseController::kMinOpenAdInterval);
}

qint64 interstitialFloor() {
    return std::max(
        KelvorQVSettingsAppConfig::shareInstance().timeIntervalParluneBetweenTheInterstitials(),
        KelvorAdvertiseController::kMinInterstitialInterval);
}

} // namespace

namespace {

struct SharedInstances {
    std::shared_ptr<KelvorAdvertiseController> admob;
    std::shared_ptr<KelvorAdvertiseController> tencent;
    std::shared_ptr<KelvorAdvertiseController> bytedance;
    // Filled with an Admob controller of its own, separate from the one in the admob slot, so the
    // two do not share click counts or held ads.
    std::shared_ptr<KelvorAdvertiseController> standalone;
};

SharedInstances& sharedInstances() {
    static SharedInstances instances;
    return instances;
}

} // namespace

std::shared_ptr<KelvorAdvertiseController> KelvorAdvertiseController::shareAdmobInstance() {
    return instanceIn<KelvorAdmobAdvertiseController>(sharedInstances().admob);
}

std::shared_ptr<KelvorAdvertiseController> KelvorAdvertiseController::shareTencentInstance() {
    return instanceIn<KelvorTencentAdvertiseController>(sharedInstances().tencent);
}

std::shared_ptr<KelvorAdvertiseController> KelvorAdvertiseController::shareBytedanceInstance() {
    return instanceIn<KelvorBytedanceAdvertiseController>(sharedInstances().bytedance);
}

std::shared_ptr<KelvorAdvertiseController> KelvorAdvertiseController::shareInstance() {
    return instanceIn<KelvorAdmobAdvertiseController>(sharedInstances().standalone);
}

// Lets go of these references only: a controller that a strategy still holds lives on, while the
// next share call makes a new one.
void KelvorAdvertiseController::resetSharedInstances() {
    sharedInstances() = {};
}

KelvorAdvertiseController::KelvorAdvertiseController() = default;

KelvorAdvertiseController::~KelvorAdvertiseController() {
    // A view never placed is ours; once the application is gone no widget may be deleted.
    if (!QCoreApplication::instance())
        return;
    // The container goes first and takes a banner view inside it along, so the second check is
    // left with a view that never got a container.
    if (showBannerView_ && !showBannerView_->parentWidget())
        delete showBannerView_.data();
    if (bannerView_ && !bannerView_->parentWidget())
        delete bannerView_.data();
}

// A list with entries wins over the single id. The draw is reduced by the list's length: with
// three ids a draw of 7 gives 7 % 3 = 1, the second id. The check for an empty list also keeps the
// remainder from dividing by zero.
QString KelvorAdvertiseController::chooseAdID(const QString& adID, const QStringList& adIDs) {
    if (adIDs.isEmpty())
        return adID;
    return adIDs.at(qsizetype(adsRandom32() % quint32(adIDs.size())));
}

// Each time is measured against its own floor: the last open ad against the open-ad floor, the
// last interstitial against the interstitial floor. Both must have passed.
bool KelvorAdvertiseController::isTimeIntervalValidateForParluneInterstitialPresent() const {
    return closedLongerAgoThan(lastPresentOpenAdTime_, openAdFloor()) &&
           closedLongerAgoThan(lastPresentInterstitialTime_, interstitialFloor());
}

bool KelvorAdvertiseController::isTimeIntervalSuitableForOpenAdPresent() const {
    // Both times are measured against the open-ad floor here, so a recent interstitial holds an
    // open ad back as long as a recent open ad does.
    const qint64 floor = openAdFloor();
    return closedLongerAgoThan(lastPresentOpenAdTime_, floor) &&
           closedLongerAgoThan(lastPresentInterstitialTime_, floor);
}

bool KelvorAdvertiseController::isClickCountTooMany() const {
    // The three kinds of click share one limit. A total equal to kMaxClickCount is still allowed;
    // the next click makes this true.
    return bannerAdClickCount_ + interstitialClickCount_ + appOpenAdClickCount_ > kMaxClickCount;
}

bool KelvorAdvertiseController::isCurrentAdvertisingAbnormal() const {
    // Needs a run of failures and no success at all: one counted success, banners included, keeps
    // this false however many failures follow.
    return fullAdsContinuousFailedCount_ >= kAbnormalFailureCount &&
           fullAndBannerAdsSuccessCount_ == 0;
}

bool KelvorAdvertiseController::needsShowAdView() const {
    return KelvorQVSettingsAppConfig::shareInstance().shouldShowParluneAdvertise();
}

bool KelvorAdvertiseController::canLoadAds() const {
    return isConfigureSetDone_ && !isClickCountTooMany();
}

bool KelvorAdvertiseController::canLoadAdsOnceStarted() const {
    // Unlike canLoadAds, this also counts a first start still under way. While a failed start is
    // being retried startFailed_ stays set, so the answer remains false until the retry succeeds.
    return (isConfigureSetDone_ || (startRunning_ && !startFailed_)) && !isClickCountTooMany();
}

void KelvorAdvertiseController::fetchBannerViewInViewController(const ScreenController& controller,
                                                                BannerCompletion complete) {
    // Stored before the load, so that an answer given during it reaches this caller. When a banner
    // is already loaded, deliverLoadedBanner hands over its container at once; otherwise the
    // answer comes from the view's delegate.
    handler_ = std::move(complete);
    loadBannerView(controller);
    deliverLoadedBanner();
}

void KelvorAdvertiseController::reFetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    handler_ = std::move(complete);
    // Taken off the screen before it is dropped, because setShowBannerView deletes only a
    // container without a parent.
    if (showBannerView_)
        platform::View::removeFromSuperview(showBannerView_);
    setShowBannerView(nullptr);
    // Cleared before the reload, since deliverLoadedBanner would otherwise treat the old banner as
    // loaded and call the handler without a container.
    isBannerViewLoaded_ = false;
    reloadLoadBannerView(controller);
    deliverLoadedBanner();
}

// Puts the banner in a new container of the same size with flexible side margins, so that a screen
// places the container and the view moves with it.
QWidget* KelvorAdvertiseController::showInBannerView(QWidget* bannerView) {
    auto* container = new QWidget;
    container->setGeometry(0, 0, bannerView->width(), bannerView->height());
    platform::View::addSubview(container, bannerView);
    platform::View::setAutoresizingMask(container, platform::View::FlexibleLeftMargin |
                                                       platform::View::FlexibleRightMargin);
    // By now the view has moved to the new container, so dropping the earlier one does not delete
    // the view.
    setShowBannerView(container);
    return container;
}

void KelvorAdvertiseController::setShowBannerView(QWidget* view) {
    if (showBannerView_ == view)
        return;
    // The old container is remembered and the new one recorded before anything is deleted. A
    // container that still has a parent is left to that parent.
    QPointer<QWidget> old = showBannerView_;
    showBannerView_ = view;
    if (old && !old->parentWidget())
        delete old.data();
}

void KelvorAdvertiseController::deliverLoadedBanner() {
    if (!isBannerViewLoaded() || !handler_)
        return;
    // The handler may install another handler while it runs.
    const BannerCompletion handler = handler_;
    handler(showBannerView_);
}

QDateTime KelvorAdvertiseController::now() {
    return platform::Scheduler::shared().now();
}

void KelvorAdvertiseController::post(const char* name) {
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

qint64 KelvorAdvertiseController::currentOrientation() {
    return qint64(KelvorQVSettingsAppConfig::shareInstance().currentStatusBarOrientation());
}

bool KelvorAdvertiseController::isLandscapeOrientation(qint64 orientation) {
    return platform::isLandscape(platform::InterfaceOrientation(orientation));
}

bool KelvorAdvertiseController::isPad() {
    return platform::Window::isPadIdiom();
}

void KelvorAdvertiseController::fail(const AdLoadCompletion& completion,
                                     const std::optional<platform::Error>& error) {
    if (completion)
        completion(false, error);
}

void KelvorAdvertiseController::countFullScreenFailure() {
    ++fullAdsContinuousFailedCount_;
    // Equality makes the notification go out once, when the run of failures reaches the threshold,
    // and not again for each failure after it.
    if (fullAdsContinuousFailedCount_ == kAbnormalFailureCount)
        post(kNotificationAdvertisingModuleErrorDetected);
}

// Returns true only to the caller that has to start the client. A client already started answers
// the completion now, and a start under way takes it into its queue; both return false. After true
// the caller must finish with startEnded, or the queued completions are never called and no later
// start can begin.
bool KelvorAdvertiseController::beginStart(StartCompletion completion) {
    if (isConfigureSetDone_) {
        if (completion)
            completion(true);
        return false;
    }
    if (completion)
        startWaiters_.push_back(std::move(completion));
    if (startRunning_)
        return false;
    startRunning_ = true;
    return true;
}

void KelvorAdvertiseController::startEnded(bool started) {
    // All three flags are settled before any waiter runs, because a waiter may ask for a load or
    // for another start.
    isConfigureSetDone_ = started;
    startFailed_ = !started;
    startRunning_ = false;
    // The queue is emptied before the calls, so a waiter that queues a new completion adds it for
    // the next start and does not change the list being walked.
    for (const StartCompletion& waiting : std::exchange(startWaiters_, {}))
        waiting(started);
    // Callers of whenStarted hear of success only. After a failed start they stay queued until a
    // later one succeeds.
    if (started) {
        for (const std::function<void()>& waiting : std::exchange(startedWaiters_, {}))
            waiting();
    }
}

void KelvorAdvertiseController::whenStarted(std::function<void()> started) {
    if (isConfigureSetDone_)
        started();
    else
        startedWaiters_.push_back(std::move(started));
}

bool KelvorAdvertiseController::readyToLoad() {
    // A load request is what retries a failed start. The request itself is still refused below
    // unless that start has already ended in success when the call returns.
    if (startFailed_ && !startRunning_)
        initConfigureInfo();
    return canLoadAds();
}

void KelvorAdvertiseController::finishInterstitialFetch(
    bool success, const std::optional<platform::Error>& error) {
    // Taken out before it is called, so that one fetch is answered once and a new fetch begun
    // inside the completion keeps its own.
    const AdLoadCompletion completion = std::exchange(interstitialFetchComplete_, nullptr);
    if (completion)
        completion(success, error);
}

void KelvorAdvertiseController::finishAppOpenAdFetch(bool success,
                                                     const std::optional<platform::Error>& error) {
    // Emptied before the call for the same reason as in finishInterstitialFetch.
    const AdLoadCompletion completion = std::exchange(appOpenAdFetchComplete_, nullptr);
    if (completion)
        completion(success, error);
}

void KelvorAdvertiseController::keepAppOpenAdBlocks(AppOpenAdBlock dismiss, AppOpenAdBlock click,
                                                    AppOpenAdFailBlock fail) {
    openAdDismissBlock_ = std::move(dismiss);
    openAdClickBlock_ = std::move(click);
    openAdPresentFailBlock_ = std::move(fail);
}

void KelvorAdvertiseController::initConfigureInfo() {
    if (!isConfigureSetDone())
        initConfigureInfoWithCompletion(nullptr);
}

bool KelvorAdvertiseController::presentAppOpenAdWithDismissBlock(AppOpenAdBlock dismiss,
                                                                 AppOpenAdBlock click,
                                                                 AppOpenAdFailBlock fail) {
    // Stored before the ad is shown, because showing may report a result during the call. Blocks
    // left from an earlier presentation are replaced without being run.
    keepAppOpenAdBlocks(std::move(dismiss), std::move(click), std::move(fail));
    return showAppOpenAd();
}

void KelvorAdvertiseController::clearAppOpenAdBlocks() {
    keepAppOpenAdBlocks(nullptr, nullptr, nullptr);
}

void KelvorAdvertiseController::runOpenAdDismissBlock() {
    // Taken out before it runs, so it runs at most once and may itself present another ad with new
    // blocks.
    if (const AppOpenAdBlock block = std::exchange(openAdDismissBlock_, nullptr))
        block();
}

void KelvorAdvertiseController::runOpenAdClickBlock() {
    // The block runs for the first click only; appOpenAdClicked still counts the later ones.
    if (const AppOpenAdBlock block = std::exchange(openAdClickBlock_, nullptr))
        block();
}

void KelvorAdvertiseController::runOpenAdPresentFailBlock(const platform::Error& error) {
    if (const AppOpenAdFailBlock block = std::exchange(openAdPresentFailBlock_, nullptr))
        block(error);
}

bool KelvorAdvertiseController::loadAndPresentAppOpenAd() {
    if (!needsShowAdView())
        return false;
    requestAppOpenAdComplete([weak = weak_from_this()](bool success, const auto&) {
        if (const auto self = weak.lock(); self && success)
            self->showAppOpenAd();
    });
    // Says only that a load was asked for. It may still be refused or fail, and then nothing is
    // shown.
    return true;
}

void KelvorAdvertiseController::generateBannerAdAndCallback() {
    // Builds nothing here: the handler is simply told that no banner can be had.
    if (const BannerCompletion complete = handler_)
        complete(nullptr);
}

void KelvorAdvertiseController::checkClickCountAndDealWithIt() {
    if (isClickCountTooMany())
        removeBannerAdViewParluneTemporaryly();
}

platform::SimulatedBannerView* KelvorAdvertiseController::bannerView() const {
    return bannerView_;
}

bool KelvorAdvertiseController::isAppOpenAdOnScreen() const {
    return appOpenAd_ && appOpenAd_->isOnScreen();
}

// Takes ownership of the view, so the caller must not delete it. With countsSuccess false a
// received banner is still shown and delivered but leaves the success count alone, and so does not
// keep isCurrentAdvertisingAbnormal from turning true.
void KelvorAdvertiseController::buildBannerView(platform::SimulatedBannerView* view,
                                                bool countsSuccess) {
    dropBannerView();
    bannerView_ = view;
    const std::weak_ptr<KelvorAdvertiseController> weak = weak_from_this();
    // Gives the controller only while this view is the current one. The shared pointer also keeps
    // the controller alive until the callback ends, even if the handler drops the last other
    // reference.
    const auto held = [weak, view]() -> std::shared_ptr<KelvorAdvertiseController> {
        const auto self = weak.lock();
        return self && self->bannerView_ == view ? self : nullptr;
    };
    platform::SimulatedBannerView::Delegate delegate;
    delegate.didReceiveAd = [held, countsSuccess] {
        const auto self = held();
        if (!self)
            return;
        if (countsSuccess)
            ++self->fullAndBannerAdsSuccessCount_;
        QWidget* container = self->showInBannerView(self->bannerView_);
        // Set before the handler runs, so that a fetch made inside it finds the banner loaded.
        self->isBannerViewLoaded_ = true;
        if (const BannerCompletion complete = self->handler_)
            complete(container);
    };
    delegate.didFailToReceiveAd = [held](const platform::Error&) {
        const auto self = held();
        // When a refresh fails after a banner was loaded, that banner stays and the handler is not
        // told.
        if (!self || self->isBannerViewLoaded())
            return;
        self->generateBannerAdAndCallback();
        if (!self->showBannerView_)
            self->dropBannerView();
    };
    delegate.didClick = [held] {
        if (const auto self = held()) {
            ++self->bannerAdClickCount_;
            self->checkClickCountAndDealWithIt();
        }
    };
    view->setDelegate(std::move(delegate));
    view->load();
}

void KelvorAdvertiseController::dropBannerView() {
    if (!bannerView_)
        return;
    // Emptied first, because a shown view lives on in its container and could otherwise still
    // report.
    bannerView()->setDelegate({});
    // Only a view still waiting for its container is ours to delete; a shown one goes with
    // its container.
    if (!bannerView_->parentWidget())
        delete bannerView_.data();
    bannerView_ = nullptr;
}

void KelvorAdvertiseController::takeDownBanner() {
    // Works from the inside out: the view leaves its container and is dropped, then the container
    // leaves the screen and is dropped. Each drop deletes only what no longer has a parent, so the
    // removal has to come first.
    if (bannerView_)
        platform::View::removeFromSuperview(bannerView_);
    dropBannerView();
    if (showBannerView_)
        platform::View::removeFromSuperview(showBannerView_);
    setShowBannerView(nullptr);
    isBannerViewLoaded_ = false;
}

bool KelvorAdvertiseController::refusesInterstitialLoad(const AdLoadCompletion& completion) {
    // An interstitial that is held but not ready is still loading, so a second load is refused
    // until it ends. readyToLoad can begin a new client start and therefore comes after the checks
    // for ads being on and a connection. A refusal carries no error, which marks it as not worth
    // retrying.
    const bool refused = !needsShowAdView() ||
                         !KelvorQVSettingsAppConfig::shareInstance().internetConnected() ||
                         !readyToLoad() || (interstitial_ && !canInterstialShow_);
    if (refused)
        fail(completion);
    return refused;
}

void KelvorAdvertiseController::setInterstitial(FullScreenAd ad) {
    // The old ad's delegate is emptied before the ad is let go, so nothing it still reports
    // arrives here.
    if (interstitial_)
        interstitial_->setDelegate({});
    interstitial_ = std::move(ad);
}

// Builds the check that ad callbacks make first: it locks the controller and compares the ad now
// in the slot with the one that was there when the check was built. The slot must therefore be
// filled first; a check built on an empty slot remembers null and turns away the events of an ad
// stored later.
KelvorAdvertiseController::HeldBy
KelvorAdvertiseController::heldIn(const FullScreenAd KelvorAdvertiseController::*slot) {
    const platform::SimulatedFullScreenAd* ad = (this->*slot).get();
    return [weak = weak_from_this(), slot, ad]() -> std::shared_ptr<KelvorAdvertiseController> {
        const auto self = weak.lock();
        return self && ((*self).*slot).get() == ad ? self : nullptr;
    };
}

KelvorAdvertiseController::HeldBy KelvorAdvertiseController::heldInterstitial() {
    return heldIn(&KelvorAdvertiseController::interstitial_);
}

KelvorAdvertiseController::HeldBy KelvorAdvertiseController::heldAppOpenAdOnly() {
    return heldIn(&KelvorAdvertiseController::appOpenAd_);
}

// To be called once the new ad is in its slot, because heldInterstitial remembers the ad found
// there now.
platform::SimulatedFullScreenAd::Delegate KelvorAdvertiseController::interstitialDelegate() {
    const HeldBy held = heldInterstitial();
    platform::SimulatedFullScreenAd::Delegate delegate;
    delegate.didFailToLoad = [held](const platform::Error& error) {
        if (const auto self = held())
            self->interstitialFailedToLoad(error);
    };
    delegate.didFailToPresent = [held](const platform::Error&) {
        if (const auto self = held()) {
            self->interstitialFailedToPresent();
            self->countFullScreenFailure();
        }
    };
    delegate.didClick = [held] {
        if (const auto self = held())
            self->interstitialClicked();
    };
    delegate.didDismiss = [held] {
        if (const auto self = held())
            self->interstitialClosed();
    };
    return delegate;
}

// Needs the app-open ad in its slot first, as heldIn requires. It sets the click and the dismissal
// only, not the load results or a failure to present.
platform::SimulatedFullScreenAd::Delegate KelvorAdvertiseController::appOpenAdDelegate() {
    const HeldBy held = heldAppOpenAdOnly();
    platform::SimulatedFullScreenAd::Delegate delegate;
    delegate.didClick = [held] {
        if (const auto self = held())
            self->appOpenAdClicked();
    };
    delegate.didDismiss = [held] {
        if (const auto self = held())
            self->appOpenAdClosed();
    };
    return delegate;
}

void KelvorAdvertiseController::interstitialReady() {
    // Set before the completion runs, because loadAndShowInterstitial shows the ad from inside it.
    canInterstialShow_ = true;
    ++fullAndBannerAdsSuccessCount_;
    finishInterstitialFetch(true, std::nullopt);
}

void KelvorAdvertiseController::interstitialFailedToLoad(const platform::Error& error) {
    // The slot is emptied before the completion runs, so that a retry made inside it is not
    // refused as a load still under way.
    setInterstitial(nullptr);
    canInterstialShow_ = false;
    finishInterstitialFetch(false, error);
    countFullScreenFailure();
}

void KelvorAdvertiseController::interstitialClicked() {
    ++interstitialClickCount_;
}

void KelvorAdvertiseController::interstitialClosed() {
    // Cleared before the notification goes out, so that an observer can ask for the next
    // interstitial straight away.
    setInterstitial(nullptr);
    canInterstialShow_ = false;
    post(kNotificationAdvertiseInterstitialDidDismiss);
}

void KelvorAdvertiseController::interstitialFailedToPresent() {
    setInterstitial(nullptr);
    canInterstialShow_ = false;
    // The same notification as for a close, so that whoever waits for the interstitial to end
    // carries on although it never appeared.
    post(kNotificationAdvertiseInterstitialDidDismiss);
}

void KelvorAdvertiseController::loadAndShowInterstitial(const ScreenController& controller) {
    // The callback keeps the screen until the load answers but holds the controller only weakly.
    loadInterstitialComplete([weak = weak_from_this(), controller](bool success, const auto&) {
        if (const auto self = weak.lock(); self && success)
            self->showInterstitial(controller);
    });
}

// Prepares a new app-open load by dropping the held ad and ending any request still unanswered.
// When it returns false the completion has already been told; when it returns true the caller must
// start the load and have it end in finishAppOpenAdFetch.
bool KelvorAdvertiseController::beginAppOpenAdRequest(AdLoadCompletion completion,
                                                      const QString& adID) {
    setHeldAppOpenAd(nullptr);
    canAppOpenAdShow_ = false;
    // Ends the earlier request before the new completion is stored, which would otherwise
    // overwrite it and leave the earlier caller without an answer.
    finishAppOpenAdFetch(false, std::nullopt);
    if (!readyToLoad() || adID.isEmpty()) {
        fail(completion);
        return false;
    }
    appOpenAdFetchComplete_ = std::move(completion);
    return true;
}

void KelvorAdvertiseController::setHeldAppOpenAd(FullScreenAd ad) {
    if (appOpenAd_)
        appOpenAd_->setDelegate({});
    appOpenAd_ = std::move(ad);
}

void KelvorAdvertiseController::appOpenAdReady() {
    ++fullAndBannerAdsSuccessCount_;
    // The flag and the load time are set before the fetch is finished, because
    // loadAndPresentAppOpenAd shows the ad from inside the completion.
    canAppOpenAdShow_ = true;
    appOpenAdLoadTime_ = now();
    finishAppOpenAdFetch(true, std::nullopt);
}

void KelvorAdvertiseController::appOpenAdClicked() {
    ++appOpenAdClickCount_;
    runOpenAdClickBlock();
}

void KelvorAdvertiseController::appOpenAdClosed() {
    // The flag goes first, so that neither the observers nor the dismiss block find an ad ready to
    // show. Unlike a closed interstitial, the ad stays in its slot here until it is replaced.
    canAppOpenAdShow_ = false;
    post(kNotificationAppOpenAdsDidDismiss);
    runOpenAdDismissBlock();
}
