#pragma once

#include <QMargins>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QRectF;

namespace platform {

// A picture, sized in points. Copies share the picture; a copy made resizable keeps corner
// regions (its cap insets) unscaled and stretches only the middle when drawn larger.
class Image {
public:
    Image() = default;

    // Resources by name: "NAME@3x.png", "NAME@2x.png", "NAME.png" or "NAME.svg" below the
    // resources folder, the sharpest PNG first. An unknown name answers a null image.
    static Image named(const QString& name);
    static Image fromPixmap(const QPixmap& pixmap);

    bool isNull() const { return !data_; }
    QSizeF size() const;

    Image resizable(const QMargins& capInsets) const;
    QMargins capInsets() const { return capInsets_; }

    void draw(QPainter& painter, const QRectF& target) const;
    // The picture at `pointSize` (its own size when empty) for a screen of `scale`.
    QPixmap pixmap(QSizeF pointSize = {}, double scale = 1) const;

    // The same picture with the same cap insets (shared, not merely equal pixels).
    friend bool operator==(const Image& a, const Image& b) {
        return a.data_ == b.data_ && a.capInsets_ == b.capInsets_;
    }

    struct Data;

private:
    std::shared_ptr<const Data> data_;
    QMargins capInsets_;
};

} // namespace platform
