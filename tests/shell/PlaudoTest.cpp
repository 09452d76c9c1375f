/*
 * Drives the shared rating component through its whole course: launch bookkeeping, the criteria,
 * the store lookup, the alert and the review page. Time comes from a manual clock and lookups go
 * to a local server, so periods and timeouts pass without real waiting. The component keeps its
 * state in the settings store, which is why assigning a new Plaudo alone acts as a relaunch and
 * clearing the store first acts as a new user. Results are read from the recorded delegate calls,
 * the server's requests, the presented alert and the opened addresses.
 */
#include "shell/Plaudo.h"

#include "PlaudoFixture.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Reachability.h"
#include "platform/services/StoreLookup.h"
#include "platform/ui/Application.h"
#include "platform/ui/SyntheticTouch.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <functional>

namespace {

using platform::Error;

TEST_F(PlaudoTest, ConfigurationAppliesTheLaunchSettings) {
    // A fresh object shows the built-in values before the configuration touches them. Its name
    // hides the fixture's defaults() for the rest of this test.
    const Plaudo defaults;
    EXPECT_EQ(defaults.usesUntilPrompt(), 10u);
    EXPECT_EQ(defaults.eventsUntilPrompt(), 10u);
    EXPECT_EQ(defaults.maxPromptCount(), 3u);
    EXPECT_FLOAT_EQ(defaults.daysUntilPrompt(), 10);
    EXPECT_TRUE(defaults.promptAtLaunch());
    EXPECT_TRUE(defaults.onlyPromptIfLatestVersion());
    EXPECT_EQ(defaults.applicationName(), "Parlune");
    EXPECT_EQ(defaults.applicationVersion(), "1.0.0");
    EXPECT_EQ(defaults.applicationBundleID(), "app.parlune.calculator");
    EXPECT_EQ(defaults.appStoreCountry(), "US");

    applyLaunchSettings();
    const Plaudo& p = plaudo();
    EXPECT_EQ(p.appStoreID(), 6450000001u);
    EXPECT_EQ(p.eventsUntilPrompt(), 1u);
    EXPECT_FLOAT_EQ(p.remindPeriod(), 1);
    EXPECT_FLOAT_EQ(p.daysUntilPrompt(), 0);
    EXPECT_EQ(p.usesUntilPrompt(), 1u);
    EXPECT_FALSE(p.promptAtLaunch());
    EXPECT_FALSE(p.onlyPromptIfLatestVersion());
    // The empty label leaves the reminder button out of the alert. Its usual text sits on the
    // cancel button instead, so tapping "Remind Me Later" there counts as a decline.
    EXPECT_EQ(p.remindButtonLabel(), "");
    EXPECT_EQ(p.cancelButtonLabel(), "Remind Me Later");
    EXPECT_TRUE(p.promptForNewVersionIfUserRated());
    // Called directly, because applyLaunchSettings puts the recorder back as delegate and would
    // hide that the configuration installs itself.
    config().initParluneInfoForRate();
    EXPECT_EQ(plaudo().delegate(), &config());
}

// Criteria, each case one change to a state in which the launch settings would prompt.
TEST_F(PlaudoTest, CriteriaDecideInOrderOnTheManualClock) {
    const QDateTime now = clock->now();
    // The starting state has a first use two days ago, 5 uses and 1 event, against launch settings
    // that ask for 0 days, 1 use and 1 event. Its weekly rate is 5 / 2 * 7 = 17.5. Limits are
    // inclusive: exactly two days, or a reminder exactly 24 hours old, is enough.
    const struct {
        const char* name;
        std::function<void(Plaudo&)> change;
        bool prompts;
        bool ignoreEvent = false;
    } cases[] = {
        {"every criterion holds", [](Plaudo&) {}, true},
        {"this version rated", [](Plaudo& p) { p.setRatedThisVersion(true); }, false},
        {"preview mode", [](Plaudo& p) { p.setRatedThisVersion(true), p.setPreviewMode(true); },
         true},
        {"an earlier version rated, new versions may prompt",
         [](Plaudo& p) {
             // The order matters: the rating is recorded for the version in force at that moment,
             // and the change to 9.0 then turns it into a rating of an earlier version. Swapped,
             // 9.0 itself would be rated.
             p.setRatedThisVersion(true);
             p.setApplicationVersion("9.0");
         },
         true},
        {"an earlier version rated, new versions may not",
         [](Plaudo& p) {
             p.setRatedThisVersion(true);
             p.setApplicationVersion("9.0");
             p.setPromptForNewVersionIfUserRated(false);
         },
         false},
        {"a version declined", [](Plaudo& p) { p.setDeclinedThisVersion(true); }, false},
        {"no first use yet", [](Plaudo& p) { p.setFirstUsed({}); }, false},
        {"first use in the future", [now](Plaudo& p) { p.setFirstUsed(now.addSecs(60)); }, false},
        {"first used 1.9 days ago, two needed",
         [now](Plaudo& p) {
             // 1.9 * 86400 = 164160 seconds, just short of the two days required.
             p.setFirstUsed(now.addSecs(-164160));
             p.setDaysUntilPrompt(2);
         },
         false},
        {"first used two days ago, two needed", [](Plaudo& p) { p.setDaysUntilPrompt(2); }, true},
        {"no use yet", [](Plaudo& p) { p.setUsesCount(0); }, false},
        {"no event yet", [](Plaudo& p) { p.setEventCount(0); }, false},
        {"no event yet, events ignored", [](Plaudo& p) { p.setEventCount(0); }, true, true},
        {"17.5 uses a week, 18 wanted", [](Plaudo& p) { p.setUsesPerWeekForPrompt(18); }, false},
        {"17.5 uses a week, 17 wanted", [](Plaudo& p) { p.setUsesPerWeekForPrompt(17); }, true},
        {"reminded 23 hours ago", [now](Plaudo& p) { p.setLastReminded(now.addSecs(-23 * 3600)); },
         false},
        {"reminded 24 hours ago", [now](Plaudo& p) { p.setLastReminded(now.addSecs(-24 * 3600)); },
         true},
        {"three prompts shown", [](Plaudo& p) { p.setPromptCount(3); }, false},
        {"two prompts shown", [](Plaudo& p) { p.setPromptCount(2); }, true},
    };
    for (const auto& c : cases) {
        // The store is emptied before the new object is made, so no rating, reminder or count from
        // the previous case is read back. The case's change comes last, or the launch settings and
        // the two-day state would overwrite it.
        defaults().removeAll();
        plaudo() = Plaudo();
        applyLaunchSettings();
        useForTwoDays();
        c.change(plaudo());
        EXPECT_EQ(plaudo().shouldPromptForRatingIgnoreEvent(c.ignoreEvent), c.prompts) << c.name;
    }
}

TEST_F(PlaudoTest, VerboseLoggingNamesTheDecidingStepAndPreviewModeAlwaysWarns) {
    applyLaunchSettings();
    useForTwoDays();
    // Three prompts reach the default maximum of 3, so this is the criterion that refuses.
    plaudo().setPromptCount(3);
    LogCapture log;
    EXPECT_FALSE(plaudo().shouldPromptForRating());
    EXPECT_TRUE(log.lines().isEmpty());
    plaudo().setVerboseLogging(true);
    EXPECT_FALSE(plaudo().shouldPromptForRating());
    EXPECT_TRUE(
        log.contains("Plaudo did not prompt for rating because the user extend maxPromptCount: 3"));
    plaudo().setVerboseLogging(false);
    // Preview mode overrides the used-up prompt count, and its warning is logged even though
    // verbose logging is off again.
    plaudo().setPreviewMode(true);
    EXPECT_TRUE(plaudo().shouldPromptForRating());
    EXPECT_TRUE(
        log.contains("Plaudo preview mode is enabled - make sure you disable this for release"));
}

TEST_F(PlaudoTest, LaunchBookkeepingAcrossVersions) {
    applyLaunchSettings();
    plaudo().setApplicationVersion("1.0");
    const QDateTime firstDay = clock->now();

    // With no last version stored, the first launch is reported to the delegate as an update, yet
    // the configuration does not take it for an upgrade from an old version.
    plaudo().applicationLaunched();
    EXPECT_EQ(plaudo().firstUsed(), firstDay);
    EXPECT_EQ(plaudo().usesCount(), 1u);
    EXPECT_EQ(plaudo().eventCount(), 0u);
    EXPECT_EQ(plaudo().promptCount(), 0u);
    EXPECT_EQ(storedOnDisk(kPlaudoLastVersionUsedKey).toString(), "1.0");
    EXPECT_EQ(delegate.calls, QStringList{"didDetectAppUpdate"});
    EXPECT_FALSE(config().isUpgradeFromOldVersion());
    waitForRequests(1);
    EXPECT_EQ(server.requests(), QStringList{"/US/lookup?id=6450000001"});

    advance(3 * 86400);
    // Gives every count a value that differs from its reset value, so the next launches show
    // whether it was kept or cleared.
    plaudo().setEventCount(2);
    plaudo().setPromptCount(1);
    plaudo().setLastReminded(clock->now());
    plaudo().applicationLaunched();
    waitForRequests(2);
    EXPECT_EQ(plaudo().usesCount(), 2u);
    EXPECT_EQ(delegate.calls.size(), 1) << "same version: no update";

    plaudo().setApplicationVersion("1.1");
    // An update without a rating adds a use, 2 to 3, and leaves the first use, events, prompts and
    // reminder alone.
    plaudo().applicationLaunched();
    waitForRequests(3);
    EXPECT_TRUE(config().isUpgradeFromOldVersion());
    EXPECT_EQ(storedOnDisk(kPlaudoLastVersionUsedKey).toString(), "1.1");
    EXPECT_EQ(plaudo().firstUsed(), firstDay) << "a user who never rated keeps the counts";
    EXPECT_EQ(plaudo().usesCount(), 3u);
    EXPECT_EQ(plaudo().eventCount(), 2u);
    EXPECT_EQ(plaudo().promptCount(), 1u);
    EXPECT_TRUE(plaudo().lastReminded().isValid());
    EXPECT_EQ(delegate.calls.count("didDetectAppUpdate"), 2);

    // The rating belongs to 1.1, as it is set before the version moves to 1.2. The next launch
    // then starts again at the current time with one use, and the old rating still shows in
    // ratedAnyVersion but not in ratedThisVersion.
    plaudo().setRatedThisVersion(true);
    plaudo().setApplicationVersion("1.2");
    plaudo().applicationLaunched();
    EXPECT_EQ(plaudo().firstUsed(), clock->now()) << "a rating restarts the counts";
    EXPECT_EQ(plaudo().usesCount(), 1u);
    EXPECT_EQ(plaudo().eventCount(), 0u);
    EXPECT_EQ(plaudo().promptCount(), 0u);
    EXPECT_FALSE(storedOnDisk(kPlaudoLastRemindedKey).isValid());
    EXPECT_TRUE(plaudo().ratedAnyVersion());
    EXPECT_FALSE(plaudo().ratedThisVersion());
    // The event count was reset to 0 and one event is required. The other criteria hold already: 0
    // days, 1 use, no reminder and no prompt shown.
    plaudo().setEventCount(1);
    EXPECT_TRUE(plaudo().shouldPromptForRating()) << "the new version may prompt";
    waitForRequests(4);
    EXPECT_EQ(server.requests().size(), 4) << "a lookup at every launch";
}

// Forced offline, or with no network known, the lookup of a launch and of a return waits until
// the system reports a network, and is then made once.
TEST_F(PlaudoTest, LaunchLookupWaitsForANetwork) {
    applyLaunchSettings();
    server.setJsonReply(match(R"("trackId":6450000001)"));
    plaudo().setVerboseLogging(true);
    const auto networkChanged = [] {
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(platform::kReachabilityChangedNotification));
    };
    LogCapture log;
    qputenv("PARLUNE_NETWORK", "offline");
    plaudo().applicationLaunched();
    // The return to the foreground asks for a second lookup while the launch's is still waiting;
    // both must end in one request.
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(platform::kApplicationWillEnterForegroundNotification));
    // A change notice alone is not enough: the network state is still offline, so nothing may
    // start.
    networkChanged();
    advance(60);
    EXPECT_FALSE(log.contains("is checking")) << qPrintable(log.lines().join("\n"));
    EXPECT_TRUE(server.requests().isEmpty());

    qputenv("PARLUNE_NETWORK", "wifi");
    networkChanged();
    EXPECT_TRUE(log.contains("is checking"));
    waitForRequests(1);
    // The wait was used up by the first notice, so a further one must not start another lookup.
    networkChanged();
    advance(1);
    EXPECT_EQ(log.lines().filter("is checking").size(), 1);
    EXPECT_EQ(server.requests(), QStringList{"/US/lookup?id=6450000001"});
}

