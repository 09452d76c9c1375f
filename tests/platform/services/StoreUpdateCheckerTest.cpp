/*
 * Runs update checks from the lookup to the alert and the button pressed on it. A local server
 * plays the store, and the checker compares its answer with the installed version and may present
 * an alert on the root screen. The skipped version and the date of the last check are kept in the
 * user defaults, which the fixture clears before and after each test. Network answers arrive in
 * real time, while release age, daily interval, time-outs and transitions follow the manual clock,
 * so tests first wait for the server and then advance the clock.
 */
#include "platform/services/StoreUpdateChecker.h"

#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/UiTest.h"
#include "support/LocalHttpServer.h"
#include "support/OpenedUrls.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

namespace {

using platform::AlertController;
using platform::StoreUpdateChecker;
using platform::ViewController;

constexpr quint64 kTrackId = 6450000001;
const QByteArray kBundle = "app.parlune.calculator"; // the resources' own

// A checker looking up on a server of this machine, for an installed version 1.0.0 on system
// 12, with fresh user defaults; its alert goes on the window's root screen.
class UpdateCheckerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(home.isValid());
        // The data folder moves to the temporary home before the defaults are reset, so that they
        // start out empty and are written there.
        platform::DataFolder::setRoot(home.path());
        platform::UserDefaults::resetStandard();
        platform::Environment::setSystemVersion("12");
        platform::Environment::setLocaleIdentifier("en_US");
        // Lookups go to the local server, while the store page is built from the second host; the
        // test of the Update button relies on the two being separate.
        checker.setStore(server.origin(), "itunes.apple.com", kTrackId);
        checker.setAlertType(StoreUpdateChecker::AlertType::Skip);
        // The root screen is asked for when it is needed, because newRoot() replaces it between
        // cases.
        checker.setPresenterProvider([this] { return window->rootViewController(); });
        newRoot();
    }
    // These settings are shared by the whole process and would leak into later tests. They are put
    // back while the temporary folder still exists, as it goes with the fixture.
    void TearDown() override {
        platform::UserDefaults::resetStandard();
        platform::DataFolder::resetRoot();
        platform::Environment::reset();
        UiTest::TearDown();
    }

    // A new root leaves behind an alert still shown by the previous case, which check() would
    // otherwise take for a new one.
    void newRoot() { window->setRootViewController(std::make_shared<ViewController>()); }
    // `more` are further fields, each followed by a comma.
    static QByteArray reply(const QByteArray& version, qint64 secondsInStore,
                            const QByteArray& minimumOs = "11.0",
                            const QByteArray& bundle = kBundle, const QByteArray& more = {}) {
        // The age is fixed when the reply is built, so a reply kept while the clock advances grows
        // older.
        const QDateTime released = platform::Scheduler::shared().now().addSecs(-secondsInStore);
        return R"({"resultCount":1,"results":[{"bundleId":")" + bundle + R"(",)" + more +
               R"("trackId":6450000001,"version":")" + version + R"(","minimumOsVersion":")" +
               minimumOs + R"(","currentVersionReleaseDate":")" +
               released.toString(Qt::ISODate).toLatin1() + R"("}]})";
    }

    // Runs one check to its end; answers the alert it shows, if any.
    std::shared_ptr<AlertController> check(bool daily = false) {
        daily ? checker.checkVersionDaily() : checker.checkVersion();
        EXPECT_TRUE(LocalHttpServer::waitFor([&] { return !checker.isChecking(); }, clock.get()));
        // The presentation is animated on the manual clock and would not finish without this step.
        advance(ViewController::kTransitionDuration);
        return std::dynamic_pointer_cast<AlertController>(
            window->rootViewController()->presentedViewController());
    }
    static QStringList titles(const AlertController& alert) {
        QStringList names;
        for (const platform::AlertAction& action : alert.actions())
            names << action.title;
        return names;
    }
    void choose(AlertController& alert, const QString& title) {
        // The title must be one the alert shows, since indexOf gives -1 for others.
        alert.chooseAction(titles(alert).indexOf(title));
        advance(ViewController::kTransitionDuration);
    }

    QTemporaryDir home;
    LocalHttpServer server;
    StoreUpdateChecker checker;
};

