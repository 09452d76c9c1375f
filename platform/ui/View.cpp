#include "platform/ui/View.h"

#include "platform/ui/Window.h"

#include <algorithm>
#include <array>

#include <QCoreApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

namespace platform {

namespace {

QList<QWidget*> shownChildren(const QWidget* view) {
    QList<QWidget*> shown;
    for (QObject* child : view->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden() &&
                                                          !widget->isWindow() &&
                                                          !qobject_cast<QFocusFrame*>(widget))
            shown.append(widget);
    return shown;
}

void sortInReadingOrder(QList<QWidget*>& widgets) {
    std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) {
        const QRect one = a->geometry();
        const QRect other = b->geometry();
        return one.top() != other.top() ? one.top() < other.top() : one.left() < other.left();
    });
}

// Puts `widget` right after `previous` in the window's focus chain, which holds every widget.
// Qt moves only widgets that Tab reaches, so a container is given that reach for the move: what
// is later placed after it (the rows a list brings into view) then lands at its place. False
// for a container whose focus goes to a proxy (a scroll area's viewport): its policy is the
// proxy's too, which must keep its own.
bool follow(QWidget* previous, QWidget* widget) {
    const auto lacksReach = [](const QWidget* w) { return !(w->focusPolicy() & Qt::TabFocus); };
    if ((lacksReach(widget) && widget->focusProxy()) ||
        (lacksReach(previous) && previous->focusProxy()))
        return false;
    const Qt::FocusPolicy previousPolicy = previous->focusPolicy();
    const Qt::FocusPolicy widgetPolicy = widget->focusPolicy();
    if (lacksReach(previous))
        previous->setFocusPolicy(Qt::TabFocus);
    if (lacksReach(widget))
        widget->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(previous, widget);
    previous->setFocusPolicy(previousPolicy);
    widget->setFocusPolicy(widgetPolicy);
    return true;
}

void chainInReadingOrder(QWidget* view, QWidget*& previous) {
    QList<QWidget*> children = shownChildren(view);
    sortInReadingOrder(children);
    for (QWidget* child : children) {
        // A picture or a text has nothing to reach.
        if (!(child->focusPolicy() & Qt::TabFocus) && child->children().isEmpty())
            continue;
        if (follow(previous, child))
            previous = child;
        chainInReadingOrder(child, previous);
    }
}

// Resizes one view with its parent, following the view's autoresizing mask.
class AutoresizingTracker : public QObject {
public:
    AutoresizingTracker(QWidget* view, int mask) : QObject(view), view_(view), mask_(mask) {
        view->installEventFilter(this);
        watchParent();
    }

    void setMask(int mask) { mask_ = mask; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_ && event->type() == QEvent::ParentChange)
            watchParent();
        else if (watched == parent_ && event->type() == QEvent::Resize)
            follow(static_cast<QResizeEvent*>(event));
        return false;
    }

private:
    void watchParent() {
        if (parent_)
            parent_->removeEventFilter(this);
        parent_ = view_->parentWidget();
        if (parent_) {
            parent_->installEventFilter(this);
            parentSize_ = parent_->size();
        }
    }

    // Shares `delta` among the flexible ones of a margin, a length and a margin.
    static std::array<double, 3> share(std::array<double, 3> parts, std::array<bool, 3> flexible,
                                       double delta) {
        double total = 0;
        int count = 0;
        for (int i = 0; i < 3; ++i)
            if (flexible[i]) {
                total += parts[i];
                ++count;
            }
        for (int i = 0; i < 3 && count > 0; ++i)
            if (flexible[i])
                parts[i] += total > 0 ? delta * parts[i] / total : delta / count;
        return parts;
    }

    // The size the parent had when last seen: a widget resized before it is first shown gets
    // one resize event on showing, without its old size.
    void follow(QResizeEvent* event) {
        const QSize old = parentSize_;
        const QSize now = event->size();
        parentSize_ = now;
        if (!old.isValid() || old == now)
            return;
        const QRect frame = view_->geometry();
        const auto x = share(
            {double(frame.left()), double(frame.width()), double(old.width() - frame.right() - 1)},
            {bool(mask_ & View::FlexibleLeftMargin), bool(mask_ & View::FlexibleWidth),
             bool(mask_ & View::FlexibleRightMargin)},
            now.width() - old.width());
        const auto y =
            share({double(frame.top()), double(frame.height()),
                   double(old.height() - frame.bottom() - 1)},
                  {bool(mask_ & View::FlexibleTopMargin), bool(mask_ & View::FlexibleHeight),
                   bool(mask_ & View::FlexibleBottomMargin)},
                  now.height() - old.height());
        view_->setGeometry(qRound(x[0]), qRound(y[0]), qRound(x[1]), qRound(y[1]));
    }

    QWidget* view_;
    QPointer<QWidget> parent_;
    QSize parentSize_;
    int mask_;
};

} // namespace

