/*
 * Checks two questions about a typed line: does it compute, and which characters belong to the
 * element at a given index. Both tests walk a table of lines, with ranges written as start and
 * length in QString characters. A failing check has to report exactly one error, while a lookup
 * that finds nothing answers with an empty list.
 */
#include "EngineTestSupport.h"

#include "engine/MSExpressionHelper.h"

namespace {

// Passing rows leave code and range at their defaults, which are not compared because the callback
// must not run.
struct Check {
    QString expression;
    bool passes;
    quint32 code = 0;
    NSRange range = {};
};

TEST(MSExpressionHelperTest, ChecksWhetherALineComputes) {
    // Blanks beside an operator pass, but blanks between digits fail. In "1+22  3" the range {2,
    // 5} runs from the first 2 up to and including the 3.
    const Check cases[] = {
        {QStringLiteral("1+2"), true},
        {QStringLiteral("1 + 2"), true},
        {QStringLiteral("12 3"), false, 17930121, {0, 4}},
        {QStringLiteral("1+22  3"), false, 17930121, {2, 5}},
        {QStringLiteral("1+2\t\n3"), false, 17930121, {2, 4}},
        // Any decimal digits and white space, as the pattern's classes mean them.
        {QStringLiteral("١٢\u3000٣"), false, 17930121, {0, 4}},
        {QStringLiteral("7÷0"), false, 19491025, {1, 1}},
        {QStringLiteral("(1+2"), false, 19450806, {0, 1}},
        {QStringLiteral(""), false, 19491025, {0, 0}},
        {QStringLiteral("2+abc"), false, 19080630, {2, 3}},
    };
    for (const Check& c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        int calls = 0;
        const bool passes = MSExpressionHelper::helperCheckParluneExpression(
            c.expression, [&](const NSError& error, NSRange range) {
                ++calls;
                EXPECT_EQ(error.code(), c.code);
                EXPECT_EQ(range, c.range);
                // An error without a range counts as {0, 0}, the value the callback receives for
                // the empty line.
                EXPECT_EQ(error.errorRange().value_or(NSRange{}), c.range);
                if (c.code == MSReasonUnsupported) {
                    EXPECT_EQ(error.localizedDescription(), QStringLiteral("不支持的数字拼写"));
                }
            });
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(calls, c.passes ? 0 : 1);
        // The callback is optional, and leaving it out must not change the verdict.
        EXPECT_EQ(MSExpressionHelper::helperCheckParluneExpression(c.expression, nullptr),
                  c.passes);
    }
}

struct RangeAt {
    QString expression;
    qsizetype index;
    QList<NSRange> ranges;
};

TEST(MSExpressionHelperTest, FindsTheElementAtACharacterAndItsPartner) {
    // The element at the index comes first, then its partner, so index 6 in "2x(3+4)" lists {6, 1}
    // before {2, 1}. An index past the end means the last character, a negative one finds nothing,
    // and an unknown name empties the answer even for index 0.
    const RangeAt cases[] = {
        {QStringLiteral("2x(3+4)"), 2, {{2, 1}, {6, 1}}},
        {QStringLiteral("2x(3+4)"), 6, {{6, 1}, {2, 1}}},
        {QStringLiteral("2x(3+4)"), 4, {{4, 1}}},
        {QStringLiteral("2x(3+4)"), 99, {{6, 1}, {2, 1}}},
        {QStringLiteral("((1))"), 0, {{0, 1}, {3, 1}}},
        {QStringLiteral("2(3)"), 1, {{1, 1}, {3, 1}}},
        {QStringLiteral("12.5+1"), 2, {{0, 4}}},
        {QStringLiteral("(1"), 0, {{0, 1}}},
        {QStringLiteral("1 +2"), 1, {{1, 1}}},
        {QStringLiteral("2+abc"), 0, {}},
        {QStringLiteral(""), 0, {}},
        {QStringLiteral("1+2"), -5, {}},
    };
    for (const RangeAt& c : cases) {
        SCOPED_TRACE(c.expression.toStdString() + " at " + std::to_string(c.index));
        EXPECT_EQ(MSExpressionHelper::helperParluneElementRangeIn(c.expression, c.index), c.ranges);
    }
}

} // namespace
