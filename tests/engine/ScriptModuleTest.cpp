/*
 * Checks that plain arithmetic works without the script module and that script calls fail cleanly
 * when the module cannot be found. What is loaded belongs to the whole process, so each check is a
 * function run in a child process, and its verdict travels back as the exit code with the reason
 * on stderr.
 */
#include "EngineTestSupport.h"

#include "engine/MSConstant.h"
#include "engine/MSParser.h"
#include "engine/ScriptModule.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>

namespace {

// Each check runs in a freshly started copy of this program, where nothing has loaded the
// script module yet. The check returns what went wrong, or an empty text.
class ScriptModuleTest : public ::testing::Test {
protected:
    // The "threadsafe" style starts the program again for the child instead of only forking, so
    // libraries loaded by earlier tests are not inherited.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    static void runFresh(const std::function<QString()>& check) {
        // An empty problem text exits with 0 and passes; otherwise the text is printed and the
        // code is 1. The empty pattern accepts whatever is on stderr.
        EXPECT_EXIT(
            {
                const QString problem = check();
                std::fputs(qPrintable(problem), stderr);
                std::exit(problem.isEmpty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

TEST_F(ScriptModuleTest, PlainLineComputesWithoutLoadingJavaScriptCore) {
    runFresh([] {
        std::optional<NSError> error;
        const std::optional<double> value =
            MSParser::parserParluneComputeExpression(QStringLiteral("2+3*4-sin(0)"), &error);
        // 2 + 12 - 0 is 14, with precedence and a function call both handled natively.
        if (value != 14.0)
            return QStringLiteral("the line did not compute to 14");
        if (ScriptModule::isLoaded())
            return QStringLiteral("the script module was loaded");
        // RTLD_NOLOAD returns a handle only for a library already in the process, so asking does
        // not load it.
        if (dlopen("libjavascriptcoregtk-4.1.so.0", RTLD_NOW | RTLD_NOLOAD))
            return QStringLiteral("JavaScriptCore is mapped");
        return QString();
    });
}

TEST_F(ScriptModuleTest, MissingModuleFailsEveryScriptRouteWithCodedError) {
    runFresh([] {
        // This must come before the first script call, so that the search for the module sees
        // nothing but this absent path.
        ScriptModule::setCandidates({QStringLiteral("/nonexistent/libparlune-script.so")});
        std::optional<NSError> computeError;
        if (MSParser::parserParluneComputeExpressionInJavaScript(QStringLiteral("1+2"),
                                                                 &computeError))
            return QStringLiteral("a script computed without the module");
        std::optional<NSError> constantError;
        if (MSConstant::constantWithParluneJSValue(QStringLiteral("var kMissing = 3;"),
                                                   &constantError))
            return QStringLiteral("a script constant was made without the module");
        for (const std::optional<NSError>& error : {computeError, constantError}) {
            if (!error || error->code() != MSReasonComputeFailed)
                return QStringLiteral("no compute-failed error");
            if (!error->localizedDescription().contains(
                    QLatin1String("/nonexistent/libparlune-script.so")))
                return QStringLiteral("the error does not name the module: ") +
                       error->localizedDescription();
        }
        return QString();
    });
}

} // namespace
