/*
 * Holds the single configuration instance and answers its questions about ads, ratings, usage and
 * stored flags. Rating and usage questions are passed to the Plaudo singleton, while flags and the
 * screen counter live in the standard user defaults. The date formatter and the ads strategy
 * controller are built on first use and then kept, so what they depend on has to be set
 * beforehand. Questions about time share one clock, taken from the scheduler.
 */
#include "shell/KelvorQVSettingsAppConfig.h"

#include "ads/KelvorAdsStrategyContext.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/Plaudo.h"

#include <QRandomGenerator>

#include <limits>

namespace {

const QString kRatePeriodFormat = QStringLiteral("yyyy-MM-dd");
constexpr double kSecondsPerDay = 86400.0;

platform::UserDefaults& defaults() {
    return platform::UserDefaults::standard();
}

QDateTime now() {
    return platform::Scheduler::shared().now();
}

// The flag is stored and flushed before the notification goes out, so an observer that reads it
// back gets the new value. The notification is sent even if the value did not change.
void storeFlagAndPost(const char* key, bool value, const char* notification) {
    defaults().setBool(key, value);
    defaults().synchronize();
    platform::NotificationCenter::defaultCenter().post(notification);
}

} // namespace

KelvorQVSettingsAppConfig& KelvorQVSettingsAppConfig::shareInstance() {
    // Built on the first call, which is also when the constructor registers its observers, and
    // kept until the program exits.
    static KelvorQVSettingsAppConfig instance;
    return instance;
}

std::shared_ptr<platform::DateFormatter> KelvorQVSettingsAppConfig::ratePeriodFormatter() {
    if (!ratePeriodFormatter_)
        ratePeriodFormatter_ = std::make_shared<platform::DateFormatter>(kRatePeriodFormat);
    return ratePeriodFormatter_;
}

std::shared_ptr<KelvorAdsStrategyController> KelvorQVSettingsAppConfig::adsStrategyController() {
    // strategyType_ is read just while no controller exists. To make a later setStrategyType()
    // count, pass null to setAdsStrategyController(); the next call here then builds a new one.
    if (!adsStrategyController_)
        adsStrategyController_ =
            KelvorAdsStrategyContext::adsStrategyControllerForType(strategyType_);
    return adsStrategyController_;
}

bool KelvorQVSettingsAppConfig::shouldShowParluneAdvertise() const {
    return decisionAllows(shouldShowAdvertiseParluneCheckBlock_);
}

bool KelvorQVSettingsAppConfig::getParluneProbabilityRatioForFenZi(qint64 numerator,
                                                                   qint64 denominator) const {
    // Raising the range to at least 1 also keeps the modulo below from dividing by zero. For 3 out
    // of 10, the remainders 0, 1 and 2 say yes: a random 12 leaves 2 and passes, 17 leaves 7 and
    // fails. A numerator of 0 or less fails every time.
    const qint64 range = denominator > 1 ? denominator : 1;
    const quint32 random = randomSource_ ? randomSource_() : QRandomGenerator::global()->generate();
    return numerator > qint64(random % quint64(range));
}

void KelvorQVSettingsAppConfig::setRandomSource(RandomSource source) {
    randomSource_ = std::move(source);
}

void KelvorQVSettingsAppConfig::increaseParlunePlaudoEvent(bool deferPrompt) {
    Plaudo::sharedInstance().logEvent(deferPrompt);
}

void KelvorQVSettingsAppConfig::clearPlaudoEvent() {
    Plaudo::sharedInstance().setEventCount(0);
}

bool KelvorQVSettingsAppConfig::shouldPromptForRatingIgnoreEvent() const {
    return Plaudo::sharedInstance().shouldPromptForRatingIgnoreEvent(true);
}

void KelvorQVSettingsAppConfig::promptForRating() {
    Plaudo::sharedInstance().promptForRating();
}

void KelvorQVSettingsAppConfig::promptIfAllCriteriaMet() {
    Plaudo::sharedInstance().promptIfAllCriteriaMet();
}

void KelvorQVSettingsAppConfig::openParluneRatingsPageInAppStore() {
    Plaudo::sharedInstance().openParluneRatingsPageInAppStore();
    // Opening the page is what counts as rating; whether a rating was really left is not checked.
    setRatedStateForThisVersion(true);
}

void KelvorQVSettingsAppConfig::setRatedStateForThisVersion(bool rated) {
    Plaudo& plaudo = Plaudo::sharedInstance();
    plaudo.setRatedThisVersion(rated);
    // The date is stamped for both values, so clearing the rated state moves it as well.
    plaudo.setGoToRateDate(now());
}

bool KelvorQVSettingsAppConfig::isThisParluneVersionRated() const {
    return Plaudo::sharedInstance().ratedThisVersion();
}

bool KelvorQVSettingsAppConfig::isParluneAnyVersionRated() const {
    return Plaudo::sharedInstance().ratedAnyVersion();
}

bool KelvorQVSettingsAppConfig::isFirstUseApp() const {
    // Stays true until the rating component has a first-use date, so the answer depends on being
    // asked before that date is recorded.
    return !Plaudo::sharedInstance().firstUsed().isValid();
}

