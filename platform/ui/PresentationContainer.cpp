#include "platform/ui/PresentationContainer.h"

#include "platform/ui/ViewController.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace platform {

PresentationContainer::PresentationContainer(QWidget* window,
                                             std::weak_ptr<ViewController> controller)
    : QWidget(window), controller_(std::move(controller)), previousFocus_(window->focusWidget()) {}

QWidget* PresentationContainer::focusedWidgetInside() const {
    QWidget* focused = window()->focusWidget();
    return focused && isAncestorOf(focused) ? focused : nullptr;
}

QList<QWidget*> PresentationContainer::focusableControls() const {
    QList<QWidget*> controls;
    for (QWidget* widget = nextInFocusChain(); widget && widget != this;
         widget = widget->nextInFocusChain())
        if (isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus))
            controls.append(widget);
    return controls;
}

void PresentationContainer::takeFocus() {
    const auto controller = controller_.lock();
    QWidget* preferred = controller ? controller->preferredFocusWidget() : nullptr;
    if (!preferred || !isAncestorOf(preferred)) {
        const QList<QWidget*> controls = focusableControls();
        preferred = controls.isEmpty() ? this : controls.first();
    }
    preferred->setFocus(Qt::OtherFocusReason);
}

QWidget* PresentationContainer::keyboardTarget() {
    if (!focusedWidgetInside())
        takeFocus();
    QWidget* focused = focusedWidgetInside();
    return focused ? focused : this;
}

void PresentationContainer::giveFocusBack() {
    if ((focusedWidgetInside() || window()->focusWidget() == this) && previousFocus_ &&
        previousFocus_->isVisible() && previousFocus_->isEnabled())
        previousFocus_->setFocus(Qt::OtherFocusReason);
}

void PresentationContainer::keyPressEvent(QKeyEvent* event) {
    // Whatever the screen leaves goes no further: the screens under it are not in reach.
    event->accept();
    const auto controller = controller_.lock();
    if (!controller || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QAbstractButton*>(focusedWidgetInside()))
            button->click();
        else
            controller->performPreferredAction();
        return;
    case Qt::Key_Escape:
        controller->performEscape();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return;
    default:
        return;
    }
}

bool PresentationContainer::focusNextPrevChild(bool next) {
    const QList<QWidget*> controls = focusableControls();
    // A layer being taken away lets the focus go where the window sends it.
    if (controls.isEmpty())
        return isVisible() || QWidget::focusNextPrevChild(next);
    const qsizetype at = controls.indexOf(focusedWidgetInside());
    const qsizetype count = controls.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    controls[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace platform
