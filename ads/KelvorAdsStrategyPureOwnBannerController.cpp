/*
 * Runs a banner from request to takedown for strategies that make their own view. A fetch stores
 * the handler, then buildBannerView either answers with no banner or makes a view through the
 * subclass hooks and loads it. The view's delegate leads to bannerDelivered, which wraps the view
 * in a container and passes that to the handler. The handler stays installed after an answer, so a
 * view that reports again after a refresh is delivered again.
 */
#include "ads/KelvorAdsStrategyPureOwnBannerController.h"

#include "ads/KelvorAdsBannerSize.h"
#include "ads/KelvorAdvertiseController.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QCoreApplication>

namespace {

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

} // namespace

KelvorAdsStrategyPureOwnBannerController::KelvorAdsStrategyPureOwnBannerController(
    std::shared_ptr<KelvorAdvertiseController> network)
    : KelvorAdsStrategyPureNetworkController(std::move(network)) {}

KelvorAdsStrategyPureOwnBannerController::~KelvorAdsStrategyPureOwnBannerController() {
    handler_ = nullptr;
    if (!QCoreApplication::instance())
        return;
    dropBannerView();
    // A container without a parent was never placed, so nobody else would delete it; a placed one
    // belongs to its parent. A banner view inside it goes with it.
    if (container_ && !container_->parentWidget())
        delete container_.data();
}

void KelvorAdsStrategyPureOwnBannerController::fetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    handler_ = std::move(complete);
    loadBannerView(controller);
}

void KelvorAdsStrategyPureOwnBannerController::reFetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    handler_ = std::move(complete);
    reloadLoadBannerView(controller);
}

QSizeF KelvorAdsStrategyPureOwnBannerController::estimatedBannerAdViewSize() {
    return KelvorAdsBannerSize::sizeForWidth(estimatedBannerWidth(),
                                             platform::Window::isPadIdiom());
}

void KelvorAdsStrategyPureOwnBannerController::removeBannerAdViewParluneTemporaryly() {
    if (bannerView_ && bannerView_->parentWidget())
        platform::View::removeFromSuperview(bannerView_);
    // Comes after the view is taken out, because dropBannerView deletes only a view without a
    // parent and leaves any other to its container.
    dropBannerView();
}

void KelvorAdsStrategyPureOwnBannerController::closeAdvertise() {
    removeBannerAdViewParluneTemporaryly();
    handler_ = nullptr;
}

void KelvorAdsStrategyPureOwnBannerController::loadBannerView(const ScreenController& controller) {
    // Returns without an answer: the handler just installed is first called when the kept view
    // next reports. A view still loading has no parent yet, so a second fetch replaces it instead
    // of waiting for it.
    if (bannerView_ && bannerView_->parentWidget())
        return;
    buildBannerView(controller);
}

void KelvorAdsStrategyPureOwnBannerController::reloadLoadBannerView(
    const ScreenController& controller) {
    removeBannerAdViewParluneTemporaryly();
    buildBannerView(controller);
}

void KelvorAdsStrategyPureOwnBannerController::buildBannerView(const ScreenController& controller) {
    if (!config().internetConnected() || isClickCountTooMany() ||
        !network()->isConfigureSetDone()) {
        answer(nullptr);
        return;
    }
    const double width = controller && controller->view() ? controller->view()->width() : 0;
    const QSizeF size = KelvorAdsBannerSize::sizeForWidth(width, platform::Window::isPadIdiom());
    // Only the root screen falls back to the topmost one; the size above is worked out from the
    // given controller alone.
    const ScreenController root = controller ? controller : config().topMostController();
    dropBannerView();
    bannerView_ = makeBannerView(bannerAdID(), root, size);

    const auto weak = platform::weakSelf(this);
    const platform::SimulatedBannerView* view = bannerView_;
    // Lets a callback through only while its view is still the current one. The captured address
    // is compared and never followed, so it does not matter whether that view still exists.
    const auto held = [weak, view]() -> KelvorAdsStrategyPureOwnBannerController* {
        const auto self = weak.lock();
        return self && self->bannerView_ == view ? self.get() : nullptr;
    };
    platform::SimulatedBannerView::Delegate delegate;
    // Attached to the render event or to the receive event, never to both, so that one load is not
    // counted and answered twice.
    const auto delivered = [held] {
        if (auto* self = held())
            self->bannerDelivered();
    };
    (deliversWhenRendered() ? delegate.didRender : delegate.didReceiveAd) = delivered;
    const auto failed = [held](const platform::Error&) {
        if (auto* self = held())
            self->answer(nullptr);
    };
    delegate.didFailToReceiveAd = failed;
    // A banner that cannot render gets no other answer: without one the screen would wait
    // for it for ever.
    if (deliversWhenRendered())
        delegate.didFailToRender = failed;
    // The click is counted on the network's controller, where it adds to the same limit as
    // full-screen clicks. The click that passes the limit takes the banner down at once.
    delegate.didClick = [held] {
        if (auto* self = held()) {
            self->network()->setBannerAdClickCount(self->network()->bannerAdClickCount() + 1);
            self->checkClickCountAndDealWithIt();
        }
    };
    // Installed before the load, so that an answer given during the call is not missed.
    bannerView_->setDelegate(std::move(delegate));
    bannerView_->load();
}

void KelvorAdsStrategyPureOwnBannerController::dropBannerView() {
    if (!bannerView_)
        return;
    // Emptied first, because a view that stays alive in its container could otherwise still
    // report.
    bannerView_->setDelegate({});
    if (!bannerView_->parentWidget())
        delete bannerView_.data();
    bannerView_ = nullptr;
}

void KelvorAdsStrategyPureOwnBannerController::bannerDelivered() {
    network()->setFullAndBannerAdsSuccessCount(network()->fullAndBannerAdsSuccessCount() + 1);
    QSizeF size = bannerView_->size();
    const QSizeF fallback = fallbackContainerSize();
    // Width and height fall back separately: a view of 0 x 50 with a fallback of 320 x 60 gets a
    // container of 320 x 50.
    if (size.width() <= 0)
        size.setWidth(fallback.width());
    if (size.height() <= 0)
        size.setHeight(fallback.height());
    auto* container = new QWidget;
    container->setGeometry(0, 0, qRound(size.width()), qRound(size.height()));
    platform::View::addSubview(container, bannerView_);
    bannerView_->move(0, 0);
    platform::View::setAutoresizingMask(container, platform::View::FlexibleLeftMargin |
                                                       platform::View::FlexibleRightMargin);
    // A refreshed banner view comes in a new container; the screen then takes the earlier one
    // away, or never placed it.
    const QPointer<QWidget> earlier = container_;
    container_ = container;
    // The earlier container is deleted only after the handler has run, since the handler may first
    // have to take it off the screen. The banner view has already moved to the new container, so
    // it is not deleted along with the earlier one.
    answer(container);
    if (earlier && earlier != container_ && !earlier->parentWidget())
        delete earlier.data();
}

void KelvorAdsStrategyPureOwnBannerController::answer(QWidget* view) {
    // The handler may install another handler while it runs.
    if (const BannerCompletion handler = handler_)
        handler(view);
}

bool KelvorAdsStrategyPureOwnBannerController::isClickCountTooMany() const {
    return network()->isClickCountTooMany();
}

void KelvorAdsStrategyPureOwnBannerController::checkClickCountAndDealWithIt() {
    if (isClickCountTooMany())
        removeBannerAdViewParluneTemporaryly();
}
