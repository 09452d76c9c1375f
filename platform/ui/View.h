#pragma once

#include <QColor>
#include <QMargins>
#include <QString>

class QWidget;

namespace platform {

// Operations on any view (a QWidget) that the screens use beyond Qt's own.
class View {
public:
    // What of a view stretches when its parent changes size.
    enum Autoresizing {
        FlexibleLeftMargin = 1,
        FlexibleWidth = 2,
        FlexibleRightMargin = 4,
        FlexibleTopMargin = 8,
        FlexibleHeight = 16,
        FlexibleBottomMargin = 32,
    };

    // From now on the view follows its parent's size changes: the change is shared among the
    // flexible parts in proportion to their lengths (evenly when they are all zero).
    static void setAutoresizingMask(QWidget* view, int mask);

    // Adds `child` on top of `parent`'s other children and shows it.
    static void addSubview(QWidget* parent, QWidget* child);
    // Takes the view out of its parent; the caller becomes its owner.
    static void removeFromSuperview(QWidget* view);
    // Takes the view off the screen and out of its parent now, and deletes it once control is
    // back in the event loop: a control may be taken away by its own action while it is still
    // handling the touch.
    static void discard(QWidget* view);
    static void bringToFront(QWidget* view);
    // Orders the view's shown children as they read, top to bottom and left to right: their
    // order among the view's children (which assistive tools follow) and, as
    // tabInReadingOrder, the Tab order. For views whose children do not overlap (rows, grid
    // items).
    static void arrangeInReadingOrder(QWidget* view);
    // Gives the shown widgets under the view the Tab order of their places, top to bottom and
    // then left to right, each one's own widgets right after it, the whole right after the view
    // itself; their stacking stays. Tab then visits a screen's controls as the eye reads them,
    // and a list that orders its rows later puts them at its own place.
    static void tabInReadingOrder(QWidget* view);

    // Draws now what waits to be drawn in the view's window, instead of once control is back in
    // the event loop: what a person is to see before slower work that follows.
    static void displayNow(QWidget* view);

    // Fills the view with the colour; a fully transparent colour (clear) paints nothing.
    static void setBackgroundColor(QWidget* view, const QColor& color);
    static QColor backgroundColor(const QWidget* view);

    // The parts of the window's safe-area insets that the view overlaps, in its own edges.
    static QMargins safeAreaInsets(const QWidget* view);

    // Draws the view and everything in it to a PNG file.
    static bool renderToPNG(QWidget* view, const QString& path);
};

} // namespace platform
