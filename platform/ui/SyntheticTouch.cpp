#include "platform/ui/SyntheticTouch.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

void SyntheticTouch::tap(QWidget* target) {
    // Distinct times: the application takes events of equal time and place for copies of one.
    static quint64 time = 0;
    const QPointF centre = QRectF(target->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, centre, target->mapToGlobal(centre), Qt::LeftButton, held,
                          Qt::NoModifier);
        event.setTimestamp(++time);
        QApplication::sendEvent(target, &event);
    }
}

} // namespace platform
