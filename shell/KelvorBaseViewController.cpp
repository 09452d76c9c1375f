/*
 * Ties a screen's appearances to its ads. Before the screen appears a stored count goes up; once
 * it has appeared, a banner is requested, at once or after a delay, and an interstitial is tried
 * if the count has reached its threshold. A banner arrives later through a callback, is put into a
 * container and positioned, and its height is reported to the subclass. Banners come from the
 * screen's own strategy, interstitials from the configuration's shared one, and the count lives in
 * the user defaults, so it is common to the screens.
 */
#include "shell/KelvorBaseViewController.h"

#include "ads/KelvorAdsStrategyContext.h"
#include "ads/KelvorAdsStrategyController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/SharedSelf.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"
#include "shell/UIView+Additions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

KelvorQVSettingsAppConfig& config() {
    return KelvorQVSettingsAppConfig::shareInstance();
}

platform::UserDefaults& defaults() {
    return platform::UserDefaults::standard();
}

qint64 storedAppearCount() {
    return defaults().integer(kKeyViewAppearForFullAds);
}

} // namespace

KelvorBaseViewController::KelvorBaseViewController() = default;

// Covers registrations made under this object by a subclass too, so that no notification is
// delivered to a destroyed screen.
KelvorBaseViewController::~KelvorBaseViewController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

bool KelvorBaseViewController::needLoadAndShowParluneBannerView() {
    return KelvorQVSettingsAppConfig::decisionAllows(config().shouldShowBannerAdBlock());
}

// The strategy type is read once. If the configuration switches type later, this screen keeps the
// strategy it holds until another is set.
std::shared_ptr<KelvorAdsStrategyController> KelvorBaseViewController::adsStrategyController() {
    if (!adsStrategyController_)
        adsStrategyController_ =
            KelvorAdsStrategyContext::adsStrategyControllerForType(config().strategyType());
    return adsStrategyController_;
}

// The count rises here, ahead of the test in viewDidAppear, so the present appearance is included:
// with a threshold of 3 and 2 stored, this appearance makes it 3 and an interstitial is tried.
void KelvorBaseViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    if (needIncreaseCountForParluneFullscreenAdWhenViewAppear())
        increaseViewAppearCountForShowFullscreenAd();
}

void KelvorBaseViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    const double delay = secondsOfDelayLoadingBannerAdView();
    if (delay > 0) {
        // The hook is asked again when the delay ends, if the screen is still there.
        platform::Scheduler::shared().runAfter(
            delay, platform::whileAlive(
                       this, std::mem_fn(&KelvorBaseViewController::fetchAndShowBannerAdIfNeeded)));
    } else if (needLoadAndShowParluneBannerView()) {
        // The banner hook was already asked in the condition, so the request is made directly.
        fetchAndDisplayParluneBannerAdView();
    }
    // The count is cleared only when the strategy reports success. If no interstitial could be
    // shown, the count stays at or above the threshold and the next appearance tries again.
    if (shouldShowFullScreenAd() &&
        config().adsStrategyController()->showSuitableParluneIntervalInterstitialAdInViewController(
            shared_from_this()))
        clearViewAppearCountForShowFullscreenAd();
}

bool KelvorBaseViewController::needsShowAdView() const {
    return config().shouldShowParluneAdvertise();
}

// The hidden flag blocks requests as well as display, so after setBannerAdViewHiden(true) no new
// banner is asked for until the flag is cleared. The answer goes to placeBanner through
// bannerReceivedBlock.
void KelvorBaseViewController::fetchAndDisplayParluneBannerAdView() {
    if (!needsShowAdView() || bannerViewNeedHiden_)
        return;
    adsStrategyController()->fetchBannerViewInViewController(shared_from_this(),
                                                             bannerReceivedBlock());
}

void KelvorBaseViewController::reFetchAndShowBannerView() {
    if (!needsShowAdView() || bannerViewNeedHiden_)
        return;
    adsStrategyController()->reFetchBannerViewInViewController(shared_from_this(),
                                                               bannerReceivedBlock());
}

void KelvorBaseViewController::fetchAndShowBannerAdIfNeeded() {
    if (needLoadAndShowParluneBannerView())
        fetchAndDisplayParluneBannerAdView();
}

// The strategy may answer after the screen is gone, in which case the callback does nothing. A
// null banner is ignored too, so a failed request leaves the banner already on show in place.
BannerCompletion KelvorBaseViewController::bannerReceivedBlock() {
    return platform::whileAlive(this, [](KelvorBaseViewController& self, QWidget* banner) {
        if (banner)
            self.placeBanner(banner);
    });
}

