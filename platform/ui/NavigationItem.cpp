/*
 * Each setter stores its value and then emits changed(), even for an equal value, so a listener
 * reads the new state.
 */
#include "platform/ui/NavigationItem.h"

namespace platform {

void NavigationItem::setTitle(const QString& title) {
    title_ = title;
    emit changed();
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem>& items) {
    left_ = items;
    emit changed();
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem>& items) {
    right_ = items;
    emit changed();
}

} // namespace platform
