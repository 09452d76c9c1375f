#pragma once

#include "platform/ui/ViewController.h"

namespace platform {

class NavigationBar;

// A stack of screens under a navigation bar; the top one is shown. The root joins the stack
// as a child screen when the navigation controller's view loads.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root);

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Answers the screen taken off, or none when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;

    NavigationBar* navigationBar();

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void adopt(const std::shared_ptr<ViewController>& controller);
    void updateBar();
    QRect contentFrame() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    NavigationBar* bar_ = nullptr;
};

} // namespace platform
