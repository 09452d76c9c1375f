#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/TransitionCoordinator.h"

#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class NavigationController;
class NavigationItem;
class PresentationContainer;
class Window;

// A screen: owns a view made on first use and is told about its life cycle.
//
// Appearance: viewWillAppear/viewDidAppear and viewWillDisappear/viewDidDisappear come once per
// change, parents before their children, when the view is shown in or leaves a window (as the
// window's root, as a child screen's view added to a shown parent, or on presentation, dismissal,
// push and pop). Child screens whose views lie inside the parent's view follow their parent.
//
// Controllers are held by std::shared_ptr; their views are QWidgets owned by their Qt parent
// (the controller deletes a view that has none). A controller that leaves the screen is released
// on the next turn of the main queue, never inside the event that removed it.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    enum class ModalPresentationStyle { Automatic, FullScreen, PageSheet, OverFullScreen, Popover };
    enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve };
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    static constexpr double kTransitionDuration = 0.3;

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, made by loadView() and followed by viewDidLoad() on first use.
    QWidget* view();
    QWidget* viewIfLoaded() const { return view_; }
    // Replaces the view; an old view without a parent is deleted.
    void setView(QWidget* view);
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { view(); }

    QString title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(const QString& title);
    NavigationItem* navigationItem();
    // The nearest navigation controller among this screen and its ancestors.
    std::shared_ptr<NavigationController> navigationController() const;

    // Safe-area insets of the view within its window.
    QMargins safeAreaInsets() const;
    Window* window() const;

    // Rotation answers. Defaults: autorotate; all orientations on a tablet, all but upside down
    // on a phone; present in the window's current orientation.
    virtual bool shouldAutorotate();
    virtual InterfaceOrientationMask supportedInterfaceOrientations();
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation();

    // Containment. addChildViewController() tells the child willMoveToParentViewController(this);
    // the container adds the child's view and then calls didMoveToParentViewController(this).
    // removeFromParentViewController() ends with didMoveToParentViewController(nullptr).
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const {
        return children_;
    }
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    virtual void willMoveToParentViewController(ViewController* parent);
    virtual void didMoveToParentViewController(ViewController* parent);

    // Presentation. The screen is presented by the outermost container of this controller, on
    // top of whatever that one already presents. Full screen hides what lies under it (which then
    // disappears); sheets, alerts and popovers leave it in view.
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }

    void present(const std::shared_ptr<ViewController>& controller, bool animated,
                 std::function<void()> completion = {});
    // Dismisses what this screen presents, or else the presented screen this one belongs to,
    // with everything presented above it.
    void dismiss(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;

    AppearanceState appearanceState() const { return appearance_; }

    // The keyboard of a presented screen. While it is the top one it holds the keyboard focus
    // and no key reaches the screens under it (see PresentationContainer). It comes up with the
    // focus on its preferred control (none: its first control in tab order). Enter or Return
    // that no control takes performs its preferred action; Escape its escape (a cancel or a
    // close). Neither counts in its first half second on screen. The defaults do nothing.
    virtual QWidget* preferredFocusWidget() { return nullptr; }
    virtual void performPreferredAction() {}
    virtual void performEscape() {}

    // For containers that move child views themselves: announce an appearance change of this
    // screen (and its shown children), then end it.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    // Makes the view; the default makes an empty one. Subclasses may call setView() instead.
    virtual void loadView();

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidLayoutSubviews() {}

public:
    // The window is about to take `size`; the view still has its old size. The default passes
    // the news on to the child screens.
    virtual void viewWillTransitionToSize(const QSize& size, TransitionCoordinator& coordinator);

    // The size the presented view takes in a window of `bounds` (used by the window on resizes).
    QRect presentedFrame(const QRect& bounds) const;

private:
    friend class Window;

    std::shared_ptr<ViewController> outermost();
    std::shared_ptr<ViewController> topOfPresentation();
    void viewVisibilityChanged(bool visible);
    std::vector<ViewController*> shownChildren() const;
    ModalPresentationStyle effectiveStyle() const;
    bool hidesPresenter() const;
    static void finishDismissal(const std::shared_ptr<ViewController>& presented,
                                const std::shared_ptr<ViewController>& under, bool hides,
                                const std::function<void()>& completion);

    QPointer<QWidget> view_;
    QString title_;
    std::unique_ptr<NavigationItem> navigationItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    QPointer<PresentationContainer> presentationContainer_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::Automatic;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool loading_ = false;
    bool animatedTransition_ = false;
    // Presented and on its way out: no longer the top screen that takes the keys.
    bool beingDismissed_ = false;
};

// Keeps a controller alive until the next turn of the main queue.
void releaseLater(std::shared_ptr<ViewController> controller);

} // namespace platform
