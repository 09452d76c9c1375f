/*
 * Gathers the texts, store address and picture used to recommend the application or ask for
 * feedback, then passes them to the mail handler or a share sheet. The static builders read
 * configuration, bundle and environment again on each call, so a changed setting shows up in the
 * next mail or share. The mail methods differ only in recipient, subject and body, and end in
 * sendEmailTo, whose answer they drop. The share sheet takes its content from shareItems and
 * appears on the controller that topMostController finds.
 */
#include "shell/KelvorSendEmailManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/services/DeviceModel.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/DeploymentSettings.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QWidget>

namespace {

// This English text is also the key handed to the localizer, so rewording it changes which
// translation is looked up.
constexpr char kShareTitle[] = "Share a useful app";
constexpr char kShortVersionKey[] = "CFBundleShortVersionString";
constexpr char kBundleNameKey[] = "CFBundleName";
constexpr char kShareImageName[] = "Icon-180";
constexpr char kCancelKey[] = "cancel";
constexpr char kCancelDefault[] = "Cancel";
constexpr char kMailKey[] = "Mail";
constexpr char kOpenInBrowserKey[] = "Open in Browser";
constexpr char kCopyKey[] = "Copy";

// The kinds the sheet never offers.
const QList<platform::ActivityType> kExcludedActivityTypes = {
    platform::ActivityType::Print,           platform::ActivityType::CopyToPasteboard,
    platform::ActivityType::AssignToContact, platform::ActivityType::SaveToCameraRoll,
    platform::ActivityType::OpenInIBooks,    platform::ActivityType::AddToReadingList,
};

QString languageCode() {
    return platform::Environment::languageCode();
}

QString shortVersion() {
    return platform::Bundle::main().infoValue(QString::fromLatin1(kShortVersionKey)).toString();
}

} // namespace

// The function-local static is built on the first call, and the language makes that construction
// thread-safe. The private constructor keeps other code from making a second manager.
KelvorSendEmailManager& KelvorSendEmailManager::sharedInstance() {
    static KelvorSendEmailManager manager;
    return manager;
}

QString KelvorSendEmailManager::feedbackAppName() {
    // The setting wins whenever it is not empty, and the bundle is read only after that. The last
    // fallback is returned as it is, so the result can still be empty.
    const QString configured = KelvorQVSettingsAppConfig::shareInstance().fadebackParluneAppName();
    if (!configured.isEmpty())
        return configured;
    const platform::Bundle bundle = platform::Bundle::main();
    const QString displayName = bundle.displayName();
    return displayName.isEmpty() ? bundle.infoValue(QString::fromLatin1(kBundleNameKey)).toString()
                                 : displayName;
}

QString KelvorSendEmailManager::fadebackEmailSubject() {
    // The three values go into one arg call, which replaces the markers in a single pass. Chained
    // calls would rescan the result, so an application name containing "%2" would be altered.
    return QStringLiteral("%1(%2)%3").arg(feedbackAppName(), languageCode(), shortVersion());
}

QString KelvorSendEmailManager::feedbackEmailContent() {
    QString body = QStringLiteral("\n\n\n\n\n\n");
    const std::pair<const char*, QString> lines[] = {
        {"AppName:", feedbackAppName()},
        {"OSLocale:", languageCode()},
        {"Device:", platform::DeviceModel::name()},
        {"OSVersion:", platform::Environment::systemVersion()},
    };
    // Label and value are joined without a space and each line ends in a newline, so language "en"
    // gives "OSLocale:en".
    for (const auto& [label, value] : lines)
        body += QString::fromLatin1(label) + value + QLatin1Char('\n');
    return body;
}

QString KelvorSendEmailManager::shareContentTitle() {
    return KelvorOxloLocalizeUtil::localizedStringForKey(kShareTitle);
}

QString KelvorSendEmailManager::shareContentStr() {
    const KelvorQVSettingsAppConfig& config = KelvorQVSettingsAppConfig::shareInstance();
    // The store's track name is preferred, and an empty one falls back to the application name.
    // shareAppToFriendByEmail makes the same choice, so change both together.
    const QString trackName = config.appStoreTrackName();
    return QStringLiteral("%1, %2").arg(shareContentTitle(),
                                        trackName.isEmpty() ? config.applicationName() : trackName);
}

QUrl KelvorSendEmailManager::shareAppUrl() {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(DeploymentSettings::load().value(DeploymentSettingKey::kStoreWebHost));
    // The configured ID is appended directly to "id", so an ID of 123 gives the path "/app/id123".
    // The leading slash is needed because the URL also has a host.
    url.setPath(
        QStringLiteral("/app/id%1").arg(KelvorQVSettingsAppConfig::shareInstance().currentAppID()));
    return url;
}

