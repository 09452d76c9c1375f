#pragma once

#include "platform/ui/Image.h"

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
    ContentMode contentMode() const { return mode_; }

    // Rounds the corners and clips the image to them.
    void setCornerRadius(double radius);
    double cornerRadius() const { return radius_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Image image_;
    ContentMode mode_ = ContentMode::ScaleToFill;
    double radius_ = 0;
};

} // namespace platform
