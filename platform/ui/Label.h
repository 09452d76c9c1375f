#pragma once

#include <QLabel>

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
    int numberOfLines() const { return lines_; }

    void setAdjustsFontSizeToFitWidth(bool adjusts);
    bool adjustsFontSizeToFitWidth() const { return adjusts_; }
    void setMinimumScaleFactor(double factor);
    double minimumScaleFactor() const { return minimumScale_; }

    // The font size the text is drawn with now (smaller than font() when it had to shrink).
    double effectiveFontSize() const;

    // Where a single line that does not fit, even at its smallest font, is shortened: an
    // ellipsis stands in for what is left out, so nothing goes missing unseen. ElideNone
    // draws the text clipped, as a plain QLabel does.
    void setLineBreakMode(Qt::TextElideMode mode);
    Qt::TextElideMode lineBreakMode() const { return lineBreakMode_; }
    // The text as it is drawn now: the whole text, or its shortened form, and its width.
    virtual QString displayedText() const;
    virtual double displayedTextWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fittedFont() const;
    QString shortened(const QFont& font) const;

    int lines_ = 1;
    bool adjusts_ = false;
    double minimumScale_ = 0;
    Qt::TextElideMode lineBreakMode_ = Qt::ElideNone;
};

} // namespace platform