TEST_F(PlaudoTest, ReturnWithinTwelveSecondsOfTheReviewPageDoesNotCountAsRated) {
    applyLaunchSettings();
    for (double seconds : {11.9, 12.0}) {
        // Set again in each round, because the early return of the first round takes the rating
        // away. At 11.9 seconds it is withdrawn, at exactly 12.0 it stays.
        plaudo().setRatedThisVersion(true);
        plaudo().setGoToRateDate(clock->now());
        advance(seconds);
        // Taken before the notice is posted, so the wait below sees the request of this return and
        // not one from the round before.
        const qsizetype asked = server.requests().size();
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(platform::kApplicationWillEnterForegroundNotification));
        EXPECT_EQ(plaudo().ratedThisVersion(), seconds >= 12.0) << seconds;
        EXPECT_TRUE(
            LocalHttpServer::waitFor([&] { return server.requests().size() > asked; }, clock.get()))
            << "every return looks the application up";
    }
}

// Lookups for a waiting prompt, answered by the local server.
TEST_F(PlaudoTest, ReplyTable) {
    const QString domain = QString::fromLatin1(kPlaudoErrorDomain);
    const QString lookup = QString::fromLatin1(platform::kStoreLookupErrorDomain);
    const QString http = QString::fromLatin1(kHTTPResponseErrorDomain);
    // A store id of 0 makes the lookup go by bundle id, any other by that id. Fields that cannot
    // be read differ in weight: a bad name or genre is ignored, and a bad track id matters only
    // when no id is known, but a bad version makes the whole reply unreadable. A 304 has no body
    // and still lets the prompt through when the id is known.
    const struct {
        const char* name;
        int status;
        QByteArray body;
        quint64 storeId;
        bool prompts;
        QString errorDomain = {};
        qint64 errorCode = 0;
        std::function<void(Plaudo&)> setUp = {};
    } cases[] = {
        {"match, found by bundle id", 200,
         match(R"("trackId":77,"version":"1.0.0","trackName":"Parlune Calc",)"
               R"("primaryGenreId":6017)"),
         0, true},
        {"match, letter case aside", 200,
         R"({"results":[{"bundleId":"App.Parlune.CALCULATOR","trackId":77}]})", 7, true},
        {"bundle mismatch", 200, R"({"results":[{"bundleId":"app.other","trackId":77}]})", 7, false,
         domain, PlaudoErrorBundleIdDoesNotMatchAppStore},
        {"empty results", 200, R"({"resultCount":0,"results":[]})", 7, false, domain,
         PlaudoErrorApplicationNotFoundOnAppStore},
        {"empty results in preview mode",
         200,
         R"({"results":[]})",
         7,
         true,
         {},
         0,
         [](Plaudo& p) { p.setPreviewMode(true); }},
        {"empty results, no store id", 200, R"({"results":[]})", 0, false, domain,
         PlaudoErrorApplicationNotFoundOnAppStore},
        {"404", 404, "not here", 7, false, http, 404},
        {"304 with a store id", 304, {}, 7, true},
        {"newer version in the store", 200, match(R"("version":"2.0","trackName":"New")"), 7, false,
         domain, PlaudoErrorApplicationIsNotLatestVersion,
         [](Plaudo& p) { p.setOnlyPromptIfLatestVersion(true); }},
        {"newer version, latest not required", 200, match(R"("version":"2.0")"), 7, true},
        // A field in a form that cannot be read is left out; only the version is compared.
        {"a minimum system in words", 200,
         match(R"("trackId":77,"version":"1.0.0","minimumOsVersion":"iOS 11")"), 0, true},
        {"a name and genre of the wrong types", 200,
         match(R"("version":"1.0.0","trackName":5,"primaryGenreId":"Games")"), 7, true},
        {"a store id of the wrong type", 200, match(R"("trackId":"77","version":"1.0.0")"), 0,
         false, domain, PlaudoErrorApplicationNotFoundOnAppStore},
        {"a version in words", 200, match(R"("trackId":77,"version":"1.0 beta")"), 7, false, lookup,
         platform::StoreLookup::ReplyUnreadable},
        {"not JSON", 200, "<html>maintenance</html>", 7, false, lookup,
         platform::StoreLookup::ReplyUnreadable},
    };
    for (const auto& c : cases) {
        defaults().removeAll();
        plaudo() = Plaudo();
        applyLaunchSettings(c.storeId ? QString::number(c.storeId) : QString());
        plaudo().setApplicationVersion("1.0.0");
        // Runs after the launch settings, which would otherwise switch the latest-version
        // requirement off again.
        if (c.setUp)
            c.setUp(plaudo());
        // Assigning over the member clears the record but keeps its address, so the component's
        // delegate pointer stays good. The new root screen drops any alert left from the previous
        // case.
        delegate = RecordingPlaudoDelegate();
        root = std::make_shared<platform::ViewController>();
        window->setRootViewController(root);
        server.setJsonReply(c.body, c.status);

        plaudo().promptIfNetworkAvailable();
        EXPECT_TRUE(plaudo().checkingForPrompt());
        // Asked again while the first lookup is under way; the request total after the loop shows
        // that this sent nothing.
        plaudo().promptIfNetworkAvailable();
        finishLookup();
        EXPECT_FALSE(plaudo().checkingForPrompt()) << c.name;
        EXPECT_EQ(shownAlert() != nullptr, c.prompts) << c.name;
        EXPECT_EQ(delegate.calls.contains("didPrompt"), c.prompts) << c.name;
        // Each case ends in exactly one of two ways, a prompt or a reported failure.
        EXPECT_EQ(delegate.failure.has_value(), !c.prompts) << c.name;
        if (delegate.failure) {
            EXPECT_EQ(delegate.failure->domain, c.errorDomain) << c.name;
            EXPECT_EQ(delegate.failure->code, c.errorCode) << c.name;
        }
    }
    EXPECT_EQ(server.requests().size(), std::size(cases)) << "a second wanted lookup waits";
    EXPECT_EQ(server.requests().first(), "/US/lookup?bundleId=app.parlune.calculator");
    EXPECT_EQ(server.requests().at(1), "/US/lookup?id=7");
}

