/*
 * Scrolls a plain content widget whose size is set by hand. The scroll bars hold the only copy of
 * the offset: dragging and setContentOffset() both go through them, and their value changes raise
 * didScroll().
 */
#include "platform/ui/ScrollView.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace platform {

ScrollView::ScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWidget(new QWidget);
    widget()->setAutoFillBackground(false);
    // Each bar signals for itself, so a diagonal move raises didScroll() twice, the first time
    // with only one coordinate updated.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &ScrollView::didScroll);
}

void ScrollView::setContentSize(const QSize& size) {
    widget()->resize(size);
    // The ranges follow at once, not only when Qt gets round to the resize.
    horizontalScrollBar()->setRange(0, qMax(0, size.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, qMax(0, size.height() - viewport()->height()));
}

QSize ScrollView::contentSize() const {
    return widget()->size();
}

QPoint ScrollView::contentOffset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ScrollView::setContentOffset(const QPoint& offset) {
    // The bars clamp values to their ranges, so an offset past the edge stops there.
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    setHorizontalScrollBarPolicy(shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    setVerticalScrollBarPolicy(shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    dragging_ = scrollEnabled_ && event->button() == Qt::LeftButton;
    dragStart_ = event->globalPosition().toPoint();
    offsetAtStart_ = contentOffset();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    // Measured from the press, not the last move: pressed at y 200 with offset 0, moving to 150
    // gives offset 50.
    if (dragging_)
        setContentOffset(offsetAtStart_ - (event->globalPosition().toPoint() - dragStart_));
}

void ScrollView::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

} // namespace platform
