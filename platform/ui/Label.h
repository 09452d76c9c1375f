#pragma once

#include "platform/ui/KeptTextLayout.h"

#include <QFont>
#include <QHash>
#include <QLabel>

#include <functional>
#include <optional>

namespace platform {

// A text label. Beyond QLabel it knows its vertical text alignment, its number of lines and
// whether its font shrinks (down to a minimum scale) so that the text fits its width.
class Label : public QLabel {
    Q_OBJECT
public:
    enum class VerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };

    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    void setTextColor(const QColor& color);
    QColor textColor() const;

    // Horizontal alignment only; the vertical one is kept.
    void setTextAlignment(Qt::Alignment horizontal);
    Qt::Alignment textAlignment() const;

    void setTextVerticalAlignment(VerticalAlignment alignment);
    VerticalAlignment textVerticalAlignment() const;

    // 0: as many lines as the text needs; 1: one line.
    void setNumberOfLines(int lines);

    void setAdjustsFontSizeToFitWidth(bool adjusts);
    void setMinimumScaleFactor(double factor);

    // The font size the text is drawn with now (smaller than font() when it had to shrink).
    double effectiveFontSize() const;

    // Where a single line that does not fit, even at its smallest font, is shortened: an
    // ellipsis stands in for what is left out, so nothing goes missing unseen. ElideNone
    // draws the text clipped, as a plain QLabel does.
    void setLineBreakMode(Qt::TextElideMode mode);
    Qt::TextElideMode lineBreakMode() const { return lineBreakMode_; }
    // A single line that is a decimal number and does not fit even at its smallest font is
    // drawn as its leading digits and its power of ten ("1.00000000000000000027e80"), as many
    // digits as fit, so that it never reads as a smaller number; other text is shortened as the
    // line break mode says. The text itself stays whole.
    void setShowsLongNumbersWithExponent(bool shows);
    // The text as it is drawn now: the whole text, or its shortened form, and its width.
    virtual QString displayedText() const;
    virtual double displayedTextWidth() const;

    // The width of the text on one line in the label's font. A long line is measured in
    // pieces that are remembered, so that a line that grows at its end costs only its end.
    double lineWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The text, or of a line far longer than the label is wide the part that alignment brings
    // into view: measuring and drawing then cost the label's size, not the text's length.
    QString shownText() const;
    // The text as its leading digits and power of ten, as many as fit the label by the widths
    // `width` gives; none while the option is off, or when the text fits or is no number.
    std::optional<QString>
    numberWithExponent(const std::function<double(const QString&)>& width) const;

private:
    // The font a one-line text is drawn in and that text, shortened where it does not fit.
    struct Fit {
        QString text;
        QFont font;
        QSize size;
        Qt::Alignment alignment;
        QFont fitted;
        QString shown;
    };

    QFont fittedFont() const;
    QString shortened(const QFont& font) const;
    // fittedFont() and shortened() of the label as it is, worked out again only when its text,
    // font, size, alignment or fitting settings changed: a label is drawn and asked for its
    // size far more often than those change (a row that scrolls by is drawn a strip at a time).
    const Fit& fit() const;
    // Draws `text` in `area` as aligned, from a layout kept while text, font and width stay.
    void drawLaidOut(QPainter& painter, const QRect& area, const QString& text, const QFont& font);

    // Splits a long line into pieces of fixed length, each with its width.
    void forEachPiece(const QString& line, const QFont& font,
                      const std::function<void(const QString& piece, double width)>& use) const;

    int lines_ = 1;
    bool adjusts_ = false;
    double minimumScale_ = 0;
    Qt::TextElideMode lineBreakMode_ = Qt::ElideNone;
    bool exponentNumbers_ = false;
    mutable std::optional<Fit> fit_;
    mutable QFont measuredFont_;
    mutable QHash<QString, double> pieceWidths_;
    KeptTextLayout layout_;
};

} // namespace platform
