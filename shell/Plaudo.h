#pragma once

#include "platform/foundation/Error.h"
#include "shell/PlaudoDelegate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace platform {
class AlertController;
class Reachability;
struct StoreApp;
} // namespace platform

// The rating component's keys in the standard user defaults.
inline constexpr char kPlaudoFirstUsedKey[] = "PlaudoFirstUsed";
inline constexpr char kPlaudoUseCountKey[] = "PlaudoUseCount";
inline constexpr char kPlaudoEventCountKey[] = "PlaudoEventCount";
inline constexpr char kPlaudoPromptCountKey[] = "PlaudoPromptCount";
inline constexpr char kPlaudoLastRemindedKey[] = "PlaudoLastReminded";
inline constexpr char kPlaudoLastVersionUsedKey[] = "PlaudoLastVersionUsed";
inline constexpr char kPlaudoDeclinedVersionKey[] = "PlaudoDeclinedVersion";
inline constexpr char kPlaudoRatedVersionKey[] = "PlaudoRatedVersionChecked";
inline constexpr char kPlaudoGoToRateTimeKey[] = "PlaudoGoToRateTimeKey";
inline constexpr char kPlaudoAppStoreIDKey[] = "PlaudoAppStoreID";

// Notifications of the rating component (default centre). Each delegate callback but the two
// questions is followed by the notification of its name. The failure notification's sender is
// the error (valid while it is delivered) and its user info holds "domain", "code" and
// "description".
inline constexpr char kPlaudoCouldNotConnectToAppStore[] = "PlaudoCouldNotConnectToAppStore";
inline constexpr char kPlaudoDidConnectToAppStore[] = "PlaudoDidConnectToAppStore";
inline constexpr char kPlaudoDidDetectAppUpdate[] = "PlaudoDidDetectAppUpdate";
inline constexpr char kPlaudoDidPromptForRating[] = "PlaudoDidPromptForRating";
inline constexpr char kPlaudoUserDidAttemptToRateApp[] = "PlaudoUserDidAttemptToRateApp";
inline constexpr char kPlaudoUserDidDeclineToRateApp[] = "PlaudoUserDidDeclineToRateApp";
inline constexpr char kPlaudoUserDidRequestReminderToRateApp[] =
    "PlaudoUserDidRequestReminderToRateApp";
inline constexpr char kPlaudoDidOpenAppStore[] = "PlaudoDidOpenAppStore";

// Errors the component makes.
inline constexpr char kPlaudoErrorDomain[] = "PlaudoErrorDomain";
inline constexpr char kHTTPResponseErrorDomain[] = "HTTPResponseErrorDomain";
enum PlaudoErrorCode {
    PlaudoErrorBundleIdDoesNotMatchAppStore = 1,
    PlaudoErrorApplicationNotFoundOnAppStore = 2,
    PlaudoErrorApplicationIsNotLatestVersion = 3,
    PlaudoErrorCouldNotOpenRatingPageURL = 4,
};

// The store genre that selects the game wording of the prompt.
inline constexpr quint64 kPlaudoAppStoreGameGenreID = 6014;

// The rating prompt component. It keeps in the user defaults when the application was first
// used, how often it was launched, the rating events logged, the prompts shown and what the
// user did with them; decides from its thresholds whether a prompt may be shown; looks the
// application up in the store before every prompt; shows the prompt as an alert and opens the
// store's review page. The lookup host and the store host are deployment settings. Main thread
// only: the lookup's answer comes back through the main queue.
class Plaudo {
public:
    // The shared instance. Its first use registers it for the return to the foreground and
    // queues the launch bookkeeping on the main queue.
    static Plaudo& sharedInstance();

    // The defaults, nothing else: no registration, nothing queued.
    Plaudo();

