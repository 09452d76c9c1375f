/*
 * Drives the consent flow from an unknown status through an update to the form and its answer, and
 * checks what is remembered afterwards. An update completes after a delay on the manual clock, and
 * the form appears as an alert on the fixture's root screen. The status lives in the shared
 * ConsentInformation, so tests begin with reset().
 */
#include "platform/services/ConsentInformation.h"

#include "ServicesTest.h"
#include "platform/services/ConsentForm.h"

namespace {

using platform::ConsentForm;
using platform::ConsentInformation;
using Status = ConsentInformation::ConsentStatus;

class ConsentClientTest : public ServicesTest {
protected:
    // These settings belong to the shared object and outlive the test, so they go back to their
    // defaults.
    void TearDown() override {
        info().setConsentAskedInRegion(true);
        info().setUpdateError(std::nullopt);
        info().setUpdateSeconds(ConsentInformation::kDefaultUpdateSeconds);
        ServicesTest::TearDown();
    }
    static ConsentInformation& info() { return ConsentInformation::shared(); }

    // Runs an update and answers the error it completed with.
    std::optional<platform::Error> update() {
        // Success is reported as an empty error, so the result starts as a made-up error with code
        // -1 to tell "not answered yet" from "succeeded".
        std::optional<platform::Error> result{platform::Error{"not", -1, "called"}};
        info().requestConsentInfoUpdate({}, [&result](const auto& error) { result = error; });
        // Stops 0.01 s before the answer is due to show that it does not come early, then goes the
        // rest of the way.
        advance(ConsentInformation::kDefaultUpdateSeconds - 0.01);
        EXPECT_EQ(result->code, -1) << "the answer takes a moment";
        advance(0.01);
        return result;
    }
    // Presents the form if required; the outcome shows whether it completed and with which
    // error, and goes on filling in when the form is answered later.
    using Outcome = std::shared_ptr<std::optional<std::optional<platform::Error>>>;
    // The outer optional stays empty until the form completes; the inner one holds the error, or
    // nothing on success. The callback shares ownership of the outcome because the answer may come
    // after this function has returned.
    Outcome showForm() {
        auto outcome = std::make_shared<Outcome::element_type>();
        ConsentForm::loadAndPresentIfRequired(root, [outcome](const auto& e) { *outcome = e; });
        advance(1);
        return outcome;
    }
};

} // namespace

TEST_F(ConsentClientTest, AnswersOnTheFormAreKeptAcrossLaunches) {
    // Accept and Decline both end as Obtained; only canRequestAds tells them apart.
    const struct {
        bool askedInRegion;
        const char* answer; // empty: no form expected
        Status status;
        bool canRequestAds;
    } cases[] = {
        {true, "Accept", Status::Obtained, true},
        {true, "Decline", Status::Obtained, false},
        {false, "", Status::NotRequired, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Clears the answer kept from the case before, so that the status starts as Unknown.
        info().reset();
        info().setConsentAskedInRegion(c.askedInRegion);
        EXPECT_EQ(info().consentStatus(), Status::Unknown);
        EXPECT_FALSE(info().canRequestAds());
        EXPECT_FALSE(update());
        const QString answer = QString::fromLatin1(c.answer);
        if (!answer.isEmpty()) {
            EXPECT_EQ(info().consentStatus(), Status::Required);
            EXPECT_EQ(int(info().privacyOptionsRequirementStatus()), 1);
            const Outcome outcome = showForm();
            ASSERT_FALSE(outcome->has_value()) << "waits for the answer";
            ASSERT_TRUE(alert());
            EXPECT_EQ(alert()->alertTitle(), ConsentForm::kTitle);
            choose(answer);
            ASSERT_TRUE(outcome->has_value());
            EXPECT_FALSE(outcome->value());
        } else {
            const Outcome outcome = showForm();
            ASSERT_TRUE(outcome->has_value()) << "completes at once without a form";
            EXPECT_FALSE(outcome->value());
            EXPECT_FALSE(alert());
        }
        // Preferences are read afresh from here on, so the checks below see what was saved.
        relaunch();
        EXPECT_EQ(info().consentStatus(), c.status);
        EXPECT_EQ(info().canRequestAds(), c.canRequestAds);
        EXPECT_FALSE(update());
        EXPECT_EQ(info().consentStatus(), c.status) << "a later update keeps the answer";
        EXPECT_TRUE(showForm()->has_value()) << "the form is not asked again";
        EXPECT_FALSE(alert());
    }
}

TEST_F(ConsentClientTest, FailedUpdateChangesNothingAndFormNeedsAScreen) {
    info().reset();
    info().setUpdateError(platform::Error{"ConsentInformation", 7, "offline"});
    // The error reaches the caller, and the status stays as it was before the update.
    EXPECT_EQ(update()->code, 7);
    EXPECT_EQ(info().consentStatus(), Status::Unknown);

    info().setUpdateError(std::nullopt);
    EXPECT_FALSE(update());
    std::optional<platform::Error> error;
    // Without a screen to present on, the form completes with an error and consent stays Required,
    // so it can still be asked for later.
    ConsentForm::loadAndPresentIfRequired(nullptr, [&error](const auto& e) { error = e; });
    advance(1);
    ASSERT_TRUE(error);
    EXPECT_EQ(info().consentStatus(), Status::Required);
}
