// Evaluates each argument with the expression engine and prints one line per argument:
// "value <%.17g>" or "error <reason code> <range location> <range length>".
// With --check the pre-check runs first and its failure is printed the same way.
// Options of the script route, taken in turn with the other arguments:
//   --define SOURCE  defines a function (a source starting with "function") or a constant by
//                    script source and stores it in the element table for the arguments after
//                    it; prints "defined <name> <argsCount>", "defined <name> constant" or an
//                    error line
//   --script LINE    prints "script <text>" with the script text of the line, then computes
//                    that text through the script engine; a conversion failure prints only
//                    its error line
//   --js TEXT        computes script text through the script engine

#include "engine/MSConstant.h"
#include "engine/MSElementTable.h"
#include "engine/MSExpressionHelper.h"
#include "engine/MSFunctionOperator.h"
#include "engine/MSParser.h"
#include "platform/foundation/NumberText.h"

#include <QString>
#include <cstdio>
#include <cstring>
#include <variant>

namespace {

const char* const defineOption = "--define";
const char* const scriptOption = "--script";
const char* const jsOption = "--js";
const QString functionPrefix = QStringLiteral("function");

void printError(const NSError& error, NSRange range) {
    std::printf("error %lld %lld %lld\n", static_cast<long long>(error.code()),
                static_cast<long long>(range.location), static_cast<long long>(range.length));
}

void printResult(const std::optional<double>& value, const std::optional<NSError>& error) {
    if (value)
        std::printf("value %s\n", qPrintable(platform::NumberText::general(*value, 17)));
    else
        printError(*error, error->errorRange().value_or(NSRange{}));
}

void evaluate(const QString& expression, bool check) {
    if (check) {
        // The check computes the line; a line that passes prints the value it found.
        std::optional<double> value;
        if (MSExpressionHelper::helperCheckParluneExpression(expression, printError, &value))
            printResult(value, std::nullopt);
        return;
    }
    std::optional<NSError> error;
    const std::optional<double> value =
        MSParser::parserParluneComputeExpression(expression, &error);
    printResult(value, error);
}

void define(const QString& source) {
    std::optional<NSError> error;
    if (source.startsWith(functionPrefix)) {
        if (auto op = MSFunctionOperator::operatorWithParluneJSFunction(source, &error)) {
            MSElementTable::defaultTable().setParluneElement(op);
            std::printf("defined %s %lld\n", qPrintable(op->name()),
                        static_cast<long long>(op->argsCount()));
            return;
        }
    } else if (auto constant = MSConstant::constantWithParluneJSValue(source, &error)) {
        MSElementTable::defaultTable().setParluneElement(constant);
        std::printf("defined %s constant\n", qPrintable(constant->name()));
        return;
    }
    printError(*error, NSRange{});
}

void computeScript(const QString& script) {
    std::optional<NSError> error;
    const std::optional<double> value =
        MSParser::parserParluneComputeExpressionInJavaScript(script, &error);
    printResult(value, error);
}

void convertAndCompute(const QString& line) {
    std::optional<NSError> error;
    const std::optional<MSJSItem> item =
        MSParser::parserParluneJSExpressionFromExpression(line, &error);
    if (!item) {
        printError(*error, error->errorRange().value_or(NSRange{}));
        return;
    }
    const auto* element = std::get_if<std::shared_ptr<MSElement>>(&*item);
    const QString script = element ? (*element)->stringValue() : std::get<QString>(*item);
    std::printf("script %s\n", qPrintable(script));
    computeScript(script);
}

} // namespace

int main(int argc, char** argv) {
    bool check = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
        check = true;
        first = 2;
    }
    for (int i = first; i < argc; ++i) {
        const bool takesOperand = std::strcmp(argv[i], defineOption) == 0 ||
                                  std::strcmp(argv[i], scriptOption) == 0 ||
                                  std::strcmp(argv[i], jsOption) == 0;
        if (!takesOperand) {
            evaluate(QString::fromLocal8Bit(argv[i]), check);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "engine-eval: %s needs an operand\n", argv[i]);
            return 2;
        }
        const QString operand = QString::fromLocal8Bit(argv[i + 1]);
        if (std::strcmp(argv[i], defineOption) == 0)
            define(operand);
        else if (std::strcmp(argv[i], scriptOption) == 0)
            convertAndCompute(operand);
        else
            computeScript(operand);
        ++i;
    }
    return 0;
}
