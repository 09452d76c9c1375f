/*
 * Runs the built parlune program as a child process and checks its exit status and both of its
 * outputs for help, version and mistaken arguments. A helper starts the process without a display,
 * waits for it to end and hands back what it printed; both tests feed it argument lists and
 * compare. Help and version must end with status 0 and an empty error output, mistakes with status
 * 2, an empty standard output and the usage below the first error line.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// The program as a person starts it from a terminal without a display: Qt's platform would have
// to be the X server's, which is not there.
ProgramRun parlune(const QStringList& arguments) {
    // Each run gets its own empty home folder. It is declared before the process and so destroyed
    // after it, which keeps the folder in place as long as the program may use it.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("PARLUNE_HOME"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    // The program is built next to the test programs.
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/parlune"), arguments);
    ProgramRun run;
    // False after 20 s without an end, and also when the program could not be started at all, so
    // the tests check this before anything else.
    run.finished = process.waitForFinished(20000);
    if (!run.finished) {
        process.kill();
        // Waits for the killed process to be gone, so that the exit status and the outputs read
        // below are final.
        process.waitForFinished();
    }
    // An exit code has a meaning only after a normal end. A crash or a kill gives -1, which no
    // test expects.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(ProgramCommandLine, HelpAndVersionPrintAndEndWithoutADisplay) {
    for (const char* help : {"--help", "-h"}) {
        const ProgramRun run = parlune({QString::fromLatin1(help)});
        ASSERT_TRUE(run.finished) << help;
        EXPECT_EQ(run.exitCode, 0) << help << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: parlune [options]\n")) << run.out.toStdString();
        for (const char* option : {"--data-dir DIR", "--language TAG", "--device phone|tablet",
                                   "--country CC", "-h, --help", "--version"})
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(option))) << option;
        EXPECT_EQ(run.err, "");
    }
    // Qt's words and their values are left to Qt.
    for (const QStringList& arguments :
         {QStringList{"--version"},
          QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "--version"},
          QStringList{"--version", "-qwindowtitle", "Parlune", "-stylesheet", "dark.qss"}}) {
        const std::string name = arguments.join(' ').toStdString();
        const ProgramRun version = parlune(arguments);
        ASSERT_TRUE(version.finished) << name;
        EXPECT_EQ(version.exitCode, 0) << name << version.err.toStdString();
        EXPECT_EQ(version.out, "Parlune 1.0.0\n") << name;
        EXPECT_EQ(version.err, "") << name;
    }
}

TEST(ProgramCommandLine, MistakesNameTheProblemThenShowTheUsage) {
    // The two spellings of --device, with a blank and with an equals sign, must give the same
    // message. A lone -- ends the options, so the --help behind it is a plain word and no call for
    // help.
    const struct {
        QStringList arguments;
        const char* firstLine;
    } cases[] = {
        {{"--frobnicate"}, "parlune: Unknown option 'frobnicate'."},
        {{"--device", "watch"}, "parlune: --device must be phone or tablet, not \"watch\""},
        {{"--device=watch"}, "parlune: --device must be phone or tablet, not \"watch\""},
        {{"--data-dir"}, "parlune: Missing value after '--data-dir'."},
        {{"--country", "Deutschland"},
         "parlune: --country needs a two-letter country code, not \"Deutschland\""},
        {{"--language", "klingon"}, "parlune: --language: \"klingon\" names no known language"},
        {{"--device", "tablet", "--version=2"}, "parlune: Unexpected value after '--version'."},
        {{"word"}, "parlune: Unexpected argument 'word'."},
        {{"--device", "tablet", "history.db"}, "parlune: Unexpected argument 'history.db'."},
        {{"-platform", "offscreen", "-reverse", "2+2"}, "parlune: Unexpected argument '2+2'."},
        {{"--", "--help"}, "parlune: Unexpected argument '--help'."},
    };
    for (const auto& c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        const ProgramRun run = parlune(c.arguments);
        ASSERT_TRUE(run.finished) << name;
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_EQ(run.out, "") << name;
        // Section 0 is the text before the first line break, and the section from 1 on is all that
        // follows it, so the usage must start on the second line.
        EXPECT_EQ(run.err.section('\n', 0, 0), QString::fromUtf8(c.firstLine)) << name;
        EXPECT_TRUE(run.err.section('\n', 1).startsWith("Usage: parlune [options]\n")) << name;
    }
}

} // namespace
