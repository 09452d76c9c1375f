/*
 * Feeds calculator lines to MSParser and checks the number or the error that comes back. It tests
 * the full computation from string to value, the conversion of a string to reverse Polish order,
 * and the evaluation of such a list. Each result is optional and a failure also fills an error
 * slot passed by pointer, so both are checked. The tests share the fixture's element table with
 * the parser: registering or removing an element changes which lines the parser accepts.
 */
#include "EngineTestSupport.h"

#include "engine/MSConstant.h"
#include "engine/MSNumber.h"
#include "engine/MSPairOperator.h"
#include "engine/MSParser.h"
#include "engine/MSValueOperator.h"

#include <cmath>

namespace {

using MSParserTest = EngineTableTest;

// A row with a value leaves code and range at their defaults, which are then not read. In a
// failing row an omitted range is itself an expectation: the error must carry no range, as for
// "1,2".
struct Outcome {
    QString expression;
    std::optional<double> value;
    quint32 code = 0;
    std::optional<NSRange> range = std::nullopt;
};

void expectOutcome(const Outcome& c) {
    SCOPED_TRACE(c.expression.toStdString());
    std::optional<NSError> error;
    const std::optional<double> value =
        MSParser::parserParluneComputeExpression(c.expression, &error);
    // Optionals compare by presence and then by exact double equality, with no tolerance, so
    // "0.1+0.2" has to give 0.30000000000000004 and not 0.3.
    EXPECT_EQ(value, c.value);
    if (c.value) {
        EXPECT_FALSE(error);
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), c.code) << error->localizedDescription().toStdString();
    EXPECT_EQ(error->errorRange(), c.range);
    EXPECT_EQ(error->localizedFailureReason(), NSError::errorDescriptionFromReason(c.code));
}

TEST_F(MSParserTest, ComputesWhatTheCalculatorTypes) {
    // A percentage after plus or minus is a share of the left operand: "100+10%" adds 100 x 0.1
    // and gives 110. After x or ÷ it is a plain fraction, so "100÷10%" is 1000. Ranges are {start,
    // length} in the input: "7÷0" points at the sign at 1, "(1+2" at the bracket at 0.
    const Outcome cases[] = {
        {QStringLiteral("12.5"), 12.5},
        {QStringLiteral("12+3="), 15},
        {QStringLiteral("2x3"), 6},
        {QStringLiteral("7÷2"), 3.5},
        {QStringLiteral("7÷0"), std::nullopt, 19491025, NSRange{1, 1}},
        {QStringLiteral("(1+2)x3"), 9},
        {QStringLiteral("2(1+2)"), 6},
        {QStringLiteral("1+2x3"), 7},
        {QStringLiteral("10-5-2"), 3},
        {QStringLiteral("-5+3"), -2},
        {QStringLiteral("50%"), 0.5},
        {QStringLiteral("100+10%"), 110},
        {QStringLiteral("100-10%"), 90},
        {QStringLiteral("100x10%"), 10},
        {QStringLiteral("100÷10%"), 1000},
        {QStringLiteral("100+10%+5"), 115},
        {QStringLiteral("100+10%-5"), std::nullopt, 19491025},
        {QStringLiteral("10%5"), std::nullopt, 19491025},
        {QStringLiteral("(1+2"), std::nullopt, 19450806, NSRange{0, 1}},
        {QStringLiteral("1+2)"), std::nullopt, 13771205, NSRange{3, 1}},
        {QStringLiteral("%"), std::nullopt, 19890604, NSRange{0, 1}},
    };
    for (const Outcome& c : cases)
        expectOutcome(c);
}

