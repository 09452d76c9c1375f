/*
 * Covers the bridge between typed lines and script in both directions. Lines are written as script
 * text, script text is computed in the context, and constants or functions defined by script
 * source are put into the table so that native lines can use them. Such an element refers to a
 * global of the context and reads it when asked, so later script can change or break it. Failures
 * are judged by the code, description and range of the NSError.
 */
#include "EngineTestSupport.h"

#include "engine/JSContext.h"
#include "engine/MSConstant.h"
#include "engine/MSFunctionOperator.h"
#include "engine/MSParser.h"
#include "engine/MSValueOperator.h"

#include <cmath>
#include <limits>

namespace {

// The script context lives for the process, so every test names its own globals.
class MSParserScriptTest : public EngineTableTest {
protected:
    // Bound from the base class's table, which is constructed before this member.
    JSContext& context = table.jsContext();

    void TearDown() override {
        // The limit belongs to the long-lived context, so a lowered one would carry over into
        // later tests. Restoring it here also covers a test that an ASSERT ended early.
        context.setExecutionTimeLimit(JSContext::kDefaultExecutionTimeLimit);
        EngineTableTest::TearDown();
    }

    // Flattens the two kinds of result into one string to compare. The prefix keeps the element 5
    // apart from script text "5", and a failure gives a null string.
    static QString scriptOf(const QString& expression, std::optional<NSError>* error) {
        const std::optional<MSJSItem> item =
            MSParser::parserParluneJSExpressionFromExpression(expression, error);
        if (!item)
            return QString();
        if (const auto* element = std::get_if<std::shared_ptr<MSElement>>(&*item))
            return QStringLiteral("element ") + (*element)->stringValue();
        return std::get<QString>(*item);
    }

