#pragma once

#include "platform/ui/Image.h"

#include <QPixmap>
#include <QWidget>

namespace platform {

// Shows one image, stretched (resizable images keep their corners), fitted or filled.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const Image& image, QWidget* parent = nullptr);

    void setImage(const Image& image);
    const Image& image() const { return image_; }

    void setContentMode(ContentMode mode);

    // Rounds the corners and clips the image to them.
    void setCornerRadius(double radius);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawImage(QPainter& painter) const;

    Image image_;
    ContentMode mode_ = ContentMode::ScaleToFill;
    double radius_ = 0;
    // The image as drawn at the view's size, so that a repaint is a copy: scaling and cap
    // insets are worked out again only when the image, its placement or the size changes.
    QPixmap drawn_;
};

} // namespace platform
