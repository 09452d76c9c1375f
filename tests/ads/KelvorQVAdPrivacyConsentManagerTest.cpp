/*
 * Checks what the consent manager answers from the shared consent information and the user
 * defaults, and how a gathering runs from its start to its end. The fixture resets the shared
 * information before each test. A gathering is started without a screen and the test clock moves
 * on a second; a form that came up is then answered as an alert on the top screen. The outcome is
 * read from the completion, the manager's own answers and the stored flag.
 */
#include "ads/KelvorQVAdPrivacyConsentManager.h"

#include "platform/services/ConsentForm.h"
#include "platform/services/ServicesTest.h"
#include "platform/ui/NavigationController.h"

namespace {

using platform::ConsentInformation;
using Status = ConsentInformation::ConsentStatus;

class ConsentManager : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        info().reset();
    }
    void TearDown() override {
        // The consent information is shared by the whole process, so an error left set here could
        // reach the gatherings of later tests.
        info().setUpdateError(std::nullopt);
        ServicesTest::TearDown();
    }
    static ConsentInformation& info() { return ConsentInformation::shared(); }
    static std::shared_ptr<KelvorQVAdPrivacyConsentManager> manager() {
        return KelvorQVAdPrivacyConsentManager::sharedInstance();
    }
    // Starts a gathering without a screen; answers whether it ended and with which error.
    std::shared_ptr<std::optional<std::optional<platform::Error>>> gather() {
        // The outer optional stays empty until the completion runs; the inner one then holds the
        // error, or nothing on success. It is shared because the completion can run long after
        // this method has returned, as when the form waits for an answer.
        auto ended = std::make_shared<std::optional<std::optional<platform::Error>>>();
        manager()->gatherConsentFromConsentParlunePresentationViewController(
            nullptr, [ended](const auto& error) { *ended = error; });
        advance(1);
        return ended;
    }
    QVariant storedFlag() {
        return platform::UserDefaults::standard().object(kKeyCanRequestAdsByPrivacyConsentManager);
    }
};

} // namespace

TEST_F(ConsentManager, TrackingFollowsEveryStatusButObtained) {
    for (const auto& [status, prompt] : {std::pair{Status::Unknown, true},
                                         {Status::Required, true},
                                         {Status::NotRequired, true},
                                         {Status::Obtained, false}}) {
        // The status is written straight into the defaults, and the manager must pick it up
        // without an update.
        platform::UserDefaults::standard().setInteger("ConsentInformationConsentStatus",
                                                      qint64(status));
        EXPECT_EQ(manager()->shouldPromptAppTrackingParluneConsentForm(), prompt) << int(status);
    }
}

TEST_F(ConsentManager, FormComesFromTheTopScreenAndAnAllowingAnswerIsStoredForGood) {
    auto pushed = std::make_shared<platform::ViewController>();
    auto navigation = std::make_shared<platform::NavigationController>(root);
    window->setRootViewController(navigation);
    navigation->pushViewController(pushed, false);
    EXPECT_EQ(manager()->topMostController(), pushed);

    EXPECT_FALSE(manager()->haveEverObtainedConsentInformation());
    const auto ended = gather();
    EXPECT_FALSE(ended->has_value()) << "waits for the answer";
    ASSERT_TRUE(presentedAlert(pushed));
    chooseAlertAction(pushed, platform::ConsentForm::kAccept);
    advance(1);
    ASSERT_TRUE(ended->has_value());
    EXPECT_FALSE(ended->value());
    EXPECT_EQ(storedFlag(), QVariant(true));
    EXPECT_TRUE(manager()->canRequestAdsAccordingParluneConsentInformation());
    EXPECT_TRUE(manager()->haveEverObtainedConsentInformation());

    // Withdrawn later: ads may no longer be requested, but the stored flag stays.
    manager()->presentPrivacyOptionsFormFromViewController(pushed, {});
    advance(1);
    chooseAlertAction(pushed, platform::ConsentForm::kDecline);
    advance(1);
    EXPECT_FALSE(manager()->canRequestAdsAccordingParluneConsentInformation());
    EXPECT_EQ(storedFlag(), QVariant(true));
}

TEST_F(ConsentManager, FailedUpdateEndsTheGatheringWithoutAForm) {
    info().setUpdateError(platform::Error{"ConsentInformation", 5, "no service"});
    const auto ended = gather();
    ASSERT_TRUE(ended->has_value());
    EXPECT_EQ(ended->value()->code, 5);
    EXPECT_FALSE(alert());
    // An invalid QVariant means that nothing was stored at all, not even false.
    EXPECT_FALSE(storedFlag().isValid());
}