    static std::optional<double> compute(const QString& expression) {
        std::optional<NSError> error;
        const std::optional<double> value =
            MSParser::parserParluneComputeExpression(expression, &error);
        // Each call also checks that exactly one of value and error is present.
        EXPECT_EQ(value.has_value(), !error.has_value());
        return value;
    }
};

TEST_F(MSParserScriptTest, WritesExpressionsAsScriptText) {
    // Each operation gets its own brackets, so the nesting carries the precedence. Typed operators
    // keep their spelling, which is why "1+2x3" becomes "(1+(2x3))", while the multiplication
    // implied in "2(3)" is written as "*". Functions take their script name, so ln turns into
    // Math.log. A line of one item stays an element.
    const std::pair<const char*, const char*> cases[] = {
        {"2+3", "(2+3)"},
        {"-3", "(-3)"},
        {"1+2x3", "(1+(2x3))"},
        {"(1+2)÷3", "((1+2)÷3)"},
        {"2(3)", "(2*3)"},
        {"15=", "(15=)"},
        {"max(1,2)", "Math.max(1,2)"},
        {"sin(PI/2)", "Math.sin((PI/2))"},
        {"random()", "Math.random()"},
        {"atan2(1,max(2,3))", "Math.atan2(1,Math.max(2,3))"},
        {"ln(E)", "Math.log(E)"},
        {"5", "element 5"},
        {"PI", "element PI"},
    };
    for (const auto& [expression, script] : cases) {
        SCOPED_TRACE(expression);
        std::optional<NSError> error;
        EXPECT_EQ(scriptOf(QString::fromUtf8(expression), &error), QString::fromUtf8(script));
        EXPECT_FALSE(error);
    }
}

TEST_F(MSParserScriptTest, ReportsWhatCannotBeWritten) {
    struct Case {
        const char* expression;
        quint32 code;
        const char* description;
        // Optional because an empty line has no element to point at.
        std::optional<NSRange> range;
    };
    // Ranges point at the offending element alone: "max(1)" marks the three letters of the name.
    // In "1,2" two items remain and are listed from the top of the stack, hence "(2, 1)", with the
    // range on the 2.
    const Case cases[] = {
        // The script text has no percent rule: "%" always takes two items.
        {"50%", MSReasonMissingArgument, "运算符'%'时没有足够的参数", NSRange{2, 1}},
        {"max(1)", MSReasonMissingArgument, "计算'max'时缺少必要的参数", NSRange{0, 3}},
        {"1,", MSReasonMissingArgument, "运算符','没有足够的参数", NSRange{1, 1}},
        {"(1+2", MSReasonUnexpectedElement, "计算中预期外的元素(", NSRange{0, 1}},
        {"1+2)", MSReasonNotFound, "运算栈中缺少对应的左括号'('", NSRange{3, 1}},
        {"2+abc", MSReasonUnknownElement, "未知元素'abc'", NSRange{2, 3}},
        {"1,2", MSReasonComputeFailed, "未能完成解析为JavaScript表达式，剩余元素(2, 1)",
         NSRange{2, 1}},
        {"", MSReasonComputeFailed, "未能完成解析为JavaScript表达式，剩余元素()", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        std::optional<NSError> error;
        EXPECT_FALSE(MSParser::parserParluneJSExpressionFromExpression(
            QString::fromUtf8(c.expression), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->localizedDescription(), QString::fromUtf8(c.description));
        // An absent range equals only an absent one, so the last row also fails if a range is
        // invented.
        EXPECT_EQ(error->errorRange(), c.range);
    }
}

TEST_F(MSParserScriptTest, WritesHandBuiltListsItemByItem) {
    // A plain MSElement has type 0, neither number nor operator. Passing the list directly skips
    // the check made on text, and the description differs from the one for "2+abc", so the writing
    // step has to refuse it by itself.
    auto unknown = std::make_shared<MSElement>();
    unknown->setStringValue(QStringLiteral("abc"));
    auto five = table.elementsParluneFromString(QStringLiteral("5")).first();
    std::optional<NSError> error;
    EXPECT_FALSE(MSParser::parseToJSExpressionFromReversePolishArray({five, unknown}, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonUnknownElement);
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("计算中的未知元素abc"));

    // A lone number comes back as a copy of its element.
    const std::optional<MSJSItem> item =
        MSParser::parseToJSExpressionFromReversePolishArray({five}, nullptr);
    ASSERT_TRUE(item);
    const auto* copy = std::get_if<std::shared_ptr<MSElement>>(&*item);
    ASSERT_TRUE(copy);
    // A separate object lets the caller change the result without touching the input list.
    EXPECT_NE(copy->get(), five.get());
    EXPECT_EQ((*copy)->stringValue(), QStringLiteral("5"));
}

TEST_F(MSParserScriptTest, WritesOperatorsByTheirOwnRules) {
    auto op = MSValueOperator::operatorWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("!")}, {MSElementKey::level, 2}});
    op->setStringValue(QStringLiteral("!"));
    const QList<MSJSItem> one{QStringLiteral("(1+2)")};
    const QList<MSJSItem> three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // With direction 0 the operator follows its single argument; with direction 1, set next, it
    // goes in front.
    EXPECT_EQ(MSParser::toolJSExpByOperator(op, one, nullptr), QStringLiteral("((1+2)!)"));
    op->setDirection(1);
    EXPECT_EQ(MSParser::toolJSExpByOperator(op, one, nullptr), QStringLiteral("(!(1+2))"));
    std::optional<NSError> error;
    // The built-in rule has no form for three arguments. The closure set further down takes over
    // the writing, and then the same three are accepted.
    EXPECT_FALSE(MSParser::toolJSExpByOperator(op, three, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonUnsupported);
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("不支持运算符'!'的参数数量"));
    // A placeholder in an argument stays as it is.
    op->customToParluneExpressionUsingBlock(
        [](const QString& name, const QStringList& args) { return args.join(name); });
    // The closure returns "a!b!c" and the caller adds the outer brackets, so a closure need not
    // bracket its own result.
    EXPECT_EQ(MSParser::toolJSExpByOperator(op, three, nullptr), QStringLiteral("(a!b!c)"));
    EXPECT_EQ(MSParser::toolJSExpByOperator(op, {QStringLiteral("%@")}, nullptr),
              QStringLiteral("(%@)"));
}

TEST_F(MSParserScriptTest, ComputesScriptText) {
    const double infinity = std::numeric_limits<double>::infinity();
    // Negative infinity is returned as a value, whereas "1/0" below is a failure. The sum is
    // compared with the same double addition in C++, since neither gives exactly 0.3.
    const std::pair<const char*, double> values[] = {
        {"Math.max(1,2)", 2}, {"(2+(3*4))", 14}, {"-1/0", -infinity}, {"0.1+0.2", 0.1 + 0.2}};
    for (const auto& [script, value] : values) {
        SCOPED_TRACE(script);
        EXPECT_EQ(MSParser::parserParluneComputeExpressionInJavaScript(script, nullptr), value);
    }
    const auto nan = MSParser::parserParluneComputeExpressionInJavaScript(u"0/0"_qs, nullptr);
    ASSERT_TRUE(nan);
    // NaN equals nothing, itself included, so it cannot be a row in the table above.
    EXPECT_TRUE(std::isnan(*nan));

    struct Failure {
        const char* script;
        QString description;
    };
    // A result that is no usable number is described by quoting the script, while an exception
    // passes on its own text, so throw 'bad' gives just "bad".
    const Failure failures[] = {
        {"1/0", QStringLiteral("计算表达式：1/0时发生错误")},
        {"'abc'", QStringLiteral("计算表达式：'abc'时发生错误")},
        {"(1+", QStringLiteral("SyntaxError: Unexpected end of script")},
        {"throw 'bad'", QStringLiteral("bad")},
        {"noSuchName", QStringLiteral("ReferenceError: Can't find variable: noSuchName")},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.script);
        std::optional<NSError> error;
        EXPECT_FALSE(MSParser::parserParluneComputeExpressionInJavaScript(
            QString::fromUtf8(f.script), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), MSReasonComputeFailed);
        EXPECT_EQ(error->localizedDescription(), f.description);
        // Errors from script text carry no range, unlike those of a native line.
        EXPECT_FALSE(error->errorRange());
    }
}

