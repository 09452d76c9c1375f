#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

namespace platform {

// Calls its action when the view is tapped: pressed and let go without moving away. Owned by
// the view.
class TapGestureRecognizer : public QObject {
    Q_OBJECT
public:
    TapGestureRecognizer(QWidget* view, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> action_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

} // namespace platform
