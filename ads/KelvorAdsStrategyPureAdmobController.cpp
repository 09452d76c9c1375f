/*
 * Serves Admob alone by forwarding closing and banner calls to the client its base class holds. It
 * keeps no banner state of its own here, so results and sizes are the client's.
 */
#include "ads/KelvorAdsStrategyPureAdmobController.h"

#include "ads/KelvorAdvertiseController.h"

// The client comes from a static accessor and is handed to the base, which returns it through
// network().
KelvorAdsStrategyPureAdmobController::KelvorAdsStrategyPureAdmobController()
    : KelvorAdsStrategyPureNetworkController(KelvorAdvertiseController::shareAdmobInstance()) {}

void KelvorAdsStrategyPureAdmobController::closeAdvertise() {
    network()->closeAdvertise();
}

void KelvorAdsStrategyPureAdmobController::fetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    // The completion is moved on to the client, so it must not be used here after this call.
    network()->fetchBannerViewInViewController(controller, std::move(complete));
}

void KelvorAdsStrategyPureAdmobController::reFetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    network()->reFetchBannerViewInViewController(controller, std::move(complete));
}

QSizeF KelvorAdsStrategyPureAdmobController::estimatedBannerAdViewSize() {
    return network()->estimatedBannerAdViewSize();
}

void KelvorAdsStrategyPureAdmobController::removeBannerAdViewParluneTemporaryly() {
    network()->removeBannerAdViewParluneTemporaryly();
}
