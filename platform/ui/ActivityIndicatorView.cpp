/*
 * Draws a ring of fading spokes that appears to turn while the indicator is animating. An endless
 * animation supplies the leading spoke's number, each change of value asks for a repaint, and
 * painting derives every spoke's opacity from that number. Starting shows the widget and stopping
 * hides it, so it is invisible while idle.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <QPainter>
#include <QVariantAnimation>

namespace platform {

namespace {

// The fade takes 0.1 per step, so more than 11 spokes would push the opacity below zero.
constexpr int kSpokes = 8;

} // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent)
    : QWidget(parent), style_(style), color_(142, 142, 147), spin_(new QVariantAnimation(this)) {
    // The turning is drawing only; nothing waits for it.
    spin_->setStartValue(0);
    // The end value 8 draws the same picture as 0 because of the modulo in painting, so the loop
    // restarts without a jump.
    spin_->setEndValue(kSpokes);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    resize(sizeHint());
    hide();
}

void ActivityIndicatorView::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ActivityIndicatorView::startAnimating() {
    show();
    spin_->start();
}

void ActivityIndicatorView::stopAnimating() {
    spin_->stop();
    hide();
}

QSize ActivityIndicatorView::sizeHint() const {
    return style_ == Style::Large ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height());
    const double lead = spin_->currentValue().toInt();
    painter.translate(rect().center());
    for (int i = 0; i < kSpokes; ++i) {
        QColor spoke = color_;
        // The spoke at the lead is darkest; the others fade behind it.
        const int behind = (static_cast<int>(lead) - i + kSpokes) % kSpokes;
        // With the lead at 2, spoke 1 is one step behind and gets 0.9 of the colour's opacity;
        // spoke 3 is seven behind and gets 0.3.
        spoke.setAlphaF(color_.alphaF() * (1.0 - behind * 0.1));
        painter.setPen(QPen(spoke, side / 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        painter.rotate(360.0 / kSpokes);
    }
}

} // namespace platform
