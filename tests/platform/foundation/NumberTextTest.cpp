/*
 * Holds number formatting and parsing to the C rules regardless of locale. Tables pair each input
 * with its expected text or value and run every row through both variants of the operation: fixed
 * and general printing, or strict and C-like range handling. Values that equality cannot judge,
 * such as NaN and negative zero, are checked separately. The last test joins the two directions by
 * reading back what was printed.
 */
#include "platform/foundation/NumberText.h"

#include "support/QtPrinters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using platform::NumberText;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(NumberText, PrintsAsCDoesInTheCLocale) {
    // The same precision means decimal places for fixed and significant digits for general: 1.25
    // with precision 1 gives "1.2" and "1". For general, a precision of zero counts as one digit,
    // so 1e21 still prints as "1e+21". A negative value that rounds to zero keeps its sign, as in
    // "-0.000".
    const struct {
        double value;
        int precision;
        const char* fixed;
        const char* general;
    } cases[] = {
        {2.5, 2, "2.50", "2.5"},
        {0, 6, "0.000000", "0"},
        {-1.25, 1, "-1.2", "-1"},
        // Exact binary ties round to even; a value just past a tie rounds away.
        {1.0 / 128, 6, "0.007812", "0.0078125"},
        {3.0 / 128, 6, "0.023438", "0.0234375"},
        {0.125, 2, "0.12", "0.12"},
        {0.375, 2, "0.38", "0.38"},
        {1.25, 1, "1.2", "1"},
        {1.35, 1, "1.4", "1"},
        {0.1, 17, "0.10000000000000001", "0.10000000000000001"},
        {1e21, 0, "1000000000000000000000", "1e+21"},
        {-1e-7, 3, "-0.000", "-1e-07"},
        {std::numeric_limits<double>::max(), 17,
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
         "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
         "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
         "168738177180919299881250404026184124858368.00000000000000000",
         "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), 17, "0.00000000000000000",
         "4.9406564584124654e-324"},
        {kInfinity, 2, "inf", "inf"},
        {-kInfinity, 2, "-inf", "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::fixed(c.value, c.precision), c.fixed) << c.value;
        EXPECT_EQ(NumberText::general(c.value, c.precision), c.general) << c.value;
    }
    EXPECT_EQ(NumberText::fixed(std::nan(""), 2), "nan");
    // The argument is a float. Widened to double, 0.6f is about 0.6000000238, so the digits have
    // to be chosen for float precision to give "0.6".
    EXPECT_EQ(NumberText::shortest(0.6f), "0.6");
    EXPECT_EQ(NumberText::shortest(1.5f), "1.5");
    EXPECT_EQ(NumberText::shortest(1e-10f), "1e-10");
}

