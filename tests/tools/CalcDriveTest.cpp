/*
 * Runs the calc-drive tool as a separate process and checks its exit code, the JSON state it
 * prints and the files it leaves behind. A temporary data folder stands for one installation: runs
 * that share it are successive launches, so their order matters, and a fresh start needs a new
 * folder. calcDrive() returns the raw outcome of a run, while driveState() expects success and
 * returns the parsed state. Files the tool should find at launch are written into the folder
 * beforehand.
 */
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
#include <sqlite3.h>

#include <optional>

namespace {

// The outcome of one run. An exit code of -1 marks a crash, so it can't be mistaken for the codes
// the tests expect: 0 for success, 2 for bad arguments and 3 for a tap that found nothing.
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
    // EXPECT, because ASSERT can't be used in a function that returns a value. After a minute
    // without an end the test is marked failed, and the QProcess destructor kills the tool.
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash has no exit code of its own.
    const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {exitCode, process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CalcDriveTest, PressesKeysOnTheRealScreenAndPrintsWhatItShows) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("shot.png");
    const DriveRun run = calcDrive({"--data-dir", dir.path(), "--network", "offline", "--keys",
                                    "1 + 2 =", "--screenshot", shot});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QJsonParseError error;
    const QJsonObject state = QJsonDocument::fromJson(run.out, &error).object();
    // Checked before the fields, because output that doesn't parse becomes an empty object and
    // each field check would then fail without showing the real cause.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.constData();
    EXPECT_EQ(state["screen"].toString(), "QVCaculatorViewController");
    EXPECT_EQ(state["line"].toString(), "1+2=");
    EXPECT_EQ(state["result"].toString(), "3");
    EXPECT_EQ(state["history"].toArray(), QJsonArray({"1+2=3"}));
    EXPECT_GT(state["startupMs"].toDouble(), 0);
    EXPECT_TRUE(state["ads"].isArray());
    EXPECT_TRUE(state["ads"].toArray().isEmpty()) << "offline, no ad is on screen";
    // A missing or unreadable picture loads as a null image of size 0 by 0, so this also proves
    // that the screenshot was written.
    EXPECT_EQ(QImage(shot).size(), QSize(390, 844));

    // A second launch on the same folder. The history runs from oldest to newest, so the new line
    // has to follow the one the first launch stored.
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
    // The order counts, as the four launches share a folder: the offline one comes before any
    // network was seen, the first "wifi" run is the first with one, and the second "wifi" run
    // starts from what that left.
    for (const char* network : {"offline", "wifi", "wifi", "cellular"}) {
        const DriveRun run = calcDrive({"--data-dir", dir.path(), "--network", network});
        ASSERT_EQ(run.exitCode, 0) << network << run.err.constData();
        EXPECT_EQ(QJsonDocument::fromJson(run.out).object()["screen"].toString(),
                  "QVCaculatorViewController")
            << network;
    }
    // Looked for once after the loop, so this doesn't tell which of the launches wrote the index.
    EXPECT_TRUE(QFile::exists(dir.filePath("SearchIndex/items.json")));
}

