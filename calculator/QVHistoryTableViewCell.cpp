#include "calculator/QVHistoryTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

constexpr int kSideInset = 15;
constexpr double kFontSize = 15;

} // namespace

QVHistoryTableViewCell::QVHistoryTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent),
      formulaLabel_(new platform::Label(contentView())) {
    formulaLabel_->setFont(platform::Font::system(kFontSize));
    formulaLabel_->setTextAlignment(Qt::AlignRight);
}

void QVHistoryTableViewCell::layoutContent() {
    platform::TableViewCell::layoutContent();
    if (formulaLabel_)
        formulaLabel_->setGeometry(contentView()->rect().adjusted(kSideInset, 0, -kSideInset, 0));
}
