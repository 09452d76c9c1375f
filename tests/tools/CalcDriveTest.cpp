#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct DriveRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

DriveRun calcDrive(const QStringList& arguments) {
    // Tools are built next to the test programs.
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/calc-drive"),
                  arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CalcDriveTest, PressesKeysOnTheRealScreenAndPrintsWhatItShows) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("shot.png");
    const DriveRun run = calcDrive({"--data-dir", dir.path(), "--network", "offline", "--keys",
                                    "1 + 2 =", "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QJsonParseError error;
    const QJsonObject state = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    EXPECT_EQ(state["screen"].toString(), "QVCaculatorViewController");
    EXPECT_EQ(state["line"].toString(), "1+2=");
    EXPECT_EQ(state["result"].toString(), "3");
    EXPECT_EQ(state["history"].toArray(), QJsonArray({"1+2=3"}));
    EXPECT_GT(state["startupMs"].toDouble(), 0);
    EXPECT_EQ(QImage(shot).size(), QSize(390, 844));

    const DriveRun again = calcDrive({"--data-dir", dir.path(), "--keys", "4 ÷ 8 ="});
    const QJsonObject later = QJsonDocument::fromJson(again.out).object();
    EXPECT_EQ(later["history"].toArray(), QJsonArray({"1+2=3", "4÷8=0.5"}))
        << "the data folder keeps the history between runs";
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stored files as damage and hand edits leave them: the program starts, works and stores, and
// keeps each damaged file beside the new one as it was.
TEST(CalcDriveTest, DamagedStoredFilesNeverStopTheProgram) {
    const struct {
        const char* name;
        QByteArray preferences;
        QByteArray history;
        bool preferencesSetAside;
    } rows[] = {
        // Piano keys at a speed that is no number.
        {"speed not a number",
         "[General]\nKey_Speed_Rate=nan\nkeySelectButtonSound=3\n"
         "[__types]\nKey_Speed_Rate=float\nkeySelectButtonSound=integer\n",
         {},
         false},
        {"endless speed",
         "[General]\nKey_Speed_Rate=inf\nkeySelectButtonSound=4\n"
         "[__types]\nKey_Speed_Rate=float\nkeySelectButtonSound=integer\n",
         {},
         false},
        {"junk everywhere", QByteArray("\x00\xff junk\n", 9), "not a database\n", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString preferences = dir.filePath("Preferences/app.parlune.calculator.ini");
        const QString history = dir.filePath("Documents/History/history.sqlite");
        writeFile(preferences, row.preferences);
        if (!row.history.isEmpty())
            writeFile(history, row.history);

        const DriveRun run = calcDrive({"--data-dir", dir.path(), "--keys", "1 + 2 ="});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const QJsonObject state = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(state["result"].toString(), "3");
        EXPECT_EQ(state["history"].toArray(), QJsonArray({"1+2=3"}));
        if (row.preferencesSetAside) {
            EXPECT_EQ(contents(preferences + ".corrupt"), row.preferences);
        }
        if (!row.history.isEmpty()) {
            EXPECT_EQ(contents(history + ".corrupt"), row.history);
        }
    }
}

TEST(CalcDriveTest, RefusesUnknownKeysAndOptions) {
    for (const QStringList& arguments :
         {QStringList{"--keys", "1 ^ 2"}, QStringList{"--skin", "two"}, QStringList{"--frobnicate"},
          QStringList{"--network", "dialup"}}) {
        const DriveRun run = calcDrive(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("usage: calc-drive"));
    }
}

} // namespace
