#include "platform/ui/Image.h"

#include "platform/foundation/Bundle.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <qdrawutil.h>

namespace platform {

struct Image::Data {
    QPixmap bitmap; // device pixels, with its scale as device pixel ratio
    std::shared_ptr<QSvgRenderer> vector;
    QSizeF points;
};

namespace {

std::shared_ptr<const Image::Data> loadFile(const QString& path, double scale) {
    auto data = std::make_shared<Image::Data>();
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        data->vector = std::make_shared<QSvgRenderer>(path);
        if (!data->vector->isValid())
            return nullptr;
        data->points = data->vector->defaultSize();
        return data;
    }
    // Named by its suffix, so that no other format's reader is loaded to guess it.
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    data->bitmap = QPixmap::fromImage(image);
    data->bitmap.setDevicePixelRatio(scale);
    data->points = QSizeF(image.size()) / scale;
    return data;
}

} // namespace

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
    if (data_->vector && capInsets_.isNull()) {
        data_->vector->render(&painter, target);
        return;
    }
    QPixmap source = data_->bitmap;
    double scale = source.devicePixelRatio();
    if (data_->vector) {
        // Cap insets need pixels: rasterise at the painter's scale.
        scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        source = QPixmap((data_->points * scale).toSize());
        source.fill(Qt::transparent);
        QPainter raster(&source);
        data_->vector->render(&raster);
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
