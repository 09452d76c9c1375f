/*
 * Finds the screen or window to present on, and builds the alerts, toasts and waiting wheel shown
 * there. Each search for a screen starts at the key window's root controller and walks down, and
 * the walks differ in which screens they step onto. Alerts go through presentAlert on the top-most
 * controller, while toasts and the wheel go through showOverlay on the last presented screen. The
 * window and orientation getters hop to the main thread and call their unsafe_ twins, which expect
 * to be there already. The wheel is the one overlay kept between calls, in waitingView_, so that a
 * later call can take it down.
 */
#include "shell/KelvorQVSettingsAppConfig.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"
#include "shell/KelvorOxloLocalizeUtil.h"
#include "shell/NSObject+x.h"

#include <QUrl>

using platform::AlertAction;
using platform::AlertController;
using platform::ViewController;

namespace {

constexpr char kWirelessDataMessage[] = "Turn on wireless data in settings";
constexpr char kSetUpTitle[] = "Set up";
constexpr char kNetworkSettingsHelp[] =
    "Open the network settings of your desktop and turn on Wi-Fi or a wired connection.";
constexpr char kCancelKey[] = "cancel";
constexpr char kCancelDefault[] = "Cancel";
constexpr char kOKTitle[] = "OK";
constexpr char kRateUsTitle[] = "Rate Us";
constexpr double kTipSeconds = 2.5;
constexpr char kSendEmailFailedKey[] = "send email failed";
constexpr char kSendEmailFailedDefault[] = "Failed to send Email";
constexpr char kCouldNotOpen[] = "Could not open %@";

// The English text is both the lookup key and the fallback, so rewording one of the constants
// passed here also changes the key its translations are found under.
QString localized(const char* text) {
    return KelvorOxloLocalizeUtil::localizedStringForKey(text, text);
}

// The empty handler means that choosing it runs no code from here. Key and default text differ,
// which is why it does not go through localized().
AlertAction cancelAction() {
    return {KelvorOxloLocalizeUtil::localizedStringForKey(kCancelKey, kCancelDefault),
            AlertAction::Style::Cancel,
            {}};
}

// The root of the application delegate's window, which is made key at launch.
std::shared_ptr<ViewController> rootViewController() {
    platform::Window* window = platform::Window::keyWindow();
    return window ? window->rootViewController() : nullptr;
}

// The root followed through every presented screen to the last one.
std::shared_ptr<ViewController> topOfPresentations() {
    std::shared_ptr<ViewController> current = rootViewController();
    // Alerts and activity sheets are stepped onto as well, unlike in the two topMost searches, so
    // a toast shown while an alert is up is added to the alert's own view.
    while (current && current->presentedViewController())
        current = current->presentedViewController();
    return current;
}

// The application state is shared by all windows, so visibility and minimizing are what tell one
// window from another. A missing application object counts as not active. The window itself must
// not be null.
bool isForegroundActive(const platform::Window* window) {
    const platform::Application* application = platform::Application::shared();
    return window->isVisible() && !window->isMinimized() && application &&
           application->applicationState() == platform::Application::State::Active;
}

// The block writes to a local by reference, which holds because the dispatch waits until the block
// has run. A caller on another thread is blocked meanwhile, so it must not hold a lock that the
// main thread may be waiting for.
template <typename T> T onMainThread(const std::function<T()>& answer) {
    T result{};
    NSObject::dispatch_main_sync_safe([&] { result = answer(); });
    return result;
}

} // namespace

std::shared_ptr<ViewController> KelvorQVSettingsAppConfig::topMostController() const {
    std::shared_ptr<ViewController> current = rootViewController();
    while (current) {
        // A navigation controller is left for its top screen before its own presentations are
        // looked at: with a root navigation controller showing A, and A presenting B, the walk
        // goes root, A, B. One without a top screen is treated like an ordinary screen.
        if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(current);
            navigation && navigation->topViewController()) {
            current = navigation->topViewController();
        } else if (isValidPresentedViewController(current->presentedViewController())) {
            current = current->presentedViewController();
        } else {
            break;
        }
    }
    return current;
}

