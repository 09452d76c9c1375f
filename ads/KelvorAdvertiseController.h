#pragma once

#include "ads/KelvorAdsTypes.h"
#include "platform/services/SimulatedFullScreenAd.h"

#include <QDateTime>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class SimulatedBannerView;
class ViewController;
} // namespace platform

// Notifications the network controllers post (object none).
inline constexpr char kNotificationAdvertiseInterstitialDidDismiss[] =
    "keyNotificationAdvertiseInterstitialDidDismiss";
inline constexpr char kNotificationAppOpenAdsDidDismiss[] = "keyNotificationAppOpenAdsDidDismiss";
inline constexpr char kGoogleInterstitialWillDismissNotification[] =
    "keyGoogleInterstitialWillDismissNotification";
inline constexpr char kNotificationAdvertisingModuleErrorDetected[] =
    "keyNotificationAdvertisingModuleErrorDetected";

// Drives one ad network; one instance per network lives for the whole process, reached
// through the class methods below. The base keeps the state every timing and fallback rule
// reads and answers those rules; each network's subclass does the loading and presenting and
// keeps the state up to date. Main thread only.
class KelvorAdvertiseController : public std::enable_shared_from_this<KelvorAdvertiseController> {
public:
    using ScreenController = std::shared_ptr<platform::ViewController>;
    using StartCompletion = std::function<void(bool started)>;
    using AppOpenAdBlock = std::function<void()>;
    using AppOpenAdFailBlock = std::function<void(const platform::Error&)>;

    // A network has had too many clicks once it has more than this many in the process.
    static constexpr qint64 kMaxClickCount = 3;
    // Floors under the configured spacing of full-screen ads, in seconds.
    static constexpr qint64 kMinOpenAdInterval = 20;
    static constexpr qint64 kMinInterstitialInterval = 45;
    // Full-screen failures without any success that make a network abnormal.
    static constexpr qint64 kAbnormalFailureCount = 2;

    static std::shared_ptr<KelvorAdvertiseController> shareAdmobInstance();
    static std::shared_ptr<KelvorAdvertiseController> shareTencentInstance();
    static std::shared_ptr<KelvorAdvertiseController> shareBytedanceInstance();
    // An Admob controller of its own, apart from the one shareAdmobInstance answers.
    static std::shared_ptr<KelvorAdvertiseController> shareInstance();
    // Drops the controllers, so that the next use makes them afresh as in a new process (tests).
    static void resetSharedInstances();

    KelvorAdvertiseController();
    virtual ~KelvorAdvertiseController();
    KelvorAdvertiseController(const KelvorAdvertiseController&) = delete;
    KelvorAdvertiseController& operator=(const KelvorAdvertiseController&) = delete;

    // The configured ad id, or one drawn from the list when the list is not empty.
    static QString chooseAdID(const QString& adID, const QStringList& adIDs);

    // Spacing rules: more than the floors since this network's last full-screen closes.
    bool isTimeIntervalValidateForParluneInterstitialPresent() const;
    bool isTimeIntervalSuitableForOpenAdPresent() const;
    // From the fourth click of any format on to the end of the process.
    bool isClickCountTooMany() const;
    // Failed twice and never succeeded since launch.
    bool isCurrentAdvertisingAbnormal() const;
    // Ads are enabled at all.
    bool needsShowAdView() const;
    // The client has started and the click limit leaves room: a network where either fails
    // refuses every load, whatever the connection.
    bool canLoadAds() const;
    // The click limit leaves room and the client has started or is still on its first start:
    // a network that refuses loads for the moment only.
    bool canLoadAdsOnceStarted() const;

    // Asks for a banner; `complete` receives the container at once when one is loaded, else
    // later from the subclass when the banner arrives or fails.
    virtual void fetchBannerViewInViewController(const ScreenController& controller,
                                                 BannerCompletion complete);
    // Drops the shown banner and asks for a new one.
    void reFetchBannerViewInViewController(const ScreenController& controller,
                                           BannerCompletion complete);
    // Wraps the network's banner view in a container of its size that stays centred in its
    // parent, keeps it as showBannerView and answers it.
    QWidget* showInBannerView(QWidget* bannerView);

