#pragma once

#include "platform/ui/Geometry.h"

#include <QList>
#include <QMargins>
#include <QWidget>
#include <memory>
#include <vector>

namespace platform {

class PresentationContainer;
class ViewController;

// The application's window, sized as the device it stands for: a phone (390 x 844 points) or a
// tablet (820 x 1180). It can be resized; its aspect gives the interface orientation, and the
// device and orientation give the safe-area insets. It shows the root controller's view and,
// above it, the screens presented from there; the top presented screen is modal: keys meant for
// any widget under it go to it instead, a key that would answer it before it settled goes
// nowhere, and the focus does not stay under it.
class Window : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kPhoneSize{390, 844};
    static constexpr QSize kTabletSize{820, 1180};

    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // The window made key last (the application's main window), or none.
    static Window* keyWindow();
    // Every window that exists, oldest first.
    static QList<Window*> windows();
    void makeKeyAndVisible();

    // The device the window stands for, from the environment's device idiom.
    static bool isPadIdiom();
    // The bounds of the device's screen: the key window's, else the device's size.
    static QRect mainScreenBounds();

    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    // As setRootViewController; what the old root presents (an ad still up when the launch
    // screen leaves) stays on top, presented from the new root, so that it keeps an owner and
    // can still be dismissed.
    void
    setRootViewControllerKeepingPresentation(const std::shared_ptr<ViewController>& controller);
    std::shared_ptr<ViewController> rootViewController() const { return root_; }

    InterfaceOrientation orientation() const;
    QMargins safeAreaInsets() const;

    // The root and the screens presented above it, bottom first.
    std::vector<std::shared_ptr<ViewController>> presentationChain() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The layer of the top presented screen not being dismissed; none while there is no such
    // screen.
    PresentationContainer* modalLayer() const;
    // Whether `widget` of this window lies under the modal layer (which then is `modal`).
    bool isUnderModalLayer(const QWidget* widget, PresentationContainer*& modal) const;
    void replaceRoot(const std::shared_ptr<ViewController>& controller, bool keepPresentation);

    std::shared_ptr<ViewController> root_;
    QMetaObject::Connection focusWatch_;
};

} // namespace platform
