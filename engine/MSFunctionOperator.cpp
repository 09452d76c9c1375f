/*
 * Builds function operators from script source and handles the argument count that they add to the
 * base operator. A declaration is matched, its name checked and its text evaluated in the script
 * context; the resulting operator then calls the global function by name. Copying, keyed setting
 * and archiving extend the base class with the count and, for archives, the compute block.
 */
#include "engine/MSFunctionOperator.h"

#include "engine/JSContext.h"
#include "engine/MSElementTable.h"
#include "engine/MSParser.h"
#include "engine/MSScriptSource.h"

#include <QRegularExpression>

namespace {

// Calls the script's global function of that name; none when it is missing or throws.
MSComputeBlock scriptFunction(const QString& name) {
    // The closure keeps the name, not the function, and looks it up at each call. A later global
    // of the same name is therefore the one that runs.
    return [name](std::span<const double> args) -> std::optional<double> {
        const std::optional<JSValue> function =
            MSElementTable::defaultTable().jsContext().globalNamed(name);
        if (!function)
            return std::nullopt;
        const std::optional<JSValue> result = function->callWithArguments(args, nullptr);
        return result ? result->toNumber() : std::nullopt;
    };
}

// Counts commas, so "a, b" gives 2; a blank list has to be tested apart because it would otherwise
// count as 1.
qint64 parameterCount(const QString& parameters) {
    return parameters.trimmed().isEmpty() ? 0 : parameters.count(u',') + 1;
}

} // namespace

// Returns null with an error unless the source holds exactly one usable declaration. The operator
// is not added to the element table here.
std::shared_ptr<MSFunctionOperator>
MSFunctionOperator::operatorWithParluneJSFunction(const QString& source,
                                                  std::optional<NSError>* error) {
    static const QRegularExpression declaration(
        QStringLiteral("function\\s?(\\w+)\\s*\\(([^\\(\\)]*)\\)\\s*\\{.*\\}"));
    // The declaration's greedy body would take two declarations as one: their openings are
    // counted instead.
    static const QRegularExpression opening(
        QStringLiteral("function\\s?(\\w+)\\s*\\(([^\\(\\)]*)\\)\\s*\\{"));
    // Stricter than the word characters matched above: digits may stand just at the end, so "f2"
    // passes and "f2a" does not.
    static const QRegularExpression functionName(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z_]+\\d*")));
    // The dot in the patterns does not match line breaks, so matching works on the flattened text.
    const QString text = MSScriptSource::flattened(source);
    const QRegularExpressionMatch match = declaration.match(text);
    qsizetype openings = 0;
    // Two openings already decide the matter, so counting stops there. A named function nested in
    // the body counts as well and makes the source ambiguous.
    for (auto it = opening.globalMatch(text); it.hasNext() && openings < 2; it.next())
        ++openings;
    if (!match.hasMatch() || openings != 1 || match.captured(1).isEmpty()) {
        MSStoreError(error, NSError::errorWithReason(MSReasonAmbiguous));
        return nullptr;
    }
    const QString name = match.captured(1);
    if (!functionName.match(name).hasMatch()) {
        MSStoreError(error, NSError::errorWithReason(MSReasonUnsupported));
        return nullptr;
    }
    // Evaluates just the matched declaration, not text around it. This defines the global that the
    // closure below looks up.
    if (!MSParser::parserParluneEvalJavaScript(match.captured(0), error))
        return nullptr;
    auto op =
        operatorWithParluneKeyValue({{MSElementKey::name, name},
                                     {MSElementKey::level, 1},
                                     {MSElementKey::argsCount, parameterCount(match.captured(2))}});
    op->computeParluneWithBlock(scriptFunction(name));
    return op;
}

// Keeps the class, so a copy can be treated as the same kind of operator.
std::shared_ptr<MSElement> MSFunctionOperator::copy() const {
    return std::make_shared<MSFunctionOperator>(*this);
}

// The argument count is stored here; other keys go to the base class.
bool MSFunctionOperator::setValue(const QVariant& value, const QString& key) {
    if (key == MSElementKey::argsCount)
        return assignInteger(value, argsCount_);
    return MSOperator::setValue(value, key);
}

// The base class writes its part first, then the block and the count are added to the same map.
void MSFunctionOperator::encodeWithCoder(QVariantMap& coder) const {
    MSOperator::encodeWithCoder(coder);
    coder.insert(MSElementKey::computeBlock, archivedComputeBlock());
    coder.insert(MSElementKey::argsCount, argsCount_);
}

void MSFunctionOperator::initWithCoder(const QVariantMap& coder) {
    MSOperator::initWithCoder(coder);
    restoreComputeBlock(coder.value(MSElementKey::computeBlock));
    // A count missing from the archive reads as 0.
    argsCount_ = coder.value(MSElementKey::argsCount).toLongLong();
}
