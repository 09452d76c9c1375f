#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace platform {

// The spinning wheel shown while something is under way. Hidden while stopped.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    enum class Style { Medium, Large };

    explicit ActivityIndicatorView(Style style = Style::Medium, QWidget* parent = nullptr);

    void setColor(const QColor& color);

    void startAnimating();
    void stopAnimating();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
    QColor color_;
    QVariantAnimation* spin_;
};

} // namespace platform