TEST_F(PlaudoTest, AMatchFillsInWhatTheStoreKnows) {
    applyLaunchSettings({});
    plaudo().setAppStoreCountry("eu");
    // The store's 1.2.0 is newer than the running 1.0.0, but the launch settings do not insist on
    // the latest version, so the prompt still appears.
    server.setJsonReply(match(R"("trackId":77,"version":"1.2.0","trackName":"Parlune Calc",)"
                              R"("primaryGenreId":6014)"));
    plaudo().promptIfNetworkAvailable();
    finishLookup();
    EXPECT_EQ(server.requests(), QStringList{"/eu/lookup?bundleId=app.parlune.calculator"});
    EXPECT_EQ(plaudo().appStoreID(), 77u);
    EXPECT_EQ(storedOnDisk(kPlaudoAppStoreIDKey).toLongLong(), 77);
    EXPECT_EQ(plaudo().latestVersion(), "1.2.0");
    EXPECT_EQ(plaudo().appStoreTrackName(), "Parlune Calc");
    EXPECT_EQ(plaudo().appStoreGenreID(), kPlaudoAppStoreGameGenreID);
    ASSERT_NE(shownAlert(), nullptr);
    // The game genre changes "using" to "playing". The text keeps the application's own name and
    // not the store's "Parlune Calc".
    EXPECT_TRUE(shownAlert()->message().startsWith("If you enjoy playing Parlune,"));

    plaudo() = Plaudo();
    EXPECT_EQ(plaudo().appStoreID(), 77u) << "a later launch reads the stored id";
}

