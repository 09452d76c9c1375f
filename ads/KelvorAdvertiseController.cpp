#include "ads/KelvorAdvertiseController.h"

#include "ads/KelvorAdmobAdvertiseController.h"
#include "ads/KelvorBytedanceAdvertiseController.h"
#include "ads/KelvorTencentAdvertiseController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/KelvorQVSettingsAppConfig.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

template <typename Controller>
std::shared_ptr<KelvorAdvertiseController>
instanceIn(std::shared_ptr<KelvorAdvertiseController>& slot) {
    if (!slot)
        slot = std::make_shared<Controller>();
    return slot;
}

// Yes when nothing closed yet, else whether more than `floor` seconds lie between the close
// and now (either way round, so a clock set back does not block ads).
bool closedLongerAgoThan(const std::optional<QDateTime>& closed, qint64 floor) {
    if (!closed)
        return true;
    const double seconds =
        std::abs(double(closed->msecsTo(platform::Scheduler::shared().now()))) / 1000.0;
    return seconds > double(floor);
}

qint64 openAdFloor() {
    return std::max(
        KelvorQVSettingsAppConfig::shareInstance().timeIntervalParluneBetweenTheOpenAd(),
        KelvorAdvertiseController::kMinOpenAdInterval);
}

qint64 interstitialFloor() {
    return std::max(
        KelvorQVSettingsAppConfig::shareInstance().timeIntervalParluneBetweenTheInterstitials(),
        KelvorAdvertiseController::kMinInterstitialInterval);
}

} // namespace

std::shared_ptr<KelvorAdvertiseController> KelvorAdvertiseController::shareAdmobInstance() {
    static std::shared_ptr<KelvorAdvertiseController> instance;
    return instanceIn<KelvorAdmobAdvertiseController>(instance);
}

std::shared_ptr<KelvorAdvertiseController> KelvorAdvertiseController::shareTencentInstance() {
    static std::shared_ptr<KelvorAdvertiseController> instance;
    return instanceIn<KelvorTencentAdvertiseController>(instance);
}

std::shared_ptr<KelvorAdvertiseController> KelvorAdvertiseController::shareBytedanceInstance() {
    static std::shared_ptr<KelvorAdvertiseController> instance;
    return instanceIn<KelvorBytedanceAdvertiseController>(instance);
}

std::shared_ptr<KelvorAdvertiseController> KelvorAdvertiseController::shareInstance() {
    static std::shared_ptr<KelvorAdvertiseController> instance;
    return instanceIn<KelvorAdmobAdvertiseController>(instance);
}

KelvorAdvertiseController::KelvorAdvertiseController() = default;

KelvorAdvertiseController::~KelvorAdvertiseController() {
    // A container never placed is ours; once the application is gone no widget may be deleted.
    if (showBannerView_ && !showBannerView_->parentWidget() && QCoreApplication::instance())
        delete showBannerView_.data();
}

QString KelvorAdvertiseController::chooseAdID(const QString& adID, const QStringList& adIDs) {
    if (adIDs.isEmpty())
        return adID;
    return adIDs.at(qsizetype(adsRandom32() % quint32(adIDs.size())));
}

bool KelvorAdvertiseController::isTimeIntervalValidateForParluneInterstitialPresent() const {
    return closedLongerAgoThan(lastPresentOpenAdTime_, openAdFloor()) &&
           closedLongerAgoThan(lastPresentInterstitialTime_, interstitialFloor());
}

bool KelvorAdvertiseController::isTimeIntervalSuitableForOpenAdPresent() const {
    const qint64 floor = openAdFloor();
    return closedLongerAgoThan(lastPresentOpenAdTime_, floor) &&
           closedLongerAgoThan(lastPresentInterstitialTime_, floor);
}

bool KelvorAdvertiseController::isClickCountTooMany() const {
    return bannerAdClickCount_ + interstitialClickCount_ + appOpenAdClickCount_ > kMaxClickCount;
}

bool KelvorAdvertiseController::isCurrentAdvertisingAbnormal() const {
    return fullAdsContinuousFailedCount_ >= kAbnormalFailureCount &&
           fullAndBannerAdsSuccessCount_ == 0;
}

bool KelvorAdvertiseController::needsShowAdView() const {
    return KelvorQVSettingsAppConfig::shareInstance().shouldShowParluneAdvertise();
}

void KelvorAdvertiseController::fetchBannerViewInViewController(const ScreenController& controller,
                                                                BannerCompletion complete) {
    handler_ = std::move(complete);
    loadBannerView(controller);
    deliverLoadedBanner();
}

