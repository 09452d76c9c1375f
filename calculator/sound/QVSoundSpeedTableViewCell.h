#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

// The speed row of the sound settings: a slider from 0.5 to 1.5 over the stored speed, which
// it stores on every move, and a button that puts the speed back to 1.0.
//
// Object names, for drivers: "speedSlider", "resetButton".
class QVSoundSpeedTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr double kMinimumSpeed = 0.5;
    static constexpr double kMaximumSpeed = 1.5;
    static constexpr double kDefaultSpeed = 1.0;
    // An arrow key moves the speed by the smallest change one hears; a Page key by five.
    static constexpr double kSpeedStep = 0.05;
    static constexpr double kSpeedPageStep = 0.25;

    explicit QVSoundSpeedTableViewCell(const QString& reuseIdentifier = {});

    platform::Slider* speedSlider() const { return speedSlider_; }
    platform::Button* resetButton() const { return resetButton_; }

    void onSpeedSliderValueChanged();
    void onResetButtonTouched();

protected:
    void layoutContent() override;
    void prepareForReuse() override;

private:
    // The slider stands at the stored speed.
    void readStoredSpeed();

    QPointer<platform::Slider> speedSlider_;
    QPointer<platform::Button> resetButton_;
};