TEST_F(PlaudoTest, FailedLookupIsReportedOnlyWhenSomethingWaitedForIt) {
    applyLaunchSettings();
    server.setJsonReply("gone", 404);
    QVariantMap posted;
    // The handler writes to a local variable, so the observer has to be removed before this test
    // returns.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kPlaudoCouldNotConnectToAppStore),
        [&](const platform::Notification& n) { posted = n.userInfo; });
    LogCapture log;
    // This lookup serves no prompt and no review page, so its 404 reaches neither the delegate nor
    // the log expected below. The same reply is reported once a prompt depends on it.
    plaudo().checkForConnectivity();
    finishLookup();
    EXPECT_TRUE(delegate.calls.isEmpty()) << "nobody waited";

    plaudo().promptIfNetworkAvailable();
    finishLookup();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(delegate.calls, QStringList{"couldNotConnect"});
    EXPECT_EQ(posted.value("code").toInt(), 404);
    EXPECT_EQ(posted.value("domain").toString(), kHTTPResponseErrorDomain);
    EXPECT_TRUE(log.contains("Plaudo rating process failed because: The server returned a 404 "
                             "error"));
}

TEST_F(PlaudoTest, UnansweredLookupTimesOutOnTheClock) {
    applyLaunchSettings();
    server.setReply({200, {}, false});
    plaudo().promptIfNetworkAvailable();
    // The request has to be on its way before the clock moves; the full time limit then passes in
    // one step.
    ASSERT_TRUE(
        LocalHttpServer::waitFor([&] { return !server.requests().isEmpty(); }, clock.get()));
    advance(platform::StoreLookup::kTimeoutSeconds);
    EXPECT_FALSE(plaudo().checkingForPrompt());
    ASSERT_TRUE(delegate.failure);
    EXPECT_EQ(delegate.failure->code, platform::StoreLookup::TimedOut);
}

