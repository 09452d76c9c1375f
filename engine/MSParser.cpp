/*
 * Turns an expression into a value or into script text, with a reverse-Polish list as the middle
 * form. Scanned elements pass through a shunting-yard step that fills an output and an operator
 * stack. The finished list is then walked once, either on a stack of numbers or on a stack of
 * script items, and must leave exactly one entry. Both walks share one classification of elements.
 * Failures travel as optional errors and stop the walk, and the public step methods expose the
 * same single steps to a caller that feeds elements one by one.
 */
#include "engine/MSParser.h"

#include "engine/JSContext.h"
#include "engine/MSConstant.h"
#include "engine/MSElementTable.h"
#include "engine/MSFunctionOperator.h"
#include "engine/MSNumber.h"
#include "engine/MSScaner.h"
#include "engine/MSStack.h"
#include "engine/MSValueOperator.h"

#include <QLocale>
#include <cmath>

namespace {

const QString missingLeftBracketText = QStringLiteral("运算栈中缺少对应的左括号'('");
const QString unsupportedBracketText = QStringLiteral("暂不支持处理的括号类型");
const QString unknownElementFormat = QStringLiteral("未知的元素%@");
const QString operatorMissingArgumentsFormat = QStringLiteral("计算时运算符'%@'时没有足够的参数");
const QString functionMissingArgumentsFormat = QStringLiteral("计算'%@'时缺少必要的参数");
const QString computeFailedFormat = QStringLiteral("计算'%@'时错误");
const QString unexpectedElementFormat = QStringLiteral("计算中预期外的元素%@");
const QString unknownInListFormat = QStringLiteral("计算中的未知元素%@");
const QString remainingValuesFormat = QStringLiteral("未能完成计算，剩余元素%@");
// Stands for the top value in the message when the stack is empty, as after an empty line.
const QString noValueText = QStringLiteral("(null)");
const QString separatorMissingItemsFormat = QStringLiteral("运算符'%@'没有足够的参数");
const QString operatorMissingItemsFormat = QStringLiteral("运算符'%@'时没有足够的参数");
const QString unsupportedArgumentCountFormat = QStringLiteral("不支持运算符'%@'的参数数量");
const QString remainingItemsFormat = QStringLiteral("未能完成解析为JavaScript表达式，剩余元素%@");
const QString scriptComputeFailedFormat = QStringLiteral("计算表达式：%@时发生错误");
const QString customExpressionFormat = QStringLiteral("(%@)");
const QString prefixOrPostfixFormat = QStringLiteral("(%@%@)");
const QString infixFormat = QStringLiteral("(%@%@%@)");
const QString separatorName = QStringLiteral(",");
const QString percentName = QStringLiteral("%");
const QString plusName = QStringLiteral("+");
const QString minusName = QStringLiteral("-");

using Failure = std::optional<NSError>;

using OutputStack = MSStack<std::shared_ptr<MSElement>>;
using OperatorStack = MSStack<std::shared_ptr<MSOperator>>;

// Fills the one placeholder of the format with the argument and attaches the element to the error,
// so a caller can tell where it arose.
NSError failure(quint32 reason, const QString& format, const QString& argument,
                const std::shared_ptr<MSElement>& element) {
    return NSError::errorWithReason(reason, NSError::stringWithFormat(format, argument), element);
}

// One step of the shunting-yard.
Failure convert(const std::shared_ptr<MSElement>& element, OutputStack& output,
                OperatorStack& operators) {
    switch (element->elementType()) {
    case MSElement::Number:
        output.push(element);
        return {};
    case MSElement::Blank:
        return {};
    case MSElement::Operator:
        break;
    default:
        return failure(MSReasonUnknownElement, unknownElementFormat, element->stringValue(),
                       element);
    }
    auto op = MSElementCast<MSOperator>(element);
    if (!op)
        return failure(MSReasonUnknownElement, unknownElementFormat, element->stringValue(),
                       element);
    if (op->opStyle() == MSOperator::Pair) {
        if (op->isOpeningBracket()) {
            // An opening bracket is pushed without comparing levels. It then shields the operators
            // below it until its closing bracket comes.
            operators.push(std::move(op));
            return {};
        }
        if (!op->isClosingBracket())
            return NSError::errorWithReason(MSReasonUnsupported, unsupportedBracketText, element);
        auto popped = operators.stackParlunePopObjectsUsingBlock(
            [](const std::shared_ptr<MSOperator>& t, qsizetype, bool*) {
                return t->isOpeningBracket();
            });
        if (!popped)
            return NSError::errorWithReason(MSReasonNotFound, missingLeftBracketText, element);
        // The popped operators come top first with the opening bracket at the end, so it is
        // dropped and the rest go out in that order. For "(2+3*4)" the output gets * and then +.
        // Neither bracket reaches the output this way.
        popped->removeLast();
        for (auto& moved : *popped)
            output.push(std::move(moved));
        return {};
    }
    while (!operators.isEmpty()) {
        const MSOperator& top = *operators.stack().last();
        // Only a strictly tighter operator waits on top. An equal level is moved out first, which
        // groups from the left: 8-3-2 becomes 8 3 - 2 - and gives 3, not 7. In 2+3*4 the * is
        // tighter, so + stays below it and comes out later.
        if (top.isOpeningBracket() || op->compareOperator(top) == 1)
            break;
        output.push(*operators.pop());
    }
    operators.push(std::move(op));
    return {};
}

// Whether the stack holds the count of items an operator takes.
template <class Stack> bool holds(const Stack& stack, qint64 count) {
    // A negative count is refused, so the arithmetic on iterators and the pop loops below need not
    // handle it.
    return count >= 0 && stack.count() >= count;
}

// Pops the operator's arguments, computes and pushes the result.
template <class Op>
Failure apply(const Op& op, const std::shared_ptr<MSElement>& element, MSStack<double>& values,
              const QString& missingFormat, const QString& missingArgument) {
    const qint64 count = op.argsCount();
    if (!holds(values, count))
        return failure(MSReasonMissingArgument, missingFormat, missingArgument, element);
    const QList<double>& stack = values.stack();
    // The arguments are read in place from the end of the stack, first operand first: with 7 and 2
    // on top, a minus sees {7, 2}. The view points into the stack's storage, so the call must come
    // before the pops.
    const std::optional<double> result =
        op.computeParluneArgs(std::span<const double>(stack.cend() - count, stack.cend()));
    // The arguments leave the stack even when the computation failed; the caller stops at the
    // failure.
    for (qint64 i = 0; i < count; ++i)
        values.pop();
    if (!result)
        return failure(MSReasonComputeFailed, computeFailedFormat, op.name(), element);
    values.push(*result);
    return {};
}

bool isSum(const MSElementList& elements, qsizetype i) {
    // The index may lie one past the end, when a percent sign is the last element of the list.
    if (i >= elements.size())
        return false;
    const auto* op = MSElementCast<MSValueOperator>(elements.at(i).get());
    return op && (op->name() == plusName || op->name() == minusName);
}

// x% is x / 100, except where it ends a sum: a+b% adds b percent of a.
Failure percent(const MSValueOperator& op, const MSElementList& elements, qsizetype i,
                MSStack<double>& values) {
    // In reverse Polish 200+10% is 200 10 % +, so the element right after the percent sign tells
    // whether its result goes straight into a sum. In 5+3%*2 the next element is the 2, and the
    // percent stands alone.
    const bool sum = isSum(elements, i + 1);
    if (values.count() < (sum ? 2 : 1))
        return failure(MSReasonMissingArgument, operatorMissingArgumentsFormat, op.name(),
                       elements.at(i));
    double args[2] = {0, 1};
    if (sum) {
        args[1] = *values.pop();
        // The left operand is only looked at, because the + or - that follows still needs it. For
        // 200+10% the arguments are {200, 10}, the result 20 is pushed above the 200, and the sum
        // gives 220.
        args[0] = *values.peek();
    } else {
        args[0] = *values.pop();
    }
    const std::optional<double> result = op.computeParluneArgs(args);
    if (!result)
        return failure(MSReasonComputeFailed, computeFailedFormat, op.name(), elements.at(i));
    values.push(*result);
    return {};
}

// What an element does in a walk over a reverse-Polish list.
enum class ListRole { Ignored, Operand, Bracket, Function, Separator, ValueOperator, Unknown };

ListRole roleInList(const MSElement& element) {
    switch (element.elementType()) {
    case MSElement::Number:
        // The element type alone is not enough: the walks cast without checking, so each role is
        // given only after the class has been tested as well.
        return MSElementCast<MSNumber>(&element) ? ListRole::Operand : ListRole::Unknown;
    case MSElement::Blank:
        return ListRole::Ignored;
    case MSElement::Operator:
        break;
    default:
        return ListRole::Unknown;
    }
    const auto* op = MSElementCast<MSOperator>(&element);
    // An element that claims to be an operator but is not one gets -1, which matches no style and
    // ends as Unknown.
    switch (op ? op->opStyle() : -1) {
    case MSOperator::Plain:
        return ListRole::Ignored;
    case MSOperator::Pair:
        return ListRole::Bracket;
    case MSOperator::Function:
        return MSElementCast<MSFunctionOperator>(op) ? ListRole::Function : ListRole::Unknown;
    case MSOperator::Value:
        if (!MSElementCast<MSValueOperator>(op))
            return ListRole::Unknown;
        // The separator shares its style and class with the other value operators and is told
        // apart by name alone.
        return op->name() == separatorName ? ListRole::Separator : ListRole::ValueOperator;
    default:
        return ListRole::Unknown;
    }
}

Failure unexpectedInList(const std::shared_ptr<MSElement>& element) {
    return failure(MSReasonUnexpectedElement, unexpectedElementFormat, element->stringValue(),
                   element);
}

Failure unknownInList(const std::shared_ptr<MSElement>& element) {
    return failure(MSReasonUnknownElement, unknownInListFormat, element->stringValue(), element);
}

Failure evaluate(const MSElementList& elements, qsizetype i, MSStack<double>& values) {
    const std::shared_ptr<MSElement>& element = elements.at(i);
    // roleInList has checked the element's class for each role, so the casts below hold.
    switch (roleInList(*element)) {
    case ListRole::Ignored:
        return {};
    case ListRole::Operand: {
        const std::optional<double> value = static_cast<const MSNumber&>(*element).numberValue();
        // A number can lack a value, for instance after its value was reset, and then the
        // computation fails here instead of going on with 0.
        if (!value)
            return failure(MSReasonComputeFailed, computeFailedFormat, element->stringValue(),
                           element);
        values.push(*value);
        return {};
    }
    case ListRole::Bracket:
        // A closing bracket never enters the output, but an opening one that was never closed is
        // moved there when the line ends. "(1+2" becomes 1 2 + ( and fails at this point.
        return unexpectedInList(element);
    case ListRole::Function:
        return apply(static_cast<const MSFunctionOperator&>(*element), element, values,
                     functionMissingArgumentsFormat, element->stringValue());
    case ListRole::Separator: {
        // The separator leaves its values for the function that follows.
        const auto& separator = static_cast<const MSValueOperator&>(*element);
        // For max(1,2) the list is 1 2 , max. The separator checks that its arguments are present
        // but takes none, so both values are still there when the function runs.
        if (!holds(values, separator.argsCount()))
            return failure(MSReasonMissingArgument, operatorMissingArgumentsFormat,
                           separator.name(), element);
        return {};
    }
    case ListRole::ValueOperator: {
        const auto& value = static_cast<const MSValueOperator&>(*element);
        // Percent needs the whole list and its own index, because its meaning depends on the
        // element after it. The other value operators look only at the stack.
        if (value.name() == percentName)
            return percent(value, elements, i, values);
        return apply(value, element, values, operatorMissingArgumentsFormat, value.name());
    }
    case ListRole::Unknown:
        break;
    }
    return unknownInList(element);
}

using ScriptStack = MSStack<MSJSItem>;

// How an item is written in script text: a constant by its name, a number by its text, a text
// as it is; none for any other element.
std::optional<QString> scriptText(const MSJSItem& item) {
    if (const QString* text = std::get_if<QString>(&item))
        return *text;
    const MSElement* element = std::get<std::shared_ptr<MSElement>>(item).get();
    // Must be asked before the number test, since a constant also passes as an MSNumber and would
    // otherwise be written by its text and not by its name.
    if (const auto* constant = MSElementCast<MSConstant>(element))
        return constant->name();
    if (const auto* number = MSElementCast<MSNumber>(element))
        return number->stringValue();
    return std::nullopt;
}

QString describeTopFirst(const QList<MSJSItem>& items) {
    QStringList texts;
    // Items that have no script text still take a place, as an empty entry. A stack holding 1 and
    // then 2 is described as "(2, 1)".
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        texts.append(scriptText(*it).value_or(QString()));
    return u'(' + texts.join(QStringLiteral(", ")) + u')';
}

// Pops the operator's arguments and pushes the operator applied to them as script text.
template <class Op>
Failure writeApplied(const Op& op, const std::shared_ptr<MSElement>& element, ScriptStack& stack,
                     const QString& missingFormat, const QString& missingArgument) {
    const qint64 count = op.argsCount();
    if (!holds(stack, count))
        return failure(MSReasonMissingArgument, missingFormat, missingArgument, element);
    QList<MSJSItem> args = stack.pops(count).value_or(QList<MSJSItem>());
    // Popping yields the top item first, so the list is turned round to put the first operand in
    // front: for 7-2 the popped 2, 7 becomes 7, 2 and is written as "(7-2)".
    std::reverse(args.begin(), args.end());
    Failure failed;
    // The element is `op`, an operator.
    const std::optional<QString> text =
        MSParser::toolJSExpByOperator(std::static_pointer_cast<MSOperator>(element), args, &failed);
    if (failed)
        return failed;
    stack.push(text.value_or(QString()));
    return {};
}

// One step of writing a reverse-Polish list as script text.
Failure writeScript(const std::shared_ptr<MSElement>& element, ScriptStack& stack) {
    // roleInList has checked the element's class for each role, so the casts below hold.
    switch (roleInList(*element)) {
    case ListRole::Ignored:
        return {};
    case ListRole::Operand:
        // The element itself is pushed and not its text, so an expression of a single number or
        // constant returns an element rather than a string.
        stack.push(element);
        return {};
    case ListRole::Bracket:
        return unexpectedInList(element);
    case ListRole::Function:
        return writeApplied(static_cast<const MSFunctionOperator&>(*element), element, stack,
                            functionMissingArgumentsFormat, element->stringValue());
    case ListRole::Separator: {
        // The separator leaves its items for the function that follows.
        const auto& separator = static_cast<const MSValueOperator&>(*element);
        if (!holds(stack, separator.argsCount()))
            return failure(MSReasonMissingArgument, separatorMissingItemsFormat, separator.name(),
                           element);
        return {};
    }
    case ListRole::ValueOperator: {
        const auto& value = static_cast<const MSValueOperator&>(*element);
        // Percent has no path of its own here. Its text comes from its transfer operator, its
        // custom block or its direction, like that of other value operators.
        return writeApplied(value, element, stack, operatorMissingItemsFormat, value.name());
    }
    case ListRole::Unknown:
        break;
    }
    return unknownInList(element);
}

} // namespace

