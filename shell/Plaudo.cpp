#include "shell/Plaudo.h"

#include "platform/foundation/Bundle.h"

Plaudo& Plaudo::sharedInstance() {
    static Plaudo instance;
    return instance;
}

Plaudo::Plaudo() {
    const platform::Bundle main = platform::Bundle::main();
    applicationName_ = main.displayName();
    if (applicationName_.isEmpty())
        applicationName_ = main.infoValue(platform::kBundleNameKey).toString();
    applicationVersion_ = main.version();
    if (applicationVersion_.isEmpty())
        applicationVersion_ = main.build();
}

void Plaudo::logEvent(bool) {
    ++eventCount_;
}

bool Plaudo::shouldPromptForRatingIgnoreEvent(bool) const {
    return false;
}

bool Plaudo::ratedThisVersion() const {
    return !ratedVersion_.isEmpty() && ratedVersion_ == applicationVersion_;
}

void Plaudo::setRatedThisVersion(bool rated) {
    ratedVersion_ = rated ? applicationVersion_ : QString();
}

bool Plaudo::declinedThisVersion() const {
    return !declinedVersion_.isEmpty() && declinedVersion_ == applicationVersion_;
}

void Plaudo::setDeclinedThisVersion(bool declined) {
    declinedVersion_ = declined ? applicationVersion_ : QString();
}
