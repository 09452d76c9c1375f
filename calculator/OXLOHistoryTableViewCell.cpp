/*
 * Builds the row's four labels and its note button, places them, and passes the user's actions on
 * to the delegate. Menu actions come in through performAction and button clicks through
 * onEditNoteTouched; both end in a call that hands the delegate this cell. A new scale goes to the
 * fonts and the button picture first and then runs layoutContent, which works out positions from
 * the unscaled constants and the content view's present size. The labels' texts are not set here.
 */
#include "calculator/OXLOHistoryTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

constexpr char kNoteImage[] = "oxlo_history_note";

// Layout, in points: the note button on the left, then the line above the day, the note and
// the result.
constexpr int kButtonInset = 6;
constexpr int kButtonSide = 44;
// 6 + 44 + 6 = 56: the text column starts 6 points right of the button, and both rows of text
// share this left edge.
constexpr int kTextLeft = kButtonInset + kButtonSide + 6;
constexpr int kRightInset = 15;
constexpr int kLineTop = 6;
constexpr int kLineHeight = 28;
// The upper line ends at 6 + 28 = 34, so the lower row starts 2 points below it and ends at 36 +
// 18 = 54. A change to one of these heights has to keep the rows apart.
constexpr int kDetailTop = 36;
constexpr int kDetailHeight = 18;
constexpr int kDetailGap = 10;
constexpr double kLineFontSize = 18;
constexpr double kDetailFontSize = 12;
constexpr double kLineMinimumScale = 0.5;
constexpr double kResultShare = 0.35;

platform::Label* makeLabel(QWidget* parent, const char* name, double size,
                           QFont::Weight weight = QFont::Normal) {
    auto* label = new platform::Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(platform::Font::system(size, weight));
    return label;
}

} // namespace

OXLOHistoryTableViewCell::OXLOHistoryTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent),
      formulaLabel_(makeLabel(contentView(), "historyFormulaLabel", kLineFontSize)),
      calcDateLabel_(makeLabel(contentView(), "historyDateLabel", kDetailFontSize)),
      resultLabel_(
          makeLabel(contentView(), "historyResultLabel", kDetailFontSize, QFont::DemiBold)),
      noteLabel_(makeLabel(contentView(), "historyNoteLabel", kDetailFontSize)),
      editNoteButton_(new platform::Button(contentView())) {
    formulaLabel_->setAdjustsFontSizeToFitWidth(true);
    formulaLabel_->setMinimumScaleFactor(kLineMinimumScale);
    resultLabel_->setTextAlignment(Qt::AlignRight);
    resultLabel_->setShowsLongNumbersWithExponent(true);
    editNoteButton_->setObjectName(QStringLiteral("editNoteButton"));
    editNoteButton_->setImage(platform::Image::named(QString::fromLatin1(kNoteImage)));
    // With the cell as context object, Qt drops the connection when the cell is destroyed, so the
    // lambda cannot run on a dead cell.
    QObject::connect(editNoteButton_, &QAbstractButton::clicked, this,
                     [this] { onEditNoteTouched(); });
}

bool OXLOHistoryTableViewCell::canPerformAction(const QString& action) {
    return action == QLatin1String(kCopyResultAction) || action == QLatin1String(kUseResultAction);
}

void OXLOHistoryTableViewCell::performAction(const QString& action) {
    if (action == QLatin1String(kCopyResultAction))
        copyResult();
    else if (action == QLatin1String(kUseResultAction))
        useResult();
}

void OXLOHistoryTableViewCell::copyResult() {
    // The locked pointer keeps the delegate alive until its call returns.
    if (const auto delegate = delegate_.lock())
        delegate->historyTableViewCell(this, QString::fromLatin1(kCopyResultAction));
}

void OXLOHistoryTableViewCell::useResult() {
    if (const auto delegate = delegate_.lock())
        delegate->historyTableViewCell(this, QString::fromLatin1(kUseResultAction));
}

void OXLOHistoryTableViewCell::onEditNoteTouched() {
    if (const auto delegate = delegate_.lock())
        delegate->onEditNoteForHistoryTableViewCell(this);
}

// The scale multiplies the base sizes and not the present ones, so repeated calls do not add up: 2
// and then 1 gives the first sizes again.
void OXLOHistoryTableViewCell::setScale(double scale) {
    if (scale == scale_)
        return;
    scale_ = scale;
    formulaLabel_->setFont(platform::Font::system(kLineFontSize * scale));
    for (platform::Label* detail : {calcDateLabel_.data(), noteLabel_.data()})
        detail->setFont(platform::Font::system(kDetailFontSize * scale));
    // Set apart from the other two details because a new font replaces the weight too; in the loop
    // above the result would lose its DemiBold.
    resultLabel_->setFont(platform::Font::system(kDetailFontSize * scale, QFont::DemiBold));
    editNoteButton_->setImageScale(scale);
    layoutContent();
}

void OXLOHistoryTableViewCell::layoutContent() {
    platform::TableViewCell::layoutContent();
    const QWidget* content = contentView();
    const int height = content->height();
    // Rounds to the nearest whole number, halves away from zero: at scale 1.25 an inset of 6 gives
    // 7.5 and so 8, and the button side of 44 gives 55.
    const auto scaled = [this](int points) { return int(std::lround(points * scale_)); };
    const int buttonSide = scaled(kButtonSide);
    editNoteButton_->setGeometry(scaled(kButtonInset), (height - buttonSide) / 2, buttonSide,
                                 buttonSide);
    const int textLeft = scaled(kTextLeft);
    const int right = content->width() - scaled(kRightInset);
    // A content view narrower than the insets gives 0 here, not a negative width; the day and
    // result widths derive from it and stay at 0 or above too.
    const int width = std::max(0, right - textLeft);
    formulaLabel_->setGeometry(textLeft, scaled(kLineTop), width, scaled(kLineHeight));

    // The day is as wide as any day; the result takes the right part, the note the middle.
    const int dateWidth = std::min(
        width,
        QFontMetrics(calcDateLabel_->font()).horizontalAdvance(QStringLiteral("0000-00-00")));
    const int detailTop = scaled(kDetailTop);
    const int detailHeight = scaled(kDetailHeight);
    calcDateLabel_->setGeometry(textLeft, detailTop, dateWidth, detailHeight);
    // With content 320 wide at scale 1, the text runs from 56 to 305, so width is 249 and the
    // result gets int(87.15) = 87, starting at 218.
    const int resultWidth = int(width * kResultShare);
    resultLabel_->setGeometry(right - resultWidth, detailTop, resultWidth, detailHeight);
    const int noteLeft = textLeft + dateWidth + scaled(kDetailGap);
    const int noteRight = right - resultWidth - scaled(kDetailGap);
    // The note gets only what the day and the result leave. In a narrow row its left edge can pass
    // its right one, and the width then stops at 0.
    noteLabel_->setGeometry(noteLeft, detailTop, std::max(0, noteRight - noteLeft), detailHeight);
}
