#pragma once

#include "platform/ui/Image.h"

#include <QByteArray>
#include <QVariantMap>

namespace platform {
struct Location;
}

// Image helpers of the shell, in a namespace named after the platform's image class.
namespace UIImage {

// Metadata keys: the GPS dictionary and its entries, and the picture's orientation.
inline constexpr char kMetadataGPSKey[] = "{GPS}";
inline constexpr char kMetadataOrientationKey[] = "Orientation";
inline constexpr char kGPSLatitudeKey[] = "Latitude";
inline constexpr char kGPSLatitudeRefKey[] = "LatitudeRef";
inline constexpr char kGPSLongitudeKey[] = "Longitude";
inline constexpr char kGPSLongitudeRefKey[] = "LongitudeRef";
inline constexpr char kGPSTimeStampKey[] = "TimeStamp";
inline constexpr char kGPSAltitudeKey[] = "Altitude";

// The image drawn `factor` times as large.
platform::Image scaleImage(const platform::Image& image, double factor);

// The image turned clockwise by `degrees` on a canvas just large enough for it.
platform::Image imageRotatedByDegrees(const platform::Image& image, double degrees);

// The first picture of `data` encoded again in its own format with `metadata` as its text
// entries (dictionaries as JSON). Null when the data holds no picture or cannot be written.
QByteArray writeMetadataIntoImageData(const QByteArray& data, const QVariantMap& metadata);

// As above after adding the orientation (its EXIF number; an unknown one counts as up) and,
// when the metadata has no GPS entry and a position is known, the device's last position.
QByteArray taggedImageData(const QByteArray& data, const QVariantMap& metadata, int orientation);

QVariantMap gpsDictionaryForLocation(const platform::Location& location);

} // namespace UIImage
