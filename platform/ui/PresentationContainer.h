#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform {

class ViewController;

// The layer over the whole window that holds a presented screen. While its screen is on top it
// is modal: it holds the keyboard focus, which Tab and the arrow keys move among its own
// controls only, and it keeps every key it is given from the screens under it. Enter or Return
// presses the focused button, or else the screen's preferred action; Escape is the screen's
// escape. When its screen goes it gives the focus back to where it was before.
class PresentationContainer : public QWidget {
public:
    PresentationContainer(QWidget* window, std::weak_ptr<ViewController> controller);

    // Moves the keyboard focus into the layer: to the screen's preferred control, else to its
    // first control in tab order, else to the layer itself.
    void takeFocus();
    // Where a key meant for this layer goes: the focused widget inside it, once it has the focus.
    QWidget* keyboardTarget();
    // Returns the focus, if it is still inside the layer, to the widget that had it before.
    void giveFocusBack();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* focusedWidgetInside() const;
    QList<QWidget*> focusableControls() const;

    std::weak_ptr<ViewController> controller_;
    QPointer<QWidget> previousFocus_;
};

} // namespace platform
