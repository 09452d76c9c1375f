/*
 * Looks the application up in the store, then shows a rating prompt or opens the ratings page. A
 * lookup reply passes through dealWithResponseData, applyMatch and decide, which ends in
 * connectionSucceeded or connectionError. Two flags, checkingForPrompt_ and
 * checkingForAppStoreID_, record what is waiting for the reply, and one reply can settle both.
 * Button answers return through didDismissAlert on a later scheduler turn. The rest builds the
 * texts, custom ones before localized ones, and picks values out of JSON.
 */
#include "shell/Plaudo.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedTexts.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/StoreApp.h"
#include "platform/services/StoreLookup.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/UrlOpener.h"
#include "shell/DeploymentSettings.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QVersionNumber>

#include <algorithm>

namespace {

// Names both the LocalizedTexts source and the resource bundle that localizedStringForKey
// searches.
const QString kPlaudoBundle = QStringLiteral("Plaudo");

constexpr char kTitleKey[] = "PlaudoMessageTitle";
constexpr char kAppMessageKey[] = "PlaudoAppMessage";
constexpr char kGameMessageKey[] = "PlaudoGameMessage";
constexpr char kUpdateMessageKey[] = "PlaudoUpdateMessage";
constexpr char kRemindButtonKey[] = "PlaudoRemindButton";
constexpr char kRateButtonKey[] = "PlaudoRateButton";

// The %@ in these defaults, as in custom and localized texts, is filled with the application name
// by textWithName.
const QString kDefaultTitle = QStringLiteral("Rate %@");
const QString kDefaultAppMessage = QStringLiteral(
    "If you enjoy using %@, would you mind taking a moment to rate it? It won’t take more than a "
    "minute. Thanks for your support!");
const QString kDefaultGameMessage = QStringLiteral(
    "If you enjoy playing %@, would you mind taking a moment to rate it? It won’t take more than "
    "a minute. Thanks for your support!");
const QString kDefaultRemindButton = QStringLiteral("Remind Me Later");
const QString kDefaultRateButton = QStringLiteral("Rate It Now");

// These indexes tie the buttons built in promptForRating to the choices in didDismissAlert. The
// remind button has no constant because its index depends on the cancel button: 2 when that is
// shown, 1 when it is not.
constexpr int kRateButtonIndex = 0;
constexpr int kCancelButtonIndex = 1;

platform::Error plaudoError(PlaudoErrorCode code, const QString& description) {
    return {QString::fromLatin1(kPlaudoErrorDomain), code, description};
}

QString deploymentSetting(const char* key) {
    return DeploymentSettings::load().value(QString::fromLatin1(key));
}

// The escapes of JSON text, read from left to right so that an escaped backslash never starts
// another escape.
QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (c != u'\\' || i + 1 >= text.size()) {
            out.append(c);
            continue;
        }
        const QChar next = text.at(i + 1);
        static const QHash<QChar, QChar> simple{{u'\\', u'\\'}, {u'/', u'/'},  {u'"', u'"'},
                                                {u'n', u'\n'},  {u'r', u'\r'}, {u't', u'\t'},
                                                {u'f', u'\f'},  {u'b', u'\b'}};
        if (simple.contains(next)) {
            out.append(simple.value(next));
            ++i;
            continue;
        }
        // Near the end of the text mid returns fewer than four characters, hence the size test
        // below before the digits are used.
        const QString digits = text.mid(i + 2, 4);
        const bool hex =
            next == u'u' && digits.size() == 4 &&
            std::all_of(digits.begin(), digits.end(), [](QChar d) {
                return (d >= u'0' && d <= u'9') || (d.toLower() >= u'a' && d.toLower() <= u'f');
            });
        if (hex) {
            out.append(QChar(digits.toUShort(nullptr, 16)));
            // Five here and one from the loop skip the six characters of the escape.
            i += 5;
            continue;
        }
        // An unknown or incomplete escape keeps its backslash, and the next character is read as
        // ordinary text in the next round.
        out.append(c);
    }
    return out;
}

} // namespace

