/*
 * Routes every ad request to the member whose turn it is and moves the turns. A lookup turns a
 * position into a member, falling back to Admob; the request goes to that member, and the position
 * then moves through the virtual successor methods. Banner turns move by time since the last
 * delivered view, full-screen turns by presentation or by the hooks that initConfigureInfo
 * installs. Interstitial loading also steps past members that cannot serve, and waits for a client
 * on its first start.
 */
#include "ads/KelvorAdsStrategyInTurnController.h"

#include "ads/KelvorAdsStrategyPureNetworkController.h"
#include "ads/KelvorAdvertiseController.h"

#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SharedSelf.h"

#include <cmath>

KelvorAdsStrategyInTurnController::KelvorAdsStrategyInTurnController(
    std::vector<Member> members, AdNetworkType firstInterstitialType,
    AdNetworkType firstAppOpenType)
    : members_(std::move(members)), nextInterstitialAdType_(firstInterstitialType),
      nextAppOpenAdType_(firstAppOpenType) {
    setShouldPreloadSplashAd(true);
    // Loops over members_, since the parameter has been moved from.
    for (const Member& member : members_)
        member.second->setShouldPreloadSplashAd(true);
}

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyInTurnController::memberFor(AdNetworkType type) const {
    // The first match wins, so a second member listed for the same network would never be returned
    // here.
    for (const Member& member : members_)
        if (member.first == type)
            return member.second;
    return nullptr;
}

AdNetworkType KelvorAdsStrategyInTurnController::alternate(AdNetworkType type,
                                                           AdNetworkType partner) {
    if (type == AdNetworkTypeAdmob)
        return partner;
    // With partner Tencent, Admob gives Tencent and Tencent gives Admob, while Bytedance stays
    // Bytedance.
    return type == partner ? AdNetworkTypeAdmob : type;
}

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyInTurnController::memberOrAdmob(AdNetworkType& type) {
    if (const auto member = memberFor(type))
        return member;
    // The position is changed along with the result, so the next move starts from Admob. The
    // callers use the result without a null check, so a rotation must have an Admob member.
    type = AdNetworkTypeAdmob;
    return memberFor(AdNetworkTypeAdmob);
}

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyInTurnController::appOpenMemberAt(AdNetworkType& type) {
    return memberOrAdmob(type);
}

// Positions and members.

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyInTurnController::getCurrentBannerAdsStrategyController() {
    // The context is asked only while the position is unset; after that the position moves by
    // bannerTypeAfter or the setter.
    if (nextBannerAdType_ == AdNetworkTypeNone)
        nextBannerAdType_ = nextInitBannerAdsType();
    const auto member = memberFor(nextBannerAdType_);
    // Unlike memberOrAdmob, this fallback leaves the position as it is.
    return member ? member : memberFor(AdNetworkTypeAdmob);
}

bool KelvorAdsStrategyInTurnController::shouldSwitchBannerViewAdType() const {
    // Before the first delivered banner there is nothing to measure from, so the first network
    // keeps the turn.
    if (!lastFetchBannerViewTime_)
        return false;
    // The absolute value makes a clock that was set back by a minute or more count as elapsed too.
    // 59,999 ms gives 59.999 and keeps the network; 60,000 ms gives 60 and switches.
    const double seconds =
        std::abs(double(lastFetchBannerViewTime_->msecsTo(platform::Scheduler::shared().now()))) /
        1000.0;
    return seconds >= kBannerSwitchSeconds;
}

void KelvorAdsStrategyInTurnController::swithToNextBannerViewAdType() {
    nextBannerAdType_ = bannerTypeAfter(nextBannerAdType_);
}

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyInTurnController::getLastBannerAdsStrategyController() const {
    return memberFor(nextBannerAdType_);
}

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyInTurnController::currentInterstitialAdsStrategyController() {
    return memberOrAdmob(nextInterstitialAdType_);
}

void KelvorAdsStrategyInTurnController::swithToNextInterstitialAdType() {
    nextInterstitialAdType_ = interstitialTypeAfter(nextInterstitialAdType_);
}

std::shared_ptr<KelvorAdsStrategyController>
KelvorAdsStrategyInTurnController::currentAppOpenAdsStrategyController() {
    // Passes the position by reference to a virtual method, so a rotation can overrule both the
    // member and the position.
    return appOpenMemberAt(nextAppOpenAdType_);
}

void KelvorAdsStrategyInTurnController::swithToNextAppOpenAdType() {
    nextAppOpenAdType_ = appOpenTypeAfter(nextAppOpenAdType_);
}

// Strategy operations.

