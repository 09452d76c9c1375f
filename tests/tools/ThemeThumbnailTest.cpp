#include "calculator/NSString+DecimalNumber.h"
#include "engine/MSParser.h"
#include "tools/src/make-theme-images/Mockups.h"

#include <gtest/gtest.h>

namespace {

// The thumbnails picture the calculator itself, so their display shows what it would compute.
TEST(ThemeThumbnailTest, DisplayShowsTheResultOfItsLine) {
    const std::optional<double> value = MSParser::parserParluneComputeExpression(
        QString::fromLatin1(mockups::kSampleLine), nullptr);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(NSString::decimalNumberParluneWithNSNumber(*value),
              QString::fromLatin1(mockups::kSampleResult));
}

} // namespace
