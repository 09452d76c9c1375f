/*
 * Paints the stored colours as one linear gradient over the whole widget. The setters store a
 * value and schedule a repaint; painting scales the unit points by the current size, so the
 * gradient follows a resize.
 */
#include "platform/ui/GradientView.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform {

GradientView::GradientView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientView::setColors(const QList<QColor>& colors) {
    colors_ = colors;
    update();
}

void GradientView::setStartPoint(const QPointF& point) {
    start_ = point;
    update();
}

void GradientView::setEndPoint(const QPointF& point) {
    end_ = point;
    update();
}

void GradientView::paintEvent(QPaintEvent*) {
    if (colors_.isEmpty())
        return;
    const auto scaled = [this](QPointF unit) {
        return QPointF(unit.x() * width(), unit.y() * height());
    };
    QLinearGradient gradient(scaled(start_), scaled(end_));
    // Three colours land at 0, 0.5 and 1; a single one goes to 0, where the formula would divide
    // by zero.
    for (int i = 0; i < colors_.size(); ++i)
        gradient.setColorAt(colors_.size() == 1 ? 0 : double(i) / (colors_.size() - 1), colors_[i]);
    QPainter(this).fillRect(rect(), gradient);
}

} // namespace platform
