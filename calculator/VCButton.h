#pragma once

#include "platform/ui/Button.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <optional>

// A calculator key whose background colour follows its state (normal, highlighted, selected)
// from a table of colours per state.
class VCButton : public platform::Button {
    Q_OBJECT
public:
    explicit VCButton(QWidget* parent = nullptr);

    // "state_0" normal, "state_1" highlighted, "state_4" selected.
    static QString keyForState(int state);

    using platform::Button::setBackgroundColor;
    // Stores the state's colour; the normal one also becomes the background at once.
    void setBackgroundColor(const QColor& color, int state);
    std::optional<QColor> backgroundColorForState(int state) const;

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

    const QMap<QString, QColor>& colors() const { return colors_; }
    void setColors(const QMap<QString, QColor>& colors) { colors_ = colors; }

private:
    void showColorOfState(int state);

    QMap<QString, QColor> colors_;
};
