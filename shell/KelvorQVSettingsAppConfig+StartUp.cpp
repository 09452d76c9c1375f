/*
 * Carries the start-up from the first network reading to the ad start, and sets up analytics, the
 * update checker and the rating component. A reachable network, seen at activation or in a later
 * change notification, leads to consent, consent to the ad start, and that to the ad clients, the
 * delayed preload and the update check. Once-guards hold the links of this chain, so repeated
 * activations and network changes can call in again without repeating a step. For the country code
 * cn the consent service is bypassed and the tracking request may be made directly.
 */
#include "shell/KelvorQVSettingsAppConfig.h"

#include "ads/KelvorQVAdPrivacyConsentManager.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/services/Reachability.h"
#include "platform/services/StoreUpdateChecker.h"
#include "platform/services/TrackingAuthorization.h"
#include "shell/DeploymentSettings.h"
#include "shell/Plaudo.h"

namespace {

using platform::Reachability;

const QString kChinaCountryCode = QStringLiteral("cn");

// Lists the good states instead of excluding the bad one, so an unfamiliar status counts as not
// reachable. In reachabilityChanged such a status neither sets nor clears internetConnected_.
bool isReachable(Reachability::NetworkStatus status) {
    return status == Reachability::NetworkStatus::ReachableViaWiFi ||
           status == Reachability::NetworkStatus::ReachableViaWWAN;
}

// Whether ads can be requested on this network, kept for the next launch's cold-start ad.
void storeNetworkAnswer(Reachability::NetworkStatus status) {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setBool(kKeyCanRequestAdsByNetwork, isReachable(status));
    defaults.synchronize();
}

std::shared_ptr<KelvorQVAdPrivacyConsentManager> consentManager() {
    return KelvorQVAdPrivacyConsentManager::sharedInstance();
}

} // namespace

void KelvorQVSettingsAppConfig::configParluneAnalyticsWhenAppDidLaunched() {
    platform::Analytics::shared().configure();
    initPromptUpdateVersion();
}

void KelvorQVSettingsAppConfig::initPromptUpdateVersion() {
    platform::StoreUpdateChecker& checker = platform::StoreUpdateChecker::shared();
    checker.setAlertType(platform::StoreUpdateChecker::AlertType::Skip);
    const DeploymentSettings settings = DeploymentSettings::load();
    // The app id comes from the deployment settings, not from liteVersionAppId_, and toULongLong()
    // turns text that is not a number into 0.
    checker.setStore(settings.value(DeploymentSettingKey::kStoreLookupHost),
                     settings.value(DeploymentSettingKey::kStoreHost),
                     settings.value(DeploymentSettingKey::kLiteVersionAppId).toULongLong());
    // A function is handed over instead of a screen, so the presenter is looked up when the
    // checker asks for it and not fixed at launch.
    checker.setPresenterProvider([this] { return topMostFullScreenViewController(); });
}

// Copies liteVersionAppId_ and the event threshold into the rating component, so both must be set
// before this call; later changes to them do not reach it from here.
void KelvorQVSettingsAppConfig::initParluneInfoForRate() {
    Plaudo& plaudo = Plaudo::sharedInstance();
    if (!liteVersionAppId_.isEmpty())
        plaudo.setAppStoreID(liteVersionAppId_.toULongLong());
    plaudo.setDelegate(this);
    // Negative thresholds are raised to 0 before the cast: -1 would otherwise become the largest
    // quint64, a count no user could reach.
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
        internetReachability_ = Reachability::reachabilityForInternetConnection();
        // The notifier starts before the first reading, so a change that falls between the two is
        // still reported through reachabilityChanged.
        internetReachability_->startNotifier();
        const auto status = internetReachability_->currentReachabilityStatus();
        currentNetworkStatus_ = qint64(status);
        // Not reachable leaves the state as it was.
        if (isReachable(status)) {
            // When the launch is offline this branch is skipped and the guard is already spent;
            // the chain then goes on from reachabilityChanged once a network appears.
            internetConnected_ = true;
            gatherConsentFromAndLoadAdvertisement();
        }
        storeNetworkAnswer(status);
    });
}

void KelvorQVSettingsAppConfig::reachabilityChanged(const platform::Notification& notification) {
    // A reachability monitor posts this notification with itself as the object.
    const auto* monitor = static_cast<const Reachability*>(notification.object);
    if (!monitor)
        return;
    const auto status = monitor->currentReachabilityStatus();
    currentNetworkStatus_ = qint64(status);
    if (status == Reachability::NetworkStatus::NotReachable) {
        internetConnected_ = false;
    } else if (isReachable(status)) {
        internetConnected_ = true;
        // Called on each change to a reachable network, but consentPath_ lets just the first
        // through. After an offline launch, joining Wi-Fi starts consent here, and a later switch
        // to cellular updates the state without asking again.
        gatherConsentFromAndLoadAdvertisement();
    }
    storeNetworkAnswer(status);
    // Posted last, so that observers reading the configuration or the stored flag already find the
    // new network state.
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(kNotificationNetworkStateChanged));
}

