/*
 * Keeps the rating prompt's dates, counters and version marks in the user defaults and works out
 * from them whether a prompt may be shown. The first use of the shared instance registers two
 * observers and queues the launch bookkeeping, which settles the counters before it starts a store
 * lookup and a possible prompt. A return to the foreground repeats the lookup and the prompt but
 * counts no use. Offline, the lookup is parked behind a flag that a later reachability change
 * clears. The persisted getters read the defaults on each call, so a criteria check sees what was
 * last written.
 */
#include "shell/Plaudo.h"

#include "platform/foundation/AfterFirstPaint.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Reachability.h"
#include "platform/services/StoreLookup.h"
#include "platform/ui/Application.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kSecondsPerWeek = 604800;
// A return from the review page sooner than this does not count as having rated.
constexpr double kRatedReturnSeconds = 12;

platform::UserDefaults& defaults() {
    return platform::UserDefaults::standard();
}

QDateTime now() {
    return platform::Scheduler::shared().now();
}

// Positive for a date in the past and negative for one ahead of the clock. An invalid date gives
// 0, the same as this very moment, so validity has to be tested separately.
double secondsSince(const QDateTime& date) {
    return double(date.msecsTo(now())) / 1000.0;
}

// A negative stored value reads as 0. Cast directly, -1 would become 18446744073709551615 and pass
// every minimum the criteria set.
quint64 storedCount(const char* key) {
    const qint64 count = defaults().integer(QString::fromLatin1(key));
    return count > 0 ? quint64(count) : 0;
}

void storeAndSynchronize(const char* key, const QVariant& value) {
    defaults().setObject(QString::fromLatin1(key), value);
    defaults().synchronize();
}

// A plain read, add and write with no lock, which relies on the component staying on the main
// thread. A stored 4 becomes 5; a missing or negative count becomes 1.
void incrementStoredCount(const char* key) {
    storeAndSynchronize(key, qint64(storedCount(key) + 1));
}

QString storedText(const char* key) {
    return defaults().string(QString::fromLatin1(key));
}

bool isOnline() {
    return platform::Reachability::reachabilityForInternetConnection()
               ->currentReachabilityStatus() != platform::Reachability::NetworkStatus::NotReachable;
}

} // namespace

Plaudo& Plaudo::sharedInstance() {
    static Plaudo instance;
    // A second static, so that registration happens once and only for the shared instance; a
    // Plaudo constructed elsewhere observes nothing. Its value is unused, only the initializer's
    // side effects matter.
    static const bool started = [] {
        // The instance lives for the process, so its registration is never removed.
        platform::NotificationCenter::defaultCenter().addObserver(
            &instance, QString::fromLatin1(platform::kApplicationWillEnterForegroundNotification),
            [](const platform::Notification&) {
                Plaudo::sharedInstance().applicationWillEnterForeground();
            });
        platform::NotificationCenter::defaultCenter().addObserver(
            &instance, QString::fromLatin1(platform::kReachabilityChangedNotification),
            [](const platform::Notification&) { Plaudo::sharedInstance().networkStatusChanged(); });
        // The launch work has to be queued, not called here: it calls sharedInstance(), and
        // entering that again while this static is still being initialized is undefined behaviour.
        platform::AfterFirstPaint::runSoon([] { Plaudo::sharedInstance().applicationLaunched(); });
        return true;
    }();
    Q_UNUSED(started);
    return instance;
}

// Name and version each have a fallback in the bundle. If version and build are both empty, the
// version stays empty and the checks for this version being rated or declined answer no.
Plaudo::Plaudo() {
    const platform::Bundle main = platform::Bundle::main();
    applicationName_ = main.displayName();
    if (applicationName_.isEmpty())
        applicationName_ = main.infoValue(platform::kBundleNameKey).toString();
    applicationVersion_ = main.version();
    if (applicationVersion_.isEmpty())
        applicationVersion_ = main.build();
    applicationBundleID_ = main.bundleIdentifier();
    appStoreCountry_ = platform::StoreLookup::storeCountry(platform::Environment::countryCode());
}

