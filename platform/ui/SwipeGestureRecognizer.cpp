/*
 * Watches the whole application's mouse events for a swipe over one view. A press inside the view
 * stores the start point; the next release inside it ends the tracking, and the action runs if the
 * movement was long and straight enough. The filter returns false throughout, so the events still
 * reach their widgets.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

SwipeGestureRecognizer::SwipeGestureRecognizer(QWidget* view, Direction direction,
                                               std::function<void()> action)
    : QObject(view), view_(view), direction_(direction), action_(std::move(action)) {
    // Touches on the view's children never reach the view itself, so they are watched where
    // they all pass.
    qApp->installEventFilter(this);
}

SwipeGestureRecognizer::~SwipeGestureRecognizer() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool SwipeGestureRecognizer::isInView(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return view_ && widget && (widget == view_ || view_->isAncestorOf(widget));
}

bool SwipeGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    if (!isInView(watched))
        return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        tracking_ = true;
        start_ = at;
        return false;
    }
    if (!tracking_)
        return false;
    // Cleared before the action runs, so a release that Qt passes on to a parent widget does not
    // count twice.
    tracking_ = false;
    const QPoint moved = at - start_;
    const int along = direction_ == Direction::Right  ? moved.x()
                      : direction_ == Direction::Left ? -moved.x()
                      : direction_ == Direction::Down ? moved.y()
                                                      : -moved.y();
    const bool horizontal = direction_ == Direction::Right || direction_ == Direction::Left;
    const int across = qAbs(horizontal ? moved.y() : moved.x());
    // For a swipe to the right, 60 right and 25 down passes, but 60 and 30 fails, as 60 is not
    // more than twice 30.
    if (along >= kDistance && along > 2 * across && action_)
        action_();
    return false;
}

} // namespace platform
