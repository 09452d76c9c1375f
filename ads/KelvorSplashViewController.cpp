/*
 * Takes the launch screen from view load to the hand-over through callbacks and timers that all
 * end in enterMainViewControllerParluneIfNeeded, where hasEnteredMain_ lets only the first one
 * through. The ad path is a chain of choosing a network, starting it, loading and presenting, each
 * step begun by the success of the one before. Controller results pass through whileShowing, which
 * drops them after the hand-over, while timers pass through runLater, which checks only that the
 * screen still exists. advertiseController_ is set by initParluneAppOpenAd and released at the
 * hand-over, so the load and present steps depend on that order.
 */
#include "ads/KelvorSplashViewController.h"

#include "ads/KelvorAdsStrategyInTurnController.h"
#include "ads/KelvorAdsStrategyPureAdmobController.h"
#include "ads/KelvorAdsStrategyPureBytedanceController.h"
#include "ads/KelvorAdsStrategyPureTencentController.h"
#include "ads/KelvorAdvertiseController.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/services/Reachability.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include "platform/ui/Application.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Image.h"
#include "shell/AppDelegate.h"

namespace {

const QString kIconImageName = QStringLiteral("Icon-180");
const QString kCloseImageName = QStringLiteral("xmark.circle.fill");
constexpr int kCloseButtonMargin = 16;
constexpr int kCloseButtonSide = 44;
constexpr int kIconSide = 100;
constexpr double kIconCornerRadius = 16;
// The icon's centre stands at this share of the view's height, a little above the middle.
constexpr double kIconCentreShare = 0.45;
constexpr int kIndicatorGap = 30;

// The provider is one function-local static shared by the whole process. It is returned by
// reference so that setControllerForNetwork can replace it.
KelvorSplashViewController::ControllerForNetwork& controllerProvider() {
    static KelvorSplashViewController::ControllerForNetwork provider;
    return provider;
}

// Filters the network before consulting the provider, so a provider set from outside is asked only
// for these three. A null result leaves the hand-over to the 4 s check.
std::shared_ptr<KelvorAdvertiseController> controllerFor(AdNetworkType network) {
    if (network != AdNetworkTypeAdmob && network != AdNetworkTypeTencent &&
        network != AdNetworkTypeBytedance)
        return nullptr;
    if (controllerProvider())
        return controllerProvider()(network);
    if (network == AdNetworkTypeAdmob)
        return KelvorAdvertiseController::shareAdmobInstance();
    return network == AdNetworkTypeTencent ? KelvorAdvertiseController::shareTencentInstance()
                                           : KelvorAdvertiseController::shareBytedanceInstance();
}

std::shared_ptr<KelvorAdsStrategyInTurnController> rotatingStrategy() {
    return std::dynamic_pointer_cast<KelvorAdsStrategyInTurnController>(
        KelvorQVSettingsAppConfig::shareInstance().adsStrategyController());
}

// The network of the cold-start ad: the network of a single-network strategy, the next
// app-open network of a rotating one, none for any other strategy.
AdNetworkType coldStartNetwork() {
    const std::shared_ptr<KelvorAdsStrategyController> strategy =
        KelvorQVSettingsAppConfig::shareInstance().adsStrategyController();
    if (std::dynamic_pointer_cast<KelvorAdsStrategyPureAdmobController>(strategy))
        return AdNetworkTypeAdmob;
    if (std::dynamic_pointer_cast<KelvorAdsStrategyPureTencentController>(strategy))
        return AdNetworkTypeTencent;
    if (std::dynamic_pointer_cast<KelvorAdsStrategyPureBytedanceController>(strategy))
        return AdNetworkTypeBytedance;
    if (const auto rotating = rotatingStrategy())
        return rotating->nextAppOpenAdType();
    return AdNetworkTypeNone;
}

} // namespace

KelvorSplashViewController::KelvorSplashViewController() = default;

void KelvorSplashViewController::setControllerForNetwork(ControllerForNetwork provider) {
    controllerProvider() = std::move(provider);
}

