#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace platform {
class LongPressGestureRecognizer;
class TapGestureRecognizer;
} // namespace platform

// View helpers of the shell, in a namespace named after the platform's view class; the view
// comes first. Geometry is in points; frames hold whole points, so set values are rounded.
// A view's subviews are its child widgets, back to front. Subviews removed here are deleted
// once control returns to the event loop.
namespace UIView {

// The first top-level view of the named interface file, built for `owner`; none when there is
// no such file or it holds no view.
QWidget* viewWithNib(const QString& name, QObject* owner);

void offset(QWidget* view, const QPointF& by);
void setPosition(QWidget* view, const QPointF& origin);
void setmm_position(QWidget* view, const QPointF& origin);
void setSize(QWidget* view, const QSizeF& size);
QPointF postion(const QWidget* view);
QSizeF size(const QWidget* view);
QPointF boundsCenter(const QWidget* view);

double left(const QWidget* view);
double top(const QWidget* view);
double width(const QWidget* view);
double height(const QWidget* view);
double right(const QWidget* view);
double bottom(const QWidget* view);
double mm_center_x(const QWidget* view);
double mm_center_y(const QWidget* view);

void setLeft(QWidget* view, double x);
void setTop(QWidget* view, double y);
void setRight(QWidget* view, double right);
void setBottom(QWidget* view, double bottom);
void setWidth(QWidget* view, double width);
void setHeight(QWidget* view, double height);
void setmm_center_x(QWidget* view, double x);
void setmm_center_y(QWidget* view, double y);

QList<QWidget*> subviews(const QWidget* view);
void clearSubviews(QWidget* view);
// None for an index out of range.
QWidget* viewAtIndex(const QWidget* view, int index);
// -1 when `subview` is not a subview of `view`.
int indexOfView(const QWidget* view, const QWidget* subview);
void removeViewAtIndex(QWidget* view, int index);
// `replacement` takes the frame and the place of the subview at `index`, which is removed.
// Nothing happens for an index out of range.
void replaceView(QWidget* view, QWidget* replacement, int index);
// Adds `subview` at the top, or at `index` among the subviews when that is in range.
void insertSubview(QWidget* view, QWidget* subview, int index);

// Adds the subview transparent and fades it in over `duration` seconds.
void transitionToAddSubview(QWidget* view, QWidget* subview, double duration);
// Fades the view out over `duration` seconds, then removes it (restored to full opacity).
void transitionToRemoveFromSuperview(QWidget* view, double duration);

// Whether `point`, in the superview's coordinates, lies inside the view's frame.
bool pointInsideFrame(const QWidget* view, const QPointF& point);

platform::TapGestureRecognizer* addTapGestureRecognizer(QWidget* view,
                                                        std::function<void()> action);
platform::LongPressGestureRecognizer* addLongPressGestureRecognizer(QWidget* view,
                                                                    std::function<void()> action);

// "<Class: address; frame = (x y; w h)>" for the view and, each level indented by "  |", for
// every subview below it, one a line.
QString description(const QWidget* view);
QString recursiveDescription(const QWidget* view);
QString recursiveDescription(const QWidget* view, const QString& prefix);

// Lines up the shown subviews side by side without gaps, centred both ways.
void layoutSubviewsInCenter(QWidget* view);

} // namespace UIView
