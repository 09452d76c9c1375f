/*
 * Answers two questions about an expression text: whether it computes, and which characters belong
 * to the element at a position. The check first rejects digits split by white space, then runs a
 * parser and judges by the error it reports; its overloads differ in whether they return the value
 * and in which parser computes. The range query scans the text into elements, finds the one
 * covering the character and adds a bracket's partner.
 */
#include "engine/MSExpressionHelper.h"

#include "engine/MSIncrementalParser.h"
#include "engine/MSOperator.h"
#include "engine/MSParser.h"
#include "engine/MSScaner.h"

#include <QRegularExpression>

namespace {

const QString spacedDigitsPattern = QStringLiteral("(\\d+\\s+\\d+)");
const QString unsupportedSpellingText = QStringLiteral("不支持的数字拼写");

// Length and position count UTF-16 units. An element without an origin index is placed at 0.
NSRange rangeOf(const MSElement& element) {
    return {element.originIndex().value_or(0), element.stringValue().size()};
}

// Returns a borrowed pointer, valid as long as the element, or null when the element is not a
// bracket.
const MSOperator* bracket(const MSElement& element) {
    const auto* op = MSElementCast<MSOperator>(&element);
    return op && op->opStyle() == MSOperator::Pair ? op : nullptr;
}

// The check; `compute` computes the text on the native route.
template <class Compute>
bool check(const QString& expression, const MSExpressionHelper::FailureBlock& block,
           std::optional<double>* value, Compute compute) {
    // Digits and white space in the Unicode sense, as the pattern means them.
    static const QRegularExpression spacedDigits(spacedDigitsPattern,
                                                 QRegularExpression::UseUnicodePropertiesOption);
    // Runs before the parser so that split digits get their own message and range. In "12 34+5"
    // the match is "12 34", reported as position 0 and length 5.
    const QRegularExpressionMatch match = spacedDigits.match(expression);
    if (match.hasMatch()) {
        if (block) {
            const NSRange range{match.capturedStart(1), match.capturedLength(1)};
            NSError error = NSError::errorWithReason(MSReasonUnsupported, unsupportedSpellingText);
            // The range is stored in the error as well as passed to the block, so code that keeps
            // just the error can still find it.
            error.setInfo(QVariant::fromValue(range), MSExpressionRangeKey);
            block(error, range);
        }
        // Nothing was computed, so `value` keeps what the caller had put there.
        return false;
    }
    std::optional<NSError> error;
    const std::optional<double> computed = compute(expression, &error);
    // An error without a range is reported with a default one, so the block can always be called
    // with both arguments.
    if (error && block)
        block(*error, error->errorRange().value_or(NSRange{}));
    // After a failure the value is cleared, even if the parser returned one beside the error.
    if (value)
        *value = error ? std::nullopt : computed;
    return !error;
}

} // namespace

bool MSExpressionHelper::helperCheckParluneExpression(const QString& expression,
                                                      const FailureBlock& block) {
    return helperCheckParluneExpression(expression, block, nullptr);
}

bool MSExpressionHelper::helperCheckParluneExpression(const QString& expression,
                                                      const FailureBlock& block,
                                                      std::optional<double>* value) {
    return check(expression, block, value, MSParser::parserParluneComputeExpression);
}

bool MSExpressionHelper::helperCheckParluneExpression(const QString& expression,
                                                      const FailureBlock& block,
                                                      std::optional<double>* value,
                                                      MSIncrementalParser& parser) {
    // The parser is captured by reference and used within this call, so it keeps its state for the
    // caller's next line.
    return check(expression, block, value,
                 [&parser](const QString& text, std::optional<NSError>* error) {
                     return parser.compute(text, error);
                 });
}

QList<NSRange> MSExpressionHelper::helperParluneElementRangeIn(const QString& expression,
                                                               qsizetype index) {
    // A position just behind the text counts as its last character: for "1+2", 3 becomes 2. An
    // empty text gives -1, which no element covers.
    index = std::min(index, expression.size() - 1);
    MSElementList elements;
    std::optional<qsizetype> hit;
    std::optional<NSError> error;
    MSScaner::scanParluneExpression(
        expression, &error, [&](const std::shared_ptr<MSElement>& element, qsizetype, bool, bool*) {
            // Hidden elements are collected too but cannot be the hit. The scan goes on after the
            // hit because a partner bracket may come later.
            elements.append(element);
            if (hit || element->hidden())
                return;
            const qsizetype start = element->originIndex().value_or(0);
            // Both ends are inclusive: an element at 2 with three characters covers 2 to 4.
            if (start <= index && start + element->stringValue().size() - 1 >= index)
                hit = elements.size() - 1;
        });
    // A text that does not scan gives no ranges, even if the element was found before the error.
    if (error || !hit)
        return {};
    const MSElement& found = *elements.at(*hit);
    // The element asked for comes first in the list, and a partner is appended after it.
    QList<NSRange> ranges{rangeOf(found)};
    const MSOperator* pair = bracket(found);
    if (!pair)
        return ranges;
    if (pair->isOpeningBracket()) {
        for (qsizetype i = *hit + 1; i < elements.size(); ++i) {
            const MSOperator* partner = bracket(*elements.at(i));
            if (partner && partner->isClosingBracket()) {
                ranges.append(rangeOf(*partner));
                break;
            }
        }
    } else if (pair->isClosingBracket()) {
        for (qsizetype i = *hit - 1; i >= 0; --i) {
            const MSOperator* partner = bracket(*elements.at(i));
            if (partner && partner->isOpeningBracket()) {
                ranges.append(rangeOf(*partner));
                break;
            }
        }
    }
    return ranges;
}
