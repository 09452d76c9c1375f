#pragma once

#include "ads/KelvorAdsStrategyController.h"

#include <QDateTime>

#include <optional>
#include <utility>
#include <vector>

class KelvorAdsStrategyPureNetworkController;

// What the rotation strategies share: one single-network member strategy per network, and
// three positions (banner, interstitial, app-open), each naming the network whose turn it is.
// Every request goes to the member of its position. The banner network changes on the first
// request 60 s or more after a delivered banner; the interstitial position moves with every
// presentation, the app-open position with every presentation attempt the rules let through;
// a member whose loads keep failing moves its turn on through the switch hooks, and an
// interstitial member that cannot load at all is passed over.
class KelvorAdsStrategyInTurnController : public KelvorAdsStrategyController {
public:
    static constexpr double kBannerSwitchSeconds = 60;

    void initConfigureInfo() override;
    void preloadFullscreenAds() override;
    void reLoadFullscreenAds() override;
    void closeAdvertise() override;
    void preloadInterstitialIfNeeded() override;
    void fetchBannerViewInViewController(const ScreenController& controller,
                                         BannerCompletion complete) override;
    void reFetchBannerViewInViewController(const ScreenController& controller,
                                           BannerCompletion complete) override;
    QSizeF estimatedBannerAdViewSize() override;
    void showParluneInterstitialAdInViewController(const ScreenController& controller) override;
    bool isTimeIntervalValidateForParluneInterstitialPresent() override;
    bool isTimeIntervalSuitableForOpenAdPresent() override;
    bool interstitialLoadingState() override;
    void requestAppOpenAdIfNeeded() override;
    void preloadAppOpenAdIfNeeded() override;
    bool tryToPresentAppOpenAd() override;
    void removeBannerAdViewParluneTemporaryly() override;
    qint64 interstitialPresentShowCount() override;
    qint64 interstitialPresentClickCount() override;

    // The member of the banner position, choosing the first banner network while none is set.
    std::shared_ptr<KelvorAdsStrategyController> getCurrentBannerAdsStrategyController();
    bool shouldSwitchBannerViewAdType() const;
    void swithToNextBannerViewAdType();
    // The member of the banner position without choosing one; none while no network is set.
    std::shared_ptr<KelvorAdsStrategyController> getLastBannerAdsStrategyController() const;
    // The member of the interstitial position; a position naming no member is set to Admob.
    std::shared_ptr<KelvorAdsStrategyController> currentInterstitialAdsStrategyController();
    void swithToNextInterstitialAdType();
    std::shared_ptr<KelvorAdsStrategyController> currentAppOpenAdsStrategyController();
    void swithToNextAppOpenAdType();

    AdNetworkType nextBannerAdType() const { return nextBannerAdType_; }
    void setNextBannerAdType(AdNetworkType type) { nextBannerAdType_ = type; }
    AdNetworkType nextInterstitialAdType() const { return nextInterstitialAdType_; }
    void setNextInterstitialAdType(AdNetworkType type) { nextInterstitialAdType_ = type; }
    AdNetworkType nextAppOpenAdType() const { return nextAppOpenAdType_; }
    void setNextAppOpenAdType(AdNetworkType type) { nextAppOpenAdType_ = type; }
    const std::optional<QDateTime>& lastFetchBannerViewTime() const {
        return lastFetchBannerViewTime_;
    }
    void setLastFetchBannerViewTime(std::optional<QDateTime> time) {
        lastFetchBannerViewTime_ = std::move(time);
    }

    // The member serving a network; none when the network takes no part.
    std::shared_ptr<KelvorAdsStrategyController> memberFor(AdNetworkType type) const;
    // The same as the class the rotation made for that network.
    template <class Strategy> std::shared_ptr<Strategy> memberAs(AdNetworkType type) const {
        // Each rotation makes the member of a network as that network's own strategy.
        return std::static_pointer_cast<Strategy>(memberFor(type));
    }

protected:
    using Member = std::pair<AdNetworkType, std::shared_ptr<KelvorAdsStrategyController>>;

    // Members in the order they are made, started and closed.
    KelvorAdsStrategyInTurnController(std::vector<Member> members,
                                      AdNetworkType firstInterstitialType,
                                      AdNetworkType firstAppOpenType);

    // The context's first banner network for this rotation.
    virtual AdNetworkType nextInitBannerAdsType() const = 0;
    virtual AdNetworkType bannerTypeAfter(AdNetworkType type) const = 0;
    virtual AdNetworkType interstitialTypeAfter(AdNetworkType type) const = 0;
    virtual AdNetworkType appOpenTypeAfter(AdNetworkType type) const = 0;
    // The app-open member; by default as for interstitials.
    virtual std::shared_ptr<KelvorAdsStrategyController> appOpenMemberAt(AdNetworkType& type);
    // Admob becomes the partner and the partner Admob; any other value stays.
    static AdNetworkType alternate(AdNetworkType type, AdNetworkType partner);
    // The member a position names, or the Admob member with the position set to Admob.
    std::shared_ptr<KelvorAdsStrategyController> memberOrAdmob(AdNetworkType& type);

private:
    // Loads an interstitial on the member of the turn. A member that can neither serve nor load
    // one (its client's start failed, or its clicks are used up) refuses every load without an
    // error and would hold the turn for ever: the turn passes it for the next in the rotation's
    // order, once around at most. A member whose client is still on its first start keeps the
    // turn and loads once started. `used` is a network whose attempts were just used up; the
    // turn passes it too.
    void preloadInterstitialPassing(AdNetworkType used);
    // The member of the turn keeps it while its client is on its first start; should that start
    // fail, the turn passes the member then.
    void passIfStartFails(const KelvorAdsStrategyPureNetworkController& member);
    template <typename Sum> qint64 sumOfMembers(Sum sum) const;
    bool allMembers(bool (KelvorAdsStrategyController::*rule)()) const;
    BannerCompletion bannerTurn(BannerCompletion complete);

    std::vector<Member> members_;
    AdNetworkType nextBannerAdType_ = AdNetworkTypeNone;
    AdNetworkType nextInterstitialAdType_;
    AdNetworkType nextAppOpenAdType_;
    std::optional<QDateTime> lastFetchBannerViewTime_;
    bool interstitialTurnWaitsForStart_ = false;
};
