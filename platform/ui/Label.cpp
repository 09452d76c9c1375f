#include "platform/ui/Label.h"

#include "platform/foundation/NumberText.h"
#include "platform/ui/Font.h"

#include <QPaintEvent>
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
    fit_.reset();
    setWordWrap(lines != 1);
    update();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjusts_ = adjusts;
    fit_.reset();
    update();
}

void Label::setMinimumScaleFactor(double factor) {
    minimumScale_ = qBound(0.0, factor, 1.0);
    fit_.reset();
    update();
}

double Label::effectiveFontSize() const {
    return Font::size(fit().fitted);
}

void Label::setLineBreakMode(Qt::TextElideMode mode) {
    lineBreakMode_ = mode;
    fit_.reset();
    update();
}

void Label::setShowsLongNumbersWithExponent(bool shows) {
    exponentNumbers_ = shows;
    fit_.reset();
    update();
}

QString Label::displayedText() const {
    return fit().shown;
}

double Label::displayedTextWidth() const {
    const Fit& fitted = fit();
    return QFontMetricsF(fitted.fitted).horizontalAdvance(fitted.shown);
}

QString Label::shortened(const QFont& font) const {
    const QFontMetricsF metrics(font);
    if (auto number = numberWithExponent(
            [&metrics](const QString& line) { return metrics.horizontalAdvance(line); }))
        return *number;
    if (lineBreakMode_ == Qt::ElideNone || lines_ != 1)
        return shownText();
    return metrics.elidedText(text(), lineBreakMode_, contentsRect().width());
}

std::optional<QString>
Label::numberWithExponent(const std::function<double(const QString&)>& width) const {
    if (!exponentNumbers_ || lines_ != 1)
        return std::nullopt;
    // The part in view of a line far longer than the label stands for all of it: measuring
    // costs the label's size, not the text's length.
    const QString shown = shownText();
    const double room = contentsRect().width();
    if (width(shown) <= room)
        return std::nullopt;
    const QString full = text();
    std::optional<QString> best = NumberText::withExponent(full, 1);
    if (!best)
        return std::nullopt;
    // The line grows with the digits kept (but for zeros dropped at its end), so bisection
    // finds about the most that fit; only a form that fits is taken, and no more digits fit
    // than the part in view holds.
    qsizetype fitting = 1;
    qsizetype beyond = shown.size() + 1;
    while (beyond - fitting > 1) {
        const qsizetype digits = (fitting + beyond) / 2;
        const QString written = *NumberText::withExponent(full, digits);
        if (width(written) <= room) {
            fitting = digits;
            best = written;
        } else {
            beyond = digits;
        }
    }
    return best;
}

QFont Label::fittedFont() const {
    QFont f = font();
    const QRect area = contentsRect();
    if (!adjusts_ || text().isEmpty() || area.isEmpty())
        return f;
    const double full = f.pointSizeF();
    const double smallest = qMax(1.0, full * minimumScale_);
    // One line fits by width, several by height. Each measurement costs the length of the text,
    // so the size is found in a handful of them.
    const QString shown = shownText();
    const auto fits = [&](double size) {
        f.setPointSizeF(size);
        const QFontMetricsF metrics(f);
        return lines_ == 1 ? metrics.horizontalAdvance(shown) <= area.width()
                           : metrics.boundingRect(QRectF(area), Qt::TextWordWrap, shown).height() <=
                                 area.height();
    };
    if (full <= smallest || fits(full)) {
        f.setPointSizeF(qMax(full, smallest));
        return f;
    }
    // A line's width grows about in proportion to the size, so one measurement gives a close
    // upper bound; wrapped text starts from the full size. Bisection settles the rest.
    double low = smallest;
    double high = full;
    if (lines_ == 1) {
        f.setPointSizeF(full);
        const double width = QFontMetricsF(f).horizontalAdvance(shown);
        high = qBound(smallest, full * area.width() / width, full);
        if (fits(high)) {
            f.setPointSizeF(high);
            return f;
        }
    }
    if (!fits(low)) {
        f.setPointSizeF(low);
        return f;
    }
    while (high - low > 0.25) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    f.setPointSizeF(low);
    return f;
}