void Plaudo::promptIfAllCriteriaMet() {
    if (shouldPromptForRating())
        promptIfNetworkAvailable();
}

// Leaves the criteria unchecked; promptIfAllCriteriaMet is the gate for those. While a lookup is
// pending for either purpose, a further request is dropped rather than queued.
void Plaudo::promptIfNetworkAvailable() {
    if (checkingForPrompt_ || checkingForAppStoreID_)
        return;
    // Must be set before the lookup: connectionSucceeded shows a prompt only if it finds this
    // flag, and connectionError ignores a failure when neither flag is set.
    checkingForPrompt_ = true;
    checkForConnectivityInBackground();
}

void Plaudo::checkForConnectivityInBackground() {
    // The transfer itself runs off the main thread inside Qt Network.
    checkForConnectivity();
}

void Plaudo::checkForConnectivity() {
    const QUrl url =
        platform::StoreLookup::lookupURL(deploymentSetting(DeploymentSettingKey::kStoreLookupHost),
                                         appStoreCountry_, appStoreID(), applicationBundleID_);
    verbose(QStringLiteral("Plaudo is checking %1 to retrieve the App Store details...")
                .arg(url.toString()));
    // The reply can arrive after this object is gone. The handler tests the weak token before it
    // touches the captured pointer.
    const std::weak_ptr<char> alive = lifetime_.token;
    platform::StoreLookup::start(url, [this, alive](const platform::StoreLookup::Response& reply) {
        if (!alive.expired())
            dealWithResponseData(reply.data, reply.statusCode, reply.error);
    });
}

// Sorts the reply into one optional error for decide. Only status 200 without a transport error is
// parsed. A status of 400 or more becomes an HTTP error even if a transport error came with it, so
// a 404 is reported with its status. Anything else passes the transport error on, which may be
// empty.
void Plaudo::dealWithResponseData(const QByteArray& data, int statusCode,
                                  const std::optional<platform::Error>& transportError) {
    std::optional<platform::Error> error;
    if (!transportError && statusCode == 200) {
        const platform::StoreAppReading reading = platform::StoreApp::fromReply(data);
        if (reading.error) {
            error = reading.error;
        } else if (reading.app) {
            // The version is compared with the installed one; the other fields it reads may
            // simply be missing.
            error = reading.app->unreadable({platform::StoreApp::kVersionField});
            if (!error)
                applyMatch(*reading.app, error);
        } else if (appStoreID_ != 0) {
            verbose("Plaudo could not find this application on iTunes. If your app is not "
                    "intended for App Store release then you must specify a custom ratingsURL. "
                    "If this is the first release of your application then it's not a problem "
                    "that it cannot be found on the store yet");
            // In preview mode a missing store entry is not an error, which lets the prompt be
            // tried before the application is released.
            if (!previewMode_)
                error = plaudoError(PlaudoErrorApplicationNotFoundOnAppStore,
                                    QStringLiteral("The application could not be found on the "
                                                   "App Store."));
        } else {
            // No error is set here, but decide still fails the lookup if there is no store ID and
            // preview mode is off.
            verbose("Plaudo could not find your app on iTunes. If your app is not yet on the "
                    "store or is not intended for App Store release then don't worry about this");
        }
    } else if (statusCode >= 400) {
        error = platform::Error{QString::fromLatin1(kHTTPResponseErrorDomain), statusCode,
                                QStringLiteral("The server returned a %1 error").arg(statusCode)};
    } else {
        error = transportError;
    }
    decide(error);
}

