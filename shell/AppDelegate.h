#pragma once

#include "calculator/OXLOHomeViewController.h"
#include "platform/ui/Application.h"

#include <QList>
#include <memory>

namespace platform {
class Window;
}

// The application's delegate: fills the configuration before anything else runs, builds the
// window with the launch screen as its first root and hands the window to the home container
// when the launch screen leaves, and passes every activation on to the configuration's
// start-up sequence, holding activations back while the launch screen is the root.
class AppDelegate : public platform::ApplicationDelegate,
                    public OXLOHomeViewControllerDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr double kRatingEventDelaySeconds = 0.5;

    // Fills the configuration; runs once, when the first delegate is made.
    static void initialize();

    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;

    virtual void dealWithAppDidBecomeActive();
    void mainViewControllerViewDidLoad() override;
    // Whether the launch screen tries a cold-start app-open ad.
    virtual bool shouldShowColdStartOpenAd();
    // Makes the application findable in the system's search.
    void setupSpotlight();
    // The launch screen's way out: the home container becomes the root at once.
    void switchRootToHomeScreenAction();

    platform::Window* window() const { return window_.get(); }
    // Activations held back while the launch screen is the root.
    QList<int>& appActives() { return appActives_; }

private:
    std::unique_ptr<platform::Window> window_;
    QList<int> appActives_;
};
