/*
 * Logs events through the shared Analytics object into a fresh data folder and reads them back
 * from disk. The tests call configure() before logging, which stands for the start of a launch.
 * Covered are the line format, moving a full file aside, and a blocked path, where events are lost
 * without disturbing the caller and the log mentions it once.
 */
#include "platform/services/Analytics.h"

#include "ServicesTest.h"
#include "platform/foundation/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using platform::Analytics;

class AnalyticsTest : public ServicesTest {
protected:
    void TearDown() override {
        // The limit sits on the shared object and would carry over into the next test.
        analytics().setMaximumFileSize(Analytics::kDefaultMaximumFileSize);
        ServicesTest::TearDown();
    }
    static Analytics& analytics() { return Analytics::shared(); }
    // A file that cannot be opened gives an empty list. Empty pieces are skipped because splitting
    // text that ends in a newline leaves one at the end.
    static QList<QJsonObject> lines(const QString& path) {
        QFile file(path);
        QList<QJsonObject> objects;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    objects.append(QJsonDocument::fromJson(line).object());
        return objects;
    }
};

} // namespace

TEST_F(AnalyticsTest, EventsAreJsonLinesInTheDataFolder) {
    analytics().configure();
    EXPECT_EQ(analytics().filePath(), home.path() + "/Analytics/events.jsonl");
    analytics().logEvent("AppLaunchFromBackground");
    analytics().logEvent("Picked", {{"skin", 3}});
    const auto events = lines(analytics().filePath());
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].value("event").toString(), "AppLaunchFromBackground");
    EXPECT_TRUE(events[0].value("parameters").toObject().isEmpty());
    EXPECT_EQ(events[1].value("parameters").toObject().value("skin").toInt(), 3);
    // The time comes from the fixture's manual clock, in UTC with milliseconds, so it can be
    // compared exactly.
    EXPECT_EQ(events[1].value("time").toString(), clock->now().toUTC().toString(Qt::ISODateWithMs));
}

TEST_F(AnalyticsTest, AFullFileIsMovedAsideSoAtMostTwoAreKept) {
    analytics().configure();
    analytics().setMaximumFileSize(200);
    for (int i = 0; i < 40; ++i)
        analytics().logEvent(QStringLiteral("event%1").arg(i));
    const QString previous = home.path() + "/Analytics/events.1.jsonl";
    // The limit is 200 bytes; the bound of 300 leaves room for a line that goes past it.
    EXPECT_LT(QFile(analytics().filePath()).size(), 300);
    EXPECT_LT(QFile(previous).size(), 300);
    // Forty events fill the file many times over, yet only the current file and one earlier one
    // remain.
    EXPECT_EQ(QDir(home.path() + "/Analytics").entryList(QDir::Files).size(), 2);
    EXPECT_EQ(lines(analytics().filePath()).last().value("event").toString(), "event39");
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenDropsEventsQuietly) {
    analytics().configure();
    // A folder where the file should be: neither writable nor removable as a file.
    ASSERT_TRUE(QDir().mkpath(analytics().filePath() + "/blocked"));
    analytics().logEvent("Lost");
    // A limit of 0 brings moving the file aside into play as well; the folder must still be in
    // place afterwards.
    analytics().setMaximumFileSize(0);
    analytics().logEvent("Lost too");
    EXPECT_TRUE(QFileInfo(analytics().filePath()).isDir());
}

TEST_F(AnalyticsTest, AnEventFileThatCannotBeWrittenIsReportedOncePerLaunch) {
    const struct {
        const char* name;
        void (*block)(const QString& home);
    } cases[] = {
        {"a folder where the file should be",
         [](const QString& home) { QDir().mkpath(home + "/Analytics/events.jsonl/blocked"); }},
        {"a file where the folder should be",
         [](const QString& home) {
             // The case before left a folder here, which must go before a file can take its name.
             QDir(home + "/Analytics").removeRecursively();
             QFile file(home + "/Analytics");
             file.open(QIODevice::WriteOnly);
         }},
    };
    for (const auto& c : cases) {
        c.block(home.path());
        // Each configure() begins a new launch, so the report is due again in the second pass,
        // which has a log capture of its own.
        for (int launch = 0; launch < 2; ++launch) {
            LogCapture log;
            analytics().configure();
            for (int i = 0; i < 50; ++i)
                analytics().logEvent(QStringLiteral("event%1").arg(i));
            // Either wording counts as the report, and fifty lost events must give exactly one
            // between them.
            EXPECT_EQ(
                log.lines().filter("dropped").size() + log.lines().filter("not written").size(), 1)
                << c.name << "\n"
                << qPrintable(log.lines().join("\n"));
        }
    }
}
