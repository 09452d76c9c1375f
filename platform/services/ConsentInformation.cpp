/*
 * Keeps consent as two stored values, a status and a yes or no, read from the user defaults on
 * each query. requestConsentInfoUpdate sets the status to NotRequired or Required, recordDecision
 * sets it to Obtained, and reset removes both values. canRequestAds checks the answer as well,
 * because Obtained means only that the user answered, not that they agreed.
 */
#include "platform/services/ConsentInformation.h"

#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"

namespace platform {

namespace {

// The client's own keys in the standard user defaults.
const QString kStatusKey = QStringLiteral("ConsentInformationConsentStatus");
const QString kAcceptedKey = QStringLiteral("ConsentInformationAccepted");

UserDefaults& defaults() {
    return UserDefaults::standard();
}

} // namespace

ConsentInformation& ConsentInformation::shared() {
    static ConsentInformation information;
    return information;
}

ConsentInformation::ConsentStatus ConsentInformation::consentStatus() const {
    const qint64 stored = defaults().integer(kStatusKey);
    // A stored number outside 0 to 3, such as 7, counts as Unknown, so the cast below gives only
    // named values.
    if (stored < qint64(ConsentStatus::Unknown) || stored > qint64(ConsentStatus::Obtained))
        return ConsentStatus::Unknown;
    return ConsentStatus(stored);
}

bool ConsentInformation::canRequestAds() const {
    const ConsentStatus status = consentStatus();
    return status == ConsentStatus::NotRequired ||
           (status == ConsentStatus::Obtained && defaults().boolValue(kAcceptedKey));
}

ConsentInformation::PrivacyOptionsRequirementStatus
ConsentInformation::privacyOptionsRequirementStatus() const {
    switch (consentStatus()) {
    case ConsentStatus::Unknown:
        return PrivacyOptionsRequirementStatus::Unknown;
    case ConsentStatus::NotRequired:
        return PrivacyOptionsRequirementStatus::NotRequired;
    // After an answer the options are still required, so that the user can change it.
    case ConsentStatus::Required:
    case ConsentStatus::Obtained:
        break;
    }
    return PrivacyOptionsRequirementStatus::Required;
}

void ConsentInformation::requestConsentInfoUpdate(const RequestParameters&, Completion completion) {
    // The age tag only changes what a real service would serve; the status rules stay the same.
    Scheduler::shared().runAfter(updateSeconds_, [this, completion = std::move(completion)] {
        // Error and region are read when the wait ends, so a setter called during the wait still
        // counts.
        if (updateError_) {
            if (completion)
                completion(updateError_);
            return;
        }
        // Where consent is asked, an Obtained status is kept and the user is not asked again.
        const ConsentStatus status = consentStatus();
        if (!consentAskedInRegion_)
            store(ConsentStatus::NotRequired);
        else if (status != ConsentStatus::Obtained)
            store(ConsentStatus::Required);
        if (completion)
            completion(std::nullopt);
    });
}

void ConsentInformation::reset() {
    defaults().remove(kStatusKey);
    defaults().remove(kAcceptedKey);
    defaults().synchronize();
}

void ConsentInformation::recordDecision(bool accepted) {
    // The answer goes in before the status, so Obtained is not stored beside an older answer.
    defaults().setBool(kAcceptedKey, accepted);
    store(ConsentStatus::Obtained);
}

void ConsentInformation::store(ConsentStatus status) {
    defaults().setInteger(kStatusKey, qint64(status));
    defaults().synchronize();
}

} // namespace platform