// Refusing alerts and activity sheets makes the walks stop at the screen beneath them, so new
// alerts are hosted by a lasting screen and not by one about to close. Null is refused too, which
// lets callers pass presentedViewController() unchecked.
bool KelvorQVSettingsAppConfig::isValidPresentedViewController(
    const std::shared_ptr<ViewController>& controller) const {
    return controller && !std::dynamic_pointer_cast<AlertController>(controller) &&
           !std::dynamic_pointer_cast<platform::ActivityViewController>(controller);
}

// Does not look inside navigation controllers: if the root is a navigation controller showing A
// and nothing is presented, this returns the navigation controller, where topMostController()
// returns A.
std::shared_ptr<ViewController> KelvorQVSettingsAppConfig::topMostFullScreenViewController() const {
    std::shared_ptr<ViewController> current = rootViewController();
    while (current && isValidPresentedViewController(current->presentedViewController()))
        current = current->presentedViewController();
    return current;
}

platform::Window* KelvorQVSettingsAppConfig::currentWindow() const {
    return onMainThread<platform::Window*>([this] { return unsafe_currentWindow(); });
}

platform::Window* KelvorQVSettingsAppConfig::currentWindowScene() const {
    return onMainThread<platform::Window*>([this] { return unsafe_currentWindowScene(); });
}

platform::InterfaceOrientation KelvorQVSettingsAppConfig::currentStatusBarOrientation() const {
    return onMainThread<platform::InterfaceOrientation>(
        [this] { return unsafe_currentStatusBarOrientation(); });
}

// The first window in list order that passes the test wins, and if none does, the first window of
// all. With A minimized and B visible the answer is B while the application is active, but A once
// it is inactive, because then no window passes. Null means there are no windows.
platform::Window* KelvorQVSettingsAppConfig::unsafe_currentWindowScene() const {
    const QList<platform::Window*> scenes = platform::Window::windows();
    for (platform::Window* scene : scenes)
        if (isForegroundActive(scene))
            return scene;
    return scenes.isEmpty() ? nullptr : scenes.first();
}

platform::Window* KelvorQVSettingsAppConfig::unsafe_currentWindow() const {
    if (platform::Window* scene = unsafe_currentWindowScene())
        return scene;
    const QList<platform::Window*> windows = platform::Window::windows();
    return windows.isEmpty() ? nullptr : windows.first();
}

platform::InterfaceOrientation
KelvorQVSettingsAppConfig::unsafe_currentStatusBarOrientation() const {
    // The window's own orientation comes first, then the application's status bar, and Portrait
    // when there is neither, so callers get a usable value even before any window exists.
    if (const platform::Window* scene = unsafe_currentWindowScene())
        return scene->orientation();
    const platform::Application* application = platform::Application::shared();
    return application ? application->statusBarOrientation()
                       : platform::InterfaceOrientation::Portrait;
}

namespace {

void presentAlert(const std::shared_ptr<ViewController>& host, const QString& title,
                  const QString& message, const QList<AlertAction>& actions) {
    // Without a host the alert is dropped, not queued: the log line is the one trace, and none of
    // the action handlers will run.
    if (!host) {
        qCWarning(platform::lcParlune) << "No screen to present the alert" << message << "on";
        return;
    }
    auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
    for (const AlertAction& action : actions)
        alert->addAction(action);
    host->present(alert, true);
}

// An overlay on the top presented screen, removed once hidden: a text as the detail line of a
// toast, or as the label of a waiting wheel.
platform::ProgressHUD* showOverlay(platform::ProgressHUD::Mode mode, const QString& text) {
    const std::shared_ptr<ViewController> host = topOfPresentations();
    if (!host)
        return nullptr;
    platform::ProgressHUD* overlay = platform::ProgressHUD::showHUDAddedTo(host->view(), true);
    overlay->setMode(mode);
    if (mode == platform::ProgressHUD::Mode::Text)
        overlay->setDetailsLabelText(text);
    else
        overlay->setLabelText(text);
    overlay->setContentColor(Qt::black);
    // Because the overlay leaves its parent by itself once hidden, showTipViewWithMessage can
    // schedule the hide and let go of the pointer.
    overlay->setRemoveFromSuperViewOnHide(true);
    return overlay;
}

} // namespace

