/*
 * Takes the tracking question through request, answer and relaunch, checking the status at each
 * step. Every test starts from a cleared status, and the clock has to advance before a dialog or
 * an answer can be expected.
 */
#include "platform/services/TrackingAuthorization.h"

#include "ServicesTest.h"

namespace {

using platform::TrackingAuthorization;
using Status = TrackingAuthorization::Status;

class TrackingTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        TrackingAuthorization::reset();
    }
    // The callback writes to a local, so this suits only requests answered within the second. The
    // first test keeps its own variable for the time the dialog stays open.
    std::optional<Status> request() {
        std::optional<Status> answered;
        TrackingAuthorization::requestTrackingAuthorization(
            [&answered](Status status) { answered = status; });
        advance(1);
        return answered;
    }
};

} // namespace

TEST_F(TrackingTest, NotDeterminedUntilTheDialogIsAnsweredThenKeptAcrossLaunches) {
    for (const auto& [answer, status] :
         {std::pair{TrackingAuthorization::kAllow, Status::Authorized},
          {TrackingAuthorization::kAskNotToTrack, Status::Denied}}) {
        TrackingAuthorization::reset();
        std::optional<Status> answered;
        TrackingAuthorization::requestTrackingAuthorization(
            [&answered](Status s) { answered = s; });
        advance(1);
        EXPECT_FALSE(answered);
        EXPECT_EQ(TrackingAuthorization::trackingAuthorizationStatus(), Status::NotDetermined);
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->alertTitle(), TrackingAuthorization::kTitle);
        choose(QString::fromLatin1(answer));
        EXPECT_EQ(answered, status);

        // The answer has to outlive the relaunch, after which a request returns it without a
        // dialog.
        relaunch();
        EXPECT_EQ(TrackingAuthorization::trackingAuthorizationStatus(), status);
        EXPECT_EQ(request(), status) << "answered at once";
        EXPECT_FALSE(alert());
    }
}

// With nowhere to show the dialog, the request is still answered and not left waiting.
TEST_F(TrackingTest, WithoutAWindowTheStatusStaysUndetermined) {
    window.reset();
    EXPECT_EQ(request(), Status::NotDetermined);
}