const Label::Fit& Label::fit() const {
    const QString full = text();
    const QSize size = contentsRect().size();
    if (!fit_ || fit_->text != full || fit_->size != size || fit_->alignment != alignment() ||
        fit_->font != font()) {
        const QFont fitted = fittedFont();
        fit_ = Fit{full, font(), size, alignment(), fitted, shortened(fitted)};
    }
    return *fit_;
}

QString Label::shownText() const {
    QString full = text();
    // No glyph is narrower than a quarter of a pixel, so this many characters more than cover
    // the width.
    const qsizetype most = 4 * qsizetype(contentsRect().width()) + 64;
    if (lines_ != 1 || full.size() <= most)
        return full;
    if (textAlignment() & Qt::AlignRight)
        return full.right(most);
    if (textAlignment() & Qt::AlignHCenter)
        return full.mid((full.size() - most) / 2, most);
    return full.left(most);
}

namespace {

// Characters per piece of a long line. Pieces start at fixed places, so typing at the end of
// a line changes only its last piece.
constexpr qsizetype kPieceLength = 256;
// Bounds the remembered widths.
constexpr qsizetype kMaxRememberedPieces = 4096;

} // namespace

void Label::forEachPiece(const QString& line, const QFont& font,
                         const std::function<void(const QString&, double)>& use) const {
    if (font != measuredFont_ || pieceWidths_.size() > kMaxRememberedPieces) {
        measuredFont_ = font;
        pieceWidths_.clear();
    }
    const QFontMetricsF metrics(font);
    for (qsizetype at = 0; at < line.size(); at += kPieceLength) {
        const QString piece = line.mid(at, kPieceLength);
        auto known = pieceWidths_.constFind(piece);
        if (known == pieceWidths_.cend())
            known = pieceWidths_.insert(piece, metrics.horizontalAdvance(piece));
        use(piece, *known);
    }
}

double Label::lineWidth() const {
    double width = 0;
    forEachPiece(text(), font(), [&width](const QString&, double w) { width += w; });
    return width;
}

void Label::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    // Nothing to draw, so no painter either: a row's unused labels, every frame it scrolls by.
    if (shown.isEmpty())
        return;
    const bool shortens = (lineBreakMode_ != Qt::ElideNone || exponentNumbers_) && lines_ == 1;
    const bool pieces = lines_ == 1 && shown.size() > kPieceLength && !shortens;
    QPainter painter(this);
    const Fit& fitted = fit();
    const QFont& font = fitted.fitted;
    painter.setFont(font);
    painter.setPen(textColor());
    const QRect area = contentsRect();
    if (!pieces) {
        drawLaidOut(painter, area, shortens ? fitted.shown : shown, font);
        return;
    }
    // A long line (one far wider than the view that scrolls it, say) is drawn piece by piece,
    // and only the pieces that meet the part being painted.
    double width = 0;
    forEachPiece(shown, font, [&width](const QString&, double w) { width += w; });
    double x = area.left();
    if (textAlignment() & Qt::AlignRight)
        x = area.right() + 1 - width;
    else if (textAlignment() & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    const int vertical = static_cast<int>(alignment() & Qt::AlignVertical_Mask);
    const QRect exposed = event->rect();
    forEachPiece(shown, font, [&](const QString& piece, double w) {
        if (x + w >= exposed.left() && x <= exposed.right() + 1)
            painter.drawText(QRectF(x, area.top(), w + 1, area.height()),
                             Qt::AlignLeft | vertical | Qt::TextDontClip, piece);
        x += w;
    });
}

void Label::drawLaidOut(QPainter& painter, const QRect& area, const QString& text,
                        const QFont& font) {
    const bool wraps = lines_ != 1;
    const QStaticText& laidOut = layout_.get(text, font, alignment(), wraps ? area.width() : -1);
    const QSizeF size = laidOut.size();
    // Wrapped lines are aligned within the width by the layout itself.
    double x = area.left();
    if (!wraps && (alignment() & Qt::AlignRight))
        x = area.right() + 1 - size.width();
    else if (!wraps && (alignment() & Qt::AlignHCenter))
        x = area.left() + (area.width() - size.width()) / 2;
    double y = area.top();
    if (alignment() & Qt::AlignBottom)
        y = area.bottom() + 1 - size.height();
    else if (alignment() & Qt::AlignVCenter)
        y = area.top() + (area.height() - size.height()) / 2;
    painter.drawStaticText(QPointF(x, y), laidOut);
}

} // namespace platform
