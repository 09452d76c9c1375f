#pragma once

#include "shell/KelvorBaseViewController.h"

#include <QtGlobal>
#include <memory>

// Told once when the home container's view has loaded.
class OXLOHomeViewControllerDelegate {
public:
    virtual ~OXLOHomeViewControllerDelegate() = default;
    virtual void mainViewControllerViewDidLoad() = 0;
};

// The window's root once the launch screen has gone. It shows one calculator screen as its
// only child, chosen by the stored skin: the themed screen for skins 8 to 13, the colour-skin
// screen for any other number. When the skin was changed while the container was covered, a
// new screen of the right kind replaces the child the next time the container is shown. It
// hosts no banner itself (its child does) and answers rotation questions by asking its child.
class OXLOHomeViewController : public KelvorBaseViewController {
public:
    OXLOHomeViewController();
    ~OXLOHomeViewController() override;

    // Makes a new screen of the kind for the skin number and shows it in place of the child.
    void setupClockDisplayForTheme(qint64 skinType);
    // Swaps the child unless the screen is none or already the child.
    void setDisplaySubViewController(const std::shared_ptr<platform::ViewController>& controller);
    // The swap itself; a missing new child is a programming error and stops the program.
    void addSubViewController(const std::shared_ptr<platform::ViewController>& childToAdd,
                              const std::shared_ptr<platform::ViewController>& childToRemove);

    // The child's answers; without a child: yes, every orientation, the base screen's choice.
    bool shouldAutorotate() override;
    platform::InterfaceOrientationMask supportedInterfaceOrientations() override;
    platform::InterfaceOrientation preferredInterfaceOrientationForPresentation() override;

    bool needLoadAndShowParluneBannerView() override { return false; }

    std::weak_ptr<OXLOHomeViewControllerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<OXLOHomeViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<platform::ViewController> childVC() const { return childVC_; }
    void setChildVC(std::shared_ptr<platform::ViewController> child) {
        childVC_ = std::move(child);
    }
    // The skin number the child was made for.
    qint64 skinType() const { return skinType_; }
    void setSkinType(qint64 skinType) { skinType_ = skinType; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<OXLOHomeViewControllerDelegate> delegate_;
    std::shared_ptr<platform::ViewController> childVC_;
    qint64 skinType_ = 0;
};