std::optional<double> MSParser::parserParluneComputeExpression(const QString& expression,
                                                               std::optional<NSError>* error) {
    const std::optional<MSElementList> elements = parseToReversePolishFromString(expression, error);
    if (!elements)
        return std::nullopt;
    return parseComputeFromReversePolishArray(*elements, error);
}

std::optional<MSElementList>
MSParser::parseToReversePolishFromString(const QString& expression, std::optional<NSError>* error) {
    OutputStack output;
    OperatorStack operators;
    Failure failed;
    // Two sources fill the same variable: the scanner when it cannot read the text, and the
    // callback when an element cannot be ordered. The callback then asks the scan to stop, so the
    // failure is not overwritten by a later element.
    MSScaner::scanParluneExpression(
        expression, &failed,
        [&](const std::shared_ptr<MSElement>& element, qsizetype, bool, bool* stop) {
            failed = convert(element, output, operators);
            *stop = failed.has_value();
        });
    if (failed) {
        MSStoreError(error, *failed);
        return std::nullopt;
    }
    // Operators still waiting go out top first, so those pushed last and binding tighter come
    // before the looser ones. For 2+3*4 the output 2 3 4 is completed with * and +.
    while (std::optional<std::shared_ptr<MSOperator>> op = operators.pop())
        output.push(std::move(*op));
    return output.stack();
}