    // Settings.
    quint64 appStoreID() const;
    void setAppStoreID(quint64 identifier) { appStoreID_ = identifier; }
    quint64 appStoreGenreID() const { return appStoreGenreID_; }
    void setAppStoreGenreID(quint64 genre) { appStoreGenreID_ = genre; }
    QString appStoreCountry() const { return appStoreCountry_; }
    void setAppStoreCountry(const QString& country) { appStoreCountry_ = country; }
    QString applicationName() const { return applicationName_; }
    void setApplicationName(const QString& name) { applicationName_ = name; }
    QString applicationVersion() const { return applicationVersion_; }
    void setApplicationVersion(const QString& version) { applicationVersion_ = version; }
    QString applicationBundleID() const { return applicationBundleID_; }
    void setApplicationBundleID(const QString& identifier) { applicationBundleID_ = identifier; }
    QString latestVersion() const { return latestVersion_; }
    void setLatestVersion(const QString& version) { latestVersion_ = version; }
    QString appStoreTrackName() const { return appStoreTrackName_; }
    void setAppStoreTrackName(const QString& name) { appStoreTrackName_ = name; }
    quint64 usesUntilPrompt() const { return usesUntilPrompt_; }
    void setUsesUntilPrompt(quint64 uses) { usesUntilPrompt_ = uses; }
    quint64 eventsUntilPrompt() const { return eventsUntilPrompt_; }
    void setEventsUntilPrompt(quint64 events) { eventsUntilPrompt_ = events; }
    quint64 maxPromptCount() const { return maxPromptCount_; }
    void setMaxPromptCount(quint64 count) { maxPromptCount_ = count; }
    // Days.
    float daysUntilPrompt() const { return daysUntilPrompt_; }
    void setDaysUntilPrompt(float days) { daysUntilPrompt_ = days; }
    float usesPerWeekForPrompt() const { return usesPerWeekForPrompt_; }
    void setUsesPerWeekForPrompt(float uses) { usesPerWeekForPrompt_ = uses; }
    // Days.
    float remindPeriod() const { return remindPeriod_; }
    void setRemindPeriod(float days) { remindPeriod_ = days; }
    bool promptForNewVersionIfUserRated() const { return promptForNewVersionIfUserRated_; }
    void setPromptForNewVersionIfUserRated(bool value) { promptForNewVersionIfUserRated_ = value; }
    bool onlyPromptIfLatestVersion() const { return onlyPromptIfLatestVersion_; }
    void setOnlyPromptIfLatestVersion(bool value) { onlyPromptIfLatestVersion_ = value; }
    bool onlyPromptIfMainWindowIsAvailable() const { return onlyPromptIfMainWindowIsAvailable_; }
    void setOnlyPromptIfMainWindowIsAvailable(bool value) {
        onlyPromptIfMainWindowIsAvailable_ = value;
    }
    bool promptAtLaunch() const { return promptAtLaunch_; }
    void setPromptAtLaunch(bool value) { promptAtLaunch_ = value; }
    bool useAllAvailableLanguages() const { return useAllAvailableLanguages_; }
    void setUseAllAvailableLanguages(bool value) { useAllAvailableLanguages_ = value; }
    // The desktop has one kind of alert, so both answers show the same one.
    bool useUIAlertControllerIfAvailable() const { return useUIAlertControllerIfAvailable_; }
    void setUseUIAlertControllerIfAvailable(bool value) {
        useUIAlertControllerIfAvailable_ = value;
    }
    // There is no system review request here: every prompt is the alert.
    bool useSKStoreReviewControllerIfAvailable() const {
        return useSKStoreReviewControllerIfAvailable_;
    }
    void setUseSKStoreReviewControllerIfAvailable(bool value) {
        useSKStoreReviewControllerIfAvailable_ = value;
    }
    bool verboseLogging() const { return verboseLogging_; }
    void setVerboseLogging(bool value) { verboseLogging_ = value; }
    // Every criteria check answers yes.
    bool previewMode() const { return previewMode_; }
    void setPreviewMode(bool value) { previewMode_ = value; }

    // Prompt texts: a custom text when one is set, else the localized default; "%@" in the
    // title and messages becomes the application name. An empty label removes its button.
    QString messageTitle() const;
    void setMessageTitle(const std::optional<QString>& text) { messageTitle_ = text; }
    QString message() const;
    void setMessage(const std::optional<QString>& text) { message_ = text; }
    QString updateMessage() const;
    void setUpdateMessage(const std::optional<QString>& text) { updateMessage_ = text; }
    QString cancelButtonLabel() const;
    void setCancelButtonLabel(const std::optional<QString>& text) { cancelButtonLabel_ = text; }
    QString remindButtonLabel() const;
    void setRemindButtonLabel(const std::optional<QString>& text) { remindButtonLabel_ = text; }
    QString rateButtonLabel() const;
    void setRateButtonLabel(const std::optional<QString>& text) { rateButtonLabel_ = text; }
    bool showCancelButton() const { return !cancelButtonLabel().isEmpty(); }
    bool showRemindButton() const { return !remindButtonLabel().isEmpty(); }
    // The review page: the custom address when one is set, else the store's write-review page.
    QUrl ratingsURL() const;
    void setRatingsURL(const QUrl& url) { ratingsURL_ = url; }

    // The delegate is not owned. While none is set, the application's delegate serves when it
    // is one.
    PlaudoDelegate* delegate() const;
    void setDelegate(PlaudoDelegate* delegate) { delegate_ = delegate; }

    // Persisted state; every setter writes its key and synchronizes.
    // Invalid while no first use is known.
    QDateTime firstUsed() const;
    void setFirstUsed(const QDateTime& date);
    quint64 usesCount() const;
    void setUsesCount(quint64 count);
    quint64 eventCount() const;
    void setEventCount(quint64 count);
    quint64 promptCount() const;
    void setPromptCount(quint64 count);
    QDateTime lastReminded() const;
    void setLastReminded(const QDateTime& date);
    QDateTime goToRateDate() const;
    void setGoToRateDate(const QDateTime& date);
    // Declining and rating are kept per version of the application.
    bool declinedThisVersion() const;
    void setDeclinedThisVersion(bool declined);
    bool declinedAnyVersion() const;
    bool ratedVersion(const QString& version) const;
    bool ratedThisVersion() const { return ratedVersion(applicationVersion_); }
    void setRatedThisVersion(bool rated);
    bool ratedAnyVersion() const;
    // Launches per week since the first use.
    float usesPerWeek() const;

