/*
 * Checks how an error is built from a reason code, an optional message and an optional expression
 * element. The code selects the failure text; the element extends the domain with its class and
 * text and supplies the range it covers. Details live in a keyed info store that the typed getters
 * read back, so a missing or mistyped entry shows up as no value.
 */
#include "EngineTestSupport.h"

#include "engine/MSNumber.h"
#include "engine/MSValueOperator.h"

namespace {

TEST(NSErrorTest, ReasonAloneGivesThePlainDomain) {
    const NSError error = NSError::errorWithReason(MSReasonComputeFailed);
    EXPECT_EQ(error.domain(), QStringLiteral("MSExpression"));
    EXPECT_EQ(error.code(), 19491025);
    EXPECT_EQ(error.infoForKey(NSLocalizedFailureReasonErrorKey), QStringLiteral("计算发生错误"));
    // With no message given the key is absent, rather than present with an empty text.
    EXPECT_FALSE(error.infoForKey(NSLocalizedDescriptionKey).isValid());
    EXPECT_FALSE(error.errorElement());
    EXPECT_FALSE(error.errorRange());
}

TEST(NSErrorTest, ReasonTextsFollowTheirCodes) {
    // 42 and 0 have no text of their own and share the general "cannot parse" one.
    const std::pair<quint32, const char*> cases[] = {
        {9761114, "不明确的含义"}, {13771205, "未能获取"},     {17930121, "不支持"},
        {19080630, "未知的元素"},  {19450806, "预期外的元素"}, {19491025, "计算发生错误"},
        {19890604, "缺少参数"},    {42, "无法解析的表达式"},   {0, "无法解析的表达式"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(NSError::errorDescriptionFromReason(code), QString::fromUtf8(text)) << code;
    EXPECT_EQ(NSError::errorWithReason(42).localizedFailureReason(),
              QStringLiteral("无法解析的表达式"));
}

TEST(NSErrorTest, AnElementGivesDomainElementAndRange) {
    auto divide = MSElementTable::defaultTable().elementsParluneFromString(QStringLiteral("÷"))[0];
    // The range starts at the origin index and is as long as the element's text: index 3 and the
    // single character "÷" give {3, 1}.
    divide->setOriginIndex(3);
    const NSError error =
        NSError::errorWithReason(MSReasonComputeFailed, QStringLiteral("failed"), divide);
    EXPECT_EQ(error.domain(), QStringLiteral("MSExpression.MSValueOperator.÷"));
    EXPECT_EQ(error.errorElement(), divide);
    EXPECT_EQ(error.errorRange(), (NSRange{3, 1}));
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("failed"));

    // No origin index is set, so the range starts at 0, and "12.5" makes it 4 long. The null
    // message leaves the description key out even though an element is given.
    auto placeless = std::make_shared<MSNumber>();
    placeless->setStringValue(QStringLiteral("12.5"));
    const NSError other = NSError::errorWithReason(MSReasonUnknownElement, QString(), placeless);
    EXPECT_EQ(other.domain(), QStringLiteral("MSExpression.MSNumber.12.5"));
    EXPECT_EQ(other.errorRange(), (NSRange{0, 4}));
    EXPECT_FALSE(other.infoForKey(NSLocalizedDescriptionKey).isValid());
}

TEST(NSErrorTest, SetInfoAddsAKeyAndKeepsTheRest) {
    NSError error = NSError::errorWithReason(MSReasonAmbiguous, QStringLiteral("why"));
    error.setInfo(QVariant::fromValue(NSRange{2, 5}), MSExpressionRangeKey);
    EXPECT_EQ(error.errorRange(), (NSRange{2, 5}));
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("why"));
    EXPECT_EQ(error.localizedFailureReason(), QStringLiteral("不明确的含义"));
    EXPECT_FALSE(error.infoForKey(QStringLiteral("missing")).isValid());
    // A value of another type under the range key replaces the old range and reads as none, not as
    // {0, 0}.
    error.setInfo(QStringLiteral("not a range"), MSExpressionRangeKey);
    EXPECT_FALSE(error.errorRange());
}

TEST(NSErrorTest, FormatsFillTheirPlaceholder) {
    // The text put in contains "%@" itself and must come out unchanged, so inserted text is not
    // scanned for placeholders again.
    EXPECT_EQ(NSError::stringWithFormat(QStringLiteral("未知元素'%@'"), QStringLiteral("%@x")),
              QStringLiteral("未知元素'%@x'"));
    EXPECT_EQ(NSError::stringWithFormat(QStringLiteral("plain"), QStringLiteral("x")),
              QStringLiteral("plain"));
}

} // namespace
