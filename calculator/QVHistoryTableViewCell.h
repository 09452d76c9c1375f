#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

// One line of the colour-skin history list: the calculation in a single label.
class QVHistoryTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    // The row text on a phone-sized window.
    static constexpr double kFontSize = 15;

    explicit QVHistoryTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::Label* formulaLabel() const { return formulaLabel_; }

protected:
    void layoutContent() override;

private:
    QPointer<platform::Label> formulaLabel_;
};