// An identifier set in memory wins over the stored one. Zero means unknown in both places, so
// setting 0 falls back to the stored value.
quint64 Plaudo::appStoreID() const {
    return appStoreID_ != 0 ? appStoreID_ : storedCount(kPlaudoAppStoreIDKey);
}

// Resolved on each call, so a change of the application's delegate takes effect at once. The
// result is null when there is no application or its delegate is of another type, and callers must
// test for that.
PlaudoDelegate* Plaudo::delegate() const {
    if (delegate_)
        return delegate_;
    const platform::Application* application = platform::Application::shared();
    return application ? dynamic_cast<PlaudoDelegate*>(application->delegate().get()) : nullptr;
}

QDateTime Plaudo::firstUsed() const {
    return defaults().date(QString::fromLatin1(kPlaudoFirstUsedKey));
}

// An invalid date is handed on as an empty QVariant, not as a QVariant wrapping an invalid date.
// The other date setters do the same.
void Plaudo::setFirstUsed(const QDateTime& date) {
    storeAndSynchronize(kPlaudoFirstUsedKey, date.isValid() ? QVariant(date) : QVariant());
}

quint64 Plaudo::usesCount() const {
    return storedCount(kPlaudoUseCountKey);
}

void Plaudo::setUsesCount(quint64 count) {
    storeAndSynchronize(kPlaudoUseCountKey, qint64(count));
}

quint64 Plaudo::eventCount() const {
    return storedCount(kPlaudoEventCountKey);
}

void Plaudo::setEventCount(quint64 count) {
    storeAndSynchronize(kPlaudoEventCountKey, qint64(count));
}

quint64 Plaudo::promptCount() const {
    return storedCount(kPlaudoPromptCountKey);
}

void Plaudo::setPromptCount(quint64 count) {
    storeAndSynchronize(kPlaudoPromptCountKey, qint64(count));
}

QDateTime Plaudo::lastReminded() const {
    return defaults().date(QString::fromLatin1(kPlaudoLastRemindedKey));
}

void Plaudo::setLastReminded(const QDateTime& date) {
    storeAndSynchronize(kPlaudoLastRemindedKey, date.isValid() ? QVariant(date) : QVariant());
}

QDateTime Plaudo::goToRateDate() const {
    return defaults().date(QString::fromLatin1(kPlaudoGoToRateTimeKey));
}

void Plaudo::setGoToRateDate(const QDateTime& date) {
    storeAndSynchronize(kPlaudoGoToRateTimeKey, date.isValid() ? QVariant(date) : QVariant());
}

// The defaults hold the declined version's text, not a flag, so the answer turns to no after an
// update. Without the test for an empty version, a missing mark would equal it and count as
// declined.
bool Plaudo::declinedThisVersion() const {
    return !applicationVersion_.isEmpty() &&
           storedText(kPlaudoDeclinedVersionKey) == applicationVersion_;
}

// There is one mark for all versions. Passing false therefore also erases a decline made in an
// older version, and declinedAnyVersion() turns false with it.
void Plaudo::setDeclinedThisVersion(bool declined) {
    storeAndSynchronize(kPlaudoDeclinedVersionKey,
                        declined ? QVariant(applicationVersion_) : QVariant());
}

bool Plaudo::declinedAnyVersion() const {
    return !storedText(kPlaudoDeclinedVersionKey).isEmpty();
}

bool Plaudo::ratedVersion(const QString& version) const {
    const QString rated = storedText(kPlaudoRatedVersionKey);
    return !rated.isEmpty() && rated == version;
}

// Replaces the mark of any earlier version. With 1.2 marked and 1.3 running, ratedAnyVersion() is
// true and ratedThisVersion() false; clearing the mark makes both false.
void Plaudo::setRatedThisVersion(bool rated) {
    storeAndSynchronize(kPlaudoRatedVersionKey, rated ? QVariant(applicationVersion_) : QVariant());
}

bool Plaudo::ratedAnyVersion() const {
    return !storedText(kPlaudoRatedVersionKey).isEmpty();
}

// The age is turned into weeks first: 20 uses over 14 days are 20 / (1209600 / 604800) = 10 per
// week. It needs a valid first use, which the criteria check tests before it calls this.
float Plaudo::usesPerWeek() const {
    return float(double(usesCount()) / (secondsSince(firstUsed()) / kSecondsPerWeek));
}

