#include "platform/ui/Label.h"

#include "platform/ui/Font.h"

#include <QPainter>

namespace platform {

Label::Label(QWidget* parent) : Label(QString(), parent) {}

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
}

void Label::setTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor Label::textColor() const {
    return palette().color(QPalette::WindowText);
}

void Label::setTextAlignment(Qt::Alignment horizontal) {
    setAlignment((horizontal & Qt::AlignHorizontal_Mask) | (alignment() & Qt::AlignVertical_Mask));
}

Qt::Alignment Label::textAlignment() const {
    return alignment() & Qt::AlignHorizontal_Mask;
}

void Label::setTextVerticalAlignment(VerticalAlignment alignment) {
    Qt::Alignment vertical = Qt::AlignVCenter;
    if (alignment == VerticalAlignment::Top)
        vertical = Qt::AlignTop;
    else if (alignment == VerticalAlignment::Bottom)
        vertical = Qt::AlignBottom;
    setAlignment(textAlignment() | vertical);
}

Label::VerticalAlignment Label::textVerticalAlignment() const {
    if (alignment() & Qt::AlignTop)
        return VerticalAlignment::Top;
    if (alignment() & Qt::AlignBottom)
        return VerticalAlignment::Bottom;
    return VerticalAlignment::Middle;
}

void Label::setNumberOfLines(int lines) {
    lines_ = lines;
    setWordWrap(lines != 1);
    update();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjusts_ = adjusts;
    update();
}

void Label::setMinimumScaleFactor(double factor) {
    minimumScale_ = qBound(0.0, factor, 1.0);
    update();
}

double Label::effectiveFontSize() const {
    return Font::size(fittedFont());
}

void Label::setLineBreakMode(Qt::TextElideMode mode) {
    lineBreakMode_ = mode;
    update();
}

QString Label::displayedText() const {
    return shortened(fittedFont());
}

double Label::displayedTextWidth() const {
    const QFont font = fittedFont();
    return QFontMetricsF(font).horizontalAdvance(shortened(font));
}

QString Label::shortened(const QFont& font) const {
    if (lineBreakMode_ == Qt::ElideNone || lines_ != 1)
        return text();
    return QFontMetricsF(font).elidedText(text(), lineBreakMode_, contentsRect().width());
}

QFont Label::fittedFont() const {
    QFont f = font();
    const QRect area = contentsRect();
    if (!adjusts_ || text().isEmpty() || area.isEmpty())
        return f;
    const double full = f.pointSizeF();
    const double smallest = full * minimumScale_;
    // Shrink in small steps until the text fits: one line by width, several by height.
    for (double size = full; size >= smallest && size > 1; size -= qMax(0.25, full * 0.02)) {
        f.setPointSizeF(size);
        const QFontMetricsF metrics(f);
        const bool fits =
            lines_ == 1 ? metrics.horizontalAdvance(text()) <= area.width()
                        : metrics.boundingRect(QRectF(area), Qt::TextWordWrap, text()).height() <=
                              area.height();
        if (fits)
            return f;
    }
    f.setPointSizeF(qMax(1.0, smallest));
    return f;
}

void Label::paintEvent(QPaintEvent* event) {
    if (!adjusts_ && lineBreakMode_ == Qt::ElideNone) {
        QLabel::paintEvent(event);
        return;
    }
    const QFont font = fittedFont();
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(textColor());
    const int flags = static_cast<int>(alignment()) | (lines_ == 1 ? 0 : Qt::TextWordWrap);
    painter.drawText(contentsRect(), flags, shortened(font));
}

} // namespace platform
