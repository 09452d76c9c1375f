/*
 * Records the window's focused widget and the scheduler's time when it is built, so it must be
 * built before the focus moves. Taking the focus and stepping it both rest on one list of
 * tab-reachable controls, gathered afresh each time. The controller is held weakly and locked for
 * each use: a layer that outlives its screen still swallows keys but runs no action. Key handling
 * does not consult holdsBack(); whoever delivers keys has to ask it first.
 */
#include "platform/ui/PresentationContainer.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/ViewController.h"

#include <QKeyEvent>

namespace platform {

namespace {

// The shown, enabled widgets inside `area` that Tab reaches, in tab order.
QList<QWidget*> focusableControls(const QWidget* area) {
    QList<QWidget*> controls;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to
    // `area` and skips widgets outside it.
    for (QWidget* widget = area->nextInFocusChain(); widget && widget != area;
         widget = widget->nextInFocusChain())
        if (area->isAncestorOf(widget) && widget->isVisibleTo(area) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus))
            controls.append(widget);
    return controls;
}

} // namespace

PresentationContainer::PresentationContainer(QWidget* window,
                                             std::weak_ptr<ViewController> controller)
    : QWidget(window), controller_(std::move(controller)), previousFocus_(window->focusWidget()),
      shownAt_(Scheduler::shared().uptime()) {}

QWidget* PresentationContainer::focusedWidgetInside() const {
    // The layer itself does not count as inside, because a widget is not its own ancestor.
    QWidget* focused = window()->focusWidget();
    return focused && isAncestorOf(focused) ? focused : nullptr;
}

void PresentationContainer::takeFocus() {
    const auto controller = controller_.lock();
    QWidget* preferred = controller ? controller->preferredFocusWidget() : nullptr;
    // A preferred widget outside this layer is refused, as focusing it would let the keyboard
    // escape to another screen.
    if (!preferred || !isAncestorOf(preferred)) {
        const QList<QWidget*> controls = focusableControls(this);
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

void PresentationContainer::giveFocusBack(QWidget* below) {
    // If the focus has already moved elsewhere, it is left there. The layer itself may hold it
    // when it has no controls.
    if (!focusedWidgetInside() && window()->focusWidget() != this)
        return;
    // The guarded pointer is null once that widget is deleted; one inside this layer would be
    // going away with it.
    if (previousFocus_ && !isAncestorOf(previousFocus_) && previousFocus_->isVisible() &&
        previousFocus_->isEnabled()) {
        previousFocus_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (auto* layer = dynamic_cast<PresentationContainer*>(below)) {
        layer->takeFocus();
        return;
    }
    if (!below)
        return;
    // A view that takes the typed keys itself (a calculator's, which a click focuses while Tab
    // passes it by) holds the focus with no control chosen.
    if (below->focusPolicy() & Qt::ClickFocus) {
        below->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<QWidget*> controls = focusableControls(below);
    if (!controls.isEmpty())
        controls.first()->setFocus(Qt::OtherFocusReason);
}

bool PresentationContainer::holdsBack(const QKeyEvent& key) const {
    // For a layer shown at 10.0, Enter at 10.3 is held back and Enter at 10.5 goes through.
    if (Scheduler::shared().uptime() - shownAt_ >= kSettlingSeconds)
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Space:
    case Qt::Key_Select: {
        // In a text field Space is a letter.
        const QWidget* focused = window()->focusWidget();
        return !focused || !focused->testAttribute(Qt::WA_InputMethodEnabled);
    }
    default:
        return false;
    }
}

void PresentationContainer::keyPressEvent(QKeyEvent* event) {
    // Whatever the screen leaves goes no further: the screens under it are not in reach.
    event->accept();
    // The locked pointer keeps the controller alive while its action runs, even if that dismisses
    // the screen. Repeats are dropped so that a held key acts once.
    const auto controller = controller_.lock();
    if (!controller || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
    const QList<QWidget*> controls = focusableControls(this);
    // A layer being taken away lets the focus go where the window sends it.
    if (controls.isEmpty())
        return isVisible() || QWidget::focusNextPrevChild(next);
    const qsizetype at = controls.indexOf(focusedWidgetInside());
    const qsizetype count = controls.size();
    // Steps wrap round: with three controls, next from 2 gives (2 + 1) % 3 = 0 and back from 0
    // gives (0 + 2) % 3 = 2. With none focused, next starts at the first and back at the last.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    controls[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace platform