TEST_F(MSParserScriptTest, AScriptThatNeverEndsRunsOutOfTime) {
    // Lowered so that each endless loop is stopped soon.
    context.setExecutionTimeLimit(0.02);
    // The second script tries to catch the interruption. If it could, it would go on and answer 1,
    // so the stop must be out of reach for script code.
    const QString endless[] = {u"while (true) {}"_qs, u"try { for (;;) {} } catch (e) { 1 }"_qs};
    for (const QString& script : endless) {
        SCOPED_TRACE(script.toStdString());
        std::optional<NSError> error;
        EXPECT_FALSE(MSParser::parserParluneComputeExpressionInJavaScript(script, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), MSReasonComputeFailed);
    }
    // A script function that never ends fails a native line the same way.
    auto spin = MSFunctionOperator::operatorWithParluneJSFunction(
        u"function spinForever(a) { while (true) {} }"_qs, nullptr);
    // Defining the function succeeds because its body does not run until a line calls it.
    ASSERT_TRUE(spin);
    table.setParluneElement(spin);
    std::optional<NSError> error;
    EXPECT_FALSE(MSParser::parserParluneComputeExpression(u"1+spinForever(2)"_qs, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), MSReasonComputeFailed);
    // The context is usable again at once.
    EXPECT_EQ(MSParser::parserParluneComputeExpressionInJavaScript(u"1+1"_qs, nullptr), 2);
}

TEST_F(MSParserScriptTest, ScriptConstantsReadTheirGlobalOnEveryRequest) {
    std::optional<NSError> error;
    // Tabs, line breaks and repeated blanks between the parts are accepted, and the name comes out
    // without them.
    auto k = MSConstant::constantWithParluneJSValue(u"\tvar  kConst =\n 3;\r"_qs, &error);
    // The message is evaluated only when the assertion fails, so an empty error is not
    // dereferenced on success.
    ASSERT_TRUE(k) << error->localizedDescription().toStdString();
    EXPECT_EQ(k->name(), QStringLiteral("kConst"));
    EXPECT_TRUE(k->isFromJS());
    EXPECT_EQ(k->numberValue(), 3);
    table.setParluneElement(k);
    // A number directly before the name multiplies: 2 x 3 + 1 = 7.
    EXPECT_EQ(compute(u"2kConst+1"_qs), 7);
    // Only the global changes here. The constant and its table entry stay as they are, yet both
    // now answer with 5, because the value is read on request and not stored at creation.
    ASSERT_TRUE(MSParser::parserParluneEvalJavaScript(u"kConst = 5"_qs, nullptr));
    EXPECT_EQ(k->numberValue(), 5);
    EXPECT_EQ(compute(u"kConst-1"_qs), 4);
    // The script route sees the same global.
    EXPECT_EQ(MSParser::parserParluneComputeExpressionInJavaScript(
                  scriptOf(u"kConst x 2"_qs, nullptr).replace(u'x', u'*'), nullptr),
              10);

    // A constant whose global is missing has no value.
    auto missing = MSConstant::constantWithParluneKeyValue(
        {{MSElementKey::name, QStringLiteral("kMissing")}, {MSElementKey::isFromJS, true}});
    // Creation succeeds without looking for the global; its absence shows as a missing value, not
    // as 0.
    EXPECT_FALSE(missing->numberValue());
}