    // Starts the network's client unless it started already.
    virtual void initConfigureInfo();
    // Keeps the blocks for the app-open ad and presents the held one.
    virtual bool presentAppOpenAdWithDismissBlock(AppOpenAdBlock dismiss, AppOpenAdBlock click,
                                                  AppOpenAdFailBlock fail);
    virtual void clearAppOpenAdBlocks();

    // What each network does; the base does nothing and answers no.
    // The base never calls the completion.
    virtual void initConfigureInfoWithCompletion(StartCompletion) {}
    virtual void closeAdvertise() {}
    virtual void removeBannerAdViewParluneTemporaryly() {}
    virtual QSizeF estimatedBannerAdViewSize() { return {}; }
    virtual bool interstitialLoadingState() { return false; }
    virtual bool showInterstitial(const ScreenController&) { return false; }
    virtual bool showInterstitialLoadIfNeeded(const ScreenController&) { return false; }
    virtual void loadBannerView(const ScreenController&) {}
    virtual void reloadLoadBannerView(const ScreenController&) {}
    virtual void loadInterstitialComplete(AdLoadCompletion) {}
    virtual void requestAppOpenAdIfNeededComplete(AdLoadCompletion) {}
    virtual void requestAppOpenAdComplete(AdLoadCompletion) {}
    virtual bool tryToPresentAppOpenAd() { return false; }
    virtual bool tryToLoadAndPresentAppOpenAd() { return false; }
    // Presents the held app-open ad (the networks' own operation).
    virtual bool showAppOpenAd() { return false; }

    const BannerCompletion& handler() const { return handler_; }
    void setHandler(BannerCompletion handler) { handler_ = std::move(handler); }
    const AdLoadCompletion& interstitialFetchComplete() const { return interstitialFetchComplete_; }
    void setInterstitialFetchComplete(AdLoadCompletion completion) {
        interstitialFetchComplete_ = std::move(completion);
    }
    const AdLoadCompletion& appOpenAdFetchComplete() const { return appOpenAdFetchComplete_; }
    void setAppOpenAdFetchComplete(AdLoadCompletion completion) {
        appOpenAdFetchComplete_ = std::move(completion);
    }
    // The controller owns the container until it is placed in a parent view. A container
    // that is replaced here while it has no parent is deleted.
    QWidget* showBannerView() const { return showBannerView_; }
    void setShowBannerView(QWidget* view);
    // Yes only while the container still exists: a container deleted along with the screen
    // that showed it no longer counts as a loaded banner.
    bool isBannerViewLoaded() const { return isBannerViewLoaded_ && showBannerView_; }
    void setIsBannerViewLoaded(bool loaded) { isBannerViewLoaded_ = loaded; }
    bool canAppOpenAdShow() const { return canAppOpenAdShow_; }
    void setCanAppOpenAdShow(bool value) { canAppOpenAdShow_ = value; }
    bool canInterstialShow() const { return canInterstialShow_; }
    void setCanInterstialShow(bool value) { canInterstialShow_ = value; }
    const std::optional<QDateTime>& lastPresentInterstitialTime() const {
        return lastPresentInterstitialTime_;
    }
    void setLastPresentInterstitialTime(std::optional<QDateTime> time) {
        lastPresentInterstitialTime_ = std::move(time);
    }
    const std::optional<QDateTime>& lastPresentOpenAdTime() const { return lastPresentOpenAdTime_; }
    void setLastPresentOpenAdTime(std::optional<QDateTime> time) {
        lastPresentOpenAdTime_ = std::move(time);
    }
    qint64 bannerAdClickCount() const { return bannerAdClickCount_; }
    void setBannerAdClickCount(qint64 count) { bannerAdClickCount_ = count; }
    qint64 interstitialClickCount() const { return interstitialClickCount_; }
    void setInterstitialClickCount(qint64 count) { interstitialClickCount_ = count; }
    qint64 appOpenAdClickCount() const { return appOpenAdClickCount_; }
    void setAppOpenAdClickCount(qint64 count) { appOpenAdClickCount_ = count; }
    qint64 interstitialShowCount() const { return interstitialShowCount_; }
    void setInterstitialShowCount(qint64 count) { interstitialShowCount_ = count; }
    bool isConfigureSetDone() const { return isConfigureSetDone_; }
    void setIsConfigureSetDone(bool done) { isConfigureSetDone_ = done; }
    // What the client's start ended in, for everyone waiting on it; a start that failed is made
    // again by the next full-screen request (see readyToLoad).
    void startEnded(bool started);
    // Runs `started` once the client has started: at once when it has, else when a start,
    // made by whomever, succeeds. A failed start leaves it waiting; it starts nothing itself.
    void whenStarted(std::function<void()> started);
    // 1 portrait, 3 and 4 the landscapes; 0 while no app-open ad is held.
    qint64 currOpenAdOrientation() const { return currOpenAdOrientation_; }
    void setCurrOpenAdOrientation(qint64 orientation) { currOpenAdOrientation_ = orientation; }
    qint64 fullAdsContinuousFailedCount() const { return fullAdsContinuousFailedCount_; }
    void setFullAdsContinuousFailedCount(qint64 count) { fullAdsContinuousFailedCount_ = count; }
    qint64 fullAndBannerAdsSuccessCount() const { return fullAndBannerAdsSuccessCount_; }
    void setFullAndBannerAdsSuccessCount(qint64 count) { fullAndBannerAdsSuccessCount_ = count; }