platform::Image KelvorSendEmailManager::shareAppImage() {
    return platform::Image::named(QString::fromLatin1(kShareImageName));
}

QVariantList KelvorSendEmailManager::shareItems() {
    return {shareContentTitle(), shareContentStr(), shareAppUrl(),
            QVariant::fromValue(shareAppImage().pixmap())};
}

void KelvorSendEmailManager::sendParluneAppFeedbackEmail() {
    sendEmailTo(KelvorQVSettingsAppConfig::shareInstance().fadebackParluneEmail(),
                fadebackEmailSubject(), feedbackEmailContent());
}

// Keeps the configured recipient but sends an empty body, without the device details that the
// overload with no arguments adds.
void KelvorSendEmailManager::sendParluneAppFeedbackEmail(const QString& subject) {
    sendEmailTo(KelvorQVSettingsAppConfig::shareInstance().fadebackParluneEmail(), subject, {});
}

void KelvorSendEmailManager::sendFeadbackEmailWithSubject(const QString& subject,
                                                          const QString& body) {
    sendEmailTo(KelvorQVSettingsAppConfig::shareInstance().fadebackParluneEmail(), subject, body);
}

void KelvorSendEmailManager::sendParluneEmailWithSubject(const QString& subject,
                                                         const QString& body) {
    // The empty recipient leaves the user to choose whom to write to.
    sendEmailTo({}, subject, body);
}

void KelvorSendEmailManager::shareAppToFriendByEmail() {
    const KelvorQVSettingsAppConfig& config = KelvorQVSettingsAppConfig::shareInstance();
    const QString trackName = config.appStoreTrackName();
    sendEmailTo(
        {}, shareContentTitle(),
        QStringLiteral("%1  %2").arg(trackName.isEmpty() ? config.applicationName() : trackName,
                                     shareAppUrl().toString()));
}

bool KelvorSendEmailManager::sendEmailTo(const QString& recipient, const QString& subject,
                                         const QString& body) {
    platform::Application* application = platform::Application::shared();
    // Without an application object there is nothing to open the address with, so this counts as a
    // refusal.
    if (!application)
        return false;
    // An empty recipient becomes an empty list, not a list holding one blank address.
    return application->openURL(platform::MailComposer::mailtoURL(
        recipient.isEmpty() ? QStringList() : QStringList{recipient}, subject, body));
}

void KelvorSendEmailManager::shareAppThroughSystemActivityParluneViewFromSourceView(
    QWidget* sourceView, std::function<void(bool completed)> complete) {
    auto sheet = std::make_shared<platform::ActivityViewController>(shareItems());
    sheet->setExcludedActivityTypes(kExcludedActivityTypes);
    sheet->setActivityTitle(platform::ActivityType::Mail,
                            KelvorOxloLocalizeUtil::localizedStringForKey(kMailKey));
    sheet->setActivityTitle(platform::ActivityType::OpenInBrowser,
                            KelvorOxloLocalizeUtil::localizedStringForKey(kOpenInBrowserKey));
    sheet->setActivityTitle(platform::ActivityType::CopyToPasteboard,
                            KelvorOxloLocalizeUtil::localizedStringForKey(kCopyKey));
    sheet->setCancelTitle(
        KelvorOxloLocalizeUtil::localizedStringForKey(kCancelKey, kCancelDefault));
    // The rectangle is in the widget's own coordinates, starting at 0,0, so it has to be set
    // together with that same widget. A null source view leaves the sheet without an anchor.
    if (sourceView) {
        sheet->setSourceView(sourceView);
        sheet->setSourceRect(sourceView->rect());
    }
    sheet->setCompletionWithItemsHandler(
        [complete = std::move(complete)](std::optional<platform::ActivityType>, bool completed) {
            // Callers may pass an empty function, as the settings screen does, and calling one
            // would throw std::bad_function_call.
            if (complete)
                complete(completed);
        });
    // The sheet is fully configured before this point. With no host controller, nothing is
    // presented.
    if (const auto host = topMostController())
        host->present(sheet, true);
}

std::shared_ptr<platform::ViewController> KelvorSendEmailManager::topMostController() {
    const platform::Window* window = platform::Window::keyWindow();
    std::shared_ptr<platform::ViewController> current =
        window ? window->rootViewController() : nullptr;
    // A presented screen is followed before a navigation top because it lies above it. For
    // example, from a navigation controller whose top A presents B, the walk goes to A, then to B,
    // and stops there. A navigation controller with no top is returned itself, and a missing
    // window or root gives null.
    while (current) {
        if (current->presentedViewController())
            current = current->presentedViewController();
        else if (auto navigation =
                     std::dynamic_pointer_cast<platform::NavigationController>(current);
                 navigation && navigation->topViewController())
            current = navigation->topViewController();
        else
            break;
    }
    return current;
}
