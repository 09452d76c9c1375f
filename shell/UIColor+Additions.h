#pragma once

#include <QBrush>
#include <QColor>
#include <QSizeF>
#include <QString>

namespace platform {
class Image;
}

// Colour helpers of the shell, in a namespace named after the platform's colour class.
namespace UIColor {

// Six hex digits, optionally after "0X" and/or "#" (either case, blanks and line breaks around
// them ignored), as an opaque-or-`alpha` colour. A pair that starts with no hex digit reads 0;
// any other length answers the clear colour.
QColor colorWithHexRGB(const QString& text, double alpha);
QColor colorWithHexRGB(const QString& text);

// Components 0 to 255 (clamped) and alpha 0 to 1 (clamped).
QColor colorWithRed255(int red, int green, int blue, double alpha);

// A pattern of the image drawn at `size` from the origin.
QBrush colorForImage(const platform::Image& image, const QSizeF& size);

} // namespace UIColor
