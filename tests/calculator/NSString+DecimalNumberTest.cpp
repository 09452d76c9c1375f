/*
 * Pins down the static text helpers of NSString with fixed inputs and exact expected outputs:
 * blank text, sizes and rates, decoding, pattern matching, durations, dates, hashes, percentages
 * and calculator results. Most tests walk a local table and stream the input into the failure
 * message, so a broken row can be told from its neighbours. No fixture or state is shared, so the
 * tests run in any order. Two groups belong together: durations are written and read back, and the
 * result reader must accept the plain decimal texts the result writer produces.
 */
#include "calculator/NSString+DecimalNumber.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Null, empty and whitespace-only text all give the placeholder. Other text comes back untrimmed,
// so " a " keeps both spaces.
TEST(NSStringUtilities, CheckStringReplacesOnlyBlankText) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), "n/a"}, {"", "n/a"},    {"   ", "n/a"},
        {" \n\t ", "n/a"},  {" a ", " a "}, {"0", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSString::checkString(c.text, "n/a"), c.expected) << c.text.toStdString();
}

// The unit is picked from the unrounded number: 1048575 is still below 1024 * 1024, so it prints
// as 1024.0KB rather than 1.0MB. GB is the largest unit, which is why 5 * 2^40 gives 5120.0GB. The
// rate takes the same number as it is, without multiplying by 8.
TEST(NSStringUtilities, SizesAndRatesStepAtPowersOf1024) {
    const struct {
        quint64 n;
        const char* size;
        const char* rate;
    } cases[] = {
        {0, "0B", "0bps"},
        {1023, "1023B", "1023bps"},
        {1024, "1.0KB", "1.0Kbps"},
        {1536, "1.5KB", "1.5Kbps"},
        // An exact tie rounds to even, as C's "%.1f" does.
        {1280, "1.2KB", "1.2Kbps"},
        {1048575, "1024.0KB", "1024.0Kbps"},
        {1048576, "1.0MB", "1.0Mbps"},
        {1073741824, "1.0GB", "1.0Gbps"},
        {5ull << 40, "5120.0GB", "5120.0Gbps"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NSString::stringWithFileSize(c.n), c.size) << c.n;
        EXPECT_EQ(NSString::stringWithBitRate(c.n), c.rate) << c.n;
    }
}