// Copies what the store reports into this object and sets error if the match must not lead to a
// prompt. Values already set win for the genre and the store ID, which are filled only while they
// are 0; the version and track name are replaced whenever the reply has them.
void Plaudo::applyMatch(const platform::StoreApp& app, std::optional<platform::Error>& error) {
    // Compared without regard to case. A mismatch returns before any field is taken over, so
    // details of a different application never reach the prompt or the saved store ID.
    if (app.bundleId.toLower() != applicationBundleID_.toLower()) {
        verbose(QStringLiteral("Plaudo found that the application bundle ID (%1) does not match "
                               "the bundle ID of the app found on iTunes (%2) with the specified "
                               "App Store ID (%3)")
                    .arg(applicationBundleID_, app.bundleId, QString::number(appStoreID())));
        error =
            plaudoError(PlaudoErrorBundleIdDoesNotMatchAppStore,
                        QStringLiteral("Application bundle ID does not match expected value of %1")
                            .arg(app.bundleId));
        return;
    }
    if (appStoreGenreID_ == 0 && app.primaryGenreId)
        appStoreGenreID_ = *app.primaryGenreId;
    if (appStoreID_ == 0 && app.trackId) {
        setAppStoreIDOnMainThread(*app.trackId);
        verbose(QStringLiteral("Plaudo found the app on iTunes. The App Store ID is %1")
                    .arg(*app.trackId));
    }
    if (app.version)
        latestVersion_ = *app.version;
    // Compares number by number, not as text: a store version of 1.10 is newer than an installed
    // 1.9. A greater result means the installed version is behind.
    if (onlyPromptIfLatestVersion_ && !previewMode_ &&
        QVersionNumber::compare(QVersionNumber::fromString(latestVersion_),
                                QVersionNumber::fromString(applicationVersion_)) > 0) {
        verbose(QStringLiteral("Plaudo found that the installed application version (%1) is not "
                               "the latest version on the App Store, which is %2")
                    .arg(applicationVersion_, latestVersion_));
        // There is no return here: the track name below is still taken over, and decide acts on
        // the error afterwards.
        error = plaudoError(PlaudoErrorApplicationIsNotLatestVersion,
                            QStringLiteral("Installed app is not the latest version available"));
    }
    if (app.trackName)
        appStoreTrackName_ = *app.trackName;
}

void Plaudo::decide(const std::optional<platform::Error>& error) {
    if (error) {
        connectionError(*error);
        return;
    }
    // applyMatch may have filled in the store ID just before this test, so a first successful
    // lookup passes it. Preview mode passes without an ID.
    if (appStoreID() != 0 || previewMode_) {
        connectionSucceeded();
        return;
    }
    // Without a store id there is nothing to rate: a prompt or page waiting for this lookup
    // fails instead of waiting for good.
    connectionError(plaudoError(PlaudoErrorApplicationNotFoundOnAppStore,
                                QStringLiteral("The application could not be found on the App "
                                               "Store.")));
}

// Keeps the ID in memory for this run and synchronizes it to the standard user defaults at once,
// so that it outlasts the process.
void Plaudo::setAppStoreIDOnMainThread(quint64 identifier) {
    appStoreID_ = identifier;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setInteger(QString::fromLatin1(kPlaudoAppStoreIDKey), qint64(identifier));
    defaults.synchronize();
}

// A request for the ratings page takes precedence: if both flags are set, the page opens and the
// prompt is dropped.
void Plaudo::connectionSucceeded() {
    if (checkingForAppStoreID_) {
        // Both flags are cleared before the call, because openParluneRatingsPageInAppStore reads
        // one and may set the other.
        checkingForPrompt_ = false;
        checkingForAppStoreID_ = false;
        openParluneRatingsPageInAppStore();
    } else if (checkingForPrompt_) {
        checkingForPrompt_ = false;
        PlaudoDelegate* receiver = delegate();
        if (receiver && !receiver->PlaudoShouldPromptForRating()) {
            verbose("Plaudo did not display the rating prompt because the "
                    "PlaudoShouldPromptForRating delegate method returned NO");
            return;
        }
        promptForRating(false);
    }
    // Comes after the prompt or page has been handled, so observers hear of the prompt before they
    // hear of the connection. A refusal by the delegate skips this notification.
    post(kPlaudoDidConnectToAppStore);
}

// A failure that nothing is waiting for is dropped without a log entry or notification.
void Plaudo::connectionError(const platform::Error& error) {
    if (!checkingForPrompt_ && !checkingForAppStoreID_)
        return;
    // Cleared before the report, so a delegate that asks for a new check from its callback gets
    // past the guard in promptIfNetworkAvailable.
    checkingForPrompt_ = false;
    checkingForAppStoreID_ = false;
    qCWarning(platform::lcParlune).noquote()
        << QStringLiteral("Plaudo rating process failed because: %1").arg(error.description);
    reportFailure(error);
}