std::optional<double> MSParser::parseComputeFromReversePolishArray(const MSElementList& elements,
                                                                   std::optional<NSError>* error) {
    MSStack<double> values;
    Failure failed;
    // The index is passed along with the list because percent looks one element ahead. The loop
    // ends at the first failure, which is the one reported.
    for (qsizetype i = 0; i < elements.size() && !failed; ++i)
        failed = evaluate(elements, i, values);
    return parseParluneComputeResult(values, std::move(failed), error);
}

// Moves one element by the same rules as a whole parse. The caller owns both stacks, and must
// itself move the operators left at the end into the output.
std::optional<NSError>
MSParser::parseParluneReversePolishStep(const std::shared_ptr<MSElement>& element,
                                        MSStack<std::shared_ptr<MSElement>>& output,
                                        MSStack<std::shared_ptr<MSOperator>>& operators) {
    return convert(element, output, operators);
}

// A caller that is still adding to the list should hold back its newest element: a percent sign
// computed before its successor is known would be read as a plain x / 100.
std::optional<NSError> MSParser::parseParluneComputeStep(const MSElementList& elements,
                                                         qsizetype index, MSStack<double>& values) {
    return evaluate(elements, index, values);
}

std::optional<double> MSParser::parseParluneComputeResult(MSStack<double>& values,
                                                          std::optional<NSError> failed,
                                                          std::optional<NSError>* error) {
    // An earlier failure takes precedence over the count. Otherwise exactly one value must remain:
    // none is left by an empty line, and several by operands that no operator joined, in which
    // case the topmost is named in the message.
    if (!failed && values.count() != 1) {
        const std::optional<double> top = values.peek();
        failed = NSError::errorWithReason(
            MSReasonComputeFailed,
            NSError::stringWithFormat(
                remainingValuesFormat,
                top ? QString::number(*top, 'g', QLocale::FloatingPointShortest) : noValueText));
    }
    if (failed) {
        MSStoreError(error, *failed);
        return std::nullopt;
    }
    return values.pop();
}

