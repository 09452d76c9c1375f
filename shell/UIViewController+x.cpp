/*
 * Puts a view loaded from an interface file in the place of a controller's present one, and
 * answers where a controller and its view stand, reading the view through viewIfLoaded.
 */
#include "shell/UIViewController+x.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/UIView+Additions.h"

#include <QWidget>

namespace UIViewController {

void reloadViewForNib(platform::ViewController& controller, const QString& nibName) {
    QWidget* view = UIView::viewWithNib(nibName, nullptr);
    if (!view)
        return;
    if (QWidget* old = controller.viewIfLoaded()) {
        UIView::setmm_center_x(view, UIView::mm_center_x(old));
        UIView::setmm_center_y(view, UIView::mm_center_y(old));
        if (QWidget* superview = old->parentWidget()) {
            const int index = UIView::indexOfView(superview, old);
            // The index is read before the removal, so among siblings a, old, c the new view goes
            // back in at 1, between a and c.
            UIView::removeViewAtIndex(superview, index);
            UIView::insertSubview(superview, view, index);
        }
    }
    controller.setView(view);
}

bool isViewAttachToSuperview(const platform::ViewController& controller) {
    const QWidget* view = controller.viewIfLoaded();
    return view && view->parentWidget();
}

bool isViewAttachToWindow(const platform::ViewController& controller) {
    const QWidget* view = controller.viewIfLoaded();
    // A widget with no window above it is its own window(), so a detached view is ruled out before
    // the cast.
    return view && view->window() != view && dynamic_cast<platform::Window*>(view->window());
}

std::shared_ptr<platform::ViewController>
parentViewController_x(const platform::ViewController& controller) {
    if (auto presenting = controller.presentingViewController())
        return presenting;
    return controller.parentViewController();
}

} // namespace UIViewController
