#pragma once

#include <QString>
#include <memory>

namespace platform {
class ViewController;
} // namespace platform

// View-controller helpers of the shell, in a namespace named after the platform's controller
// class; the controller comes first.
namespace UIViewController {

// Loads the named interface file's view and makes it the controller's view. A view already
// loaded gives the new one its centre and, when it is a subview, its place among its siblings.
// Nothing happens when the file holds no view.
void reloadViewForNib(platform::ViewController& controller, const QString& nibName);
// Whether the view is loaded and has a superview; the view is not loaded to answer.
bool isViewAttachToSuperview(const platform::ViewController& controller);
// Whether the view is loaded and shown in a window; the view is not loaded to answer.
bool isViewAttachToWindow(const platform::ViewController& controller);
// The presenting controller, else the parent.
std::shared_ptr<platform::ViewController>
parentViewController_x(const platform::ViewController& controller);

} // namespace UIViewController