void KelvorAdvertiseController::reFetchBannerViewInViewController(
    const ScreenController& controller, BannerCompletion complete) {
    handler_ = std::move(complete);
    if (showBannerView_)
        platform::View::removeFromSuperview(showBannerView_);
    setShowBannerView(nullptr);
    isBannerViewLoaded_ = false;
    reloadLoadBannerView(controller);
    deliverLoadedBanner();
}

QWidget* KelvorAdvertiseController::showInBannerView(QWidget* bannerView) {
    auto* container = new QWidget;
    container->setGeometry(0, 0, bannerView->width(), bannerView->height());
    platform::View::addSubview(container, bannerView);
    platform::View::setAutoresizingMask(container, platform::View::FlexibleLeftMargin |
                                                       platform::View::FlexibleRightMargin);
    setShowBannerView(container);
    return container;
}

void KelvorAdvertiseController::setShowBannerView(QWidget* view) {
    if (showBannerView_ == view)
        return;
    QPointer<QWidget> old = showBannerView_;
    showBannerView_ = view;
    if (old && !old->parentWidget())
        delete old.data();
}

void KelvorAdvertiseController::deliverLoadedBanner() {
    if (!isBannerViewLoaded() || !handler_)
        return;
    // The handler may install another handler while it runs.
    const BannerCompletion handler = handler_;
    handler(showBannerView_);
}

QDateTime KelvorAdvertiseController::now() {
    return platform::Scheduler::shared().now();
}

void KelvorAdvertiseController::post(const char* name) {
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

qint64 KelvorAdvertiseController::currentOrientation() {
    return qint64(KelvorQVSettingsAppConfig::shareInstance().currentStatusBarOrientation());
}

bool KelvorAdvertiseController::isLandscapeOrientation(qint64 orientation) {
    return platform::isLandscape(platform::InterfaceOrientation(orientation));
}

bool KelvorAdvertiseController::isPad() {
    return platform::Window::isPadIdiom();
}

void KelvorAdvertiseController::fail(const AdLoadCompletion& completion,
                                     const std::optional<platform::Error>& error) {
    if (completion)
        completion(false, error);
}

void KelvorAdvertiseController::countFullScreenFailure() {
    ++fullAdsContinuousFailedCount_;
    if (fullAdsContinuousFailedCount_ == kAbnormalFailureCount)
        post(kNotificationAdvertisingModuleErrorDetected);
}

void KelvorAdvertiseController::finishInterstitialFetch(
    bool success, const std::optional<platform::Error>& error) {
    const AdLoadCompletion completion = std::exchange(interstitialFetchComplete_, nullptr);
    if (completion)
        completion(success, error);
}

void KelvorAdvertiseController::finishAppOpenAdFetch(bool success,
                                                     const std::optional<platform::Error>& error) {
    const AdLoadCompletion completion = std::exchange(appOpenAdFetchComplete_, nullptr);
    if (completion)
        completion(success, error);
}

void KelvorAdvertiseController::replaceAppOpenAdFetchComplete(AdLoadCompletion completion) {
    finishAppOpenAdFetch(false, std::nullopt);
    appOpenAdFetchComplete_ = std::move(completion);
}

void KelvorAdvertiseController::keepAppOpenAdBlocks(AppOpenAdBlock dismiss, AppOpenAdBlock click,
                                                    AppOpenAdFailBlock fail) {
    openAdDismissBlock_ = std::move(dismiss);
    openAdClickBlock_ = std::move(click);
    openAdPresentFailBlock_ = std::move(fail);
}

void KelvorAdvertiseController::dropAppOpenAdBlocks() {
    keepAppOpenAdBlocks(nullptr, nullptr, nullptr);
}

void KelvorAdvertiseController::runOpenAdDismissBlock() {
    if (const AppOpenAdBlock block = std::exchange(openAdDismissBlock_, nullptr))
        block();
}

void KelvorAdvertiseController::runOpenAdClickBlock() {
    if (const AppOpenAdBlock block = std::exchange(openAdClickBlock_, nullptr))
        block();
}

void KelvorAdvertiseController::runOpenAdPresentFailBlock(const platform::Error& error) {
    if (const AppOpenAdFailBlock block = std::exchange(openAdPresentFailBlock_, nullptr))
        block(error);
}

bool KelvorAdvertiseController::loadAndPresentAppOpenAd() {
    if (!needsShowAdView())
        return false;
    requestAppOpenAdComplete([weak = weak_from_this()](bool success, const auto&) {
        if (const auto self = weak.lock(); self && success)
            self->showAppOpenAd();
    });
    return true;
}
