/*
 * Maps a range of real numbers onto an integer QSlider whose positions run from 0 to kSteps. The
 * position is the only store of the value, so what floatValue() returns is rounded to a thousandth
 * of the range.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, kSteps);
    connect(this, &QSlider::valueChanged, this, [this] { emit floatValueChanged(floatValue()); });
}

void Slider::setMinimumValue(double value) {
    // Read under the old range, then set again under the new one: at 0.5 in 0 to 1, a maximum of 2
    // moves the thumb from 500 to 250.
    const double current = floatValue();
    minimum_ = value;
    setFloatValue(current);
    applySteps();
}

void Slider::setMaximumValue(double value) {
    const double current = floatValue();
    maximum_ = value;
    setFloatValue(current);
    applySteps();
}

void Slider::setSteps(double step, double pageStep) {
    step_ = step;
    pageStep_ = pageStep;
    applySteps();
}

// The thumb moves in thousandths of the range; the steps are whole numbers of them.
void Slider::applySteps() {
    const double span = std::abs(maximum_ - minimum_);
    if (span == 0 || step_ <= 0)
        return;
    // A step too small to show still moves the thumb by one position.
    setSingleStep(std::max(1, int(std::lround(step_ / span * kSteps))));
    setPageStep(std::max(1, int(std::lround(pageStep_ / span * kSteps))));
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
