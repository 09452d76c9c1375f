/*
 * Carries what the strategies share: a gated interstitial request, delayed retries after failed
 * loads, and a test for an ad screen on top. The completions made here drive the retries: a
 * failure with an error schedules a timer, and the timer either reloads or runs the switch hook,
 * depending on the count of grants since the last success. Interstitial and app-open ads use the
 * same helpers but have their own timer, count and hook, so failures of one kind do not use up the
 * retries of the other.
 */
#include "ads/KelvorAdsStrategyController.h"

#include "platform/foundation/OneShotTimer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QString>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

KelvorAdsStrategyController::RootViewControllerProvider& rootProvider() {
    static KelvorAdsStrategyController::RootViewControllerProvider provider;
    return provider;
}

// A provider that is set has the last word: if it returns null, the key window is not tried.
KelvorAdsStrategyController::ScreenController rootViewController() {
    if (const auto& provider = rootProvider())
        return provider();
    if (platform::Window* window = platform::Window::keyWindow())
        return window->rootViewController();
    return nullptr;
}

// typeid on the reference gives the screen's real class, not the base. The demangled buffer comes
// from malloc, hence the free deleter. If demangling fails the raw name is used, which does not
// begin with the readable prefixes and so matches none of them.
QString className(const platform::ViewController& screen) {
    const char* mangled = typeid(screen).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

} // namespace

KelvorAdsStrategyController::KelvorAdsStrategyController() = default;

KelvorAdsStrategyController::~KelvorAdsStrategyController() {
    invalidateInterstitialErrorRetryTimer();
    invalidateAppOpenAdErrorRetryTimer();
}

bool KelvorAdsStrategyController::showSuitableParluneIntervalInterstitialAdInViewController(
    const ScreenController& controller) {
    // A loaded interstitial is demanded only while shouldPreloadSplashAd_ is true, its initial
    // value; otherwise the request goes out without one.
    if (shouldPreloadSplashAd_ && !interstitialLoadingState())
        return false;
    if (!KelvorQVSettingsAppConfig::decisionAllows(
            KelvorQVSettingsAppConfig::shareInstance().shouldShowInterstitialAdBlock()))
        return false;
    if (!isTimeIntervalValidateForParluneInterstitialPresent())
        return false;
    // The call returns nothing, so the true below means that the ad was asked for, not that it
    // appeared.
    showParluneInterstitialAdInViewController(controller);
    return true;
}

void KelvorAdsStrategyController::invalidateAppOpenAdErrorRetryTimer() {
    stopTimer(appOpenAdErrorRetryTimer_);
}

void KelvorAdsStrategyController::initAppOpenAdErrorRetryTimer() {
    grantRetry(appOpenAdErrorRetryTimer_, retryLoadAppOpenAdCount_,
               switchToNextAppOpenAdTypeAndPreload_,
               &KelvorAdsStrategyController::retryLoadAppOpenAds);
}

void KelvorAdsStrategyController::retryLoadAppOpenAds() {
    runRetry(appOpenAdErrorRetryTimer_, retryLoadAppOpenAdCount_,
             switchToNextAppOpenAdTypeAndPreload_,
             &KelvorAdsStrategyController::requestAppOpenAdIfNeeded);
}

void KelvorAdsStrategyController::invalidateInterstitialErrorRetryTimer() {
    stopTimer(interstitialErrorRetryTimer_);
}

void KelvorAdsStrategyController::initInterstitialErrorRetryTimer() {
    grantRetry(interstitialErrorRetryTimer_, retryLoadInterstitialCount_,
               switchToNextInterstitialAdTypeAndPreload_,
               &KelvorAdsStrategyController::retryLoadInterstitialAds);
}

void KelvorAdsStrategyController::retryLoadInterstitialAds() {
    runRetry(interstitialErrorRetryTimer_, retryLoadInterstitialCount_,
             switchToNextInterstitialAdTypeAndPreload_,
             &KelvorAdsStrategyController::preloadInterstitialIfNeeded);
}

