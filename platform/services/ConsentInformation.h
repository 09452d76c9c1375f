#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <optional>

namespace platform {

// The consent-management client's consent information. No consent service is reachable from
// here, so the client decides itself: in a region where consent is asked (the deployment's
// choice, set at launch) the consent status is "required" until the user answered the consent
// form; elsewhere consent is not required. The status and the user's answer are kept in the
// standard user defaults, so they hold across launches. An update completes on the main queue
// after a short wait, as a service's answer would.
// Main thread only.
class ConsentInformation {
public:
    enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
    enum class PrivacyOptionsRequirementStatus { Unknown = 0, Required = 1, NotRequired = 2 };
    struct RequestParameters {
        bool tagForUnderAgeOfConsent = false;
    };
    using Completion = std::function<void(const std::optional<Error>&)>;

    static constexpr char kErrorDomain[] = "ConsentInformation";
    // How long an update takes, standing for the service's round trip.
    static constexpr double kDefaultUpdateSeconds = 0.5;

    static ConsentInformation& shared();

    ConsentStatus consentStatus() const;
    // Consent is not required, or the user accepted.
    bool canRequestAds() const;
    PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const;

    // Works out the status for this region; an error leaves everything as it was.
    void requestConsentInfoUpdate(const RequestParameters& parameters, Completion completion);
    // Forgets the status and the user's answer.
    void reset();
    // The user's answer on the consent form.
    void recordDecision(bool accepted);

    // Whether this deployment's region asks for consent (yes unless set otherwise).
    bool isConsentAskedInRegion() const { return consentAskedInRegion_; }
    void setConsentAskedInRegion(bool asked) { consentAskedInRegion_ = asked; }
    // Makes the next updates fail with this error; none lets them succeed again.
    void setUpdateError(std::optional<Error> error) { updateError_ = std::move(error); }
    void setUpdateSeconds(double seconds) { updateSeconds_ = seconds; }

private:
    void store(ConsentStatus status);

    bool consentAskedInRegion_ = true;
    std::optional<Error> updateError_;
    double updateSeconds_ = kDefaultUpdateSeconds;
};

} // namespace platform