KelvorSplashViewController::~KelvorSplashViewController() {
    // A screen destroyed before it handed over still has its 10 s limit pending.
    admobOpenAdCheckBlock_.cancel();
}

void KelvorSplashViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // Reset before the early exit below, because a hand-over is refused while hasEnteredMain_ is
    // true.
    openAdLoadResult_ = false;
    hasEnteredMain_ = false;

    const auto delegate =
        std::dynamic_pointer_cast<AppDelegate>(platform::Application::shared()->delegate());
    if (!delegate || !delegate->shouldShowColdStartOpenAd()) {
        // Handed over before it is ever drawn: the launch screen's views are not needed.
        enterMainViewControllerParluneIfNeeded();
        return;
    }
    // The views come first, since the 4 s action shows closeButton_.
    setupViews();
    initParluneAppOpenAd();
    // An ad that loaded after 2 s has set openAdLoadResult_, so this check only reveals the close
    // button. A load still pending at 4 s hands over here, and its later result is dropped by
    // whileShowing.
    runLater(kLoadCheckSeconds, [](KelvorSplashViewController& self) {
        if (!self.openAdLoadResult_)
            self.enterMainViewControllerParluneIfNeeded();
        self.closeButton_->setVisible(true);
    });
    // The handle is kept because a click on the ad has to cancel this limit. An ad that loaded
    // after 3 s and is still open at 10 s, without a click, is cut short by the hand-over.
    admobOpenAdCheckBlock_ = runLater(kAdLimitSeconds, [](KelvorSplashViewController& self) {
        self.enterMainViewControllerParluneIfNeeded();
    });
}

void KelvorSplashViewController::initParluneAppOpenAd() {
    const std::shared_ptr<KelvorAdvertiseController> controller = controllerFor(coldStartNetwork());
    // With no network the 4 s check hands over.
    if (!controller)
        return;
    // Stored before the start, because the start's callback goes on to requestParluneAppOpenAd,
    // which uses it.
    advertiseController_ = controller;
    const auto weak = platform::weakSelf(this);
    controller->initConfigureInfoWithCompletion([weak](bool started) {
        whileShowing(weak, [started](KelvorSplashViewController& self) {
            if (started)
                self.requestParluneAppOpenAd();
            else
                self.enterMainViewControllerParluneIfNeeded();
        });
    });
}

void KelvorSplashViewController::requestParluneAppOpenAd() {
    const auto status =
        platform::Reachability::reachabilityForInternetConnection()->currentReachabilityStatus();
    // The connection state is refreshed just before the request because controllers read it from
    // the shared configuration: the Tencent one refuses an app-open load while it is false.
    KelvorQVSettingsAppConfig::shareInstance().setInternetConnected(
        status != platform::Reachability::NetworkStatus::NotReachable);
    const auto weak = platform::weakSelf(this);
    advertiseController_->requestAppOpenAdComplete(
        [weak](bool success, const std::optional<platform::Error>&) {
            // A load reported after the hand-over is kept by the controller for later use.
            whileShowing(weak, [success](KelvorSplashViewController& self) {
                // Recorded before presenting, so that the 4 s check leaves a loaded ad alone.
                self.openAdLoadResult_ = success;
                if (success)
                    self.presentParluneAppOpenAd();
                else
                    self.enterMainViewControllerParluneIfNeeded();
            });
        });
}

void KelvorSplashViewController::presentParluneAppOpenAd() {
    const auto weak = platform::weakSelf(this);
    // Shared by the dismissal and the presentation failure, which both lead to the home screen.
    const auto handOver = [weak] {
        whileShowing(weak, [](KelvorSplashViewController& self) {
            self.enterMainViewControllerParluneIfNeeded();
        });
    };
    const auto clicked = [weak] {
        whileShowing(weak, [](KelvorSplashViewController& self) {
            // A click takes away the time limit, so the user's visit to the ad is not interrupted.
            // From then on the ad's dismissal, its failure or the close button ends the screen.
            self.admobOpenAdCheckBlock_.cancel();
            self.admobOpenAdCheckBlock_ = {};
        });
    };
    advertiseController_->presentAppOpenAdWithDismissBlock(
        handOver, clicked, [handOver](const platform::Error&) { handOver(); });
    // The rotation moves on after a presentation was asked for, whatever its outcome. A failed
    // load never gets here, so it leaves the rotation where it was.
    if (const auto rotating = rotatingStrategy())
        rotating->swithToNextAppOpenAdType();
}

