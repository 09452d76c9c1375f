#pragma once

#include <QSlider>

namespace platform {

// A horizontal slider over a range of real numbers.
class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

    void setMinimumValue(double value);
    void setMaximumValue(double value);
    double minimumValue() const { return minimum_; }
    double maximumValue() const { return maximum_; }

    double floatValue() const;
    void setFloatValue(double value);

signals:
    // Every change, while the thumb moves as well.
    void floatValueChanged(double value);

private:
    static constexpr int kSteps = 1000;
    double minimum_ = 0;
    double maximum_ = 1;
};

} // namespace platform