TEST_F(MSParserTest, HandlesFunctionsConstantsAndOddLines) {
    // "2x3+50%" adds half of the product: 6 + 3 = 9. "3E" works because a hidden multiplication
    // sign goes between a number and a constant. None goes in for "E3", nor between ")" and "(" in
    // "2(3)(4)", so a value is left over and the line fails. In " -3" the leading blank turns the
    // minus into a subtraction, which lacks an operand.
    const Outcome cases[] = {
        {QStringLiteral("sin(0)"), 0},
        {QStringLiteral("max(1,2)"), 2},
        {QStringLiteral("max(1)"), std::nullopt, 19890604, NSRange{0, 3}},
        {QStringLiteral("1,2"), std::nullopt, 19491025},
        {QStringLiteral("()"), std::nullopt, 19491025},
        {QStringLiteral("2^3"), std::nullopt, 19080630, NSRange{1, 1}},
        {QStringLiteral("1=2"), std::nullopt, 19491025},
        {QStringLiteral("15="), 15},
        {QStringLiteral("--3"), std::nullopt, 19890604, NSRange{0, 1}},
        {QStringLiteral("3E"), 3 * 2.718281828459045},
        {QStringLiteral("E3"), std::nullopt, 19491025},
        {QStringLiteral("2x3+50%"), 9},
        {QStringLiteral("-(50%)"), std::nullopt, 19890604, NSRange{4, 1}},
        {QStringLiteral("5-(50%)"), 2.5},
        {QStringLiteral("0.1+0.2"), 0.30000000000000004},
        {QStringLiteral(""), std::nullopt, 19491025},
        {QStringLiteral("atan2(1,1)"), std::atan2(1, 1)},
        {QStringLiteral("2PI"), 2 * 3.141592653589793},
        {QStringLiteral("3sin(0)"), 0},
        {QStringLiteral("LN10"), 2.302585092994046},
        {QStringLiteral("1 + 2"), 3},
        {QStringLiteral("2*-3"), -6},
        {QStringLiteral(" -3"), std::nullopt, 19890604, NSRange{1, 1}},
        {QStringLiteral("2(3)(4)"), std::nullopt, 19491025},
        {QStringLiteral("sqrt(2)x sqrt(2)"), std::sqrt(2.0) * std::sqrt(2.0)},
    };
    for (const Outcome& c : cases)
        expectOutcome(c);
}

TEST_F(MSParserTest, RandomTakesNoArgument) {
    const auto value =
        MSParser::parserParluneComputeExpression(QStringLiteral("random()"), nullptr);
    ASSERT_TRUE(value);
    EXPECT_GE(*value, 0.01);
    EXPECT_LE(*value, 0.99);
}

// Negative and positive zero compare equal, so only the sign bit can tell these results apart. The
// negation in "-0" gives negative zero, while the subtraction "0-0" gives positive zero by the
// usual floating-point rules.
TEST_F(MSParserTest, ZeroKeepsItsSign) {
    const auto negative = MSParser::parserParluneComputeExpression(QStringLiteral("-0"), nullptr);
    const auto positive = MSParser::parserParluneComputeExpression(QStringLiteral("0-0"), nullptr);
    ASSERT_TRUE(negative && positive);
    EXPECT_TRUE(std::signbit(*negative));
    EXPECT_FALSE(std::signbit(*positive));
}

TEST_F(MSParserTest, ErrorsDescribeTheirFailure) {
    // A leftover message names the last value: "1,2" reports 2. With "()" there is no value to
    // name, which shows as "(null)".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("max(1)"), QStringLiteral("计算'max'时缺少必要的参数")},
        {QStringLiteral("1,2"), QStringLiteral("未能完成计算，剩余元素2")},
        {QStringLiteral("0.1,0.2"), QStringLiteral("未能完成计算，剩余元素0.2")},
        {QStringLiteral("()"), QStringLiteral("未能完成计算，剩余元素(null)")},
        {QStringLiteral("7÷0"), QStringLiteral("计算'÷'时错误")},
        {QStringLiteral("%"), QStringLiteral("计算时运算符'%'时没有足够的参数")},
        {QStringLiteral("(1"), QStringLiteral("计算中预期外的元素(")},
        {QStringLiteral("1)"), QStringLiteral("运算栈中缺少对应的左括号'('")},
    };
    for (const auto& [expression, description] : cases) {
        std::optional<NSError> error;
        MSParser::parserParluneComputeExpression(expression, &error);
        ASSERT_TRUE(error) << expression.toStdString();
        EXPECT_EQ(error->localizedDescription(), description);
    }
    std::optional<NSError> error;
    MSParser::parserParluneComputeExpression(QStringLiteral("12÷0"), &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), QStringLiteral("MSExpression.MSValueOperator.÷"));
    ASSERT_TRUE(error->errorElement());
    EXPECT_EQ(error->errorElement()->stringValue(), QStringLiteral("÷"));
    EXPECT_EQ(error->errorRange(), (NSRange{2, 1}));

    // The slot still holds the ÷ error here. The changed domain and the absent range show that the
    // new failure replaced it completely.
    MSParser::parserParluneComputeExpression(QStringLiteral("1,2"), &error);
    EXPECT_EQ(error->domain(), MSExpressionErrorDomain);
    EXPECT_FALSE(error->errorRange());
}

