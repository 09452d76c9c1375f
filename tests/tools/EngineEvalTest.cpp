#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(runEngineEval({"12.5+3x(4-1)", "0.1+0.2", "-0", "7÷0", "1,2", "12 3"}),
              QStringLiteral("value 21.5\n"
                             "value 0.30000000000000004\n"
                             "value -0\n"
                             "error 19491025 1 1\n"
                             "error 19491025 0 0\n"
                             "error 19491025 0 0\n"));
}

TEST(EngineEvalTest, CheckRunsThePreCheckFirst) {
    EXPECT_EQ(runEngineEval({"--check", "12 3", "(1+2", "", "50%"}),
              QStringLiteral("error 17930121 0 4\n"
                             "error 19450806 0 1\n"
                             "error 19491025 0 0\n"
                             "value 0.5\n"));
}

} // namespace
