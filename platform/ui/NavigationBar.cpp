#include "platform/ui/NavigationBar.h"

#include "platform/foundation/LocalizedTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QPainter>
#include <cmath>

namespace platform {

namespace {

constexpr char kBackKey[] = "Back";

constexpr int kMargin = 8;
constexpr int kSpacing = 6;
// A title too long for the room between the items shrinks down to this share of its size
// before it is shortened.
constexpr double kMinimumTitleScale = 0.6;

Button* makeButton(const BarButtonItem& item, QWidget* parent) {
    auto* button = new Button(parent);
    button->setTitle(item.title);
    button->setImage(item.image);
    button->setAccessibleName(item.accessibleName);
    button->setTitleFont(Font::system(
        17, item.style == BarButtonItem::Style::Done ? QFont::DemiBold : QFont::Normal));
    QObject::connect(button, &Button::clicked, button, [action = item.action] {
        if (action)
            action();
    });
    button->show();
    return button;
}

} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent), title_(new Label(this)), backButton_(new Button(this)) {
    View::setBackgroundColor(this, QColor(249, 249, 249));
    title_->setFont(Font::system(17, QFont::DemiBold));
    title_->setTextColor(Colors::label());
    title_->setTextAlignment(Qt::AlignHCenter);
    title_->setAdjustsFontSizeToFitWidth(true);
    title_->setMinimumScaleFactor(kMinimumTitleScale);
    title_->setLineBreakMode(Qt::ElideRight);
    backButton_->setTitleFont(Font::system(17));
    backButton_->setAccessibleName(systemText(kBackKey));
    connect(backButton_, &Button::clicked, this, [this] {
        if (back_)
            back_();
    });
}

void NavigationBar::setItem(NavigationItem* item, const QString& backTitle, bool canGoBack) {
    disconnect(watch_);
    item_ = item;
    backTitle_ = backTitle;
    canGoBack_ = canGoBack;
    if (item_)
        watch_ = connect(item_, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

void NavigationBar::rebuild() {
    // The button whose action changed the bar may still be handling its click.
    for (Button* button : left_ + right_)
        View::discard(button);
    left_.clear();
    right_.clear();
    title_->setText(item_ ? item_->title() : QString());
    if (item_) {
        for (const BarButtonItem& item : item_->leftBarButtonItems())
            left_.append(makeButton(item, this));
        for (const BarButtonItem& item : item_->rightBarButtonItems())
            right_.append(makeButton(item, this));
    }
    backButton_->setTitle(QString::fromUtf8("\u2039 ") +
                          (backTitle_.isEmpty() ? systemText(kBackKey) : backTitle_));
    backButton_->setVisible(canGoBack_ && left_.isEmpty());
    layoutBar();
}

bool NavigationBar::pressBackOrLeading() {
    Button* button = backButton_->isVisibleTo(this) ? backButton_
                     : left_.isEmpty()              ? nullptr
                                                    : left_.first();
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

void NavigationBar::layoutBar() {
    // The bar's content sits in its lowest 44 points; above it lies the status bar area.
    const int top = height() - kHeight;
    int x = kMargin;
    const auto place = [&](Button* button, bool fromRight) {
        const int w = qMax(kHeight, button->sizeHint().width());
        if (fromRight) {
            button->setGeometry(width() - x - w, top, w, kHeight);
        } else {
            button->setGeometry(x, top, w, kHeight);
        }
        x += w + kSpacing;
    };
    if (backButton_->isVisibleTo(this))
        place(backButton_, false);
    for (Button* button : left_)
        place(button, false);
    const int leftEdge = x;
    x = kMargin;
    for (Button* button : right_)
        place(button, true);
    // The title is centred in the bar where it fits there; else it moves towards the shorter
    // side, as little as the room between the items allows, and only then grows smaller.
    const int room = qMax(0, width() - x - leftEdge);
    const int titleWidth = qMin(room, int(std::ceil(title_->lineWidth())));
    title_->setGeometry(qBound(leftEdge, (width() - titleWidth) / 2, leftEdge + room - titleWidth),
                        top, titleWidth, kHeight);
    // Screen readers and Tab go through the items as they stand, left to right.
    View::arrangeInReadingOrder(this);
}

void NavigationBar::resizeEvent(QResizeEvent*) {
    layoutBar();
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), Colors::separator());
}

} // namespace platform
