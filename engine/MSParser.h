#pragma once

#include "engine/MSElement.h"
#include "engine/NSError.h"

#include <optional>

// Computes an expression text: scan, order into reverse-Polish form, evaluate.
// Every operation judges failure by its own error and answers none on any failure; the caller's
// error slot, when given, only receives that error.
class MSParser {
public:
    // While one lives on a thread, computing the text computed last there answers that result
    // again without the work: a pre-check followed by the computation it allowed costs one
    // computation. Open one only where nothing can change the element table in between.
    class RepeatScope {
    public:
        RepeatScope();
        ~RepeatScope();
        RepeatScope(const RepeatScope&) = delete;
        RepeatScope& operator=(const RepeatScope&) = delete;
    };

    static std::optional<double> parserParluneComputeExpression(const QString& expression,
                                                                std::optional<NSError>* error);
    static std::optional<MSElementList>
    parseToReversePolishFromString(const QString& expression, std::optional<NSError>* error);
    static std::optional<double> parseComputeFromReversePolishArray(const MSElementList& elements,
                                                                    std::optional<NSError>* error);
};