// The first row meets every condition: 1.1.0 is above the installed 1.0.0 and 86400 seconds old.
// Most rows after it break a single one; 23 hours, for example, are 82800 seconds. The replies are
// built together and each check takes 0.3 seconds of clock time, far too little to carry that row
// past a day.
TEST_F(UpdateCheckerTest, OffersOnlyANewerVersionForThisSystemADayInTheStoreAndNotSkipped) {
    const struct {
        const char* name;
        QByteArray reply;
        const char* skipped;
        bool offered;
    } cases[] = {
        {"newer, a day in the store", reply("1.1.0", 86400), "", true},
        {"newer by a patch", reply("1.0.1", 2 * 86400), "", true},
        {"newer, skipped before", reply("1.1.0", 86400), "1.1.0", false},
        {"newer than the one skipped", reply("1.2.0", 86400), "1.1.0", true},
        {"the installed version", reply("1.0.0", 86400), "", false},
        {"older", reply("0.9.9", 86400), "", false},
        {"only 23 hours in the store", reply("1.1.0", 23 * 3600), "", false},
        {"needs a later system", reply("1.1.0", 86400, "13.0"), "", false},
        {"another application", reply("1.1.0", 86400, "11.0", "app.other"), "", false},
        {"nothing found", R"({"resultCount":0,"results":[]})", "", false},
        {"no version given", R"({"results":[{"bundleId":"app.parlune.calculator"}]})", "", false},
        {"words for a version", reply("99 bottles of beer", 86400), "", false},
        {"words for the minimum system", reply("1.1.0", 86400, "iOS 11"), "", false},
        {"a name and genre it does not read, of the wrong types",
         reply("1.1.0", 86400, "11.0", kBundle, R"("trackName":5,"primaryGenreId":"Games",)"), "",
         true},
        {"a version of 900 KB", reply(QByteArray("2.").repeated(450 * 1024) + "0", 86400), "",
         false},
    };
    for (const auto& c : cases) {
        newRoot();
        // Written in every round, so that a version skipped in one case does not carry over into
        // the next.
        platform::UserDefaults::standard().setString(platform::kStoreUpdateCheckerSkippedVersionKey,
                                                     c.skipped);
        server.setJsonReply(c.reply);
        EXPECT_EQ(check() != nullptr, c.offered) << c.name;
    }
    // The country comes from the locale en_US and keeps its capitals.
    EXPECT_EQ(server.requests().first(), "/US/lookup?id=6450000001");
}

// The alert type decides only which buttons there are, and their order counts. Force leaves no way
// to put the update off.
TEST_F(UpdateCheckerTest, AlertTextsAndTheActionsOfEachAlertType) {
    server.setJsonReply(reply("1.1.0", 86400));
    const struct {
        StoreUpdateChecker::AlertType type;
        QStringList actions;
    } cases[] = {
        {StoreUpdateChecker::AlertType::Skip, {"Skip this version", "Next time", "Update"}},
        {StoreUpdateChecker::AlertType::Option, {"Next time", "Update"}},
        {StoreUpdateChecker::AlertType::Force, {"Update"}},
    };
    for (const auto& c : cases) {
        newRoot();
        checker.setAlertType(c.type);
        const auto alert = check();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertTitle(), "Update Available");
        EXPECT_EQ(alert->message(),
                  "A new version of Parlune is available. Please update to version 1.1.0 now.");
        EXPECT_EQ(titles(*alert), c.actions);
    }
}

TEST_F(UpdateCheckerTest, SkipIsKeptAcrossRunsNextTimeAsksAgainUpdateOpensTheStorePage) {
    OpenedUrls opened;
    server.setJsonReply(reply("1.1.0", 86400));
    auto alert = check();
    ASSERT_NE(alert, nullptr);
    choose(*alert, "Next time");
    // "Next time" stores nothing, which is why the next check offers the same version again.
    EXPECT_EQ(checker.skippedVersion(), "");
    EXPECT_TRUE(opened.urls.isEmpty());

    alert = check();
    ASSERT_NE(alert, nullptr) << "asked again";
    choose(*alert, "Update");
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("itms-apps://itunes.apple.com/app/id6450000001")});

    alert = check();
    ASSERT_NE(alert, nullptr);
    // The second check runs to its end but leaves the first alert in place; comparing the pointers
    // shows that it is the same object.
    EXPECT_EQ(check(), alert) << "one alert at a time";
    choose(*alert, "Skip this version");
    EXPECT_EQ(checker.skippedVersion(), "1.1.0");
    // Dropping the defaults held in memory stands in for a new run of the program.
    platform::UserDefaults::resetStandard();
    EXPECT_EQ(checker.skippedVersion(), "1.1.0") << "read again from the file";
    EXPECT_EQ(check(), nullptr);
}

// Only an answered check sets the date that holds back the next one. After the 404 no date is
// stored, so the second call asks the server again.
TEST_F(UpdateCheckerTest, DailyCheckAsksAtMostOnceADayAndAgainAfterAFailure) {
    server.setJsonReply(R"({"results":[]})", 404);
    check(true);
    EXPECT_FALSE(checker.lastVersionCheckDate().isValid());
    check(true);
    EXPECT_EQ(server.requests().size(), 2) << "a failed check does not count";

    server.setJsonReply(reply("1.0.0", 86400));
    check(true);
    // An answer without an update counts as well. The date is that of the answer, and check() has
    // since advanced the clock by the 0.3 seconds of a transition.
    EXPECT_EQ(checker.lastVersionCheckDate(), platform::Scheduler::shared().now().addMSecs(-300))
        << "when the store answered, before the alert's time";
    // Counted from the stored date, this check comes at 0.3 + 86399 = 86399.3 seconds, short of a
    // day, and sends nothing. It adds 0.3 seconds itself, so the one after the next step comes at
    // 86400.6 and asks again.
    advance(86399);
    check(true);
    EXPECT_EQ(server.requests().size(), 3);
    advance(1);
    check(true);
    EXPECT_EQ(server.requests().size(), 4);

    server.setReply({200, {}, false});
    checker.setTimeoutSeconds(5);
    advance(86400);
    // check() is no use here: it waits for the checker to finish, which an unanswered lookup does
    // only once the clock has moved.
    checker.checkVersionDaily();
    EXPECT_TRUE(
        LocalHttpServer::waitFor([&] { return server.requests().size() == 5; }, clock.get()));
    advance(5);
    EXPECT_FALSE(checker.isChecking()) << "an unanswered lookup ends";
}

} // namespace