void KelvorAdsStrategyController::grantRetry(std::shared_ptr<platform::OneShotTimer>& timer,
                                             qint64& count, const SwitchHook& hook, Action retry) {
    // Stopping first leaves at most one pending timer for each ad kind; a new failure restarts the
    // 10 s wait.
    stopTimer(timer);
    // With the retries used up only a switch is left. The timer that would have run it may
    // just have been stopped (a reload cancels it, a newer failure replaces it): granting it
    // again keeps a rotation from waiting for ever on a network that keeps failing.
    if (count >= kMaxRetryCount && !hook)
        return;
    // A pending retry keeps the strategy alive until it has run, even when its owner has
    // let go of it; the destructor's invalidation covers strategies not held by a shared_ptr.
    timer = platform::OneShotTimer::scheduled(
        kRetryDelay, [this, self = weak_from_this().lock(), retry] { (this->*retry)(); });
    // Raised when the timer is granted, so the timer sees the new value when it fires. The first
    // failure leaves 1 and its timer reloads; the second leaves 2 and its timer runs the hook, or
    // does nothing if there is none.
    if (count < kMaxRetryCount)
        ++count;
}

void KelvorAdsStrategyController::runRetry(std::shared_ptr<platform::OneShotTimer>& timer,
                                           qint64& count, const SwitchHook& hook, Action reload) {
    // The timer is stopped while its own action runs; the scheduler holds the action until
    // it returns.
    stopTimer(timer);
    if (count < kMaxRetryCount) {
        (this->*reload)();
        return;
    }
    if (!hook)
        return;
    // Runs a copy, because the hook may set a new hook and would otherwise destroy the function
    // that is still running.
    const SwitchHook run = hook;
    run();
    // Steps from 2 back to 1, so if the next network fails as well, that failure raises the count
    // to 2 and its timer switches again. Only a success gives a plain reload its turn back.
    --count;
}

// Works on an empty pointer too. A pending timer's action holds the strategy while the strategy
// holds the timer, and dropping the timer here releases the strategy's side of that loop.
void KelvorAdsStrategyController::stopTimer(std::shared_ptr<platform::OneShotTimer>& timer) {
    if (timer)
        timer->invalidate();
    timer.reset();
}

bool KelvorAdsStrategyController::isTopMostVCAdViewController() {
    ScreenController screen = rootViewController();
    while (screen) {
        // A presented screen covers the whole navigation stack below it, so it is followed first.
        if (ScreenController presented = screen->presentedViewController()) {
            screen = presented;
            continue;
        }
        const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(screen);
        // A navigation controller with an empty stack is not descended into; it is then judged by
        // its own class.
        if (navigation && navigation->topViewController()) {
            screen = navigation->topViewController();
            continue;
        }
        break;
    }
    if (!screen)
        return false;
    const QString name = className(*screen);
    // The prefixes include the namespace and are matched from the start of the name. For Admob
    // only the full-screen classes count, while for the other two every class under the prefix
    // does.
    for (const char* prefix : {kAdmobFullScreenAdClassPrefix, kTencentAdClientClassPrefix,
                               kBytedanceAdClientClassPrefix}) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// An empty provider brings back the key window's root as the starting point.
void KelvorAdsStrategyController::setRootViewControllerProvider(
    RootViewControllerProvider provider) {
    rootProvider() = std::move(provider);
}

AdLoadCompletion KelvorAdsStrategyController::interstitialLoadCompletion() {
    return loadCompletion(&KelvorAdsStrategyController::initInterstitialErrorRetryTimer,
                          &KelvorAdsStrategyController::retryLoadInterstitialCount_);
}

AdLoadCompletion KelvorAdsStrategyController::appOpenAdLoadCompletion() {
    return loadCompletion(&KelvorAdsStrategyController::initAppOpenAdErrorRetryTimer,
                          &KelvorAdsStrategyController::retryLoadAppOpenAdCount_);
}

AdLoadCompletion
KelvorAdsStrategyController::loadCompletion(Action grant,
                                            qint64 KelvorAdsStrategyController::*count) {
    // Requires a strategy already owned by a shared_ptr: in a constructor, or for an object held
    // otherwise, the weak pointer is empty and the completion does nothing. The two member
    // pointers choose which ad kind's timer and count it works on.
    return [weak = weak_from_this(), grant, count](bool success,
                                                   const std::optional<platform::Error>& error) {
        const auto self = weak.lock();
        if (!self)
            return;
        // A failure without an error marks a refused load; retrying it would only use up grants,
        // so neither branch runs.
        if (!success && error)
            (self.get()->*grant)();
        else if (success)
            self.get()->*count = 0;
    };
}
