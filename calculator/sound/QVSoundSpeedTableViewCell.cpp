/*
 * Shows the stored speed on a slider and passes changes on to QVSoundManager, which keeps and
 * stores them. Values flow two ways: user moves go from the slider to the manager, while stored or
 * default speeds are put on the slider with its signals blocked, so they do not come back as user
 * moves.
 */
#include "calculator/sound/QVSoundSpeedTableViewCell.h"

#include "calculator/sound/QVSoundManager.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "shell/AppKelvorOxloLocalizeUtil.h"

namespace {

constexpr char kResetDefaults[] = "Reset defaults";
constexpr char kSpeechRate[] = "Speech rate";
constexpr int kMargin = 16;
constexpr int kSliderHeight = 34;
constexpr int kButtonHeight = 34;
constexpr int kButtonWidth = 200;

} // namespace

QVSoundSpeedTableViewCell::QVSoundSpeedTableViewCell(const QString& reuseIdentifier)
    : platform::TableViewCell(Style::Default, reuseIdentifier),
      speedSlider_(new platform::Slider(contentView())),
      resetButton_(new platform::Button(contentView())) {
    // The row holds two controls and is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    speedSlider_->setObjectName(QStringLiteral("speedSlider"));
    speedSlider_->setAccessibleName(AppKelvorOxloLocalizeUtil::localizedStringForKey(
        QString::fromLatin1(kSpeechRate), QString::fromLatin1(kSpeechRate)));
    // The range is set before readStoredSpeed places the slider, so the stored speed meets the
    // real limits.
    speedSlider_->setMinimumValue(kMinimumSpeed);
    speedSlider_->setMaximumValue(kMaximumSpeed);
    speedSlider_->setSteps(kSpeedStep, kSpeedPageStep);
    readStoredSpeed();
    resetButton_->setObjectName(QStringLiteral("resetButton"));
    resetButton_->setTitle(AppKelvorOxloLocalizeUtil::localizedStringForKey(
        QString::fromLatin1(kResetDefaults), QString::fromLatin1(kResetDefaults)));
    resetButton_->setTitleColor(platform::Colors::tint());
    resetButton_->setTitleFont(platform::Font::system(16));
    connect(speedSlider_, &platform::Slider::floatValueChanged, this,
            [this] { onSpeedSliderValueChanged(); });
    connect(resetButton_, &platform::Button::clicked, this, [this] { onResetButtonTouched(); });
}

void QVSoundSpeedTableViewCell::readStoredSpeed() {
    // Without the blocker, merely showing the speed would run onSpeedSliderValueChanged and write
    // to the defaults.
    const QSignalBlocker quiet(speedSlider_);
    speedSlider_->setFloatValue(QVSoundManager::storedSpeedRate());
}

void QVSoundSpeedTableViewCell::onSpeedSliderValueChanged() {
    QVSoundManager::shareInstance().setSpeedRate(float(speedSlider_->floatValue()));
}

void QVSoundSpeedTableViewCell::onResetButtonTouched() {
    {
        // The speed is stored by the explicit call below, once, and also when the slider already
        // stands at 1.0 and has no change to report.
        const QSignalBlocker quiet(speedSlider_);
        speedSlider_->setFloatValue(kDefaultSpeed);
    }
    QVSoundManager::shareInstance().setSpeedRate(float(kDefaultSpeed));
}

void QVSoundSpeedTableViewCell::prepareForReuse() {
    platform::TableViewCell::prepareForReuse();
    // The speed may have changed since the row was last shown.
    readStoredSpeed();
}

void QVSoundSpeedTableViewCell::layoutContent() {
    platform::TableViewCell::layoutContent();
    const int width = contentView()->width();
    // Centres the two controls as one block: at a content height of 95, top is (95 - 34 - 34) / 2
    // = 13, and the button starts at 47.
    const int top = (contentView()->height() - kSliderHeight - kButtonHeight) / 2;
    speedSlider_->setGeometry(kMargin, top, std::max(0, width - 2 * kMargin), kSliderHeight);
    // As wide as its title needs, at least kButtonWidth; in a narrow row the title shrinks.
    const int buttonWidth =
        std::min(width - 2 * kMargin, std::max(kButtonWidth, resetButton_->sizeHint().width()));
    // At width 320, a title needing 240 gives a button of 240 at x 40; at width 180 it is cut to
    // 148 at x 16. Below 32 the computed width is negative, hence the floor of 0.
    resetButton_->setGeometry((width - buttonWidth) / 2, top + kSliderHeight,
                              std::max(0, buttonWidth), kButtonHeight);
}