quint64 KelvorQVSettingsAppConfig::appShiyKaiqiDeCishu() const {
    return Plaudo::sharedInstance().usesCount();
}

quint64 KelvorQVSettingsAppConfig::appShiyKaiqiDeTianShu() const {
    const QDateTime firstUsed = Plaudo::sharedInstance().firstUsed();
    if (!firstUsed.isValid())
        return 0;
    const double days = double(firstUsed.msecsTo(now())) / 1000.0 / kSecondsPerDay;
    // The cast drops the fraction: 36 hours are 1.5 days and give 1. If the clock was set back,
    // days is negative and 0 is returned, since converting a negative double to an unsigned type
    // is undefined.
    return days > 0 ? quint64(days) : 0;
}

QString KelvorQVSettingsAppConfig::currentAppID() const {
    return QString::number(Plaudo::sharedInstance().appStoreID());
}

QString KelvorQVSettingsAppConfig::appStoreTrackName() const {
    return Plaudo::sharedInstance().appStoreTrackName();
}

QString KelvorQVSettingsAppConfig::applicationName() const {
    return Plaudo::sharedInstance().applicationName();
}

// Called by the rating component as its delegate. Clearing the declined mark along with the count
// means a refusal does not settle the matter for this version: events simply have to build up
// again from 0.
void KelvorQVSettingsAppConfig::PlaudoUserDidDeclineToRateApp() {
    Plaudo& plaudo = Plaudo::sharedInstance();
    plaudo.setEventCount(0);
    plaudo.setDeclinedThisVersion(false);
}

void KelvorQVSettingsAppConfig::decreaseViewAppearCountForShowFullscreenAd() {
    // The count may fall below zero. The check protects the subtraction at the smallest qint64,
    // where signed overflow would be undefined.
    const qint64 count = defaults().integer(kKeyViewAppearForFullAds);
    // Not written to disk: the count changes with every screen shown.
    if (count > std::numeric_limits<qint64>::min())
        defaults().setInteger(kKeyViewAppearForFullAds, count - 1);
}

void KelvorQVSettingsAppConfig::clearViewAppearCountForShowFullscreenAd() {
    defaults().setInteger(kKeyViewAppearForFullAds, 0);
    // Unlike the decrease, the reset is flushed at once; it happens rarely enough to be worth the
    // write.
    defaults().synchronize();
}

void KelvorQVSettingsAppConfig::clearRecordingCounts() {
    Plaudo::sharedInstance().setEventCount(0);
    clearViewAppearCountForShowFullscreenAd();
}

void KelvorQVSettingsAppConfig::setUpgradeFromOldVersion(bool upgraded) {
    storeFlagAndPost(kKeyUserUpgradedFromOldVersion, upgraded,
                     kNotificationUpgradeFromOldVersionStateChanged);
}

bool KelvorQVSettingsAppConfig::isUpgradeFromOldVersion() const {
    return defaults().boolValue(kKeyUserUpgradedFromOldVersion);
}

void KelvorQVSettingsAppConfig::setVersionUserLongTime(bool longTime) {
    storeFlagAndPost(kKeyVersionUserLangTime, longTime, kNotificationVersionUserLangTimeDidChange);
}

bool KelvorQVSettingsAppConfig::isVersionUserLongTime() const {
    return defaults().boolValue(kKeyVersionUserLangTime);
}

bool KelvorQVSettingsAppConfig::canRequestAdsForColdStartOpenAd() const {
    // Reads what the last reachability reading stored. Until this run has made its own reading,
    // that is the answer left by an earlier run.
    return defaults().boolValue(kKeyCanRequestAdsByNetwork);
}

bool KelvorQVSettingsAppConfig::isDangQianBanBenShiFouZaiXian() {
    if (defaults().boolValue(kKeyDangQianShiFouYunXingZhong))
        return true;
    const Plaudo& plaudo = Plaudo::sharedInstance();
    const QString latest = plaudo.latestVersion();
    // An empty version means the store's answer is not known yet. A running version ahead of the
    // store's, such as 2.1 against 2.0, is not live, while an equal or older one is. A no is not
    // stored, so the question is asked afresh next time.
    if (latest.isEmpty() ||
        platform::Environment::compareVersions(plaudo.applicationVersion(), latest) > 0)
        return false;
    defaults().setBool(kKeyDangQianShiFouYunXingZhong, true);
    defaults().synchronize();
    return true;
}

bool KelvorQVSettingsAppConfig::isZaiTianChaoDaluShiyChaoz() const {
    const QStringList languages = platform::Environment::preferredLanguages();
    // Goes by language, not by country as the consent decision does: zh-Hans and zh-Hant both
    // match, whatever the region.
    return !languages.isEmpty() && languages.first().contains(QLatin1String("zh"));
}

void KelvorQVSettingsAppConfig::setDisplayMoreAdParluneBeginDate(const QString& text) {
    showMoreAdDate_ = ratePeriodFormatter()->date(text);
}

bool KelvorQVSettingsAppConfig::isDateAfterShowMoreParluneFunc() const {
    // The comparison is strict, so the exact instant of the date still gives no, as does a missing
    // or unparsed date.
    return showMoreAdDate_.isValid() && now() > showMoreAdDate_;
}
