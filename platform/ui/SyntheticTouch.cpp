#include "platform/ui/SyntheticTouch.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

void SyntheticTouch::tap(QWidget* target) {
    // Distinct times: the application takes events of equal time and place for copies of one.
    static quint64 time = 0;
    const QPointF centre = QRectF(target->rect()).center();
    QWidget* topLevel = target->window();
    QWindow* window = topLevel->windowHandle();
    // As from a mouse: the window gets the press and release and hands them to the widget on
    // top at that place, which grabs the mouse from press to release.
    const QPointF inWindow = target->mapTo(topLevel, centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, inWindow, inWindow, target->mapToGlobal(centre), Qt::LeftButton,
                          held, Qt::NoModifier);
        event.setTimestamp(++time);
        if (window)
            QApplication::sendEvent(window, &event);
        else
            QApplication::sendEvent(target, &event);
    }
}

} // namespace platform