// A failed conversion reads "none", while a successful but empty one reads as an empty string, so
// the two cannot be confused.
QString reversePolish(const QString& expression) {
    const auto list = MSParser::parseToReversePolishFromString(expression, nullptr);
    if (!list)
        return QStringLiteral("none");
    QStringList texts;
    for (const auto& element : *list)
        texts.append(element->stringValue());
    return texts.join(u' ');
}

TEST_F(MSParserTest, OrdersElementsIntoReversePolishForm) {
    // Equal levels group to the left: the second minus of "10-5-2" follows the finished "10 5 -",
    // which means (10-5)-2 = 3.
    EXPECT_EQ(reversePolish(QStringLiteral("1+2x3")), QStringLiteral("1 2 3 x +"));
    EXPECT_EQ(reversePolish(QStringLiteral("10-5-2")), QStringLiteral("10 5 - 2 -"));
    EXPECT_EQ(reversePolish(QStringLiteral("2(1+2)")), QStringLiteral("2 1 2 + *"));
    EXPECT_EQ(reversePolish(QStringLiteral("max(1, 2)")), QStringLiteral("1 2 , max"));
    // Conversion does not reject an unclosed "(" but leaves it at the end of the list, where
    // evaluation reports it. An unopened ")" already fails here.
    EXPECT_EQ(reversePolish(QStringLiteral("(1+2")), QStringLiteral("1 2 + ("));
    EXPECT_EQ(reversePolish(QStringLiteral("-(50%)")), QStringLiteral("50 % -"));
    EXPECT_EQ(reversePolish(QStringLiteral("1+2)")), QStringLiteral("none"));
    EXPECT_EQ(reversePolish(QString()), QString());
}