void Plaudo::reportFailure(const platform::Error& error) {
    if (PlaudoDelegate* receiver = delegate())
        receiver->PlaudoCouldNotConnectToAppStore(error);
    // The error belongs to the caller, so observers must not keep its address; the map carries the
    // values themselves.
    platform::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(kPlaudoCouldNotConnectToAppStore), &error,
        {{QStringLiteral("domain"), error.domain},
         {QStringLiteral("code"), error.code},
         {QStringLiteral("description"), error.description}});
}

// Shows at most one alert at a time. The delegate is told of the prompt only after the alert has
// been presented, and the prompt is counted only once a screen to show it on has been found.
void Plaudo::promptForRating(bool alertForced) {
    // No system review request exists here, so the prompt is always the alert.
    if (visibleAlert_)
        return;
    const std::shared_ptr<platform::ViewController> presenter =
        KelvorQVSettingsAppConfig::shareInstance().topMostFullScreenViewController();
    if (!presenter) {
        qCInfo(platform::lcParlune) << "Plaudo has no screen to show the rating prompt on";
        return;
    }
    // Chosen before the count and the reminder are recorded: someone who has rated any version
    // gets the update text, everyone else the first-time text.
    const QString text = ratedAnyVersion() ? updateMessage() : message();
    incrementPromptCount();
    // A prompt that is not forced stands in for the system's review request, which records a
    // reminder: whatever the answer, the criteria then hold the next prompt back for the remind
    // period.
    if (!alertForced)
        remindLater();
    auto alert = std::make_shared<platform::AlertController>(
        messageTitle(), text, platform::AlertController::Style::Alert);
    // Makes one handler per button that carries the button's index. The weak token covers an alert
    // that outlives this object.
    const auto answer = [this, alive = std::weak_ptr<char>(lifetime_.token)](int index) {
        return [this, alive, index](const platform::AlertAction&) {
            if (!alive.expired())
                didDismissAlert(index);
        };
    };
    alert->addAction(
        {rateButtonLabel(), platform::AlertAction::Style::Default, answer(kRateButtonIndex)});
    if (showCancelButton())
        alert->addAction({cancelButtonLabel(), platform::AlertAction::Style::Cancel,
                          answer(kCancelButtonIndex)});
    // The index must follow the numbering that didDismissAlert works out again. With the cancel
    // button hidden, the remind button moves up to 1.
    if (showRemindButton())
        alert->addAction({remindButtonLabel(), platform::AlertAction::Style::Default,
                          answer(showCancelButton() ? 2 : 1)});
    // Rating opens the store and marks the version rated: only a button the person moved to.
    alert->setNeedsDeliberateChoice(true);
    // Set before presenting, so a second request made meanwhile stops at the check at the top.
    visibleAlert_ = alert;
    presenter->present(alert, true);
    if (PlaudoDelegate* receiver = delegate())
        receiver->PlaudoDidPromptForRating();
    post(kPlaudoDidPromptForRating);
}

// Defers the answer to a later scheduler turn, after the alert's own handler has returned. The
// token is tested again because the object can go away in between.
void Plaudo::didDismissAlert(int buttonIndex) {
    const std::weak_ptr<char> alive = lifetime_.token;
    platform::Scheduler::shared().runSoon([this, alive, buttonIndex] {
        if (alive.expired())
            return;
        // Reads the button settings afresh, so they must not change while the alert is up. With
        // cancel hidden and remind shown, index 1 fails the cancel test and matches remindIndex.
        // The 0 used when there is no remind button never leads to a reminder, because the rate
        // test catches it first.
        const int remindIndex = showRemindButton() ? (showCancelButton() ? 2 : 1) : 0;
        if (buttonIndex == kRateButtonIndex)
            rate();
        else if (buttonIndex == kCancelButtonIndex && showCancelButton())
            declineThisVersion();
        else if (buttonIndex == remindIndex)
            remindLater();
        // Released last: a prompt requested from a delegate callback during the answer is still
        // turned away.
        visibleAlert_.reset();
    });
}

