#pragma once

namespace platform {

// What assistive tools see of list rows and grid items. A row (TableViewCell) is a list item
// named by its first text, described by its other texts, with a press action when its list
// selects rows, a menu action when it has a context menu, and checked when it shows a
// checkmark; a row without text is a group. A grid item (CollectionViewCell) is a list item
// named by its accessible name, with a press action, checked and selected when it is the
// chosen one. Either shows its controls (buttons, sliders) and the context menu open on it as
// its children, not its labels and pictures, and reads its text as it stands ("&" included).
class Accessibility {
public:
    // Once per process, before any row or item is asked about; the cells' constructors call it.
    static void install();
};

} // namespace platform