    // Tells the banner handler that no banner can be had (Admob and Tencent).
    void generateBannerAdAndCallback();
    // Takes the banner down once the click limit is reached (Admob and Tencent).
    void checkClickCountAndDealWithIt();

    // Blocks the launch screen gives for the next app-open close, click and failure.
    const AppOpenAdFailBlock& openAdPresentFailBlock() const { return openAdPresentFailBlock_; }
    const AppOpenAdBlock& openAdDismissBlock() const { return openAdDismissBlock_; }
    const AppOpenAdBlock& openAdClickBlock() const { return openAdClickBlock_; }
    // When the held app-open ad finished loading.
    const std::optional<QDateTime>& appOpenAdLoadTime() const { return appOpenAdLoadTime_; }
    void setAppOpenAdLoadTime(std::optional<QDateTime> time) {
        appOpenAdLoadTime_ = std::move(time);
    }

    // The network's ad objects: the banner view being loaded or shown, the interstitial being
    // loaded, ready or shown, and the held app-open ad.
    platform::SimulatedBannerView* bannerView() const;
    const std::shared_ptr<platform::SimulatedFullScreenAd>& interstitial() const {
        return interstitial_;
    }
    const std::shared_ptr<platform::SimulatedFullScreenAd>& heldAppOpenAd() const {
        return appOpenAd_;
    }
    // The held app-open ad is on screen now.
    bool isAppOpenAdOnScreen() const;

protected:
    using FullScreenAd = std::shared_ptr<platform::SimulatedFullScreenAd>;
    // For a callback of one ad object: the controller while it still holds that object.
    using HeldBy = std::function<std::shared_ptr<KelvorAdvertiseController>()>;
    // Each network controller wraps its own holder, so the controller held is a Network.
    template <typename Network> static std::function<std::shared_ptr<Network>()> as(HeldBy held) {
        return [held] { return std::static_pointer_cast<Network>(held()); };
    }

    // Helpers the networks share.
    static QDateTime now();
    static void post(const char* name);
    // The current interface orientation in the numbering of currOpenAdOrientation.
    static qint64 currentOrientation();
    static bool isLandscapeOrientation(qint64 orientation);
    static bool isPad();
    static void fail(const AdLoadCompletion& completion,
                     const std::optional<platform::Error>& error = std::nullopt);
    // One more full-screen failure; the second one of the process reports the module error.
    void countFullScreenFailure();
    // For a network's initConfigureInfoWithCompletion: keeps the completion for the end of the
    // start and answers whether the client must be started now. A client that has started
    // answers the completion at once; a start asked for while one runs waits for that one.
    bool beginStart(StartCompletion completion);
    // canLoadAds, after starting again a client whose last start failed: the request that finds
    // it so is still refused, a later one may find it started. A failed start is made again by
    // a request, never by itself, and not while it is being made again.
    bool readyToLoad();
    // Calls and clears the pending completion.
    void finishInterstitialFetch(bool success, const std::optional<platform::Error>& error);
    void finishAppOpenAdFetch(bool success, const std::optional<platform::Error>& error);
    void keepAppOpenAdBlocks(AppOpenAdBlock dismiss, AppOpenAdBlock click, AppOpenAdFailBlock fail);
    void runOpenAdDismissBlock();
    void runOpenAdClickBlock();
    void runOpenAdPresentFailBlock(const platform::Error& error);
    // Loads a new app-open ad and presents it when it arrives; no when ads are off.
    bool loadAndPresentAppOpenAd();