void KelvorAdsStrategyInTurnController::initConfigureInfo() {
    for (const Member& member : members_)
        member.second->initConfigureInfo();
    // The members are owned by this object and hold the hooks, so a strong pointer in them would
    // form a cycle that keeps both alive.
    const auto weak = platform::weakSelf(this);
    // Each member's hooks know the network whose attempts are used up.
    for (const Member& member : members_) {
        const AdNetworkType used = member.first;
        member.second->setSwitchToNextInterstitialAdTypeAndPreload([weak, used] {
            if (const auto self = weak.lock()) {
                // The turn moves first, so the pass begins at the network after the used one and
                // skips that one if it comes round again.
                self->swithToNextInterstitialAdType();
                self->preloadInterstitialPassing(used);
            }
        });
        member.second->setSwitchToNextAppOpenAdTypeAndPreload([weak, used] {
            if (const auto self = weak.lock()) {
                // With Admob and Tencent on a tablet, a used-up Admob moves the position to
                // Tencent, the lookup below sets it back to Admob, and the comparison then stops
                // the load.
                self->swithToNextAppOpenAdType();
                // The turn may come straight back (Tencent serves no app-open ads on a tablet):
                // the network is then left until the ads start again, rather than tried every
                // 10 s for ever.
                if (self->currentAppOpenAdsStrategyController() != self->memberFor(used))
                    self->preloadAppOpenAdIfNeeded();
            }
        });
    }
}

void KelvorAdsStrategyInTurnController::preloadFullscreenAds() {
    preloadInterstitialIfNeeded();
    preloadAppOpenAdIfNeeded();
}

void KelvorAdsStrategyInTurnController::reLoadFullscreenAds() {
    // Goes to the member of the interstitial turn alone; the app-open position is not consulted.
    currentInterstitialAdsStrategyController()->reLoadFullscreenAds();
}

void KelvorAdsStrategyInTurnController::closeAdvertise() {
    for (const Member& member : members_)
        member.second->closeAdvertise();
}

void KelvorAdsStrategyInTurnController::preloadInterstitialIfNeeded() {
    preloadInterstitialPassing(AdNetworkTypeNone);
}

void KelvorAdsStrategyInTurnController::preloadInterstitialPassing(AdNetworkType used) {
    // The count bounds the loop when no member can serve. With two members starting at Bytedance,
    // the turn goes to Admob and back to Bytedance, and the loop ends there without a load.
    for (size_t asked = 0; asked < members_.size(); ++asked) {
        const auto member = currentInterstitialAdsStrategyController();
        // Compared after the lookup, which may have set the position to Admob. AdNetworkTypeNone
        // as `used` skips nobody, because the position names a member by now.
        if (nextInterstitialAdType_ != used) {
            // Asked even when it cannot load: a client whose start failed starts again.
            member->preloadInterstitialIfNeeded();
            // The same member again, as the class that declares canServeInterstitial.
            const auto network =
                memberAs<KelvorAdsStrategyPureNetworkController>(nextInterstitialAdType_);
            if (network->canServeInterstitial()) {
                passIfStartFails(*network);
                return;
            }
        }
        swithToNextInterstitialAdType();
    }
}

void KelvorAdsStrategyInTurnController::passIfStartFails(
    const KelvorAdsStrategyPureNetworkController& member) {
    const auto& network = member.network();
    // One wait at a time is enough: its completion runs a whole new pass from the position current
    // at that moment.
    if (network->isConfigureSetDone() || interstitialTurnWaitsForStart_)
        return;
    // Set before the call, so that a completion run at once clears it; set afterwards, it would
    // stay true and block later waits.
    interstitialTurnWaitsForStart_ = true;
    // Joins the start that is running.
    network->initConfigureInfoWithCompletion([weak = platform::weakSelf(this)](bool started) {
        if (const auto self = weak.lock()) {
            // Cleared before the new pass, which may need to wait for another member's client.
            self->interstitialTurnWaitsForStart_ = false;
            if (!started)
                self->preloadInterstitialIfNeeded();
        }
    });
}

// Settles whose banner turn it is and wraps the completion. It must run before the current member
// is looked up, because it may move the position.
BannerCompletion KelvorAdsStrategyInTurnController::bannerTurn(BannerCompletion complete) {
    if (shouldSwitchBannerViewAdType()) {
        // The old network's banner is removed while the position still names it. There is no
        // member here when the position is unset or names a network outside the rotation.
        if (const auto last = getLastBannerAdsStrategyController())
            last->removeBannerAdViewParluneTemporaryly();
        swithToNextBannerViewAdType();
    }
    return [weak = platform::weakSelf(this), complete = std::move(complete)](QWidget* view) {
        // Only a delivered view sets the time, and each one restarts the 60 s: views at 0 s and 40
        // s keep the network for a request at 70 s. A switch alone leaves the time as it was, so
        // if the new network delivers nothing, the next request switches again.
        if (view) {
            if (const auto self = weak.lock())
                self->lastFetchBannerViewTime_ = platform::Scheduler::shared().now();
        }
        // The caller gets its answer even if the rotation no longer exists.
        if (complete)
            complete(view);
    };
}

