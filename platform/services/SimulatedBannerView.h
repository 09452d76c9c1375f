#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Scheduler.h"
#include "platform/services/SimulatedAdView.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// A banner view of one simulated ad network. `load` asks for an ad; the outcome comes later on
// the main queue, after the network's banner delay: received (and then rendered, or a render
// failure when the network is scripted to fail presenting), or failed to receive. Clicks on the
// view are reported as clicks. A view only ever reports for itself, and only to the delegate
// set at the time of the report.
class SimulatedBannerView : public SimulatedAdView {
public:
    struct Delegate {
        std::function<void()> didReceiveAd{};
        std::function<void(const Error&)> didFailToReceiveAd{};
        std::function<void()> didRender{};
        std::function<void(const Error&)> didFailToRender{};
        std::function<void()> didClick{};
    };

    // Every ad unit of a simulated network serves the same test ad, so the unit id is not kept.
    SimulatedBannerView(AdNetwork network, const QString& adUnitID, const QSizeF& size,
                        QWidget* parent = nullptr);

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    // Targeting keywords: the simulated networks serve their one test ad whatever they are.
    void setKeywords(const QStringList&) {}
    // Seconds between two ads of a banner that refreshes itself (0: one ad per load): from the
    // outcome of each load on, the view loads again after that long, and reports again.
    void setRefreshInterval(double seconds) { refreshInterval_ = seconds; }
    // Whether a new ad comes in animated: the simulated ads are shown at once.
    void setAnimated(bool) {}

    void load();
    // What a click on the view does.
    void click();

    // Anchored adaptive banner sizes for a width: the height grows with the width within the
    // limits of a banner; the landscape form is flatter.
    static QSizeF portraitAnchoredAdaptiveSize(double width);
    static QSizeF landscapeAnchoredAdaptiveSize(double width);
    // The form of the key window's current orientation.
    static QSizeF currentOrientationAnchoredAdaptiveSize(double width);

private:
    void finishLoad();

    bool hasAd_ = false;
    double refreshInterval_ = 0;
    Delegate delegate_;
    TaskHandle pendingLoad_;
};

} // namespace platform