TEST_F(PlaudoTest, DelegateMayCancelThePromptAfterTheLookup) {
    applyLaunchSettings();
    delegate.promptAnswer = false;
    server.setJsonReply(match(R"("version":"1.0.0")"));
    plaudo().promptIfNetworkAvailable();
    finishLookup();
    // The delegate is asked after the lookup has succeeded. Its refusal shows no alert, reports no
    // failure and leaves the prompt count alone.
    EXPECT_EQ(delegate.calls, QStringList{"shouldPrompt"});
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(plaudo().promptCount(), 0u);
}

// The alert's buttons: with the launch settings "Rate It Now" and "Remind Me Later" (the cancel
// button, which declines); with a remind label, a third button that reminds.
TEST_F(PlaudoTest, AlertButtonsAndTheirEffects) {
    // The calls are listed in order. promptForRating skips the criteria and the delegate's
    // shouldPrompt question, so each list starts with didPrompt; choosing to rate still asks
    // shouldOpen before the page opens.
    const struct {
        const char* name;
        bool withRemindButton;
        int button;
        QStringList calls;
    } cases[] = {
        {"rate", false, 0, {"didPrompt", "attempt", "shouldOpen", "didOpen"}},
        {"decline", false, 1, {"didPrompt", "decline"}},
        {"remind", true, 2, {"didPrompt", "remind"}},
    };
    for (const auto& c : cases) {
        defaults().removeAll();
        plaudo() = Plaudo();
        applyLaunchSettings();
        if (c.withRemindButton)
            plaudo().setRemindButtonLabel(std::nullopt);
        delegate = RecordingPlaudoDelegate();
        opened.urls.clear();
        root = std::make_shared<platform::ViewController>();
        window->setRootViewController(root);

        plaudo().promptForRating();
        // The second call comes while the first alert is up and must neither present another nor
        // raise the count.
        plaudo().promptForRating();
        advance(platform::ViewController::kTransitionDuration);
        const auto alert = shownAlert();
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(plaudo().promptCount(), 1u) << "a prompt never stacks";
        EXPECT_EQ(alert->alertTitle(), "Rate Parlune");
        EXPECT_EQ(alert->message(),
                  "If you enjoy using Parlune, would you mind taking a moment to rate it? It "
                  "won’t take more than a minute. Thanks for your support!");
        QStringList titles;
        for (const auto& action : alert->actions())
            titles << action.title;
        QStringList expected{"Rate It Now", "Remind Me Later"};
        if (c.withRemindButton)
            expected << "Remind Me Later";
        EXPECT_EQ(titles, expected) << c.name;
        EXPECT_EQ(alert->actions().at(1).style, platform::AlertAction::Style::Cancel);

        alert->chooseAction(c.button);
        advance(platform::ViewController::kTransitionDuration);
        EXPECT_EQ(delegate.calls, c.calls) << c.name;
        EXPECT_EQ(plaudo().visibleAlert(), nullptr);
        // Each button leaves its own mark and no other; in particular the cancel button, whatever
        // its title, sets no reminder date.
        EXPECT_EQ(plaudo().ratedThisVersion(), c.button == 0) << c.name;
        EXPECT_EQ(plaudo().declinedThisVersion(), c.button == 1) << c.name;
        EXPECT_EQ(plaudo().lastReminded().isValid(), c.button == 2) << c.name;
        if (c.button == 0) {
            EXPECT_EQ(plaudo().goToRateDate(), clock->now());
            EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("itms-apps://itunes.apple.com/app/id6450000001"
                                                    "?action=write-review")});
        } else {
            EXPECT_TRUE(opened.urls.isEmpty());
        }
    }
}

