/*
 * Supplies what the shared own-banner strategy needs for Tencent: the shared client, an animated
 * view that refreshes itself, the ad id and the width for the size estimate. The base decides when
 * each is asked for, and nothing here starts a load.
 */
#include "ads/KelvorAdsStrategyPureTencentController.h"

#include "ads/KelvorAdvertiseController.h"
#include "platform/ui/ViewController.h"
#include "shell/KelvorQVSettingsAppConfig.h"

namespace {

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

} // namespace

KelvorAdsStrategyPureTencentController::KelvorAdsStrategyPureTencentController()
    : KelvorAdsStrategyPureOwnBannerController(KelvorAdvertiseController::shareTencentInstance()) {}

platform::SimulatedBannerView* KelvorAdsStrategyPureTencentController::makeBannerView(
    const QString& adUnitID, const ScreenController&, const QSizeF& size) {
    auto* view = new platform::SimulatedBannerView(platform::AdNetwork::Tencent, adUnitID, size);
    view->setAnimated(true);
    view->setRefreshInterval(kBannerRefreshSeconds);
    return view;
}

QString KelvorAdsStrategyPureTencentController::bannerAdID() const {
    return KelvorAdvertiseController::chooseAdID(config().tencentBannerAdID(),
                                                 config().tencentBannerAdIDs());
}

double KelvorAdsStrategyPureTencentController::estimatedBannerWidth() const {
    const ScreenController top = config().topMostController();
    if (!top || !top->view())
        return 0;
    const QMargins insets = top->safeAreaInsets();
    // The insets come off both sides: a view 844 wide with insets of 47 on each side gives 750.
    return top->view()->width() - insets.left() - insets.right();
}
