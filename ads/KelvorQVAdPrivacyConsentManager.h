#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ViewController;
}

// Set to true each time a consent gathering ends with the consent client allowing ads.
inline constexpr char kKeyCanRequestAdsByPrivacyConsentManager[] =
    "KeyCanRequestAdsByPrivacyConsentManager";

// The one door to the consent-management client: gathers consent (updating the consent
// information, then presenting the consent form when the client asks for it), and answers
// what the client knows. Main thread only.
class KelvorQVAdPrivacyConsentManager
    : public std::enable_shared_from_this<KelvorQVAdPrivacyConsentManager> {
public:
    using ScreenController = std::shared_ptr<platform::ViewController>;
    using ErrorCompletion = std::function<void(const std::optional<platform::Error>&)>;

    // The client's consent status for consent obtained.
    static constexpr int kConsentStatusObtained = 3;
    static constexpr int kPrivacyOptionsRequired = 1;

    static std::shared_ptr<KelvorQVAdPrivacyConsentManager> sharedInstance();

    // The form is presented from `controller` while it still exists, else from the top-most
    // screen. The completion gets the update's error (and no form is tried) or the form's.
    void gatherConsentFromConsentParlunePresentationViewController(
        const ScreenController& controller, ErrorCompletion consentGatheringComplete);
    bool canRequestAdsAccordingParluneConsentInformation() const;
    // Starts an update whose outcome is not waited for and answers what the client knew
    // before it.
    bool haveEverObtainedConsentInformation();
    // Any consent status but obtained.
    bool shouldPromptAppTrackingParluneConsentForm() const;
    bool isPrivacyParluneOptionsRequired() const;
    void presentPrivacyOptionsFormFromViewController(const ScreenController& controller,
                                                     ErrorCompletion completionHandler);
    void resetConsentParluneInformation();
    // From the key window's root through presented screens and navigation stacks.
    ScreenController topMostController() const;
};