void Plaudo::incrementUseCount() {
    incrementStoredCount(kPlaudoUseCountKey);
}

void Plaudo::incrementEventCount() {
    incrementStoredCount(kPlaudoEventCountKey);
}

void Plaudo::incrementPromptCount() {
    incrementStoredCount(kPlaudoPromptCountKey);
}

// Runs the tests in turn and stops at the first refusal, so verbose logging names one reason even
// when several apply. It only reads state; counting a shown prompt is left to the caller.
bool Plaudo::shouldPromptForRatingIgnoreEvent(bool ignoreEvent) const {
    // Comes before all other tests, so preview mode overrides even a rated or declined version.
    // The warning does not depend on verbose logging.
    if (previewMode_) {
        qCWarning(platform::lcParlune).noquote()
            << "Plaudo preview mode is enabled - make sure you disable this for release";
        return true;
    }
    if (ratedThisVersion()) {
        verbose("Plaudo did not prompt for rating because the user has already rated this "
                "version");
        return false;
    }
    // The current version was ruled out above, so a mark found here belongs to another version,
    // for example 1.2 while 1.3 runs.
    if (ratedAnyVersion() && !promptForNewVersionIfUserRated_) {
        verbose("Plaudo did not prompt for rating because the user has already rated this app, "
                "and promptForNewVersionIfUserRated is disabled");
        return false;
    }
    // A decline of any version blocks the prompt, not just one of the current version. The launch
    // bookkeeping does not clear the mark, so it outlasts updates.
    if (declinedAnyVersion()) {
        verbose("Plaudo did not prompt for rating because the user has declined to rate the app");
        return false;
    }
    // Before the first launch's bookkeeping there is no first use to measure from.
    const QDateTime first = firstUsed();
    if (!first.isValid()) {
        verbose("Plaudo did not prompt for rating because the app's first use is not known yet");
        return false;
    }
    // The default of 10 days is 864000 seconds; exactly that age passes. A first use ahead of the
    // clock gives a negative age and is refused.
    if (secondsSince(first) < double(daysUntilPrompt_) * kSecondsPerDay) {
        verbose(QStringLiteral("Plaudo did not prompt for rating because the app was first used "
                               "less than %1 days ago")
                    .arg(double(daysUntilPrompt_)));
        return false;
    }
    // The launch bookkeeping counts the current launch before it checks, so with the default of 10
    // the tenth launch is the first to pass.
    if (usesCount() < usesUntilPrompt_) {
        verbose(QStringLiteral("Plaudo did not prompt for rating because the app has only been "
                               "used %1 times")
                    .arg(usesCount()));
        return false;
    }
    // Ignoring events lifts this one test; all the others still apply.
    if (eventCount() < eventsUntilPrompt_ && !ignoreEvent) {
        verbose(QStringLiteral("Plaudo did not prompt for rating because the app has only %1 "
                               "events have been logged")
                    .arg(eventCount()));
        return false;
    }
    if (usesPerWeek() < usesPerWeekForPrompt_) {
        verbose(QStringLiteral("Plaudo did not prompt for rating because the app has only been "
                               "used %1 times per week on average since it was installed")
                    .arg(double(usesPerWeek())));
        return false;
    }
    const QDateTime reminded = lastReminded();
    // Without a reminder date the test is skipped, so a user who never asked for a reminder is not
    // held back.
    if (reminded.isValid() && secondsSince(reminded) < double(remindPeriod_) * kSecondsPerDay) {
        verbose(QStringLiteral("Plaudo did not prompt for rating because the user last asked to "
                               "be reminded less than %1 days ago")
                    .arg(double(remindPeriod_)));
        return false;
    }
    // With the default of 3, stored counts 0, 1 and 2 pass and 3 refuses. The count starts again
    // only when the launch bookkeeping resets it.
    if (promptCount() < maxPromptCount_)
        return true;
    verbose(QStringLiteral("Plaudo did not prompt for rating because the user extend "
                           "maxPromptCount: %1")
                .arg(maxPromptCount_));
    return false;
}

