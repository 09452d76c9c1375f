/*
 * Turns hex text, 0 to 255 components and images into Qt colours and brushes. Both numeric routes
 * divide components by 255 and clamp alpha, because QColor::fromRgbF gives an invalid colour for
 * an alpha outside 0 to 1. Hex text of the wrong length gives the clear colour instead of an
 * error.
 */
#include "shell/UIColor+Additions.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Image.h"

#include <QPainter>
#include <QPixmap>

namespace UIColor {

namespace {

constexpr int kDigits = 6;
constexpr char kHexPrefix[] = "0X";
constexpr char kHashPrefix[] = "#";

// Reads hex digits from the start of `pair` up to the first character that is none.
int scanHex(QStringView pair) {
    // "1F" gives 1 * 16 + 15 = 31, "1G" stops after the first digit and gives 1, and "G1" gives 0.
    int value = 0;
    for (QChar c : pair) {
        // isDigit() also accepts the digits of other scripts, hence the limit to ASCII. Lower-case
        // letters count as no digit, so the caller has to upper-case the text first.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : c >= u'A' && c <= u'F'         ? c.unicode() - 'A' + 10
                                                           : -1;
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QColor colorWithHexRGB(const QString& text, double alpha) {
    QString hex = text.trimmed().toUpper();
    // "0X" is taken off before "#", so "0X#12AB34" loses both, while "#0X12AB34" keeps its "0X"
    // and then fails the length check with 8 characters.
    if (hex.size() >= kDigits) {
        if (hex.startsWith(QLatin1String(kHexPrefix)))
            hex.remove(0, 2);
        if (hex.startsWith(QLatin1String(kHashPrefix)))
            hex.remove(0, 1);
    }
    if (hex.size() != kDigits)
        return platform::Colors::clear();
    const QStringView digits(hex);
    return QColor::fromRgbF(scanHex(digits.mid(0, 2)) / 255.0, scanHex(digits.mid(2, 2)) / 255.0,
                            scanHex(digits.mid(4, 2)) / 255.0, qBound(0.0, alpha, 1.0));
}

QColor colorWithHexRGB(const QString& text) {
    return colorWithHexRGB(text, 1.0);
}

QColor colorWithRed255(int red, int green, int blue, double alpha) {
    const auto unit = [](int component) { return qBound(0, component, 255) / 255.0; };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), qBound(0.0, alpha, 1.0));
}

QBrush colorForImage(const platform::Image& image, const QSizeF& size) {
    // At least one pixel each way, since a painter cannot work on a null pixmap.
    QPixmap tile(size.toSize().expandedTo(QSize(1, 1)));
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    image.draw(painter, QRectF(QPointF(0, 0), image.size()));
    painter.end();
    return QBrush(tile);
}

} // namespace UIColor