TEST_F(PlaudoTest, DeclineThroughTheConfigurationOnlyRestartsTheEventCount) {
    applyLaunchSettings();
    // Replaces the recorder that applyLaunchSettings installed. As delegate the configuration
    // clears the decline again, so this version may still prompt once new events are counted.
    plaudo().setDelegate(&config());
    plaudo().setEventCount(4);
    plaudo().promptForRating();
    advance(platform::ViewController::kTransitionDuration);
    ASSERT_NE(shownAlert(), nullptr);
    shownAlert()->chooseAction(1);
    advance(platform::ViewController::kTransitionDuration);
    EXPECT_EQ(plaudo().eventCount(), 0u);
    EXPECT_FALSE(plaudo().declinedAnyVersion());
}

// The idle path of the calculator screens logs an event and lets the criteria decide; a prompt
// that came that way records a reminder, so whatever the answer, the next one waits a day, in
// this launch and the next.
TEST_F(PlaudoTest, APromptFromTheCriteriaComesAtMostOnceADay) {
    // The store is not cleared here, so the counts and the reminder date carry over as they do
    // between real launches.
    const auto launch = [this] {
        plaudo() = Plaudo();
        applyLaunchSettings();
        // As in the program: the configuration hears the answers and clears a decline.
        plaudo().setDelegate(&config());
    };
    // The first question leaves the event count aside because the event is logged only afterwards,
    // by increaseParlunePlaudoEvent. When the criteria refuse there is no lookup and finishLookup
    // has nothing to wait for.
    const auto idlePathPrompts = [this] {
        if (config().shouldPromptForRatingIgnoreEvent())
            config().increaseParlunePlaudoEvent(false);
        finishLookup();
        return shownAlert() != nullptr;
    };
    launch();
    plaudo().setFirstUsed(clock->now());
    plaudo().setUsesCount(1);
    server.setJsonReply(match(R"("version":"1.0.0")"));
    ASSERT_TRUE(idlePathPrompts()) << "day 0 of a new user";
    EXPECT_TRUE(plaudo().lastReminded().isValid()) << "the prompt recorded a reminder";

    const auto alert = shownAlert();
    ASSERT_EQ(alert->actions().at(1).title, "Remind Me Later");
    platform::SyntheticTouch::tap(alert->buttonForAction(1));
    advance(platform::ViewController::kTransitionDuration);
    // The old alert must be gone, since idlePathPrompts takes any alert on screen for a new
    // prompt.
    ASSERT_EQ(shownAlert(), nullptr);

    // The steps add up from the first prompt: 5 minutes, then about 23 hours 5 minutes, both
    // inside the one-day reminder period, and at last about 24 hours 5 minutes, which is past it.
    advance(5 * 60);
    EXPECT_FALSE(idlePathPrompts()) << "minutes later";
    launch();
    EXPECT_FALSE(idlePathPrompts()) << "the next launch of the same day";
    advance(23 * 3600);
    launch();
    EXPECT_FALSE(idlePathPrompts()) << "23 hours later";
    advance(3600);
    EXPECT_TRUE(idlePathPrompts()) << "a day later";
    // The count is kept in the store, so it spans the relaunches.
    EXPECT_EQ(plaudo().promptCount(), 2u);
}

