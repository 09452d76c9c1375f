#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QKeyEvent;

namespace platform {

class ViewController;

// The layer over the whole window that holds a presented screen. While its screen is on top it
// is modal: it holds the keyboard focus, which Tab and the arrow keys move among its own
// controls only, and it keeps every key it is given from the screens under it. Enter or Return
// that the focused control leaves (a focused button takes it) is the screen's preferred action;
// Escape is the screen's escape. A key that answers (Enter, Space, Escape) typed in the layer's
// first half second is held back: it was meant for the screen under it, or came before the person
// could read this one. When its screen goes it gives the focus back to where it was before.
class PresentationContainer : public QWidget {
public:
    static constexpr double kSettlingSeconds = 0.5;

    PresentationContainer(QWidget* window, std::weak_ptr<ViewController> controller);

    // Moves the keyboard focus into the layer: to the screen's preferred control, else to its
    // first control in tab order, else to the layer itself.
    void takeFocus();
    // Where a key meant for this layer goes: the focused widget inside it, once it has the focus.
    QWidget* keyboardTarget();
    // Returns the focus, if it is still inside the layer, to the widget that had it before;
    // where that one is gone or hidden, to `below`, the view now on top: into a layer as it
    // takes the focus, else to the view itself where it takes focus, else to its first control.
    void giveFocusBack(QWidget* below);
    // Whether `key`, typed now, is one this layer holds back.
    bool holdsBack(const QKeyEvent& key) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* focusedWidgetInside() const;

    std::weak_ptr<ViewController> controller_;
    QPointer<QWidget> previousFocus_;
    // When the layer came up, on the scheduler's clock.
    double shownAt_;
};

} // namespace platform
