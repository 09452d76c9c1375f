/*
 * Checks the conversion between 64-bit integers and hex text, with one table for each direction.
 * Reading takes either letter case and an optional 0x prefix, counts a character that is no hex
 * digit as 0 in its place, and gives no result for a value above the signed 64-bit maximum instead
 * of wrapping it.
 */
#include "shell/NSNumber+Additions.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(NumberAdditions, ReadsHexExactly) {
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"0x1F", 31},
        {"ff", 255},
        {"FF", 255},
        {"0XfF", 255},
        {"1g", 16}, // the g takes position 0
        {"", 0},
        {"0x", 0},
        {"zz", 0},
        {"1000001", 16777217},    // beyond the exact range of a float
        {"FFFFFFFF", 4294967295}, // beyond 32 bits
        {"7FFFFFFFFFFFFFFF", std::numeric_limits<qint64>::max()},
        {"0000000000000000000001", 1}, // leading zeros far out count nothing
        {"8000000000000000", std::nullopt},
        {"10000000000000000", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSNumber::numberWithHex(c.text), c.value) << c.text;
    EXPECT_EQ(NSNumber::numberWithHex(QString::fromUtf8("ｆ1")), 1); // not an ASCII digit
}

TEST(NumberAdditions, WritesUpperCaseHex) {
    const struct {
        qint64 value;
        const char* text;
    } cases[] = {
        {255, "FF"},
        {16, "10"},
        {0, "0"},
        {-26, "-1A"},
        {std::numeric_limits<qint64>::max(), "7FFFFFFFFFFFFFFF"},
        {std::numeric_limits<qint64>::min(), "-8000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NSNumber::hexStringValue(c.value), c.text);
        // The round trip covers values from 0 up; negative texts such as -1A are written here but
        // not read back.
        if (c.value >= 0) {
            EXPECT_EQ(NSNumber::numberWithHex(c.text), c.value);
        }
    }
}

} // namespace
