#pragma once

#include "ads/KelvorAdvertiseController.h"

// Drives the Admob network: its client's start, the bottom banner, interstitials and app-open
// ads, keeping the base's counters, flags and close times up to date from the client's
// callbacks. Admob failures are never counted, so the network is never judged abnormal.
class KelvorAdmobAdvertiseController : public KelvorAdvertiseController {
public:
    // An app-open ad is reported held while younger than this, and offered while younger than
    // the second.
    static constexpr qint64 kAppOpenAdKeepHours = 12;
    static constexpr qint64 kAppOpenAdShowHours = 4;
    static constexpr QSizeF kPhoneBannerSize{320, 50};
    static constexpr QSizeF kTabletBannerSize{728, 90};

    KelvorAdmobAdvertiseController();

    void initConfigureInfoWithCompletion(StartCompletion completion) override;
    void closeAdvertise() override;
    void removeBannerAdViewParluneTemporaryly() override;
    QSizeF estimatedBannerAdViewSize() override;
    bool interstitialLoadingState() override;
    bool showInterstitial(const ScreenController& controller) override;
    bool showInterstitialLoadIfNeeded(const ScreenController& controller) override;
    void loadBannerView(const ScreenController& controller) override;
    void reloadLoadBannerView(const ScreenController& controller) override;
    void loadInterstitialComplete(AdLoadCompletion completion) override;
    void requestAppOpenAdIfNeededComplete(AdLoadCompletion completion) override;
    void requestAppOpenAdComplete(AdLoadCompletion completion) override;
    bool tryToPresentAppOpenAd() override;
    bool tryToLoadAndPresentAppOpenAd() override;
    bool showAppOpenAd() override;

    bool wasLoadTimeLessThanNHoursAgo(qint64 hours) const;

    const std::shared_ptr<platform::SimulatedFullScreenAd>& appOpenAd() const {
        return heldAppOpenAd();
    }
    QSizeF portraitBannerAdSize() const { return portraitBannerAdSize_; }
    void setPortraitBannerAdSize(const QSizeF& size) { portraitBannerAdSize_ = size; }
    QSizeF landscapeBannerAdSize() const { return landscapeBannerAdSize_; }
    void setLandscapeBannerAdSize(const QSizeF& size) { landscapeBannerAdSize_ = size; }

private:
    // The client hands over an interstitial or app-open ad only once it loaded: until then the
    // load in flight is kept here, and a newer request makes an older load's result go unused.
    using LoadEnded =
        std::function<void(KelvorAdmobAdvertiseController&, const std::optional<platform::Error>&)>;
    void loadAd(FullScreenAd KelvorAdmobAdvertiseController::*slot, FullScreenAd ad,
                LoadEnded ended);
    void interstitialLoadEnded(const std::optional<platform::Error>& error);
    void appOpenAdLoadEnded(const std::optional<platform::Error>& error);
    void watchInterstitial();
    void watchAppOpenAd();

    FullScreenAd interstitialLoading_;
    FullScreenAd appOpenAdLoading_;
    QSizeF portraitBannerAdSize_ = kPhoneBannerSize;
    QSizeF landscapeBannerAdSize_ = kPhoneBannerSize;
};
