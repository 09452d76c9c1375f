/*
 * Shows one line of text in a label inside a sideways scroll view, with a gradient over each end.
 * A change of text, font or size goes through updateText, which measures the line, sizes the label
 * and the scroll content, moves to the end and then sets which fades show. Scrolling by hand only
 * refreshes the fades. The label and the content size have to be set before the offset, because
 * the offset and the fades are worked out from them.
 */
#include "calculator/KelvorQVInputTextView.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QtMath>

using platform::Colors;
using platform::GradientView;

KelvorQVInputTextView::KelvorQVInputTextView(QWidget* parent, const QRect& frame)
    : QWidget(parent) {
    // The frame comes first because setupViews derives the children's frames from it. The widget
    // is not visible yet, so Qt holds the resize event back until the children that resizeEvent
    // uses exist.
    setGeometry(frame);
    setupViews();
}

void KelvorQVInputTextView::setupViews() {
    platform::View::setBackgroundColor(this, Colors::clear());

    scrollView_ = new platform::ScrollView(this);
    // The line is shown, not edited: nothing here for the keyboard to stop at.
    scrollView_->setFocusPolicy(Qt::NoFocus);
    scrollView_->setGeometry(rect());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollEnabled(true);
    platform::View::setBackgroundColor(scrollView_->viewport(), Colors::clear());
    connect(scrollView_, &platform::ScrollView::didScroll, this,
            &KelvorQVInputTextView::scrollViewDidScroll);

    textLabel_ = new platform::Label(scrollView_->contentView());
    textLabel_->setFont(platform::Font::system(kFontSize));
    textLabel_->setTextAlignment(Qt::AlignRight);
    textLabel_->setNumberOfLines(1);

    // Above the scroll view, and hidden until there is something beyond an edge.
    leftFadeView_ = createFadeView(leftFadeFrame(), true);
    rightFadeView_ = createFadeView(rightFadeFrame(), false);
    for (GradientView* fade : {leftFadeView_, rightFadeView_}) {
        platform::View::addSubview(this, fade);
        fade->hide();
    }

    // Going through the setters fills font_ and textColor_ as well as the label, so the getters
    // are right from the start. With no text yet, updateText returns at once.
    setFont(platform::Font::system(kFontSize));
    setTextColor(Colors::label());
}

// Both fades run left to right and differ only in the order of their colours. The view is made
// without a parent; setupViews adds it to this one.
GradientView* KelvorQVInputTextView::createFadeView(const QRect& frame, bool leftToRight) {
    auto* fade = new GradientView;
    fade->setGeometry(frame);
    fade->setStartPoint(QPointF(0, 0.5));
    fade->setEndPoint(QPointF(1, 0.5));
    // Solid at the outer edge, vanishing inward.
    const QColor solid = effectiveFadeColor();
    fade->setColors(leftToRight ? QList<QColor>{solid, Colors::clear()}
                                : QList<QColor>{Colors::clear(), solid});
    return fade;
}

QColor KelvorQVInputTextView::effectiveFadeColor() const {
    return fadeColor_.value_or(QColor(Qt::black));
}

QRect KelvorQVInputTextView::leftFadeFrame() const {
    return QRect(0, 0, kFadeWidth, height());
}

QRect KelvorQVInputTextView::rightFadeFrame() const {
    return QRect(width() - kFadeWidth, 0, kFadeWidth, height());
}

void KelvorQVInputTextView::setText(const std::optional<QString>& text) {
    // None is stored too, so text() returns none while the label still shows the previous line.
    text_ = text;
    updateText();
}

void KelvorQVInputTextView::setFont(const QFont& font) {
    font_ = font;
    textLabel_->setFont(font);
    // A new font changes the width of the line, so it is measured again; a new colour needs no
    // such pass.
    updateText();
}

void KelvorQVInputTextView::setTextColor(const QColor& color) {
    textColor_ = color;
    textLabel_->setTextColor(color);
}

void KelvorQVInputTextView::setFadeColor(const std::optional<QColor>& color) {
    fadeColor_ = color;
    updateFadeLayers();
}

// The colour order must match the one in createFadeView, or a fade would be solid on its inner
// side.
void KelvorQVInputTextView::updateFadeLayers() {
    const QColor solid = effectiveFadeColor();
    leftFadeView_->setColors({solid, Colors::clear()});
    rightFadeView_->setColors({Colors::clear(), solid});
}

void KelvorQVInputTextView::updateText() {
    if (!text_)
        return;
    textLabel_->setText(*text_);
    const int visibleWidth = scrollView_->width();
    const int lineHeight = scrollView_->height();
    // Rounded up so that the last glyph is not cut: a line of 340.2 in a view 200 wide gives a
    // label of 341, while one of 80 gets the full 200.
    const int fit = qCeil(textLabel_->lineWidth());
    // A short line gets a label as wide as the view, so it stands at the right edge.
    const int width = qMax(fit, visibleWidth);
    textLabel_->setGeometry(0, 0, width, lineHeight);
    scrollView_->setContentSize(QSize(width, lineHeight));
    scrollToRight();
    updateFadeViews();
}

void KelvorQVInputTextView::scrollToRight() {
    // The offset always lies within the content: a short line after a long one starts at 0.
    const int beyond = scrollView_->contentSize().width() - scrollView_->width();
    // With content 341 wide and a view of 200 the offset is 141, which puts the end of the line at
    // the right edge.
    scrollView_->setContentOffset(QPoint(qMax(0, beyond), 0));
}

// Content 341 in a view of 200: at offset 141 only the left fade shows, at 100 both do, at 0 only
// the right one. The tolerance keeps a fraction of a pixel from counting as more text.
void KelvorQVInputTextView::updateFadeViews() {
    const double x = scrollView_->contentOffset().x();
    const double visible = scrollView_->width();
    const double content = scrollView_->contentSize().width();
    leftFadeView_->setHidden(x <= 0);
    rightFadeView_->setHidden(x + visible >= content - kEndTolerance);
}

void KelvorQVInputTextView::scrollViewDidScroll() {
    updateFadeViews();
}

void KelvorQVInputTextView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The scroll view is resized before updateText reads its width. The line then jumps back to
    // its end, even if it had been scrolled away from it.
    scrollView_->setGeometry(rect());
    leftFadeView_->setGeometry(leftFadeFrame());
    rightFadeView_->setGeometry(rightFadeFrame());
    updateText();
}
