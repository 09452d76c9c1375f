#include "platform/ui/View.h"

#include "platform/ui/Window.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace platform {

void View::addSubview(QWidget* parent, QWidget* child) {
    child->setParent(parent);
    child->raise();
    child->show();
}

void View::removeFromSuperview(QWidget* view) {
    view->hide();
    view->setParent(nullptr);
}

void View::bringToFront(QWidget* view) {
    view->raise();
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
