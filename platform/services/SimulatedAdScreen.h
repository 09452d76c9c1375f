#pragma once

#include "platform/services/SimulatedAdView.h"
#include "platform/ui/ViewController.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

namespace platform {

// The full-screen page of a simulated interstitial or app-open ad: the drawn ad over the whole
// window with a close button in the top corner. A click on the ad and the close button are
// handed to the actions the ad set. The close button has the keyboard focus, and Escape closes
// the page as the button does.
class SimulatedAdScreen : public ViewController {
public:
    SimulatedAdScreen(AdNetwork network, AdKind kind);

    // What its ad view tells of the ad (see SimulatedAdView); set before the page is shown.
    void setVariant(const QString& variant) { variant_ = variant; }
    void setMuted(bool muted) { muted_ = muted; }
    void setOnClick(std::function<void()> action) { onClick_ = std::move(action); }
    void setOnClose(std::function<void()> action) { onClose_ = std::move(action); }
    QAbstractButton* closeButton() const { return closeButton_; }

    QWidget* preferredFocusWidget() override { return closeButton_; }
    void performEscape() override;

    // The page of the network's client (its class is named as the client names its pages).
    static std::shared_ptr<SimulatedAdScreen> make(AdNetwork network, AdKind kind);

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    AdNetwork network_;
    AdKind kind_;
    QString variant_;
    bool muted_ = false;
    QPointer<SimulatedAdView> adView_;
    QPointer<QAbstractButton> closeButton_;
    std::function<void()> onClick_;
    std::function<void()> onClose_;
};

class AdmobFullScreenAdViewController : public SimulatedAdScreen {
public:
    using SimulatedAdScreen::SimulatedAdScreen;
};

class TencentAdViewController : public SimulatedAdScreen {
public:
    using SimulatedAdScreen::SimulatedAdScreen;
};

class BytedanceAdViewController : public SimulatedAdScreen {
public:
    using SimulatedAdScreen::SimulatedAdScreen;
};

} // namespace platform
