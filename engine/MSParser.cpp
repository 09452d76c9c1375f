#include "engine/MSParser.h"

#include "engine/MSFunctionOperator.h"
#include "engine/MSNumber.h"
#include "engine/MSScaner.h"
#include "engine/MSStack.h"
#include "engine/MSValueOperator.h"

#include <QLocale>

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
const QString noValueText = QStringLiteral("(null)");
const QString separatorName = QStringLiteral(",");
const QString percentName = QStringLiteral("%");
const QString plusName = QStringLiteral("+");
const QString minusName = QStringLiteral("-");

using Failure = std::optional<NSError>;

// The last computation on this thread while a repeat scope is open.
struct LastComputation {
    int scopes = 0;
    std::optional<QString> expression;
    std::optional<double> value;
    Failure error;
};

LastComputation& lastComputation() {
    thread_local LastComputation last;
    return last;
}
using OutputStack = MSStack<std::shared_ptr<MSElement>>;
using OperatorStack = MSStack<std::shared_ptr<MSOperator>>;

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
        popped->removeLast();
        for (auto& moved : *popped)
            output.push(std::move(moved));
        return {};
    }
    while (!operators.isEmpty()) {
        const MSOperator& top = *operators.stack().last();
        if (top.isOpeningBracket() || op->compareOperator(top) == 1)
            break;
        output.push(*operators.pop());
    }
    operators.push(std::move(op));
    return {};
}

// Pops the operator's arguments, computes and pushes the result.
template <class Op>
Failure apply(const Op& op, const std::shared_ptr<MSElement>& element, MSStack<double>& values,
              const QString& missingFormat, const QString& missingArgument) {
    const qint64 count = op.argsCount();
    if (count < 0 || values.count() < count)
        return failure(MSReasonMissingArgument, missingFormat, missingArgument, element);
    const QList<double>& stack = values.stack();
    const std::optional<double> result =
        op.computeParluneArgs(std::span<const double>(stack.cend() - count, stack.cend()));
    for (qint64 i = 0; i < count; ++i)
        values.pop();
    if (!result)
        return failure(MSReasonComputeFailed, computeFailedFormat, op.name(), element);
    values.push(*result);
    return {};
}

bool isSum(const MSElementList& elements, qsizetype i) {
    if (i >= elements.size())
        return false;
    const auto* op = MSElementCast<MSValueOperator>(elements.at(i).get());
    return op && (op->name() == plusName || op->name() == minusName);
}

// x% is x / 100, except where it ends a sum: a+b% adds b percent of a.
Failure percent(const MSValueOperator& op, const MSElementList& elements, qsizetype i,
                MSStack<double>& values) {
    const bool sum = isSum(elements, i + 1);
    if (values.count() < (sum ? 2 : 1))
        return failure(MSReasonMissingArgument, operatorMissingArgumentsFormat, op.name(),
                       elements.at(i));
    double args[2] = {0, 1};
    if (sum) {
        args[1] = *values.pop();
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

Failure evaluateOperator(const MSElementList& elements, qsizetype i, MSStack<double>& values) {
    const std::shared_ptr<MSElement>& element = elements.at(i);
    const auto* op = MSElementCast<MSOperator>(element.get());
    const qint32 style = op ? op->opStyle() : -1;
    if (style == MSOperator::Plain)
        return {};
    if (style == MSOperator::Pair)
        return failure(MSReasonUnexpectedElement, unexpectedElementFormat, element->stringValue(),
                       element);
    if (const auto* function = MSElementCast<MSFunctionOperator>(op);
        function && style == MSOperator::Function) {
        return apply(*function, element, values, functionMissingArgumentsFormat,
                     element->stringValue());
    }
    const auto* value = MSElementCast<MSValueOperator>(op);
    if (!value || style != MSOperator::Value)
        return failure(MSReasonUnknownElement, unknownInListFormat, element->stringValue(),
                       element);
    if (value->name() == percentName)
        return percent(*value, elements, i, values);
    if (value->name() == separatorName) {
        // The separator leaves its values for the function that follows.
        if (value->argsCount() < 0 || values.count() < value->argsCount())
            return failure(MSReasonMissingArgument, operatorMissingArgumentsFormat, value->name(),
                           element);
        return {};
    }
    return apply(*value, element, values, operatorMissingArgumentsFormat, value->name());
}

Failure evaluate(const MSElementList& elements, qsizetype i, MSStack<double>& values) {
    const std::shared_ptr<MSElement>& element = elements.at(i);
    switch (element->elementType()) {
    case MSElement::Number: {
        const auto* number = MSElementCast<MSNumber>(element.get());
        if (!number)
            break;
        const std::optional<double> value = number->numberValue();
        if (!value)
            return failure(MSReasonComputeFailed, computeFailedFormat, element->stringValue(),
                           element);
        values.push(*value);
        return {};
    }
    case MSElement::Operator:
        return evaluateOperator(elements, i, values);
    case MSElement::Blank:
        return {};
    default:
        break;
    }
    return failure(MSReasonUnknownElement, unknownInListFormat, element->stringValue(), element);
}

} // namespace

MSParser::RepeatScope::RepeatScope() {
    ++lastComputation().scopes;
}

MSParser::RepeatScope::~RepeatScope() {
    LastComputation& last = lastComputation();
    if (--last.scopes == 0)
        last = LastComputation();
}

namespace {

std::optional<double> compute(const QString& expression, std::optional<NSError>* error) {
    const std::optional<MSElementList> elements =
        MSParser::parseToReversePolishFromString(expression, error);
    if (!elements)
        return std::nullopt;
    return MSParser::parseComputeFromReversePolishArray(*elements, error);
}

} // namespace

std::optional<double> MSParser::parserParluneComputeExpression(const QString& expression,
                                                               std::optional<NSError>* error) {
    LastComputation& last = lastComputation();
    if (last.scopes == 0)
        return compute(expression, error);
    if (last.expression != expression) {
        last.error.reset();
        last.value = compute(expression, &last.error);
        last.expression = expression;
    }
    if (last.error)
        MSStoreError(error, *last.error);
    return last.value;
}

std::optional<MSElementList>
MSParser::parseToReversePolishFromString(const QString& expression, std::optional<NSError>* error) {
    OutputStack output;
    OperatorStack operators;
    Failure failed;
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
    while (std::optional<std::shared_ptr<MSOperator>> op = operators.pop())
        output.push(std::move(*op));
    return output.stack();
}

std::optional<double> MSParser::parseComputeFromReversePolishArray(const MSElementList& elements,
                                                                   std::optional<NSError>* error) {
    MSStack<double> values;
    Failure failed;
    for (qsizetype i = 0; i < elements.size() && !failed; ++i)
        failed = evaluate(elements, i, values);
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
