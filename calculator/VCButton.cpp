/*
 * Colours are stored per state under string keys, and each change of highlight or selection looks
 * one up and paints it as the background.
 */
#include "calculator/VCButton.h"

#include "platform/ui/Colors.h"

namespace {

constexpr char kStateKeyFormat[] = "state_%1";

} // namespace

VCButton::VCButton(QWidget* parent) : platform::Button(parent) {}

QString VCButton::keyForState(int state) {
    return QString::fromLatin1(kStateKeyFormat).arg(state);
}

void VCButton::setBackgroundColor(const QColor& color, int state) {
    colors_.insert(keyForState(state), color);
    // Other states only store their colour here; it appears at the next highlight or selection
    // change that picks it.
    if (state == Normal)
        setBackgroundColor(color);
}

std::optional<QColor> VCButton::backgroundColorForState(int state) const {
    const auto found = colors_.constFind(keyForState(state));
    if (found == colors_.constEnd())
        return std::nullopt;
    return *found;
}

void VCButton::showColorOfState(int state) {
    // A state with no stored colour paints a clear background.
    setBackgroundColor(backgroundColorForState(state).value_or(platform::Colors::clear()));
}

void VCButton::setHighlighted(bool highlighted) {
    platform::Button::setHighlighted(highlighted);
    // Without a highlighted colour, a pressed key keeps its selected or normal one.
    if (highlighted && backgroundColorForState(Highlighted))
        showColorOfState(Highlighted);
    else
        showColorOfState(isSelected() ? Selected : Normal);
}

void VCButton::setSelected(bool selected) {
    platform::Button::setSelected(selected);
    showColorOfState(selected && backgroundColorForState(Selected) ? Selected : Normal);
}
