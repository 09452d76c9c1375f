#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Lets the keyboard press the keys of a calculator screen. A key press that stands for a
// calculator key (see CalculatorKeys) presses that key's button under the screen's view, found
// by its object name, as a tap does: the button shows pressed for a moment, its click runs
// what a tap runs, sound and speech included, and the press restarts the idle timer as a touch
// that begins does. The platform's Copy shortcut (Ctrl+C) copies the
// shown result. Keys on a keypad that is slid away are pressed all the same. The view takes the
// keyboard focus when asked, and keeps the presses its children leave unhandled: Enter is "="
// unless a control the person moved the focus to takes it. A click on a key takes the focus
// back to the view. To a screen reader the view is the typed line.
class CalculatorKeyboard : public QObject {
    Q_OBJECT
public:
    static constexpr double kPressedSeconds = 0.1;

    // Owned by `view`.
    CalculatorKeyboard(QWidget* view, std::function<void()> copyResult);

    // Gives the screen's view the keyboard focus unless a child of it holds it.
    void takeFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* view_;
    std::function<void()> copyResult_;
};