// The version counts as rated from the moment the button is chosen. A delegate that refuses to
// open the store stops only the page, not the record or the notification.
void Plaudo::rate() {
    setRatedThisVersion(true);
    setGoToRateDate(platform::Scheduler::shared().now());
    PlaudoDelegate* receiver = delegate();
    if (receiver)
        receiver->PlaudoUserDidAttemptToRateApp();
    post(kPlaudoUserDidAttemptToRateApp);
    if (receiver && !receiver->PlaudoShouldOpenAppStore())
        return;
    openParluneRatingsPageInAppStore();
}

void Plaudo::declineThisVersion() {
    setDeclinedThisVersion(true);
    if (PlaudoDelegate* receiver = delegate())
        receiver->PlaudoUserDidDeclineToRateApp();
    post(kPlaudoUserDidDeclineToRateApp);
}

// Runs for the remind button and for every unforced prompt. Choosing the button after such a
// prompt therefore moves the start of the remind period from the showing of the alert to the
// answer.
void Plaudo::remindLater() {
    setLastReminded(platform::Scheduler::shared().now());
    if (PlaudoDelegate* receiver = delegate())
        receiver->PlaudoUserDidRequestReminderToRateApp();
    post(kPlaudoUserDidRequestReminderToRateApp);
}

void Plaudo::openParluneRatingsPageInAppStore() {
    // Without a custom URL or a store ID there is no page to open yet. The request is noted and
    // connectionSucceeded calls this method again when the lookup succeeds. If a lookup for a
    // prompt is already running, its reply serves this request too.
    if (!ratingsURL_.isValid() && appStoreID() == 0) {
        checkingForAppStoreID_ = true;
        if (!checkingForPrompt_)
            checkForConnectivityInBackground();
        return;
    }
    const QUrl url = ratingsURL();
    verbose(QStringLiteral("Plaudo will open the App Store ratings page using the following URL: "
                           "%1")
                .arg(url.toString()));
    if (platform::UrlOpener::open(url)) {
        if (PlaudoDelegate* receiver = delegate())
            receiver->PlaudoDidOpenAppStore();
        post(kPlaudoDidOpenAppStore);
        return;
    }
    const QString message =
        QStringLiteral("Plaudo was unable to open the specified ratings URL: %1")
            .arg(url.toString());
    qCWarning(platform::lcParlune).noquote() << message;
    // Reported directly, since connectionError would drop the failure when no lookup is pending.
    reportFailure(plaudoError(PlaudoErrorCouldNotOpenRatingPageURL, message));
}

// A valid custom URL is returned untouched. Otherwise the page is built from the store host and
// ID, and setQuery replaces any query it had with the one that asks for the review form.
QUrl Plaudo::ratingsURL() const {
    if (ratingsURL_.isValid())
        return ratingsURL_;
    const quint64 identifier = appStoreID();
    if (identifier == 0)
        verbose("Plaudo could not find the App Store ID for this application. If the application "
                "is not intended for App Store release then you must specify a custom "
                "ratingsURL.");
    QUrl page = platform::StoreLookup::storePage(
        deploymentSetting(DeploymentSettingKey::kStoreHost), identifier);
    page.setQuery(QStringLiteral("action=write-review"));
    return page;
}

// Replaces every %@ in the chosen text, custom or localized: "Rate %@" with the name Clock gives
// "Rate Clock".
QString Plaudo::textWithName(const std::optional<QString>& custom, const char* key,
                             const QString& defaultValue) const {
    QString text = custom ? *custom : localizedStringForKey(QString::fromLatin1(key), defaultValue);
    return text.replace(QLatin1String("%@"), applicationName_);
}

QString Plaudo::messageTitle() const {
    return textWithName(messageTitle_, kTitleKey, kDefaultTitle);
}

