#pragma once

#include "ads/KelvorAdsTypes.h"
#include "platform/ui/ViewController.h"

#include <QMargins>
#include <QPointer>
#include <QSizeF>
#include <memory>

class KelvorAdsStrategyController;
namespace platform {
class ProgressHUD;
} // namespace platform

// The base of every screen but the launch screen. It hosts a banner at the bottom (in a
// container above the bottom safe area, filled by the screen's own ads strategy), counts the
// screen's appearances for full-screen ads and offers an interstitial when the count is
// reached, fetches a new banner after a real size change, and answers the rotation questions.
// Subclasses steer it through the hooks.
class KelvorBaseViewController : public platform::ViewController {
public:
    KelvorBaseViewController();
    ~KelvorBaseViewController() override;

    // Hooks.
    // Whether this screen hosts a banner: the configuration's banner decision (yes without one).
    virtual bool needLoadAndShowParluneBannerView();
    // Seconds between the screen's appearance and its banner request.
    virtual double secondsOfDelayLoadingBannerAdView() { return 0; }
    // The banner container's height, or 0 without a banner, so the screen can make room.
    virtual void setBannerAdViewHeight(double height) { Q_UNUSED(height); }
    virtual bool needIncreaseCountForParluneFullscreenAdWhenViewAppear() { return true; }

    bool bannerViewNeedHiden() const { return bannerViewNeedHiden_; }
    void setBannerViewNeedHiden(bool hidden) { bannerViewNeedHiden_ = hidden; }
    // The banner container; none until the first banner arrives.
    QWidget* bannerParentView() const { return bannerParentView_; }
    void setBannerParentView(QWidget* view) { bannerParentView_ = view; }
    // The screen's own strategy, made on first read for the configuration's strategy type.
    std::shared_ptr<KelvorAdsStrategyController> adsStrategyController();
    void setAdsStrategyController(std::shared_ptr<KelvorAdsStrategyController> controller) {
        adsStrategyController_ = std::move(controller);
    }

    bool needsShowAdView() const;
    void fetchAndDisplayParluneBannerAdView();
    void reFetchAndShowBannerView();
    void fetchAndShowBannerAdIfNeeded();
    QSizeF estimatedBannerAdViewSize();
    void adjustBannerAdviewFrame();
    void setNeedsBannerViewReflashLayout();
    double bannerAdViewBottomOffsetFromParluneSuperView() const;
    // Gives `content` the screen's width and the height above a banner of `bannerHeight`.
    void fitAboveBanner(QWidget* content, double bannerHeight) const;
    QMargins adapteSafeAreaInset(const QWidget* view) const;
    QSizeF sizeOfBannerAdView() const;
    bool isBannerViewShown() const;
    void setBannerAdViewHiden(bool hidden);
    void bringBannerViewToFront();
    void tempRemoveBannerAd();

    bool shouldShowFullScreenAd() const;
    void increaseViewAppearCountForShowFullscreenAd();
    void reduceCountForParluneFullscreenAdDisplay();
    void clearViewAppearCountForShowFullscreenAd();

    bool isRootViewShowingOnScreen() const;
    // The top of the delegate's window, following presented screens first, then navigation.
    std::shared_ptr<platform::ViewController> topMostController() const;
    // A text-only overlay on the screen's view, hidden after `seconds`; answered for placing.
    platform::ProgressHUD* showToastMessage(const QString& message, double seconds);

    bool shouldAutorotate() override;
    platform::InterfaceOrientationMask supportedInterfaceOrientations() override;
    platform::InterfaceOrientation preferredInterfaceOrientationForPresentation() override;

    void viewWillTransitionToSize(const QSize& size,
                                  platform::TransitionCoordinator& coordinator) override;

protected:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    BannerCompletion bannerReceivedBlock();
    void placeBanner(QWidget* banner);

    bool bannerViewNeedHiden_ = false;
    QPointer<QWidget> bannerParentView_;
    std::shared_ptr<KelvorAdsStrategyController> adsStrategyController_;
};