    // Banner: a new banner view that delivers its container to the handler when it arrives,
    // answers none when it fails while no banner is loaded, and counts its clicks.
    void buildBannerView(platform::SimulatedBannerView* view, bool countsSuccess);
    void dropBannerView();
    // Takes the banner and its container down.
    void takeDownBanner();

    // Interstitial: refuses a load (failure without error) when ads are off, offline, the click
    // limit is reached, the client has not started or a held interstitial is not ready.
    bool refusesInterstitialLoad(const AdLoadCompletion& completion);
    void setInterstitial(FullScreenAd ad);
    HeldBy heldInterstitial();
    // The callbacks every network answers alike: an interstitial's failed load or presentation
    // (counted), click and close; an app-open ad's click and close.
    platform::SimulatedFullScreenAd::Delegate interstitialDelegate();
    platform::SimulatedFullScreenAd::Delegate appOpenAdDelegate();
    void interstitialReady();
    void interstitialFailedToLoad(const platform::Error& error);
    void interstitialClicked();
    void interstitialClosed();
    // An interstitial that could not be presented is dropped, so that the next load runs, and
    // its end is posted as a close is, so that the next interstitial is loaded where the turn
    // now stands.
    void interstitialFailedToPresent();
    // Loads an interstitial and shows it on `controller` once it is ready.
    void loadAndShowInterstitial(const ScreenController& controller);

    // App-open ad: drops the held ad, answers a request still waiting with a failure, and
    // refuses (failure without error) when the click limit is reached, the client has not
    // started or there is no ad id; otherwise keeps the completion and answers yes.
    bool beginAppOpenAdRequest(AdLoadCompletion completion, const QString& adID);
    void setHeldAppOpenAd(FullScreenAd ad);
    HeldBy heldAppOpenAdOnly();
    void appOpenAdReady();
    void appOpenAdClicked();
    void appOpenAdClosed();

private:
    void deliverLoadedBanner();
    HeldBy heldIn(const FullScreenAd KelvorAdvertiseController::*slot);

    BannerCompletion handler_;
    AdLoadCompletion interstitialFetchComplete_;
    AdLoadCompletion appOpenAdFetchComplete_;
    QPointer<QWidget> showBannerView_;
    bool isBannerViewLoaded_ = false;
    bool canAppOpenAdShow_ = false;
    bool canInterstialShow_ = false;
    std::optional<QDateTime> lastPresentInterstitialTime_;
    std::optional<QDateTime> lastPresentOpenAdTime_;
    qint64 bannerAdClickCount_ = 0;
    qint64 interstitialClickCount_ = 0;
    qint64 appOpenAdClickCount_ = 0;
    qint64 interstitialShowCount_ = 0;
    bool isConfigureSetDone_ = false;
    bool startRunning_ = false;
    // The last start that ended failed; a start made again keeps it so until it succeeds.
    bool startFailed_ = false;
    std::vector<StartCompletion> startWaiters_;
    std::vector<std::function<void()>> startedWaiters_;
    qint64 currOpenAdOrientation_ = 0;
    qint64 fullAdsContinuousFailedCount_ = 0;
    qint64 fullAndBannerAdsSuccessCount_ = 0;
    AppOpenAdFailBlock openAdPresentFailBlock_;
    AppOpenAdBlock openAdDismissBlock_;
    AppOpenAdBlock openAdClickBlock_;
    std::optional<QDateTime> appOpenAdLoadTime_;
    QPointer<platform::SimulatedBannerView> bannerView_;
    FullScreenAd interstitial_;
    FullScreenAd appOpenAd_;
};
