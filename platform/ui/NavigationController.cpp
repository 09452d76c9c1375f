#include "platform/ui/NavigationController.h"

#include "platform/foundation/SharedSelf.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace platform {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root)
        stack_.push_back(std::move(root));
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

NavigationBar* NavigationController::navigationBar() {
    view();
    return bar_;
}

void NavigationController::loadView() {
    auto* root = new QWidget;
    setView(root);
    bar_ = new NavigationBar(root);
    bar_->setBackAction([this] { popViewController(true); });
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
    return QRect(0, barHeight, root->width(), qMax(0, root->height() - barHeight));
}

void NavigationController::viewDidLayoutSubviews() {
    QWidget* root = viewIfLoaded();
    // The bar reaches up under the status bar, whose height the safe area gives.
    const int statusBar = View::safeAreaInsets(root).top();
    bar_->setGeometry(0, 0, root->width(), statusBar + NavigationBar::kHeight);
    for (const auto& controller : stack_)
        if (QWidget* view = controller->viewIfLoaded())
            view->setGeometry(contentFrame());
}

void NavigationController::updateBar() {
    if (!bar_ || stack_.empty())
        return;
    const QString back = stack_.size() > 1 ? stack_[stack_.size() - 2]->title() : QString();
    bar_->setItem(stack_.back()->navigationItem(), back, stack_.size() > 1);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end())
        return;
    if (!isViewLoaded()) {
        stack_.push_back(controller);
        return;
    }
    auto from = topViewController();
    stack_.push_back(controller);
    addChildViewController(controller);
    QWidget* view = controller->view();
    view->setParent(viewIfLoaded());
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    if (onScreen) {
        from->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    Animation::setFrame(view, animated ? contentFrame().translated(contentFrame().width(), 0)
                                       : contentFrame());
    view->show();
    view->raise();
    updateBar();
    auto self = platform::sharedSelf(this);
    auto finish = [self, from, controller, onScreen](bool) {
        if (QWidget* fromView = from->viewIfLoaded())
            fromView->hide();
        if (onScreen) {
            from->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        controller->didMoveToParentViewController(self.get());
    };
    if (!animated) {
        finish(true);
        return;
    }
    Animation::animate(
        kTransitionDuration, [this, view] { Animation::setFrame(view, contentFrame()); }, finish);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2)
        return nullptr;
    auto leaving = stack_.back();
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
    if (QWidget* leavingView = leaving->viewIfLoaded())
        leavingView->raise();
    updateBar();
    auto finish = [leaving, to, onScreen](bool) {
        if (QWidget* leavingView = leaving->viewIfLoaded())
            View::removeFromSuperview(leavingView);
        if (onScreen) {
            leaving->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        leaving->removeFromParentViewController();
        releaseLater(leaving);
    };
    QWidget* leavingView = leaving->viewIfLoaded();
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
