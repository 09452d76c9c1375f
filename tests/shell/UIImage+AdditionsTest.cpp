/*
 * Runs small pictures made in memory through the scaling, rotating and metadata helpers and
 * inspects the results as sizes, pixels or text entries. The metadata tests encode a tiny PNG,
 * hand its bytes to a helper and read the entries back with a separate QImageReader, so they see
 * what the encoded data really holds. The tagging test also depends on the shared location
 * service, whose last report it sets before the calls that rely on it.
 */
#include "shell/UIImage+Additions.h"

#include "platform/services/LocationService.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

using platform::Image;

namespace {

// A picture wider than tall: left half red, right half blue.
Image halves() {
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return Image::fromPixmap(QPixmap::fromImage(image));
}

QImage pixels(const Image& image) {
    return image.pixmap().toImage();
}

// The metadata helpers take encoded bytes, not a picture. Tests using these bytes look only at the
// format and text entries, so the pixels do not matter.
QByteArray png() {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    return data;
}

QMap<QString, QString> textsOf(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    // The buffer is not open yet; QImageReader opens a closed device for reading itself.
    QImageReader reader(&buffer);
    QMap<QString, QString> texts;
    for (const QString& key : reader.textKeys())
        texts.insert(key, reader.text(key));
    return texts;
}

TEST(ImageAdditions, ScalesAndRotatesOnACanvasThatFits) {
    EXPECT_EQ(UIImage::scaleImage(halves(), 0.5).size(), QSizeF(20, 10));
    EXPECT_TRUE(UIImage::scaleImage(halves(), 0).isNull());

    const Image same = halves();
    EXPECT_EQ(UIImage::imageRotatedByDegrees(same, 0), same);

    // A quarter turn clockwise puts the left (red) half on top.
    const QImage turned = pixels(UIImage::imageRotatedByDegrees(halves(), 90));
    ASSERT_EQ(turned.size(), QSize(20, 40));
    // Both samples lie 15 rows from the seam at row 20, clear of any blending there.
    EXPECT_EQ(QColor(turned.pixel(10, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(turned.pixel(10, 35)), QColor(Qt::blue));

    const QSizeF diagonal = UIImage::imageRotatedByDegrees(halves(), 45).size();
    // A picture turned by 45 degrees needs (width + height) / √2 each way, here (40 + 20) / √2,
    // about 42.4. The tolerance allows for whole pixels.
    EXPECT_NEAR(diagonal.width(), 60 / std::sqrt(2.0), 1.0);
    EXPECT_NEAR(diagonal.height(), 60 / std::sqrt(2.0), 1.0);
}

TEST(ImageAdditions, MetadataIsWrittenIntoTheSameFormat) {
    const QByteArray tagged =
        UIImage::writeMetadataIntoImageData(png(), {{"Software", "Parlune"}, {"Rating", 5}});
    ASSERT_FALSE(tagged.isNull());
    EXPECT_TRUE(tagged.startsWith("\x89PNG"));
    const auto texts = textsOf(tagged);
    EXPECT_EQ(texts.value("Software"), "Parlune");
    // PNG text entries hold only strings, so the number 5 comes back as "5".
    EXPECT_EQ(texts.value("Rating"), "5");

    EXPECT_TRUE(UIImage::writeMetadataIntoImageData("not a picture", {}).isNull());
}

TEST(ImageAdditions, TaggingAddsOrientationAndTheLastKnownPosition) {
    auto& service = platform::LocationService::shared();
    // The service is shared by the whole process, so a position reported earlier would put a
    // "{GPS}" entry into the data checked below.
    service.reportLocation(std::nullopt);
    // The orientation passed in is not always the number written: 2 becomes 8, 7 stays 7, and 42,
    // which matches no orientation, falls back to 1.
    EXPECT_EQ(textsOf(UIImage::taggedImageData(png(), {}, 2)).value("Orientation"), "8");
    EXPECT_EQ(textsOf(UIImage::taggedImageData(png(), {}, 7)).value("Orientation"), "7");
    EXPECT_EQ(textsOf(UIImage::taggedImageData(png(), {}, 42)).value("Orientation"), "1");
    EXPECT_FALSE(textsOf(UIImage::taggedImageData(png(), {}, 0)).contains("{GPS}"));

    platform::Location here{-33.5, 151.25, -4,
                            QDateTime(QDate(2024, 3, 1), QTime(12, 30, 15, 250), QTimeZone::utc())};
    service.reportLocation(here);
    const auto gps = QJsonDocument::fromJson(
                         textsOf(UIImage::taggedImageData(png(), {}, 0)).value("{GPS}").toUtf8())
                         .toVariant()
                         .toMap();
    EXPECT_EQ(gps, UIImage::gpsDictionaryForLocation(here));
    // Signs move out of the numbers: -33.5 is stored as 33.5 with "S", and the altitude of -4 as
    // 4. The 250 milliseconds become ".25" in the time.
    EXPECT_EQ(gps.value("Latitude").toDouble(), 33.5);
    EXPECT_EQ(gps.value("LatitudeRef"), "S");
    EXPECT_EQ(gps.value("Longitude").toDouble(), 151.25);
    EXPECT_EQ(gps.value("LongitudeRef"), "E");
    EXPECT_EQ(gps.value("Altitude").toDouble(), 4);
    EXPECT_EQ(gps.value("TimeStamp"), "12:30:15.25");

    // GPS data the caller gives is kept.
    const auto own = textsOf(UIImage::taggedImageData(png(), {{"{GPS}", "given"}}, 0));
    EXPECT_EQ(own.value("{GPS}"), "given");
    service.reportLocation(std::nullopt);
}

} // namespace
