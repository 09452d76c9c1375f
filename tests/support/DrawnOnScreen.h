#pragma once

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

// The pixels of a view's area where what its window last put on screen differs from the view
// drawn afresh: none when every repaint brought the screen up to date. Gradients may come out a
// shade apart from one drawing to the next, so only a clear difference counts.
inline int pixelsDrawnOtherwise(QWidget* view) {
    QWidget* window = view->window();
    const QRect area(view->mapTo(window, QPoint()), view->size());
    const QImage drawn =
        window->screen()
            ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    if (drawn.size() != fresh.size())
        return area.width() * area.height();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = fresh.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
                std::abs(qBlue(a) - qBlue(b)) > 8)
                ++differing;
        }
    return differing;
}
