#pragma once

#include "ads/KelvorAdsStrategyPureNetworkController.h"
#include "platform/services/SimulatedBannerView.h"

#include <QPointer>

// What the Tencent-only and Bytedance-only strategies share: they build, own and take down
// their banners themselves, counting the banners' successes and clicks on their network's
// controller. A shown banner stays on a second fetch; a re-fetch always builds a new one.
class KelvorAdsStrategyPureOwnBannerController : public KelvorAdsStrategyPureNetworkController {
public:
    ~KelvorAdsStrategyPureOwnBannerController() override;

    void closeAdvertise() override;
    void fetchBannerViewInViewController(const ScreenController& controller,
                                         BannerCompletion complete) override;
    void reFetchBannerViewInViewController(const ScreenController& controller,
                                           BannerCompletion complete) override;
    QSizeF estimatedBannerAdViewSize() override;
    void removeBannerAdViewParluneTemporaryly() override;

    // Builds a banner unless one is shown; answers none at once when none can be requested.
    void loadBannerView(const ScreenController& controller);
    // Always builds a new banner.
    void reloadLoadBannerView(const ScreenController& controller);
    bool isClickCountTooMany() const;
    void checkClickCountAndDealWithIt();

    const BannerCompletion& handler() const { return handler_; }
    void setHandler(BannerCompletion handler) { handler_ = std::move(handler); }
    platform::SimulatedBannerView* bannerView() const { return bannerView_; }

protected:
    explicit KelvorAdsStrategyPureOwnBannerController(
        std::shared_ptr<KelvorAdvertiseController> network);

    // The network's banner view for the ad unit, root screen and size.
    virtual platform::SimulatedBannerView*
    makeBannerView(const QString& adUnitID, const ScreenController& root, const QSizeF& size) = 0;
    virtual QString bannerAdID() const = 0;
    // The width the size estimate starts from.
    virtual double estimatedBannerWidth() const = 0;
    // Whether the banner counts as delivered once rendered rather than once received.
    virtual bool deliversWhenRendered() const = 0;
    // The size to give a container when the banner view has none.
    virtual QSizeF fallbackContainerSize() const { return {}; }

private:
    void buildBannerView(const ScreenController& controller);
    void dropBannerView();
    void bannerDelivered();
    void answer(QWidget* view);

    BannerCompletion handler_;
    QPointer<platform::SimulatedBannerView> bannerView_;
    // The last container handed out; deleted when replaced while nobody placed it.
    QPointer<QWidget> container_;
};
