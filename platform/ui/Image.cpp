#include "platform/ui/Image.h"

#include "platform/foundation/Bundle.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <qdrawutil.h>

namespace platform {

struct Image::Data {
    QPixmap bitmap; // device pixels, with its scale as device pixel ratio
    // A vector picture is read through Qt's SVG image plugin, which loads its library only when
    // a vector picture is first read; it is rasterised at the size it is drawn, and the last
    // raster is kept, since a picture is drawn at one size over and over.
    QString vectorPath;
    mutable QPixmap raster;
    QSizeF points;

    QPixmap rasterAt(QSize devicePixels) const;
};

namespace {

// Named by its suffix, so that no other format's reader is loaded to guess it.
void nameFormatBySuffix(QImageReader& reader) {
    reader.setFormat(QFileInfo(reader.fileName()).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

std::shared_ptr<const Image::Data> loadFile(const QString& path, double scale) {
    auto data = std::make_shared<Image::Data>();
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        QImageReader reader(path);
        nameFormatBySuffix(reader);
        const QSize size = reader.size();
        if (!reader.canRead() || size.isEmpty())
            return nullptr;
        data->vectorPath = path;
        data->points = size;
        return data;
    }
    QImageReader reader(path);
    nameFormatBySuffix(reader);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    data->bitmap = QPixmap::fromImage(image);
    data->bitmap.setDevicePixelRatio(scale);
    data->points = QSizeF(image.size()) / scale;
    return data;
}

} // namespace

QPixmap Image::Data::rasterAt(QSize devicePixels) const {
    if (raster.size() != devicePixels) {
        QImageReader reader(vectorPath);
        nameFormatBySuffix(reader);
        reader.setScaledSize(devicePixels);
        raster = QPixmap::fromImage(reader.read());
    }
    return raster;
}

Image Image::named(const QString& name) {
    static QHash<QString, Image> cache;
    if (auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    Image image;
    const struct {
        const char* scaleSuffix;
        const char* type;
        double scale;
    } variants[] = {{"@3x", "png", 3}, {"@2x", "png", 2}, {"", "png", 1}, {"", "svg", 1}};
    const Bundle bundle = Bundle::main();
    for (const auto& variant : variants) {
        const QString path =
            bundle.pathForResource(name + variant.scaleSuffix, QString::fromLatin1(variant.type));
        if (path.isEmpty())
            continue;
        image.data_ = loadFile(path, variant.scale);
        if (image.data_)
            break;
    }
    if (!image.isNull())
        cache.insert(name, image);
    return image;
}

Image Image::fromPixmap(const QPixmap& pixmap) {
    Image image;
    if (pixmap.isNull())
        return image;
    auto data = std::make_shared<Data>();
    data->bitmap = pixmap;
    data->points = pixmap.deviceIndependentSize();
    image.data_ = data;
    return image;
}

QSizeF Image::size() const {
    return data_ ? data_->points : QSizeF();
}

Image Image::resizable(const QMargins& capInsets) const {
    Image copy = *this;
    copy.capInsets_ = capInsets;
    return copy;
}

QPixmap Image::pixmap(QSizeF pointSize, double scale) const {
    if (!data_)
        return {};
    if (pointSize.isEmpty())
        pointSize = data_->points;
    QPixmap out((pointSize * scale).toSize());
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(scale);
    QPainter painter(&out);
    draw(painter, QRectF(QPointF(0, 0), pointSize));
    return out;
}

void Image::draw(QPainter& painter, const QRectF& target) const {
    if (!data_ || target.isEmpty())
        return;
    QPixmap source = data_->bitmap;
    double scale = source.devicePixelRatio();
    if (!data_->vectorPath.isEmpty()) {
        // Rasterised for the device: at the target's size, or at its own size when cap insets
        // stretch it.
        scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSizeF points = capInsets_.isNull() ? target.size() : data_->points;
        source = data_->rasterAt((points * scale).toSize());
    }
    source.setDevicePixelRatio(1);
    const QRect targetRect = target.toRect();
    if (capInsets_.isNull()) {
        painter.drawPixmap(target, source, QRectF(source.rect()));
        return;
    }
    // Corners keep their size unless the target is smaller than they are together.
    const double squeezeX =
        qMin(1.0, target.width() / qMax(1, capInsets_.left() + capInsets_.right()));
    const double squeezeY =
        qMin(1.0, target.height() / qMax(1, capInsets_.top() + capInsets_.bottom()));
    const QMargins targetMargins(
        qRound(capInsets_.left() * squeezeX), qRound(capInsets_.top() * squeezeY),
        qRound(capInsets_.right() * squeezeX), qRound(capInsets_.bottom() * squeezeY));
    const QMargins sourceMargins(
        qRound(capInsets_.left() * scale), qRound(capInsets_.top() * scale),
        qRound(capInsets_.right() * scale), qRound(capInsets_.bottom() * scale));
    qDrawBorderPixmap(&painter, targetRect, targetMargins, source, source.rect(), sourceMargins);
}

} // namespace platform
