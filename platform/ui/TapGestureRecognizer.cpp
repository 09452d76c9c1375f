/*
 * Filters the view's mouse events, keeping the press position between press and release, and runs
 * the stored action when the two lie close together.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <QMouseEvent>
#include <QWidget>

namespace platform {

namespace {

constexpr int kSlop = 10;

} // namespace

TapGestureRecognizer::TapGestureRecognizer(QWidget* view, std::function<void()> action)
    : QObject(view), action_(std::move(action)) {
    view->installEventFilter(this);
}

bool TapGestureRecognizer::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        pressed_ = mouse->button() == Qt::LeftButton;
        pressedAt_ = mouse->globalPosition().toPoint();
        // Taking the press makes the release come back to this view.
        return pressed_;
    }
    if (event->type() == QEvent::MouseButtonRelease && pressed_) {
        // Cleared before the action runs, so one press can trigger it once at most.
        pressed_ = false;
        const QPoint moved =
            static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pressedAt_;
        // Distance adds both axes: 6 across and 4 down makes 10 and counts, 6 and 5 does not.
        if (moved.manhattanLength() <= kSlop && action_)
            action_();
        return true;
    }
    return false;
}

} // namespace platform
