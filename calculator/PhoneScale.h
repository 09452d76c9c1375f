#pragma once

#include "platform/ui/Window.h"

#include <QSize>
#include <algorithm>

// How much the calculator screens enlarge their text and rows in a view of `size`: by the
// smaller of its ratios to the phone's size, never below 1.
inline double phoneScale(QSize size) {
    const QSizeF phone = platform::Window::kPhoneSize;
    return std::max(1.0, std::min(size.width() / phone.width(), size.height() / phone.height()));
}
