#pragma once

#include <QRect>
#include <functional>

class QWidget;

namespace platform {

// Short view animations. Changes made through setAlpha() and setFrame() while `animations`
// runs move smoothly on screen; their end values and then `completion` are applied from a
// scheduler deadline `seconds` later, so code on a manual clock sees the end state exactly
// when the duration has passed. Outside animate() the two setters apply at once.
class Animation {
public:
    static constexpr double kDefaultDuration = 0.25;

    // `finished` is false when a later animation of the same property took over.
    static void animate(double seconds, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});

    // Opacity of a view. A view below 0.01 lets touches through, as a hidden one does.
    static void setAlpha(QWidget* view, double alpha);
    static double alpha(const QWidget* view);

    static void setFrame(QWidget* view, const QRect& frame);
};

} // namespace platform