// Unlike the sizes above, a value of exactly 1024 is not divided further: 1048576 is divided once
// to 1024 and stops at KB, while 1048577 goes on to MB. The largest quint64 takes six divisions,
// about 2^64 / 2^60 = 16 EB.
TEST(NSStringUtilities, HumanReadableSizeDividesWhileAbove1024) {
    const struct {
        quint64 n;
        const char* expected;
    } cases[] = {
        {0, "0.00 bytes"},    {1024, "1024.00 bytes"},
        {1025, "1.00 KB"},    {1536, "1.50 KB"},
        {1152, "1.12 KB"},    {1048576, "1024.00 KB"},
        {1048577, "1.00 MB"}, {std::numeric_limits<quint64>::max(), "16.00 EB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSString::humanReadableStringFromBytes(c.n), c.expected) << c.n;
}

TEST(NSStringUtilities, DecodesUtf8ElseGb18030) {
    EXPECT_EQ(NSString::stringWithUTF8ORGBKString("caf\xc3\xa9"), QString::fromUtf8("café"));
    // The byte c4 opens a two-byte UTF-8 sequence, but e3 cannot continue one, so the text is
    // invalid as UTF-8 and the second decoding is used.
    EXPECT_EQ(NSString::stringWithUTF8ORGBKString("\xc4\xe3\xba\xc3"), QString::fromUtf8("你好"));
    EXPECT_EQ(NSString::stringWithUTF8ORGBKString(""), QString(""));
    // A null pointer gives no value, which callers can tell from the empty string of an empty
    // input.
    EXPECT_EQ(NSString::stringWithUTF8ORGBKString(nullptr), std::nullopt);
}

// An extension is what follows the last dot, and it counts only with text on both sides of that
// dot.
TEST(NSStringUtilities, ExtensionAndRegexGroups) {
    EXPECT_EQ(NSString::extension("archive.tar.gz"), "gz");
    EXPECT_EQ(NSString::extension("a.b"), "b");
    EXPECT_EQ(NSString::extension(".profile"), std::nullopt);
    EXPECT_EQ(NSString::extension("name."), std::nullopt);
    EXPECT_EQ(NSString::extension("README"), std::nullopt);

    const struct {
        const char* text;
        const char* pattern;
        int index;
        std::optional<QString> expected;
    } cases[] = {
        {"id=42;", "id=(\\d+)", 1, "42"},
        {"id=42;", "id=(\\d+)", 0, "id=42"},
        {"id=42;", "\\d+", 1, "42"}, // no group: the whole match
        {"id=42;", "(x)?(\\d+)", 2, "42"},
        {"id=42;", "(x)?(\\d+)", 1, std::nullopt}, // group took no part
        {"id=42;", "id=(\\d+)", 3, std::nullopt},  // no such group
        {"id=42;", "(", 1, std::nullopt},          // does not compile
        {"none", "id=(\\d+)", 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSString::stringWithRegex(c.text, c.pattern, c.index), c.expected)
            << c.pattern << " #" << c.index;
}

// Minutes never carry into hours when written, so 3600 seconds is 60:00, yet the reader also
// accepts an hours part.
TEST(NSStringUtilities, DurationsRoundTrip) {
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"}, {9, "0:09"}, {10, "0:10"}, {65, "1:05"}, {70, "1:10"}, {3600, "60:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NSString::getNewTimeFromDurationSecond(c.seconds), c.text);
        EXPECT_EQ(NSString::durationSeondAntiFormat(c.text), c.seconds) << c.text;
    }
    EXPECT_EQ(NSString::getNewTimeFromDurationSecond(-1), "--:--");
    // Milliseconds are cut toward zero before formatting: -999 becomes 0 seconds, while -1000
    // becomes -1 and so the placeholder.
    EXPECT_EQ(NSString::timeDisplayForMillisecond(65999), "1:05");
    EXPECT_EQ(NSString::timeDisplayForMillisecond(-999), "0:00");
    EXPECT_EQ(NSString::timeDisplayForMillisecond(-1000), "--:--");

    EXPECT_EQ(NSString::durationSeondAntiFormat("1:30"), 90);
    // Each part weighs 60 times the one after it: 2 * 3600 + 3 * 60 + 4 = 7384. A part that is no
    // number counts as 0, as the next check shows.
    EXPECT_EQ(NSString::durationSeondAntiFormat("2:03:04"), 7384);
    EXPECT_EQ(NSString::durationSeondAntiFormat("x:30"), 30);
    EXPECT_EQ(NSString::durationSeondAntiFormat(""), 0);
    EXPECT_EQ(NSString::durationSeondAntiFormat("99999999999999999999"),
              std::numeric_limits<qint64>::max());
    // The leading 1 weighs 60^12, about 2.2e21, beyond qint64. The sum must stop at the maximum
    // instead of wrapping round.
    EXPECT_EQ(NSString::durationSeondAntiFormat("1:0:0:0:0:0:0:0:0:0:0:0:0"),
              std::numeric_limits<qint64>::max());
}

TEST(NSStringUtilities, DatesFollowTheLocaleAndZone) {
    const QDateTime moment(QDate(2026, 12, 16), QTime(17, 41, 5), QTimeZone::utc());
    const QTimeZone newYork("America/New_York");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The zone passed in decides the day and hour, not the one the moment carries: 17:41 UTC is
    // 12:41 in New York in December.
    EXPECT_EQ(NSString::dateDisplayStringForDate(moment, us, newYork), "12/16/26");
    EXPECT_EQ(NSString::dateTimeDisplayStringForDate(moment, us, newYork), "12/16/26 12:41:05 PM");

    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(NSString::dateTimeDisplayStringForDate(moment, german, QTimeZone::utc()),
              "16.12.26 17:41:05");
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    EXPECT_EQ(NSString::dateTimeDisplayStringForDate(moment, finnish, QTimeZone::utc()),
              "16.12.2026 17.41.05");
    // Late evening in New York is already the next day in Tokyo.
    const QDateTime evening(QDate(2026, 12, 16), QTime(23, 0), newYork);
    EXPECT_EQ(NSString::dateDisplayStringForDate(
                  evening, QLocale(QLocale::Japanese, QLocale::Japan), QTimeZone("Asia/Tokyo")),
              "2026/12/17");
}

TEST(NSStringUtilities, Md5AndPercent) {
    EXPECT_EQ(NSString::md5ForString(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(NSString::md5ForString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(NSString::md5ForString(QString::fromUtf8("é")),
              "66ddcd97cfdeabb2f6fb8a999b4bc76f"); // of the two UTF-8 bytes c3 a9

    // The value times 100 is cut toward zero, so 0.255 gives 25 and -0.009 gives 0 without a minus
    // sign. NaN counts as 0, and values beyond int stop at its limits.
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {0.255f, "25%"},
        {1.0f, "100%"},
        {-0.5f, "-50%"},
        {-0.009f, "0%"},
        {std::numeric_limits<float>::quiet_NaN(), "0%"},
        {std::numeric_limits<float>::infinity(), "2147483647%"},
        {-1e30f, "-2147483648%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSString::percentIntegerForFloat(c.value), c.expected) << c.value;
}

// A value that rounds to zero loses its sign. 1/128 is exactly 0.0078125, a tie that stays at the
// even 2; 3/128 is 0.0234375, where the odd 7 goes up to 8. Large values are written in full,
// without an exponent.
TEST(NSStringUtilities, ResultsHaveSixDecimalsWithoutTrailingZeros) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {3, "3"},
        {100, "100"},
        {2.5, "2.5"},
        {10.0 / 4, "2.5"},
        {1.0 / 3, "0.333333"},
        {2.0 / 3, "0.666667"},
        {0.1 + 0.2, "0.3"},
        {0.000001, "0.000001"},
        {0.0000015, "0.000002"},
        {0.0000004, "0"},
        {-0.0000004, "0"},
        {-0.0, "0"},
        {-1.25, "-1.25"},
        {1234567.5, "1234567.5"},
        // Exact binary ties round to even, as C's "%f" does.
        {1.0 / 128, "0.007812"},
        {3.0 / 128, "0.023438"},
        {-1.0 / 128, "-0.007812"},
        {1e21, "1000000000000000000000"},
        {-1e21, "-1000000000000000000000"},
        {std::numeric_limits<double>::infinity(), "Error"},
        {-std::numeric_limits<double>::infinity(), "Error"},
        {std::numeric_limits<double>::quiet_NaN(), "Error"},
    };
    // Both functions must agree on every row.
    for (const auto& c : cases) {
        EXPECT_EQ(NSString::decimalNumberParluneWithNSNumber(c.value), c.expected) << c.value;
        EXPECT_EQ(NSString::decimalNumberWithDouble(c.value), c.expected) << c.value;
    }
}

// A lone comma is a decimal separator, never a grouping one, so "1,234" reads as 1.234. A second
// separator of either kind makes the text unreadable. "Error", written for infinities and NaN,
// reads back as no value.
TEST(NSStringUtilities, ResultTextsReadBackWithAPointOrTheLocaleSeparatorTheyWereStoredWith) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"3.75", 3.75},
        {"-0.5", -0.5},
        {"12", 12},
        {"1000000000000000000000", 1e21},
        {"3,75", 3.75},
        {"-0,5", -0.5},
        {"1,234", 1.234},
        {"3\u066B5", 3.5},
        {"1,2,3", std::nullopt},
        {"1.2,3", std::nullopt},
        {"1,2\u066B3", std::nullopt},
        {",", std::nullopt},
        {"Error", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSString::doubleValueOfResult(QString::fromUtf8(c.text)), c.value) << c.text;
}

} // namespace
