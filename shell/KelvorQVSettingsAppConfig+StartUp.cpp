#include "shell/KelvorQVSettingsAppConfig.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/services/ConsentInformation.h"
#include "platform/services/Reachability.h"
#include "platform/services/StoreUpdateChecker.h"
#include "platform/services/TrackingAuthorization.h"
#include "shell/DeploymentSettings.h"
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
    platform::StoreUpdateChecker& checker = platform::StoreUpdateChecker::shared();
    checker.setAlertType(platform::StoreUpdateChecker::AlertType::Skip);
    const DeploymentSettings settings = DeploymentSettings::load();
    checker.setStore(settings.value(DeploymentSettingKey::kStoreLookupHost),
                     settings.value(DeploymentSettingKey::kStoreHost),
                     settings.value(DeploymentSettingKey::kLiteVersionAppId).toULongLong());
    checker.setPresenterProvider([this] { return topMostFullScreenViewController(); });
}

void KelvorQVSettingsAppConfig::initParluneInfoForRate() {
    Plaudo& plaudo = Plaudo::sharedInstance();
    if (!liteVersionAppId_.isEmpty())
        plaudo.setAppStoreID(liteVersionAppId_.toULongLong());
    plaudo.setDelegate(this);
    plaudo.setEventsUntilPrompt(quint64(qMax<qint64>(eventsCountForParlunePromptRate_, 0)));
    plaudo.setRemindPeriod(1.0f);
    plaudo.setDaysUntilPrompt(0.0f);
    plaudo.setUsesUntilPrompt(1);
    plaudo.setPromptAtLaunch(false);
    plaudo.setOnlyPromptIfLatestVersion(false);
    plaudo.setRemindButtonLabel(QString());
    plaudo.setPromptForNewVersionIfUserRated(true);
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
