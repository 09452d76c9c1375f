/*
 * Simulates a banner that loads, refreshes and is clicked, reporting through the delegate's
 * callbacks. A load waits for the scripted delay; then finishLoad plans the next refresh, reports
 * an ad or a failure, and after an ad reports the rendering and plans any scripted click. Mouse
 * clicks and scripted clicks take the same path, and neither counts without an ad. One handle
 * holds either the pending outcome or the pending refresh, so a new load replaces whichever is
 * waiting.
 */
#include "platform/services/SimulatedBannerView.h"

#include "platform/ui/Window.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kMinBannerHeight = 50;
constexpr double kMaxBannerHeight = 90;
constexpr double kMinLandscapeBannerHeight = 32;
constexpr double kPortraitHeightShare = 0.15;
constexpr double kLandscapeHeightShare = 0.07;

const QString kNoFillDescription = QStringLiteral("No ad to show.");
const QString kRenderFailedDescription = QStringLiteral("The ad could not be rendered.");

// Runs `action` on the view later, unless the view is gone by then.
template <typename Action>
TaskHandle later(SimulatedBannerView* view, double seconds, Action action) {
    return Scheduler::shared().runAfter(seconds,
                                        [view = QPointer<SimulatedBannerView>(view), action] {
                                            if (view)
                                                action(*view);
                                        });
}

} // namespace

SimulatedBannerView::SimulatedBannerView(AdNetwork network, const QString&, const QSizeF& size,
                                         QWidget* parent)
    : SimulatedAdView(network, AdKind::Banner, parent) {
    setGeometry(0, 0, qRound(size.width()), qRound(size.height()));
    setOnClick([this] { click(); });
}

void SimulatedBannerView::load() {
    pendingLoad_.cancel();
    const AdKindBehaviour behaviour = SimulatedAdBehaviour::forNetwork(network()).banner;
    pendingLoad_ =
        later(this, behaviour.delay, [](SimulatedBannerView& view) { view.finishLoad(); });
}

void SimulatedBannerView::finishLoad() {
    // Read again here, so a script changed during the delay decides this outcome; only the delay
    // itself was fixed when the load began.
    const AdKindBehaviour behaviour = SimulatedAdBehaviour::forNetwork(network()).banner;
    const QString domain = SimulatedAdBehaviour::networkName(network());
    // Planned before the outcome is reported, so a load without an ad is retried too. An interval
    // of 30 with a delay of 1 brings an outcome every 31 seconds.
    if (refreshInterval_ > 0)
        pendingLoad_ =
            later(this, refreshInterval_, [](SimulatedBannerView& view) { view.load(); });
    if (!behaviour.fill) {
        // The ad of an earlier load is given up as well, so clicks go unreported until a load
        // fills again.
        hasAd_ = false;
        if (delegate_.didFailToReceiveAd)
            delegate_.didFailToReceiveAd(Error{domain, behaviour.errorCode, kNoFillDescription});
        return;
    }
    hasAd_ = true;
    update();
    if (delegate_.didReceiveAd)
        delegate_.didReceiveAd();
    // The delegate may have dropped this view; report the rendering a moment later.
    later(this, 0,
          [presentFails = behaviour.presentFails, domain,
           code = behaviour.errorCode](SimulatedBannerView& view) {
              if (presentFails) {
                  if (view.delegate_.didFailToRender)
                      view.delegate_.didFailToRender(Error{domain, code, kRenderFailedDescription});
              } else if (view.delegate_.didRender) {
                  view.delegate_.didRender();
              }
          });
    if (behaviour.clickAfter)
        later(this, *behaviour.clickAfter, [](SimulatedBannerView& view) { view.click(); });
}

void SimulatedBannerView::click() {
    if (!hasAd_)
        return;
    // Deferred so that the mouse handler has returned before the delegate runs, which may delete
    // the view.
    later(this, 0, [](SimulatedBannerView& view) {
        if (view.delegate_.didClick)
            view.delegate_.didClick();
    });
}

QSizeF SimulatedBannerView::portraitAnchoredAdaptiveSize(double width) {
    // The default QSizeF is an invalid size of -1 by -1, not one of zero.
    if (width <= 0)
        return {};
    // A width of 320 gives 48, raised to 50; 400 gives 60; 768 gives 115, cut to 90.
    return {width, std::clamp(std::round(width * kPortraitHeightShare), kMinBannerHeight,
                              kMaxBannerHeight)};
}

QSizeF SimulatedBannerView::landscapeAnchoredAdaptiveSize(double width) {
    if (width <= 0)
        return {};
    // A width of 400 gives 28, raised to 32; 800 gives 56; 1400 gives 98, cut to 90.
    return {width, std::clamp(std::round(width * kLandscapeHeightShare), kMinLandscapeBannerHeight,
                              kMaxBannerHeight)};
}

QSizeF SimulatedBannerView::currentOrientationAnchoredAdaptiveSize(double width) {
    const Window* window = Window::keyWindow();
    // With no key window there is no orientation to ask for, and the portrait size is used.
    return window && isLandscape(window->orientation()) ? landscapeAnchoredAdaptiveSize(width)
                                                        : portraitAnchoredAdaptiveSize(width);
}

} // namespace platform