void KelvorQVSettingsAppConfig::showTurnOnWirelessDataSettingsAlertView() {
    // The handler captures this and runs after the method has returned, so the configuration must
    // outlive the alert. The instance from shareInstance() does, being a function static.
    const AlertAction setUp{
        localized(kSetUpTitle), AlertAction::Style::Default, [this](const AlertAction&) {
            auto* application = platform::Application::shared();
            // Without a settings program the user still learns where the network is turned on.
            if (!application || !application->openURL(QUrl(QString::fromLatin1(
                                    platform::kApplicationOpenSettingsURLString))))
                showAlertViewWithMessage(localized(kNetworkSettingsHelp));
        }};
    presentAlert(topMostController(), QString(), localized(kWirelessDataMessage),
                 {setUp, cancelAction()});
}

void KelvorQVSettingsAppConfig::showAlertViewWithMessage(const QString& message) {
    showAlertViewWithTitle(QString(), message);
}

void KelvorQVSettingsAppConfig::showAlertViewWithTitle(const QString& title,
                                                       const QString& message) {
    presentAlert(topMostController(), title, message,
                 {{localized(kOKTitle), AlertAction::Style::Cancel, {}}});
}

void KelvorQVSettingsAppConfig::showParluneRateForUserFunctionViewWithMsg(const QString& message) {
    // Choosing this button also marks the version as rated, through
    // openParluneRatingsPageInAppStore(). Cancel leaves the rating state untouched.
    const AlertAction rate{localized(kRateUsTitle), AlertAction::Style::Default,
                           [this](const AlertAction&) { openParluneRatingsPageInAppStore(); }};
    presentAlert(topMostController(), QString(), message, {rate, cancelAction()});
}

void KelvorQVSettingsAppConfig::showTipViewWithMessage(const QString& message) {
    // The tip is not kept in waitingView_, so dismissWaitingView() does not touch it; it goes by
    // itself after kTipSeconds. With no screen to show it on, it is silently skipped.
    if (platform::ProgressHUD* tip = showOverlay(platform::ProgressHUD::Mode::Text, message))
        tip->hideAnimated(true, kTipSeconds);
}

void KelvorQVSettingsAppConfig::showCouldNotOpenTipForURL(const QUrl& url) {
    // The settings address has a help of its own (showTurnOnWirelessDataSettingsAlertView).
    if (url.toString() == QLatin1String(platform::kApplicationOpenSettingsURLString))
        return;
    // QUrl keeps schemes in lower case, so this plain comparison also catches an address written
    // with MAILTO.
    if (url.scheme() == QLatin1String("mailto")) {
        showTipViewWithMessage(KelvorOxloLocalizeUtil::localizedStringForKey(
            kSendEmailFailedKey, kSendEmailFailedDefault));
        return;
    }
    // The text is translated first and filled in afterwards, since the lookup key contains the
    // bare placeholder. A translation has to keep %@, or the address will not appear in the tip.
    showTipViewWithMessage(
        localized(kCouldNotOpen)
            .replace(QLatin1String("%@"), platform::UrlOpener::desktopForm(url).toString()));
}

void KelvorQVSettingsAppConfig::showWaitingViewWithMessage(const QString& message) {
    // The old wheel has to go first: overwriting waitingView_ while it is still up would leave a
    // wheel on the screen with nothing left to hide it.
    dismissWaitingView();
    waitingView_ = showOverlay(platform::ProgressHUD::Mode::Indeterminate, message);
}

void KelvorQVSettingsAppConfig::dismissWaitingView() {
    // waitingView_ is a QPointer, which turns null when the overlay is destroyed elsewhere, so
    // this test also covers a wheel that has already gone. Calling the method twice, or with no
    // wheel up, does nothing.
    if (waitingView_)
        waitingView_->hideAnimated(false);
    waitingView_ = nullptr;
}
