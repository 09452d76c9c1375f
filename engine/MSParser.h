#pragma once

#include "engine/JSValue.h"
#include "engine/MSElement.h"
#include "engine/MSOperator.h"
#include "engine/MSStack.h"
#include "engine/NSError.h"

#include <optional>
#include <variant>

// An item of script conversion: a number or constant element, or the script text of a
// sub-expression.
using MSJSItem = std::variant<std::shared_ptr<MSElement>, QString>;

// Computes an expression text: scan, order into reverse-Polish form, evaluate. The script route
// writes the same reverse-Polish form as script text and evaluates script text in the element
// table's script context.
// Every operation judges failure by its own error and answers none on any failure; the caller's
// error slot, when given, only receives that error.
class MSParser {
public:
    static std::optional<double> parserParluneComputeExpression(const QString& expression,
                                                                std::optional<NSError>* error);
    static std::optional<MSElementList>
    parseToReversePolishFromString(const QString& expression, std::optional<NSError>* error);
    static std::optional<double> parseComputeFromReversePolishArray(const MSElementList& elements,
                                                                    std::optional<NSError>* error);

    // The steps of the native route, for a caller that computes a text element by element.
    // One element of the scanned text moved to the reverse-Polish output or the operator stack.
    static std::optional<NSError>
    parseParluneReversePolishStep(const std::shared_ptr<MSElement>& element,
                                  MSStack<std::shared_ptr<MSElement>>& output,
                                  MSStack<std::shared_ptr<MSOperator>>& operators);
    // Element `index` of a reverse-Polish list computed onto the values; the element after it
    // decides how a percent sign reads.
    static std::optional<NSError> parseParluneComputeStep(const MSElementList& elements,
                                                          qsizetype index, MSStack<double>& values);
    // The value left once every element is computed, or the first failure.
    static std::optional<double> parseParluneComputeResult(MSStack<double>& values,
                                                           std::optional<NSError> failed,
                                                           std::optional<NSError>* error);

    // The script text of an expression; an expression that is one number or constant gives a
    // copy of that element.
    static std::optional<MSJSItem>
    parserParluneJSExpressionFromExpression(const QString& expression,
                                            std::optional<NSError>* error);
    static std::optional<MSJSItem>
    parseToJSExpressionFromReversePolishArray(const MSElementList& elements,
                                              std::optional<NSError>* error);
    // One operator applied to its arguments (lowest first) as script text.
    static std::optional<QString> toolJSExpByOperator(const std::shared_ptr<MSOperator>& op,
                                                      const QList<MSJSItem>& args,
                                                      std::optional<NSError>* error);
    // A script that throws, or runs past the context's time limit, fails with its exception's
    // text as the description.
    static std::optional<JSValue> parserParluneEvalJavaScript(const QString& script,
                                                              std::optional<NSError>* error);
    // Script text evaluated to a number; anything but a number, and positive infinity, fails.
    static std::optional<double>
    parserParluneComputeExpressionInJavaScript(const QString& script,
                                               std::optional<NSError>* error);
};