std::optional<MSJSItem>
MSParser::parserParluneJSExpressionFromExpression(const QString& expression,
                                                  std::optional<NSError>* error) {
    const std::optional<MSElementList> elements = parseToReversePolishFromString(expression, error);
    if (!elements)
        return std::nullopt;
    return parseToJSExpressionFromReversePolishArray(*elements, error);
}

std::optional<MSJSItem>
MSParser::parseToJSExpressionFromReversePolishArray(const MSElementList& elements,
                                                    std::optional<NSError>* error) {
    ScriptStack stack;
    Failure failed;
    for (qsizetype i = 0; i < elements.size() && !failed; ++i)
        failed = writeScript(elements.at(i), stack);
    if (!failed && stack.count() != 1) {
        const std::optional<MSJSItem> top = stack.peek();
        // Only an item that is still an element can be attached to the error; one already written
        // as text has none to offer.
        const auto* element = top ? std::get_if<std::shared_ptr<MSElement>>(&*top) : nullptr;
        failed = failure(MSReasonComputeFailed, remainingItemsFormat,
                         describeTopFirst(stack.stack()), element ? *element : nullptr);
    }
    if (failed) {
        MSStoreError(error, *failed);
        return std::nullopt;
    }
    MSJSItem item = *stack.pop();
    if (auto* element = std::get_if<std::shared_ptr<MSElement>>(&item))
        *element = (*element)->copy();
    return item;
}

