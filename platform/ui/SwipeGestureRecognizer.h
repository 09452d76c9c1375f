#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QWidget;

namespace platform {

// Calls its action when a touch that starts anywhere on the view (its keys included) travels
// mostly in one direction for at least 50 points. It does not keep the touch from the views
// under it. Owned by the view.
class SwipeGestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class Direction { Right, Left, Up, Down };

    static constexpr int kDistance = 50;

    SwipeGestureRecognizer(QWidget* view, Direction direction, std::function<void()> action);
    ~SwipeGestureRecognizer() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isInView(QObject* object) const;

    QPointer<QWidget> view_;
    Direction direction_;
    std::function<void()> action_;
    QPoint start_;
    bool tracking_ = false;
};

} // namespace platform