TEST(NumberText, ReadsAWholeDecimalNumberAsCDoes) {
    // Range must be judged on the whole number, not on the exponent alone: "0.000001e-320" is
    // 1e-326, below the smallest double, although 1e-320 itself can be represented. An exponent
    // with too many digits for an integer must still give infinity or zero and not count as
    // malformed.
    const struct {
        const char* text;
        std::optional<double> value;
        // Beyond the range of a double, as C reads it: infinity above, zero below.
        std::optional<double> asC;
    } cases[] = {
        {"2.5", 2.5, 2.5},
        {"-3", -3, -3},
        {"+4", 4, 4},
        {"5.", 5, 5},
        {".5", 0.5, 0.5},
        {"1e-3", 0.001, 0.001},
        {"2E+2", 200, 200},
        {" \t7.25\n ", 7.25, 7.25},
        {"0.10000000000000001", 0.1, 0.1},
        {"1000000000000000000000", 1e21, 1e21},
        {"inf", kInfinity, kInfinity},
        {"-inf", -kInfinity, -kInfinity},
        {"1e400", std::nullopt, kInfinity},
        {"-1e400", std::nullopt, -kInfinity},
        {"1e99999999999999999999999", std::nullopt, kInfinity},
        {"123456789e-400", std::nullopt, 0},
        {"0.000001e-320", std::nullopt, 0},
        {"1e-99999999999999999999999", std::nullopt, 0},
        // Decimal comma, grouping and anything else are no number.
        {"2,5", std::nullopt, std::nullopt},
        {"1,234", std::nullopt, std::nullopt},
        {"1 234", std::nullopt, std::nullopt},
        {"3.75.1", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt},
        {"++5", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"Error", std::nullopt, std::nullopt},
        {"٣", std::nullopt, std::nullopt},
    };
    using OutOfRange = NumberText::OutOfRange;
    for (const auto& c : cases) {
        // Decoding as UTF-8 keeps the non-ASCII digit row intact, which checks that only ASCII
        // digits are accepted.
        const QString text = QString::fromUtf8(c.text);
        // Without a second argument, a number out of range is refused just like malformed text.
        // AsC separates the two: the former becomes infinity or zero, the latter still gives no
        // value.
        EXPECT_EQ(NumberText::toDouble(text), c.value) << c.text;
        EXPECT_EQ(NumberText::toDouble(text, OutOfRange::AsC), c.asC) << c.text;
    }
    // Negative zero equals zero, so the table could not tell whether the sign survived underflow.
    EXPECT_TRUE(std::signbit(*NumberText::toDouble(u"-1e-400", OutOfRange::AsC)));
    // NaN is unequal to itself, so it cannot be a table row compared by equality.
    EXPECT_TRUE(std::isnan(*NumberText::toDouble(u"nan")));
}

TEST(NumberText, WritesALongDecimalAsItsLeadingDigitsAndPowerOfTen) {
    // The input is decimal text and is never limited to the precision of a double, which is why 21
    // digits can be kept from the long number. Trailing zeros are dropped after rounding, so five
    // digits of it give "1e80" and not "1.0000e80". For 123456.789 and four digits, 1.23456789
    // rounds to 1.235 with exponent 5. A digit count of zero still keeps one digit, zero loses its
    // sign, and text that already has an exponent is refused.
    const struct {
        const char* decimal;
        qsizetype digits;
        std::optional<QString> written;
    } cases[] = {
        {"100000000000000000026609864708367276537402401181200809098131977453489758916313088", 5,
         "1e80"},
        {"100000000000000000026609864708367276537402401181200809098131977453489758916313088", 21,
         "1.00000000000000000027e80"},
        {"123456.789", 4, "1.235e5"},
        {"-123456.789", 3, "-1.23e5"},
        // Rounding carries through nines into a new leading digit and exponent.
        {"99999999999999999999", 3, "1e20"},
        {"9.96", 2, "1e1"},
        {"0.000123456", 3, "1.23e-4"},
        {"12.", 5, "1.2e1"},
        {"7", 0, "7e0"},
        {"0.0000", 3, "0"},
        {"-0", 3, "0"},
        {"1.2.3", 3, std::nullopt},
        {"1e5", 3, std::nullopt},
        {"Error", 3, std::nullopt},
        {"-", 3, std::nullopt},
        {"", 3, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::withExponent(QString::fromLatin1(c.decimal), c.digits), c.written)
            << c.decimal << " to " << c.digits;
}

TEST(NumberText, TextReadsBackAsTheNumberItWasPrintedFrom) {
    // Seventeen significant digits are enough to identify any double, so exact equality is the
    // right check here, even for the smallest subnormal value.
    for (const double value : {0.1, 1.0 / 3, -2.0 / 3, 1e300, 5e-324, 123456.789})
        EXPECT_EQ(NumberText::toDouble(NumberText::general(value, 17)), value) << value;
    // The text "0.6" reads back as the double 0.6, which differs from 0.6f widened to double.
    EXPECT_EQ(NumberText::toDouble(NumberText::shortest(0.6f)), 0.6);
}

} // namespace