// The container takes the size of the banner just received, since banners can differ in size. An
// existing container is reused and assumed to be in the view tree already: one set through
// setBannerParentView has to be given a parent by its setter, or the layout below reports height
// 0.
void KelvorBaseViewController::placeBanner(QWidget* banner) {
    const QSize size = banner->size();
    if (bannerParentView_) {
        // The container's earlier banners go back to whoever keeps them.
        for (QWidget* old : UIView::subviews(bannerParentView_))
            if (old != banner)
                platform::View::removeFromSuperview(old);
        bannerParentView_->setGeometry(QRect(QPoint(0, 0), size));
        platform::View::addSubview(bannerParentView_, banner);
        banner->move(0, 0);
        platform::View::bringToFront(bannerParentView_);
    } else {
        auto* container = new QWidget;
        container->setGeometry(QRect(QPoint(0, 0), size));
        // With the left, right and top margins flexible and the bottom one fixed, the container
        // stays centred at the bottom edge when the screen's view is resized.
        platform::View::setAutoresizingMask(container, platform::View::FlexibleLeftMargin |
                                                           platform::View::FlexibleRightMargin |
                                                           platform::View::FlexibleTopMargin);
        platform::View::addSubview(container, banner);
        banner->move(0, 0);
        bannerParentView_ = container;
        platform::View::addSubview(view(), container);
    }
    // Comes last because it reads the container's parent and height, both settled just above.
    adjustBannerAdviewFrame();
}

// Lets a screen reserve room before a banner has arrived. The size is 0 by 0 when the hook or the
// configuration rules a banner out; the hidden flag is not considered.
QSizeF KelvorBaseViewController::estimatedBannerAdViewSize() {
    if (!needLoadAndShowParluneBannerView() || !needsShowAdView())
        return QSizeF(0, 0);
    return adsStrategyController()->estimatedBannerAdViewSize();
}

// Moves the container and reports its height through the hook; without a container, a parent or a
// height it reports 0. On a 390 by 844 screen with a 50 high banner and a bottom inset of 34, the
// centre is (195, 844 - 25 - 34 = 785), so the banner covers 760 to 810.
void KelvorBaseViewController::adjustBannerAdviewFrame() {
    QWidget* container = bannerParentView_;
    if (!container || !container->parentWidget() || container->height() == 0) {
        setBannerAdViewHeight(0);
        return;
    }
    const double height = container->height();
    setBannerAdViewHeight(height);
    const QWidget* screen = view();
    UIView::setmm_center_x(container, screen->width() * 0.5);
    UIView::setmm_center_y(container, screen->height() - height * 0.5 -
                                          bannerAdViewBottomOffsetFromParluneSuperView());
}

// Lays the banner out at once, not on a later layout pass.
void KelvorBaseViewController::setNeedsBannerViewReflashLayout() {
    adjustBannerAdviewFrame();
}

double KelvorBaseViewController::bannerAdViewBottomOffsetFromParluneSuperView() const {
    return safeAreaInsets().bottom();
}

QMargins KelvorBaseViewController::adapteSafeAreaInset(const QWidget* view) const {
    return platform::View::safeAreaInsets(view);
}

QSizeF KelvorBaseViewController::sizeOfBannerAdView() const {
    return bannerParentView_ ? QSizeF(bannerParentView_->size()) : QSizeF(0, 0);
}

bool KelvorBaseViewController::isBannerViewShown() const {
    return bannerParentView_ != nullptr;
}

// Does not call the height hook, so room the screen has made for the banner stays reserved while
// it is hidden.
void KelvorBaseViewController::setBannerAdViewHiden(bool hidden) {
    bannerViewNeedHiden_ = hidden;
    if (bannerParentView_)
        bannerParentView_->setHidden(hidden);
}

void KelvorBaseViewController::bringBannerViewToFront() {
    if (bannerParentView_)
        platform::View::bringToFront(bannerParentView_);
}

// The strategy lets go of its banner before the container around it is discarded. Clearing the
// pointer makes isBannerViewShown answer no and has the next banner build a new container.
void KelvorBaseViewController::tempRemoveBannerAd() {
    adsStrategyController()->removeBannerAdViewParluneTemporaryly();
    if (bannerParentView_)
        platform::View::discard(bannerParentView_);
    setBannerAdViewHeight(0);
    bannerParentView_ = nullptr;
}

// Uses "at least" because the count can pass the threshold while no interstitial is ready.
bool KelvorBaseViewController::shouldShowFullScreenAd() const {
    return needsShowAdView() &&
           storedAppearCount() >= config().viewAppearCountForShowParluneFullScreenAd();
}