// The genre may come from the store reply through applyMatch, so the wording can change from app
// to game after the first lookup. A custom message overrides both.
QString Plaudo::message() const {
    if (appStoreGenreID_ == kPlaudoAppStoreGameGenreID)
        return textWithName(message_, kGameMessageKey, kDefaultGameMessage);
    return textWithName(message_, kAppMessageKey, kDefaultAppMessage);
}

QString Plaudo::updateMessage() const {
    // Without an update text of its own, this falls back to the finished result of message(), in
    // which the name is already filled in.
    return textWithName(updateMessage_, kUpdateMessageKey, message());
}

QString Plaudo::cancelButtonLabel() const {
    return cancelButtonLabel_
               ? *cancelButtonLabel_
               : localizedStringForKey(QString::fromLatin1(kRemindButtonKey), kDefaultRemindButton);
}

QString Plaudo::remindButtonLabel() const {
    return remindButtonLabel_
               ? *remindButtonLabel_
               : localizedStringForKey(QString::fromLatin1(kRemindButtonKey), kDefaultRemindButton);
}

QString Plaudo::rateButtonLabel() const {
    return rateButtonLabel_
               ? *rateButtonLabel_
               : localizedStringForKey(QString::fromLatin1(kRateButtonKey), kDefaultRateButton);
}

QString Plaudo::localizedStringForKey(const QString& key, const QString& defaultValue) const {
    if (useAllAvailableLanguages_) {
        // Built on first use and kept for the rest of the run, shared by all calls.
        static platform::LocalizedTexts texts(kPlaudoBundle);
        return texts.text(key, defaultValue);
    }
    const platform::Bundle main = platform::Bundle::main();
    const std::optional<platform::Bundle> own =
        platform::Bundle::atPath(main.pathForResource(kPlaudoBundle, QStringLiteral("bundle")));
    // The inner lookup supplies the fallback for the outer one: the application's own text comes
    // first, then the Plaudo bundle's, then the default. If that bundle is not found, the main
    // bundle stands in for it.
    return main.localizedString(key, (own ? *own : main).localizedString(key, defaultValue));
}

QVariant Plaudo::valueForKey(const QString& key, const QVariantMap& json) {
    // An absent key gives an invalid QVariant.
    return json.value(key);
}

// Searches the raw text instead of parsing it. The first quoted occurrence of the key counts, and
// the result is text even for numbers: "a":12, gives the string 12. No key, no colon or no comma
// after it gives an invalid QVariant.
QVariant Plaudo::valueForKey(const QString& key, const QString& json) {
    const qsizetype keyAt = json.indexOf(u'"' + key + u'"');
    if (keyAt < 0)
        return {};
    // The 2 stands for the quotes around the key, so a colon inside the key itself is not taken
    // for the separator.
    const qsizetype colon = json.indexOf(u':', keyAt + key.size() + 2);
    if (colon < 0)
        return {};
    const qsizetype start = colon + 1;
    qsizetype end = json.indexOf(u',', start);
    if (end < 0)
        return {};
    QString value = json.mid(start, end - start).trimmed();
    // A comma inside a quoted value: take the text up to the next comma; with none left, up
    // to the last double quote of the text.
    while (value.startsWith(u'"') && (value.size() < 2 || !value.endsWith(u'"'))) {
        // For "1,2", the first cut is "1, which opens a quote without closing it, so the end moves
        // to the next comma and the value becomes "1,2". The size test in the loop condition keeps
        // a lone quote from counting as both opening and closing.
        const qsizetype next = json.indexOf(u',', end + 1);
        if (next < 0) {
            const qsizetype lastQuote = json.lastIndexOf(u'"');
            // qMax keeps the cut from ending before the last comma found, even if the last quote
            // lies earlier.
            value = json.mid(start, qMax(lastQuote + 1, end) - start).trimmed();
            break;
        }
        end = next;
        value = json.mid(start, end - start).trimmed();
    }
    if (value.startsWith(u'"'))
        value.remove(0, 1);
    if (value.endsWith(u'"'))
        value.chop(1);
    // Escapes are resolved after the outer quotes are removed, so a quote produced by an escape is
    // not stripped.
    return unescaped(value);
}
