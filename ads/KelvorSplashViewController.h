#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <functional>

// The window's first root: the application icon over a spinning indicator while the cold-start
// app-open ad is tried, then the hand-over to the home screen through the action the
// application delegate gave it. When the delegate says no ad is to be tried, the screen hands
// over while its view loads. Otherwise it hands over after 4 s unless an ad loaded by then
// (showing its close button in any case), and after 10 s at the latest.
class KelvorSplashViewController : public platform::ViewController {
public:
    using ChangeRootAction = std::function<void()>;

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

    // Hands over at most once.
    void enterMainViewControllerParluneIfNeeded();
    void onCloseButtonTouched();
    void setupViews();

    bool openAdLoadResult() const { return openAdLoadResult_; }
    bool hasEnteredMain() const { return hasEnteredMain_; }
    platform::Button* closeButton() const { return closeButton_; }
    platform::ImageView* imageView() const { return imageView_; }
    platform::ActivityIndicatorView* indicatorViewView() const { return indicatorViewView_; }
    // The 10 s limit, while it is pending.
    const platform::TaskHandle& admobOpenAdCheckBlock() const { return admobOpenAdCheckBlock_; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Runs `action` on this screen later, unless the screen is gone by then.
    platform::TaskHandle runLater(double seconds,
                                  std::function<void(KelvorSplashViewController&)> action);

    bool openAdLoadResult_ = false;
    bool hasEnteredMain_ = false;
    QPointer<platform::Button> closeButton_;
    QPointer<platform::ImageView> imageView_;
    QPointer<platform::ActivityIndicatorView> indicatorViewView_;
    platform::TaskHandle admobOpenAdCheckBlock_;
    ChangeRootAction splashVcChangeRootVcParluneAction_;
};
