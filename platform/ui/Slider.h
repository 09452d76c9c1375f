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

    // How far an arrow key and a Page key move the thumb, in the slider's own units.
    void setSteps(double step, double pageStep);

signals:
    // Every change, while the thumb moves as well.
    void floatValueChanged(double value);

private:
    static constexpr int kSteps = 1000;
    void applySteps();

    double minimum_ = 0;
    double maximum_ = 1;
    double step_ = 0;
    double pageStep_ = 0;
};

} // namespace platform
