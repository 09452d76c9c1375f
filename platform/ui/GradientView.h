#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>

namespace platform {

// A linear gradient filling the view, from its start point to its end point (given in unit
// coordinates of the view: (0, 0.5) to (1, 0.5) runs horizontally), through its colours spread
// evenly. It lets touches through.
class GradientView : public QWidget {
    Q_OBJECT
public:
    explicit GradientView(QWidget* parent = nullptr);

    void setColors(const QList<QColor>& colors);
    const QList<QColor>& colors() const { return colors_; }
    void setStartPoint(const QPointF& point);
    void setEndPoint(const QPointF& point);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QColor> colors_;
    QPointF start_{0.5, 0};
    QPointF end_{0.5, 1};
};

} // namespace platform
