// Evaluates each argument with the expression engine and prints one line per argument:
// "value <%.17g>" or "error <reason code> <range location> <range length>".
// With --check the pre-check runs first and its failure is printed the same way.

#include "engine/MSExpressionHelper.h"
#include "engine/MSParser.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {

void printError(const NSError& error, NSRange range) {
    std::printf("error %lld %lld %lld\n", static_cast<long long>(error.code()),
                static_cast<long long>(range.location), static_cast<long long>(range.length));
}

void evaluate(const QString& expression, bool check) {
    if (check) {
        bool failed = false;
        MSExpressionHelper::helperCheckParluneExpression(expression,
                                                         [&](const NSError& error, NSRange range) {
                                                             printError(error, range);
                                                             failed = true;
                                                         });
        if (failed)
            return;
    }
    std::optional<NSError> error;
    const std::optional<double> value =
        MSParser::parserParluneComputeExpression(expression, &error);
    if (value)
        std::printf("value %.17g\n", *value);
    else
        printError(*error, error->errorRange().value_or(NSRange{}));
}

} // namespace

int main(int argc, char** argv) {
    bool check = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
        check = true;
        first = 2;
    }
    for (int i = first; i < argc; ++i)
        evaluate(QString::fromLocal8Bit(argv[i]), check);
    return 0;
}
