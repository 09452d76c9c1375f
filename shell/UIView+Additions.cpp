/*
 * Gives widgets a point-based vocabulary for frames, subviews, fades and debug text. The edge,
 * centre and size setters reduce to one move or one geometry call, which rounds to whole points,
 * so reading a value back can differ from what was set. Index-based functions share one filtered
 * child list, which defines what an index means. Removal goes through platform::View::discard,
 * directly or after a fade.
 */
#include "shell/UIView+Additions.h"

#include "platform/ui/Animation.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QWidget>

namespace UIView {

namespace {

constexpr char kDescriptionIndent[] = "  |";

void setFrame(QWidget* view, double x, double y, double width, double height) {
    // Negative sizes become 0, and each value is rounded on its own.
    view->setGeometry(qRound(x), qRound(y), qMax(0, qRound(width)), qMax(0, qRound(height)));
}

} // namespace

QWidget* viewWithNib(const QString& name, QObject* owner) {
    const QList<QObject*> objects = platform::Nib::instantiate(name, owner);
    QWidget* first = objects.isEmpty() ? nullptr : qobject_cast<QWidget*>(objects.first());
    // Objects nobody takes would be lost.
    for (QObject* object : objects)
        if (object != first && !object->parent())
            object->deleteLater();
    return first;
}

void offset(QWidget* view, const QPointF& by) {
    setPosition(view, postion(view) + by);
}

void setPosition(QWidget* view, const QPointF& origin) {
    view->move(qRound(origin.x()), qRound(origin.y()));
}

void setmm_position(QWidget* view, const QPointF& origin) {
    setPosition(view, origin);
}

void setSize(QWidget* view, const QSizeF& size) {
    setFrame(view, left(view), top(view), size.width(), size.height());
}

QPointF postion(const QWidget* view) {
    return view->pos();
}

QSizeF size(const QWidget* view) {
    return view->size();
}

// In the view's own coordinates, not the superview's. The getters return doubles, so a width of 25
// gives 12.5.
QPointF boundsCenter(const QWidget* view) {
    return QPointF(width(view) / 2, height(view) / 2);
}

double left(const QWidget* view) {
    return view->x();
}

double top(const QWidget* view) {
    return view->y();
}

double width(const QWidget* view) {
    return view->width();
}

double height(const QWidget* view) {
    return view->height();
}

// The edge just past the last column: x 10 and width 20 give 30, where QRect::right() would give
// 29.
double right(const QWidget* view) {
    return left(view) + width(view);
}

double bottom(const QWidget* view) {
    return top(view) + height(view);
}

double mm_center_x(const QWidget* view) {
    return left(view) + width(view) / 2;
}

double mm_center_y(const QWidget* view) {
    return top(view) + height(view) / 2;
}

void setLeft(QWidget* view, double x) {
    setPosition(view, QPointF(x, top(view)));
}

void setTop(QWidget* view, double y) {
    setPosition(view, QPointF(left(view), y));
}

// Moves the view and keeps its width: right 100 with width 30 puts the left edge at 70. The
// parameter hides the function right() in this body.
void setRight(QWidget* view, double right) {
    setLeft(view, right - width(view));
}

void setBottom(QWidget* view, double bottom) {
    setTop(view, bottom - height(view));
}

// The parameter hides the function width() here, so only height() can be called; setHeight() has
// the mirrored case.
void setWidth(QWidget* view, double width) {
    setSize(view, QSizeF(width, height(view)));
}

void setHeight(QWidget* view, double height) {
    setSize(view, QSizeF(width(view), height));
}

// With an odd width the centre can be half a point off: centre 50 and width 25 ask for left 37.5,
// which rounds to 38, and mm_center_x() then answers 50.5.
void setmm_center_x(QWidget* view, double x) {
    setLeft(view, x - width(view) / 2);
}

void setmm_center_y(QWidget* view, double y) {
    setTop(view, y - height(view) / 2);
}

QList<QWidget*> subviews(const QWidget* view) {
    QList<QWidget*> found;
    // children() also holds layouts and other objects that are no widgets, as well as dialogs and
    // other windows owned by the view. They are skipped, so an index here may differ from the one
    // in children().
    for (QObject* child : view->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            found.append(widget);
    return found;
}

void clearSubviews(QWidget* view) {
    // The loop runs over a separate list, so removing subviews cannot disturb the iteration.
    for (QWidget* subview : subviews(view))
        platform::View::discard(subview);
}

QWidget* viewAtIndex(const QWidget* view, int index) {
    const QList<QWidget*> all = subviews(view);
    return index >= 0 && index < all.size() ? all[index] : nullptr;
}

int indexOfView(const QWidget* view, const QWidget* subview) {
    return static_cast<int>(subviews(view).indexOf(subview));
}

void removeViewAtIndex(QWidget* view, int index) {
    if (QWidget* subview = viewAtIndex(view, index))
        platform::View::discard(subview);
}

void replaceView(QWidget* view, QWidget* replacement, int index) {
    QWidget* old = viewAtIndex(view, index);
    // Replacing a view with itself has to stop here, or the view would be discarded and then
    // inserted again.
    if (!old || old == replacement)
        return;
    // The frame is copied while the old view is still in place.
    replacement->setGeometry(old->geometry());
    platform::View::discard(old);
    insertSubview(view, replacement, index);
}

void insertSubview(QWidget* view, QWidget* subview, int index) {
    // Adding comes first because stackUnder() works only between siblings. Inserting X at 1 into
    // A, B, C gives A, B, C, X; B is then found at 1 and X goes below it, giving A, X, B, C. With
    // an index out of range nothing is found and X stays on top.
    platform::View::addSubview(view, subview);
    if (QWidget* above = viewAtIndex(view, index); above && above != subview)
        subview->stackUnder(above);
}

void transitionToAddSubview(QWidget* view, QWidget* subview, double duration) {
    // Made transparent before it is added, so it cannot flash at full opacity ahead of the fade.
    platform::Animation::setAlpha(subview, 0);
    platform::View::addSubview(view, subview);
    platform::Animation::animate(duration,
                                 [subview] { platform::Animation::setAlpha(subview, 1); });
}

void transitionToRemoveFromSuperview(QWidget* view, double duration) {
    platform::Animation::animate(
        duration, [view] { platform::Animation::setAlpha(view, 0); },
        [view = QPointer<QWidget>(view)](bool) {
            if (!view)
                return;
            platform::Animation::setAlpha(view, 1);
            platform::View::discard(view);
        });
}

// Left and top edges count as inside, right and bottom do not: x 10 and width 20 cover 10 up to
// but not including 30. Two views that touch therefore never both contain a point on the shared
// edge.
bool pointInsideFrame(const QWidget* view, const QPointF& point) {
    return point.x() >= left(view) && point.x() < right(view) && point.y() >= top(view) &&
           point.y() < bottom(view);
}

platform::TapGestureRecognizer* addTapGestureRecognizer(QWidget* view,
                                                        std::function<void()> action) {
    return new platform::TapGestureRecognizer(view, std::move(action));
}

platform::LongPressGestureRecognizer* addLongPressGestureRecognizer(QWidget* view,
                                                                    std::function<void()> action) {
    return new platform::LongPressGestureRecognizer(view, std::move(action));
}

QString description(const QWidget* view) {
    QString text = QStringLiteral("<%1: %2; frame = (%3 %4; %5 %6)")
                       .arg(QString::fromLatin1(view->metaObject()->className()))
                       .arg(quintptr(view), 0, 16)
                       .arg(view->x())
                       .arg(view->y())
                       .arg(view->width())
                       .arg(view->height());
    // isHidden() reports the view's own state, unlike !isVisible(), which would also mark views
    // that are merely inside a hidden parent.
    if (view->isHidden())
        text += QStringLiteral("; hidden = YES");
    return text + QLatin1Char('>');
}

QString recursiveDescription(const QWidget* view) {
    return recursiveDescription(view, QString());
}

QString recursiveDescription(const QWidget* view, const QString& prefix) {
    QString text = prefix + description(view) + QLatin1Char('\n');
    // The prefix grows by one indent per level, so a grandchild's line starts with "  |  |". Each
    // call ends its own line, which lets the results simply be joined.
    const QString deeper = prefix + QLatin1String(kDescriptionIndent);
    for (const QWidget* subview : subviews(view))
        text += recursiveDescription(subview, deeper);
    return text;
}

// Works in two passes, because the starting x depends on the total width of the shown subviews. In
// a view 100 wide, subviews of 20 and 30 start at (100 - 50) / 2 = 25 and get the centres 35 and
// 60. Hidden subviews take no room. If the total exceeds the view's width, the start is negative
// and the row sticks out on both sides.
void layoutSubviewsInCenter(QWidget* view) {
    QList<QWidget*> shown;
    double total = 0;
    for (QWidget* subview : subviews(view))
        if (!subview->isHidden()) {
            shown.append(subview);
            total += width(subview);
        }
    double x = (width(view) - total) / 2;
    for (QWidget* subview : shown) {
        setmm_center_x(subview, x + width(subview) / 2);
        setmm_center_y(subview, height(view) / 2);
        x += width(subview);
    }
}

} // namespace UIView
