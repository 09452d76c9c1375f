/*
 * Plays out a scripted ad from load to dismissal; loading and presenting look up the network's
 * behaviour for this kind of ad and turn it into delayed reports. A load settles its outcome at
 * once, by comparing the delay with the time-out and checking for fill, and only the telling is
 * put off. Presenting needs a finished load and no page up; it builds the page and wires its close
 * and click back to the ad. Scheduled work holds the ad weakly, so the ad has to be owned by a
 * shared_ptr, and a destroyed ad reports nothing.
 */
#include "platform/services/SimulatedFullScreenAd.h"

#include "platform/services/SimulatedAdScreen.h"

namespace platform {

namespace {

const QString kNoFillDescription = QStringLiteral("No ad to show.");
const QString kTimeoutDescription = QStringLiteral("The ad did not arrive in time.");
const QString kPresentFailedDescription = QStringLiteral("The ad could not be presented.");

} // namespace

SimulatedFullScreenAd::SimulatedFullScreenAd(AdNetwork network, AdKind kind,
                                             const QString& adUnitID)
    : network_(network), kind_(kind), adUnitID_(adUnitID) {}

SimulatedFullScreenAd::~SimulatedFullScreenAd() {
    pendingLoad_.cancel();
}

Error SimulatedFullScreenAd::error(qint64 code, const QString& description) const {
    return Error{SimulatedAdBehaviour::networkName(network_), code, description};
}

void SimulatedFullScreenAd::report(Report report, double seconds) {
    Scheduler::shared().runAfter(seconds, [weak = weak_from_this(), report = std::move(report)] {
        if (const auto self = weak.lock()) {
            // The delegate may replace itself while it handles the report.
            const Delegate delegate = self->delegate_;
            report(delegate);
        }
    });
}

void SimulatedFullScreenAd::load() {
    pendingLoad_.cancel();
    loaded_ = false;
    const AdKindBehaviour behaviour = SimulatedAdBehaviour::forNetwork(network_).kind(kind_);
    // The time-out is checked before fill, so a slow network without an ad reports a time-out.
    // With a limit of 3 and a delay of 5 the failure comes after 3 seconds; a delay of exactly 3
    // is still in time.
    if (timeout_ > 0 && behaviour.delay > timeout_) {
        report(
            [e = error(kTimeoutErrorCode, kTimeoutDescription)](const Delegate& delegate) {
                if (delegate.didFailToLoad)
                    delegate.didFailToLoad(e);
            },
            timeout_);
        return;
    }
    if (!behaviour.fill) {
        report(
            [e = error(behaviour.errorCode, kNoFillDescription)](const Delegate& delegate) {
                if (delegate.didFailToLoad)
                    delegate.didFailToLoad(e);
            },
            behaviour.delay);
        return;
    }
    // The data comes half way through the delay when a video follows it.
    const double dataDelay = downloadsVideo_ ? behaviour.delay / 2 : behaviour.delay;
    // With a video and a delay of 4, didLoad comes at 2 and didDownloadVideo at 4; without one,
    // didLoad comes at 4. The handle is kept so that a new load or the destructor can cancel this
    // step.
    pendingLoad_ = Scheduler::shared().runAfter(dataDelay, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            // Set before the delegate is told, so that it can present from within didLoad. With a
            // video the ad cannot be presented until the second step.
            if (!self->downloadsVideo_)
                self->loaded_ = true;
            const Delegate delegate = self->delegate_;
            if (delegate.didLoad)
                delegate.didLoad();
        }
    });
    if (downloadsVideo_)
        report(
            [weak = weak_from_this()](const Delegate& delegate) {
                if (const auto self = weak.lock())
                    self->loaded_ = true;
                if (delegate.didDownloadVideo)
                    delegate.didDownloadVideo();
            },
            behaviour.delay);
}

bool SimulatedFullScreenAd::canPresent(const std::shared_ptr<ViewController>& from) const {
    return from && isValid();
}

bool SimulatedFullScreenAd::present(const std::shared_ptr<ViewController>& from) {
    if (!canPresent(from))
        return false;
    const AdKindBehaviour behaviour = SimulatedAdBehaviour::forNetwork(network_).kind(kind_);
    // No page is made here, so screen_ stays empty and the ad stays valid.
    if (behaviour.presentFails) {
        report(
            [e = error(kNotReadyErrorCode, kPresentFailedDescription)](const Delegate& delegate) {
                if (delegate.didFailToPresent)
                    delegate.didFailToPresent(e);
            });
        return true;
    }
    screen_ = SimulatedAdScreen::make(network_, kind_);
    // With no variant chosen the page is left as it was made; an explicit false still selects the
    // ordinary one.
    if (fullScreenVariant_)
        screen_->setVariant(*fullScreenVariant_ ? SimulatedAdView::kFullScreenVariant
                                                : SimulatedAdView::kOrdinaryVariant);
    screen_->setMuted(videoMuted_);
    // The ad owns the page through screen_, so the page's callbacks hold the ad weakly; strong
    // references would form a cycle and keep both alive.
    const std::weak_ptr<SimulatedFullScreenAd> weak = weak_from_this();
    // A page whose ad was dropped still closes.
    screen_->setOnClose([weak, page = std::weak_ptr<SimulatedAdScreen>(screen_)] {
        if (const auto self = weak.lock())
            self->close();
        else if (const auto screen = page.lock())
            screen->dismiss(false);
    });
    screen_->setOnClick([weak] {
        if (const auto self = weak.lock())
            self->click();
    });
    report([](const Delegate& delegate) {
        if (delegate.willPresent)
            delegate.willPresent();
    });
    from->present(screen_, false);
    // The scripted click and close count their seconds from here, and look at screen_ again when
    // due because the page may be closed by then.
    if (behaviour.clickAfter)
        report(
            [weak](const Delegate&) {
                if (const auto self = weak.lock(); self && self->screen_)
                    self->click();
            },
            *behaviour.clickAfter);
    if (behaviour.closeAfter)
        report(
            [weak](const Delegate&) {
                if (const auto self = weak.lock(); self && self->screen_)
                    self->close();
            },
            *behaviour.closeAfter);
    return true;
}

void SimulatedFullScreenAd::close() {
    if (!screen_)
        return;
    // Moving the pointer out empties screen_ before the page is dismissed, so a second close in
    // the meantime returns early and willDismiss and didDismiss are reported once. The local
    // pointer keeps the page alive through its own dismissal.
    const std::shared_ptr<SimulatedAdScreen> screen = std::move(screen_);
    report([](const Delegate& delegate) {
        if (delegate.willDismiss)
            delegate.willDismiss();
    });
    screen->dismiss(false);
    report([](const Delegate& delegate) {
        if (delegate.didDismiss)
            delegate.didDismiss();
    });
}

void SimulatedFullScreenAd::click() {
    if (!screen_)
        return;
    report([](const Delegate& delegate) {
        if (delegate.didClick)
            delegate.didClick();
    });
}

} // namespace platform