TEST_F(MSParserTest, ConversionRejectsUnknownElementsAndOtherBrackets) {
    auto bracket = MSPairOperator::operatorWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("[")}, {MSElementKey::level, 0}});
    table.setParluneElement(bracket);
    std::optional<NSError> error;
    EXPECT_FALSE(MSParser::parseToReversePolishFromString(QStringLiteral("1+[2"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonUnsupported);
    EXPECT_EQ(error->errorRange(), (NSRange{2, 1}));

    // Without a multiplication operator the inserted sign is an unknown element.
    table.removeParluneElement(table.operatorTable().value(QStringLiteral("*3")));
    error.reset();
    EXPECT_FALSE(MSParser::parseToReversePolishFromString(QStringLiteral("2(3)"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonUnknownElement);
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("未知的元素*"));
    // The inserted sign has no place of its own in the input, so it borrows the offset of the "("
    // that follows it.
    EXPECT_EQ(error->errorRange(), (NSRange{1, 1}));
}

MSElementList handBuilt(std::initializer_list<std::shared_ptr<MSElement>> elements) {
    return MSElementList(elements);
}

std::shared_ptr<MSElement> number(double value) {
    auto element = std::make_shared<MSNumber>();
    element->setNumberValue(value);
    return element;
}

TEST_F(MSParserTest, EvaluatesHandBuiltLists) {
    auto unknown = std::make_shared<MSElement>();
    unknown->setStringValue(QStringLiteral("abc"));
    auto blank = std::make_shared<MSElement>();
    blank->setParluneAppearance();
    // A bare operator has nothing to compute, so evaluation passes over it as it does over the
    // blank: the "sum" row still gives 1 + 2 = 3.
    auto plain = std::make_shared<MSOperator>();
    auto plus = table.elementsParluneFromString(QStringLiteral("+")).first();
    auto close = table.elementsParluneFromString(QStringLiteral(")")).first();
    // This number never receives a value. Evaluation must fail on it instead of taking it as zero,
    // and its empty text leaves '' in the message.
    auto valueless = std::make_shared<MSNumber>();

    struct Case {
        const char* name;
        MSElementList list;
        std::optional<double> value;
        quint32 code;
        QString description;
    };
    const Case cases[] = {
        {"empty", {}, std::nullopt, 19491025, QStringLiteral("未能完成计算，剩余元素(null)")},
        {"sum", handBuilt({number(1), blank, number(2), plain, plus}), 3, 0, {}},
        {"unknown", handBuilt({number(1), unknown}), std::nullopt, 19080630,
         QStringLiteral("计算中的未知元素abc")},
        {"bracket", handBuilt({number(1), close}), std::nullopt, 19450806,
         QStringLiteral("计算中预期外的元素)")},
        {"no value", handBuilt({valueless}), std::nullopt, 19491025,
         QStringLiteral("计算''时错误")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<NSError> error;
        EXPECT_EQ(MSParser::parseComputeFromReversePolishArray(c.list, &error), c.value);
        if (c.value)
            continue;
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->localizedDescription(), c.description);
    }
}

TEST_F(MSParserTest, AScriptConstantWithoutItsGlobalFails) {
    // K takes its value from a script global that this test does not define. The line still scans
    // and converts; the failure comes at evaluation and points to K at offset 2.
    auto scripted = MSConstant::constantWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("K")}, {MSElementKey::isFromJS, true}});
    table.setParluneElement(scripted);
    std::optional<NSError> error;
    EXPECT_FALSE(MSParser::parserParluneComputeExpression(QStringLiteral("1+K"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonComputeFailed);
    EXPECT_EQ(error->errorRange(), (NSRange{2, 1}));
}

TEST_F(MSParserTest, EveryFailureAnswersNoneWithOrWithoutASlot) {
    // Lines that fail part-way: the steps before the failure leave a value on the stack.
    for (const char* line : {"1+2÷0", "1+2)", "2+abc", "(1+2", "3+max(1)", "4x%"}) {
        SCOPED_TRACE(line);
        const QString expression = QString::fromUtf8(line);
        // In "1+2÷0" the 1 is still waiting when the division fails, and returning it would look
        // like a result. Without a slot, the empty return value is the caller's only sign of
        // failure.
        EXPECT_FALSE(MSParser::parserParluneComputeExpression(expression, nullptr));
        std::optional<NSError> error;
        EXPECT_FALSE(MSParser::parserParluneComputeExpression(expression, &error));
        EXPECT_TRUE(error);
    }
    EXPECT_FALSE(MSParser::parseToReversePolishFromString(QStringLiteral("1+2)"), nullptr));
    EXPECT_FALSE(MSParser::parseComputeFromReversePolishArray(
        handBuilt({number(1), number(2), number(0),
                   table.elementsParluneFromString(QStringLiteral("/")).first(),
                   table.elementsParluneFromString(QStringLiteral("+")).first()}),
        nullptr));
}

TEST_F(MSParserTest, AnErrorAlreadyInTheSlotDoesNotFailAValidLine) {
    // Success leaves the slot untouched, so callers must judge by the returned value and not by
    // the slot. The parser in turn must not mistake an old error for a failure of its own steps.
    std::optional<NSError> error = NSError::errorWithReason(MSReasonNotFound);
    EXPECT_EQ(MSParser::parserParluneComputeExpression(QStringLiteral("1+2"), &error), 3.0);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonNotFound);
    EXPECT_TRUE(MSParser::parseToReversePolishFromString(QStringLiteral("1+2"), &error));
    EXPECT_EQ(MSParser::parseComputeFromReversePolishArray(handBuilt({number(4)}), &error), 4.0);

    MSParser::parserParluneComputeExpression(QStringLiteral("1÷0"), &error);
    EXPECT_EQ(error->code(), MSReasonComputeFailed);
}

} // namespace
