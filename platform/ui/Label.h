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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fittedFont() const;
    // The text, or of a line far longer than the label is wide the part that alignment brings
    // into view: measuring and drawing then cost the label's size, not the text's length.
    QString shownText() const;

    int lines_ = 1;
    bool adjusts_ = false;
    double minimumScale_ = 0;
};

} // namespace platform
