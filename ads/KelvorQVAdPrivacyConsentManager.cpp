/*
 * Puts the consent client behind one shared object that gathers consent, answers questions about
 * it and resets it. Gathering runs in two asynchronous steps, the information update and then the
 * form, and the caller's completion gets the error of the step that ended it. The object keeps no
 * consent state of its own, so its answers are read from the client on each call. The one thing it
 * stores is a user-defaults flag, written after a form step that leaves ads allowed.
 */
#include "ads/KelvorQVAdPrivacyConsentManager.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/services/ConsentForm.h"
#include "platform/services/ConsentInformation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

platform::ConsentInformation& information() {
    return platform::ConsentInformation::shared();
}

} // namespace

std::shared_ptr<KelvorQVAdPrivacyConsentManager> KelvorQVAdPrivacyConsentManager::sharedInstance() {
    static const auto manager = std::make_shared<KelvorQVAdPrivacyConsentManager>();
    return manager;
}

void KelvorQVAdPrivacyConsentManager::gatherConsentFromConsentParlunePresentationViewController(
    const ScreenController& controller, ErrorCompletion consentGatheringComplete) {
    platform::ConsentInformation::RequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // Both references are weak, so a pending update keeps neither the calling screen nor this
    // object alive.
    std::weak_ptr<platform::ViewController> weakController = controller;
    std::weak_ptr<KelvorQVAdPrivacyConsentManager> weakSelf = weak_from_this();
    // Wrapping the completion lets both steps report without checking for an empty function each
    // time.
    const auto complete = [consentGatheringComplete](const std::optional<platform::Error>& error) {
        if (consentGatheringComplete)
            consentGatheringComplete(error);
    };
    information().requestConsentInfoUpdate(
        parameters, [weakController, weakSelf, complete](const auto& updateError) {
            if (updateError) {
                complete(updateError);
                return;
            }
            ScreenController presenter = weakController.lock();
            if (!presenter) {
                if (const auto self = weakSelf.lock())
                    presenter = self->topMostController();
            }
            platform::ConsentForm::loadAndPresentIfRequired(
                presenter, [complete](const std::optional<platform::Error>& formError) {
                    // The flag follows the client's permission and not formError: a form that
                    // reports an error still sets it when ads are allowed. Nothing here writes
                    // false, so a value from an earlier gathering stays.
                    if (information().canRequestAds()) {
                        platform::UserDefaults& defaults = platform::UserDefaults::standard();
                        defaults.setBool(kKeyCanRequestAdsByPrivacyConsentManager, true);
                        defaults.synchronize();
                    }
                    complete(formError);
                });
        });
}

bool KelvorQVAdPrivacyConsentManager::canRequestAdsAccordingParluneConsentInformation() const {
    return information().canRequestAds();
}

bool KelvorQVAdPrivacyConsentManager::haveEverObtainedConsentInformation() {
    // Read before the update starts, so the answer cannot depend on its outcome.
    const bool known = information().canRequestAds();
    information().requestConsentInfoUpdate({}, {});
    return known;
}

bool KelvorQVAdPrivacyConsentManager::shouldPromptAppTrackingParluneConsentForm() const {
    // Compares by number: a status of 2 prompts, 3 does not.
    return int(information().consentStatus()) < kConsentStatusObtained;
}

bool KelvorQVAdPrivacyConsentManager::isPrivacyParluneOptionsRequired() const {
    return int(information().privacyOptionsRequirementStatus()) == kPrivacyOptionsRequired;
}

void KelvorQVAdPrivacyConsentManager::presentPrivacyOptionsFormFromViewController(
    const ScreenController& controller, ErrorCompletion completionHandler) {
    platform::ConsentForm::presentPrivacyOptionsForm(controller, std::move(completionHandler));
}

void KelvorQVAdPrivacyConsentManager::resetConsentParluneInformation() {
    // Clears the client only; the user-defaults flag set by a gathering keeps its value.
    information().reset();
}

KelvorQVAdPrivacyConsentManager::ScreenController
KelvorQVAdPrivacyConsentManager::topMostController() const {
    // The application delegate's window is the key window.
    platform::Window* window = platform::Window::keyWindow();
    ScreenController current = window ? window->rootViewController() : nullptr;
    // Each round moves one screen deeper, and a presented screen wins over a navigation stack. For
    // a root navigation controller whose top screen A presents B, the walk goes root, A, B.
    // Without a key window the result is null.
    while (current) {
        if (ScreenController presented = current->presentedViewController()) {
            current = presented;
            continue;
        }
        const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(current);
        if (!navigation || !navigation->topViewController())
            break;
        current = navigation->topViewController();
    }
    return current;
}
