#pragma once

#include "ShellScreenFixture.h"
#include "platform/foundation/SettingsFiles.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ViewController.h"
#include "shell/Plaudo.h"
#include "support/LocalHttpServer.h"
#include "support/OpenedUrls.h"

#include <QFile>
#include <QStringList>

// Writes down what the rating component tells its delegate; the two questions answer as set.
class RecordingPlaudoDelegate : public PlaudoDelegate {
public:
    void PlaudoCouldNotConnectToAppStore(const platform::Error& error) override {
        calls << "couldNotConnect";
        failure = error;
    }
    void PlaudoDidDetectAppUpdate() override { calls << "didDetectAppUpdate"; }
    bool PlaudoShouldPromptForRating() override {
        calls << "shouldPrompt";
        return promptAnswer;
    }
    void PlaudoDidPromptForRating() override { calls << "didPrompt"; }
    void PlaudoUserDidAttemptToRateApp() override { calls << "attempt"; }
    void PlaudoUserDidDeclineToRateApp() override { calls << "decline"; }
    void PlaudoUserDidRequestReminderToRateApp() override { calls << "remind"; }
    bool PlaudoShouldOpenAppStore() override {
        calls << "shouldOpen";
        return openAnswer;
    }
    void PlaudoDidOpenAppStore() override { calls << "didOpen"; }

    QStringList calls;
    std::optional<platform::Error> failure;
    bool promptAnswer = true;
    bool openAnswer = true;
};

// The shared rating component, fresh, on a fresh data folder whose Settings.json sends store
// lookups to a server on this machine; a plain screen is the window's root; opened addresses
// are recorded.
class PlaudoTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // The lookups of a launch and a return wait for a network; this one is there.
        qputenv("PARLUNE_NETWORK", "wifi");
        // The first use queues the launch bookkeeping; let it pass, then start afresh.
        Plaudo::sharedInstance();
        advance(0);
        defaults().removeAll();
        defaults().synchronize();
        platform::Environment::setLocaleIdentifier(QStringLiteral("en_US"));
        Plaudo::sharedInstance() = Plaudo();
        QFile settings(home.path() + QStringLiteral("/Settings.json"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"storeLookupHost": ")" + server.origin().toLatin1() + R"("})");
        settings.close();
        // Read afresh, as by the program started with it.
        platform::SettingsFiles::reset();
        plaudo().setDelegate(&delegate);
        root = std::make_shared<platform::ViewController>();
        window->setRootViewController(root);
    }
    void TearDown() override {
        qunsetenv("PARLUNE_NETWORK");
        config().setLiteVersionAppId({});
        config().setEventsCountForParlunePromptRate(17);
        Plaudo::sharedInstance() = Plaudo();
        root.reset();
        ShellScreenTest::TearDown();
    }

    static Plaudo& plaudo() { return Plaudo::sharedInstance(); }

    // The configuration's launch settings with the given store id; the recorder stays the
    // delegate.
    void applyLaunchSettings(const QString& storeId = QStringLiteral("6450000001")) {
        config().setLiteVersionAppId(storeId);
        config().setEventsCountForParlunePromptRate(1);
        config().initParluneInfoForRate();
        plaudo().setDelegate(&delegate);
    }
    // A state in which every criterion of the launch settings holds.
    void useForTwoDays() {
        plaudo().setFirstUsed(clock->now().addDays(-2));
        plaudo().setUsesCount(5);
        plaudo().setEventCount(1);
    }
    // Turns the event loop until no lookup is awaited.
    void finishLookup() {
        EXPECT_TRUE(LocalHttpServer::waitFor(
            [] { return !plaudo().checkingForPrompt() && !plaudo().checkingForAppStoreID(); },
            clock.get()));
        advance(platform::ViewController::kTransitionDuration);
    }
    // Turns the event loop until the server has had `count` requests.
    void waitForRequests(qsizetype count) {
        EXPECT_TRUE(LocalHttpServer::waitFor([&] { return server.requests().size() >= count; },
                                             clock.get()));
    }
    std::shared_ptr<platform::AlertController> shownAlert() const {
        return std::dynamic_pointer_cast<platform::AlertController>(
            root->presentedViewController());
    }
    static QByteArray match(const QByteArray& fields) {
        return R"({"resultCount":1,"results":[{"bundleId":"app.parlune.calculator",)" + fields +
               "}]}";
    }

    LocalHttpServer server;
    RecordingPlaudoDelegate delegate;
    OpenedUrls opened;
    std::shared_ptr<platform::ViewController> root;
};
