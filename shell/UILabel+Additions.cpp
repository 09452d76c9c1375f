/*
 * Gives a QLabel a numbered vertical text alignment and sizes labels to their text. The number
 * lives in a dynamic property on the label itself, and the setter translates it into Qt's
 * alignment flags. The sizing functions share one measurement and differ in the limit they pass
 * and in which side of the frame they change.
 */
#include "shell/UILabel+Additions.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QVariant>
#include <QtMath>
#include <limits>

namespace UILabel {

namespace {

constexpr char kAlignmentKey[] = "UITextVerticalAlignment";
constexpr int kTop = 0;
constexpr int kMiddle = 1;
constexpr int kBottom = 2;

// The size the label's text needs in its font within `maxWidth` (lines wrap when the label
// wraps) and unlimited height, rounded up to whole points.
QSize fittingSize(const QLabel* label, double maxWidth) {
    const QFontMetricsF metrics(label->font());
    const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    // Keeps the unlimited width, a float maximum, within integer range; half the maximum leaves
    // room for sums of coordinates.
    const double width = qMin(maxWidth, double(std::numeric_limits<int>::max() / 2));
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, width, std::numeric_limits<int>::max() / 2),
                             flags | Qt::AlignLeft | Qt::AlignTop, label->text());
    // A needed width of 80.2 becomes 81 so the last glyph is not cut. A word too long to wrap can
    // exceed the limit, so the width is capped there.
    return QSize(qCeil(qMin(needed.width(), width)), qCeil(needed.height()));
}

constexpr double kUnlimited = std::numeric_limits<float>::max();

} // namespace

int textVerticalAlignment(QLabel* label) {
    const QVariant stored = label->property(kAlignmentKey);
    // The stored number comes back as it was set, even one such as 7 that is drawn in the middle.
    if (stored.isValid())
        return stored.toInt();
    const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
    const int current = vertical == Qt::AlignTop      ? kTop
                        : vertical == Qt::AlignBottom ? kBottom
                                                      : kMiddle;
    // From here on the stored number decides the answer, so a later direct setAlignment() on the
    // label no longer shows in it.
    label->setProperty(kAlignmentKey, current);
    return current;
}

void setTextVerticalAlignment(QLabel* label, int alignment) {
    label->setProperty(kAlignmentKey, alignment);
    const Qt::Alignment vertical = alignment == kTop      ? Qt::AlignTop
                                   : alignment == kBottom ? Qt::AlignBottom
                                                          : Qt::AlignVCenter;
    // setAlignment() replaces all flags at once, so the horizontal ones are carried over.
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | vertical);
    label->update();
}

void adjustsWidthToFitText(QLabel* label, double maxWidth) {
    label->resize(fittingSize(label, maxWidth).width(), label->height());
}

void adjustsWidthToFitText(QLabel* label) {
    adjustsWidthToFitText(label, kUnlimited);
}

void adjustsSizeToFitText(QLabel* label, double maxWidth) {
    label->resize(fittingSize(label, maxWidth));
}

// Without a width limit nothing wraps, so the label's current width has no influence on the
// height; in a wrapping label only the text's own line breaks add lines.
void adjustsHeightToFitText(QLabel* label) {
    label->resize(label->width(), fittingSize(label, kUnlimited).height());
}

} // namespace UILabel