std::optional<QString> MSParser::toolJSExpByOperator(const std::shared_ptr<MSOperator>& op,
                                                     const QList<MSJSItem>& args,
                                                     std::optional<NSError>* error) {
    // A transfer operator takes over completely, with the same arguments, and may itself have
    // another. The name, custom block and class of this operator then play no part. The chain must
    // come to an end, since nothing here stops a circle.
    if (op->jsTransferOperator())
        return toolJSExpByOperator(op->jsTransferOperator(), args, error);
    QStringList texts;
    for (const MSJSItem& item : args) {
        // Items without script text are left out, so the tests on the number of texts below may
        // see fewer than were passed in.
        if (std::optional<QString> text = scriptText(item))
            texts.append(std::move(*text));
    }
    // A custom block comes before the forms by class, and its text is bracketed here, so the block
    // need not add outer brackets itself.
    if (op->blockCustomToExpression())
        return NSError::stringWithFormat(customExpressionFormat,
                                         op->blockCustomToExpression()(op->name(), texts));
    if (const auto* value = MSElementCast<MSValueOperator>(op.get())) {
        if (texts.size() == 1) {
            // A direction other than 0 puts the name in front, as in "(-5)", and 0 puts it behind,
            // as in "(5%)". The brackets keep the grouping once the text becomes an operand of
            // another operator.
            return NSError::stringWithFormat(prefixOrPostfixFormat,
                                             value->direction() != 0
                                                 ? QStringList{value->name(), texts.first()}
                                                 : QStringList{texts.first(), value->name()});
        }
        // Brackets surround each infix result, so the order found by the parse does not depend on
        // script precedence: (2+3)*4 is written as "((2+3)*4)".
        if (texts.size() == 2)
            return NSError::stringWithFormat(infixFormat, {texts[0], value->name(), texts[1]});
        MSStoreError(error, failure(MSReasonUnsupported, unsupportedArgumentCountFormat,
                                    op->stringValue(), op));
        return std::nullopt;
    }
    // The arguments are separated by commas and need no outer brackets, as the call groups itself:
    // f with a and b gives "f(a,b)".
    if (MSElementCast<MSFunctionOperator>(op.get()))
        return op->name() + u'(' + texts.join(separatorName) + u')';
    return QStringLiteral("");
}

