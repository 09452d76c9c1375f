/*
 * Keeps a stack of screens and shows the last one below a navigation bar. Until the view is
 * loaded, pushes and pops work without views or transitions, and loadView later adopts whatever
 * the stack holds. From then on a push or pop changes the stack, begins the appearance transitions
 * if on screen, places the views and updates the bar; a finish step, run directly or handed to the
 * animation, completes the transitions and the change of parent. Keyboard focus is recorded in
 * focusLeft_ by a push and handed back by the pop that returns to that screen.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/SharedSelf.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform {

// Sees the key presses that reach the navigation's view unhandled.
class NavigationController::EscapeFilter : public QObject {
public:
    // Being a child of the view, the filter is deleted with it; the owner is only pointed to.
    EscapeFilter(QWidget* view, NavigationController* owner) : QObject(view), owner_(owner) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !owner_->bar_)
            return false;
        // The press may take this navigation away.
        owner_->bar_->pressBackOrLeading();
        return true;
    }

private:
    NavigationController* owner_;
};

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root)
        stack_.push_back(std::move(root));
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

NavigationBar* NavigationController::navigationBar() {
    // Asked for first because bar_ is created in loadView.
    view();
    return bar_;
}

void NavigationController::loadView() {
    auto* root = new QWidget;
    // Must come before the loop below: adopt takes the parent for each screen's view from
    // viewIfLoaded().
    setView(root);
    bar_ = new NavigationBar(root);
    bar_->setBackAction([this] { popViewController(true); });
    new EscapeFilter(root, this);
    for (const auto& controller : stack_) {
        adopt(controller);
        controller->view()->setVisible(controller == stack_.back());
    }
    updateBar();
}

void NavigationController::adopt(const std::shared_ptr<ViewController>& controller) {
    addChildViewController(controller);
    controller->view()->setParent(viewIfLoaded());
    controller->view()->setGeometry(contentFrame());
    controller->didMoveToParentViewController(this);
}

QRect NavigationController::contentFrame() const {
    const QWidget* root = viewIfLoaded();
    if (!root)
        return {};
    const int barHeight = bar_ ? bar_->height() : 0;
    // With a bar 64 high, a 320 by 480 root leaves 320 by 416 starting at y 64. A root lower than
    // the bar gives height 0, not a negative one.
    return QRect(0, barHeight, root->width(), qMax(0, root->height() - barHeight));
}

void NavigationController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    focusTopScreen();
}

void NavigationController::focusTopScreen(QWidget* remembered) {
    QWidget* top = stack_.empty() ? nullptr : stack_.back()->viewIfLoaded();
    if (!top || !top->isVisible())
        return;
    // A remembered widget counts only while it is visible and still inside the top screen;
    // otherwise the search below decides.
    if (remembered && top->isAncestorOf(remembered) && remembered->isVisible()) {
        remembered->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Focus that is already somewhere in the top screen is left where it is.
    if (top->isAncestorOf(QApplication::focusWidget()))
        return;
    // The first control of the screen in the Tab order; on a screen without any, the bar's.
    for (QWidget* area : {top, static_cast<QWidget*>(bar_)})
        for (QWidget* next = area->nextInFocusChain(); next != area;
             next = next->nextInFocusChain())
            if (area->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) &&
                next->isVisible() && next->isEnabled()) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
}

void NavigationController::viewDidLayoutSubviews() {
    QWidget* root = viewIfLoaded();
    // The bar reaches up under the status bar, whose height the safe area gives.
    const int statusBar = View::safeAreaInsets(root).top();
    // An inset of 20 gives a bar 64 high. The bar is sized before the screens because
    // contentFrame() reads its height.
    bar_->setGeometry(0, 0, root->width(), statusBar + NavigationBar::kHeight);
    for (const auto& controller : stack_)
        if (QWidget* view = controller->viewIfLoaded())
            view->setGeometry(contentFrame());
}

void NavigationController::updateBar() {
    if (!bar_ || stack_.empty())
        return;
    // The back title is that of the screen just below the top. When it is empty, the bar puts its
    // own "Back" text there.
    const QString back = stack_.size() > 1 ? stack_[stack_.size() - 2]->title() : QString();
    bar_->setItem(stack_.back()->navigationItem(), back, stack_.size() > 1);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    // Turning away a screen that is already stacked keeps each one in the stack at most once.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end())
        return;
    if (!isViewLoaded()) {
        stack_.push_back(controller);
        return;
    }
    auto from = topViewController();
    // The focus is noted now because finish hides this view, and a hidden widget loses its focus.
    if (QWidget* fromView = from ? from->viewIfLoaded() : nullptr;
        fromView && fromView->isAncestorOf(QApplication::focusWidget()))
        focusLeft_.insert(from.get(), QApplication::focusWidget());
    stack_.push_back(controller);
    addChildViewController(controller);
    QWidget* view = controller->view();
    view->setParent(viewIfLoaded());
    // Read once and captured, so that finish ends exactly the transitions begun here, even if the
    // state changes during the animation.
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    if (onScreen) {
        from->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // An animated push starts one full width to the right, at x 320 in a 320 wide view, and slides
    // to x 0.
    Animation::setFrame(view, animated ? contentFrame().translated(contentFrame().width(), 0)
                                       : contentFrame());
    view->show();
    view->raise();
    updateBar();
    // The reference captured by finish keeps this navigation alive until the push is complete.
    auto self = platform::sharedSelf(this);
    auto finish = [self, from, controller, onScreen](bool) {
        if (QWidget* fromView = from->viewIfLoaded())
            fromView->hide();
        if (onScreen) {
            from->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        controller->didMoveToParentViewController(self.get());
        if (onScreen)
            self->focusTopScreen();
    };
    if (!animated) {
        finish(true);
        return;
    }
    Animation::animate(
        kTransitionDuration, [this, view] { Animation::setFrame(view, contentFrame()); }, finish);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root screen stays: with fewer than two screens nothing is popped and the result is null.
    if (stack_.size() < 2)
        return nullptr;
    auto leaving = stack_.back();
    // The stack shrinks first, since updateBar() takes the title and back button from what is left
    // on it.
    stack_.pop_back();
    auto to = stack_.back();
    leaving->willMoveToParentViewController(nullptr);
    if (!isViewLoaded()) {
        leaving->removeFromParentViewController();
        return leaving;
    }
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    if (onScreen) {
        leaving->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    QWidget* toView = to->view();
    toView->setGeometry(contentFrame());
    toView->show();
    // The screen underneath is already shown, so the leaving one is raised to cover it until it
    // has slid away.
    if (QWidget* leavingView = leaving->viewIfLoaded())
        leavingView->raise();
    updateBar();
    // Unlike a push, this holds the navigation only weakly: if it goes away first, the screens
    // still complete their transitions and only the focus step is skipped.
    auto finish = [weak = platform::weakSelf(this), leaving, to, onScreen](bool) {
        if (QWidget* leavingView = leaving->viewIfLoaded())
            View::removeFromSuperview(leavingView);
        if (onScreen) {
            leaving->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        leaving->removeFromParentViewController();
        releaseLater(leaving);
        if (const auto self = weak.lock()) {
            // Taken even when off screen, so a record is used for one return at most and does not
            // linger for a later one.
            const QPointer<QWidget> remembered = self->focusLeft_.take(to.get());
            if (onScreen)
                self->focusTopScreen(remembered);
        }
    };
    QWidget* leavingView = leaving->viewIfLoaded();
    // Here finish runs before the return, so the caller receives a screen that is already
    // detached; an animated pop returns it while it is still sliding out.
    if (!animated || !leavingView) {
        finish(true);
        return leaving;
    }
    Animation::animate(
        kTransitionDuration,
        [this, leavingView] {
            Animation::setFrame(leavingView, contentFrame().translated(contentFrame().width(), 0));
        },
        finish);
    return leaving;
}

} // namespace platform