void KelvorAdsStrategyInTurnController::fetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    // Kept as a separate statement so that the turn is settled before the next line picks the
    // member.
    BannerCompletion turn = bannerTurn(std::move(complete));
    getCurrentBannerAdsStrategyController()->fetchBannerViewInViewController(controller,
                                                                             std::move(turn));
}

void KelvorAdsStrategyInTurnController::reFetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    BannerCompletion turn = bannerTurn(std::move(complete));
    getCurrentBannerAdsStrategyController()->reFetchBannerViewInViewController(controller,
                                                                               std::move(turn));
}

QSizeF KelvorAdsStrategyInTurnController::estimatedBannerAdViewSize() {
    return getCurrentBannerAdsStrategyController()->estimatedBannerAdViewSize();
}

void KelvorAdsStrategyInTurnController::removeBannerAdViewParluneTemporaryly() {
    getCurrentBannerAdsStrategyController()->removeBannerAdViewParluneTemporaryly();
}

void KelvorAdsStrategyInTurnController::showParluneInterstitialAdInViewController(
    const ScreenController& controller) {
    // Held in a local because the position moves below, while the counts before and after must
    // come from the same member.
    const auto member = currentInterstitialAdsStrategyController();
    const qint64 shown = member->interstitialPresentShowCount();
    member->showParluneInterstitialAdInViewController(controller);
    // The turn moves whether or not anything was shown, so a member that was not ready does not
    // keep it.
    swithToNextInterstitialAdType();
    // Nothing came on screen (the interstitial was still loading, or the screen could not
    // present it), so no close will load on the network whose turn it is now: it loads at once.
    if (member->interstitialPresentShowCount() == shown)
        preloadInterstitialIfNeeded();
}

bool KelvorAdsStrategyInTurnController::allMembers(
    bool (KelvorAdsStrategyController::*rule)()) const {
    // One refusal decides and the later members are not asked; with no members the answer is true.
    for (const Member& member : members_)
        if (!((*member.second).*rule)())
            return false;
    return true;
}

// All members must agree, not just the one whose turn it is, so changing turns does not get round
// another member's interval.
bool KelvorAdsStrategyInTurnController::isTimeIntervalValidateForParluneInterstitialPresent() {
    return allMembers(
        &KelvorAdsStrategyController::isTimeIntervalValidateForParluneInterstitialPresent);
}

bool KelvorAdsStrategyInTurnController::isTimeIntervalSuitableForOpenAdPresent() {
    return allMembers(&KelvorAdsStrategyController::isTimeIntervalSuitableForOpenAdPresent);
}

bool KelvorAdsStrategyInTurnController::interstitialLoadingState() {
    // Tells about the member of the turn only; a load running on another member does not show
    // here.
    return currentInterstitialAdsStrategyController()->interstitialLoadingState();
}

void KelvorAdsStrategyInTurnController::requestAppOpenAdIfNeeded() {
    currentAppOpenAdsStrategyController()->requestAppOpenAdIfNeeded();
}

void KelvorAdsStrategyInTurnController::preloadAppOpenAdIfNeeded() {
    currentAppOpenAdsStrategyController()->preloadAppOpenAdIfNeeded();
}

bool KelvorAdsStrategyInTurnController::tryToPresentAppOpenAd() {
    // A refusal here leaves the turn where it is; past this line the turn moves even when the
    // presentation fails.
    if (isTopMostVCAdViewController() || !isTimeIntervalSuitableForOpenAdPresent())
        return false;
    // The result is kept in a local because the turn must move after the attempt and before the
    // return.
    const bool presented = currentAppOpenAdsStrategyController()->tryToPresentAppOpenAd();
    swithToNextAppOpenAdType();
    return presented;
}

template <typename Sum> qint64 KelvorAdsStrategyInTurnController::sumOfMembers(Sum sum) const {
    qint64 total = 0;
    // Adds up over the whole rotation: members with counts 3, 0 and 2 give 5.
    for (const Member& member : members_)
        total += ((*member.second).*sum)();
    return total;
}

qint64 KelvorAdsStrategyInTurnController::interstitialPresentShowCount() {
    return sumOfMembers(&KelvorAdsStrategyController::interstitialPresentShowCount);
}

qint64 KelvorAdsStrategyInTurnController::interstitialPresentClickCount() {
    return sumOfMembers(&KelvorAdsStrategyController::interstitialPresentClickCount);
}
