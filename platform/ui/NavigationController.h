#pragma once

#include "platform/ui/ViewController.h"

#include <QHash>
#include <QPointer>

namespace platform {

class NavigationBar;

// A stack of screens under a navigation bar; the top one is shown. The root joins the stack
// as a child screen when the navigation controller's view loads. When a screen comes to the
// top on screen, the keyboard focus goes to its first control (or the bar's, when it has none)
// unless it is in the screen already; a screen gone back to gets back the control that had the
// focus when it was left. Escape that no control takes goes back, or presses the bar's leading
// button.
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
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    class EscapeFilter;

    // The first control of the top screen, or `remembered` when it is still in that screen.
    void focusTopScreen(QWidget* remembered = nullptr);
    void adopt(const std::shared_ptr<ViewController>& controller);
    void updateBar();
    QRect contentFrame() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    NavigationBar* bar_ = nullptr;
    // The focused control of each screen left by a push.
    QHash<const ViewController*, QPointer<QWidget>> focusLeft_;
};

} // namespace platform
