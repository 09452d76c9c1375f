#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QFocusFrame;
class QWidget;

namespace platform {

// Shows where the keyboard focus is in one window: a ring over the edge of the focused control,
// drawn while the keyboard is in use (from a key press until the next mouse press). The ring
// takes the control's palette: Highlight for the ring and HighlightedText for a thin halo on
// both sides of it, so that it stands out on any background. A look sets both on its screen's
// view with setColors(); everything under that view inherits them.
class FocusRing : public QObject {
    Q_OBJECT
public:
    // Owned by `window`.
    explicit FocusRing(QWidget* window);
    ~FocusRing() override;

    static void setColors(QWidget* view, const QColor& ring, const QColor& halo);
    // A view that holds the focus only to receive typed keys (a whole screen) gets no ring.
    static void setShowsRing(QWidget* view, bool shows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);

    QWidget* window_;
    // The frame stands next to the control, in the control's parent, and goes with it.
    QPointer<QFocusFrame> frame_;
    bool keyboard_ = false;
};

} // namespace platform