void KelvorQVSettingsAppConfig::gatherConsentFromAndLoadAdvertisement() {
    consentPath_.run([this] {
        if (!shouldShowGDPRParluneConsentFrom()) {
            platform::Scheduler::shared().runAfter(kAdStartDelaySeconds, [this] {
                initSDKAndPreloadFullscreenAdsAndCheckUpdateVersionShowATTRequestView(true);
            });
            return;
        }
        // Two paths may now race for adStart_: this callback and, with consent from an earlier
        // run, the short timer below. The first to arrive wins and its showRequest value decides;
        // the other does nothing. The error is not looked at, so failed gathering does not hold up
        // the ad start.
        consentManager()->gatherConsentFromConsentParlunePresentationViewController(
            nullptr, [this](const std::optional<platform::Error>&) {
                initSDKAndPreloadFullscreenAdsAndCheckUpdateVersionShowATTRequestView(
                    consentManager()->shouldPromptAppTrackingParluneConsentForm());
            });
        // Consent given in an earlier run: the ads need not wait for this run's answer.
        if (consentManager()->canRequestAdsAccordingParluneConsentInformation())
            platform::Scheduler::shared().runAfter(kAdStartDelaySeconds, [this] {
                initSDKAndPreloadFullscreenAdsAndCheckUpdateVersionShowATTRequestView(false);
            });
    });
}

bool KelvorQVSettingsAppConfig::shouldShowGDPRParluneConsentFrom() const {
    // Lower-casing makes CN and cn equal. An empty or unfamiliar code differs from cn and
    // therefore goes through the consent service.
    return platform::Environment::countryCode().toLower() != kChinaCountryCode;
}

void KelvorQVSettingsAppConfig::
    initSDKAndPreloadFullscreenAdsAndCheckUpdateVersionShowATTRequestView(bool showRequest) {
    adStart_.run([this, showRequest] {
        // If the tracking request is made, the clients wait for its completion, but they start
        // whatever the person answered.
        if (showRequest && shouldRequestAppTrackingAccess())
            requestAppTrackingAccessWithCompletion([this](bool) { startAdClients(); });
        else
            startAdClients();
    });
}

// The first call to adsStrategyController() builds the controller, so strategyType_ should be
// settled by now. Configuration and the update check go ahead even when ads are switched off; just
// the preload depends on that decision.
void KelvorQVSettingsAppConfig::startAdClients() {
    adsStrategyController()->initConfigureInfo();
    if (shouldShowParluneAdvertise())
        preloadFullscreenAdsLater();
    checkAndPromptUpdateVersion();
}

void KelvorQVSettingsAppConfig::preloadFullscreenAdsLater() {
    platform::Scheduler::shared().runAfter(kFullscreenPreloadDelaySeconds, [this] {
        // The block is asked after the delay, not when the timer is set, so a decision that
        // changed in between is respected.
        if (decisionAllows(shouldLoadInterstitialAdBlock_))
            adsStrategyController()->preloadFullscreenAds();
    });
}

bool KelvorQVSettingsAppConfig::shouldRequestAppTrackingAccess() const {
    return platform::Environment::isSystemVersionAtLeast(
               QString::fromLatin1(kTrackingRequestMinimumSystemVersion)) &&
           platform::TrackingAuthorization::trackingAuthorizationStatus() ==
               platform::TrackingAuthorization::Status::NotDetermined;
}

void KelvorQVSettingsAppConfig::requestAppTrackingAccessWithCompletion(
    std::function<void(bool)> completion) {
    if (!platform::Environment::isSystemVersionAtLeast(
            QString::fromLatin1(kTrackingRequestMinimumSystemVersion))) {
        // Systems below the minimum version have no request to make, so the answer is yes, given
        // at once and before this method returns. An empty completion is allowed on both paths.
        if (completion)
            completion(true);
        return;
    }
    platform::TrackingAuthorization::requestTrackingAuthorization(
        [completion = std::move(completion)](platform::TrackingAuthorization::Status status) {
            if (completion)
                completion(status == platform::TrackingAuthorization::Status::Authorized);
        });
}

bool KelvorQVSettingsAppConfig::canRequestAdsAccordingConsentAndATTInfo() const {
    if (shouldShowGDPRParluneConsentFrom())
        return consentManager()->haveEverObtainedConsentInformation();
    // Any settled answer will do here, a refusal included, because the status is then no longer
    // NotDetermined. Systems too old for the request pass straight away.
    return !shouldRequestAppTrackingAccess();
}

void KelvorQVSettingsAppConfig::checkAndPromptUpdateVersion() {
    // Tested outside the guard, so a call made while prompts are unwanted does not use up the one
    // check of this process.
    if (!shouldPromptUpdateApp_)
        return;
    updateCheck_.run([] { platform::StoreUpdateChecker::shared().checkVersionDaily(); });
}

void KelvorQVSettingsAppConfig::logEventWithName(const QString& name,
                                                 const QVariantMap& parameters) {
    platform::Analytics::shared().logEvent(name, parameters);
}
