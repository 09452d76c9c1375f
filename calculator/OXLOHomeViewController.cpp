/*
 * Keeps one calculator screen as child of this container and swaps it when the stored skin number
 * changes. Both viewDidLoad and viewWillAppear read the stored number and go through
 * setupClockDisplayForTheme, which makes a screen; setDisplaySubViewController then has
 * addSubViewController exchange the views and records the new child. skinType_ is what a later
 * appearance compares with, and the two view hooks set it, not the setup method.
 */
#include "calculator/OXLOHomeViewController.h"

#include "calculator/OXLOClassicCalcViewController.h"
#include "calculator/QVCaculatorViewController.h"
#include "calculator/themes/QVSkinUtil.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QtGlobal>

namespace {

// Both ends are included; a number outside the range gets the other screen.
bool isThemedSkin(qint64 skinType) {
    return skinType >= QVSkinUtil::kFirstThemeSkin && skinType <= QVSkinUtil::kLastThemeSkin;
}

constexpr int kFlexibleSize = platform::View::FlexibleWidth | platform::View::FlexibleHeight;

} // namespace

OXLOHomeViewController::OXLOHomeViewController() = default;

OXLOHomeViewController::~OXLOHomeViewController() = default;

void OXLOHomeViewController::viewDidLoad() {
    KelvorBaseViewController::viewDidLoad();
    // The delegate hears of the load before any calculator screen exists.
    if (const auto delegate = delegate_.lock())
        delegate->mainViewControllerViewDidLoad();
    QWidget* container = viewIfLoaded();
    container->setGeometry(QRect(QPoint(0, 0), platform::Window::mainScreenBounds().size()));
    platform::View::setBackgroundColor(container, Qt::red);
    platform::View::setAutoresizingMask(container, kFlexibleSize);
    skinType_ = QVSkinUtil::selectedSkinType();
    setupClockDisplayForTheme(skinType_);
}

void OXLOHomeViewController::viewWillAppear(bool animated) {
    KelvorBaseViewController::viewWillAppear(animated);
    const qint64 selected = QVSkinUtil::selectedSkinType();
    // An unchanged skin keeps the present child, and with it whatever state that screen holds; a
    // swap would start from a new one.
    if (selected == skinType_)
        return;
    setupClockDisplayForTheme(selected);
    skinType_ = selected;
}

// Makes a new screen at every call, even for the skin already shown, and leaves skinType_ alone,
// so a caller has to store the number itself.
void OXLOHomeViewController::setupClockDisplayForTheme(qint64 skinType) {
    std::shared_ptr<platform::ViewController> screen;
    if (isThemedSkin(skinType))
        screen = std::make_shared<OXLOClassicCalcViewController>();
    else
        screen = std::make_shared<QVCaculatorViewController>();
    setDisplaySubViewController(screen);
}

void OXLOHomeViewController::setDisplaySubViewController(
    const std::shared_ptr<platform::ViewController>& controller) {
    if (!controller || controller == childVC_)
        return;
    // childVC_ still names the old screen during the swap and changes only afterwards. On the
    // first call it is null and nothing is removed.
    addSubViewController(controller, childVC_);
    childVC_ = controller;
}

void OXLOHomeViewController::addSubViewController(
    const std::shared_ptr<platform::ViewController>& childToAdd,
    const std::shared_ptr<platform::ViewController>& childToRemove) {
    if (!childToAdd)
        qFatal("assertion failed: childToAdd != nil");
    if (childToRemove) {
        // The old child is told of the move before its view and its parent link go, the order that
        // view controller containment expects.
        childToRemove->willMoveToParentViewController(nullptr);
        if (QWidget* oldView = childToRemove->viewIfLoaded())
            platform::View::removeFromSuperview(oldView);
        childToRemove->removeFromParentViewController();
        // Not inside the event that led here, which may still use it.
        platform::releaseLater(childToRemove);
    }
    QWidget* container = view();
    // A controller that already has a parent is neither added nor resized again; it only gets the
    // closing notice below.
    if (!childToAdd->parentViewController()) {
        addChildViewController(childToAdd);
        QWidget* childView = childToAdd->view();
        // Only the size comes from the container; the child's view keeps its own position.
        childView->setGeometry(QRect(childView->pos(), container->size()));
        // A screen's view follows its container's size.
        platform::View::setAutoresizingMask(childView, kFlexibleSize);
        platform::View::addSubview(container, childView);
    }
    childToAdd->didMoveToParentViewController(this);
}

// The child is asked anew at each call, so after a swap the answers are those of the new screen.
bool OXLOHomeViewController::shouldAutorotate() {
    return childVC_ ? childVC_->shouldAutorotate() : true;
}

platform::InterfaceOrientationMask OXLOHomeViewController::supportedInterfaceOrientations() {
    return childVC_ ? childVC_->supportedInterfaceOrientations() : platform::kOrientationMaskAll;
}

platform::InterfaceOrientation
OXLOHomeViewController::preferredInterfaceOrientationForPresentation() {
    return childVC_ ? childVC_->preferredInterfaceOrientationForPresentation()
                    : KelvorBaseViewController::preferredInterfaceOrientationForPresentation();
}
