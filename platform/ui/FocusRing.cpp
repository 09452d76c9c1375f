#include "platform/ui/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>

namespace platform {

namespace {

constexpr char kNoRingProperty[] = "platformNoFocusRing";
constexpr double kRingWidth = 3;
constexpr double kHaloWidth = 1;
constexpr double kCornerRadius = 4;

// Styles may cut the control itself out of a focus frame, or put the frame under it; the ring is
// drawn over the control's edge.
class UnmaskedStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_FocusFrame_Mask)
            return 0;
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Qt keeps the frame over its control as the control moves, resizes, hides and restacks.
class RingFrame : public QFocusFrame {
public:
    explicit RingFrame(QWidget* parent) : QFocusFrame(parent), style_(new UnmaskedStyle) {
        style_->setParent(this);
        setStyle(style_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QWidget* control = widget();
        if (!control)
            return;
        // The ring lies on the control's own edge, inside it, so that close neighbours do not
        // cover it.
        // The frame may stand in an ancestor of the control's parent, above what clips it.
        const QRectF edge(QRect(control->mapTo(parentWidget(), QPoint()) - pos(), control->size()));
        const double inset = kHaloWidth + kRingWidth / 2;
        QPainterPath path;
        path.addRoundedRect(edge.adjusted(inset, inset, -inset, -inset), kCornerRadius,
                            kCornerRadius);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = control->palette();
        painter.strokePath(
            path, QPen(palette.color(QPalette::HighlightedText), kRingWidth + 2 * kHaloWidth));
        painter.strokePath(path, QPen(palette.color(QPalette::Highlight), kRingWidth));
    }

private:
    UnmaskedStyle* style_;
};

} // namespace

FocusRing::FocusRing(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

FocusRing::~FocusRing() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void FocusRing::setColors(QWidget* view, const QColor& ring, const QColor& halo) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Highlight, ring);
    palette.setColor(QPalette::HighlightedText, halo);
    view->setPalette(palette);
}

void FocusRing::setShowsRing(QWidget* view, bool shows) {
    view->setProperty(kNoRingProperty, !shows);
}

void FocusRing::follow(QWidget* focused) {
    const bool shows = keyboard_ && focused && focused->window() == window_ && focused != window_ &&
                       !focused->property(kNoRingProperty).toBool();
    if (!shows) {
        if (frame_)
            frame_->setWidget(nullptr);
        return;
    }
    if (!frame_)
        frame_ = new RingFrame(window_);
    frame_->setWidget(focused);
    frame_->update();
}

bool FocusRing::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !keyboard_) {
        keyboard_ = true;
        follow(QApplication::focusWidget());
    } else if (event->type() == QEvent::MouseButtonPress && keyboard_) {
        keyboard_ = false;
        follow(nullptr);
    }
    return false;
}

} // namespace platform
