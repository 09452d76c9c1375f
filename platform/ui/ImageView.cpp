/*
 * Draws an image once into a pixmap of the view's size and copies that pixmap on repaint. The
 * setters store their value, empty the pixmap and ask for a repaint, and paintEvent then fills it
 * again through drawImage. A new size or screen scale needs no setter, because paintEvent compares
 * the pixmap with both.
 */
#include "platform/ui/ImageView.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

ImageView::ImageView(const Image& image, QWidget* parent) : QWidget(parent), image_(image) {
    if (!image.isNull())
        resize(image.size().toSize());
}

void ImageView::setImage(const Image& image) {
    image_ = image;
    drawn_ = QPixmap();
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    mode_ = mode;
    drawn_ = QPixmap();
    update();
}

void ImageView::setCornerRadius(double radius) {
    radius_ = radius;
    drawn_ = QPixmap();
    update();
}

QSize ImageView::sizeHint() const {
    return image_.isNull() ? QSize(0, 0) : image_.size().toSize();
}

void ImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    const double scale = devicePixelRatioF();
    // The pixmap is held in device pixels: a 100 by 50 view at scale 2 gets 200 by 100 of them.
    // Setting its ratio to 2 lets drawImage keep to the view's own coordinates.
    const QSize pixels = (QSizeF(size()) * scale).toSize();
    if (drawn_.size() != pixels || drawn_.devicePixelRatio() != scale) {
        drawn_ = QPixmap(pixels);
        drawn_.setDevicePixelRatio(scale);
        drawn_.fill(Qt::transparent);
        QPainter painter(&drawn_);
        drawImage(painter);
    }
    QPainter(this).drawPixmap(0, 0, drawn_);
}

void ImageView::drawImage(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (radius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, radius_, radius_);
        painter.setClipPath(clip);
    }
    QRectF target = bounds;
    const QSizeF natural = image_.size();
    if (mode_ == ContentMode::AspectFit || mode_ == ContentMode::AspectFill) {
        // A 300 by 100 image in a 100 by 100 view becomes 100 by 33.3 when fitted and 300 by 100
        // when filled; the overhang falls outside the pixmap.
        const QSizeF scaled = natural.scaled(bounds.size(), mode_ == ContentMode::AspectFit
                                                                ? Qt::KeepAspectRatio
                                                                : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(0, 0), scaled);
        target.moveCenter(bounds.center());
    } else if (mode_ == ContentMode::Center) {
        target = QRectF(QPointF(0, 0), natural);
        target.moveCenter(bounds.center());
    }
    image_.draw(painter, target);
}

} // namespace platform
