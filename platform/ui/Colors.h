/*
 * Fixed colour values behind role names, built anew on each call, so none of them follows the
 * widget's palette or a dark theme.
 */
#pragma once

#include <QColor>

namespace platform {

// The system's named colours (light appearance) that the screens ask for by role.
class Colors {
public:
    static QColor clear() { return QColor(0, 0, 0, 0); }
    static QColor systemBackground() { return QColor(255, 255, 255); }
    static QColor systemGroupedBackground() { return QColor(242, 242, 247); }
    static QColor secondarySystemGroupedBackground() { return QColor(255, 255, 255); }
    static QColor label() { return QColor(0, 0, 0); }
    // The fourth number is alpha out of 255: 153 makes the text 60% opaque, so it blends with
    // whatever lies behind it.
    static QColor secondaryLabel() { return QColor(60, 60, 67, 153); }
    static QColor separator() { return QColor(60, 60, 67, 74); }
    static QColor systemGray() { return QColor(142, 142, 147); }
    static QColor systemRed() { return QColor(255, 59, 48); }
    static QColor tint() { return QColor(0, 122, 255); }
};

} // namespace platform
