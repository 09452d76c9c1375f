#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Scheduler.h"
#include "platform/services/SimulatedAdBehaviour.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class SimulatedAdScreen;
class ViewController;

// An interstitial or app-open ad of one simulated network (the interstitial, full-screen video
// and splash ads of the networks' clients). `load` asks for the ad; its outcome comes later on
// the main queue after the network's delay for the kind. A presented ad shows its page full
// screen; the page's close button dismisses it and a click on it counts as a click. Every
// report goes to the delegate set when it is delivered, so an ad whose delegate was cleared
// reports nothing, and an ad only ever reports for itself.
class SimulatedFullScreenAd : public std::enable_shared_from_this<SimulatedFullScreenAd> {
public:
    struct Delegate {
        std::function<void()> didLoad{};
        // After didLoad, for ads that download a video before they can be shown.
        std::function<void()> didDownloadVideo{};
        std::function<void(const Error&)> didFailToLoad{};
        std::function<void()> willPresent{};
        // Presenting (for splash ads: rendering) failed.
        std::function<void(const Error&)> didFailToPresent{};
        std::function<void()> didClick{};
        std::function<void()> willDismiss{};
        std::function<void()> didDismiss{};
    };

    static constexpr qint64 kTimeoutErrorCode = 4;
    static constexpr qint64 kNotReadyErrorCode = 5;

    SimulatedFullScreenAd(AdNetwork network, AdKind kind, const QString& adUnitID);
    ~SimulatedFullScreenAd();
    SimulatedFullScreenAd(const SimulatedFullScreenAd&) = delete;
    SimulatedFullScreenAd& operator=(const SimulatedFullScreenAd&) = delete;

    QString adUnitID() const { return adUnitID_; }

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    // A load slower than this many seconds fails (0: no limit).
    void setTimeout(double seconds) { timeout_ = seconds; }
    // The ad downloads a video after its data: didDownloadVideo follows didLoad.
    void setDownloadsVideo(bool value) { downloadsVideo_ = value; }
    // The full-screen variant of an interstitial (as against the ordinary one) and a muted
    // video: the ad's page tells both (see SimulatedAdView). It plays no video, so auto-play on
    // a cellular network changes nothing.
    void setFullScreenVariant(bool value) { fullScreenVariant_ = value; }
    void setVideoMuted(bool value) { videoMuted_ = value; }
    void setAllowsCellularAutoPlay(bool) {}
    // Targeting keywords: the simulated networks serve their one test ad whatever they are.
    void setKeywords(const QStringList&) {}

    void load();
    // Its data (and video) arrived.
    bool isLoaded() const { return loaded_; }
    // Loaded and not on screen now.
    bool isValid() const { return loaded_ && !screen_; }
    // Its page is up.
    bool isOnScreen() const { return screen_ != nullptr; }
    // Whether `from` can present it now.
    bool canPresent(const std::shared_ptr<ViewController>& from) const;
    // Shows the ad's page over `from`; answers no when it cannot. A network scripted to fail
    // presenting answers yes and reports the failure.
    bool present(const std::shared_ptr<ViewController>& from);
    // What the page's close button and a click on the ad do.
    void close();
    void click();

private:
    using Report = std::function<void(const Delegate&)>;
    // Hands the report to the delegate on the main queue, `seconds` from now.
    void report(Report report, double seconds = 0);
    Error error(qint64 code, const QString& description) const;

    AdNetwork network_;
    AdKind kind_;
    QString adUnitID_;
    Delegate delegate_;
    double timeout_ = 0;
    bool downloadsVideo_ = false;
    std::optional<bool> fullScreenVariant_;
    bool videoMuted_ = false;
    bool loaded_ = false;
    TaskHandle pendingLoad_;
    std::shared_ptr<SimulatedAdScreen> screen_;
};

} // namespace platform
