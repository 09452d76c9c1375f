#include "calculator/QVHistoryTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

constexpr int kSideInset = 15;
// A long row shrinks down to this share of its size, still readable, before it is shortened.
constexpr double kMinimumScale = 0.7;

} // namespace

QVHistoryTableViewCell::QVHistoryTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent),
      formulaLabel_(new platform::Label(contentView())) {
    formulaLabel_->setFont(platform::Font::system(kFontSize));
    formulaLabel_->setTextAlignment(Qt::AlignRight);
    formulaLabel_->setAdjustsFontSizeToFitWidth(true);
    formulaLabel_->setMinimumScaleFactor(kMinimumScale);
}

void QVHistoryTableViewCell::layoutContent() {
    platform::TableViewCell::layoutContent();
    if (formulaLabel_)
        formulaLabel_->setGeometry(contentView()->rect().adjusted(kSideInset, 0, -kSideInset, 0));
}
