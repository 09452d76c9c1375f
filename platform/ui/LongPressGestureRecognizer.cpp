/*
 * Watches a widget's mouse events through an event filter and runs an action once a left press has
 * lasted long enough. A press schedules the action; release, hiding or too much movement cancels
 * it. The filter returns false throughout, so the view still gets its events.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget* view, std::function<void()> action)
    : QObject(view), action_(std::move(action)) {
    view->installEventFilter(this);
}

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    pending_.cancel();
}

bool LongPressGestureRecognizer::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        pressedAt_ = mouse->globalPosition().toPoint();
        pending_.cancel();
        // The guarded pointer turns the task into a no-op if the recognizer is gone by then.
        pending_ = Scheduler::shared().runAfter(
            kMinimumPressDuration, [self = QPointer<LongPressGestureRecognizer>(this)] {
                if (self && self->action_)
                    self->action_();
            });
        return false;
    }
    case QEvent::MouseMove: {
        const QPoint moved =
            static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pressedAt_;
        // Both axes add up: 6 across and 5 down make 11, which is over the limit.
        if (moved.manhattanLength() > kAllowableMovement)
            pending_.cancel();
        return false;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        pending_.cancel();
        return false;
    default:
        return false;
    }
}

} // namespace platform