TEST_F(PlaudoTest, ReviewPageWaitsForTheStoreIdAndReportsWhenItCannotOpen) {
    applyLaunchSettings({});
    server.setJsonReply(match(R"("trackId":77)"));
    // Without a store id there is no address to open, so the request is held until the lookup
    // brings the id 77.
    plaudo().openParluneRatingsPageInAppStore();
    EXPECT_TRUE(plaudo().checkingForAppStoreID());
    finishLookup();
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("itms-apps://itunes.apple.com/app/id77"
                                            "?action=write-review")});
    // Opening the page directly does not ask shouldOpen, unlike the alert's rate button.
    EXPECT_EQ(delegate.calls, QStringList{"didOpen"});

    // A ratings address set by hand takes the place of the one built from the store id. The
    // attempt is recorded even when opening fails, and the failure goes to both the delegate and
    // the log.
    plaudo().setRatingsURL(QUrl("https://example.org/review"));
    opened.succeeds = false;
    LogCapture log;
    plaudo().openParluneRatingsPageInAppStore();
    EXPECT_EQ(opened.urls.last(), QUrl("https://example.org/review")) << "no lookup needed";
    ASSERT_TRUE(delegate.failure);
    EXPECT_EQ(delegate.failure->code, PlaudoErrorCouldNotOpenRatingPageURL);
    EXPECT_TRUE(log.contains("Plaudo was unable to open the specified ratings URL: "
                             "https://example.org/review"));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(PlaudoTest, ConfigurationsRateEntryOpensThePageAndMarksTheVersionRated) {
    applyLaunchSettings();
    config().openParluneRatingsPageInAppStore();
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("itms-apps://itunes.apple.com/app/id6450000001"
                                            "?action=write-review")});
    // The version is marked rated as soon as the page opens. The date is kept with it because a
    // return in under 12 seconds withdraws the mark.
    EXPECT_TRUE(config().isThisParluneVersionRated());
    EXPECT_EQ(plaudo().goToRateDate(), clock->now());
}

