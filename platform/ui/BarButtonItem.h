#pragma once

#include "platform/ui/Image.h"

#include <QString>
#include <functional>

namespace platform {

// A button of a navigation bar: an image (drawn in its own colours) or a text, and what a tap
// does. Done style draws the text bold.
struct BarButtonItem {
    enum class Style { Plain, Done };

    // An image-only button is named for assistive tools (and drivers) by `accessibleName`.
    static BarButtonItem withImage(const Image& image, std::function<void()> action,
                                   Style style = Style::Plain, const QString& accessibleName = {}) {
        return {QString(), image, style, std::move(action), accessibleName};
    }
    static BarButtonItem withTitle(const QString& title, std::function<void()> action,
                                   Style style = Style::Plain) {
        return {title, Image(), style, std::move(action), QString()};
    }

    QString title;
    Image image;
    Style style = Style::Plain;
    std::function<void()> action;
    QString accessibleName;
};

} // namespace platform