// The event is counted before the criteria are checked, so it helps to meet them: with 9 stored
// and a threshold of 10, this call can prompt.
void Plaudo::logEvent(bool deferPrompt) {
    incrementEventCount();
    if (!deferPrompt)
        promptIfAllCriteriaMet();
}

void Plaudo::applicationLaunched() {
    const QString lastVersion = storedText(kPlaudoLastVersionUsedKey);
    const QDateTime first = firstUsed();
    if (!first.isValid() || lastVersion != applicationVersion_) {
        // An upgrade needs both an earlier version and a first use on record. A fresh install has
        // neither and enters the outer branch without being flagged.
        if (!lastVersion.isEmpty() && first.isValid())
            KelvorQVSettingsAppConfig::shareInstance().setUpgradeFromOldVersion(true);
        defaults().setString(QString::fromLatin1(kPlaudoLastVersionUsedKey), applicationVersion_);
        // The counters restart on a first launch, or on a version change after some version was
        // rated. A user going from 1.2 to 1.3 without having rated keeps first use, counts and
        // reminder, so progress towards the thresholds carries over.
        if (!first.isValid() || ratedAnyVersion()) {
            defaults().setDate(QString::fromLatin1(kPlaudoFirstUsedKey), now());
            defaults().setInteger(QString::fromLatin1(kPlaudoUseCountKey), 0);
            defaults().setInteger(QString::fromLatin1(kPlaudoEventCountKey), 0);
            defaults().setInteger(QString::fromLatin1(kPlaudoPromptCountKey), 0);
            defaults().remove(QString::fromLatin1(kPlaudoLastRemindedKey));
        }
        // One synchronize covers the batch of writes above. It comes before the delegate and the
        // observers are told, so they find the new state in place.
        defaults().synchronize();
        if (PlaudoDelegate* receiver = delegate())
            receiver->PlaudoDidDetectAppUpdate();
        post(kPlaudoDidDetectAppUpdate);
    }
    // Must follow the reset, or the first launch would be wiped to 0 instead of counting as 1, and
    // precede the prompt, whose criteria include this use.
    incrementUseCount();
    checkForConnectivityWhenOnline();
    if (promptAtLaunch_)
        promptIfAllCriteriaMet();
}

void Plaudo::applicationWillEnterForeground() {
    // The platform posts the notification only on a return from the background.
    checkForConnectivityWhenOnline();
    if (promptAtLaunch_)
        promptIfAllCriteriaMet();
    const QDateTime wentToRate = goToRateDate();
    // A quick return withdraws the rating: leaving at 10:00:00 and coming back at 10:00:08 clears
    // the mark, at 10:00:12 it stays. The absolute value keeps a clock set back by an hour from
    // passing as a quick return. The prompt step above runs first, while the version still counts
    // as rated.
    if (ratedThisVersion() && wentToRate.isValid() &&
        std::abs(secondsSince(wentToRate)) < kRatedReturnSeconds)
        setRatedThisVersion(false);
}

void Plaudo::checkForConnectivityWhenOnline() {
    if (isOnline()) {
        checkForConnectivityInBackground();
        return;
    }
    verbose("Plaudo will look the application up once a network is known");
    // Set before the notifier starts, so that a change reported straight away already finds a
    // lookup waiting.
    lookupWaitsForNetwork_ = true;
    // Created on the first offline attempt and then kept, so later waits reuse the same monitor.
    if (!networkMonitor_) {
        networkMonitor_ = platform::Reachability::reachabilityForInternetConnection();
        networkMonitor_->startNotifier();
    }
}

// The observer stays registered for good, so changes also arrive when nothing waits. A change that
// still leaves the device offline keeps the flag set for the next one.
void Plaudo::networkStatusChanged() {
    if (!lookupWaitsForNetwork_ || !isOnline())
        return;
    // Cleared before the lookup starts, so a burst of network changes leads to one lookup per
    // wait.
    lookupWaitsForNetwork_ = false;
    checkForConnectivityInBackground();
}

// The switch is tested here, after the caller has built its text, so formatted messages cost their
// formatting even with logging off.
void Plaudo::verbose(const QString& message) const {
    if (verboseLogging_)
        qCInfo(platform::lcParlune).noquote() << message;
}

void Plaudo::post(const char* notification) {
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(notification));
}