TEST(PlaudoTextScan, ReadsAValueOutOfJsonTextAndUnescapesInOnePass) {
    // The scan returns text even for numbers, so 77 comes back as "77". It needs a comma somewhere
    // after the start of the value: "last" has none and yields nothing, while "1, 2" has one
    // inside its quotes and is read whole. Escapes are undone once, so an escaped backslash
    // followed by u0041 stays as that text and does not become A.
    const struct {
        const char* json;
        const char* key;
        QVariant value;
    } cases[] = {
        {R"({"version":"1.2", "x":1})", "version", QString("1.2")},
        {R"({"trackId": 77 , "x":1})", "trackId", QString("77")},
        {R"({"trackName":"Caf\u00e9", "x":1})", "trackName", QString("Café")},
        {R"({"n":"a\bc", "x":1})", "n", QString("a\bc")},
        {R"({"n":"a\\nb", "x":1})", "n", QString("a\\nb")},
        {R"({"n":"a\/b\"c\td", "x":1})", "n", QString("a/b\"c\td")},
        {R"({"n":"1, 2, 3", "x":1})", "n", QString("1, 2, 3")},
        {R"({"n":"1, 2"})", "n", QString("1, 2")},
        {R"({"n":"\u00zz", "x":1})", "n", QString("\\u00zz")},
        {R"({"n":"\u005cu0041", "x":1})", "n", QString("\\u0041")},
        {R"({"n":"last"})", "n", QVariant()},
        {R"({"version":"1.2", "x":1})", "missing", QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plaudo::valueForKey(c.key, QString::fromUtf8(c.json)), c.value) << c.json;
    // Given a map instead of text, the value keeps its own type.
    EXPECT_EQ(Plaudo::valueForKey("a", QVariantMap{{"a", 5}}), QVariant(5));
}

} // namespace
