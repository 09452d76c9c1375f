#pragma once

#include "platform/foundation/Scheduler.h"

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

namespace platform {

// Calls its action once when the view is pressed and held for half a second without moving
// away. Owned by the view.
class LongPressGestureRecognizer : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinimumPressDuration = 0.5;
    static constexpr int kAllowableMovement = 10;

    LongPressGestureRecognizer(QWidget* view, std::function<void()> action);
    ~LongPressGestureRecognizer() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> action_;
    QPoint pressedAt_;
    TaskHandle pending_;
};

} // namespace platform
