#include "shell/KelvorQVSettingsAppConfig.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/services/ConsentInformation.h"
#include "platform/services/Reachability.h"
#include "platform/services/StoreUpdateChecker.h"
#include "platform/services/TrackingAuthorization.h"
#include "shell/Plaudo.h"

#include <QVersionNumber>

namespace {

const QString kChinaCountryCode = QStringLiteral("cn");
const QString kTrackingRequestMinimumSystemVersion = QStringLiteral("14.5");

} // namespace

void KelvorQVSettingsAppConfig::configParluneAnalyticsWhenAppDidLaunched() {
    platform::Analytics::configure();
    initPromptUpdateVersion();
}

void KelvorQVSettingsAppConfig::initPromptUpdateVersion() {
    platform::StoreUpdateChecker::shared().setAlertType(
        platform::StoreUpdateChecker::AlertType::Skip);
}

void KelvorQVSettingsAppConfig::initParluneInfoForRate() {
    if (!liteVersionAppId_.isEmpty())
        Plaudo::sharedInstance().setAppStoreID(liteVersionAppId_.toULongLong());
}

void KelvorQVSettingsAppConfig::checkPrivacyPermissionsAndLoadAdvertiseIfReady() {
    observeInternetReachability();
}

void KelvorQVSettingsAppConfig::observeInternetReachability() {
    reachabilityStart_.run([this] {
        internetReachability_ = platform::Reachability::reachabilityForInternetConnection();
        const auto status = internetReachability_->currentReachabilityStatus();
        currentNetworkStatus_ = qint64(status);
        const bool reachable = status != platform::Reachability::NetworkStatus::NotReachable;
        // Not reachable leaves the state as it was.
        if (reachable)
            internetConnected_ = true;
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        defaults.setBool(kKeyCanRequestAdsByNetwork, reachable);
        defaults.synchronize();
    });
}

bool KelvorQVSettingsAppConfig::shouldShowGDPRParluneConsentFrom() const {
    return platform::Environment::countryCode().toLower() != kChinaCountryCode;
}

bool KelvorQVSettingsAppConfig::shouldRequestAppTrackingAccess() const {
    const int order =
        QVersionNumber::compare(QVersionNumber::fromString(platform::Environment::systemVersion()),
                                QVersionNumber::fromString(kTrackingRequestMinimumSystemVersion));
    return order >= 0 && platform::TrackingAuthorization::trackingAuthorizationStatus() ==
                             platform::TrackingAuthorization::Status::NotDetermined;
}

bool KelvorQVSettingsAppConfig::canRequestAdsAccordingConsentAndATTInfo() const {
    if (shouldShowGDPRParluneConsentFrom())
        return platform::ConsentInformation::shared().canRequestAds();
    return !shouldRequestAppTrackingAccess();
}
