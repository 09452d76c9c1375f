/*
 * Asks the store for the application's entry and offers the user an alert when that entry passes
 * the update tests. A daily call first weighs the stored date of the last check; control then goes
 * through the lookup's callback to the bundle test, the update test and the alert. One flag admits
 * a single lookup at a time, and a weak pointer a single alert. The last check date and the
 * skipped version live in the standard user defaults, where the callback and the skip action write
 * them and later checks read them back. Hosts and presenter provider must be set before a check.
 */
#include "platform/services/StoreUpdateChecker.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/LocalizedTexts.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/StoreLookup.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/UrlOpener.h"

namespace platform {

namespace {

constexpr char kAlertTitle[] = "Update Available";
constexpr char kAlertMessage[] =
    "A new version of %@ is available. Please update to version %@ now.";
constexpr char kSkipTitle[] = "Skip this version";
constexpr char kNextTimeTitle[] = "Next time";
constexpr char kUpdateTitle[] = "Update";

// The English text is itself the lookup key, so rewording one of the constants above also changes
// which entry is asked for.
QString localized(const char* key) {
    static LocalizedTexts texts(QStringLiteral("UpdateChecker"));
    const QString text = QString::fromUtf8(key);
    return texts.text(text, text);
}

// Each "%@" in turn takes the next value.
QString fill(QString text, const QStringList& values) {
    // With the values "Notes" and "2.1", the alert's message names "Notes" first and "2.1" second,
    // so a translation has to keep that order. Values left over once no placeholder remains are
    // dropped.
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%@"));
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

QString applicationName() {
    const QString name = Environment::displayName();
    return name.isEmpty() ? Bundle::main().infoValue(kBundleNameKey).toString() : name;
}

// The build number stands in when no version is set, and it is then what the store's version is
// compared with.
QString applicationVersion() {
    const QString version = Environment::version();
    return version.isEmpty() ? Environment::build() : version;
}

UserDefaults& defaults() {
    return UserDefaults::standard();
}

} // namespace

// The instance lasts until the process ends, which the lookup callback and the alert's update
// action rely on, as both capture the bare pointer.
StoreUpdateChecker& StoreUpdateChecker::shared() {
    static StoreUpdateChecker checker;
    return checker;
}

// Takes effect with the next lookup. The id is used twice: in the lookup address, and for the
// store page when the reply carries no id.
void StoreUpdateChecker::setStore(const QString& lookupHost, const QString& storeHost,
                                  quint64 appStoreID) {
    lookupHost_ = lookupHost;
    storeHost_ = storeHost;
    appStoreID_ = appStoreID;
}

QString StoreUpdateChecker::skippedVersion() const {
    return defaults().string(QString::fromLatin1(kStoreUpdateCheckerSkippedVersionKey));
}

QDateTime StoreUpdateChecker::lastVersionCheckDate() const {
    return defaults().date(QString::fromLatin1(kStoreUpdateCheckerLastCheckKey));
}

void StoreUpdateChecker::checkVersionDaily() {
    // A missing date gives -1 and so leads to a check. A check 3600 seconds ago returns early; one
    // exactly 86400 seconds ago is due again.
    const QDateTime last = lastVersionCheckDate();
    // A clock set back makes the distance negative; that is no reason to wait.
    const qint64 sinceLast = last.isValid() ? last.secsTo(Scheduler::shared().now()) : -1;
    if (sinceLast >= 0 && sinceLast < kCheckIntervalSeconds) {
        qCInfo(lcParlune) << "update checker: checked" << sinceLast << "s ago";
        return;
    }
    checkVersion();
}

// A call made while a lookup is under way is dropped, not queued.
void StoreUpdateChecker::checkVersion() {
    if (checking_)
        return;
    const QUrl url =
        StoreLookup::lookupURL(lookupHost_, StoreLookup::storeCountry(Environment::countryCode()),
                               appStoreID_, Environment::bundleIdentifier());
    // Raised before the lookup starts, since the callback is what lowers it again.
    checking_ = true;
    StoreLookup::start(
        url,
        [this](const StoreLookup::Response& response) {
            // Lowered ahead of the tests below, so that each early return leaves the checker ready
            // for another lookup.
            checking_ = false;
            // A failed lookup leaves the last check date as it was, so the next daily call is not
            // held back by it.
            if (response.error || response.statusCode != 200) {
                qCInfo(lcParlune) << "update checker: no answer from the store"
                                  << (response.error ? response.error->description
                                                     : QString::number(response.statusCode));
                return;
            }
            const StoreAppReading reading = StoreApp::fromReply(response.data);
            // The versions decide whether to offer an update: one that cannot be read is no
            // answer.
            std::optional<Error> error = reading.error;
            if (!error && reading.app)
                error = reading.app->unreadable(
                    {StoreApp::kVersionField, StoreApp::kMinimumOsVersionField});
            if (error) {
                qCInfo(lcParlune).noquote() << "update checker:" << error->description;
                return;
            }
            // Reached by any readable reply, including one without an entry for this application,
            // so that answer also counts as the day's check.
            defaults().setDate(QString::fromLatin1(kStoreUpdateCheckerLastCheckKey),
                               Scheduler::shared().now());
            defaults().synchronize();
            if (reading.app)
                handle(*reading.app);
            else
                qCInfo(lcParlune) << "update checker: the store does not know this application";
        },
        timeoutSeconds_);
}

void StoreUpdateChecker::handle(const StoreApp& app) {
    // A reply for another application is dropped here, although its date has already been
    // recorded.
    if (app.bundleId.compare(Environment::bundleIdentifier(), Qt::CaseInsensitive) != 0) {
        qCInfo(lcParlune) << "update checker: the store answered for" << app.bundleId;
        return;
    }
    if (!isUpdate(app))
        return;
    // The version is known to hold a value because isUpdate turns down an entry without one.
    showAlert(*app.version, app.trackId.value_or(appStoreID_));
}

bool StoreUpdateChecker::isUpdate(const StoreApp& app) const {
    // The skipped version is matched as exact text: skipping "2.1" still lets "2.2" through.
    if (!app.version || *app.version == skippedVersion())
        return false;
    if (Environment::compareVersions(*app.version, applicationVersion()) <= 0)
        return false;
    // An entry that names no minimum system passes this test, whereas one without a release date
    // fails the next.
    if (app.minimumOsVersion && !Environment::isSystemVersionAtLeast(*app.minimumOsVersion))
        return false;
    // A release 90000 seconds old is offered; one 80000 seconds old has to wait for a later check.
    return app.currentVersionReleaseDate &&
           app.currentVersionReleaseDate->secsTo(Scheduler::shared().now()) >=
               kMinimumSecondsInStore;
}

void StoreUpdateChecker::showAlert(const QString& version, quint64 trackId) {
    // The pointer alone is not enough: an alert may still exist after it was dismissed, so it must
    // also have a presenting controller to block a new one.
    if (const std::shared_ptr<AlertController> shown = visibleAlert_.lock();
        shown && shown->presentingViewController())
        return;
    const std::shared_ptr<ViewController> presenter = provider_ ? provider_() : nullptr;
    if (!presenter) {
        qCInfo(lcParlune) << "update checker: nowhere to show the update to" << version;
        return;
    }
    auto alert = std::make_shared<AlertController>(
        localized(kAlertTitle), fill(localized(kAlertMessage), {applicationName(), version}),
        AlertController::Style::Alert);
    // The version is captured by value because the action runs long after this method has
    // returned.
    const AlertAction skip{
        localized(kSkipTitle), AlertAction::Style::Default, [version](const AlertAction&) {
            defaults().setString(QString::fromLatin1(kStoreUpdateCheckerSkippedVersionKey),
                                 version);
            defaults().synchronize();
        }};
    const AlertAction nextTime{localized(kNextTimeTitle), AlertAction::Style::Default, {}};
    const AlertAction update{localized(kUpdateTitle), AlertAction::Style::Default,
                             [this, trackId](const AlertAction&) { openStorePage(trackId); }};
    if (alertType_ == AlertType::Skip)
        alert->addAction(skip);
    if (alertType_ != AlertType::Force)
        alert->addAction(nextTime);
    alert->addAction(update);
    // Skipping holds the version back for good.
    alert->setNeedsDeliberateChoice(true);
    // Held weakly, so the checker does not keep a dismissed alert alive.
    visibleAlert_ = alert;
    presenter->present(alert, true);
}

void StoreUpdateChecker::openStorePage(quint64 trackId) const {
    UrlOpener::open(StoreLookup::storePage(storeHost_, trackId));
}

} // namespace platform
