/*
 * Lays a box with an optional wheel and two optional texts over a parent view, which owns the
 * overlay. Setters for the mode, texts and offset lay the content out again; bezelFrame() works
 * out the box for both layout and painting, so the two agree. Showing and hiding each cancel a
 * waiting delayed hide first. Every hide ends in done(), which may delete the overlay, so
 * callbacks that run later hold a guarded pointer and check it.
 */
#include "platform/ui/ProgressHUD.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <initializer_list>

namespace platform {

namespace {

constexpr int kMargin = 20;
constexpr int kSpacing = 4;
const QColor kBezel(232, 232, 232, 240);

} // namespace

// The overlay comes up in the default indeterminate mode; a caller wanting a toast sets the mode
// on the returned pointer, which also stops the wheel.
ProgressHUD* ProgressHUD::showHUDAddedTo(QWidget* view, bool animated) {
    auto* hud = new ProgressHUD(view);
    hud->showAnimated(animated);
    return hud;
}

ProgressHUD::ProgressHUD(QWidget* view)
    : QWidget(view),
      indicator_(new ActivityIndicatorView(ActivityIndicatorView::Style::Large, this)),
      label_(new Label(this)), details_(new Label(this)), content_(0, 0, 0, 178) {
    label_->setFont(Font::system(16, QFont::Bold));
    label_->setTextAlignment(Qt::AlignHCenter);
    details_->setFont(Font::system(12, QFont::Bold));
    details_->setTextAlignment(Qt::AlignHCenter);
    details_->setNumberOfLines(0);
    setContentColor(content_);
    setGeometry(view->rect());
    // The overlay is in no layout, so it watches the view's resizes to keep covering it.
    view->installEventFilter(this);
    // An explicit hide keeps the overlay from appearing by itself when its parent is shown.
    hide();
}

void ProgressHUD::setMode(Mode mode) {
    mode_ = mode;
    applyTouchMode();
    if (mode == Mode::Text)
        indicator_->stopAnimating();
    else if (isVisible())
        indicator_->startAnimating();
    layoutContent();
}

void ProgressHUD::setLabelText(const QString& text) {
    label_->setText(text);
    layoutContent();
}

void ProgressHUD::setDetailsLabelText(const QString& text) {
    details_->setText(text);
    layoutContent();
}

void ProgressHUD::setOffset(const QPointF& offset) {
    offset_ = offset;
    layoutContent();
}

void ProgressHUD::setContentColor(const QColor& color) {
    content_ = color;
    label_->setTextColor(color);
    details_->setTextColor(color);
    indicator_->setColor(color);
}

void ProgressHUD::applyTouchMode() {
    // A toast only informs, texts included; a waiting view keeps the screen from being used
    // meanwhile.
    const bool passThrough = mode_ == Mode::Text;
    // Qt reads this attribute on each widget separately, so the children need it as well as the
    // overlay.
    for (QWidget* part : std::initializer_list<QWidget*>{this, indicator_, label_, details_})
        part->setAttribute(Qt::WA_TransparentForMouseEvents, passThrough);
}

void ProgressHUD::showAnimated(bool animated) {
    // A delayed hide left from an earlier showing would otherwise take this one down early.
    delayedHide_.cancel();
    setGeometry(parentWidget()->rect());
    layoutContent();
    show();
    raise();
    if (mode_ == Mode::Indeterminate)
        indicator_->startAnimating();
    if (!animated) {
        Animation::setAlpha(this, 1);
        applyTouchMode();
        return;
    }
    Animation::setAlpha(this, 0);
    // The fade hands touches back when it ends, as it would for any view: the mode decides
    // again then.
    QPointer<ProgressHUD> self(this);
    Animation::animate(
        kAnimationDuration, [this] { Animation::setAlpha(this, 1); },
        [self](bool) {
            if (self)
                self->applyTouchMode();
        });
}

void ProgressHUD::hideAnimated(bool animated) {
    // Hiding now makes a waiting hide pointless, and it must not fire during a later showing.
    delayedHide_.cancel();
    if (!animated) {
        done();
        return;
    }
    QPointer<ProgressHUD> self(this);
    Animation::animate(
        kAnimationDuration, [this] { Animation::setAlpha(this, 0); },
        [self](bool) {
            if (self)
                self->done();
        });
}

void ProgressHUD::hideAnimated(bool animated, double afterDelay) {
    // Only the latest delay counts: asking for 2 seconds and then 5 hides once, 5 seconds after
    // the second call.
    delayedHide_.cancel();
    QPointer<ProgressHUD> self(this);
    delayedHide_ = Scheduler::shared().runAfter(afterDelay, [self, animated] {
        if (self)
            self->hideAnimated(animated);
    });
}

void ProgressHUD::done() {
    indicator_->stopAnimating();
    hide();
    // Nothing may touch a member after this. An unanimated hide gets here before it returns, so
    // its caller's pointer is then dangling too.
    if (removeOnHide_)
        delete this;
}

QRect ProgressHUD::bezelFrame() const {
    // Leaves a margin inside and outside the box on both sides: a view 320 wide gives texts at
    // most 240. A narrow view gives 0, not a negative width.
    const int maxText = qMax(0, width() - 4 * kMargin);
    const bool spinning = mode_ == Mode::Indeterminate;
    const QSize wheel = spinning ? indicator_->sizeHint() : QSize(0, 0);
    const QSize title =
        label_->text().isEmpty() ? QSize() : label_->fontMetrics().size(0, label_->text());
    const QRect detail = details_->text().isEmpty()
                             ? QRect()
                             : details_->fontMetrics().boundingRect(
                                   QRect(0, 0, maxText, 10000), Qt::TextWordWrap | Qt::AlignHCenter,
                                   details_->text());
    const int contentWidth =
        qMax(wheel.width(), qMax(qMin(title.width(), maxText), detail.width()));
    int contentHeight = wheel.height() + title.height() + detail.height();
    const int parts = (spinning ? 1 : 0) + (title.isEmpty() ? 0 : 1) + (detail.isEmpty() ? 0 : 1);
    // Gaps go only between parts present. In text mode, a 100 by 20 title and 60 by 15 details
    // make content 100 by 39, and a box 140 by 79.
    contentHeight += qMax(0, parts - 1) * kSpacing;
    QRect bezel(0, 0, contentWidth + 2 * kMargin, contentHeight + 2 * kMargin);
    bezel.moveCenter(rect().center() + offset_.toPoint());
    // The box stays inside the view whatever the offset.
    const QRect room = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (bezel.bottom() > room.bottom())
        bezel.moveBottom(room.bottom());
    // The top is corrected last, so a box too tall for the room keeps its upper edge in place and
    // runs over at the bottom.
    if (bezel.top() < room.top())
        bezel.moveTop(room.top());
    return bezel;
}

void ProgressHUD::layoutContent() {
    const QRect bezel = bezelFrame();
    int y = bezel.top() + kMargin;
    const int inner = bezel.width() - 2 * kMargin;
    if (mode_ == Mode::Indeterminate) {
        const QSize wheel = indicator_->sizeHint();
        indicator_->setGeometry(bezel.center().x() - wheel.width() / 2, y, wheel.width(),
                                wheel.height());
        y += wheel.height() + kSpacing;
    }
    if (!label_->text().isEmpty()) {
        const int h = label_->fontMetrics().height();
        label_->setGeometry(bezel.left() + kMargin, y, inner, h);
        y += h + kSpacing;
    }
    label_->setVisible(!label_->text().isEmpty());
    details_->setVisible(!details_->text().isEmpty());
    // The details get the height that is left. QRect's bottom() is the last row inside, hence the
    // + 1: in a box 79 high from 0, with a 20 high title, y is 44 and 78 - 20 - 44 + 1 = 15.
    details_->setGeometry(bezel.left() + kMargin, y, inner, bezel.bottom() - kMargin - y + 1);
    // The box is painted, not a child widget, so a changed frame needs a repaint.
    update();
}

void ProgressHUD::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(bezelFrame(), 5, 5);
    painter.fillPath(box, kBezel);
}

bool ProgressHUD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutContent();
    }
    // The event is only observed; the view still handles its own resize.
    return false;
}

} // namespace platform