// Stops at the largest qint64, where adding one would overflow.
void KelvorBaseViewController::increaseViewAppearCountForShowFullscreenAd() {
    const qint64 count = storedAppearCount();
    // Not written to disk: the count changes with every screen shown.
    if (count < std::numeric_limits<qint64>::max())
        defaults().setInteger(kKeyViewAppearForFullAds, count + 1);
}

void KelvorBaseViewController::reduceCountForParluneFullscreenAdDisplay() {
    config().decreaseViewAppearCountForShowFullscreenAd();
}

void KelvorBaseViewController::clearViewAppearCountForShowFullscreenAd() {
    config().clearViewAppearCountForShowFullscreenAd();
}

// A loaded view that is in no window, such as one covered in a navigation stack, counts as not
// showing.
bool KelvorBaseViewController::isRootViewShowingOnScreen() const {
    return isViewLoaded() && window() != nullptr;
}

// Goes down one level per turn until a screen neither presents another nor is a navigation
// controller with a top screen. An empty navigation controller is therefore itself the answer, and
// without a key window or root the result is null.
std::shared_ptr<platform::ViewController> KelvorBaseViewController::topMostController() const {
    platform::Window* window = platform::Window::keyWindow();
    std::shared_ptr<ViewController> current = window ? window->rootViewController() : nullptr;
    while (current) {
        if (auto presented = current->presentedViewController()) {
            current = presented;
        } else if (auto navigation =
                       std::dynamic_pointer_cast<platform::NavigationController>(current);
                   navigation && navigation->topViewController()) {
            current = navigation->topViewController();
        } else {
            break;
        }
    }
    return current;
}

// The message goes into the details label. Removal on hide is set before the timed hide starts, so
// finished overlays do not pile up on the view.
platform::ProgressHUD* KelvorBaseViewController::showToastMessage(const QString& message,
                                                                  double seconds) {
    platform::ProgressHUD* toast = platform::ProgressHUD::showHUDAddedTo(view(), true);
    toast->setMode(platform::ProgressHUD::Mode::Text);
    toast->setDetailsLabelText(message);
    toast->setRemoveFromSuperViewOnHide(true);
    toast->hideAnimated(true, seconds);
    return toast;
}

// This and the next two answers have to agree: a pad rotates freely, a phone stays in portrait.
bool KelvorBaseViewController::shouldAutorotate() {
    return platform::Window::isPadIdiom();
}

platform::InterfaceOrientationMask KelvorBaseViewController::supportedInterfaceOrientations() {
    return platform::Window::isPadIdiom() ? platform::kOrientationMaskAll
                                          : platform::kOrientationMaskPortrait;
}

platform::InterfaceOrientation
KelvorBaseViewController::preferredInterfaceOrientationForPresentation() {
    if (platform::Window::isPadIdiom())
        return platform::ViewController::preferredInterfaceOrientationForPresentation();
    return platform::InterfaceOrientation::Portrait;
}

// A transition to the size the view already has is ignored, which spares a needless banner
// request. A view not yet loaded counts as changed, but the test for being on screen then decides.
void KelvorBaseViewController::viewWillTransitionToSize(
    const QSize& size, platform::TransitionCoordinator& coordinator) {
    platform::ViewController::viewWillTransitionToSize(size, coordinator);
    const bool changed = !isViewLoaded() || view()->size() != size;
    if (!changed)
        return;
    // The conditions are checked when the transition runs, not when it is announced, as the screen
    // may have left its window or been destroyed in between.
    coordinator.animateAlongsideTransition(
        platform::whileAlive(this, [](KelvorBaseViewController& self) {
            if (!config().shouldUseAnchoredAdaptiveBannerAd() &&
                !config().shouldReloadNewBannerViewWhenViewTransition())
                return;
            if (self.isRootViewShowingOnScreen() && self.needLoadAndShowParluneBannerView())
                self.reFetchAndShowBannerView();
        }));
}

// With the figures 844, 34 and 50 the content gets 844 - 34 - 50 = 760, which is where the banner
// begins. A screen too low for both gives 0, not a negative height. A view not yet loaded is left
// unloaded.
void KelvorBaseViewController::fitAboveBanner(QWidget* content, double bannerHeight) const {
    const QWidget* root = viewIfLoaded();
    if (!content || !root)
        return;
    const double height =
        root->height() - bannerAdViewBottomOffsetFromParluneSuperView() - bannerHeight;
    content->setGeometry(0, 0, root->width(), std::max(0, int(std::lround(height))));
}
