/*
 * Binds the shared own-banner strategy to the Bytedance client and adds two kinds of delay: the
 * full-screen preload runs after a short pause, and a banner asked for before the client has
 * started is tried again later. The banner handler is stored at once, so a delayed load answers
 * whichever handler is installed by then. Building, delivery and takedown stay in the base, which
 * calls back here for the view, the ad id and the width.
 */
#include "ads/KelvorAdsStrategyPureBytedanceController.h"

#include "ads/KelvorAdvertiseController.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/ViewController.h"
#include "shell/KelvorQVSettingsAppConfig.h"

namespace {

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

} // namespace

KelvorAdsStrategyPureBytedanceController::KelvorAdsStrategyPureBytedanceController()
    : KelvorAdsStrategyPureOwnBannerController(
          KelvorAdvertiseController::shareBytedanceInstance()) {}

void KelvorAdsStrategyPureBytedanceController::preloadFullscreenAds() {
    // The strategy is held weakly, so one dropped before the delay ends is not kept alive and its
    // preload does not run.
    platform::Scheduler::shared().runAfter(kPreloadDelay, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->preloadInterstitialIfNeeded();
            self->preloadAppOpenAdIfNeeded();
        }
    });
}

void KelvorAdsStrategyPureBytedanceController::fetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    setHandler(std::move(complete));
    if (network()->isConfigureSetDone()) {
        loadBannerView(controller);
        return;
    }
    // The waits keep the strategy and the screen until they run.
    auto self = platform::sharedSelf(this);
    platform::Scheduler::shared().runAfter(kFirstConfigurationWait, [self, controller] {
        if (self->network()->isConfigureSetDone()) {
            self->loadBannerView(controller);
            return;
        }
        // The last try comes 3 seconds after the request (1 + 2). It loads without checking the
        // client again, because buildBannerView itself answers with no banner when the client
        // still has not started.
        platform::Scheduler::shared().runAfter(
            kSecondConfigurationWait, [self, controller] { self->loadBannerView(controller); });
    });
}

platform::SimulatedBannerView* KelvorAdsStrategyPureBytedanceController::makeBannerView(
    const QString& adUnitID, const ScreenController&, const QSizeF& size) {
    // Kept for fallbackContainerSize, which returns them when the rendered view reports no size of
    // its own.
    bannerViewW_ = size.width();
    bannerViewH_ = size.height();
    auto* view = new platform::SimulatedBannerView(platform::AdNetwork::Bytedance, adUnitID, size);
    view->setRefreshInterval(kBannerRefreshSeconds);
    return view;
}

QString KelvorAdsStrategyPureBytedanceController::bannerAdID() const {
    return KelvorAdvertiseController::chooseAdID(config().bytedanceBannerAdID(),
                                                 config().bytedanceBannerAdIDs());
}

double KelvorAdsStrategyPureBytedanceController::estimatedBannerWidth() const {
    const ScreenController top = config().topMostController();
    return top && top->view() ? top->view()->width() : 0;
}
