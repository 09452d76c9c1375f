/*
 * Scales and turns images by painting them on a transparent pixmap, and encodes picture data again
 * with metadata as text entries. For tagging, the metadata map is first completed with position
 * and orientation and then handed to the same writer that serves plain metadata. No state is kept
 * between calls. Picture data that cannot be decoded or encoded gives an empty result and a log
 * line.
 */
#include "shell/UIImage+Additions.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/services/LocationService.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTimeZone>
#include <QTransform>
#include <QtMath>

namespace UIImage {

namespace {

constexpr char kNoDestination[] = "Error: Could not create image destination";
constexpr char kNoData[] = "Error: Could not create data from image destination";
constexpr char kGPSTimeFormat[] = "HH:mm:ss.SS";
constexpr char kGPSTimeZone[] = "UTC";

// EXIF orientation numbers of the platform's orientations 0 to 7.
constexpr int kExifOrientation[] = {1, 3, 8, 6, 2, 4, 5, 7};

// Whole pixels for a computed length, without a stray pixel from rounding noise.
int pixels(double length) {
    // A computed 30.0000000001 stays 30 instead of growing to 31, while 30.2 still becomes 31. The
    // minimum of 1 keeps the canvas paintable.
    return qMax(1, qCeil(length - 1e-6));
}

QString metadataText(const QVariant& value) {
    // QVariant::toString() gives an empty string for a map, so nested dictionaries such as the GPS
    // entry have to go through JSON.
    if (value.typeId() == QMetaType::QVariantMap)
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(value.toMap()))
                                     .toJson(QJsonDocument::Compact));
    return value.toString();
}

} // namespace

platform::Image scaleImage(const platform::Image& image, double factor) {
    // Written as a negated test so that a NaN factor is turned down too; `factor <= 0` would let
    // it through.
    if (image.isNull() || !(factor > 0))
        return {};
    const QSizeF scaled = image.size() * factor;
    QPixmap canvas(pixels(scaled.width()), pixels(scaled.height()));
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Drawn at the exact size on the rounded-up canvas: a width of 15 at factor 0.5 covers 7.5 of
    // 8 pixels.
    image.draw(painter, QRectF(QPointF(0, 0), scaled));
    painter.end();
    return platform::Image::fromPixmap(canvas);
}

platform::Image imageRotatedByDegrees(const platform::Image& image, double degrees) {
    if (degrees == 0 || image.isNull())
        return image;
    const QSizeF size = image.size();
    // The bounding box of the turned picture: 100 x 50 turned by 90 degrees needs 50 x 100. Only
    // the size of the box is used, as its origin can be negative.
    const QRectF box = QTransform().rotate(degrees).mapRect(QRectF(QPointF(0, 0), size));
    QPixmap canvas(pixels(box.width()), pixels(box.height()));
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the canvas centre before the rotation, so the picture turns about that
    // point, and it is then drawn centred on it. Rotating first would turn the shift as well and
    // push the picture off the canvas.
    painter.translate(canvas.width() / 2.0, canvas.height() / 2.0);
    painter.rotate(degrees);
    image.draw(painter, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
    painter.end();
    return platform::Image::fromPixmap(canvas);
}

QByteArray writeMetadataIntoImageData(const QByteArray& data, const QVariantMap& metadata) {
    QBuffer source;
    source.setData(data);
    QImageReader reader(&source);
    // Detected from the bytes themselves, as no format is named; the writer below reuses it.
    const QByteArray format = reader.format();
    const QImage picture = reader.read();
    if (format.isEmpty() || picture.isNull()) {
        qCWarning(platform::lcParlune).noquote() << kNoDestination;
        return {};
    }
    QByteArray written;
    QBuffer destination(&written);
    destination.open(QIODevice::WriteOnly);
    QImageWriter writer(&destination, format);
    // The texts must be set before write(), which stores them together with the picture. The
    // pixels are encoded afresh, so a lossy format such as JPEG can lose some quality on each
    // pass.
    for (auto entry = metadata.constBegin(); entry != metadata.constEnd(); ++entry)
        writer.setText(entry.key(), metadataText(entry.value()));
    if (!writer.write(picture)) {
        qCWarning(platform::lcParlune).noquote() << kNoData;
        return {};
    }
    return written;
}

QByteArray taggedImageData(const QByteArray& data, const QVariantMap& metadata, int orientation) {
    QVariantMap tagged = metadata;
    // A GPS entry supplied by the caller wins over the device's position; an orientation supplied
    // in the metadata is, in contrast, overwritten below.
    if (!tagged.contains(QLatin1String(kMetadataGPSKey)))
        if (const auto location = platform::LocationService::shared().lastKnownLocation())
            tagged.insert(QLatin1String(kMetadataGPSKey), gpsDictionaryForLocation(*location));
    // Guards the table index: orientation 3 gives 6, while -1 or 8 falls back to the first entry,
    // 1.
    const bool known = orientation >= 0 && orientation < int(std::size(kExifOrientation));
    tagged.insert(QLatin1String(kMetadataOrientationKey),
                  known ? kExifOrientation[orientation] : kExifOrientation[0]);
    return writeMetadataIntoImageData(data, tagged);
}

QVariantMap gpsDictionaryForLocation(const platform::Location& location) {
    // The time is formatted in UTC, so the device's own time zone does not shift the stamp.
    platform::DateFormatter formatter{QString::fromLatin1(kGPSTimeFormat)};
    formatter.setTimeZone(QTimeZone(kGPSTimeZone));
    // Coordinates are stored as magnitudes with a letter for the side: latitude -33.9 becomes 33.9
    // and "S". Zero counts as "N" or "E".
    return QVariantMap{
        {kGPSLatitudeKey, qAbs(location.latitude)},
        {kGPSLatitudeRefKey, location.latitude < 0 ? "S" : "N"},
        {kGPSLongitudeKey, qAbs(location.longitude)},
        {kGPSLongitudeRefKey, location.longitude < 0 ? "W" : "E"},
        {kGPSTimeStampKey, formatter.string(location.timestamp)},
        {kGPSAltitudeKey, qAbs(location.altitude)},
    };
}

} // namespace UIImage
