#include <QCoreApplication>
#include <QFile>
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
    EXPECT_TRUE(state["ads"].isArray());
    EXPECT_TRUE(state["ads"].toArray().isEmpty()) << "offline, no ad is on screen";
    EXPECT_EQ(QImage(shot).size(), QSize(390, 844));

    const DriveRun again =
        calcDrive({"--data-dir", dir.path(), "--country", "cn", "--keys", "4 ÷ 8 ="});
    const QJsonObject later = QJsonDocument::fromJson(again.out).object();
    EXPECT_EQ(later["history"].toArray(), QJsonArray({"1+2=3", "4÷8=0.5"}))
        << "the data folder keeps the history between runs";
}

TEST(CalcDriveTest, ReachesTheCalculatorAfterTheLaunchScreenOnEveryPath) {
    QTemporaryDir dir;
    // Consent is not asked here, so the second run with a network tries the cold-start ad.
    QFile settings(dir.filePath("Settings.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"consentRegion": "other"})");
    settings.close();
    for (const char* network : {"offline", "wifi", "wifi", "cellular"}) {
        const DriveRun run = calcDrive({"--data-dir", dir.path(), "--network", network});
        ASSERT_EQ(run.exitCode, 0) << network << run.err.constData();
        EXPECT_EQ(QJsonDocument::fromJson(run.out).object()["screen"].toString(),
                  "QVCaculatorViewController")
            << network;
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("SearchIndex/items.json")));
}

TEST(CalcDriveTest, RefusesUnknownKeysAndOptions) {
    for (const QStringList& arguments :
         {QStringList{"--keys", "1 ^ 2"}, QStringList{"--skin", "two"}, QStringList{"--frobnicate"},
          QStringList{"--network", "dialup"}, QStringList{"--country", "china"}}) {
        const DriveRun run = calcDrive(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("usage: calc-drive"));
    }
}

} // namespace
