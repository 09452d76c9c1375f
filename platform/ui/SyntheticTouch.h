#pragma once

class QWidget;

namespace platform {

// Touches made by a program rather than a hand (drivers, benchmarks). They reach the widget as
// mouse events with the time and place the window system would give them, so the application's
// event hook sees them as it sees real ones.
class SyntheticTouch {
public:
    // A touch that begins and ends at the centre of the widget, delivered through its window
    // to whatever is on top there, as a mouse click is.
    static void tap(QWidget* target);
};

} // namespace platform