void View::setAutoresizingMask(QWidget* view, int mask) {
    for (QObject* child : view->children())
        if (auto* tracker = dynamic_cast<AutoresizingTracker*>(child)) {
            tracker->setMask(mask);
            return;
        }
    new AutoresizingTracker(view, mask);
}

void View::addSubview(QWidget* parent, QWidget* child) {
    child->setParent(parent);
    child->raise();
    child->show();
}

void View::removeFromSuperview(QWidget* view) {
    view->hide();
    view->setParent(nullptr);
}

void View::discard(QWidget* view) {
    removeFromSuperview(view);
    view->deleteLater();
}

void View::bringToFront(QWidget* view) {
    view->raise();
}

void View::arrangeInReadingOrder(QWidget* view) {
    const QList<QWidget*> stacked = shownChildren(view);
    QList<QWidget*> shown = stacked;
    sortInReadingOrder(shown);
    // Raising repaints a widget, so the longest run at the start of the reading order that is
    // already stacked in that order stays as it is, and only the rest is raised after it: a list
    // calls this at every step of a scroll, and a row that comes into view raises itself alone.
    qsizetype kept = 0;
    for (QWidget* widget : stacked)
        if (kept < shown.size() && widget == shown[kept])
            ++kept;
    for (qsizetype i = kept; i < shown.size(); ++i)
        shown[i]->raise();
    // A focus frame stays over its control.
    for (QFocusFrame* frame : view->findChildren<QFocusFrame*>(Qt::FindDirectChildrenOnly))
        frame->raise();
    tabInReadingOrder(view);
}

void View::tabInReadingOrder(QWidget* view) {
    QWidget* previous = view;
    chainInReadingOrder(view, previous);
}

void View::displayNow(QWidget* view) {
    // Widgets ask their window to be drawn with one posted request; it is handled here instead.
    QCoreApplication::sendPostedEvents(view->window(), QEvent::UpdateRequest);
}

void View::setBackgroundColor(QWidget* view, const QColor& color) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setAutoFillBackground(color.alpha() > 0);
}

QColor View::backgroundColor(const QWidget* view) {
    return view->autoFillBackground() ? view->palette().color(QPalette::Window)
                                      : QColor(0, 0, 0, 0);
}

QMargins View::safeAreaInsets(const QWidget* view) {
    const auto* window = qobject_cast<const Window*>(view->window());
    if (!window)
        return {};
    const QMargins insets = window->safeAreaInsets();
    const QRect frame(view->mapTo(window, QPoint(0, 0)), view->size());
    const auto clamp = [](int value, int limit) { return qBound(0, value, limit); };
    return QMargins(
        clamp(insets.left() - frame.left(), frame.width()),
        clamp(insets.top() - frame.top(), frame.height()),
        clamp(frame.right() + 1 - (window->width() - insets.right()), frame.width()),
        clamp(frame.bottom() + 1 - (window->height() - insets.bottom()), frame.height()));
}

bool View::renderToPNG(QWidget* view, const QString& path) {
    return view->grab().save(path, "PNG");
}

} // namespace platform
