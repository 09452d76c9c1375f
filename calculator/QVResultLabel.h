#pragma once

#include "platform/ui/Label.h"

// The result display: tapping it offers a "Copy" menu that puts the shown text on the general
// pasteboard.
class QVResultLabel : public platform::Label {
    Q_OBJECT
public:
    static constexpr char kCopyAction[] = "menuCopy:";

    explicit QVResultLabel(QWidget* parent = nullptr);

    void onOneTapGesture();
    void showMenu();
    void hiddenMenu();
    void menuCopy();

    bool canBecomeFirstResponder() const { return true; }
    // Takes the keyboard focus; refused while the label is not on screen.
    bool becomeFirstResponder();
};
