#pragma once

#include "engine/NSError.h"
#include "engine/NSRange.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class MSIncrementalParser;

// Questions about an expression text asked before or beside its computation.
class MSExpressionHelper {
public:
    // (error, character range of the failure)
    using FailureBlock = std::function<void(const NSError& error, NSRange range)>;

    // Whether the text computes to a value; on NO the block, when given, receives the error.
    static bool helperCheckParluneExpression(const QString& expression, const FailureBlock& block);
    // The same check, which computes the text anyway; on YES `value` receives the value, so the
    // caller need not compute it again.
    static bool helperCheckParluneExpression(const QString& expression, const FailureBlock& block,
                                             std::optional<double>* value);
    // The same check, computing through a parser that resumes from the line it computed last.
    static bool helperCheckParluneExpression(const QString& expression, const FailureBlock& block,
                                             std::optional<double>* value,
                                             MSIncrementalParser& parser);
    // The range of the element at a character and, for a bracket, of the partner bracket.
    static QList<NSRange> helperParluneElementRangeIn(const QString& expression, qsizetype index);
};
