// Fuzzes the scanner, the reverse-Polish conversion, the evaluation, the writing of script text
// (not its evaluation), the pre-check and the computation resumed from the input before.
// The first byte chooses how the rest is read: even as UTF-8, odd as raw UTF-16 code units
// (which may hold lone surrogates).

#include "engine/MSExpressionHelper.h"
#include "engine/MSIncrementalParser.h"
#include "engine/MSParser.h"
#include "engine/MSScaner.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// A trap stops the run in builds that compile assertions out as well, so the fuzzer records the
// input.
void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Empty input gives a null text. In the odd mode two bytes make one unit, low byte first: 01 41 00
// gives "A", and a leftover last byte is dropped.
QString textFrom(const uint8_t* data, size_t size) {
    if (size == 0)
        return QString();
    const uint8_t mode = data[0];
    ++data;
    --size;
    if (mode % 2 == 0)
        return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

// A range may be empty and may end exactly at the text's end, but not beyond it.
void requireInside(const NSRange& range, qsizetype length) {
    require(range.location >= 0 && range.length >= 0 && range.location + range.length <= length);
}

// NaN differs from itself under ==, so two NaN results are matched separately; two missing values
// are equal as well.
bool same(std::optional<double> a, std::optional<double> b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = textFrom(data, size);
    // "random" gives a new value on every evaluation.
    const bool repeatable = !text.contains(QLatin1String("random"));

    // Splitting must lose and add nothing: the pieces joined again are the input.
    require(MSScaner::scanSplitString(text).join(QString()) == text);
    for (const auto& element : MSScaner::scanParluneElementsFromExpression(text)) {
        // An element without an origin index becomes -1 and fails the check below.
        const qsizetype at = element->originIndex().value_or(-1);
        require(at >= 0 && at + element->stringValue().size() <= text.size());
    }

    std::optional<NSError> error;
    const std::optional<double> value = MSParser::parserParluneComputeExpression(text, &error);
    // Exactly one of value and error must come back, not both and not neither.
    require(value.has_value() != error.has_value());
    if (error)
        requireInside(error->errorRange().value_or(NSRange{}), text.size());
    // Passing no error slot must not change the result.
    const std::optional<double> unslotted = MSParser::parserParluneComputeExpression(text, nullptr);
    if (repeatable)
        require(same(value, unslotted));

    // One parser for the whole run, so each input resumes from the one before.
    static MSIncrementalParser parser;
    std::optional<NSError> resumedError;
    const std::optional<double> resumed = parser.compute(text, &resumedError);
    if (repeatable) {
        // Resuming from the previous input must give what a fresh evaluation gives, down to the
        // error's code and range. A failure here can therefore depend on the inputs that ran
        // before.
        require(same(resumed, value));
        require(resumedError.has_value() == error.has_value());
        if (error)
            require(resumedError->code() == error->code() &&
                    resumedError->errorRange() == error->errorRange());
    }

    std::optional<NSError> conversionError;
    const auto list = MSParser::parseToReversePolishFromString(text, &conversionError);
    require(list.has_value() != conversionError.has_value());
    // Converting first and computing from the list must agree with the direct evaluation above.
    if (list && repeatable)
        require(same(MSParser::parseComputeFromReversePolishArray(*list, nullptr), value));
    if (list) {
        std::optional<NSError> scriptError;
        const auto script =
            MSParser::parseToJSExpressionFromReversePolishArray(*list, &scriptError);
        // The script may be refused, but then an error has to say so.
        require(script.has_value() != scriptError.has_value());
    }

    int calls = 0;
    const bool passes =
        MSExpressionHelper::helperCheckParluneExpression(text, [&](const NSError&, NSRange range) {
            ++calls;
            requireInside(range, text.size());
        });
    // The callback runs once for a failed check and not at all for a passed one.
    require(calls == (passes ? 0 : 1));
    // Passing the pre-check promises a value; the reverse is not demanded, so a refused text may
    // still compute.
    if (repeatable)
        require(!passes || value);

    // Tries the start, the middle and the position just past the last unit, the places where range
    // arithmetic tends to slip. For an empty text all three are 0.
    for (qsizetype index : {qsizetype(0), text.size() / 2, text.size()}) {
        const QList<NSRange> ranges = MSExpressionHelper::helperParluneElementRangeIn(text, index);
        require(ranges.size() <= 2);
        for (const NSRange& range : ranges)
            requireInside(range, text.size());
    }
    return 0;
}
