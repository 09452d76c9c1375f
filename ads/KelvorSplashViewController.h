#pragma once

#include "ads/KelvorAdsTypes.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <functional>
#include <memory>

class KelvorAdvertiseController;

// The window's first root: the application icon over a spinning indicator while the cold-start
// app-open ad is tried, then the hand-over to the home screen through the action the
// application delegate gave it. When the delegate says no ad is to be tried, the screen hands
// over while its view loads. Otherwise it starts the network that the application-wide
// strategy names for app-open ads, loads and presents its ad, and hands over when the ad
// closes or fails, after 4 s unless an ad loaded by then (showing its close button in any
// case), and after 10 s at the latest unless the ad was clicked. It hands over exactly once;
// results that arrive after that change nothing.
class KelvorSplashViewController : public platform::ViewController {
public:
    using ChangeRootAction = std::function<void()>;
    using ControllerForNetwork =
        std::function<std::shared_ptr<KelvorAdvertiseController>(AdNetworkType)>;

    static constexpr double kLoadCheckSeconds = 4.0;
    static constexpr double kAdLimitSeconds = 10.0;

    KelvorSplashViewController();
    ~KelvorSplashViewController() override;

    const ChangeRootAction& splashVcChangeRootVcParluneAction() const {
        return splashVcChangeRootVcParluneAction_;
    }
    void setSplashVcChangeRootVcParluneAction(ChangeRootAction action) {
        splashVcChangeRootVcParluneAction_ = std::move(action);
    }

    // The three steps of the cold-start ad: choose and start the network, load, present.
    void initParluneAppOpenAd();
    void requestParluneAppOpenAd();
    void presentParluneAppOpenAd();
    // Hands over at most once.
    void enterMainViewControllerParluneIfNeeded();
    void onCloseButtonTouched();
    void setupViews();

    bool openAdLoadResult() const { return openAdLoadResult_; }
    bool hasEnteredMain() const { return hasEnteredMain_; }
    platform::Button* closeButton() const { return closeButton_; }
    platform::ImageView* imageView() const { return imageView_; }
    platform::ActivityIndicatorView* indicatorViewView() const { return indicatorViewView_; }
    const std::shared_ptr<KelvorAdvertiseController>& advertiseController() const {
        return advertiseController_;
    }
    // Where the network controllers come from; by default the shared one of each network.
    // An empty function restores that.
    static void setControllerForNetwork(ControllerForNetwork provider);
    // The 10 s limit, while it is pending.
    const platform::TaskHandle& admobOpenAdCheckBlock() const { return admobOpenAdCheckBlock_; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    using Action = std::function<void(KelvorSplashViewController&)>;

    // Runs `action` on this screen later, unless the screen is gone by then.
    platform::TaskHandle runLater(double seconds, Action action);
    // Handles a controller's result on the main thread, and only while the screen exists and
    // has not handed over.
    static void whileShowing(const std::weak_ptr<KelvorSplashViewController>& screen,
                             Action action);

    bool openAdLoadResult_ = false;
    bool hasEnteredMain_ = false;
    QPointer<platform::Button> closeButton_;
    QPointer<platform::ImageView> imageView_;
    QPointer<platform::ActivityIndicatorView> indicatorViewView_;
    std::shared_ptr<KelvorAdvertiseController> advertiseController_;
    platform::TaskHandle admobOpenAdCheckBlock_;
    ChangeRootAction splashVcChangeRootVcParluneAction_;
};
