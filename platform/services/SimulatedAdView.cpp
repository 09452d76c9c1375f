/*
 * Draws a labelled panel for an ad and keeps a list of the live panels. The constructor enters the
 * view in the list and the destructor takes it out, so the listing of ads on screen does not meet
 * a deleted view. The caption is built from network, kind, variant and muted state at each
 * painting, which is why the setters ask for a repaint.
 */
#include "platform/services/SimulatedAdView.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

QList<SimulatedAdView*>& liveViews() {
    static QList<SimulatedAdView*> views;
    return views;
}

QColor networkColor(AdNetwork network) {
    switch (network) {
    case AdNetwork::Admob:
        return QColor(0x1a, 0x73, 0xe8);
    case AdNetwork::Tencent:
        return QColor(0x07, 0xc1, 0x60);
    case AdNetwork::Bytedance:
        break;
    }
    return QColor(0x25, 0x25, 0x2b);
}

} // namespace

SimulatedAdView::SimulatedAdView(AdNetwork network, AdKind kind, QWidget* parent)
    : QWidget(parent), network_(network), kind_(kind) {
    setObjectName(QStringLiteral("simulatedAd"));
    // With this set Qt does not clear the background first, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    liveViews().append(this);
}

SimulatedAdView::~SimulatedAdView() {
    liveViews().removeOne(this);
}

void SimulatedAdView::setVariant(const QString& variant) {
    variant_ = variant;
    update();
}

void SimulatedAdView::setMuted(bool muted) {
    muted_ = muted;
    update();
}

QString SimulatedAdView::caption() const {
    const QString kind = kind_ == AdKind::Banner         ? QStringLiteral("banner")
                         : kind_ == AdKind::Interstitial ? QStringLiteral("interstitial")
                                                         : QStringLiteral("app-open ad");
    QString caption =
        QStringLiteral("Test ad · %1 %2").arg(SimulatedAdBehaviour::networkName(network_), kind);
    // A muted Tencent interstitial in its full-screen form reads "Test ad · Tencent interstitial ·
    // full screen · muted".
    if (variant_ == QLatin1String(kFullScreenVariant))
        caption += QStringLiteral(" · full screen");
    else if (!variant_.isEmpty())
        caption += QStringLiteral(" · ") + variant_;
    if (muted_)
        caption += QStringLiteral(" · muted");
    return caption;
}

QList<SimulatedAdView::OnScreen> SimulatedAdView::adsOnScreen() {
    QList<OnScreen> shown;
    for (const SimulatedAdView* view : liveViews())
        if (view->isVisible() && view->window()->isVisible())
            shown.append({view->network_, view->kind_, view->variant_, view->muted_});
    return shown;
}

void SimulatedAdView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = networkColor(network_);
    painter.fillRect(rect(), color);
    painter.setPen(QPen(color.lighter(160), 2));
    // The inset keeps the two-pixel frame inside the widget; drawn on the very edge, part of it
    // would be cut off.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Banner text follows the height between 10 and 18 pixels: a height of 50 gives 16, while 90
    // gives 30 and is held at 18.
    font.setPixelSize(kind_ == AdKind::Banner ? qBound(10, height() / 3, 18) : 22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect().adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, caption());
}

void SimulatedAdView::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed, so letting go outside the panel gives
    // no click.
    if (rect().contains(event->position().toPoint()) && onClick_) {
        // A copy, so that the function being run stays alive if the action replaces the handler or
        // deletes the view.
        const auto onClick = onClick_;
        onClick();
    }
}

} // namespace platform
