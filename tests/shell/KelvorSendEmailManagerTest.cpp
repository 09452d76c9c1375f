/*
 * Checks what the shell hands to other programs: the feedback mail's subject, body and mailto
 * link, and the items offered for sharing. The fixture swaps the URL opener for a recorder, so a
 * test sends the mail and then inspects the recorded URL. The inputs live in shared singletons, so
 * tests set them before calling the manager, and TearDown clears the names and store id and
 * restores the address.
 */
#include "shell/KelvorSendEmailManager.h"

#include "ShellFixture.h"
#include "platform/foundation/Environment.h"
#include "platform/services/DeviceModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/UrlOpener.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/Plaudo.h"
#include "support/QtPrinters.h"

#include <QUrl>

namespace {

class FeedbackMail : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The expected texts are English, so the language is fixed before the localize bundle is
        // reset.
        platform::Environment::setPreferredLanguages({"en-US"});
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed. Returning true reports the link as opened.
        previousOpener = platform::UrlOpener::setHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override {
        platform::UrlOpener::setHandler(previousOpener);
        config().setFadebackParluneAppName({});
        config().setFadebackParluneEmail(savedAddress);
        Plaudo::sharedInstance().setAppStoreTrackName({});
        Plaudo::sharedInstance().setApplicationName({});
        Plaudo::sharedInstance().setAppStoreID(0);
        ShellTest::TearDown();
        KelvorOxloLocalizeUtil::resetLocalizeBundle();
    }
    static KelvorQVSettingsAppConfig& config() {
        return KelvorQVSettingsAppConfig::shareInstance();
    }

    platform::Application application;
    QList<QUrl> opened;
    platform::UrlOpener::Handler previousOpener;
    // Initialised while the fixture is constructed, before the test body can change the address.
    const QString savedAddress = config().fadebackParluneEmail();
};

TEST_F(FeedbackMail, SubjectNamesTheAppTheLanguageAndTheVersion) {
    // The locale is cut to its language: zh_Hans_CN gives (zh), and the version follows without a
    // space.
    const struct {
        QString configuredName;
        QString locale;
        QString subject;
    } cases[] = {
        {"Parlune Calculator", "en_US", "Parlune Calculator(en)1.0.0"},
        {"Parlune", "de_DE", "Parlune(de)1.0.0"},
        // Without a configured name the bundle's display name serves.
        {"", "zh_Hans_CN", "Parlune(zh)1.0.0"},
    };
    for (const auto& c : cases) {
        config().setFadebackParluneAppName(c.configuredName);
        platform::Environment::setLocaleIdentifier(c.locale);
        EXPECT_EQ(KelvorSendEmailManager::fadebackEmailSubject(), c.subject);
    }
}

TEST_F(FeedbackMail, BodyLeavesRoomThenListsTheDevice) {
    config().setFadebackParluneAppName("Parlune");
    platform::Environment::setLocaleIdentifier("fr_FR");
    platform::Environment::setSystemVersion("12");
    // The device name differs between machines, so the expected body is built from the same
    // source.
    const QString device = platform::DeviceModel::name();
    EXPECT_FALSE(device.isEmpty());
    EXPECT_EQ(KelvorSendEmailManager::feedbackEmailContent(),
              "\n\n\n\n\n\nAppName:Parlune\nOSLocale:fr\nDevice:" + device + "\nOSVersion:12\n");
}

TEST_F(FeedbackMail, FeedbackGoesToTheMailHandlerWithEveryField) {
    config().setFadebackParluneAppName("Parlune");
    config().setFadebackParluneEmail("feedback@parlune.app");
    platform::Environment::setLocaleIdentifier("en_US");
    KelvorSendEmailManager::sharedInstance().sendParluneAppFeedbackEmail();
    ASSERT_EQ(opened.size(), 1);
    const QUrl mail = opened[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), "feedback@parlune.app");
    // The encoded form shows what the mail program receives: parentheses become %28 and %29,
    // colons %3A, and the six leading line breaks %0A each.
    EXPECT_TRUE(mail.toEncoded().contains("?subject=Parlune%28en%291.0.0&body=%0A%0A%0A%0A%0A%0A"
                                          "AppName%3AParlune%0AOSLocale%3Aen%0A"))
        << mail.toEncoded().constData();

    // An empty address still opens a mail; nothing stands between "mailto:" and the query.
    config().setFadebackParluneEmail({});
    KelvorSendEmailManager::sharedInstance().sendParluneAppFeedbackEmail();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[1].toEncoded().startsWith("mailto:?subject=")) << "no recipient";
}

TEST_F(FeedbackMail, ShareItemsRecommendTheStorePage) {
    const struct {
        QString trackName;
        QString applicationName;
        QString text;
    } cases[] = {
        {"Parlune - Talking Calculator", "Parlune",
         "Share a useful app, Parlune - Talking Calculator"},
        // Before the first store lookup.
        {"", "Parlune", "Share a useful app, Parlune"},
    };
    // This id is above 4294967295, so it reaches the link intact only if it is kept in more than
    // 32 bits.
    Plaudo::sharedInstance().setAppStoreID(6450000001);
    for (const auto& c : cases) {
        Plaudo::sharedInstance().setAppStoreTrackName(c.trackName);
        Plaudo::sharedInstance().setApplicationName(c.applicationName);
        const QVariantList items = KelvorSendEmailManager::shareItems();
        // The store track name wins over the application name when both are set. The fourth item
        // is only counted here.
        ASSERT_EQ(items.size(), 4);
        EXPECT_EQ(items[0].toString(), "Share a useful app");
        EXPECT_EQ(items[1].toString(), c.text);
        EXPECT_EQ(items[2].toUrl(), QUrl("https://apps.apple.com/app/id6450000001"));
    }
    EXPECT_FALSE(KelvorSendEmailManager::shareAppImage().isNull());
}

} // namespace