    void incrementUseCount();
    void incrementEventCount();
    void incrementPromptCount();

    // Criteria: whether a prompt may be shown now, optionally regardless of the event count.
    bool shouldPromptForRatingIgnoreEvent(bool ignoreEvent) const;
    bool shouldPromptForRating() const { return shouldPromptForRatingIgnoreEvent(false); }
    // One rating event; unless deferred, a prompt when every criterion holds.
    void logEvent(bool deferPrompt);

    // Life cycle: the bookkeeping of a launch, and of a return from the background.
    void applicationLaunched();
    void applicationWillEnterForeground();

    // Store lookup and actions.
    void promptIfAllCriteriaMet();
    void promptIfNetworkAvailable();
    void checkForConnectivityInBackground();
    void checkForConnectivity();
    void dealWithResponseData(const QByteArray& data, int statusCode,
                              const std::optional<platform::Error>& error);
    void setAppStoreIDOnMainThread(quint64 identifier);
    void connectionSucceeded();
    void connectionError(const platform::Error& error);
    // The explicit prompt, always the alert.
    void promptForRating() { promptForRating(true); }
    void promptForRating(bool alertForced);
    void didDismissAlert(int buttonIndex);
    void rate();
    void declineThisVersion();
    void remindLater();
    void openParluneRatingsPageInAppStore();

    bool checkingForPrompt() const { return checkingForPrompt_; }
    bool checkingForAppStoreID() const { return checkingForAppStoreID_; }
    std::shared_ptr<platform::AlertController> visibleAlert() const { return visibleAlert_; }

    QString localizedStringForKey(const QString& key, const QString& defaultValue) const;
    // A value of a JSON object: from a dictionary, or scanned out of JSON text. None when the
    // key or its value cannot be found.
    static QVariant valueForKey(const QString& key, const QVariantMap& json);
    static QVariant valueForKey(const QString& key, const QString& json);

private:
    // Pending work (lookups, alert answers) belongs to one state of the component: a copy, and
    // a component assigned a new state, get a lifetime of their own, and the work of the old
    // one is dropped when it comes back.
    struct Lifetime {
        Lifetime() = default;
        Lifetime(const Lifetime&) {}
        Lifetime& operator=(const Lifetime&) {
            token = std::make_shared<char>();
            return *this;
        }
        std::shared_ptr<char> token = std::make_shared<char>();
    };

    // The lookup of a launch or a return waits for a network: with none known, it is made once
    // the system reports one.
    void checkForConnectivityWhenOnline();
    void networkStatusChanged();

    // A console message written only with verbose logging.
    void verbose(const QString& message) const;
    static void post(const char* notification);
    void applyMatch(const platform::StoreApp& app, std::optional<platform::Error>& error);
    void decide(const std::optional<platform::Error>& error);
    void reportFailure(const platform::Error& error);
    QString textWithName(const std::optional<QString>& custom, const char* key,
                         const QString& defaultValue) const;

    quint64 appStoreID_ = 0;
    quint64 appStoreGenreID_ = 0;
    QString appStoreCountry_;
    QString applicationName_;
    QString applicationVersion_;
    QString applicationBundleID_;
    QString latestVersion_;
    QString appStoreTrackName_;
    quint64 usesUntilPrompt_ = 10;
    quint64 eventsUntilPrompt_ = 10;
    quint64 maxPromptCount_ = 3;
    float daysUntilPrompt_ = 10;
    float usesPerWeekForPrompt_ = 0;
    float remindPeriod_ = 1;
    bool promptForNewVersionIfUserRated_ = false;
    bool onlyPromptIfLatestVersion_ = true;
    bool onlyPromptIfMainWindowIsAvailable_ = true;
    bool promptAtLaunch_ = true;
    bool useAllAvailableLanguages_ = true;
    bool useUIAlertControllerIfAvailable_ = false;
    bool useSKStoreReviewControllerIfAvailable_ = true;
    bool verboseLogging_ = false;
    bool previewMode_ = false;
    std::optional<QString> messageTitle_;
    std::optional<QString> message_;
    std::optional<QString> updateMessage_;
    std::optional<QString> cancelButtonLabel_;
    std::optional<QString> remindButtonLabel_;
    std::optional<QString> rateButtonLabel_;
    QUrl ratingsURL_;
    PlaudoDelegate* delegate_ = nullptr;

    std::shared_ptr<platform::AlertController> visibleAlert_;
    bool checkingForPrompt_ = false;
    bool checkingForAppStoreID_ = false;
    bool lookupWaitsForNetwork_ = false;
    // Reports network changes while a lookup waits for one.
    std::shared_ptr<platform::Reachability> networkMonitor_;
    Lifetime lifetime_;
};
