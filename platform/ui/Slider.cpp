#include "platform/ui/Slider.h"

#include <cmath>

namespace platform {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, kSteps);
    connect(this, &QSlider::valueChanged, this, [this] { emit floatValueChanged(floatValue()); });
}

void Slider::setMinimumValue(double value) {
    const double current = floatValue();
    minimum_ = value;
    setFloatValue(current);
}

void Slider::setMaximumValue(double value) {
    const double current = floatValue();
    maximum_ = value;
    setFloatValue(current);
}

double Slider::floatValue() const {
    return minimum_ + (maximum_ - minimum_) * value() / kSteps;
}

void Slider::setFloatValue(double value) {
    const double span = maximum_ - minimum_;
    const double clamped = qBound(qMin(minimum_, maximum_), value, qMax(minimum_, maximum_));
    setValue(span == 0 ? 0 : static_cast<int>(std::lround((clamped - minimum_) / span * kSteps)));
}

} // namespace platform
