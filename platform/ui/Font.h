#pragma once

#include <QFont>
#include <QString>
#include <optional>

namespace platform {

// Fonts sized in points, where a point is one unit of the window's geometry. Named fonts are
// font files among the resources ("fonts/NAME.ttf" or ".otf"), registered on first use.
class Font {
public:
    static QFont system(double size, QFont::Weight weight = QFont::Normal);
    static std::optional<QFont> named(const QString& name, double size);

    static double size(const QFont& font);
    static void setSize(QFont& font, double size);
};

} // namespace platform