std::optional<JSValue> MSParser::parserParluneEvalJavaScript(const QString& script,
                                                             std::optional<NSError>* error) {
    // Scripts run in the context of the default element table, so a function declared there
    // earlier can be called by name.
    JSContext& context = MSElementTable::defaultTable().jsContext();
    if (!context.isAvailable()) {
        MSStoreError(error,
                     NSError::errorWithReason(MSReasonComputeFailed, context.unavailableReason()));
        return std::nullopt;
    }
    std::optional<JSValue> exception;
    std::optional<JSValue> value = context.evaluateScript(script, &exception);
    // A missing value is what marks failure. The text of the exception becomes the reason, and an
    // empty one is used when none was given.
    if (!value) {
        MSStoreError(error,
                     NSError::errorWithReason(MSReasonComputeFailed,
                                              exception ? exception->toString() : QString()));
    }
    return value;
}

std::optional<double>
MSParser::parserParluneComputeExpressionInJavaScript(const QString& script,
                                                     std::optional<NSError>* error) {
    Failure failed;
    const std::optional<JSValue> value = parserParluneEvalJavaScript(script, &failed);
    // The evaluation stores an error each time it returns no value, so past this test the value
    // can be read without a further check.
    if (failed) {
        MSStoreError(error, *failed);
        return std::nullopt;
    }
    if (value->isNumber()) {
        const double number = value->toNumber().value_or(0);
        // Division by zero raises no exception in script but gives infinity, so 1/0 is turned into
        // a failure here. A result that is not a number, such as a string, ends in the same error,
        // which quotes the script.
        if (!(std::isinf(number) && number > 0))
            return number;
    }
    MSStoreError(error, failure(MSReasonComputeFailed, scriptComputeFailedFormat, script, nullptr));
    return std::nullopt;
}
