/*
 * Runs the engine-eval tool as a separate process and compares its whole standard output with the
 * expected lines. Arguments are handled from left to right, and expressions that fail print an
 * error line in their place, so one run can cover many cases in a fixed order.
 */
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Exit code 0 is expected even where error lines are, since a failed expression counts as a result
// and doesn't stop the arguments after it.
QString runEngineEval(const QStringList& arguments) {
    // Tools are built next to the test programs.
    const QString bin = QCoreApplication::applicationDirPath();
    QProcess process;
    process.start(bin + QStringLiteral("/engine-eval"), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(EngineEvalTest, PrintsOneLinePerArgument) {
    // "x" multiplies, so the first is 12.5 + 3 × 3 = 21.5. The second shows the full double value
    // without rounding, and "-0" keeps its sign.
    EXPECT_EQ(runEngineEval({"12.5+3x(4-1)", "0.1+0.2", "-0", "7÷0", "1,2", "12 3"}),
              QStringLiteral("value 21.5\n"
                             "value 0.30000000000000004\n"
                             "value -0\n"
                             "error 19491025 1 1\n"
                             "error 19491025 0 0\n"
                             "error 19491025 0 0\n"));
}

TEST(EngineEvalTest, CheckRunsThePreCheckFirst) {
    // "12 3" gets another error here than in the test above, which shows that the pre-check
    // answers first. "50%" passes it and is evaluated to 0.5.
    EXPECT_EQ(runEngineEval({"--check", "12 3", "(1+2", "", "50%"}),
              QStringLiteral("error 17930121 0 4\n"
                             "error 19450806 0 1\n"
                             "error 19491025 0 0\n"
                             "value 0.5\n"));
}

TEST(EngineEvalTest, ScriptOptionsRunLeftToRight) {
    // Definitions and scripts share one state: k is 3, so "k+1" gives 4; after "k = 5", "2k" gives
    // 10. A function is reported with its parameter count, and a refused definition doesn't end
    // the run. "--script" prints the script and then its value, but "50%" fails there and leaves
    // just an error line.
    EXPECT_EQ(runEngineEval({"--define",
                             "var k = 3;",
                             "k+1",
                             "--js",
                             "k = 5",
                             "2k",
                             "--define",
                             "function f(a, b) {return a*b}",
                             "2+f(3,4)",
                             "--define",
                             "function g( ) {return 7}",
                             "--define",
                             "varx = 3;",
                             "--define",
                             "function 1f(a) {return a}",
                             "--script",
                             "1+f(2,3)",
                             "--script",
                             "5",
                             "--script",
                             "50%",
                             "--js",
                             "1/0",
                             "--js",
                             "(1+",
                             "7÷0"}),
              QStringLiteral("defined k constant\n"
                             "value 4\n"
                             "value 5\n"
                             "value 10\n"
                             "defined f 2\n"
                             "value 14\n"
                             "defined g 0\n"
                             "error 9761114 0 0\n"
                             "error 17930121 0 0\n"
                             "script (1+f(2,3))\n"
                             "value 7\n"
                             "script 5\n"
                             "value 5\n"
                             "error 19890604 2 1\n"
                             "error 19491025 0 0\n"
                             "error 19491025 0 0\n"
                             "error 19491025 1 1\n"));
}

} // namespace
