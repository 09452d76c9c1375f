/*
 * Compares colours and pattern brushes from the helpers with known values. The first test runs a
 * table of strings through the hex parser, while the others make single calls, so no state passes
 * between tests. Text that does not come to six characters once trimmed and stripped of its prefix
 * is expected to give a fully transparent colour, not an error.
 */
#include "shell/UIColor+Additions.h"

#include "platform/ui/Image.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char* text;
    int red, green, blue; // -1: the clear colour
};

TEST(ColorAdditions, ReadsSixHexDigitsWithOptionalPrefixes) {
    const HexCase cases[] = {
        {"#20212b", 0x20, 0x21, 0x2b},
        {"20212b", 0x20, 0x21, 0x2b},
        {"0x20212B", 0x20, 0x21, 0x2b},
        {"0X20212b", 0x20, 0x21, 0x2b},
        {"0x#20212b", 0x20, 0x21, 0x2b},
        {"  #d5d5d5\n", 213, 213, 213},
        {"\t1b3644 ", 27, 54, 68},
        {"#ffFFff", 255, 255, 255},
        {"#GG0000", 0, 0, 0},   // a pair with no hex digit reads 0
        {"#1G2H3Z", 1, 2, 3},   // a pair reads up to its first non-hex character
        {"#0a0b0g", 10, 11, 0}, // lower case is read after upper-casing
        {"#fff", -1, 0, 0},
        {"#12345", -1, 0, 0},
        {"#1234567", -1, 0, 0},
        {"", -1, 0, 0},
        {"   ", -1, 0, 0},
        {"0x12345", -1, 0, 0},   // prefix dropped leaves five digits
        {"##123456", -1, 0, 0},  // only one "#" is dropped
        {"#0x123456", -1, 0, 0}, // "0X" is dropped only before "#"
    };
    for (const HexCase& c : cases) {
        const QColor color = UIColor::colorWithHexRGB(QString::fromUtf8(c.text));
        // A negative red marks a rejected text. Only alpha is checked then, so the zeros for green
        // and blue in such a row mean nothing.
        if (c.red < 0) {
            EXPECT_EQ(color.alpha(), 0) << c.text;
            continue;
        }
        EXPECT_EQ(color.red(), c.red) << c.text;
        EXPECT_EQ(color.green(), c.green) << c.text;
        EXPECT_EQ(color.blue(), c.blue) << c.text;
        EXPECT_EQ(color.alphaF(), 1.0) << c.text;
    }
}

TEST(ColorAdditions, CarriesTheGivenAlphaAndClampsOutOfRangeInput) {
    EXPECT_NEAR(UIColor::colorWithHexRGB("#102030", 0.4).alphaF(), 0.4, 1e-3);
    EXPECT_EQ(UIColor::colorWithHexRGB("#102030", 7).alphaF(), 1.0);
    EXPECT_EQ(UIColor::colorWithHexRGB("#102030", -1).alphaF(), 0.0);

    const QColor grey = UIColor::colorWithRed255(128, 64, 32, 0.5);
    EXPECT_NEAR(grey.redF(), 128 / 255.0, 1e-4);
    EXPECT_NEAR(grey.greenF(), 64 / 255.0, 1e-4);
    EXPECT_NEAR(grey.blueF(), 32 / 255.0, 1e-4);
    // QColor keeps 16 bits a channel, so 0.5 comes back as 32768 / 65535, slightly more than 0.5,
    // and needs a tolerance.
    EXPECT_NEAR(grey.alphaF(), 0.5, 1e-3);
    // 300 is cut to 255 and -5 raised to 0. Passed to QColor unclamped, either would make the
    // colour invalid.
    const QColor clamped = UIColor::colorWithRed255(300, -5, 255, 1);
    EXPECT_EQ(clamped, QColor(255, 0, 255));
}

TEST(ColorAdditions, ImagePatternIsTheImageDrawnAtTheOrigin) {
    QPixmap red(4, 4);
    red.fill(Qt::red);
    const QBrush pattern = UIColor::colorForImage(platform::Image::fromPixmap(red), QSizeF(8, 8));
    const QImage tile = pattern.texture().toImage();
    // The 4 by 4 picture is not stretched over the 8 by 8 tile: (1, 1) falls inside it, (6, 6)
    // outside, where the tile stays transparent.
    ASSERT_EQ(tile.size(), QSize(8, 8));
    EXPECT_EQ(QColor(tile.pixel(1, 1)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(tile.pixel(6, 6)), 0);
}

} // namespace
