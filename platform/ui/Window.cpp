#include "platform/ui/Window.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/PresentationContainer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <utility>

namespace platform {

namespace {

QPointer<Window>& key() {
    static QPointer<Window> window;
    return window;
}

// Set while a key is handed on to a presented screen.
bool redirectingKey = false;

QList<Window*>& all() {
    static QList<Window*> windows;
    return windows;
}

} // namespace

Window::Window(QWidget* parent) : QWidget(parent) {
    resize(isPadIdiom() ? kTabletSize : kPhoneSize);
    // The application's display name, alone.
    setWindowTitle(QGuiApplication::applicationDisplayName());
    View::setBackgroundColor(this, Colors::systemBackground());
    new FocusRing(this);
    if (!key())
        key() = this;
    all().append(this);
    // Keys reach their widget through the application; the focus moves by Tab, clicks and calls
    // alike. Both are kept away from what lies under a presented screen.
    qApp->installEventFilter(this);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        PresentationContainer* modal = nullptr;
        if (now && isUnderModalLayer(now, modal))
            modal->takeFocus();
    });
}

Window::~Window() {
    // The widgets going below may still move the focus; this window no longer watches.
    disconnect(focusWatch_);
    if (qApp)
        qApp->removeEventFilter(this);
    // Closing the widget below still delivers events, which must not find this half-destroyed
    // window as the key one.
    if (key() == this)
        key() = nullptr;
    all().removeOne(this);
}

QList<Window*> Window::windows() {
    return all();
}

Window* Window::keyWindow() {
    return key();
}

void Window::makeKeyAndVisible() {
    key() = this;
    show();
}

bool Window::isPadIdiom() {
    return Environment::deviceIdiom() == Environment::DeviceIdiom::Tablet;
}

QRect Window::mainScreenBounds() {
    if (Window* window = keyWindow())
        return window->rect();
    return QRect(QPoint(0, 0), isPadIdiom() ? kTabletSize : kPhoneSize);
}

InterfaceOrientation Window::orientation() const {
    return width() > height() ? InterfaceOrientation::LandscapeRight
                              : InterfaceOrientation::Portrait;
}

QMargins Window::safeAreaInsets() const {
    // The status bar and home indicator of the device, as the screens must avoid them.
    if (isPadIdiom())
        return QMargins(0, 24, 0, 20);
    if (isLandscape(orientation()))
        return QMargins(47, 0, 47, 21);
    return QMargins(0, 47, 0, 34);
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    replaceRoot(controller, false);
}

void Window::setRootViewControllerKeepingPresentation(
    const std::shared_ptr<ViewController>& controller) {
    replaceRoot(controller, true);
}

void Window::replaceRoot(const std::shared_ptr<ViewController>& controller, bool keepPresentation) {
    if (controller == root_)
        return;
    auto old = std::move(root_);
    root_ = controller;
    std::shared_ptr<ViewController> carried;
    if (old) {
        if (keepPresentation && controller && old->presented_) {
            carried = std::exchange(old->presented_, nullptr);
            carried->presenting_.reset();
        }
        if (QWidget* view = old->viewIfLoaded())
            View::removeFromSuperview(view);
        releaseLater(old);
    }
    if (!root_)
        return;
    // Loading the view may make another screen the root (a launch screen that leaves at once);
    // then that one is in place and this one is gone.
    QWidget* view = controller->view();
    if (carried) {
        const auto top = root_->topOfPresentation();
        top->presented_ = carried;
        carried->presenting_ = top;
    }
    if (root_ != controller)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    view->lower();
    view->show();
}

std::vector<std::shared_ptr<ViewController>> Window::presentationChain() const {
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto current = root_; current; current = current->presented_)
        chain.push_back(current);
    return chain;
}

PresentationContainer* Window::modalLayer() const {
    // The top presented screen that is not on its way out; the first of the chain is the root.
    const auto chain = presentationChain();
    for (std::size_t i = chain.size(); i-- > 1;)
        if (!chain[i]->beingDismissed_)
            return chain[i]->presentationContainer_.data();
    return nullptr;
}

bool Window::isUnderModalLayer(const QWidget* widget, PresentationContainer*& modal) const {
    if (widget->window() != this)
        return false;
    modal = modalLayer();
    return modal && modal != widget && !modal->isAncestorOf(widget);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // A key handed on below passes the window itself on its way up: it is delivered then.
    if (redirectingKey || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return false;
    PresentationContainer* modal = modalLayer();
    if (!modal)
        return false;
    // A key that would answer what has only just come up is taken by nobody.
    if (type == QEvent::KeyPress && modal->holdsBack(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (modal == watched || modal->isAncestorOf(static_cast<QWidget*>(watched)))
        return false;
    // Handed to the presented screen instead, and then taken, so that it is not passed on to
    // the parents of the widget it was meant for, nor made a shortcut.
    const QScopedValueRollback redirecting(redirectingKey, true);
    QCoreApplication::sendEvent(modal->keyboardTarget(), event);
    event->accept();
    return true;
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const auto chain = presentationChain();
    TransitionCoordinator coordinator;
    const bool changed = event->oldSize().isValid() && event->oldSize() != event->size();
    if (changed)
        for (const auto& controller : chain)
            controller->viewWillTransitionToSize(event->size(), coordinator);
    for (const auto& controller : chain) {
        QWidget* view = controller->viewIfLoaded();
        if (QWidget* container = controller->presentationContainer_) {
            container->setGeometry(rect());
            if (view)
                view->setGeometry(controller->presentedFrame(rect()));
        } else if (view) {
            view->setGeometry(rect());
        }
    }
    coordinator.finish();
    const auto orientationOf = [](QSize size) { return size.width() > size.height(); };
    if (changed && this == keyWindow() &&
        orientationOf(event->oldSize()) != orientationOf(event->size()))
        NotificationCenter::defaultCenter().post(
            QString::fromLatin1(kApplicationDidChangeStatusBarOrientationNotification),
            Application::shared());
}

} // namespace platform
