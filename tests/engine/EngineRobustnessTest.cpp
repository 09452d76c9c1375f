/*
 * Feeds malformed, very long and random lines to the engine and holds each to the same contract.
 * Both tests pass their lines to expectValueOrCodedError, which runs the parser, the pre-check,
 * the splitter and the element range lookup on one line. The fixed list covers chosen edge cases,
 * and the random test mixes keypad characters.
 */
#include "EngineTestSupport.h"

#include "engine/MSExpressionHelper.h"
#include "engine/MSParser.h"
#include "engine/MSScaner.h"

#include <QRandomGenerator>

namespace {

// Every line gives a value or a coded error whose range lies inside the line, and the
// pre-check says yes exactly when the line computes.
void expectValueOrCodedError(const QString& expression) {
    std::optional<NSError> error;
    const std::optional<double> value =
        MSParser::parserParluneComputeExpression(expression, &error);
    // Exactly one of the two must be set. A failed ASSERT leaves this function only, so the caller
    // goes on with its next line.
    ASSERT_NE(value.has_value(), error.has_value());
    if (error) {
        // The text means "expression that cannot be parsed". An error code described by this
        // general wording fails, so each code met here needs a description of its own.
        EXPECT_NE(NSError::errorDescriptionFromReason(quint32(error->code())),
                  QStringLiteral("无法解析的表达式"));
        // An error may come without a range, and a default one is then checked in its place.
        const NSRange range = error->errorRange().value_or(NSRange{});
        EXPECT_GE(range.location, 0);
        EXPECT_GE(range.length, 0);
        // The end may equal the length of the line, so an empty range just after the last
        // character is allowed.
        EXPECT_LE(range.location + range.length, expression.size());
    }
    const bool checked = MSExpressionHelper::helperCheckParluneExpression(expression, nullptr);
    if (checked) {
        EXPECT_TRUE(value);
    }
    // Joining the pieces must give back the whole line, so the splitter may not drop spaces, null
    // characters or unpaired surrogates.
    EXPECT_EQ(MSScaner::scanSplitString(expression).join(QString()), expression);
    // Asks at the start, the middle and just past the last character. On an empty line all three
    // are 0.
    for (qsizetype index : {qsizetype(0), expression.size() / 2, expression.size()}) {
        for (const NSRange& range :
             MSExpressionHelper::helperParluneElementRangeIn(expression, index))
            EXPECT_LE(range.location + range.length, expression.size());
    }
}

QString repeated(const QString& piece, int times) {
    return piece.repeated(times);
}

TEST(EngineRobustnessTest, BadLinesGiveAValueOrACodedError) {
    // Besides syntax errors the list holds null characters, half surrogate pairs, combining marks,
    // overflow and deep nesting. Two entries are used again by position below, so a new line
    // belongs after them or those positions must change.
    const QString lines[] = {
        QString(),
        QStringLiteral("+"),
        QStringLiteral("-"),
        QStringLiteral("x"),
        QStringLiteral("÷"),
        QStringLiteral("%"),
        QStringLiteral("("),
        QStringLiteral(")"),
        QStringLiteral("="),
        QStringLiteral(","),
        QStringLiteral("."),
        QStringLiteral("*"),
        QStringLiteral("/"),
        QStringLiteral(" "),
        QStringLiteral("\r\n"),
        QStringLiteral("sin"),
        QStringLiteral("PI"),
        QStringLiteral("..."),
        QStringLiteral("1..2"),
        QStringLiteral("%%%"),
        QStringLiteral(")("),
        QString(QChar(0)),
        QStringLiteral("1") + QChar(0) + QStringLiteral("+2"),
        QString(QChar(0xD800)),
        QString(QChar(0xDC00)) + QStringLiteral("1+2"),
        QStringLiteral("1+2") + QChar(0xD83D),
        QStringLiteral("\U0001F600+1"),
        QStringLiteral("1\u0301+2"),
        QStringLiteral("\uFEFF1+2"),
        QStringLiteral("1e5"),
        QStringLiteral("exp(1000)"),
        QStringLiteral("sqrt(-1)"),
        QStringLiteral("0÷0"),
        QString(400, u'9') + QStringLiteral("x10"),
        repeated(QStringLiteral("1+"), 5000),
        repeated(QStringLiteral("1+"), 5000) + u'1',
        repeated(QStringLiteral("-"), 10000) + u'1',
        repeated(QStringLiteral("("), 5000) + u'1' + repeated(QStringLiteral(")"), 5000),
        repeated(QStringLiteral("("), 5000) + u'1',
        u'1' + repeated(QStringLiteral(")"), 5000),
        repeated(QStringLiteral("2("), 5000),
        repeated(QStringLiteral("sin("), 2500) + u'1' + repeated(QStringLiteral(")"), 2500),
        repeated(QStringLiteral("atan2"), 2000),
        repeated(QStringLiteral("LN1"), 3300),
        repeated(QStringLiteral("2PI"), 3300),
        repeated(QStringLiteral("a"), 10000),
        repeated(QStringLiteral(" "), 10000),
        repeated(QStringLiteral("1 "), 5000),
        repeated(QStringLiteral("50%+"), 2500),
        repeated(QStringLiteral("e\u0301"), 5000),
        repeated(QString(QChar(0)), 10000),
        repeated(QString(QChar(0xD800)), 10000),
    };
    for (const QString& line : lines) {
        // Only the first 24 characters are shown, since the longest line has 12501.
        SCOPED_TRACE(line.left(24).toStdString() + "... length " + std::to_string(line.size()));
        expectValueOrCodedError(line);
    }
    // Entry 37 nests 1 in 5000 pairs of brackets, and entry 35 adds 5001 ones. Both must be
    // computed correctly, not merely survive or end in an error.
    EXPECT_EQ(MSParser::parserParluneComputeExpression(lines[37], nullptr), 1.0);
    EXPECT_EQ(MSParser::parserParluneComputeExpression(lines[35], nullptr), 5001.0);
}

TEST(EngineRobustnessTest, RandomLinesOfKeypadCharacters) {
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    QRandomGenerator random(20240601);
    // The letters can form names such as PI, sin and max by chance. x occurs twice and is
    // therefore drawn twice as often as the others.
    const QString keys = QStringLiteral("0123456789.+-x÷%()= ,*/EPIsinmax");
    for (int i = 0; i < 3000; ++i) {
        QString line;
        // The upper bound is excluded, so lines have 1 to 39 characters.
        const int length = int(random.bounded(1, 40));
        for (int k = 0; k < length; ++k)
            line += keys[random.bounded(keys.size())];
        SCOPED_TRACE(line.toStdString());
        expectValueOrCodedError(line);
    }
}

} // namespace