TEST_F(MSParserScriptTest, ScriptFunctionsComputeInNativeLines) {
    struct Case {
        const char* source;
        const char* name;
        qint64 argsCount;
        const char* line;
        double value;
    };
    // The argument count is taken from the parameter list, and blanks alone between the brackets
    // count as none. In "2fnBlank()" the implied multiplication gives 2 x 6 = 12.
    const Case cases[] = {
        {"function fnNone() { return 7 }", "fnNone", 0, "fnNone()+1", 8},
        {"function fnBlank(  ) { return 6 }", "fnBlank", 0, "2fnBlank()", 12},
        {"function fnOne(a) {\n  return a * a;\n}", "fnOne", 1, "fnOne(3)+1", 10},
        {"function fnTwo(a, b) { return a*b }", "fnTwo", 2, "2+fnTwo(3,4)", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::optional<NSError> error;
        auto op = MSFunctionOperator::operatorWithParluneJSFunction(c.source, &error);
        ASSERT_TRUE(op);
        EXPECT_FALSE(error);
        EXPECT_EQ(op->name(), QString::fromUtf8(c.name));
        // Level 1 is also the level of the built-in sin.
        EXPECT_EQ(op->level(), 1);
        EXPECT_EQ(op->argsCount(), c.argsCount);
        // A line finds the function through the table, so it has to be entered before the line is
        // computed.
        table.setParluneElement(op);
        EXPECT_EQ(compute(QString::fromUtf8(c.line)), c.value);
    }
}

TEST_F(MSParserScriptTest, AMissingOrThrowingScriptFunctionFailsTheLine) {
    // Both sources are valid definitions, so the operators are created and the trouble starts only
    // with a call.
    for (const char* source :
         {"function fnGone(a) { return a }", "function fnThrows(a) { throw a }"}) {
        auto op = MSFunctionOperator::operatorWithParluneJSFunction(source, nullptr);
        ASSERT_TRUE(op);
        table.setParluneElement(op);
    }
    // The operator already exists when its global turns into a number, so the call has to notice
    // that there is no function any more.
    ASSERT_TRUE(MSParser::parserParluneEvalJavaScript(u"fnGone = 3"_qs, nullptr));
    for (const QString& line : {u"1+fnGone(2)"_qs, u"1+fnThrows(2)"_qs}) {
        SCOPED_TRACE(line.toStdString());
        std::optional<NSError> error;
        EXPECT_FALSE(MSParser::parserParluneComputeExpression(line, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), MSReasonComputeFailed);
        // The range covers the function name: it starts after "1+", and the five characters
        // dropped are "1+" and "(2)". For "1+fnGone(2)", 11 - 5 leaves the 6 letters of fnGone.
        EXPECT_EQ(error->errorRange(), (NSRange{2, line.size() - 5}));
    }
}

TEST_F(MSParserScriptTest, RefusesSourcesThatDefineNothingUsable) {
    struct Case {
        const char* source;
        quint32 code;
    };
    // The first four rows fail on form: no blank after var, no semicolon, a name starting with a
    // digit, no text. The last has the right form, so it is run and fails there, which gives the
    // other code.
    const Case constants[] = {
        {"varxConst = 3;", MSReasonAmbiguous},
        {"var yConst = 3", MSReasonAmbiguous},
        {"var 1zConst = 3;", MSReasonAmbiguous},
        {"", MSReasonAmbiguous},
        {"var throwsConst = noSuchValue;", MSReasonComputeFailed},
    };
    for (const Case& c : constants) {
        SCOPED_TRACE(c.source);
        std::optional<NSError> error;
        EXPECT_FALSE(MSConstant::constantWithParluneJSValue(QString::fromUtf8(c.source), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
    }
    // A refused definition must leave no global behind.
    EXPECT_FALSE(context.globalNamed(u"xConst"_qs));

    // A digit in the name is unsupported, whether at its start or inside. Two functions, a missing
    // name or an arrow function leave no single definition to pick. fnBroken has the right form
    // and fails only when the script is evaluated.
    const Case functions[] = {
        {"function 1fn(a) { return a }", MSReasonUnsupported},
        {"function fn2x(a) { return a }", MSReasonUnsupported},
        {"function fnFirst(a) { return a } function fnSecond(b) { return b }", MSReasonAmbiguous},
        {"function (a) { return a }", MSReasonAmbiguous},
        {"fnArrow = (a) => a", MSReasonAmbiguous},
        {"function fnBroken(a) { return a + }", MSReasonComputeFailed},
    };
    for (const Case& c : functions) {
        SCOPED_TRACE(c.source);
        std::optional<NSError> error;
        EXPECT_FALSE(
            MSFunctionOperator::operatorWithParluneJSFunction(QString::fromUtf8(c.source), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
    }
    // fnFirst would exist if the source had been run before its two functions were noticed.
    EXPECT_FALSE(context.globalNamed(u"fnFirst"_qs));
}

} // namespace