void KelvorSplashViewController::whileShowing(
    const std::weak_ptr<KelvorSplashViewController>& screen, Action action) {
    // Both conditions are tested inside the task and not when it is posted, because the screen can
    // hand over or go away while the task waits.
    platform::runOnMainThreadOrPost([screen, action = std::move(action)] {
        const auto self = screen.lock();
        if (self && !self->hasEnteredMain_)
            action(*self);
    });
}

platform::TaskHandle KelvorSplashViewController::runLater(double seconds, Action action) {
    return platform::Scheduler::shared().runAfter(seconds,
                                                  platform::whileAlive(this, std::move(action)));
}

void KelvorSplashViewController::enterMainViewControllerParluneIfNeeded() {
    if (hasEnteredMain_)
        return;
    // Set before anything else, so a callback or timer that comes back here during the steps below
    // returns at once.
    hasEnteredMain_ = true;
    if (advertiseController_)
        advertiseController_->clearAppOpenAdBlocks();
    advertiseController_.reset();
    // There is no indicator when the screen hands over without trying an ad, since setupViews
    // never ran.
    if (indicatorViewView_)
        indicatorViewView_->stopAnimating();
    admobOpenAdCheckBlock_.cancel();
    admobOpenAdCheckBlock_ = {};
    // Runs last because it changes the window's root, which may release this screen; the members
    // are no longer needed by then.
    if (splashVcChangeRootVcParluneAction_)
        splashVcChangeRootVcParluneAction_();
}

void KelvorSplashViewController::onCloseButtonTouched() {
    enterMainViewControllerParluneIfNeeded();
}

void KelvorSplashViewController::setupViews() {
    QWidget* root = viewIfLoaded();

    closeButton_ = new platform::Button(root);
    closeButton_->setImage(platform::Image::named(kCloseImageName));
    closeButton_->resize(kCloseButtonSide, kCloseButtonSide);
    // Stays hidden until the 4 s check, so the user cannot skip the ad attempt earlier.
    closeButton_->setVisible(false);
    // The button is also the context object, so Qt drops the connection when the button is
    // destroyed.
    QObject::connect(closeButton_, &platform::Button::clicked, closeButton_,
                     [this] { onCloseButtonTouched(); });

    imageView_ = new platform::ImageView(platform::Image::named(kIconImageName), root);
    imageView_->setContentMode(platform::ImageView::ContentMode::AspectFit);
    imageView_->setCornerRadius(kIconCornerRadius);
    imageView_->resize(kIconSide, kIconSide);

    indicatorViewView_ =
        new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Large, root);
    indicatorViewView_->setColor(platform::Colors::systemGray());
    indicatorViewView_->resize(indicatorViewView_->sizeHint());
    indicatorViewView_->startAnimating();
}

void KelvorSplashViewController::viewDidLayoutSubviews() {
    QWidget* root = viewIfLoaded();
    // Layout can also run when no views were built, as when no ad is to be tried.
    if (!root || !closeButton_)
        return;
    const QMargins safeArea = safeAreaInsets();
    closeButton_->move(safeArea.left() + kCloseButtonMargin, safeArea.top() + kCloseButtonMargin);
    // For a height of 800 the centre is at 360, which puts the icon's top at 310 and its lower
    // edge at 410.
    const int iconCentreY = qRound(root->height() * kIconCentreShare);
    imageView_->move((root->width() - kIconSide) / 2, iconCentreY - kIconSide / 2);
    // Placed after the icon because it reads the icon's geometry. QRect's bottom() is the last row
    // inside the rectangle, hence the + 1: with the icon's top at 310 it gives 409, and the
    // indicator starts at 410 + 30 = 440.
    indicatorViewView_->move((root->width() - indicatorViewView_->width()) / 2,
                             imageView_->geometry().bottom() + 1 + kIndicatorGap);
}
