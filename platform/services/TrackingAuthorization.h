#pragma once

#include <functional>

namespace platform {

// The system's tracking authorization. The status is "not determined" until the user answered
// the request's dialog; the answer is kept in the standard user defaults, so it holds across
// launches and the dialog is shown only once. A key answers the dialog only on the button the
// person moved to (Escape asks not to track). Main thread only.
class TrackingAuthorization {
public:
    enum class Status { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    using Completion = std::function<void(Status)>;

    static constexpr char kTitle[] =
        "Allow \"Parlune\" to track your activity across other companies' apps and websites?";
    static constexpr char kMessage[] = "Your data will be used to show ads that suit you.";
    static constexpr char kAskNotToTrack[] = "Ask App Not to Track";
    static constexpr char kAllow[] = "Allow";

    static Status trackingAuthorizationStatus();
    // While the status is not determined, shows the dialog over the key window's top-most
    // screen and completes with the user's answer; otherwise, or with no window to show it in,
    // completes with the current status. The completion runs on the main queue.
    static void requestTrackingAuthorization(Completion completion);
    // Forgets the answer.
    static void reset();
};

} // namespace platform