// For runs that have to succeed. Output that can't be parsed gives an empty object; a field looked
// up there is undefined, which differs from JSON null, so even the checks for "no alert" fail
// instead of passing by accident.
QJsonObject driveState(const QStringList& arguments) {
    const DriveRun run = calcDrive(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    return QJsonDocument::fromJson(run.out).object();
}

// Settings that keep the store lookups of the update check on this machine.
void keepStoreLookupsLocal(const QTemporaryDir& dir) {
    QFile settings(dir.filePath("Settings.json"));
    // A failed ASSERT leaves only this helper; the calling test is marked failed but carries on.
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        R"({"storeLookupHost": "http://127.0.0.1:9", "storeHost": "http://127.0.0.1:9"})");
}

// Three launches on the German folder build on each other: the first is asked and gives no answer,
// so the second meets the question again and taps "Accept", and the third must not be asked.
TEST(CalcDriveTest, FirstRunAsksForConsentOrTrackingAndATapAnswers) {
    QTemporaryDir dir;
    keepStoreLookupsLocal(dir);
    const QStringList germany{"--data-dir", dir.path(), "--network", "wifi", "--country", "de"};
    const QJsonObject asked = driveState(germany);
    EXPECT_EQ(asked["alert"].toObject()["title"].toString(), "Your privacy");
    EXPECT_EQ(asked["alert"].toObject()["actions"].toArray(), QJsonArray({"Decline", "Accept"}));

    const QJsonObject answered = driveState(germany + QStringList{"--tap", "Accept"});
    EXPECT_EQ(answered["alert"], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(answered["screen"].toString(), "QVCaculatorViewController");

    // Consent given and a network seen: the next launch shows a cold-start app-open ad, and
    // the calculator takes over at the 10 s limit while the ad stays up.
    const QJsonObject next = driveState(germany + QStringList{"--wait", "12"});
    EXPECT_EQ(next["alert"], QJsonValue(QJsonValue::Null)) << "not asked again";
    // The wait of 12 s outlasts the 10 s limit, so the calculator must be the screen by now even
    // though the ad is still listed.
    EXPECT_EQ(next["screen"].toString(), "QVCaculatorViewController");
    EXPECT_TRUE(
        next["ads"].toArray().contains(QJsonObject{{"kind", "appOpen"}, {"network", "Admob"}}));

    // A new folder, since the first already holds an answer. A tap that finds no control ends the
    // run with code 3, so the success driveState() expects also proves that an "Allow" button was
    // shown.
    QTemporaryDir china;
    keepStoreLookupsLocal(china);
    const QJsonObject tracking = driveState(
        {"--data-dir", china.path(), "--network", "wifi", "--country", "cn", "--tap", "Allow"});
    EXPECT_EQ(tracking["alert"], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(tracking["screen"].toString(), "QVCaculatorViewController");
}

// Replaces the file at `path`, making its folders first because QFile doesn't create them. The
// file closes on leaving the function, so the bytes are written out before a tool started
// afterwards reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file reads the same as an empty one. The callers compare with bytes that are not
// empty, so a missing ".corrupt" copy still fails their check.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stored files as damage and hand edits leave them: the program starts, works and stores, and
// keeps each damaged file beside the new one as it was.
TEST(CalcDriveTest, DamagedStoredFilesNeverStopTheProgram) {
    // An empty `history` means that no database is put in place beforehand. `preferencesSetAside`
    // is set where the whole file is junk; for the two rows that are readable but hold an unusable
    // speed, the test doesn't look for a copy. The junk preferences are given with a length
    // because they start with a zero byte, where a plain C string would end.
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
        // Exactly one line: with a junk database in place, the tool must have started a new one
        // and stored into it.
        EXPECT_EQ(state["history"].toArray(), QJsonArray({"1+2=3"}));
        if (row.preferencesSetAside) {
            EXPECT_EQ(contents(preferences + ".corrupt"), row.preferences);
        }
        if (!row.history.isEmpty()) {
            EXPECT_EQ(contents(history + ".corrupt"), row.history);
        }
    }
}

QStringList audioFiles(const QString& log) {
    QFile file(log);
    QStringList names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    // The log holds one JSON object per line. The empty piece after the last newline parses to an
    // empty object, which the test of the event name drops along with events of other kinds.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event["event"].toString() == "file")
            names << event["name"].toString();
    }
    return names;
}

// A person with a mouse: from each calculator, settings, a new sound, a new skin, close.
TEST(CalcDriveTest, SettingsChangeTheSoundAndTheSkinFromEitherCalculator) {
    QTemporaryDir dir;
    // The rows share the folder and build on each other. The first starts from skin 0 and ends on
    // the classic calculator by picking "Skin 9"; the second names no starting skin and has to get
    // back to the other calculator with "Skin 5".
    const struct {
        QStringList arguments;
        QString soundRow;
        QString skin;
        QString screenAfter;
        QString sample;
    } runs[] = {
        {{"--skin", "0"},
         "Piano sound",
         "Skin 9",
         "OXLOClassicCalcViewController",
         "piano/P_1.mp3"},
        {{}, "Da Da", "Skin 5", "QVCaculatorViewController", "sounds/dada.mp3"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.screenAfter.toStdString());
        // Named after the final screen, which differs between the rows, so each row reads only its
        // own log.
        const QString log = dir.filePath(run.screenAfter + ".jsonl");
        qputenv("PARLUNE_AUDIO_LOG", log.toLocal8Bit());
        // This launch only looks: it stops on the sounds screen to show that the wanted row is
        // there and that no alert covers it. The tool inherits the log variable from this process.
        const DriveRun opened =
            calcDrive(QStringList{"--data-dir", dir.path(), "--language", "en", "--network",
                                  "offline", "--tap", "Settings", "--tap", "Sounds"} +
                      run.arguments);
        ASSERT_EQ(opened.exitCode, 0) << opened.err.constData();
        const QJsonObject sounds = QJsonDocument::fromJson(opened.out).object();
        EXPECT_EQ(sounds["screens"].toArray().last().toString(), "QVSoundsViewController");
        EXPECT_TRUE(sounds["texts"].toArray().contains(run.soundRow));
        EXPECT_EQ(sounds["alert"], QJsonValue(QJsonValue::Null));

        const DriveRun changed = calcDrive(
            {"--data-dir", dir.path(),   "--language", "en",       "--network", "offline",
             "--keys",     "1",          "--tap",      "Settings", "--tap",     "Sounds",
             "--tap",      run.soundRow, "--tap",      "Back",     "--tap",     "Change skin",
             "--tap",      run.skin,     "--tap",      "Close",    "--wait",    "1"});
        // Unset before this launch is checked, because a failing ASSERT returns at once and would
        // leave the variable to later tests.
        qunsetenv("PARLUNE_AUDIO_LOG");
        ASSERT_EQ(changed.exitCode, 0) << changed.err.constData();
        const QJsonObject after = QJsonDocument::fromJson(changed.out).object();
        EXPECT_EQ(after["screen"].toString(), run.screenAfter);
        // The list runs from the root screen to the top one. Two entries mean that "Close" took
        // down the settings with everything above them and left a single calculator on the root.
        EXPECT_EQ(after["screens"].toArray(),
                  QJsonArray({"OXLOHomeViewController", run.screenAfter}));
        EXPECT_EQ(after["alert"], QJsonValue(QJsonValue::Null));
        // Both launches of the row get the same log path and a key is pressed before the sound
        // changes, so earlier samples may be listed; only the last one has to be the new sound.
        EXPECT_EQ(audioFiles(log).last(), run.sample);
    }
}

// The names the help gives picture-only buttons and skin thumbnails hold in German too.
TEST(CalcDriveTest, TheHelpsNamesForPictureButtonsAndSkinsHoldInEveryLanguage) {
    QTemporaryDir dir;
    // The run mixes German texts with names such as "Settings", "Back" and "Close". An unmatched
    // name would end it with code 3, so exit code 0 shows that both sorts were found.
    const DriveRun run = calcDrive(
        {"--data-dir", dir.path(), "--language", "de",    "--network", "offline", "--tap",
         "Settings",   "--tap",    "Töne",       "--tap", "Back",      "--tap",   "Design ändern",
         "--tap",      "Skin 9",   "--tap",      "Close", "--wait",    "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject state = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(state["screen"].toString(), "OXLOClassicCalcViewController");
    EXPECT_EQ(state["screens"].toArray(),
              QJsonArray({"OXLOHomeViewController", "OXLOClassicCalcViewController"}));
}

TEST(CalcDriveTest, ListsTheShownControlsAsAssistiveToolsReadThem) {
    QTemporaryDir dir;
    const DriveRun run =
        calcDrive({"--data-dir", dir.path(), "--language", "en", "--network", "offline", "--sound",
                   "1", "--tap", "Settings", "--tap", "Sounds", "--list-accessible"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject state = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(state["screens"].toArray().last().toString(), "QVSoundsViewController");
    EXPECT_TRUE(state["texts"].isArray()) << "the other fields stay";
    // Only list items are collected, so other controls on the screen don't affect the comparison,
    // which covers both the names and their order.
    QJsonArray items;
    QStringList checked;
    for (const QJsonValue& control : state["accessible"].toArray()) {
        const QJsonObject object = control.toObject();
        if (object["role"].toString() != "ListItem")
            continue;
        items.append(object["name"]);
        if (object["state"].toArray().contains("checked"))
            checked.append(object["name"].toString());
    }
    EXPECT_EQ(items,
              QJsonArray({"Silent", "Da Da", "Dong Dong", "Piano sound", "Voice broadcast"}));
    // "--sound 1" must show as a check mark on "Da Da", the second of the five rows, and on no
    // other row.
    EXPECT_EQ(checked, QStringList{"Da Da"});
    const DriveRun plain = calcDrive({"--data-dir", dir.path(), "--network", "offline"});
    EXPECT_FALSE(QJsonDocument::fromJson(plain.out).object().contains("accessible"))
        << "only when asked for";
}

// A finished line that meets a locked history is retried for about 10 s. A skin picked in the
// settings meanwhile releases the screen the line was typed on; the retry must leave it alone.
TEST(CalcDriveTest, ARetriedHistoryWriteOutlivesTheScreenASkinChangeReleased) {
    QTemporaryDir dir;
    // This launch creates the database and stores the one line that has to survive, so the
    // connection below opens the tool's real file.
    ASSERT_EQ(calcDrive({"--data-dir", dir.path(), "--keys", "1 + 1 ="}).exitCode, 0);
    sqlite3* other = nullptr;
    const QByteArray history = dir.filePath("Documents/History/history.sqlite").toUtf8();
    ASSERT_EQ(sqlite3_open(history.constData(), &other), SQLITE_OK);
    // IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would take none until a
    // statement needs it. The tool can still read the stored line but can't add one.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The wait of 12 s outlasts the retries, so they run out while the tool is still alive and the
    // screen that typed the line is gone.
    const DriveRun run = calcDrive({"--data-dir", dir.path(), "--network", "offline", "--keys",
                                    "2 + 2 =", "--tap", "Settings", "--tap", "Change skin", "--tap",
                                    "Skin 9", "--tap", "Close", "--wait", "12"});
    // calcDrive() returns after the tool has ended, so the lock was held for its whole run. It is
    // released before the checks, which may leave the test early.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QJsonObject state = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(state["screen"].toString(), "OXLOClassicCalcViewController");
    EXPECT_EQ(state["history"].toArray(), QJsonArray({"1+1=2"})) << "the locked line is not kept";
}

TEST(CalcDriveTest, InChinaATencentClientThatCannotStartLeavesInterstitialsToTheOthers) {
    // Three networks in turn, the interstitial turn starting on Tencent, whose client fails to
    // start; no tracking prompt on this system version. Each settings screen that closes asks
    // for an interstitial: the first ones come before any has loaded, or while one loads.
    std::optional<QJsonObject> interstitial;
    // Each round starts from a fresh folder and visits the settings once more than the last: the
    // third passes "Settings" and "Close" three times. The first interstitial found ends the
    // search, and five rounds without one fail the test.
    for (int closes = 1; closes <= 5 && !interstitial; ++closes) {
        QTemporaryDir dir;
        writeFile(dir.filePath("Settings.json"),
                  R"({"systemVersion": "14.0", "storeLookupHost": "http://127.0.0.1:9",
                      "storeHost": "http://127.0.0.1:9",
                      "adSimulation": {"Tencent": {"start": false}}})");
        QStringList arguments{"--data-dir", dir.path(), "--country", "cn", "--network", "wifi"};
        for (int i = 0; i < closes; ++i)
            arguments << "--tap"
                      << "Settings"
                      << "--tap"
                      << "Close";
        const QJsonObject state = driveState(arguments);
        EXPECT_EQ(state["alert"], QJsonValue(QJsonValue::Null)) << closes;
        // Ads of other kinds may be on screen too, so the list is searched by kind.
        for (const QJsonValue ad : state["ads"].toArray())
            if (ad.toObject()["kind"].toString() == "interstitial")
                interstitial = ad.toObject();
    }
    ASSERT_TRUE(interstitial.has_value()) << "no interstitial after five closes";
    EXPECT_NE((*interstitial)["network"].toString(), "Tencent");
    EXPECT_FALSE(interstitial->contains("variant")) << "only Tencent's come in two forms";
}

TEST(CalcDriveTest, OfflineVoiceShowsTheAlertAndAnUnknownTapStopsTheRun) {
    QTemporaryDir dir;
    const DriveRun voice =
        calcDrive({"--data-dir", dir.path(), "--language", "en", "--network", "offline", "--tap",
                   "Settings", "--tap", "Sounds", "--tap", "Voice broadcast"});
    ASSERT_EQ(voice.exitCode, 0) << voice.err.constData();
    const QJsonObject state = QJsonDocument::fromJson(voice.out).object();
    // The alert sits on top of the sounds screen and the run still ends with code 0: an open alert
    // is part of the state, not a failure.
    EXPECT_EQ(state["screens"].toArray(),
              QJsonArray({"OXLOHomeViewController", "platform::NavigationController",
                          "QVSoundsViewController", "platform::AlertController"}));
    const QJsonObject alert = state["alert"].toObject();
    EXPECT_EQ(alert["message"].toString(), "Turn on wireless data in settings");
    EXPECT_EQ(alert["actions"].toArray(), QJsonArray({"Set up", "Cancel"}));

    // An unknown name gets code 3 and is repeated in the error text. Nothing goes to standard
    // output, so a caller can't take the unfinished run for a state.
    const DriveRun missing = calcDrive({"--data-dir", dir.path(), "--tap", "Nowhere"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(missing.err.contains("Nowhere"));
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST(CalcDriveTest, RefusesUnknownKeysAndOptions) {
    // Each case breaks one thing: an unknown key, a skin that is no number, an unknown option, an
    // unknown network, a negative wait and a country that is no two-letter code. All have to end
    // the same way, with code 2 and the usage text.
    for (const QStringList& arguments :
         {QStringList{"--keys", "1 ^ 2"}, QStringList{"--skin", "two"}, QStringList{"--frobnicate"},
          QStringList{"--network", "dialup"}, QStringList{"--wait", "-1"},
          QStringList{"--country", "china"}}) {
        const DriveRun run = calcDrive(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains("usage: calc-drive"));
    }
}

} // namespace
